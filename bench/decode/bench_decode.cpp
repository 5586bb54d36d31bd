// Decode benchmark: DecodeBlock on the three PayloadBlocks linked into the build (or on
// PayloadBlock files given on the command line), block after block in one process as the
// installer decodes them. The first pass runs as an installation does, with the trace
// "dekom.tmp" open and the trace counter starting at 0, so it includes writing the first
// 500000 trace texts; the later passes run past the trace cap, the decoder's own speed.
// Each pass starts from an empty MatchHistory, as a fresh process would. The diagnostic
// files land in a scratch folder that is removed afterwards.
//
// Prints, per pass kind, the median time and the speed in MB/s of output (and of stream).
//
// Usage: bench_decode [runs] [BLOCK...]   (default 9 runs)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codec/codec.h"
#include "codec/decode_block.h"
#include "codec/decoder_trace.h"
#include "state/block_checksum.h"
#include "payload/payload_blocks.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Stream {
  std::vector<uint8_t> bytes;   // the stream after the 5-byte head
};

// Decodes every stream once; returns seconds and adds up the output bytes.
double DecodePass(const std::vector<Stream>& streams, bool withTrace, uint64_t* outputBytes) {
  matchHistory = MatchHistory{};
  *outputBytes = 0;
  Clock::time_point start = Clock::now();
  for (const Stream& s : streams) {
    FILE* trace = withTrace ? std::fopen("dekom.tmp", "a") : nullptr;
    SetDecoderTraceSink(trace);
    SetDecoderStream(s.bytes.data(), static_cast<uint32_t>(s.bytes.size()));
    uint32_t length = 0;
    uint8_t* decoded = DecodeBlock(&length);
    SetDecoderTraceSink(nullptr);
    if (trace) std::fclose(trace);
    if (!decoded) {
      std::fprintf(stderr, "bench_decode: a block yields no output\n");
      std::exit(1);
    }
    *outputBytes += length;
    std::free(decoded);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 9;
  if (runs < 1) runs = 1;
  std::vector<Stream> streams;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::vector<uint8_t> block((std::istreambuf_iterator<char>(in)), {});
    if (!in.good() && !in.eof()) return 2;
    if (block.size() < kPayloadHeaderBytes ||
        !VerifyPayloadBlock(block.data(), uint32_t(block.size() - kPayloadHeaderBytes))) {
      std::fprintf(stderr, "bench_decode: %s is no intact PayloadBlock\n", argv[i]);
      return 2;
    }
    streams.push_back(
        Stream{std::vector<uint8_t>(block.begin() + kPayloadHeaderBytes, block.end())});
  }
  if (streams.empty()) {
    for (const PayloadBlockRef& b : payloadBlocks)
      streams.push_back(Stream{std::vector<uint8_t>(
          b.start + kPayloadHeaderBytes, b.start + kPayloadHeaderBytes + b.streamLength)});
  }
  uint64_t streamBytes = 0;
  for (const Stream& s : streams) streamBytes += s.bytes.size();

  char pattern[] = "/tmp/vq3k_bench_decode_XXXXXX";
  if (!mkdtemp(pattern)) return 2;
  fs::path home = fs::current_path();
  fs::current_path(pattern);

  uint64_t outputBytes = 0;
  decoderTrace.writes = 0;
  double traced = DecodePass(streams, true, &outputBytes);
  decoderTrace.writes = kTraceWriteCap;   // past the cap from here on
  std::vector<double> times;
  for (int r = 0; r < runs; ++r) times.push_back(DecodePass(streams, false, &outputBytes));
  double plain = Median(times);

  fs::current_path(home);
  fs::remove_all(pattern);

  const double mb = 1e6;
  std::printf("blocks: %zu, stream %.3f MB, output %.3f MB\n", streams.size(), streamBytes / mb,
              outputBytes / mb);
  std::printf("first pass, trace open (as installed): %8.4f s  %7.1f MB/s output\n", traced,
              outputBytes / mb / traced);
  std::printf(
      "past the trace cap, median of %d:      %8.4f s  %7.1f MB/s output, %6.1f MB/s stream\n",
      runs, plain, outputBytes / mb / plain, streamBytes / mb / plain);
  return 0;
}
