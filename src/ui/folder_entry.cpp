// Folder entry: the bounded take-over of Edit1's text, IsAcceptableFolder, and the
// browse dialog with DeriveFolderFromFileName.
#include "ui/folder_entry.h"

#include <cstring>

#include "platform/rtl/rtl.h"
#include "state/folder_rule.h"
#include "ui/installer_state.h"
#include "state/path_rules.h"
#include "ui/basis.h"

static const char* const kProductFolderName = "VQ3K";


bool TakeOverFolderText() {
  char* folder = installerState.chosenFolder;
  const VclText& text = Form1->Edit1->Text();
  if (text.size() > kMaxFolderLength) return false;
  memcpy(folder, text.data(), text.size());
  folder[text.size()] = '\0';
  return true;
}

// The folder rule's verdict on chosenFolder, one trailing separator dropped first.
static FolderFault ChosenFolderFault() {
  char* folder = installerState.chosenFolder;
  size_t n = strlen(folder);
  if (n > 0 && LastPathSeparator(folder, n) == n - 1) folder[--n] = '\0';
  if (n == 0) return FolderEmpty;
  return FolderFaultOf(folder, installerState.systemFolders);
}

bool IsAcceptableFolder() { return ChosenFolderFault() == FolderFits; }

// Characters of text (a two-byte character counts once).
static uint32_t CharacterCount(const char* text, size_t bytes) {
  uint32_t characters = 0;
  for (size_t i = 0; i < bytes; i += PathCharLength(text, i, bytes)) ++characters;
  return characters;
}

static VclText Formatted(const char* format, uint32_t a, uint32_t b = 0) {
  char line[160];
  RtlFormat(line, sizeof line, format, a, b);
  return line;
}

static VclText RuleReason(FolderFault fault, const char* folder) {
  switch (fault) {
    case FolderEmpty: return "Type the folder to install into";
    case FolderTooLong:
    case FolderFits: break;
    case FolderNotAbsolute: return "Type the whole folder with its drive letter, such as C:\\Tools\\VQ3K";
    case FolderDriveRoot: return "A drive's root cannot be the installation folder: add a folder name";
    case FolderNotFullForm:
      return "A level of the folder is empty, \".\" or \"..\", ends in a dot or a space, or is a "
             "device name such as NUL";
    case FolderForbiddenCharacter: {
      const char c = FirstForbiddenCharacter(folder);
      if (static_cast<unsigned char>(c) < 0x20) return "A folder name cannot hold a control character";
      return VclText("A folder name cannot hold the character ") + c;
    }
    case FolderSystem: return "This is one of the system's own folders or holds one: choose another";
  }
  return "";
}

VclText FolderRefusalReason() {
  const InstallerState& s = installerState;
  const VclText& text = Form1->Edit1->Text();
  if (!TakeOverFolderText())
    return Formatted("The folder has %u characters; at most %u are allowed",
                     CharacterCount(text.data(), text.size()), kMaxFolderLength);
  // "X:\" reads as "X:" once its separator is dropped: it is a drive's root all the same.
  const bool driveRoot = text.size() == 3 && text[1] == ':' && IsPathSeparator(text[2]);
  const FolderFault fault = ChosenFolderFault();
  if (fault != FolderFits) return RuleReason(driveRoot ? FolderDriveRoot : fault, s.chosenFolder);
  // Windows must be able to create the folder and every file of the payload in it:
  // checked here, before anything is written, so that no installation stops half done
  // at a path too long for Windows (which Wine does not enforce).
  if (!FolderFitsWindowsLimits(s.chosenFolder, s.payloadLongestName)) {
    const uint32_t characters = CharacterCount(s.chosenFolder, strlen(s.chosenFolder));
    const uint32_t overFolder = characters > kWindowsFolderLimit ? characters - kWindowsFolderLimit : 0;
    const uint32_t withName = characters + 1 + s.payloadLongestName;
    const uint32_t overPath = withName > kWindowsPathLimit ? withName - kWindowsPathLimit : 0;
    return Formatted("The folder is too long for Windows by %u character(s)",
                     overFolder > overPath ? overFolder : overPath);
  }
  // "X:\": the drive must be there (a folder on it is made at Finish).
  const char drive[] = {s.chosenFolder[0], ':', '\\', '\0'};
  if (!RtlPathExists(drive)) return VclText("Drive ") + drive[0] + ": does not exist";
  return "";
}

static bool TakeFirstEntry(const char* name, void* context) {
  *static_cast<VclText*>(context) = name;
  return false;
}

VclText NonEmptyFolderReason() {
  VclText first;
  RtlForEachFolderEntry(installerState.chosenFolder, TakeFirstEntry, &first);
  return first.empty() ? first : "The folder is not empty: it holds " + first;
}

// Equal after setting bit 5 of every single-byte character, so ASCII letters match in
// either case; a two-byte character matches only itself. This is the dialog's own rule,
// as the window's design has it, looser than the names' (format/ascii_text.h): it also
// pairs "@" with "`" and "[" with "{".
static bool SameComponent(const char* a, const char* b, size_t length) {
  for (size_t i = 0; i < length;) {
    const size_t bytes = PathCharLength(a, i, length) == 2 || PathCharLength(b, i, length) == 2 ? 2 : 1;
    if (bytes == 2) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
    } else if ((a[i] | 0x20) != (b[i] | 0x20)) {
      return false;
    }
    i += bytes;
  }
  return true;
}

VclText DeriveFolderFromFileName(const VclText& fileName) {
  const char* p = fileName.c_str();
  const size_t n = fileName.size();
  // One pass over the characters: the last separator (s), and where the component
  // before it starts (after the separator or drive colon that precedes it).
  size_t s = n;
  size_t before = 0;
  size_t componentStart = 0;
  for (size_t i = 0; i < n; i += PathCharLength(p, i, n)) {
    if (IsPathSeparator(p[i])) {
      before = componentStart;
      s = i;
      componentStart = i + 1;
    } else if (p[i] == ':') {
      componentStart = i + 1;
    }
  }
  if (s == n) return fileName;
  const size_t lastStart = s + 1;
  const size_t lastLength = n - lastStart;
  const size_t beforeLength = s - before;
  if (beforeLength != 0 && beforeLength == lastLength &&
      SameComponent(p + before, p + lastStart, lastLength))
    return VclText(p, s);
  return fileName;
}

void Browse() {
  TOpenDialog* dialog = Form1->OpenDialog1;
  dialog->SetInitialDir(Form1->Edit1->Text());
  dialog->SetFileName(kProductFolderName);
  dialog->Execute();
}

void TakeDialogFileName() {
  Form1->Edit1->SetText(DeriveFolderFromFileName(Form1->OpenDialog1->FileName()));
}
