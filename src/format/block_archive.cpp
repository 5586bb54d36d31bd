// The BlockArchive's end mark and its entry text, read and written (block_archive.h).
#include "format/block_archive.h"

#include <cassert>
#include <cstring>

namespace {

bool IsWhiteSpace(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads one unsigned decimal number as "%u" does (white space first, an optional sign,
// at least one digit; the value taken modulo 2^32) from text[*pos, end). False when no
// number stands there.
bool ReadNumber(const uint8_t* text, uint32_t end, uint32_t* pos, uint32_t* value) {
  uint32_t p = *pos;
  while (p < end && IsWhiteSpace(text[p])) ++p;
  bool negative = false;
  if (p < end && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  if (p >= end || text[p] < '0' || text[p] > '9') return false;
  uint32_t v = 0;
  while (p < end && text[p] >= '0' && text[p] <= '9') v = v * 10 + (text[p++] - '0');
  *value = negative ? 0u - v : v;
  *pos = p;
  return true;
}

// The first field end at or after p in text[0, end), or end.
uint32_t FieldEnd(const uint8_t* text, uint32_t end, uint32_t p) {
  while (p < end && text[p] != kEntryFieldEnd) ++p;
  return p;
}

}  // namespace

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

bool ReadArchiveEntry(const uint8_t* text, uint32_t end, uint32_t* pos,
                      ArchiveEntryText* entry) {
  const uint32_t start = *pos;
  if (start >= end) return false;
  const uint32_t nameEnd = FieldEnd(text, end, start);
  if (nameEnd == start) return false;   // an empty name: a space where an entry starts

  uint32_t numbers = nameEnd + 1 < end ? nameEnd + 1 : end;
  uint32_t date = 0;
  uint32_t size = 0;
  if (!ReadNumber(text, end, &numbers, &date) || !ReadNumber(text, end, &numbers, &size))
    return false;
  *entry = ArchiveEntryText{start, nameEnd, date, size};

  const uint32_t dateEnd = FieldEnd(text, end, nameEnd + 1);
  *pos = FieldEnd(text, end, dateEnd + 1) + 1;
  assert(*pos > start);   // every entry read moves the walk on: it ends
  return true;
}

uint32_t WriteArchiveEntry(char* out, const char* name, uint32_t nameLength, uint32_t date,
                           uint32_t size) {
  assert(std::memchr(name, kEntryFieldEnd, nameLength) == nullptr);   // a name holds no space
  std::memcpy(out, name, nameLength);
  char* p = out + nameLength;
  *p++ = kEntryFieldEnd;
  const uint32_t fields[] = {date, size};
  for (uint32_t value : fields) {
    char digits[10];
    uint32_t n = 0;
    do digits[n++] = static_cast<char>('0' + value % 10);
    while ((value /= 10) != 0);
    while (n > 0) *p++ = digits[--n];
    *p++ = kEntryFieldEnd;
  }
  return static_cast<uint32_t>(p - out);
}

std::string EntryTextOf(const std::string& name, uint32_t date, uint32_t size) {
  std::string text(EntryTextBytes(static_cast<uint32_t>(name.size())), '\0');
  text.resize(WriteArchiveEntry(text.data(), name.data(), static_cast<uint32_t>(name.size()),
                                date, size));
  return text;
}
