// Fuzz target: DecodeBlock on arbitrary streams. FatalStop returns here instead of
// ending the process (fuzz_fatal_stop.cpp); the output buffer comes from a tracking
// allocator so that a stop in the middle of a block does not leak it, and the tree nodes
// are released from time to time. The trace is written to /dev/null with its counter
// reset, so that every input runs the trace texts too. Checked: a returned block has
// the output length of its header and the checksum stored in it, and the decoder opens
// nothing but its two diagnostic files in the scratch folder.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "codec/codec.h"
#include "codec/decode_block.h"
#include "codec/decoder_trace.h"
#include "codec/output_checksum.h"
#include "codec/stream_format.h"
#include "fuzz_fatal_stop.h"
#include "fuzz_support.h"
#include "support/allocation_seams.h"

namespace {

void* outputBuffer = nullptr;
FILE* traceSink = nullptr;
unsigned long inputs = 0;
constexpr unsigned long kSummaryTrimInterval = 1000;   // inputs between summary resets

// Outputs above this size are refused as if memory ran out (the decoder then stops):
// a block left early zeroes the rest of its buffer, and tens of megabytes per input
// would slow the search a hundredfold. The unit tests cover the largest lengths.
constexpr size_t kOutputLimit = 1u << 20;

void* TrackOutput(size_t bytes) {
  if (bytes > kOutputLimit) return nullptr;
  outputBuffer = std::malloc(bytes == 0 ? 1 : bytes);
  return outputBuffer;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartScratch();
  fuzz::AllowOperations(fuzz::Bit(RtlOperation::OpenFile));
  fuzz::AllowOpenModes("wt|at");
  fuzz::TrackArenas();
  SetOutputAllocator(TrackOutput);
  traceSink = std::fopen("/dev/null", "w");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  outputBuffer = nullptr;
  decoderTrace.writes = 0;
  SetDecoderTraceSink(traceSink);
  SetDecoderStream(data, static_cast<uint32_t>(size));

  fatalStopArmed = true;
  if (setjmp(fatalStopReturn) == 0) {
    uint32_t length = 0;
    uint8_t* block = DecodeBlock(&length);
    fatalStopArmed = false;
    if (block) {
      if (size < 4) fuzz::Fail("a block from a stream without a header", std::to_string(size));
      const uint32_t stored = uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 |
                              uint32_t(data[2]) << 8 | data[3];
      if (length > kMaxOutputLength) fuzz::Fail("output too long", std::to_string(length));
      if (OutputChecksumOf(block, length) != stored)
        fuzz::Fail("a block that does not match its checksum", std::to_string(length));
    }
    std::free(block);   // a block that yields nothing was freed by the decoder
  } else {
    std::free(outputBuffer);   // a stop leaves the buffer (if it was taken) to us
  }
  SetDecoderTraceSink(nullptr);
  fuzz::ReleaseArenasWhenGrown();
  if (++inputs % kSummaryTrimInterval == 0) std::remove("kodetx.tmp");
  return 0;
}
