// The installation list file and the list text in memory: loading it once at start-up,
// appending record text during the run, writing it back once at close.
//
// File "_VQ3KFLI.TMP" in tempFolder (the current directory when tempFolder is empty):
//   offset 0   N bytes   the list text, scrambled with ListScrambler (N = 1 to 1638396)
//   offset N   4 bytes   BlockChecksum of the N plain text bytes, little-endian, plain
// No header, no magic number. An empty list is never stored: the file is deleted.
//
// The save writes the new list to "_VQ3KFLI.NEW" beside it and only then replaces the
// list file with it, so a full disk or a failed write leaves the previous list intact.
#include "installlist/list_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "state/block_checksum.h"
#include "platform/rtl/rtl.h"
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

// Moves the text of every live record to the front of listText, in table order.
// Records lie in ascending order without overlap, so the output never overtakes the
// input. Returns the length of the kept text.
uint32_t GatherKeptText() {
  InstallerState& s = installerState;
  uint32_t kept = 0;
  for (uint32_t k = 0; k < s.recordCount && k < kMaxRecords; ++k) {
    const InstallationRecord& r = s.records[k];
    if (r.lineEnd == 0 || r.lineEnd < r.lineStart || r.lineStart < kept ||
        r.lineEnd > kListTextBytes)
      continue;
    uint32_t length = r.lineEnd - r.lineStart;
    std::memmove(s.listText + kept, s.listText + r.lineStart, length);
    kept += length;
  }
  return kept;
}

// Writes bytes to a new file at tempPath and replaces target with it. Any failure
// leaves target as it was and removes the partial file.
void WriteReplacing(const std::string& tempPath, const std::string& target, const uint8_t* bytes,
                    uint32_t length) {
  FILE* file = RtlOpenFile(tempPath.c_str(), "wb");
  if (!file) return;
  bool written = std::fwrite(bytes, 1, length, file) == length && std::fflush(file) == 0;
  if (std::fclose(file) != 0) written = false;
  if (!written || RtlReplaceFile(tempPath.c_str(), target.c_str()) != 0)
    RtlDeleteFile(tempPath.c_str());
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
  uint32_t count = 0;
  FILE* file = RtlOpenFile(ListPath(kListFileName).c_str(), "rb");
  if (file) {
    count = static_cast<uint32_t>(std::fread(s.listText, 1, kListTextBytes, file));
    if (count == kListTextBytes && std::fgetc(file) != EOF) count = 0;   // too long
    std::fclose(file);
  }
  if (count < kChecksumBytes) return;
  uint32_t n = count - kChecksumBytes;
  ListScrambler(s.listText, n, kListScramblerSeed);
  if (BlockChecksum(s.listText, n) == ReadLittleEndian(s.listText + n)) s.listLength = n;
}

void AppendListText(const char* text) {
  InstallerState& s = installerState;
  if (!s.listText || !text) return;
  size_t length = std::strlen(text);
  if (s.listLength + length + 1 >= kListTextBytes) return;
  std::memcpy(s.listText + s.listLength, text, length + 1);
  s.listLength += static_cast<uint32_t>(length);
}

void SaveInstallationList() {
  InstallerState& s = installerState;
  if (!s.listChanged || !s.listText) return;
  if (!s.tempFolder || !*s.tempFolder) return;
  const std::string path = ListPath(kListFileName);

  uint32_t n = GatherKeptText();
  if (n == 0) {
    RtlDeleteFile(path.c_str());
    return;
  }
  if (n > kMaxStoredText) n = kMaxStoredText;
  WriteLittleEndian(s.listText + n, BlockChecksum(s.listText, n));
  ListScrambler(s.listText, n, kListScramblerSeed);
  WriteReplacing(ListPath(kListTempFileName), path, s.listText, n + kChecksumBytes);
}
