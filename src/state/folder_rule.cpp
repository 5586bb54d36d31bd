// The folder rule (folder_rule.h): the form of the text in one pass over its components,
// then its place among the system's own folders.
#include "state/folder_rule.h"

#include <cstring>

#include "format/ascii_text.h"
#include "platform/rtl/rtl.h"
#include "state/path_rules.h"

namespace {

constexpr size_t kDrivePrefix = 3;   // "X:\"


// A character that Windows refuses in a name; a colon is the drive's alone.
bool IsForbiddenCharacter(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == ':' || std::strchr("<>\"|?*", c);
}

// Checks the components after "X:\" of folder[0, length): each one non-empty, not "." or
// "..", not ending in a dot or a space, not a device name, without a forbidden
// character. The second byte of a two-byte character is no separator and no character
// of its own.
FolderFault ComponentFault(const char* folder, size_t length) {
  size_t start = kDrivePrefix;
  bool forbidden = false;
  for (size_t i = start;; ) {
    if (i == length || IsPathSeparator(folder[i])) {
      const size_t n = i - start;
      if (n == 0) return FolderNotFullForm;
      const char last = folder[i - 1];
      // A last byte that is the second byte of a two-byte character is no dot or space:
      // a trailing '.' or ' ' is always a single-byte character (both are below 0x40).
      if (last == '.' || last == ' ') return FolderNotFullForm;
      if (IsDeviceName(folder + start, n)) return FolderNotFullForm;
      if (i == length) break;
      start = i + 1;
      i = start;
      continue;
    }
    const size_t bytes = PathCharLength(folder, i, length);
    if (bytes == 1 && IsForbiddenCharacter(folder[i])) forbidden = true;
    i += bytes;
  }
  return forbidden ? FolderForbiddenCharacter : FolderFits;
}

// The form of the text alone: FolderFits, or its first fault.
FolderFault FormFault(const char* folder) {
  const size_t length = std::strlen(folder);
  if (length == 0) return FolderEmpty;
  if (length > kMaxFolderLength) return FolderTooLong;
  if (length < kDrivePrefix || !IsAsciiLetter(folder[0]) || folder[1] != ':' ||
      !IsPathSeparator(folder[2]))
    return FolderNotAbsolute;
  if (length == kDrivePrefix) return FolderDriveRoot;
  return ComponentFault(folder, length);
}

// Whether inner is outer or a folder inside it: outer's text, letters in either case,
// then the end or a separator. Two-byte characters must match byte for byte.
bool IsSameOrInside(const char* inner, const char* outer) {
  size_t i = 0;
  const size_t n = std::strlen(outer);
  while (i < n) {
    if (PathCharLength(outer, i, n) == 2) {
      if (inner[i] != outer[i] || inner[i + 1] != outer[i + 1]) return false;
      i += 2;
      continue;
    }
    const bool same = inner[i] == outer[i] ||
                      (IsPathSeparator(inner[i]) && IsPathSeparator(outer[i])) ||
                      (inner[i] != '\0' && SameAsciiIgnoringCase(inner[i], outer[i]));
    if (!same) return false;
    ++i;
  }
  return inner[i] == '\0' || IsPathSeparator(inner[i]);
}

}  // namespace

char FirstForbiddenCharacter(const char* folder) {
  const size_t length = std::strlen(folder);
  const size_t start = length >= 2 && folder[1] == ':' ? 2 : 0;
  for (size_t i = start; i < length; i += PathCharLength(folder, i, length))
    if (PathCharLength(folder, i, length) == 1 && IsForbiddenCharacter(folder[i])) return folder[i];
  return '\0';
}

FolderFault FolderFaultOf(const char* folder, const SystemFolders& system) {
  if (!folder) return FolderEmpty;
  const FolderFault form = FormFault(folder);
  if (form != FolderFits) return form;
  if (system.windowsFolder && IsSameOrInside(folder, system.windowsFolder)) return FolderSystem;
  for (uint32_t k = 0; k < system.count && k < kMaxSystemFolders; ++k)
    if (IsSameOrInside(system.folders[k], folder)) return FolderSystem;
  return FolderFits;
}

void AddSystemFolder(SystemFolders* system, const char* value, bool windows) {
  if (!value || FormFault(value) != FolderFits) return;
  if (windows) system->windowsFolder = value;
  if (system->count < kMaxSystemFolders) system->folders[system->count++] = value;
}

namespace {

// Where the system keeps its own folders and every user's profile; set on every Windows.
// A variable that is not set is left out; the Windows folder has a fallback.
constexpr const char* kSystemFolderVariables[] = {
    "ProgramFiles", "ProgramFiles(x86)", "ProgramW6432", "CommonProgramFiles",
    "CommonProgramFiles(x86)", "ProgramData", "ALLUSERSPROFILE", "PUBLIC", "USERPROFILE",
    "APPDATA", "LOCALAPPDATA",
};
// The Windows folder and the default profile besides the variables.
static_assert(sizeof kSystemFolderVariables / sizeof *kSystemFolderVariables + 2 <= kMaxSystemFolders);
constexpr char kDefaultWindowsFolder[] = "C:\\Windows";

// The profile that new users are made from lies beside the public one ("C:\Users\Default"
// beside "C:\Users\Public"); no variable names it.
const char* DefaultProfileFolder() {
  static char folder[kFolderBytes];
  const char* publicFolder = RtlGetEnv("PUBLIC");
  if (!publicFolder) return nullptr;
  const size_t length = std::strlen(publicFolder);
  const size_t parent = LastPathSeparator(publicFolder, length);
  constexpr char kDefault[] = "\\Default";
  if (parent == length || parent + sizeof kDefault > sizeof folder) return nullptr;
  std::memcpy(folder, publicFolder, parent);
  std::memcpy(folder + parent, kDefault, sizeof kDefault);
  return folder;
}

}  // namespace

void ReadSystemFolders(SystemFolders* system) {
  *system = SystemFolders{};
  const char* windows = RtlGetEnv("SystemRoot");
  if (!windows) windows = RtlGetEnv("windir");
  AddSystemFolder(system, windows ? windows : kDefaultWindowsFolder, true);
  for (const char* name : kSystemFolderVariables) AddSystemFolder(system, RtlGetEnv(name));
  AddSystemFolder(system, DefaultProfileFolder());
}
