// BlockArchive assembly and the checks that keep a payload installable.
#include "block_archive.h"

#include <cstring>

#include "codec/stream_format.h"
#include "payload/folder_marker.h"

// Checks the files of one block and joins them in memory into a single archive. BuildArchive runs
// the name, date and marker checks on each file while it gathers the header text and the total
// size, and copies bodies only after both size limits hold. Each check answers an empty string for
// success, and the first message ends the build.
std::string FileNameProblem(const std::string& name) {
  if (name.empty()) return "empty file name";
  // Unsigned, so that bytes from 0x80 up do not count as below 0x20 and 0xFF can match.
  for (unsigned char c : name) {
    if (c == ' ') return "file name with a space: \"" + name + "\"";
    if (c == 0xFF) return "file name with a 0xFF byte: \"" + name + "\"";
    if (c < 0x20 || c == 0x7F) return "file name with a control character: \"" + name + "\"";
    if (c == '\\' || c == '/') return "file name with a path separator: \"" + name + "\"";
    if (c == ':') return "file name with a drive colon: \"" + name + "\"";
    if (c == '<') return "file name with the archive end mark '<': \"" + name + "\"";
    // strchr would also find its terminating zero, but a zero byte was already refused as a
    // control character.
    if (std::strchr(">\"|?*", c))
      return "file name with a character Windows does not allow: \"" + name + "\"";
  }
  if (name.find("..") != std::string::npos) return "file name with \"..\": \"" + name + "\"";
  return "";
}

static bool IsCompilerExecutableName(const std::string& name) {
  // The length test keeps n - 8 from wrapping. Longer names match too: in "MYVQ3K.EXE" n is 10,
  // with 'V' at 2 and 'Q' at 3.
  size_t n = name.size();
  return n >= 8 && name.compare(n - 4, 4, ".EXE") == 0 && name[n - 8] == 'V' &&
         name[n - 7] == 'Q';
}

std::string CompilerExecutableProblem(const PackFile& file) {
  if (!IsCompilerExecutableName(file.name)) return "";
  const uint8_t* body = file.body.data();
  const size_t size = file.body.size();
  size_t found = 0, at = 0;
  // Adding on the left avoids an unsigned wrap when the body is shorter than the marker.
  for (size_t p = 0; p + VQ3K_FOLDER_MARKER_BYTES <= size; ++p) {
    if (std::memcmp(body + p, VQ3K_FOLDER_MARKER, VQ3K_FOLDER_MARKER_BYTES) == 0) {
      if (found++ == 0) at = p;
    }
  }
  if (found == 0) return file.name + " holds no folder marker";
  if (found > 1) return file.name + " holds the folder marker more than once";
  if (at + VQ3K_MARKER_AREA_BYTES > size) return file.name + ": its marker area is cut short";
  // The area is counted from the marker's first byte, so the zeros start right behind the marker.
  for (size_t k = VQ3K_FOLDER_MARKER_BYTES; k < VQ3K_MARKER_AREA_BYTES; ++k)
    if (body[at + k] != 0) return file.name + ": its marker area is not zero after the marker";
  return "";
}

std::vector<uint8_t> BuildArchive(const std::vector<PackFile>& files, std::string* error) {
  std::string header;
  // 64 bits, so the sum cannot wrap before it meets the limit.
  uint64_t total = 0;
  for (const PackFile& file : files) {
    std::string problem = FileNameProblem(file.name);
    if (problem.empty() && file.date > kMaxDosDate)
      problem = file.name + ": date " + std::to_string(file.date) + " is not a DOS date";
    if (problem.empty()) problem = CompilerExecutableProblem(file);
    if (!problem.empty()) {
      *error = problem;
      return {};
    }
    // A five-byte A.TXT dated 10785 adds "A.TXT 10785 5 ", 14 characters.
    header += file.name + " " + std::to_string(file.date) + " " +
              std::to_string(file.body.size()) + " ";
    total += file.body.size();
  }
  if (header.size() > kMaxHeaderBytes) {
    *error = "archive header of " + std::to_string(header.size()) + " bytes (at most " +
             std::to_string(kMaxHeaderBytes) + ")";
    return {};
  }
  // The 1 is the end mark: that file alone makes 5 + 14 + 1 = 20 bytes.
  total += header.size() + 1;
  if (total > kMaxOutputLength) {
    *error = "block of " + std::to_string(total) + " bytes (at most " +
             std::to_string(kMaxOutputLength) + ")";
    return {};
  }
  std::vector<uint8_t> archive(header.begin(), header.end());
  // Even an empty file list yields this one byte, so an empty vector always means failure.
  archive.push_back('<');
  for (const PackFile& file : files) archive.insert(archive.end(), file.body.begin(), file.body.end());
  return archive;
}
