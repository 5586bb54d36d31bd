// Reading PayloadBlocks back for list, extract and unpack: from a built installer (its
// payload section, payload_image.h) or from block files as vq3kpack pack writes them,
// and decoding them one after another in one process as the installer does, so that
// the decoder's MatchHistory carries from block to block. Each installer's blocks are
// decoded as its own run decodes them: from the codec state of a new process.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "codec/fatal_stop.h"

struct InputBlock {
  std::string label;           // "SETUP.EXE block 1", or the block file's path
  int number;                  // block number: within an exe; a file's from its name blockK.bin, else its position
  std::vector<uint8_t> bytes;  // the PayloadBlock: guard, BlockChecksum, stream
  int input;                   // which of the paths given it came from
  bool startsRun;              // an installer's block 0: decoded as a new run decodes it
};

// The blocks of every path in order: the three blocks of a built installer (a PE image)
// or one PayloadBlock per block file (its guard byte 0 first). False with *error naming
// the path and why; a file that is neither is "not an installer or a block file".
bool ReadPayloadInputs(const std::vector<std::string>& paths, std::vector<InputBlock>* blocks,
                       std::string* error);

// Whether path is a regular file that starts as an installer or a block file starts
// (the first operands of extract that are, are its inputs).
bool LooksLikePayloadInput(const std::string& path);

// Verifies the block (guard byte and BlockChecksum) and decodes it with the installer's
// decoder into *decoded. With diagnostics the decoder's three files are written into the
// current folder as the installer writes them; without, nothing is left behind. False
// with *error when the block fails verification or the decoder refuses it. A stream
// that is corrupt behind a good checksum stops the process (StopOnCorruptStream).
bool DecodeInputBlock(const InputBlock& block, bool diagnostics, std::vector<uint8_t>* decoded,
                      std::string* error);

// Puts the decoder that DecodeInputBlock decodes with back as a new run of the
// installer finds it; an installer's block 0 does so itself (startsRun).
void StartDecoderRun();

// A number with its digits in groups of three: 18231 is "18,231".
std::string GroupedDecimal(uint64_t value);

// vq3kpack's end of a corrupt stream, the handler main registers for FatalStop: names the
// block being decoded, the cause and the bit on stderr ("code collision at bit 18,231 of
// block 1"), removes a scratch folder, and ends the process with status 1.
[[noreturn]] void StopOnCorruptStream(StopCause cause, uint64_t bit);
