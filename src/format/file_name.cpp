// The payload's file-name rule (file_name.h).
#include "format/file_name.h"

#include <cstring>

#include "format/ascii_text.h"
#include "format/block_archive.h"

// Tests a name rule by rule and returns at the first one broken, so a name with several faults
// reports only the earliest. The device test cuts the name at its first dot and compares the
// upper-cased base, so "con.tar.gz" is judged as "CON".
bool IsDeviceName(const char* name, size_t length) {
  const char* dot = static_cast<const char*>(std::memchr(name, '.', length));
  const size_t base = dot ? size_t(dot - name) : length;
  char upper[5] = {};
  // At most 4 characters are copied, which keeps a terminating zero in upper for strcmp.
  if (base < 3 || base > 4) return false;
  for (size_t k = 0; k < base; ++k) upper[k] = UpperAsciiLetter(name[k]);
  if (base == 3)
    return !std::strcmp(upper, "CON") || !std::strcmp(upper, "PRN") || !std::strcmp(upper, "AUX") ||
           !std::strcmp(upper, "NUL");
  return (!std::strncmp(upper, "COM", 3) || !std::strncmp(upper, "LPT", 3)) && upper[3] >= '1' &&
         upper[3] <= '9';
}

FileNameFault FileNameFaultOf(const char* name, size_t length) {
  if (length == 0) return FileNameEmpty;
  for (size_t k = 0; k < length; ++k) {
    const unsigned char c = static_cast<unsigned char>(name[k]);
    if (!IsPrintableAscii(c)) return FileNameNotPrintable;
  }
  for (size_t k = 0; k < length; ++k)
    if (IsPathSeparator(name[k])) return FileNameSeparator;
  if (std::memchr(name, ':', length)) return FileNameColon;
  for (size_t k = 0; k + 1 < length; ++k)
    if (name[k] == '.' && name[k + 1] == '.') return FileNameDotDot;
  // The empty name has already returned, so length - 1 cannot wrap.
  if (name[length - 1] == '.' || name[length - 1] == ' ') return FileNameTrailingDotOrSpace;
  if (std::memchr(name, kEntryFieldEnd, length)) return FileNameSpace;
  if (std::memchr(name, kArchiveEndMark, length)) return FileNameEndMark;
  // strchr would also match a zero byte, but the printable test has already refused those.
  for (size_t k = 0; k < length; ++k)
    if (std::strchr(">\"|?*", name[k])) return FileNameWindowsCharacter;
  if (IsDeviceName(name, length)) return FileNameDevice;
  if (length > kMaxFileNameLength) return FileNameTooLong;
  return FileNameFits;
}
