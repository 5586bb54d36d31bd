// The path rules: scans of path texts that know two-byte characters, the folder
// comparison and the record's name rule.
#include "state/path_rules.h"

#include <cstring>

#include "format/ascii_text.h"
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

bool SameFolderText(const char* a, const char* b, size_t atMost) {
  for (size_t i = 0; i < atMost; ++i) {
    if (!SameAsciiIgnoringCase(a[i], b[i])) return false;
    if (a[i] == '\0') return true;
    // Both hold the same lead byte here: its second byte must be the very same.
    if (RtlIsLeadByte(static_cast<uint8_t>(a[i])) && a[i + 1] != '\0') {
      if (++i >= atMost) return false;
      if (a[i] != b[i]) return false;
    }
  }
  return false;
}

bool IsPlainRecordedName(const char* name, size_t length) {
  if (length == 0 || length > kWindowsPathLimit) return false;
  bool onlyDots = true;
  for (size_t k = 0; k < length;) {
    const size_t bytes = PathCharLength(name, k, length);
    if (bytes == 1) {
      const unsigned char c = static_cast<unsigned char>(name[k]);
      if (c < 0x20 || IsPathSeparator(name[k]) || std::strchr(":<>\"|?*", name[k]))
        return false;
      onlyDots = onlyDots && c == '.';
    } else {
      onlyDots = false;
    }
    k += bytes;
  }
  // A trailing dot or space is always a single-byte character (both are below 0x40).
  if (onlyDots || name[length - 1] == '.' || name[length - 1] == ' ') return false;
  return !IsDeviceName(name, length);
}

bool SameFileName(const char* a, size_t aLength, const char* b, size_t bLength) {
  if (aLength != bLength) return false;
  for (size_t k = 0; k < aLength; ++k)
    if (!SameAsciiIgnoringCase(a[k], b[k])) return false;
  return true;
}

bool FolderFitsWindowsLimits(const char* folder, uint32_t longestName) {
  const size_t bytes = std::strlen(folder);
  size_t characters = 0;
  for (size_t i = 0; i < bytes; i += PathCharLength(folder, i, bytes)) ++characters;
  return characters <= kWindowsFolderLimit && characters + 1 + longestName <= kWindowsPathLimit;
}
