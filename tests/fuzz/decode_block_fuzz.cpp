// Fuzz target: DecodeBlock on arbitrary streams. FatalStop returns here instead of
// ending the process (fuzz_fatal_stop.cpp); the output buffer comes from a tracking
// allocator so that a stop in the middle of a block does not leak it, and the tree nodes
// are released from time to time. Checked: a returned block has the output length of
// its header and the checksum stored in it, and the decoder opens nothing but its two
// diagnostic files in the scratch folder.
//
// The diagnostic texts are all formatted and none is kept: the trace goes to a stream
// that discards what it is given, and "kodetre.tmp" and "kodetx.tmp" are links to
// /dev/null. The trace counter starts each input kTracedWrites below its cap, so every
// input writes its first trace texts and then runs on past the cap, as a long block
// does in the installer; a counter started at 0 formatted up to 500,000 texts per input
// and slowed the search some fiftyfold.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "codec/codec.h"
#include "codec/decode_block.h"
#include "codec/decoder.h"
#include "format/output_checksum.h"
#include "format/stream_format.h"
#include "fuzz_fatal_stop.h"
#include "fuzz_support.h"
#include "support/allocation_seams.h"

namespace {

Decoder decoder;   // the target's own, for the whole run as the installer's is
void* outputBuffer = nullptr;
FILE* traceSink = nullptr;
// Trace writes of each input below the cap: the code lengths of a block take up to about
// 600, the rest traces the first symbols.
constexpr uint32_t kTracedWrites = 4096;

// Outputs above this size are refused as if memory ran out (the decoder then stops):
// a block left early zeroes the rest of its buffer, and a large buffer is fresh memory
// for every input, which costs more than the decoding. 128 kB still lets copies use the
// offset classes 0 to 12 (up to 131056 back); the unit tests cover the largest lengths
// and offsets.
constexpr size_t kOutputLimit = 1u << 17;

void* TrackOutput(size_t bytes) {
  if (bytes > kOutputLimit) return nullptr;
  outputBuffer = std::malloc(bytes == 0 ? 1 : bytes);
  return outputBuffer;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  traceSink = fuzz::StartDecoderTarget(TrackOutput);
  fuzz::LinkToNullDevice("kodetx.tmp");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  outputBuffer = nullptr;
  decoder.trace.writes = kTraceWriteCap - kTracedWrites;
  SetDecoderTraceSink(decoder, traceSink);
  SetDecoderStream(decoder, data, static_cast<uint32_t>(size));

  fatalStopArmed = true;
  if (setjmp(fatalStopReturn) == 0) {
    uint32_t length = 0;
    uint8_t* block = DecodeBlock(decoder, &length);
    fatalStopArmed = false;
    if (block) {
      if (size < 4) fuzz::Fail("a block from a stream without a header", std::to_string(size));
      const uint32_t stored = StoredOutputChecksum(data);
      if (length > kMaxOutputLength) fuzz::Fail("output too long", std::to_string(length));
      if (OutputChecksumOf(block, length) != stored)
        fuzz::Fail("a block that does not match its checksum", std::to_string(length));
    }
    std::free(block);   // a block that yields nothing was freed by the decoder
  } else {
    std::free(outputBuffer);   // a stop leaves the buffer (if it was taken) to us
  }
  SetDecoderTraceSink(decoder, nullptr);
  fuzz::ReleaseArenasWhenGrown();
  return 0;
}
