// ExtractBlock: decodes one PayloadBlock's stream and writes the files of the
// BlockArchive it holds into chosenFolder, each dated with its stored date. It runs in
// two halves, reading (decode and check every entry) and writing, so that the install
// procedure can read all three blocks and record the installation before its first
// file. The outcome accumulates in extractStatus so that the three blocks run one after
// another and the install procedure tests the result once.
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
// extractStatus: +10 per block written; once it is 100 or more later calls do nothing.
// Failures add 101 (not decoded), 103 (no end mark), 104 (size larger than what is
// left), 105 (bytes left over), 106 (file cannot be created or written), 107 (header not
// used up), or set 210 (compiler executable without marker) / 212 (folder length refused).
#include "payload/extract_block.h"

#include <cstdio>
#include <string>

#include "codec/codec.h"
#include "payload/compiler_executable.h"
#include "payload/file_date_stamp.h"
#include "payload/payload_blocks.h"
#include "platform/rtl/rtl.h"
#include "state/installer_state.h"
#include "state/join_path.h"
#include "state/path_rules.h"

namespace {

constexpr uint32_t kEndMarkSearchLimit = 32768;
constexpr uint8_t kEndMark = '<';
constexpr uint8_t kForbiddenHeaderByte = 0xFF;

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

namespace {

// One entry of a block's header: its name, date and size, and its body.
struct ArchiveEntry {
  std::string name;
  unsigned date;
  unsigned size;
};

// A walk over the entries of decoded block k. NextEntry gives the entries in header
// order until the header ends or an entry cannot be read; the caller checks each size
// against what is left (blockRemaining) and takes the body at blockCursor (Take).
// WalkEnd tells how the walk ended.
struct ArchiveWalk {
  const char* header;
  uint32_t headerLength;
  uint32_t pos;
};

ArchiveWalk StartWalk(int k) {
  InstallerState& s = installerState;
  uint8_t* block = s.decodedBlocks[k];
  const uint32_t h = s.headerLengths[k];
  s.blockCursor = block + h + 1;
  s.blockRemaining = s.decodedLengths[k] - h - 1;
  return ArchiveWalk{reinterpret_cast<const char*>(block), h, 0};
}

bool NextEntry(ArchiveWalk& w, ArchiveEntry* entry) {
  if (w.pos >= w.headerLength) return false;
  uint32_t end = w.pos;
  while (end < w.headerLength && w.header[end] != ' ') ++end;
  if (end == w.pos) return false;   // an empty name: two spaces in a row

  // The numbers follow the name's space; a name that runs up to the end mark has no
  // text after it (the zero at H ends the header, the bodies are not text).
  const char* numbers = w.header + (end < w.headerLength ? end + 1 : w.headerLength);
  if (RtlScanTwoUnsigned(numbers, &entry->date, &entry->size) < 2) return false;
  entry->name.assign(w.header + w.pos, end - w.pos);

  uint32_t k = end + 1;
  while (k < w.headerLength && w.header[k] != ' ') ++k;   // the date field
  k = k + 1;
  while (k < w.headerLength && w.header[k] != ' ') ++k;   // the size field
  w.pos = k + 1;
  return true;
}

uint8_t* Take(uint32_t size) {
  InstallerState& s = installerState;
  uint8_t* body = s.blockCursor;
  s.blockCursor += size;
  s.blockRemaining -= size;
  return body;
}

// 0, or how the header walk ended wrongly: bytes left over, or header text not used up.
int32_t WalkEnd(const ArchiveWalk& w) {
  if (installerState.blockRemaining != 0) return kBytesLeftOver;
  if (w.pos != w.headerLength) return kHeaderNotUsedUp;
  return 0;
}

}  // namespace

void ReadBlockArchive(const uint8_t* stream, uint32_t streamLength, int blockNumber) {
  InstallerState& s = installerState;
  if (s.extractStatus >= kExtractFailed) return;

  uint32_t decodedLength = 0;
  uint8_t* block = DecodeWithTrace(stream, streamLength, &decodedLength);
  s.decodedBlocks[blockNumber] = block;
  if (!block) {
    s.extractStatus += kNotDecoded;
    return;
  }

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
  block[headerLength] = 0;
  s.decodedLengths[blockNumber] = decodedLength;
  s.headerLengths[blockNumber] = headerLength;

  // Every entry is checked, and the folder stamped into the compiler executable, before
  // a single file is written.
  ArchiveWalk w = StartWalk(blockNumber);
  ArchiveEntry entry;
  while (NextEntry(w, &entry)) {
    if (entry.size > s.blockRemaining) {
      s.extractStatus += kSizeTooLarge;
      return;
    }
    uint8_t* body = Take(entry.size);
    if (IsCompilerExecutable(JoinPath(s.chosenFolder, entry.name.c_str()).c_str())) {
      int32_t r = StampFolderMarker(body, entry.size, s.chosenFolder);
      if (r != 1) {
        s.extractStatus = kMarkerStatusBase + r;
        return;
      }
    }
    if (!NameStaysInFolder(entry.name.c_str())) {
      s.extractStatus += kCannotCreate;
      return;
    }
  }
  s.extractStatus += WalkEnd(w);
}

void WriteBlockArchive(int blockNumber) {
  InstallerState& s = installerState;
  if (s.extractStatus >= kExtractFailed) return;
  ArchiveWalk w = StartWalk(blockNumber);
  ArchiveEntry entry;
  while (NextEntry(w, &entry)) {
    const std::string path = JoinPath(s.chosenFolder, entry.name.c_str());
    DeleteIfExists(path.c_str());
    if (!WriteDatedFile(path.c_str(), s.blockCursor, entry.size, entry.date)) {
      s.extractStatus += kCannotCreate;
      return;
    }
    Take(entry.size);
    s.filesWritten += 1;
    s.bytesWritten += entry.size;
  }
  s.extractStatus += kBlockDone;
}

void ExtractBlock(const uint8_t* stream, uint32_t streamLength, int blockNumber) {
  ReadBlockArchive(stream, streamLength, blockNumber);
  WriteBlockArchive(blockNumber);
}

int32_t RemoveWrittenFiles() {
  const InstallerState& s = installerState;
  // The files written, and the one that was being written when the writing stopped.
  uint32_t left = s.filesWritten + 1;
  int32_t result = 0;
  for (int k = 0; k < kPayloadBlockCount && left > 0; ++k) {
    if (!s.decodedBlocks[k]) break;
    ArchiveWalk w = StartWalk(k);
    ArchiveEntry entry;
    while (left > 0 && NextEntry(w, &entry)) {
      --left;
      const std::string path = JoinPath(s.chosenFolder, entry.name.c_str());
      if (RtlPathExists(path.c_str()) && RtlDeleteFile(path.c_str()) != 0) result = -1;
    }
  }
  return result;
}
