// The ASCII rules of the names and folders the installer's files carry: which bytes are
// printable, and letters compared in either case (as Windows compares names). Bytes of
// two-byte characters are the callers' concern: they step over them.
#pragma once

constexpr bool IsPrintableAscii(unsigned char c) { return c >= 0x20 && c < 0x7F; }

constexpr bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

constexpr char UpperAsciiLetter(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Whether a and b are the same character when letters a-z and A-Z count as one.
constexpr bool SameAsciiIgnoringCase(char a, char b) {
  return a == b || UpperAsciiLetter(a) == UpperAsciiLetter(b);
}
