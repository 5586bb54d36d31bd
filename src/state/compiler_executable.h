// The compiler executable among the payload's files: the one whose FolderMarker the
// installer overwrites and whose marker the packer checks before it packs.
#pragma once

// Recognised by the end of its name or path: at least 8 characters, ending in ".EXE"
// exactly, with the family prefix "VQ" 8 and 7 places before the end.
bool IsCompilerExecutable(const char* nameOrPath);
