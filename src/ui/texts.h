// The wizard's texts that more than one screen shows or that carry numbers: the main
// screen's remarks, the modified-files question, and the formatted status, detail,
// completion and failure texts.
#pragma once
#include <cstdint>

#include "platform/vcl/vcl_text.h"

#include "installlist/list_state.h"

extern const char* const kRemarkNoInstallation;
extern const char* const kRemarkAnotherVersion;
extern const char* const kRemarkSameVersion;
inline constexpr char kModifiedFilesQuestion[] =
    "The folder contains modified files, do you want to remove these?";
extern const char* const kFolderNotAcceptable;
// After FolderAccessDenied on a folder in Program Files: Back offers the user's own
// programs folder.
extern const char* const kOwnProgramsFolderOffered;
// Shown in a message box when the payload turns out damaged while it is decoded.
extern const char* const kDamagedDataMessage;

// "Installation inspected, M file(s) found modified and N missing"
VclText InspectedCountsText(uint32_t modified, uint32_t missing);

// "File 'NAME' is modified" or "... is missing"
VclText DetailText(const FileEntry& entry);

// The three lines shown after a successful installation.
VclText CompletionText(uint32_t filesWritten, uint32_t bytesWritten, uint32_t payloadKB,
                       int32_t elapsedTime, const char* folder);

// The text for an InstallResult other than 0.
VclText FailureText(int32_t result);

// The second line under a failed removal: why, and what the user can do; nullptr when
// there is no reason to give (RemovalRefusal of inspect_uninstall.h).
const char* RemovalRefusalText(int32_t refusal);
// ---- the installation list's failures ----
// The second line under "Installation failed (system error 8)": why the list could not
// take the installation's record (a listFault of installlist/list_file.h) and what the
// user can do; empty for a failure of the disk, which gives no reason of its own.
VclText ListFaultText(int32_t listFault);
