// Progress of vq3kpack pack on stderr while a block is compressed. On a terminal one
// line is rewritten in place at every step; otherwise a line when a block starts and
// then at most one every kPlainLineSeconds, so a log shows that the tool is working
// without filling up. Quiet shows nothing.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

struct PackProgress {
  bool quiet = false;
  bool terminal = false;   // stderr is a terminal: rewrite one line
  int block = 0;
  uint32_t blockBytes = 0;
  uint32_t maxPasses = 0;
  std::chrono::steady_clock::time_point blockStart;
  std::chrono::steady_clock::time_point lastLine;
};

constexpr double kPlainLineSeconds = 10.0;

// A progress for stderr as it is (a terminal or not).
PackProgress ProgressOnStderr(bool quiet);

void ProgressBlockStarts(PackProgress* progress, int block, uint32_t bytes, uint32_t maxPasses);

// The compressor's callback: passesDone 0 after the match search, k after pass k.
void ProgressStep(void* progress, uint32_t passesDone);

// Clears the terminal line before the block's result is printed.
void ProgressBlockEnds(PackProgress* progress);
