// Length-limited prefix code lengths for the packer: given how often each symbol is
// used, the code lengths (at most a given maximum) that make the coded symbols shortest.
#pragma once
#include <cstdint>
#include <vector>

// lengths[i] for each frequency: 0 for a symbol of frequency 0, else 1..maxLength. A
// single used symbol gets length 1 (the decoder reads at least one bit per symbol).
// The lengths never overfill the code space. Ties are broken by symbol index, so the
// result depends on the frequencies alone.
std::vector<uint32_t> LimitedCodeLengths(const std::vector<uint64_t>& frequencies,
                                         uint32_t maxLength);
