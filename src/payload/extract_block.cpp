// ExtractBlock: decodes one PayloadBlock's stream and writes the files of the
// BlockArchive it holds into the installation folder, each dated with its stored date. It runs in
// two halves, reading (decode and check every entry) and writing, so that the install
// procedure can read all three blocks and record the installation before its first
// file. The outcome accumulates in extractStatus so that the three blocks run one after
// another and the install procedure tests the result once.
//
// The BlockArchive's layout and the reading of its header entries are block_archive.h's.
// After reading, the end mark is replaced by a zero, so decodedBlocks[k] is the header
// text as a zero-terminated text, headerLengths[k] bytes long (the install procedure
// hands it to the installation record).
//
// extractStatus: +10 per block written; once it is 100 or more later calls do nothing.
// Failures add 101 (not decoded), 103 (no end mark), 104 (size larger than what is
// left), 105 (bytes left over), 106 (file cannot be created or written), 107 (header not
// used up), or set 210 (compiler executable without marker) / 212 (folder length refused).
#include "payload/extract_block.h"

#include <cassert>
#include <cstdio>
#include <cstring>

#include "codec/codec.h"
#include "codec/decoder.h"
#include "format/block_archive.h"
#include "format/file_name.h"
#include "format/folder_marker.h"
#include "payload/file_date_stamp.h"
#include "payload/payload_blocks.h"
#include "platform/rtl/rtl.h"
#include "state/compiler_executable.h"
#include "state/folder_rule.h"
#include "state/join_path.h"
#include "state/path_rules.h"

namespace {

// The installer's one decoder, for the whole process: its MatchHistory and its trace
// counter go on from block to block, and from one installation attempt to the next.
Decoder runDecoder;

constexpr int32_t kNotDecoded = 101;
constexpr int32_t kNoEndMark = 103;
constexpr int32_t kSizeTooLarge = 104;
constexpr int32_t kBytesLeftOver = 105;
constexpr int32_t kCannotCreate = 106;
constexpr int32_t kHeaderNotUsedUp = 107;
constexpr int32_t kMarkerStatusBase = 210;
static_assert(kMaxStampedFolder == kMaxFolderLength, "the MarkerArea holds every folder the installer takes");

// Writes one body as the file name of the held folder and dates it; false when the file
// cannot be created or its bytes cannot all be written, flushed and closed (a partial
// file is then removed).
bool WriteDatedFile(const RtlHeldFolder& folder, const char* name, const uint8_t* body,
                    uint32_t size, uint32_t date) {
  FILE* file = RtlOpenInFolder(folder, name, "wb");
  if (!file) return false;
  bool written = std::fwrite(body, 1, size, file) == size && std::fflush(file) == 0;
  if (written) StampFileDate(file, date);
  if (std::fclose(file) != 0) written = false;
  if (!written) RtlDeleteInFolder(folder, name, nullptr);
  return written;
}

// Room for a name that the name rule lets through (format/file_name.h), its zero
// included.
constexpr uint32_t kArchiveNameBytes = kMaxFileNameLength + 1;

// One entry of a block's header, as extraction uses it: the name as the header holds it
// (nameText, nameLength: what the name rule judges) and, when it fits, as a
// zero-terminated copy (name; "" for a longer one, which the rule refuses).
struct ArchiveEntry {
  const char* nameText;
  uint32_t nameLength;
  char name[kArchiveNameBytes];
  uint32_t date;
  uint32_t size;
};

// A walk over the entries of decoded block k, a value of its caller's. NextEntry gives
// the entries in header order (ReadArchiveEntry) until the header ends or an entry
// cannot be read; the caller checks each size against what is left (remaining) and
// takes the body at the cursor (Take). WalkEnd tells how the walk ended.
struct ArchiveWalk {
  const uint8_t* header;
  uint32_t headerLength;
  uint32_t pos;         // the next entry's first byte in the header text
  uint8_t* cursor;      // start of the next file body, after the header and its end mark
  uint32_t remaining;   // bytes of the block from the cursor on
};

ArchiveWalk StartWalk(const ExtractState& s, int k) {
  uint8_t* block = s.decodedBlocks[k];
  const uint32_t h = s.headerLengths[k];
  return ArchiveWalk{block, h, 0, block + h + 1, s.decodedLengths[k] - h - 1};
}

bool NextEntry(ArchiveWalk& w, ArchiveEntry* entry) {
  ArchiveEntryText text;
  if (!ReadArchiveEntry(w.header, w.headerLength, &w.pos, &text)) return false;
  entry->nameText = reinterpret_cast<const char*>(w.header) + text.nameStart;
  entry->nameLength = text.nameEnd - text.nameStart;
  const uint32_t copied = entry->nameLength < kArchiveNameBytes ? entry->nameLength : 0;
  std::memcpy(entry->name, entry->nameText, copied);
  entry->name[copied] = '\0';
  entry->date = text.date;
  entry->size = text.size;
  return true;
}

uint8_t* Take(ArchiveWalk& w, uint32_t size) {
  assert(size <= w.remaining);   // the caller checked the size against what is left
  uint8_t* body = w.cursor;
  w.cursor += size;
  w.remaining -= size;
  return body;
}

// Whether name differs only in case (or not at all) from a name read before it: one of
// the blocks before blockNumber, or of its own header before offset end.
bool NameClashesWithEarlier(const ExtractState& s, int blockNumber, uint32_t end,
                            const ArchiveEntry& entry) {
  for (int k = 0; k <= blockNumber; ++k) {
    const uint8_t* header = s.decodedBlocks[k];
    const uint32_t length = k < blockNumber ? s.headerLengths[k] : end;
    ArchiveEntryText text;
    for (uint32_t pos = 0; pos < length && ReadArchiveEntry(header, s.headerLengths[k], &pos, &text);)
      if (SameFileName(reinterpret_cast<const char*>(header) + text.nameStart,
                       text.nameEnd - text.nameStart, entry.nameText, entry.nameLength))
        return true;
  }
  return false;
}

// Writes one file of the installation and counts it; false when it failed.
bool WriteInstalledFile(ExtractState& s, const RtlHeldFolder& folder, const ArchiveEntry& entry,
                        const uint8_t* body) {
  if (!WriteDatedFile(folder, entry.name, body, entry.size, entry.date)) return false;
  s.filesWritten += 1;
  s.bytesWritten += entry.size;
  return true;
}

// 0, or how the header walk ended wrongly: bytes left over, or header text not used up.
int32_t WalkEnd(const ArchiveWalk& w) {
  if (w.remaining != 0) return kBytesLeftOver;
  if (w.pos != w.headerLength) return kHeaderNotUsedUp;
  return 0;
}

}  // namespace

