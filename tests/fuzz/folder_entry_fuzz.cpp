// Fuzz target: the folder checks of the folder screen on arbitrary text.
// IsAcceptableFolder runs on a chosenFolder of exactly its 250 bytes (a heap block, so
// that AddressSanitizer sees any access beyond it), filled as the folder screen fills
// it: at most 249 characters. DeriveFolderFromFileName runs on the whole input.
// Checked: the check only ever drops one trailing separator and changes nothing else;
// the derived folder is the name itself or the name cut at a separator.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "ui/installer_state.h"
#include "ui/folder_entry.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

void CheckAcceptableFolder(const uint8_t* data, size_t size) {
  const size_t n = size < kMaxFolderLength ? size : kMaxFolderLength;
  char* buffer = static_cast<char*>(std::malloc(kFolderBytes));
  std::memcpy(buffer, data, n);
  buffer[n] = '\0';
  const std::string before(buffer);   // up to the first zero byte, as the check sees it
  installerState.chosenFolder = buffer;

  const bool acceptable = IsAcceptableFolder();

  const std::string after(buffer);
  const bool dropped = after.size() + 1 == before.size() && IsSeparator(before.back());
  if (after != before && !(dropped && before.compare(0, after.size(), after) == 0))
    std::abort();   // changed more than one trailing separator
  if (acceptable && after.empty()) std::abort();
  if (std::memcmp(buffer + before.size() + 1, data + before.size() + 1,
                  n > before.size() ? n - before.size() - 1 : 0) != 0)
    std::abort();   // bytes after the text touched
  installerState.chosenFolder = nullptr;
  std::free(buffer);
}

void CheckDerivedFolder(const uint8_t* data, size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  const std::string folder = DeriveFolderFromFileName(name);
  if (folder == name) return;
  if (folder.size() >= name.size() || name.compare(0, folder.size(), folder) != 0 ||
      !IsSeparator(name[folder.size()]))
    std::abort();   // not the name cut at a separator
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartScratch();
  fuzz::AllowOperations(0);   // neither check touches the disk
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckAcceptableFolder(data, size);
  CheckDerivedFolder(data, size);
  return 0;
}
