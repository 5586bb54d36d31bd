// Installation records: the record lines of the list text parsed into the table,
// the suggested folder, matching the chosen folder, appending a new record line.
#pragma once
#include <cstdint>

struct InstallationRecord;

void ParseInstallationList();
int32_t MatchChosenFolder();        // 1 on a match (removalRecord set, entries loaded)
void AppendInstallationRecord();

// One past the line feed that ends the record line starting at start in text[0, length),
// or 0 when no line feed there ends one (a line ends only at a line feed more than 30
// characters after its start).
uint32_t RecordLineEnd(const uint8_t* text, uint32_t length, uint32_t start);

// Offset of a parsed record's first file entry in listText, also after the failed-removal
// mark has taken the place of entriesStart: the offset is then found again in its line.
uint32_t RecordEntriesOffset(const InstallationRecord& record);

// Whether the record is the one appended by an installation in this run (it has no
// folder, description or entry offset of its own).
bool AppendedInThisRun(const InstallationRecord& record);
