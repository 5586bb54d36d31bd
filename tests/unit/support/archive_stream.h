// Test helper: builds BlockArchives and turns them into valid compressed streams and
// PayloadBlocks, so that tests of the extraction, the install procedure and the wizard
// can put small payloads of their own in place.
//
// The streams use literal runs only: the block header (the OutputChecksum of the output,
// its length as a NumberCode), then a code-length table with one present symbol of code
// length 1, then one literal run that carries the whole output. An output of 8 bytes or
// more is one run of literal-run index 7 with a NumberCode of (length - 8); a shorter
// one is one run of index (length - 1); an empty output has no symbol at all.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ArchiveEntry {
  std::string name;    // no space in it
  uint32_t date;       // written in decimal; its low 16 bits are the DOS date
  std::string body;    // the file's bytes
};

// The archive bytes: "name date size " for each entry, the end mark '<', the bodies.
std::vector<uint8_t> BuildBlockArchive(const std::vector<ArchiveEntry>& entries);

// A compressed stream that decodes to exactly these bytes (any bytes: a well-formed
// archive or a deliberately broken one), with its stored checksum.
std::vector<uint8_t> LiteralStream(const std::vector<uint8_t>& output);

// LiteralStream(BuildBlockArchive(entries)).
std::vector<uint8_t> ArchiveStream(const std::vector<ArchiveEntry>& entries);

// A whole PayloadBlock around a stream: guard 0, BlockChecksum little-endian, the stream.
// The stream length to pass with it is stream.size().
std::vector<uint8_t> PayloadBlockOf(const std::vector<uint8_t>& stream);
