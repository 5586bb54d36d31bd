// Progress lines of vq3kpack pack (see pack_progress.h).
#include "pack_progress.h"

#include <unistd.h>

#include <cstdio>

namespace {

// Prints packing progress to stderr from two threads: the compressor's callback and a ticker that
// wakes by time. Both change or print the shared PackProgress under its mutex. ProgressOnStderr
// must run first, since its flags are read without the lock; then each block start needs its
// matching end.
constexpr char kRewriteLine[] = "\r\033[K";   // back to the line's start, clear it

// Prints the progress line; the caller holds the mutex.
void PrintLine(PackProgress* progress) {
  const auto now = std::chrono::steady_clock::now();
  progress->lastLine = now;
  const double seconds = std::chrono::duration<double>(now - progress->blockStart).count();
  std::fprintf(stderr, "%sblock %d: packing %u bytes: %s, %.0f s%s", progress->terminal ? kRewriteLine : "",
               progress->block, progress->blockBytes, progress->step.c_str(), seconds,
               progress->terminal ? "" : "\n");
  std::fflush(stderr);
}

// Limits plain output by the last line from either thread: a step 20 s after a line prints
// nothing, one after 30 s does.
bool LineDue(const PackProgress& progress) {
  return progress.terminal || std::chrono::steady_clock::now() - progress.lastLine >= kPlainLineInterval;
}

void Tick(PackProgress* progress) {
  std::unique_lock<std::mutex> lock(progress->mutex);
  while (!progress->blockDone) {
    // Waiting releases the mutex, so ProgressStep can update the step meanwhile.
    progress->wake.wait_for(lock, progress->terminal ? kTerminalTick : kPlainLineInterval);
    if (!progress->blockDone && LineDue(*progress)) PrintLine(progress);
  }
}

}  // namespace

void ProgressOnStderr(PackProgress* progress, bool quiet) {
  progress->quiet = quiet;
  progress->terminal = isatty(fileno(stderr)) != 0;
}

void ProgressBlockStarts(PackProgress* progress, int block, uint32_t bytes, uint32_t maxPasses) {
  if (progress->quiet) return;
  {
    std::lock_guard<std::mutex> lock(progress->mutex);
    progress->block = block;
    progress->blockBytes = bytes;
    progress->maxPasses = maxPasses;
    progress->step = "finding matches";
    progress->blockStart = std::chrono::steady_clock::now();
    progress->blockDone = false;
    PrintLine(progress);
  }
  // Starts after blockDone is reset, or Tick could return at once. Assigning over a thread not yet
  // joined would terminate the program.
  progress->ticker = std::thread(Tick, progress);
}

void ProgressStep(void* context, uint32_t passesDone) {
  PackProgress* progress = static_cast<PackProgress*>(context);
  if (progress->quiet) return;
  std::lock_guard<std::mutex> lock(progress->mutex);
  progress->step = passesDone == 0 ? "matches found, parsing"
                                   : "parse pass " + std::to_string(passesDone) + " of at most " +
                                         std::to_string(progress->maxPasses) + " done";
  if (LineDue(*progress)) PrintLine(progress);
}

void ProgressBlockEnds(PackProgress* progress) {
  if (progress->quiet) return;
  {
    std::lock_guard<std::mutex> lock(progress->mutex);
    // Set under the mutex so Tick cannot miss the wake-up between its check and its wait.
    progress->blockDone = true;
  }
  progress->wake.notify_all();
  // Joined without the mutex, which Tick needs to finish.
  progress->ticker.join();
  if (progress->terminal) {
    std::fputs(kRewriteLine, stderr);
    std::fflush(stderr);
  }
}
