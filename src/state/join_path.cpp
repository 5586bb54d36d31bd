// JoinPath builds the whole joined text; nothing is cut.
#include "state/join_path.h"

std::string JoinPath(const char* folder, const char* name) {
  std::string path;
  if (folder && *folder) {
    path = folder;
    path += '\\';
  }
  path += name ? name : "";
  return path;
}
