// Installation records: the record lines of the list text parsed into the table,
// the suggested folder, matching the chosen folder, appending a new record line.
#pragma once
#include <cstdint>

void ParseInstallationList();
int32_t MatchChosenFolder();        // 1 on a match (removalRecord set, entries loaded)
void AppendInstallationRecord();
