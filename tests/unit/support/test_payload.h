// A payload of three small blocks that a test puts in place of the built-in one: each
// block is built from a list of files (archive, literal-run stream, PayloadBlock), and
// its table is what installerState.payload (or a wizard fixture) points at. Tests may
// damage a block's bytes in place to see a checksum refuse it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "payload/payload_blocks.h"
#include "support/archive_stream.h"

struct TestPayload {
  PayloadBlockRef table[kPayloadBlockCount] = {};
  std::vector<uint8_t> blocks[kPayloadBlockCount];

  // Block `block` becomes the archive of `files`.
  void Put(int block, const std::vector<ArchiveEntry>& files);
  // Block `block` becomes this stream (any stream: a good one or a broken one).
  void PutStream(int block, const std::vector<uint8_t>& stream);
};

// The body of a compiler executable: "MZ", the folder marker (or, for a body that lacks
// it, nothing), the zeros that fill the rest of the marker area, then a short tail.
std::string CompilerExecutableBody(bool withMarker = true);

// That body as an installation into folder leaves it: its marker stamped with folder.
std::string StampedCompilerExecutable(const std::string& folder);
