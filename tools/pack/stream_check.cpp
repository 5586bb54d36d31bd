// Round-trip check of packed streams through DecodeBlock.
#include "stream_check.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "codec/codec.h"

namespace {

// Runs the decodes inside a fresh scratch folder and returns to the old one after.
class ScratchFolder {
 public:
  ScratchFolder() {
    if (!getcwd(home_, sizeof home_)) return;
    const char* temp = std::getenv("TMPDIR");
    std::snprintf(path_, sizeof path_, "%s/vq3kpack.XXXXXX", temp && *temp ? temp : "/tmp");
    entered_ = mkdtemp(path_) != nullptr && chdir(path_) == 0;
  }
  ~ScratchFolder() {
    if (!entered_) return;
    std::remove("kodetre.tmp");
    std::remove("kodetx.tmp");
    std::remove("dekom.tmp");
    if (chdir(home_) == 0) rmdir(path_);
  }
  bool Entered() const { return entered_; }

 private:
  char home_[4096] = {};
  char path_[4096] = {};
  bool entered_ = false;
};

}  // namespace

bool StreamsDecodeToOriginals(const std::vector<std::vector<uint8_t>>& streams,
                              const std::vector<std::vector<uint8_t>>& originals,
                              std::string* error) {
  ScratchFolder scratch;
  if (!scratch.Entered()) {
    *error = "cannot make a scratch folder for the decoder's diagnostic files";
    return false;
  }
  SetDecoderTraceSink(nullptr);
  for (int round = 0; round < 2; ++round) {
    for (size_t k = 0; k < streams.size(); ++k) {
      SetDecoderStream(streams[k].data(), static_cast<uint32_t>(streams[k].size()));
      uint32_t length = 0;
      uint8_t* decoded = DecodeBlock(&length);
      bool same = decoded && length == originals[k].size() &&
                  (length == 0 || std::memcmp(decoded, originals[k].data(), length) == 0);
      std::free(decoded);
      if (!same) {
        *error = "stream " + std::to_string(k) + " does not decode to its block" +
                 (round ? " after other blocks filled the history" : "");
        return false;
      }
    }
  }
  return true;
}
