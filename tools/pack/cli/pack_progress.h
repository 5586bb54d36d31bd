// Progress of vq3kpack pack on stderr while a block is compressed. A ticker thread
// keeps it moving while the compressor works between its own steps (the match search
// and each parse pass of a large block can take minutes). On a terminal one line is
// rewritten in place every kTerminalTick; otherwise a line when a block starts and then
// at most one every kPlainLineInterval, so a log shows that the tool is working without
// filling up. Quiet shows nothing.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

constexpr std::chrono::seconds kTerminalTick{1};
constexpr std::chrono::seconds kPlainLineInterval{30};

struct PackProgress {
  bool quiet = false;
  bool terminal = false;   // stderr is a terminal: rewrite one line
  int block = 0;
  uint32_t blockBytes = 0;
  uint32_t maxPasses = 0;
  std::string step;        // what the compressor does now
  std::chrono::steady_clock::time_point blockStart;
  std::chrono::steady_clock::time_point lastLine;

  std::mutex mutex;        // guards the fields above and stderr's line
  std::condition_variable wake;
  bool blockDone = false;
  std::thread ticker;
};

// Sets up progress for stderr as it is (a terminal or not).
void ProgressOnStderr(PackProgress* progress, bool quiet);

// Shows the block starting and starts the ticker.
void ProgressBlockStarts(PackProgress* progress, int block, uint32_t bytes, uint32_t maxPasses);

// The compressor's callback: passesDone 0 after the match search, k after pass k.
void ProgressStep(void* progress, uint32_t passesDone);

// Stops the ticker and clears the terminal line before the block's result is printed.
void ProgressBlockEnds(PackProgress* progress);
