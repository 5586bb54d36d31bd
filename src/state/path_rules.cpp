// NameStaysInFolder: one pass over the name's components.
#include "state/path_rules.h"

#include <cstddef>
#include <cstring>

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
