// IsCompilerExecutable: a test of the name's last eight characters.
#include "state/compiler_executable.h"

#include <cstring>

bool IsCompilerExecutable(const char* nameOrPath) {
  const size_t n = std::strlen(nameOrPath);
  return n >= 8 && std::strcmp(nameOrPath + n - 4, ".EXE") == 0 && nameOrPath[n - 8] == 'V' &&
         nameOrPath[n - 7] == 'Q';
}
