// Archive and literal-run stream builder for tests (see archive_stream.h).
#include "format/block_archive.h"
#include "support/archive_stream.h"

#include "format/output_checksum.h"
#include "format/stream_format.h"
#include "format/payload_block.h"
#include "format/stream_bit_writer.h"

std::vector<uint8_t> BuildBlockArchive(const std::vector<ArchiveEntry>& entries) {
  std::string text;
  for (const ArchiveEntry& e : entries)
    text += EntryTextOf(e.name, e.date, static_cast<uint32_t>(e.body.size()));
  text += static_cast<char>(kArchiveEndMark);
  // The heads store sizes but no offsets, so a body's place follows from the sizes before it: this
  // loop must keep the order of the first.
  for (const ArchiveEntry& e : entries) text += e.body;
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> LiteralStream(const std::vector<uint8_t>& output) {
  const uint32_t length = static_cast<uint32_t>(output.size());
  // An empty output takes the long index too: length - 1 would wrap, and the table still gets its
  // one present symbol. Lengths 1 to 7 give 0 to 6, and 8 gives 7.
  const uint32_t runIndex =
      length == 0 || length > kLongLiteralRunIndex ? kLongLiteralRunIndex : length - 1;

  StreamBitWriter w;
  w.Bits(OutputChecksumOf(output.data(), length), kStoredChecksumBits);
  w.Number(length);
  // Code lengths: no copy-class column gives a row, then one literal run of length 1,
  // every history symbol absent.
  for (uint32_t go = 0; go < kOffsetClassCount; ++go) w.Bits(0, kColumnCountBits);
  for (uint32_t i = 0; i < kLiteralRunSymbolCount; ++i)
    w.LengthNibble(i == runIndex ? 1 : kAbsentCodeLength);
  for (uint32_t i = 0; i < 2 * kHistorySize; ++i) w.LengthNibble(kAbsentCodeLength);
  // The single present symbol has code 0: one 0 bit.
  if (length > 0) {
    w.Bits(0, 1);
    // Only the long index carries a count, less its smallest length: 8 bytes write 0 and 20 write
    // 12.
    if (runIndex == kLongLiteralRunIndex) w.Number(length - (kLongLiteralRunIndex + 1));
    for (uint8_t b : output) w.Bits(b, kLiteralBits);
  }
  return w.bytes;
}

std::vector<uint8_t> ArchiveStream(const std::vector<ArchiveEntry>& entries) {
  return LiteralStream(BuildBlockArchive(entries));
}

std::vector<uint8_t> PayloadBlockOf(const std::vector<uint8_t>& stream) {
  // Room for the header comes first so that the head can be written in place; the stream is then
  // appended behind it.
  std::vector<uint8_t> block(kPayloadHeaderBytes);
  WritePayloadBlockHead(block.data(), stream.data(), static_cast<uint32_t>(stream.size()));
  block.insert(block.end(), stream.begin(), stream.end());
  return block;
}
