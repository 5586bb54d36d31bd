// Round-trip check of packed streams through DecodeBlock.
#include "stream_check.h"

#include <cstdlib>
#include <memory>

#include "codec/codec.h"
#include "codec/decoder.h"
#include "scratch_folder.h"

bool DecodeStreams(const std::vector<std::vector<uint8_t>>& streams,
                   std::vector<DecodedStream>* decoded, std::string* error) {
  // Lives until the function returns, so the decoder runs inside the folder and the destructor
  // goes back on each return path.
  ScratchFolder scratch;
  if (!scratch.Entered()) {
    *error = "cannot make a scratch folder for the decoder's diagnostic files";
    return false;
  }
  // A decoder of its own, as a new run of the installer has it.
  const std::unique_ptr<Decoder> decoder = std::make_unique<Decoder>();
  decoded->clear();
  for (const std::vector<uint8_t>& stream : streams) {
    SetDecoderStream(*decoder, stream.data(), static_cast<uint32_t>(stream.size()));
    uint32_t length = 0;
    uint8_t* bytes = DecodeBlock(*decoder, &length);
    // A null result gives the range from null to null, so a failed stream still adds an empty
    // entry and decoded[k] keeps matching streams[k].
    decoded->push_back({bytes != nullptr, std::vector<uint8_t>(bytes, bytes ? bytes + length : bytes)});
    // The buffer belongs to the caller once DecodeBlock returns it; its bytes were copied above,
    // and free accepts null.
    std::free(bytes);
  }
  return true;
}

bool StreamsDecodeToOriginals(const std::vector<std::vector<uint8_t>>& streams,
                              const std::vector<std::vector<uint8_t>>& originals,
                              std::string* error) {
  std::vector<std::vector<uint8_t>> twice = streams;
  twice.insert(twice.end(), streams.begin(), streams.end());
  std::vector<DecodedStream> decoded;
  if (!DecodeStreams(twice, &decoded, error)) return false;
  for (size_t k = 0; k < twice.size(); ++k) {
    // With three streams, k = 4 is the second round's copy of stream 1, so it is compared with
    // originals[1]. No streams means no loop, hence no division by zero.
    const std::vector<uint8_t>& original = originals[k % streams.size()];
    if (!decoded[k].decoded || decoded[k].bytes != original) {
      *error = "stream " + std::to_string(k % streams.size()) + " does not decode to its block" +
               (k >= streams.size() ? " after other blocks filled the history" : "");
      return false;
    }
  }
  return true;
}
