// Fuzz target: the decode loop's two tracers against each other. Every input is decoded
// twice from the same decoder state (MatchHistory, stream): first with the trace
// written (to /dev/null, the counter at 0), so that symbols go through WrittenTrace bit
// by bit until the trace's cap; then with no text to write from the first symbol on, so
// that they go through CountedTrace and the table. For inputs of odd length the second
// run starts the counter just below its wrap to 0, where texts are written again, so
// that CountedTrace hands over to WrittenTrace in the middle of a block.
//
// Checked: both runs stop (FatalStop) or neither; when both, for the same cause at the
// same bit; when neither, the same result, the
// same output bytes, the same summary lines in "kodetx.tmp", the same BitReader fields,
// MatchHistory and number of trace writes counted. The trace goes to a stream that
// discards it and "kodetre.tmp" to /dev/null; inputs are cut as for decode_block
// (decode_paths.options).
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "codec/bit_reader.h"
#include "codec/codec.h"
#include "codec/decoder.h"
#include "fuzz_fatal_stop.h"
#include "fuzz_support.h"
#include "support/allocation_seams.h"

namespace {

// Outputs above this size are refused as if memory ran out (see decode_block_fuzz.cpp).
constexpr size_t kOutputLimit = 1u << 17;
// How far below the wrap the second run of an odd-length input starts its counter.
constexpr uint32_t kWrapDistances = 4096;

Decoder decoder;   // the target's own, for the whole run as the installer's is
void* outputBuffer = nullptr;
FILE* traceSink = nullptr;

void* TrackOutput(size_t bytes) {
  if (bytes > kOutputLimit) return nullptr;
  outputBuffer = std::malloc(bytes == 0 ? 1 : bytes);
  return outputBuffer;
}

struct Run {
  bool stopped;
  StopCause cause;   // when stopped: why, and at which bit
  uint64_t bit;
  uint8_t* output;
  uint32_t length;
  uint32_t writes;   // trace writes counted by this run
  std::string summary;
  BitReader reader;
  MatchHistory history;
};

Run DecodeOnce(const uint8_t* data, size_t size, uint32_t counterStart) {
  Run run{};
  std::remove(kSummaryFileName);
  outputBuffer = nullptr;
  decoder.trace.writes = counterStart;
  SetDecoderTraceSink(decoder, traceSink);
  SetDecoderStream(decoder, data, static_cast<uint32_t>(size));
  fatalStopArmed = true;
  if (setjmp(fatalStopReturn) == 0) {
    run.output = DecodeBlock(decoder, &run.length);
    fatalStopArmed = false;
  } else {
    run.stopped = true;
    run.cause = lastStopCause;
    run.bit = lastStopBit;
    std::free(outputBuffer);   // a stop leaves the buffer (if it was taken) to us
  }
  SetDecoderTraceSink(decoder, nullptr);
  run.writes = decoder.trace.writes - counterStart;
  std::ifstream in(kSummaryFileName, std::ios::binary);
  run.summary.assign(std::istreambuf_iterator<char>(in), {});
  run.reader = decoder.bitReader;
  run.history = decoder.matchHistory;
  return run;
}

bool SameHistory(const MatchHistory& a, const MatchHistory& b) {
  if (a.slot != b.slot) return false;
  for (uint32_t i = 0; i < kHistorySize; ++i) {
    const MatchEntry &x = a.entries[i], &y = b.entries[i];
    if (x.code != y.code || x.offset != y.offset || x.count != y.count) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  traceSink = fuzz::StartDecoderTarget(TrackOutput);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const MatchHistory before = decoder.matchHistory;
  const Run traced = DecodeOnce(data, size, 0);
  decoder.matchHistory = before;
  uint32_t start = kTraceWriteCap;
  if (size % 2 == 1) start = UINT32_MAX - uint32_t(size * 2654435761u % kWrapDistances);
  const Run table = DecodeOnce(data, size, start);

  if (traced.stopped != table.stopped)
    fuzz::Fail("one tracer stopped, the other did not",
               traced.stopped ? "traced stopped" : "table stopped");
  if (traced.stopped && (traced.cause != table.cause || traced.bit != table.bit))
    fuzz::Fail("the tracers stop for different causes or at different bits",
               std::string(StopCauseText(traced.cause)) + " at " + std::to_string(traced.bit) + " vs " +
                   StopCauseText(table.cause) + " at " + std::to_string(table.bit));
  if (!traced.stopped) {
    if ((traced.output == nullptr) != (table.output == nullptr) || traced.length != table.length)
      fuzz::Fail("the tracers give different results", std::to_string(traced.length) + " vs " +
                                                         std::to_string(table.length));
    if (traced.output && std::memcmp(traced.output, table.output, traced.length) != 0)
      fuzz::Fail("the tracers give different bytes", std::to_string(traced.length));
    if (traced.summary != table.summary)
      fuzz::Fail("the tracers write different summaries", traced.summary + "\n--\n" + table.summary);
    if (traced.reader.indKompr != table.reader.indKompr ||
        traced.reader.antBitIPre != table.reader.antBitIPre ||
        traced.reader.prefetch != table.reader.prefetch)
      fuzz::Fail("the tracers leave the BitReader apart", std::to_string(traced.reader.antBitIPre));
    if (!SameHistory(traced.history, table.history))
      fuzz::Fail("the tracers leave different MatchHistories", "");
    if (traced.writes != table.writes)
      fuzz::Fail("the tracers count different trace writes",
                 std::to_string(traced.writes) + " vs " + std::to_string(table.writes));
  }
  std::free(traced.output);
  std::free(table.output);
  fuzz::ReleaseArenasWhenGrown();
  return 0;
}
