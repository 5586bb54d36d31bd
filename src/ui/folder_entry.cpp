// Folder entry: the bounded take-over of Edit1's text, IsAcceptableFolder, and the
// browse dialog with DeriveFolderFromFileName.
#include "ui/folder_entry.h"

#include <cstring>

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
  if (n > 0 && IsPathSeparator(folder[n - 1])) folder[--n] = '\0';
  if (n == 0) return false;
  const char* colon = strchr(folder, ':');
  if (!colon) return true;
  return IsPathSeparator(colon[1]);
}

// Equal after setting bit 5 of every byte, so ASCII letters match in either case.
static bool SameComponent(const char* a, const char* b, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}

std::string DeriveFolderFromFileName(const std::string& fileName) {
  const char* p = fileName.c_str();
  const size_t n = fileName.size();
  size_t s = n;                      // the last separator, or 0 when there is none
  while (s > 0 && !IsPathSeparator(p[s - 1])) --s;
  s = s > 0 ? s - 1 : 0;
  size_t before = s;                 // start of the component before the last one
  while (before > 0 && !IsPathSeparator(p[before - 1]) && p[before - 1] != ':') --before;
  const size_t lastStart = s + 1 <= n ? s + 1 : n;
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
