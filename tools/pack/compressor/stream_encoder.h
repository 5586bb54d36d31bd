// Turns a parse of one block into a compressed stream: the block header, the code-length
// tables of the block's own prefix code, the symbols with their bits, the padding.
#pragma once
#include <cstdint>
#include <vector>

#include "parse_model.h"

// Code lengths (0 absent, else 1..15) for the symbols of a parse.
std::vector<uint32_t> StreamCodeLengths(const std::vector<ParseStep>& steps);

// Exact size in bits of the stream for these steps and code lengths, padding excluded.
uint64_t StreamBits(uint32_t outputLength, const std::vector<ParseStep>& steps,
                    const std::vector<uint32_t>& lengths);

// The stream for data (outputLength bytes) parsed into steps, coded with lengths.
std::vector<uint8_t> EncodeStream(const uint8_t* data, uint32_t outputLength,
                                  const std::vector<ParseStep>& steps,
                                  const std::vector<uint32_t>& lengths);
