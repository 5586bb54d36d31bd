// JoinPath builds the whole joined text; nothing is cut. Both forms measure and write
// through JoinedLength and WriteJoined, the one home of the rule.
#include "state/join_path.h"

#include <cstring>

namespace {

// The joined text's length, its zero not counted.
size_t JoinedLength(const char* folder, const char* name) {
  const size_t folderLength = folder ? std::strlen(folder) : 0;
  return (folderLength > 0 ? folderLength + 1 : 0) + (name ? std::strlen(name) : 0);
}

// Writes the joined text and its zero into out, which holds JoinedLength + 1 bytes.
void WriteJoined(const char* folder, const char* name, char* out) {
  const size_t folderLength = folder ? std::strlen(folder) : 0;
  if (folderLength > 0) {
    std::memcpy(out, folder, folderLength);
    out[folderLength] = '\\';
    out += folderLength + 1;
  }
  const size_t nameLength = name ? std::strlen(name) : 0;
  std::memcpy(out, name ? name : "", nameLength);
  out[nameLength] = '\0';
}

}  // namespace

std::string JoinPath(const char* folder, const char* name) {
  std::string path(JoinedLength(folder, name), '\0');
  WriteJoined(folder, name, &path[0]);
  return path;
}

bool JoinPathInto(const char* folder, const char* name, JoinedPath* path) {
  if (JoinedLength(folder, name) >= kJoinedPathBytes) {
    path->text[0] = '\0';
    return false;
  }
  WriteJoined(folder, name, path->text);
  return true;
}
