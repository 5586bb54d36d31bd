// Installation records: the record lines of the list text parsed into the table,
// the suggested folder, matching the chosen folder, appending a new record line.
#pragma once
#include <cstdint>
#include <span>

#include "installlist/list_state.h"
#include "state/folder_rule.h"

void ParseInstallationList(ListRun& run);
int32_t MatchChosenFolder(ListRun& run);        // 1 on a match (removalRecord set, entries loaded)

// The file entries of one installed block as the record line takes them: the block's
// header text ("name date size " per entry), length bytes without the end mark. The
// install procedure hands them over; this layer never reads the payload's own state.
struct HeaderText {
  const uint8_t* bytes;   // may be null when length is 0
  uint32_t length;
};

// Appends the record line of an installation in chosenFolder with the given header
// texts, one after the other in the order given, and adds the record to the table as a
// live one (folder, description and entry offset set as a parse would set them).
// The text of no record gives way in the list text when the line needs its room
// (MakeRoomInListText). kRecordNotAppended, and nothing added, when the table is full
// or the line does not fit the list whole even then (listFault kListFull), or a header
// text holds a zero byte (kListNotSaved).
constexpr int32_t kRecordNotAppended = 1;
int32_t AppendInstallationRecord(ListRun& run, std::span<const HeaderText> headers);
// Takes the record that AppendInstallationRecord added last back out of the table and
// the list text (its installation wrote nothing that stays).
void WithdrawInstallationRecord(ListState& list);
// Keeps the record that AppendInstallationRecord added last, marked as a failed removal
// (its installation left files it could not take back): the inspect screen shows the
// failure, and a later run can remove what is left.
void MarkInstallationRecordFailed(ListState& list);

// The folder a standard user can install into, as per-user installers do:
// %LOCALAPPDATA%\Programs\qolm\VQ3K, into folder; false (folder "") when LOCALAPPDATA
// is not set or the folder would not fit chosenFolder.
bool PerUserProgramsFolder(char (&folder)[kFolderBytes]);

// Whether folder lies in programFilesFolder (ASCII letters compared without case), where
// only an administrator may create folders.
bool IsUnderProgramFiles(const RunFolders& folders, const char* folder);
