// Decode benchmark: DecodeBlock on the three PayloadBlocks linked into the build (or on
// PayloadBlock files given on the command line), block after block in one process as the
// installer decodes them. Each pass starts from an empty MatchHistory, as a fresh process
// would; the diagnostic files land in a scratch folder that is removed afterwards.
//
// Three measures, each the median of the runs, in wall time and in CPU time (user and
// system, of this process or of gzip's), their runs interleaved so that load on the
// machine falls on both sides of a comparison alike; CPU time is the steadier on a
// shared machine:
//
// - trace: a pass as an installation makes it, with "dekom.tmp" open and the trace
//   counter at 0 (the first 500000 trace texts written), beside the same pass with the
//   counter past the cap. Their difference is what the trace costs; it is set against
//   the floor: writing the very bytes of the trace, prepared in memory, to a file in the
//   same folder in chunks of 1 MiB.
// - decode: passes past the trace's cap, the decoder's own speed, in MB/s of output: into
//   a fresh buffer, as the installer decodes (its pages are mapped as they are first
//   written), and into a buffer kept from the pass before, whose pages are mapped.
// - with --gzip FILE.gz: `gzip -d -c FILE.gz > /dev/null` beside each decode pass, in MB/s
//   of its output; FILE.gz should hold the decoded bytes of the blocks
//   (bench/decode/make-corpus.sh makes such a pair).
//
// Usage: bench_decode [runs] [--gzip FILE.gz] [BLOCK...]   (default 9 runs)
#include <fcntl.h>
#include <time.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codec/codec.h"
#include "codec/decoder.h"
#include "format/payload_block.h"
#include "payload/payload_blocks.h"
#include "support/allocation_seams.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr size_t kFloorChunkBytes = 1u << 20;
constexpr double kMB = 1e6;

struct Stream {
  std::vector<uint8_t> bytes;   // the stream after the 5-byte head
};

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// CPU seconds of this process (user and system): what a pass costs whatever else runs.
double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// A measure taken in wall time and in CPU time.
struct Timed {
  double wall, cpu;
};

template <typename Pass>
Timed Time(Pass pass) {
  const double cpu = CpuSeconds();
  const Clock::time_point start = Clock::now();
  pass();
  return Timed{Seconds(start), CpuSeconds() - cpu};
}

// Output buffers kept from pass to pass (one per stream), for the decode into memory
// that is already mapped: the decoder's speed without the page faults of a fresh buffer.
std::vector<uint8_t*> keptBuffers;
size_t nextKept = 0;
void* KeptBuffer(size_t bytes) {
  if (nextKept == keptBuffers.size()) keptBuffers.push_back(nullptr);
  uint8_t*& buffer = keptBuffers[nextKept++];
  if (!buffer) buffer = static_cast<uint8_t*>(std::malloc(bytes == 0 ? 1 : bytes));
  return buffer;
}

// The benchmark's decoder, for the whole process as the installer's is.
Decoder decoder;

// Decodes every stream once, with the trace file open or not; adds up the output bytes.
void DecodePass(const std::vector<Stream>& streams, bool withTrace, uint64_t* outputBytes) {
  decoder.matchHistory = MatchHistory{};
  *outputBytes = 0;
  for (const Stream& s : streams) {
    FILE* trace = withTrace ? std::fopen("dekom.tmp", "a") : nullptr;
    SetDecoderTraceSink(decoder, trace);
    SetDecoderStream(decoder, s.bytes.data(), static_cast<uint32_t>(s.bytes.size()));
    uint32_t length = 0;
    uint8_t* decoded = DecodeBlock(decoder, &length);
    SetDecoderTraceSink(decoder, nullptr);
    if (trace) std::fclose(trace);
    if (!decoded) {
      std::fprintf(stderr, "bench_decode: a block yields no output\n");
      std::exit(1);
    }
    *outputBytes += length;
    if (keptBuffers.empty()) std::free(decoded);
  }
}

// A pass as an installation makes it (into a fresh trace file): the counter at 0.
void TracedPass(const std::vector<Stream>& streams, uint64_t* outputBytes) {
  decoder.trace.writes = 0;
  DecodePass(streams, true, outputBytes);
}

// The same pass with the counter past the cap: no trace text is written.
void UntracedPass(const std::vector<Stream>& streams, uint64_t* outputBytes) {
  decoder.trace.writes = kTraceWriteCap;
  DecodePass(streams, true, outputBytes);
}

// The floor of the trace: its bytes, ready in memory, written to a fresh file.
void FloorWrite(const std::string& bytes) {
  FILE* file = std::fopen("floor.tmp", "a");
  if (!file) std::exit(2);
  for (size_t at = 0; at < bytes.size(); at += kFloorChunkBytes)
    std::fwrite(bytes.data() + at, 1, std::min(kFloorChunkBytes, bytes.size() - at), file);
  std::fclose(file);
}

