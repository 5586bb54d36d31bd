// ExtractBlock: decodes one PayloadBlock's stream and writes the files of the
// BlockArchive it holds into chosenFolder, each dated with its stored date. The outcome
// accumulates in extractStatus so that the three blocks run one after another and the
// install procedure tests the result once.
//
// BlockArchive, the decoded bytes of one block:
//   offset 0      H bytes   header text: entries "name date size " (each field followed by
//                           exactly one space; name holds no space; date is a DOS date in
//                           its low 16 bits; size is the body length, 0 allowed)
//   offset H      1 byte    the end mark '<'; H <= 32767, no 0xFF byte before it
//   offset H+1    ...       the bodies, in entry order, back to back, filling the rest
// After extraction the end mark is replaced by a zero, so decodedBlocks[k] is the header
// text as a zero-terminated text (the installation record copies it).
//
// extractStatus: +10 per block extracted; once it is 100 or more later calls do nothing.
// Failures add 101 (not decoded), 103 (no end mark), 104 (size larger than what is
// left), 105 (bytes left over), 106 (file cannot be created or written), 107 (header not
// used up), or set 210 (compiler executable without marker) / 212 (folder length refused).
#include "payload/extract_block.h"

#include <cstdio>
#include <string>

#include "codec/codec.h"
#include "payload/compiler_executable.h"
#include "payload/file_date_stamp.h"
#include "platform/rtl/rtl.h"
#include "state/installer_state.h"
#include "state/join_path.h"
#include "state/path_rules.h"

namespace {

constexpr uint32_t kEndMarkSearchLimit = 32768;
constexpr uint8_t kEndMark = '<';
constexpr uint8_t kForbiddenHeaderByte = 0xFF;

constexpr int32_t kBlockDone = 10;
constexpr int32_t kNotDecoded = 101;
constexpr int32_t kNoEndMark = 103;
constexpr int32_t kSizeTooLarge = 104;
constexpr int32_t kBytesLeftOver = 105;
constexpr int32_t kCannotCreate = 106;
constexpr int32_t kHeaderNotUsedUp = 107;
constexpr int32_t kMarkerStatusBase = 210;

// Writes one body to path and dates it; false when the file cannot be created or its
// bytes cannot all be written, flushed and closed (a partial file is then removed).
bool WriteDatedFile(const char* path, const uint8_t* body, uint32_t size, uint32_t date) {
  FILE* file = RtlOpenFile(path, "wb");
  if (!file) return false;
  bool written = std::fwrite(body, 1, size, file) == size && std::fflush(file) == 0;
  if (written) StampFileDate(file, date);
  if (std::fclose(file) != 0) written = false;
  if (!written) RtlDeleteFile(path);
  return written;
}

}  // namespace

int32_t DeleteIfExists(const char* path) {
  if (!RtlPathExists(path)) return -1;
  return RtlDeleteFile(path);
}

void ExtractBlock(const uint8_t* stream, uint32_t streamLength, int blockNumber) {
  InstallerState& s = installerState;
  if (s.extractStatus >= kExtractFailed) return;

  uint32_t decodedLength = 0;
  uint8_t* block = DecodeWithTrace(stream, streamLength, &decodedLength);
  s.decodedBlocks[blockNumber] = block;
  if (!block) {
    s.extractStatus += kNotDecoded;
    return;
  }
  s.blockRemaining = decodedLength;

  // The end mark, within the first 32768 bytes and with no 0xFF before it.
  uint32_t headerLength = 0;
  for (uint32_t i = 0;; ++i) {
    if (i >= kEndMarkSearchLimit || i >= decodedLength || block[i] == kForbiddenHeaderByte) {
      s.extractStatus += kNoEndMark;
      return;
    }
    if (block[i] == kEndMark) {
      headerLength = i;
      break;
    }
  }
  const char* header = reinterpret_cast<const char*>(block);
  block[headerLength] = 0;
  s.blockCursor = block + headerLength + 1;
  s.blockRemaining -= headerLength + 1;

  uint32_t pos = 0;
  while (pos < headerLength) {
    uint32_t end = pos;
    while (end < headerLength && header[end] != ' ') ++end;
    if (end == pos) break;   // an empty name: two spaces in a row
    std::string name(header + pos, end - pos);
    std::string path = JoinPath(s.chosenFolder, name.c_str());

    // The numbers follow the name's space; a name that runs up to the end mark has no
    // text after it (the zero at H ends the header, the bodies are not text).
    unsigned date = 0;
    unsigned size = 0;
    const char* numbers = header + (end < headerLength ? end + 1 : headerLength);
    if (RtlScanTwoUnsigned(numbers, &date, &size) < 2) break;

    uint32_t k = end + 1;
    while (k < headerLength && header[k] != ' ') ++k;   // the date field
    k = k + 1;
    while (k < headerLength && header[k] != ' ') ++k;   // the size field
    pos = k + 1;

    if (size > s.blockRemaining) {
      s.extractStatus += kSizeTooLarge;
      return;
    }
    if (IsCompilerExecutable(path.c_str())) {
      int32_t r = StampFolderMarker(s.blockCursor, size, s.chosenFolder);
      if (r != 1) {
        s.extractStatus = kMarkerStatusBase + r;
        return;
      }
    }
    if (!NameStaysInFolder(name.c_str())) {
      s.extractStatus += kCannotCreate;
      return;
    }
    DeleteIfExists(path.c_str());
    if (!WriteDatedFile(path.c_str(), s.blockCursor, size, date)) {
      s.extractStatus += kCannotCreate;
      return;
    }
    s.filesWritten += 1;
    s.bytesWritten += size;
    s.blockCursor += size;
    s.blockRemaining -= size;
  }

  if (s.blockRemaining != 0) {
    s.extractStatus += kBytesLeftOver;
  } else if (pos != headerLength) {
    s.extractStatus += kHeaderNotUsedUp;
  } else {
    s.extractStatus += kBlockDone;
  }
}
