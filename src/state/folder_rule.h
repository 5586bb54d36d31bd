// The one rule for every folder the installer acts on: the folder the user types, the
// folder it suggests, and every folder read from a record of the list file. The list
// file lies in TEMP, where any program of the user can write, and the installer may run
// elevated, so a folder is taken only in a form that names exactly one place, the one
// that a reader of the screen sees, and never the system's own folders:
//
//   - absolute with a drive letter: "X:\..." (no relative, drive-relative "X:name",
//     UNC "\\host\share", "\\?\" or "\\.\" form), and not the drive's root;
//   - in its full form: no empty component (a doubled separator, a separator at the end),
//     no "." or ".." component, no component ending in a dot or a space (Windows drops
//     them, so the text would name another folder than it shows), no device name
//     (CON, NUL, COM1, ... with any extension) as a component;
//   - no character that Windows forbids in a name: < > " | ? * and the control
//     characters, and no colon but the drive's; '\' and '/' both separate levels;
//   - at most kMaxFolderLength characters (the folder buffer);
//   - not the Windows folder or inside it, and not one of the system's own folders
//     (Program Files, ProgramData, the profile folders) or a parent of one.
//
// Letters are compared without regard to the case of a to z; two-byte characters of a
// double-byte code page are stepped over as the path scans do (path_rules.h).
#pragma once
#include <cstdint>

// The folder buffer (chosenFolder, run_folders.h): at most kMaxFolderLength characters
// and a zero. No folder the rule accepts is longer.
constexpr uint32_t kFolderBytes = 250;
constexpr uint32_t kMaxFolderLength = kFolderBytes - 1;

// The system's own folders, as the environment names them at start-up. A folder equal
// to one of them or a parent of one is refused; so is the Windows folder and everything
// inside it. A value that is not itself a full drive folder is left out.
constexpr uint32_t kMaxSystemFolders = 14;
struct SystemFolders {
  const char* windowsFolder;                    // nullptr: none known
  const char* folders[kMaxSystemFolders];
  uint32_t count;
};

enum FolderFault : int {
  FolderFits = 0,
  FolderEmpty,
  FolderTooLong,               // over kMaxFolderLength characters
  FolderNotAbsolute,           // relative, drive-relative, UNC, "\\?\", "\\.\"
  FolderDriveRoot,             // "X:\" itself
  FolderNotFullForm,           // empty, "." or ".." component, trailing dot or space, device
  FolderForbiddenCharacter,    // < > " | ? *, a control character, a second colon
  FolderSystem,                // the Windows folder or inside it; a system folder or its parent
};

// The first fault of folder, a zero-terminated text.
FolderFault FolderFaultOf(const char* folder, const SystemFolders& system);

// The first character of folder that Windows forbids in a name (< > " | ? *, a control
// character, a colon but the drive's), for a message to name; '\0' when there is none.
char FirstForbiddenCharacter(const char* folder);

// Adds value to system when it is a folder of the rule's own form; a value that is not
// (unset, relative, a drive root) would refuse nothing or everything, and is left out.
// windows = true sets the Windows folder, which counts as a system folder as well.
void AddSystemFolder(SystemFolders* system, const char* value, bool windows = false);

// The system's folders as this process's environment names them (read at start-up):
// SystemRoot (or windir, or C:\Windows), the Program Files folders, ProgramData, the
// public and the user's profile folders, the default profile (beside the public one),
// the user's application data folders.
void ReadSystemFolders(SystemFolders* system);
