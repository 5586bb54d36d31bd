// Makes the seed corpora of the fuzz targets from the payload this build carries (the
// default payload when the host build generated it) and from small archives of our
// own, and a real list text written by the installer's own record code:
//   <out>/decode_block/   each payload block's stream, and literal-run streams
//   <out>/extract_walk/   each payload block decoded (a real BlockArchive)
//   <out>/list/           the plain texts of lists holding an installation into the
//                         folder "inst": of the list fixture's archive, and of the
//                         payload (list_fuzz scrambles them)
// Usage: make_seeds OUT_DIR
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "codec/codec.h"
#include "codec/decoder.h"
#include "format/payload_block.h"
#include "install/install_procedure.h"
#include "installlist/list_file.h"
#include "installlist/records.h"
#include "payload/extract_block.h"
#include "payload/payload_blocks.h"
#include "ui/installer_state.h"
#include "list_fixture.h"
#include "support/archive_stream.h"
#include "support/reset_state.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const uint8_t* bytes, size_t size) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), size);
}
void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
  Write(path, bytes.data(), bytes.size());
}

constexpr uint32_t kDate = kListFixtureDate;   // 1 January 2001

// The payload's blocks decode one after another through this one, as the installer's.
Decoder decoder;

std::vector<uint8_t> FixtureStream() {
  std::vector<ArchiveEntry> entries;
  for (const ListFixtureFile& f : kListFixtureFiles) entries.push_back({f.name, f.date, f.body});
  return ArchiveStream(entries);
}

// Installs three streams (an empty one is an archive without files) into "inst" with
// the installer's own extraction, records the installation and writes the list text.
void WriteListSeed(const fs::path& path, const std::vector<std::vector<uint8_t>>& streams) {
  static RunStorage storage;
  ResetInstallerState();
  InstallerState& s = installerState;
  storage.AttachTo(s);
  std::snprintf(s.chosenFolder, kFolderBytes, "%s", kListFixtureFolder);
  const std::vector<uint8_t> empty = ArchiveStream({});
  for (int b = 0; b < kPayloadBlockCount; ++b) {
    const std::vector<uint8_t>& stream = streams[b].empty() ? empty : streams[b];
    ExtractBlock(s, s.chosenFolder, stream.data(), static_cast<uint32_t>(stream.size()), b);
  }
  if (s.extractStatus != 30) {
    std::fprintf(stderr, "make_seeds: extraction ended with status %d\n", s.extractStatus);
    std::exit(1);
  }
  AppendRecordOfDecodedBlocks(s);
  Write(path, s.listText, s.listLength);
  fs::remove_all(kListFixtureFolder);
  fs::create_directories(kListFixtureFolder);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds OUT_DIR\n");
    return 2;
  }
  const fs::path out = fs::absolute(argv[1]);
  for (const char* name : {"decode_block", "extract_walk", "list"})
    fs::create_directories(out / name);

  // Small archives of our own, as streams and as decoded bytes.
  const std::vector<std::vector<ArchiveEntry>> archives = {
      {},
      {{"README.TXT", kDate, "The product.\r\n"}},
      {{"A.TXT", kDate, std::string(40, 'a')}, {"EMPTY.TXT", kDate, ""}},
  };
  for (size_t i = 0; i < archives.size(); ++i) {
    Write(out / "decode_block" / ("literal" + std::to_string(i)), ArchiveStream(archives[i]));
    Write(out / "extract_walk" / ("archive" + std::to_string(i)), BuildBlockArchive(archives[i]));
  }

  fs::create_directories(out / "work" / kListFixtureFolder);
  fs::current_path(out / "work");   // the decoder's diagnostic files land here
  WriteListSeed(out / "list" / "fixture_installation", {FixtureStream(), {}, {}});

  // The payload's blocks: streams, what they decode to, and their installation.
  std::vector<std::vector<uint8_t>> payloadStreams;
  for (int b = 0; b < kPayloadBlockCount; ++b) {
    const PayloadBlockRef& ref = payloadBlocks[b];
    if (ref.streamLength == 0) {
      std::printf("make_seeds: no payload in this build; own archives only\n");
      fs::current_path(out);
      fs::remove_all(out / "work");
      return 0;
    }
    const uint8_t* stream = ref.start + kPayloadHeaderBytes;
    payloadStreams.emplace_back(stream, stream + ref.streamLength);
    Write(out / "decode_block" / ("payload" + std::to_string(b)), payloadStreams.back());
    SetDecoderStream(decoder, stream, ref.streamLength);
    uint32_t length = 0;
    uint8_t* decoded = DecodeBlock(decoder, &length);
    if (!decoded) {
      std::fprintf(stderr, "make_seeds: payload block %d does not decode\n", b);
      return 1;
    }
    Write(out / "extract_walk" / ("payload" + std::to_string(b)), decoded, length);
    std::free(decoded);
  }
  WriteListSeed(out / "list" / "payload_installation", payloadStreams);
  fs::current_path(out);
  fs::remove_all(out / "work");
  std::printf("make_seeds: payload seeds written to %s\n", out.c_str());
  return 0;
}
