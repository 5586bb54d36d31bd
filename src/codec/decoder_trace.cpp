// DecoderTrace: the counter and the sink, the text buffer and the hand-made number
// formats of the trace texts (the same characters as printf's %u, %-3u, %X and %8X).
#include "codec/decoder_trace.h"

#include "codec/codec.h"

DecoderTrace decoderTrace{0, nullptr};
TraceBuffer traceBuffer;

void SetDecoderTraceSink(FILE* sink) {
  DiscardDecoderTrace();
  decoderTrace.sink = sink;
}

void FlushDecoderTrace() {
  if (traceBuffer.used != 0 && decoderTrace.sink)
    std::fwrite(traceBuffer.bytes, 1, traceBuffer.used, decoderTrace.sink);
  traceBuffer.used = 0;
}

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Digits of a decimal number (1..10).
inline uint32_t DecimalDigits(uint32_t value) {
  uint32_t digits = 1;
  for (uint32_t bound = 10; digits < 10 && value >= bound; bound *= 10) ++digits;
  return digits;
}

// Digits of a hexadecimal number (1..8).
inline uint32_t HexDigits(uint32_t value) {
  return value == 0 ? 1 : (32 - uint32_t(__builtin_clz(value)) + 3) / 4;
}

inline char* PutDigits(char* at, uint32_t value, uint32_t digits) {
  for (uint32_t i = digits; i-- > 0; value /= 10) at[i] = char('0' + value % 10);
  return at + digits;
}

inline char* PutHexDigits(char* at, uint32_t value, uint32_t digits) {
  for (uint32_t i = digits; i-- > 0; value >>= 4) at[i] = kHexDigits[value & 0xF];
  return at + digits;
}

}  // namespace

char* PutDecimal(char* at, uint32_t value) { return PutDigits(at, value, DecimalDigits(value)); }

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
