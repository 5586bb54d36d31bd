// A fresh private folder under $TMPDIR (or /tmp) that the process works in while the
// decoder runs, so that the decoder's diagnostic files land there and not in the
// caller's folder; leaving it removes those files and the folder and returns to the
// folder the process was in.
#pragma once

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder() { Leave(); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool Entered() const { return entered_; }
  void Leave();

  // The scratch folder the process is in now, or nullptr.
  static ScratchFolder* Active();

 private:
  char home_[4096] = {};
  char path_[4096] = {};
  bool entered_ = false;
};
