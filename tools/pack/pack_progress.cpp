// Progress lines of vq3kpack pack (see pack_progress.h).
#include "pack_progress.h"

#include <unistd.h>

#include <cstdio>

namespace {

double Seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

}  // namespace

PackProgress ProgressOnStderr(bool quiet) {
  PackProgress progress;
  progress.quiet = quiet;
  // Checked once here, so the choice between rewriting one line and printing plain lines holds for
  // the whole run.
  progress.terminal = isatty(fileno(stderr)) != 0;
  return progress;
}

void ProgressBlockStarts(PackProgress* progress, int block, uint32_t bytes, uint32_t maxPasses) {
  progress->block = block;
  progress->blockBytes = bytes;
  progress->maxPasses = maxPasses;
  // Both clocks start together, so plain output gets no step line until kPlainLineSeconds after
  // the block's opening line.
  progress->blockStart = progress->lastLine = std::chrono::steady_clock::now();
  if (progress->quiet) return;
  std::fprintf(stderr, "%sblock %d: packing %u bytes: finding matches%s", progress->terminal ? "\r\033[K" : "",
               block, bytes, progress->terminal ? "" : "\n");
  std::fflush(stderr);
}

void ProgressStep(void* context, uint32_t passesDone) {
  PackProgress* progress = static_cast<PackProgress*>(context);
  if (progress->quiet) return;
  const auto now = std::chrono::steady_clock::now();
  // A skipped step leaves lastLine alone, so the wait is measured from the last line printed. With
  // plain output and steps at 4, 8 and 12 s, only the one at 12 s prints, and the next line comes
  // no sooner than 22 s.
  if (!progress->terminal && Seconds(progress->lastLine, now) < kPlainLineSeconds) return;
  progress->lastLine = now;
  char step[64] = "matches found";
  if (passesDone > 0)
    std::snprintf(step, sizeof step, "parse pass %u of at most %u done", passesDone, progress->maxPasses);
  std::fprintf(stderr, "%sblock %d: packing %u bytes: %s, %.0f s%s", progress->terminal ? "\r\033[K" : "",
               progress->block, progress->blockBytes, step, Seconds(progress->blockStart, now),
               progress->terminal ? "" : "\n");
  std::fflush(stderr);
}

void ProgressBlockEnds(PackProgress* progress) {
  // Plain lines already end in a newline, so only a terminal has an unfinished line to erase.
  if (progress->quiet || !progress->terminal) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
}
