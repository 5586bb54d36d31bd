// The end of a record line in the list text (see record_line.h).
#include "installlist/record_line.h"

namespace {
constexpr uint32_t kMinLineLength = 30;   // a line feed ends a line only beyond this
}  // namespace

uint32_t RecordLineEnd(const uint8_t* text, uint32_t length, uint32_t start) {
  for (uint32_t i = start + kMinLineLength + 1; i < length; ++i)
    if (text[i] == '\n') return i + 1;
  return 0;
}
