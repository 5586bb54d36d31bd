// Holding an installation folder for the deletes and writes of an uninstall, an
// overwrite or an installation: the runtime layer's hold (rtl.h: every level opened
// without following a link and held without delete sharing) and then the system-folder
// rule once more, on where the held folder really lies. A text can name a system
// folder without its words (a short name, "C:\PROGRA~1"; a compatibility link) or name
// another place than it reads; the final path cannot.
#pragma once
#include <cstdint>

#include "platform/rtl/rtl.h"
#include "state/folder_rule.h"

enum FolderHoldResult : int32_t {
  FolderHeld = 0,
  FolderHoldMissing,   // the folder (or a level above it) does not exist
  FolderHoldLink,      // a level is a link, a junction or a mount point
  FolderHoldNotFolder, // a file stands where the folder should be
  FolderHoldSystem,    // it lies where the system keeps its own folders
  FolderHoldDenied,    // creating a level was refused to the user
  FolderHoldFailed,    // it could not be opened and held (held by another program, ...)
};

// Holds folder (creating missing levels when create is true). On any result but
// FolderHeld nothing is held and the levels it created are gone again.
FolderHoldResult HoldInstallationFolder(const char* folder, bool create,
                                        const SystemFolders& system, RtlHeldFolder* held);

// Whether the final path of a held folder is a system folder, a parent of one, or the
// Windows folder or inside it, the system's folders taken by their final paths too.
bool FinalPathIsSystemFolder(const char* finalPath, const SystemFolders& system);