void ReadBlockArchive(ExtractState& s, const char* folder, const uint8_t* stream,
                      uint32_t streamLength, int blockNumber) {
  if (s.extractStatus >= kExtractFailed) return;

  uint32_t decodedLength = 0;
  uint8_t* block = DecodeWithTrace(runDecoder, stream, streamLength, &decodedLength);
  s.decodedBlocks[blockNumber] = block;
  if (!block) {
    s.extractStatus += kNotDecoded;
    return;
  }

  uint32_t headerLength = 0;
  if (!FindArchiveEndMark(block, decodedLength, &headerLength)) {
    s.extractStatus += kNoEndMark;
    return;
  }
  block[headerLength] = 0;
  s.decodedLengths[blockNumber] = decodedLength;
  s.headerLengths[blockNumber] = headerLength;

  // Every entry is checked, and the folder stamped into the compiler executable, before
  // a single file is written.
  ArchiveWalk w = StartWalk(s, blockNumber);
  ArchiveEntry entry;
  uint32_t entryStart = 0;
  while (NextEntry(w, &entry)) {
    if (entry.size > w.remaining) {
      s.extractStatus += kSizeTooLarge;
      return;
    }
    uint8_t* body = Take(w, entry.size);
    JoinedPath path;
    if (JoinPathInto(folder, entry.name, &path) && IsCompilerExecutable(path.text)) {
      int32_t r = StampFolderMarker(body, entry.size, folder);
      if (r != 1) {
        s.extractStatus = kMarkerStatusBase + r;
        return;
      }
    }
    // The packer's own name rules: a name Windows would not create as the very file it
    // names in the folder, or one that differs from an earlier name only in case (the
    // later file would replace the earlier one), makes the block as bad as a corrupt one.
    if (FileNameFaultOf(entry.nameText, entry.nameLength) != FileNameFits ||
        NameClashesWithEarlier(s, blockNumber, entryStart, entry)) {
      s.extractStatus += kCannotCreate;
      return;
    }
    entryStart = w.pos;
  }
  s.extractStatus += WalkEnd(w);
}

