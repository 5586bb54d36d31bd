// What every fuzz target shares: a private scratch tree that becomes the current
// folder, a guard that traps any runtime-layer call on a path outside that tree (or
// any call a target forbids), a check after each input that nothing appeared beside the
// tree, an allocator seam that frees what the never-freeing arenas took during one
// input, so that a long run does not grow without end, and sinks for the decoder's
// diagnostic texts that format them and keep nothing.
//
// Layout of the scratch tree:  <root>/work            the current folder
//                              <root>/work/inst       an installation folder
//                              <root>/outside         must stay empty
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/rtl/rtl_faults.h"

namespace fuzz {

// Creates the scratch tree (once), makes <root>/work the current folder and installs
// the path guard. Returns the absolute path of <root>/work.
const std::string& StartScratch();

// Which operations a target allows: a bit per RtlOperation. Paths are checked for every
// allowed operation; a forbidden one traps at once.
void AllowOperations(uint32_t mask);
constexpr uint32_t Bit(RtlOperation op) { return 1u << static_cast<int>(op); }
constexpr uint32_t kAllOperations = (1u << kRtlOperationCount) - 1;
// Opens must use one of these modes (a text of modes separated by '|', e.g. "rb").
void AllowOpenModes(const char* modes);
// Reads outside the tree (an existence test or an open for reading) are refused, as if
// nothing were there, instead of trapping: the list names arbitrary folders, and
// looking is harmless, but the machine's own files stay out of the search.
void AllowReadsAnywhere(bool allow);

// Traps when <root> holds anything but "work" and "outside" or "outside" is not empty.
void CheckNothingOutside();

// Removes everything in <root>/work except the names given ('|'-separated), and leaves
// <root>/work/inst there and empty (unless "inst" is one of the names kept).
void ResetWork(const char* keep);

// A stream that accepts every write and keeps nothing: the decoder trace's sink, so
// that the trace texts are formatted for every input but nothing reaches a disk.
FILE* OpenDiscardingStream();

// The start of a decoder target: the scratch tree, opens in the modes "wt" and "at"
// only, the arenas tracked, the output buffer taken from `allocate`, "kodetre.tmp" kept
// nowhere. Returns the discarding trace sink.
FILE* StartDecoderTarget(void* (*allocate)(size_t));

// Makes <root>/work/<name> a link to /dev/null: the installer opens its diagnostic
// files ("kodetre.tmp", "kodetx.tmp", "dekom.tmp") by name in the current folder and
// writes them in full, but nothing is stored. Keep the name through ResetWork.
void LinkToNullDevice(const char* name);

// The arena allocator seam: every chunk taken through AllocateZeroed is remembered;
// ReleaseArenas frees them all and empties the arenas. Releasing after each input would
// take a fresh zeroed chunk for every input, so targets release once more than
// kKeptArenaChunks have piled up (what the installer built stays valid until then).
void TrackArenas();
void ReleaseArenas();
constexpr size_t kKeptArenaChunks = 16;
void ReleaseArenasWhenGrown();

// Aborts with a message (a finding for libFuzzer).
[[noreturn]] void Fail(const char* what, const std::string& detail);

}  // namespace fuzz
