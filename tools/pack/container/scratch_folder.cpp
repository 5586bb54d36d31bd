// The scratch folder for the decoder's diagnostic files (see scratch_folder.h).
#include "scratch_folder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "codec/diagnostic_files.h"

namespace {
ScratchFolder* activeScratch = nullptr;
}  // namespace

ScratchFolder::ScratchFolder() {
  if (!getcwd(home_, sizeof home_)) return;
  const char* temp = std::getenv("TMPDIR");
  std::snprintf(path_, sizeof path_, "%s/vq3kpack.XXXXXX", temp && *temp ? temp : "/tmp");
  entered_ = mkdtemp(path_) != nullptr && chdir(path_) == 0;
  if (entered_) activeScratch = this;
}

void ScratchFolder::Leave() {
  if (!entered_) return;
  // Clearing the flag first makes a later call, such as the destructor's after an explicit Leave,
  // do nothing.
  entered_ = false;
  if (activeScratch == this) activeScratch = nullptr;
  // The names are relative, so they go while the process is still inside; rmdir takes only an
  // empty folder, and a relative TMPDIR resolves only from home_.
  for (const char* name : kDiagnosticFileNames) std::remove(name);
  if (chdir(home_) == 0) rmdir(path_);
}

ScratchFolder* ScratchFolder::Active() { return activeScratch; }