// `gzip -d -c FILE > /dev/null`, fork to exit, and the CPU time of the child.
Timed GunzipPass(const std::string& file) {
  Clock::time_point start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, 1) < 0) _exit(126);
    execlp("gzip", "gzip", "-d", "-c", file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double wall = Seconds(start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_decode: gzip -d -c %s failed\n", file.c_str());
    std::exit(1);
  }
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec * 1e-6; };
  return Timed{wall, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// Bytes that gzip -d gives for the file.
uint64_t GunzipSize(const std::string& file) {
  std::string command = "gzip -d -c '" + file + "' | wc -c";
  FILE* pipe = popen(command.c_str(), "r");
  unsigned long long size = 0;
  if (!pipe || std::fscanf(pipe, "%llu", &size) != 1) std::exit(2);
  pclose(pipe);
  return size;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string FileBytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 9;
  std::string gzipFile;
  std::vector<std::string> blockFiles;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--gzip" && i + 1 < argc) {
      gzipFile = fs::absolute(argv[++i]).string();
    } else if (i == 1 && !arg.empty() && std::isdigit(static_cast<unsigned char>(arg[0]))) {
      runs = std::max(1, std::atoi(argv[i]));
    } else {
      blockFiles.push_back(arg);
    }
  }
  std::vector<Stream> streams;
  for (const std::string& name : blockFiles) {
    std::ifstream in(name, std::ios::binary);
    std::vector<uint8_t> block((std::istreambuf_iterator<char>(in)), {});
    if (block.size() < kPayloadHeaderBytes ||
        !VerifyPayloadBlock(block.data(), uint32_t(block.size() - kPayloadHeaderBytes))) {
      std::fprintf(stderr, "bench_decode: %s is no intact PayloadBlock\n", name.c_str());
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
  const uint64_t gzipOutput = gzipFile.empty() ? 0 : GunzipSize(gzipFile);

  char pattern[] = "/tmp/vq3k_bench_decode_XXXXXX";
  if (!mkdtemp(pattern)) return 2;
  fs::path home = fs::current_path();
  fs::current_path(pattern);

  uint64_t outputBytes = 0;
  fs::remove("dekom.tmp");
  TracedPass(streams, &outputBytes);   // warms the caches; not counted
  const std::string traceBytes = FileBytes("dekom.tmp");
  std::vector<double> traced, untraced, floor, tracedCpu, untracedCpu, floorCpu;
  std::vector<double> decoded, decodedCpu, gunzip, gunzipCpu;
  for (int r = 0; r < runs; ++r) {
    fs::remove("dekom.tmp");
    Timed t = Time([&] { TracedPass(streams, &outputBytes); });
    traced.push_back(t.wall);
    tracedCpu.push_back(t.cpu);
    t = Time([&] { UntracedPass(streams, &outputBytes); });
    untraced.push_back(t.wall);
    untracedCpu.push_back(t.cpu);
    fs::remove("floor.tmp");
    t = Time([&] { FloorWrite(traceBytes); });
    floor.push_back(t.wall);
    floorCpu.push_back(t.cpu);
  }
  std::vector<double> mapped, mappedCpu;
  for (int r = 0; r < runs; ++r) {
    Timed t = Time([&] { UntracedPass(streams, &outputBytes); });
    decoded.push_back(t.wall);
    decodedCpu.push_back(t.cpu);
    SetOutputAllocator(KeptBuffer);
    nextKept = 0;
    UntracedPass(streams, &outputBytes);   // maps the kept buffers (first run) or warms
    nextKept = 0;
    t = Time([&] { UntracedPass(streams, &outputBytes); });
    mapped.push_back(t.wall);
    mappedCpu.push_back(t.cpu);
    SetOutputAllocator(nullptr);
    if (gzipFile.empty()) continue;
    t = GunzipPass(gzipFile);
    gunzip.push_back(t.wall);
    gunzipCpu.push_back(t.cpu);
  }

  fs::current_path(home);
  fs::remove_all(pattern);

  const double traceCost = Median(traced) - Median(untraced);
  const double traceCostCpu = Median(tracedCpu) - Median(untracedCpu);
  const double decodeTime = Median(decoded);
  std::printf("blocks: %zu, stream %.3f MB, output %.3f MB; trace %.3f MB; runs %d (medians)\n",
              streams.size(), streamBytes / kMB, outputBytes / kMB, traceBytes.size() / kMB,
              runs);
  std::printf("%-50s %10s %10s\n", "", "wall ms", "CPU ms");
  auto line = [](const char* what, double wall, double cpu) {
    std::printf("%-50s %10.2f %10.2f\n", what, wall * 1e3, cpu * 1e3);
  };
  line("trace pass (counter from 0, dekom.tmp written)", Median(traced), Median(tracedCpu));
  line("same pass past the trace cap", Median(untraced), Median(untracedCpu));
  line("trace cost (the difference)", traceCost, traceCostCpu);
  line("floor: the trace's bytes written from memory", Median(floor), Median(floorCpu));
  std::printf("%-50s %10.2f %10.2f\n", "trace cost / floor", traceCost / Median(floor),
              traceCostCpu / Median(floorCpu));
  const double mbOut = outputBytes / kMB;
  auto speed = [mbOut](const char* what, double wall, double cpu) {
    std::printf("%-50s %10.2f %10.2f  %.1f / %.1f MB/s\n", what, wall * 1e3, cpu * 1e3,
                mbOut / wall, mbOut / cpu);
  };
  speed("decode past the trace cap, fresh buffer", decodeTime, Median(decodedCpu));
  speed("decode past the trace cap, buffer mapped", Median(mapped), Median(mappedCpu));
  if (!gzipFile.empty()) {
    const double gzipTime = Median(gunzip), gzipCpu = Median(gunzipCpu);
    const double mbGzip = gzipOutput / kMB;
    std::printf("%-50s %10.2f %10.2f  %.1f / %.1f MB/s\n", "gzip -d -c > /dev/null, fork to exit",
                gzipTime * 1e3, gzipCpu * 1e3, mbGzip / gzipTime, mbGzip / gzipCpu);
    std::printf("%-50s %10.2f %10.2f\n", "speed decode (fresh buffer) / gzip -d",
                (mbOut / decodeTime) / (mbGzip / gzipTime),
                (mbOut / Median(decodedCpu)) / (mbGzip / gzipCpu));
    std::printf("%-50s %10.2f %10.2f\n", "speed decode (buffer mapped) / gzip -d",
                (mbOut / Median(mapped)) / (mbGzip / gzipTime),
                (mbOut / Median(mappedCpu)) / (mbGzip / gzipCpu));
  }
  return 0;
}
