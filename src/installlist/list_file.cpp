// The installation list file and the list text in memory: loading it once at start-up,
// appending record text during the run, writing it back whenever the run changed it.
//
// File "_VQ3KFLI.TMP" in tempFolder (the current directory when tempFolder is empty):
//   offset 0   N bytes   the list text, scrambled with ListScrambler (N = 1 to 1638396)
//   offset N   4 bytes   BlockChecksum of the N plain text bytes, little-endian, plain
// No header, no magic number. An empty list is never stored: the file is deleted.
//
// A save writes the new list to "_VQ3KFLI.NEW" beside it and only then replaces the
// list file with it, so a full disk or a failed write leaves the previous list intact.
// Before that it reads the file again: when another installer running at the same time
// saved since this run last loaded or saved it, its records are merged in
// (list_merge.cpp); a file that is gone then, cannot be read or is damaged is
// overwritten as if it had not changed: none of these proves that another run dropped
// the records this run knows. listText itself is never moved, so a run can save many
// times: before an installation writes anything (its record goes first), after a failed
// installation took back what it wrote, after an uninstall, and at close.
#include "installlist/list_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "installlist/list_merge.h"
#include "platform/rtl/rtl.h"
#include "state/arena.h"
#include "state/block_checksum.h"
#include "state/installer_state.h"
#include "state/join_path.h"

const uint32_t kListScramblerSeed = 0x3C5A9E17u;
const uint16_t kListScramblerMask = 0xB4D3u;

