// The BlockArchive's end mark and the reader of its header entries (block_archive.h).
#include "payload/block_archive.h"

#include "platform/rtl/rtl.h"

bool FindArchiveEndMark(const uint8_t* block, uint32_t length, uint32_t* headerLength) {
  for (uint32_t i = 0; i < length && i <= kMaxArchiveHeaderBytes; ++i) {
    if (block[i] == kArchiveForbiddenByte) return false;
    if (block[i] == kArchiveEndMark) {
      *headerLength = i;
      return true;
    }
  }
  return false;
}

bool ReadArchiveEntry(const char* header, uint32_t headerLength, uint32_t* pos,
                      ArchiveEntryText* entry) {
  const uint32_t start = *pos;
  if (start >= headerLength) return false;
  uint32_t end = start;
  while (end < headerLength && header[end] != ' ') ++end;
  if (end == start) return false;   // an empty name: two spaces in a row

  // The numbers follow the name's space; a name that runs up to the end mark has no
  // text after it (the zero at H ends the header, the bodies are not text).
  const char* numbers = header + (end < headerLength ? end + 1 : headerLength);
  unsigned date = 0;
  unsigned size = 0;
  if (RtlScanTwoUnsigned(numbers, &date, &size) < 2) return false;
  *entry = ArchiveEntryText{start, end, date, size};

  uint32_t k = end + 1;
  while (k < headerLength && header[k] != ' ') ++k;   // the date field
  k = k + 1;
  while (k < headerLength && header[k] != ' ') ++k;   // the size field
  *pos = k + 1;
  return true;
}
