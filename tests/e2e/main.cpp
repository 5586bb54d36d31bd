// The end-to-end driver's entry: GoogleTest runs the scenarios on the real installer.
//
//   vq3k-e2e [GOOGLETEST FLAGS] SETUP_EXE WORK_FOLDER SHOT_FOLDER LISTING SOURCE_FOLDER...
//   vq3k-e2e --gtest_list_tests [--gtest_filter=...]   (the tests, nothing run)
//   vq3k-e2e --hold FILE                              (the file holder of file_hold.h)
//   vq3k-e2e --scan FOLDER...                         (the scanner of file_hold.h)
//
// All paths are Windows paths. LISTING is the output of `vq3kpack list SETUP_EXE`: the
// files the installer carries; each one's original, to compare the installed bytes
// with, is the file of its name in the first SOURCE_FOLDER that holds one (the folders
// the payload was packed from). --gtest_filter picks groups or tests (Roads.*,
// Records.StuffedList); each test makes what it needs, so any of them runs alone.
// VQ3K_E2E_SMALL_DISK names a folder on a small file system (run-e2e.sh mounts one).
// The exit status is GoogleTest's: 0 when every test chosen passed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "file_hold.h"
#include "suite.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--hold") return RunFileHolder(argv[2]);
  if (argc >= 3 && std::string(argv[1]) == "--scan") return RunScanner(argc - 2, argv + 2);
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  if (argc < 6) {
    fprintf(stderr, "usage: %s [GOOGLETEST FLAGS] SETUP_EXE WORK_FOLDER SHOT_FOLDER LISTING SOURCE_FOLDER...\n",
            argv[0]);
    return 2;
  }
  Suite& suite = TheSuite();
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, sizeof self);
  suite.driverExe = self;
  suite.setupExe = argv[1];
  suite.workRoot = argv[2];
  suite.shotFolder = argv[3];
  if (const char* smallDisk = getenv("VQ3K_E2E_SMALL_DISK")) suite.smallDisk = smallDisk;
  std::string problem;
  if (!LoadProductListing(argv[4], std::vector<std::string>(argv + 5, argv + argc), &suite.product, &problem)) {
    fprintf(stderr, "the product listing: %s\n", problem.c_str());
    return 2;
  }
  MakeFolders(suite.workRoot);
  MakeFolders(suite.shotFolder);
  return RUN_ALL_TESTS();
}