namespace {

constexpr char kListFileName[] = "_VQ3KFLI.TMP";
constexpr char kListTempFileName[] = "_VQ3KFLI.NEW";
constexpr uint32_t kChecksumBytes = 4;
// The most text the file holds: text and checksum fill the list buffer. The load reads
// up to the whole buffer, so that every file the save writes loads again; a longer file
// is not one of ours.
constexpr uint32_t kMaxStoredText = kListTextBytes - kChecksumBytes;

std::string ListPath(const char* name) { return JoinPath(installerState.tempFolder, name); }

uint32_t ReadLittleEndian(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void WriteLittleEndian(uint8_t* bytes, uint32_t value) {
  for (uint32_t i = 0; i < kChecksumBytes; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Reads an open list file into buffer, at most capacity bytes, and closes it; then
// descrambles the text in place and checks it against the checksum behind it. True,
// with the text's length, for a list of ours; a file longer than capacity is not one.
bool ReadListFile(FILE* file, uint8_t* buffer, uint32_t capacity, uint32_t* length) {
  uint32_t count = static_cast<uint32_t>(std::fread(buffer, 1, capacity, file));
  if (count == capacity && std::fgetc(file) != EOF) count = 0;   // too long
  std::fclose(file);
  if (count < kChecksumBytes) return false;
  const uint32_t n = count - kChecksumBytes;
  ListScrambler(buffer, n, kListScramblerSeed);
  if (BlockChecksum(buffer, n) != ReadLittleEndian(buffer + n)) return false;
  *length = n;
  return true;
}

// The list file as it is now, in buffer (kListTextBytes); false when it is not there,
// cannot be read or is not a list of ours. A file that vanished is no proof that another
// run dropped every record: a temp cleaner or the user may have deleted it, and merging
// with nothing would drop every record this run loaded while their files stay on disk.
// A record whose folder is really gone is dropped by the next run's start-up instead.
bool ReadListNow(const std::string& path, uint8_t* buffer, ListBytes* disk) {
  *disk = ListBytes{nullptr, 0};
  FILE* file = RtlOpenFile(path.c_str(), "rb");
  if (!file) return false;
  uint32_t length = 0;
  if (!ReadListFile(file, buffer, kListTextBytes, &length)) return false;
  *disk = ListBytes{buffer, length};
  return true;
}

// Copies the text of every live record into out, in table order, and counts the
// records kept. With disk, a record whose line the list held when this run last loaded
// or saved it, but the file no longer holds, was dropped by another run and is left
// out; a record appended since is always kept. Returns the text's length.
uint32_t GatherKeptText(const ListBytes* disk, ListBytes baseline, uint8_t* out,
                        uint32_t* keptRecords) {
  InstallerState& s = installerState;
  uint32_t kept = 0;
  *keptRecords = 0;
  for (uint32_t k = 0; k < s.recordCount && k < kMaxRecords; ++k) {
    const InstallationRecord& r = s.records[k];
    if (r.lineEnd == 0 || r.lineEnd < r.lineStart || r.lineEnd > kListTextBytes) continue;
    const uint8_t* line = s.listText + r.lineStart;
    const uint32_t length = r.lineEnd - r.lineStart;
    if (length > kListTextBytes - kept) continue;
    if (disk && HoldsRecordLine(baseline, line, length) && !HoldsRecordLine(*disk, line, length))
      continue;
    std::memcpy(out + kept, line, length);
    kept += length;
    *keptRecords += 1;
  }
  return kept;
}

// Writes bytes to a new file at tempPath and replaces target with it. Any failure
// leaves target as it was and removes the partial file. 0 when target now holds bytes.
int32_t WriteReplacing(const std::string& tempPath, const std::string& target,
                       const uint8_t* bytes, uint32_t length) {
  FILE* file = RtlOpenFile(tempPath.c_str(), "wb");
  if (!file) return kListNotSaved;
  bool written = std::fwrite(bytes, 1, length, file) == length && std::fflush(file) == 0;
  if (std::fclose(file) != 0) written = false;
  if (written && RtlReplaceFile(tempPath.c_str(), target.c_str()) == 0) return 0;
  RtlDeleteFile(tempPath.c_str());
  return kListNotSaved;
}

// The save's buffers: what is written, the file as it is found, and the own text of the
// last save (the next save's baseline). Taken once, at the first save.
constexpr uint32_t kListSaveBuffers = 3;

uint8_t* SaveBuffer(uint32_t which) {
  InstallerState& s = installerState;
  if (!s.listSaveBuffers)
    s.listSaveBuffers = static_cast<uint8_t*>(AllocateZeroed(kListSaveBuffers * kListTextBytes));
  return s.listSaveBuffers ? s.listSaveBuffers + which * kListTextBytes : nullptr;
}

}  // namespace

// Key stream: state = seed; per byte: state ^= mask; state += 1; state <<= 1; if bit 16
// is now set, state += 1; the byte is XORed with the low 8 bits of state.
void ListScrambler(uint8_t* bytes, uint32_t length, uint32_t seed) {
  uint32_t state = seed;
  for (uint32_t i = 0; i < length; ++i) {
    state ^= kListScramblerMask;
    state += 1;
    state <<= 1;
    if (state & 0x10000u) state += 1;
    bytes[i] ^= static_cast<uint8_t>(state);
  }
}

void LoadInstallationList() {
  InstallerState& s = installerState;
  if (!s.listText) return;
  FILE* file = RtlOpenFile(ListPath(kListFileName).c_str(), "rb");
  uint32_t n = 0;
  if (!file || !ReadListFile(file, s.listText, kListTextBytes, &n)) return;
  s.listLength = n;
  // The save compares the file at close with this copy to see what other runs did.
  uint8_t* copy = n ? static_cast<uint8_t*>(TextArenaAllocate(n)) : nullptr;
  if (!copy) return;
  std::memcpy(copy, s.listText, n);
  s.loadedList = copy;
  s.loadedListLength = n;
}

void AppendListText(const char* text) {
  InstallerState& s = installerState;
  if (!s.listText || !text) return;
  size_t length = std::strlen(text);
  if (s.listLength + length + 1 >= kListTextBytes) return;
  std::memcpy(s.listText + s.listLength, text, length + 1);
  s.listLength += static_cast<uint32_t>(length);
}

int32_t SaveInstallationList() {
  InstallerState& s = installerState;
  if (!s.listChanged || !s.listText) return 0;
  if (!s.tempFolder || !*s.tempFolder) return kListNotSaved;
  uint8_t* out = SaveBuffer(0);
  uint8_t* found = SaveBuffer(1);
  uint8_t* ownSaved = SaveBuffer(2);
  if (!out) return kListNotSaved;
  const std::string path = ListPath(kListFileName);

  const ListBytes baseline{s.loadedList, s.loadedListLength};
  ListBytes disk{nullptr, 0};
  const bool merge = ReadListNow(path, found, &disk) && !SameListBytes(disk, baseline);
  uint32_t records = 0;
  uint32_t n = GatherKeptText(merge ? &disk : nullptr, baseline, out, &records);
  if (n > kMaxStoredText) n = kMaxStoredText;
  const uint32_t own = n;
  if (merge)
    AddOtherRunsLines(disk, baseline, out, &n, &records, kMaxParsedRecords, kMaxStoredText);

  if (n == 0) {
    // An empty list is never stored. A file that stays for a failed deletion holds
    // records whose folders the next start-up finds gone or empty.
    RtlDeleteFile(path.c_str());
  } else {
    WriteLittleEndian(out + n, BlockChecksum(out, n));
    ListScrambler(out, n, kListScramblerSeed);
    if (WriteReplacing(ListPath(kListTempFileName), path, out, n + kChecksumBytes) != 0)
      return kListNotSaved;
    ListScrambler(out, n, kListScramblerSeed);
  }
  // What this run saved of its own is what the next save compares the file with.
  std::memcpy(ownSaved, out, own);
  s.loadedList = ownSaved;
  s.loadedListLength = own;
  return 0;
}
