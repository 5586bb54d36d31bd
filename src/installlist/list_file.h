// The installation list file "_VQ3KFLI.TMP" in tempFolder (its container:
// format/list_container.h). Loaded once at start-up; saved whenever the run changed it
// and the change must be on disk.
#pragma once
#include <cstddef>
#include <cstdint>

void LoadInstallationList();
// Appends text (or length bytes) to the list text, kept zero-terminated; nothing when the
// list buffer has no room for all of it.
void AppendListText(const char* text);
void AppendListBytes(const char* bytes, size_t length);

// Writes the list of this run's live records to the file when listChanged is set,
// merged with what other runs saved meanwhile; the file is replaced in one step or left
// as it was. Called whenever the list must be on disk: before an installation writes
// its first file, after a failed one took its files back, after an uninstall, and when
// the window closes. 0 when the file holds the list (or nothing needed saving),
// kListNotSaved when it could not be written.
constexpr int32_t kListNotSaved = 1;
int32_t SaveInstallationList();

// Drops a record of the table: it is not live any more (lineEnd 0), and the next save
// leaves its line out of the file, also where the file still holds it.
struct InstallationRecord;
void DropRecordLine(InstallationRecord* record);
