// DecoderTrace: the counter and the sink, the text buffer and the hand-made number
// formats of the trace texts (the same characters as printf's %u, %-3u, %X and %8X).
#include "codec/decoder_trace.h"

#include <bit>

#include "codec/codec.h"
#include "platform/rtl/rtl.h"

DecoderTrace decoderTrace{0, nullptr};
TraceBuffer traceBuffer;

// Whoever opens a trace also has its texts written on a fatal end that skips the exit
// handlers (FatalStop flushes them itself).
void SetDecoderTraceSink(FILE* sink) {
  DiscardDecoderTrace();
  decoderTrace.sink = sink;
  RtlSetFlushBeforeExit(FlushDecoderTrace);
}

void FlushDecoderTrace() {
  if (traceBuffer.used != 0 && decoderTrace.sink)
    std::fwrite(traceBuffer.bytes, 1, traceBuffer.used, decoderTrace.sink);
  traceBuffer.used = 0;
}

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// "00" to "99": two decimal digits per step.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Digits of a hexadecimal number (1..8): its significant bits in fours, 0 taking one.
inline uint32_t HexDigits(uint32_t value) {
  return value == 0 ? 1 : (uint32_t(std::bit_width(value)) + 3) / 4;
}

inline char* PutHexDigits(char* at, uint32_t value, uint32_t digits) {
  for (uint32_t i = digits; i-- > 0; value >>= 4) at[i] = kHexDigits[value & 0xF];
  return at + digits;
}

}  // namespace

// Most numbers of the trace are small (bit counts, indices): they take one or two steps.
char* PutDecimal(char* at, uint32_t value) {
  if (value < 10) {
    *at = char('0' + value);
    return at + 1;
  }
  char digits[10];
  char* first = digits + sizeof digits;
  for (; value >= 100; value /= 100) {
    first -= 2;
    std::memcpy(first, kDigitPairs + 2 * (value % 100), 2);
  }
  if (value >= 10) {
    first -= 2;
    std::memcpy(first, kDigitPairs + 2 * value, 2);
  } else {
    *--first = char('0' + value);
  }
  const size_t length = size_t(digits + sizeof digits - first);
  std::memcpy(at, first, length);
  return at + length;
}

char* PutDecimalLeft3(char* at, uint32_t value) {
  char* end = PutDecimal(at, value);
  while (end < at + 3) *end++ = ' ';
  return end;
}

char* PutHex(char* at, uint32_t value) { return PutHexDigits(at, value, HexDigits(value)); }

char* PutHexRight8(char* at, uint32_t value) {
  const uint32_t digits = HexDigits(value);
  std::memset(at, ' ', 8 - digits);
  return PutHexDigits(at + 8 - digits, value, digits);
}
