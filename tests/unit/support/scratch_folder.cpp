// NewScratchFolder through mkdtemp, which makes the folder with a name no other process
// holds.
#include "support/scratch_folder.h"

#include <stdlib.h>
#include <sys/stat.h>

std::string NewScratchFolder(const char* purpose) {
  std::string pattern = std::string("/tmp/vq3k_") + purpose + "_XXXXXX";
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

void MakeTestDrive() { mkdir("C:", 0777); }
