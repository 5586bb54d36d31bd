// The path rules: scans of path texts that know two-byte characters, the folder
// comparison, and NameStaysInFolder in one pass over the name's components.
#include "state/path_rules.h"

#include <cstring>

#include "platform/rtl/rtl.h"

size_t PathCharLength(const char* text, size_t i, size_t length) {
  return i + 1 < length && RtlIsLeadByte(static_cast<uint8_t>(text[i])) ? 2 : 1;
}

size_t LastPathSeparator(const char* text, size_t end) {
  size_t last = end;
  for (size_t i = 0; i < end; i += PathCharLength(text, i, end))
    if (IsPathSeparator(text[i])) last = i;
  return last;
}

size_t FindPathChar(const char* text, char c) {
  const size_t length = std::strlen(text);
  size_t i = 0;
  while (i < length && text[i] != c) i += PathCharLength(text, i, length);
  return i < length ? i : length;
}

static char UpperAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c & ~0x20) : c;
}

bool SameFolderText(const char* a, const char* b, size_t atMost) {
  for (size_t i = 0; i < atMost; ++i) {
    if (a[i] != b[i] && UpperAsciiLetter(a[i]) != UpperAsciiLetter(b[i])) return false;
    if (a[i] == '\0') return true;
    // Both hold the same lead byte here: its second byte must be the very same.
    if (RtlIsLeadByte(static_cast<uint8_t>(a[i])) && a[i + 1] != '\0') {
      if (++i >= atMost) return false;
      if (a[i] != b[i]) return false;
    }
  }
  return false;
}

bool NameStaysInFolder(const char* name) {
  if (!*name || IsPathSeparator(name[0]) || std::strchr(name, ':')) return false;
  const char* p = name;
  while (*p) {
    const char* end = p;
    size_t dots = 0;
    while (*end && !IsPathSeparator(*end)) dots += *end++ == '.';
    if (end - p >= 2 && dots == static_cast<size_t>(end - p)) return false;
    p = *end ? end + 1 : end;
  }
  return true;
}
