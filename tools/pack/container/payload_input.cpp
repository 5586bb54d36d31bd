// Reading and decoding PayloadBlocks from built installers and block files.
#include "payload_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "codec/codec.h"
#include "codec/decoder.h"
#include "format/ascii_text.h"
#include "format/block_archive.h"
#include "format/payload_block.h"
#include "payload/payload_blocks.h"
#include "payload_image.h"
#include "scratch_folder.h"

namespace {

const InputBlock* blockBeingDecoded = nullptr;

// The packer's one decoder: blocks decode one after another through it, as through the
// installer's, so that its MatchHistory carries from block to block.
Decoder runDecoder;

}  // namespace

void StartDecoderRun() { ResetDecoder(runDecoder); }

namespace {

// The blocks of the payload section of a built installer.
bool BlocksOfImage(const std::string& path, const std::vector<uint8_t>& image,
                   std::vector<InputBlock>* blocks, std::string* error) {
  std::vector<std::vector<uint8_t>> found;
  if (!PayloadBlocksOfImage(image, &found, error)) {
    *error = path + ": " + *error;
    return false;
  }
  for (size_t k = 0; k < found.size(); ++k)
    blocks->push_back({path + " block " + std::to_string(k), static_cast<int>(k), std::move(found[k]), 0, k == 0});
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

// Opens path for reading and checks on the opened file itself that it is a regular
// file (a folder, a pipe or a device is refused: reading one could block or never
// end). The descriptor, or -1 with *error naming path and what is wrong.
int OpenInputFile(const std::string& path, std::string* error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    *error = "cannot read " + path + ": " + std::strerror(errno);
    return -1;
  }
  struct stat info;
  const bool stated = fstat(fd, &info) == 0;
  if (!stated || !S_ISREG(info.st_mode)) {
    *error = path + ": " + (stated && S_ISDIR(info.st_mode) ? "a folder" : "not a regular file") +
             ", not an installer or a block file";
    close(fd);
    return -1;
  }
  return fd;
}

// Reads the whole regular file at path into *bytes. False with *error naming path and
// what is wrong.
bool ReadInputFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
  const int fd = OpenInputFile(path, error);
  if (fd < 0) return false;
  bytes->clear();
  uint8_t buffer[65536];
  ssize_t got = 0;
  bool ok = true;
  while (ok && (got = read(fd, buffer, sizeof buffer)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    ok = got > 0;
    if (ok) bytes->insert(bytes->end(), buffer, buffer + got);
  }
  if (!ok) *error = "cannot read " + path + ": " + std::strerror(errno);
  close(fd);
  return ok;
}

// Why a file that is neither an installer nor a block file was refused: a decoded
// block (the archive text that unpack writes) is pointed out as such.
std::string NeitherInputProblem(const std::string& path, const std::vector<uint8_t>& bytes) {
  uint32_t headerEnd = 0;
  const uint32_t length = bytes.size() > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(bytes.size());
  if (!bytes.empty() && IsPrintableAscii(bytes[0]) && FindArchiveEndMark(bytes.data(), length, &headerEnd))
    return path + ": a decoded block (the archive that 'vq3kpack unpack' writes), not an installer or a " +
           "block file: give the installer or the block file it came from";
  return path + ": not an installer or a block file";
}

}  // namespace

bool LooksLikePayloadInput(const std::string& path) {
  std::string ignored;
  const int fd = OpenInputFile(path, &ignored);
  if (fd < 0) return false;
  uint8_t head[2] = {};
  const ssize_t got = read(fd, head, sizeof head);
  close(fd);
  return got > 0 && PayloadFileKindOf(head, static_cast<size_t>(got)) != PayloadFileKind::Neither;
}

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
    if (!ReadInputFile(path, &bytes, error)) return false;
    const size_t blocksBefore = blocks->size();
    const PayloadFileKind kind = PayloadFileKindOf(bytes.data(), bytes.size());
    if (kind == PayloadFileKind::Installer) {
      if (!BlocksOfImage(path, bytes, blocks, error)) return false;
    } else {
      // A block file opens with the guard byte and its BlockChecksum.
      if (kind != PayloadFileKind::BlockFile || bytes.size() < kPayloadHeaderBytes ||
          bytes.size() - kPayloadHeaderBytes > UINT32_MAX) {
        *error = NeitherInputProblem(path, bytes);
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
    bytes = DecodeWithTrace(runDecoder, stream, streamLength, &length);
  } else {
    ScratchFolder scratch;
    if (!scratch.Entered()) {
      blockBeingDecoded = nullptr;
      *error = "cannot make a scratch folder for the decoder's diagnostic files";
      return false;
    }
    SetDecoderTraceSink(runDecoder, nullptr);
    SetDecoderStream(runDecoder, stream, streamLength);
    bytes = DecodeBlock(runDecoder, &length);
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
