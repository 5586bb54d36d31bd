// An installation that the installation list refuses says why under the system's own
// text, and what to do: another installer holds the list's lock, something stands at
// every scratch name of the save, or the list is full. A failure of the disk keeps the
// system's text alone. Nothing of the installation is written in any case.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "format/list_container.h"
#include "platform/rtl/rtl.h"
#include "platform/rtl/rtl_faults.h"
#include "ui/wizard_fixture.h"

namespace {

namespace fs = std::filesystem;

struct ListFaultTest : WizardTest {
  // Install into folder through the window; the text shown at the end.
  std::string Install(const std::string& folder) {
    Click(Form1->Button3);   // Install
    Type(folder);
    Click(Form1->Button3);   // Next
    Click(Form1->Button3);   // Finish
    return LabelText();
  }
  // The lock file held by another process until the returned one is ended.
  pid_t HoldLock() {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    std::fflush(nullptr);
    const pid_t holder = fork();
    if (holder == 0) {
      RtlFileLock* lock = RtlLockFile((tempFolder_ + "/" + kListLockFileName).c_str(), 0);
      const char c = lock ? 'L' : '-';
      (void)!write(ready[1], &c, 1);
      pause();
      _exit(0);
    }
    char c = 0;
    if (read(ready[0], &c, 1) != 1 || c != 'L') return -1;
    return holder;
  }
};

const char* const kSystemError8 = "Installation failed (system error 8)";

TEST_F(ListFaultTest, ARefusalByTheListSaysWhyAndWhatToDo) {
  StartWindow();
  const pid_t holder = HoldLock();
  ASSERT_GT(holder, 0);
  static uint32_t paused = 0;
  RtlSetPause([](uint32_t ms) { paused += ms; });
  EXPECT_EQ(Install(Folder("held")),
            std::string(kSystemError8) +
                "\nAnother installer held the installation list for more than 3 s: close it and try again");
  RtlSetPause(nullptr);
  EXPECT_GE(paused, 3000u);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_FALSE(fs::exists(Folder("held")));

  // Something at each of the save's scratch names (a killed run's files, or another
  // program's).
  Click(Form1->Button2);   // Back
  char name[64];
  for (unsigned k = 0; k < 8; ++k) {
    std::snprintf(name, sizeof name, kListScratchFormat, static_cast<unsigned>(getpid()), k);
    fs::create_directory(tempFolder_ + "/" + name);
  }
  Click(Form1->Button3);   // Next
  Click(Form1->Button3);   // Finish
  EXPECT_EQ(LabelText(), std::string(kSystemError8) +
                             "\nThe list's scratch names _VQ3KFLI.*.NEW in TEMP are taken: delete them and try again");
  EXPECT_FALSE(fs::exists(Folder("held")));

  // The disk refuses the new file: the system's text alone.
  for (unsigned k = 0; k < 8; ++k) {
    std::snprintf(name, sizeof name, kListScratchFormat, static_cast<unsigned>(getpid()), k);
    fs::remove(tempFolder_ + "/" + name);
  }
  ASSERT_TRUE(RtlArmFault({RtlOperation::OpenFile, 0, ".NEW", "w", RtlFaultEffect::Fail, 0, false}));
  Click(Form1->Button2);   // Back
  Click(Form1->Button3);   // Next
  Click(Form1->Button3);   // Finish
  EXPECT_EQ(LabelText(), kSystemError8);
  RtlClearFaults();

  // With nothing in the way, the same installation completes.
  Click(Form1->Button2);
  Click(Form1->Button3);
  Click(Form1->Button3);
  EXPECT_EQ(State(), Completed) << LabelText();
}

}  // namespace
