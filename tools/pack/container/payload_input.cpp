// Reading and decoding PayloadBlocks from built installers and block files.
#include "payload_input.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "codec/code_tables.h"
#include "codec/codec.h"
#include "codec/decode_block.h"
#include "codec/decoder_trace.h"
#include "format/little_endian.h"
#include "format/payload_block.h"
#include "payload_image.h"
#include "pe_sections.h"
#include "product_input.h"
#include "scratch_folder.h"

namespace {

const InputBlock* blockBeingDecoded = nullptr;

// The codec's state as a new run of the installer finds it: no copies in the history,
// no code assigned, no trace write counted (the trace sink is the caller's).
void StartDecoderRun() {
  matchHistory = MatchHistory{};
  codeTable = CodeTable{};
  decoderTrace.writes = 0;
}

// The blocks of the payload section of a built installer.
bool BlocksOfImage(const std::string& path, const std::vector<uint8_t>& image,
                   std::vector<InputBlock>* blocks, std::string* error) {
  std::vector<uint8_t> section;
  if (!PeSectionBytes(image, kPayloadSectionName, &section, error)) {
    *error = path + ": " + *error;
    return false;
  }
  const uint32_t count =
      section.size() >= PayloadDirectoryBytes(0) ? LoadLittle32(section.data() + kPayloadImageMagicBytes) : 0;
  if (section.size() < PayloadDirectoryBytes(0) ||
      std::memcmp(section.data(), kPayloadImageMagic, kPayloadImageMagicBytes) != 0 || count > 16 ||
      section.size() < PayloadDirectoryBytes(count)) {
    *error = path + ": its section " + kPayloadSectionName + " holds no payload directory";
    return false;
  }
  uint64_t at = PayloadDirectoryBytes(count);
  for (uint32_t k = 0; k < count; ++k) {
    const uint64_t size =
        kPayloadHeaderBytes + uint64_t{LoadLittle32(section.data() + kPayloadImageMagicBytes + 4 + 4 * k)};
    if (at + size > section.size()) {
      *error = path + ": block " + std::to_string(k) + " runs past the end of its payload section";
      return false;
    }
    blocks->push_back({path + " block " + std::to_string(k), static_cast<int>(k),
                       std::vector<uint8_t>(section.begin() + at, section.begin() + at + size), 0, k == 0});
    at += size;
  }
  return true;
}

// The block a block file holds: K when its name is blockK.bin as vq3kpack pack writes
// it (the block's bytes do not say), else its position among the files given.
int BlockNumberOfFile(const std::string& path, int position) {
  const size_t slash = path.find_last_of('/');
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.size() == 10 && name.compare(0, 5, "block") == 0 && name.compare(6, 4, ".bin") == 0 &&
      name[5] >= '0' && name[5] < '0' + kPayloadBlockCount)
    return name[5] - '0';
  return position;
}

}  // namespace

std::string GroupedDecimal(uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (size_t k = 0; k < digits.size(); ++k) {
    if (k != 0 && (digits.size() - k) % 3 == 0) grouped += ',';
    grouped += digits[k];
  }
  return grouped;
}

bool ReadPayloadInputs(const std::vector<std::string>& paths, std::vector<InputBlock>* blocks,
                       std::string* error) {
  int position = 0, input = 0;
  for (const std::string& path : paths) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes)) {
      *error = "cannot read " + path + ": " + std::strerror(errno);
      return false;
    }
    const size_t blocksBefore = blocks->size();
    const PayloadFileKind kind = PayloadFileKindOf(bytes.data(), bytes.size());
    if (kind == PayloadFileKind::Installer) {
      if (!BlocksOfImage(path, bytes, blocks, error)) return false;
    } else {
      // A block file opens with the guard byte and its BlockChecksum.
      if (kind != PayloadFileKind::BlockFile || bytes.size() < kPayloadHeaderBytes ||
          bytes.size() - kPayloadHeaderBytes > UINT32_MAX) {
        *error = path + ": not an installer or a block file";
        return false;
      }
      blocks->push_back({path, BlockNumberOfFile(path, position), std::move(bytes), 0, false});
    }
    for (size_t k = blocksBefore; k < blocks->size(); ++k) (*blocks)[k].input = input;
    ++position;
    ++input;
  }
  return true;
}

bool DecodeInputBlock(const InputBlock& block, bool diagnostics, std::vector<uint8_t>* decoded,
                      std::string* error) {
  const uint32_t streamLength = static_cast<uint32_t>(block.bytes.size() - kPayloadHeaderBytes);
  if (!VerifyPayloadBlock(block.bytes.data(), streamLength)) {
    *error = block.label + ": fails verification (guard byte or BlockChecksum); not decoded";
    return false;
  }
  const uint8_t* stream = block.bytes.data() + kPayloadHeaderBytes;
  uint32_t length = 0;
  uint8_t* bytes = nullptr;
  if (block.startsRun) StartDecoderRun();
  blockBeingDecoded = &block;
  if (diagnostics) {
    bytes = DecodeWithTrace(stream, streamLength, &length);
  } else {
    ScratchFolder scratch;
    if (!scratch.Entered()) {
      blockBeingDecoded = nullptr;
      *error = "cannot make a scratch folder for the decoder's diagnostic files";
      return false;
    }
    SetDecoderTraceSink(nullptr);
    SetDecoderStream(stream, streamLength);
    bytes = DecodeBlock(&length);
  }
  blockBeingDecoded = nullptr;
  if (!bytes) {
    *error = block.label + ": the decoder refused the stream (its header, or the checksum of its output)";
    return false;
  }
  decoded->assign(bytes, bytes + length);
  std::free(bytes);
  return true;
}

void StopOnCorruptStream(StopCause cause, uint64_t bit) {
  std::fflush(stdout);
  if (blockBeingDecoded)
    std::fprintf(stderr,
                 "vq3kpack: %s: the stream is corrupt: %s at bit %s of block %d (its BlockChecksum is right, "
                 "but it does not decode)\n",
                 blockBeingDecoded->label.c_str(), StopCauseText(cause), GroupedDecimal(bit).c_str(),
                 blockBeingDecoded->number);
  else
    std::fprintf(stderr, "vq3kpack: the decoder stopped on a corrupt stream\n");
  if (ScratchFolder* scratch = ScratchFolder::Active()) scratch->Leave();
  std::exit(1);
}
