// HoldInstallationFolder and the system-folder rule over final paths (held_folder.h).
#include "state/held_folder.h"

#include <cstring>

#include "format/ascii_text.h"

namespace {

bool IsFinalSeparator(char c) { return c == '\\' || c == '/'; }

// Whether inner is outer or lies inside it. Both are final paths as the system gives
// them (UTF-8): ASCII letters compared in either case, every other byte as it is.
bool FinalSameOrInside(const char* inner, const char* outer) {
  size_t n = std::strlen(outer);
  while (n > 0 && IsFinalSeparator(outer[n - 1])) --n;   // a drive's root "C:\"
  for (size_t i = 0; i < n; ++i) {
    const bool same = inner[i] == outer[i] ||
                      (IsFinalSeparator(inner[i]) && IsFinalSeparator(outer[i])) ||
                      (inner[i] != '\0' && SameAsciiIgnoringCase(inner[i], outer[i]));
    if (!same) return false;
  }
  return inner[n] == '\0' || IsFinalSeparator(inner[n]);
}

}  // namespace

bool FinalPathIsSystemFolder(const char* finalPath, const SystemFolders& system) {
  char systemFinal[kRtlFinalPathBytes];
  if (system.windowsFolder &&
      RtlFinalFolderPath(system.windowsFolder, systemFinal, sizeof systemFinal) == 0 &&
      FinalSameOrInside(finalPath, systemFinal))
    return true;
  for (uint32_t k = 0; k < system.count && k < kMaxSystemFolders; ++k) {
    // A system folder that does not exist has no final path, and nothing lies in it.
    if (RtlFinalFolderPath(system.folders[k], systemFinal, sizeof systemFinal) == 0 &&
        FinalSameOrInside(systemFinal, finalPath))
      return true;
  }
  return false;
}

FolderHoldResult HoldInstallationFolder(const char* folder, bool create,
                                        const SystemFolders& system, RtlHeldFolder* held) {
  switch (RtlHoldFolder(folder, create, held)) {
    case kRtlHeld: break;
    case kRtlHoldMissing: return FolderHoldMissing;
    case kRtlHoldLink: return FolderHoldLink;
    case kRtlHoldNotFolder: return FolderHoldNotFolder;
    case kRtlHoldDenied: return FolderHoldDenied;
    default: return FolderHoldFailed;
  }
  if (FinalPathIsSystemFolder(held->finalPath, system)) {
    RtlRemoveCreatedLevels(held);
    return FolderHoldSystem;
  }
  return FolderHeld;
}
