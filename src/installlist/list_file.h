// The installation list file "_VQ3KFLI.TMP" in tempFolder (its container:
// format/list_container.h). Loaded once at start-up; saved whenever the run changed it
// and the change must be on disk.
#pragma once
#include <cstddef>
#include <cstdint>

#include "installlist/list_state.h"

void LoadInstallationList(ListRun& run);
// Appends text (or length bytes) to the list text, kept zero-terminated; nothing when the
// list buffer has no room for all of it.
void AppendListText(ListState& list, const char* text);
void AppendListBytes(ListState& list, const char* bytes, size_t length);

// Makes room in the list text for length more bytes and the zero behind them: when they
// do not fit, the text that belongs to no record of the table (lines that are no
// records of ours) is taken out of the list text in memory, and the records' offsets
// follow their lines. The file keeps those lines as long as it has room for them (the
// save merges them from the file). True when the bytes fit.
bool MakeRoomInListText(ListState& list, size_t length);

// Why a save, or the record of an installation, could not be stored; SaveInstallationList
// answers with one and keeps it in listFault.
constexpr int32_t kListNotSaved = 1;            // the file could not be written (the disk)
constexpr int32_t kListLockHeld = 2;            // another installer held the list's lock
                                                //   for longer than kListLockWaitMs (the
                                                //   lock file is there, no folder)
constexpr int32_t kListScratchNamesTaken = 3;   // something stands at every scratch name
                                                //   of this run's save
constexpr int32_t kListFull = 4;                // this run's own records do not fit the
                                                //   file's limits, even with every other
                                                //   line given way
// How long a save waits for the list's lock (a save holds it for milliseconds).
constexpr uint32_t kListLockWaitMs = 3000;

// Writes the list of this run's live records to the file when listChanged is set,
// merged with what other runs saved meanwhile; the file is replaced in one step or left
// as it was. Called whenever the list must be on disk: before an installation writes
// its first file, after a failed one took its files back, after an uninstall, and when
// the window closes. 0 when the file holds the list (or nothing needed saving), else
// why it could not be written (above).
int32_t SaveInstallationList(ListRun& run);

// Drops a record of the table: it is not live any more (lineEnd 0), and the next save
// leaves its line out of the file, also where the file still holds it.
void DropRecordLine(ListState& list, InstallationRecord* record);
