// Placeholder until the installation list lands.
#include "installlist/inspect_uninstall.h"
#include "installlist/list_file.h"
#include "installlist/records.h"
const uint32_t kListScramblerSeed = 0;
const uint16_t kListScramblerMask = 0;
// Leaves the caller's buffer exactly as it came.
void ListScrambler(uint8_t*, uint32_t, uint32_t) {}
void LoadInstallationList() {}
void AppendListText(const char*) {}
void SaveInstallationList() {}
void ParseInstallationList() {}
// Answers 0 on every call, since nothing here loads records to compare.
int32_t MatchChosenFolder() { return 0; }
void AppendInstallationRecord() {}
void LoadRecordEntries(int32_t) {}
// Answers 1 for every index and either flag, with no file deleted and no record dropped.
int32_t UninstallRecord(int32_t, int32_t) { return 1; }
void RemoveInstallation(int32_t) {}
