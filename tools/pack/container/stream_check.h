// Proof that streams decode right: each is decoded by the installer's own decoder and
// compared with the bytes it was made from.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Decodes the streams in order, and then the whole sequence again, so that every stream
// is also decoded after other blocks have filled the MatchHistory, as a second install
// in the same run does. The decoder writes its diagnostic files into a scratch folder
// that is removed afterwards. Returns false with *error naming the first stream that
// does not decode to its original.
struct DecodedStream {
  bool decoded;                 // false when DecodeBlock returned no buffer
  std::vector<uint8_t> bytes;
};

// Decodes the streams in order, once, through a decoder of its own that starts as a
// new run of the installer starts. Returns false when no scratch folder could be made.
bool DecodeStreams(const std::vector<std::vector<uint8_t>>& streams,
                   std::vector<DecodedStream>* decoded, std::string* error);

bool StreamsDecodeToOriginals(const std::vector<std::vector<uint8_t>>& streams,
                              const std::vector<std::vector<uint8_t>>& originals,
                              std::string* error);
