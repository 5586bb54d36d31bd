// Little-endian loads and stores of 16 and 32 bits: the byte order of every number the
// installer's files carry (the payload block's checksum, the list file's checksum, the
// payload directory, a PE image's headers). Byte by byte, so that any alignment and any
// host order work, also in constant expressions; compilers turn them into one load or
// store where they can.
#pragma once
#include <cstdint>

constexpr uint32_t LoadLittle16(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8;
}

constexpr uint32_t LoadLittle32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

constexpr void StoreLittle32(uint8_t* bytes, uint32_t value) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
  bytes[2] = static_cast<uint8_t>(value >> 16);
  bytes[3] = static_cast<uint8_t>(value >> 24);
}
