// The folder stamp: what StampFolderMarker leaves in a MarkerArea, FindFolderStamp finds
// again at the marker's place, for folders shorter and longer than the marker; the same
// folder text anywhere else, or an area the stamp did not leave so, is no stamp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/folder_marker.h"

namespace {

const std::string kArea = VQ3K_FOLDER_MARKER + std::string(VQ3K_MARKER_AREA_BYTES - VQ3K_FOLDER_MARKER_BYTES, '\0');

uint32_t Find(const std::string& bytes, const std::string& folder) {
  return FindFolderStamp(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                         folder.c_str());
}

std::string Stamped(std::string body, const std::string& folder) {
  EXPECT_EQ(StampFolderMarker(reinterpret_cast<uint8_t*>(body.data()), static_cast<uint32_t>(body.size()),
                              folder.c_str()),
            1);
  return body;
}

TEST(FolderStamp, TheStampIsFoundWhereItWasWritten) {
  // Folders shorter than the marker (its tail stays behind the zero), as long as it,
  // and as long as the area allows.
  for (const std::string& folder : {std::string("C:\\A"), std::string("C:\\ABCDEFG"), std::string("C:\\ABCDEFGH"),
                                    std::string("C:\\ABCDEFGHI"), std::string(249, 'F')}) {
    SCOPED_TRACE(folder.size());
    const std::string body = Stamped("MZ code " + kArea + " tail", folder);
    EXPECT_EQ(Find(body, folder), 8u);
    EXPECT_EQ(Find(body, folder + "X"), body.size());            // another folder
    if (folder.size() > 4) {
      EXPECT_EQ(Find(body, folder.substr(0, folder.size() - 1)), body.size());
    }
  }
}

TEST(FolderStamp, FolderTextElsewhereIsNoStamp) {
  const std::string folder = "C:\\VQ3K";
  const std::string stamped = Stamped(kArea, folder);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"the folder and its zero alone", "MZ" + folder + std::string(1, '\0') + "rest"},
      {"an area cut short by the file's end", stamped.substr(0, stamped.size() - 1)},
      {"a byte of the area changed", stamped.substr(0, 200) + "x" + stamped.substr(201)},
      {"the marker's tail gone", folder + std::string(VQ3K_MARKER_AREA_BYTES - folder.size(), '\0')},
      {"an unstamped area", kArea},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Find(c.bytes, folder), c.bytes.size());
  }
  // A folder no stamp may carry is never found.
  const std::string short3 = std::string("C:\\") + '\0' + kArea.substr(4);
  EXPECT_EQ(Find(short3, "C:\\"), short3.size());
}

}  // namespace
