// FatalStop: how the block codec ends the process on corrupt input. The installer's
// way is the default; a program that needs another way out (the packer names the
// block, the cause and the bit it was decoding, a fuzz harness returns to its loop by a
// long jump) registers a handler at start-up. Nothing else in the codec depends on how
// it ends.
#pragma once
#include <cstdint>

// Why the decoder stopped: the six faults of a stream that cannot be decoded.
enum class StopCause : uint8_t {
  kNoMemory,              // no memory for the output or for a node of the tree
  kStreamEnded,           // a read asks for bits past the stream's end
  kCodeCollision,         // two codes of the table end at the same node
  kNoCode,                // the bits of a symbol are no code of this block
  kOffsetBeforeOutput,    // a copy reaches before the first output byte
  kLiteralRunPastOutput,  // a literal run ends past the output length
};

// The cause in words, for a message: "code collision", ...
const char* StopCauseText(StopCause cause);

// Writes the trace texts gathered so far, then calls the registered handler, if any,
// with the cause and the bit where the decoder found it; when there is none, or it
// returns, ends the process with exit status 1. Nothing is shown. Never returns.
//
// The bit counts the stream bits the decoder had consumed when it found the fault,
// from the stream's first bit (that of the stored checksum) on, except:
//   kStreamEnded  the stream's length in bits: where it ended
//   kNoCode       the first bit of the symbol's code
// Both decode paths (bit by bit with the trace, by table without) give the same cause
// and bit for the same stream.
[[noreturn, gnu::cold]] void FatalStop(StopCause cause, uint64_t bit);

// The handler FatalStop calls after the trace is written; nullptr restores the default.
using FatalStopHandler = void (*)(StopCause cause, uint64_t bit);
void SetFatalStopHandler(FatalStopHandler handler);
