// Folder entry: the bounded take-over of Edit1's text, IsAcceptableFolder, and the
// browse dialog with DeriveFolderFromFileName.
#include "ui/folder_entry.h"

#include <cstring>

#include "state/folder_rule.h"
#include "state/installer_state.h"
#include "state/path_rules.h"
#include "ui/basis.h"

static const char* const kProductFolderName = "VQ3K";


bool TakeOverFolderText() {
  char* folder = installerState.chosenFolder;
  const std::string& text = Form1->Edit1->Text();
  if (text.size() > kMaxFolderLength) return false;
  memcpy(folder, text.data(), text.size());
  folder[text.size()] = '\0';
  return true;
}

bool IsAcceptableFolder() {
  char* folder = installerState.chosenFolder;
  size_t n = strlen(folder);
  if (n > 0 && LastPathSeparator(folder, n) == n - 1) folder[--n] = '\0';
  if (n == 0) return false;
  return FolderFaultOf(folder, installerState.systemFolders) == FolderFits;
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

std::string DeriveFolderFromFileName(const std::string& fileName) {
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
    return fileName.substr(0, s);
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