void WriteBlockArchive(ExtractState& s, const char* folder, int blockNumber) {
  if (s.extractStatus >= kExtractFailed) return;
  RtlHeldFolder held;
  if (RtlHoldFolder(folder, false, &held) != kRtlHeld) {
    s.extractStatus += kCannotCreate;
    return;
  }
  ArchiveWalk w = StartWalk(s, blockNumber);
  ArchiveEntry entry;
  bool written = true;
  while (written && NextEntry(w, &entry))
    written = WriteInstalledFile(s, held, entry, Take(w, entry.size));
  RtlReleaseFolder(&held);
  s.extractStatus += written ? kBlockDone : kCannotCreate;
}

namespace {

// Where the compiler executable is among the decoded blocks: its block and its place in
// that block's header walk; block -1 when the payload has none.
struct EntryPlace {
  int block;
  uint32_t index;
};

// Its entry and body go to *entry and *body. The blocks were read whole
// (ReadBlockArchive): every size fits what is left.
EntryPlace FindCompilerExecutable(const ExtractState& s, ArchiveEntry* entry, uint8_t** body) {
  for (int k = 0; k < kPayloadBlockCount && s.decodedBlocks[k]; ++k) {
    ArchiveWalk w = StartWalk(s, k);
    for (uint32_t i = 0; NextEntry(w, entry); ++i) {
      *body = Take(w, entry->size);
      if (IsCompilerExecutable(entry->name)) return EntryPlace{k, i};
    }
  }
  return EntryPlace{-1, 0};
}

// Calls visit(entry, body, executable) for the files of the decoded blocks in the order
// an installation writes them: the compiler executable first (executable true), then
// every other file in block and header order; blockDone(k) after the files of block k.
// Stops when visit answers false.
template <typename Visit, typename BlockDone>
void ForEachInWriteOrder(const ExtractState& s, Visit visit, BlockDone blockDone) {
  ArchiveEntry entry;
  uint8_t* body = nullptr;
  const EntryPlace exe = FindCompilerExecutable(s, &entry, &body);
  if (exe.block >= 0 && !visit(entry, body, true)) return;
  for (int k = 0; k < kPayloadBlockCount && s.decodedBlocks[k]; ++k) {
    ArchiveWalk w = StartWalk(s, k);
    for (uint32_t i = 0; NextEntry(w, &entry); ++i) {
      body = Take(w, entry.size);
      if (k == exe.block && i == exe.index) continue;
      if (!visit(entry, body, false)) return;
    }
    blockDone(k);
  }
}

}  // namespace

void WriteInstallationFiles(ExtractState& s, const RtlHeldFolder& folder) {
  if (s.extractStatus >= kExtractFailed) return;
  ForEachInWriteOrder(
      s,
      [&](const ArchiveEntry& entry, const uint8_t* body, bool) {
        if (WriteInstalledFile(s, folder, entry, body)) return true;
        s.extractStatus += kCannotCreate;
        return false;
      },
      [&](int) { s.extractStatus += kBlockDone; });
}

void ExtractBlock(ExtractState& extraction, const char* folder, const uint8_t* stream,
                  uint32_t streamLength, int blockNumber) {
  ReadBlockArchive(extraction, folder, stream, streamLength, blockNumber);
  WriteBlockArchive(extraction, folder, blockNumber);
}

int32_t RemoveWrittenFiles(const ExtractState& s, const RtlHeldFolder& folder) {
  // The files written, and the one that was being written when the writing stopped, in
  // the order of writing; the compiler executable, written first, goes last, and only
  // when every other one went: while a file stays, the proof of the installation stays.
  uint32_t left = s.filesWritten + 1;
  int32_t result = 0;
  char executable[kArchiveNameBytes] = "";
  const auto remove = [&](const char* name) {
    const int removed = RtlDeleteInFolder(folder, name, nullptr);
    if (removed != 0 && removed != kRtlNoSuchFile) result = -1;
  };
  ForEachInWriteOrder(
      s,
      [&](const ArchiveEntry& entry, const uint8_t*, bool isExecutable) {
        if (left == 0) return false;
        if (isExecutable)
          std::memcpy(executable, entry.name, sizeof executable);
        else
          remove(entry.name);
        --left;
        return true;
      },
      [](int) {});
  if (executable[0] != '\0' && result == 0) remove(executable);
  return result;
}
