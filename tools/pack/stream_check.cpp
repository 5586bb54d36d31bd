// Round-trip check of packed streams through DecodeBlock.
#include "stream_check.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "codec/codec.h"

namespace {

// Runs the decodes inside a fresh scratch folder and returns to the old one after.
class ScratchFolder {
 public:
  // entered_ becomes true only once the folder exists and is the current directory; any earlier
  // failure leaves it false. mkdtemp replaces the X's in path_ itself, so path_ then names the
  // real folder for the destructor.
  ScratchFolder() {
    if (!getcwd(home_, sizeof home_)) return;
    const char* temp = std::getenv("TMPDIR");
    std::snprintf(path_, sizeof path_, "%s/vq3kpack.XXXXXX", temp && *temp ? temp : "/tmp");
    entered_ = mkdtemp(path_) != nullptr && chdir(path_) == 0;
  }
  ~ScratchFolder() {
    // Without this test the relative names below would delete files in the caller's own directory.
    if (!entered_) return;
    std::remove("kodetre.tmp");
    std::remove("kodetx.tmp");
    std::remove("dekom.tmp");
    // The files go first, while their relative names still resolve here and because rmdir only
    // removes an empty folder.
    if (chdir(home_) == 0) rmdir(path_);
  }
  bool Entered() const { return entered_; }

 private:
  char home_[4096] = {};
  char path_[4096] = {};
  bool entered_ = false;
};

}  // namespace

bool DecodeStreams(const std::vector<std::vector<uint8_t>>& streams,
                   std::vector<DecodedStream>* decoded, std::string* error) {
  ScratchFolder scratch;
  if (!scratch.Entered()) {
    *error = "cannot make a scratch folder for the decoder's diagnostic files";
    return false;
  }
  SetDecoderTraceSink(nullptr);
  decoded->clear();
  for (const std::vector<uint8_t>& stream : streams) {
    SetDecoderStream(stream.data(), static_cast<uint32_t>(stream.size()));
    uint32_t length = 0;
    uint8_t* bytes = DecodeBlock(&length);
    // A null result gives an empty vector; the flag tells it apart from a stream that decodes to
    // zero bytes.
    decoded->push_back({bytes != nullptr, std::vector<uint8_t>(bytes, bytes ? bytes + length : bytes)});
    std::free(bytes);
  }
  return true;
}

// Decodes the whole list twice in a row, so that every stream is also tried after others have run.
// Streams A and B run as A, B, A, B, and index 3 is compared with original 3 % 2 = 1. The
// originals must match the streams in order and be at least as many. With no streams the loop
// never runs and the result is true.
bool StreamsDecodeToOriginals(const std::vector<std::vector<uint8_t>>& streams,
                              const std::vector<std::vector<uint8_t>>& originals,
                              std::string* error) {
  std::vector<std::vector<uint8_t>> twice = streams;
  twice.insert(twice.end(), streams.begin(), streams.end());
  std::vector<DecodedStream> decoded;
  if (!DecodeStreams(twice, &decoded, error)) return false;
  for (size_t k = 0; k < twice.size(); ++k) {
    const std::vector<uint8_t>& original = originals[k % streams.size()];
    if (!decoded[k].decoded || decoded[k].bytes != original) {
      *error = "stream " + std::to_string(k % streams.size()) + " does not decode to its block" +
               (k >= streams.size() ? " after other blocks filled the history" : "");
      return false;
    }
  }
  return true;
}
