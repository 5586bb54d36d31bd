// The start-up order against a recording window: the steps' order, the arena left
// after the tables, the environment folders, and a failed allocation at each step
// stopping the rest.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "state/arena.h"
#include "state/installer_state.h"
#include "support/allocation_seams.h"
#include "support/reset_state.h"
#include "support/scratch_folder.h"
#include "ui/startup.h"

namespace {

namespace fs = std::filesystem;

// Records what the start-up asks of the window, in order.
struct RecordingWindow {
  int outerWidth = 742;
  int outerHeight = 434;
  int screenWidth = 1024;
  int screenHeight = 768;
  int left = 0, top = 0;
  std::string caption;
  std::vector<std::string> calls;
  // What the installer state held when the caption was set (every earlier step done).
  bool listReadyAtCaption = false;
  const char* tempAtCaption = nullptr;

  StartupWindow Interface() {
    StartupWindow w{};
    w.context = this;
    w.outerWidth = [](void* c) { return Self(c).outerWidth; };
    w.outerHeight = [](void* c) { return Self(c).outerHeight; };
    w.screenWidth = [](void* c) { return Self(c).screenWidth; };
    w.screenHeight = [](void* c) { return Self(c).screenHeight; };
    w.setPosition = [](void* c, int left, int top) {
      Self(c).left = left;
      Self(c).top = top;
      Self(c).calls.push_back("position");
    };
    w.requestClose = [](void* c) { Self(c).calls.push_back("close"); };
    w.setCaption = [](void* c, const char* caption) {
      RecordingWindow& self = Self(c);
      self.caption = caption;
      self.listReadyAtCaption = installerState.listText != nullptr;
      self.tempAtCaption = installerState.tempFolder;
      self.calls.push_back("caption");
    };
    w.showMainScreen = [](void* c) { Self(c).calls.push_back("show"); };
    return w;
  }
  static RecordingWindow& Self(void* context) { return *static_cast<RecordingWindow*>(context); }
};

// Bytes of the two tables the start-up takes: room for 1000 file entries, 250 records.
constexpr uint32_t kEntryTableBytes = 1000 * sizeof(FileEntry);
constexpr uint32_t kRecordTableBytes = 250 * sizeof(InstallationRecord);

// The environment variables the start-up reads; saved and put back around each test.
const char* const kVariables[] = {"ProgramFiles", "TEMP", "TMP"};

class StartupTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = getenv(name);
      saved_.push_back({name, value != nullptr, value ? value : ""});
    }
    scratch_ = NewScratchFolder("startup");
    ASSERT_FALSE(scratch_.empty());
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    savedCwd_ = cwd;
    // With neither TEMP nor TMP the list file is looked for in the current directory.
    ASSERT_EQ(chdir(scratch_.c_str()), 0);
    SetVariable("TEMP", scratch_.c_str());
    SetVariable("TMP", scratch_.c_str());
    SetVariable("ProgramFiles", "/opt/programs");
    ResetInstallerState();
    ResetArenas();
  }

  void TearDown() override {
    SetRawAllocator(nullptr);
    SetMainWindow(nullptr);
    for (const Saved& v : saved_) SetVariable(v.name, v.set ? v.value.c_str() : nullptr);
    EXPECT_EQ(chdir(savedCwd_.c_str()), 0);
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
    ResetInstallerState();
    ResetArenas();
  }

  static void SetVariable(const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }

  void Start() {
    window_ = recorder_.Interface();
    RunStartup(&window_);
  }

  struct Saved {
    const char* name;
    bool set;
    std::string value;
  };
  std::vector<Saved> saved_;
  std::string scratch_, savedCwd_;
  RecordingWindow recorder_;
  StartupWindow window_{};
};

TEST_F(StartupTest, StepsRunInOrderAndTablesComeFromTheTopOfOneChunk) {
  Start();
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"position", "caption", "show"}));
  EXPECT_EQ(recorder_.left, 141);
  EXPECT_EQ(recorder_.top, 167);
  EXPECT_EQ(recorder_.caption, "VQ3K Installation");
  EXPECT_TRUE(recorder_.listReadyAtCaption) << "the list is loaded before the caption is set";
  EXPECT_EQ(recorder_.tempAtCaption, getenv("TEMP"));

  // The three tables come from one 32768-byte chunk, carved from its top down, each
  // right below the one before. (With 32-bit pointers the tables take 16000 and 5000
  // bytes and leave 11518; 64-bit entries and records are larger.)
  ASSERT_NE(textArena.chunk, nullptr);
  uint8_t* const top = textArena.chunk + 32768;
  EXPECT_EQ(reinterpret_cast<uint8_t*>(installerState.entries), top - kEntryTableBytes);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(installerState.records),
            top - kEntryTableBytes - kRecordTableBytes);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(installerState.chosenFolder),
            top - kEntryTableBytes - kRecordTableBytes - 250);
  EXPECT_EQ(textArena.remaining, 32768 - kEntryTableBytes - kRecordTableBytes - 250);
  EXPECT_NE(installerState.listText, nullptr);
}

struct EnvironmentCase {
  const char* what;
  const char* temp;          // nullptr: not set
  const char* tmp;
  const char* programFiles;
  const char* wantTemp;      // "=TEMP" / "=TMP": the environment's own text of that variable
  const char* wantTmp;
  const char* wantProgramFiles;
};

// The environment's own texts are used (nothing copied); a variable set to the empty
// text counts as set.
TEST_F(StartupTest, FoldersFromTheEnvironment) {
  const EnvironmentCase cases[] = {
      {"both set", "/t/temp", "/t/tmp", "/p", "=TEMP", "=TMP", "=ProgramFiles"},
      {"TEMP only", "/t/temp", nullptr, "/p", "=TEMP", "=TEMP", "=ProgramFiles"},
      {"TMP only", nullptr, "/t/tmp", "/p", "=TMP", "=TMP", "=ProgramFiles"},
      {"neither", nullptr, nullptr, "/p", "", "", "=ProgramFiles"},
      {"TEMP empty but set", "", "/t/tmp", "/p", "=TEMP", "=TMP", "=ProgramFiles"},
      {"no ProgramFiles", "/t/temp", "/t/tmp", nullptr, "=TEMP", "=TMP", "C:\\Program Files"},
  };
  for (const EnvironmentCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetVariable("TEMP", c.temp);
    SetVariable("TMP", c.tmp);
    SetVariable("ProgramFiles", c.programFiles);
    ResetInstallerState();
    ResetArenas();
    recorder_ = RecordingWindow{};
    Start();

    auto check = [](const char* actual, const char* want) {
      ASSERT_NE(actual, nullptr);
      if (want[0] == '=') {
        EXPECT_EQ(actual, getenv(want + 1)) << "the environment's own text of " << want + 1;
      } else {
        EXPECT_STREQ(actual, want);
      }
    };
    check(installerState.tempFolder, c.wantTemp);
    check(installerState.tmpFolder, c.wantTmp);
    check(installerState.programFilesFolder, c.wantProgramFiles);
    EXPECT_EQ(recorder_.calls.back(), "show");
  }
}

// Fails the n-th raw allocation (counting from 1) and lets the others through.
int allocationsLeft = 0;
void* FailNth(uint32_t n) {
  if (--allocationsLeft == 0) return nullptr;
  return malloc(n == 0 ? 1 : n);
}

struct FailureCase {
  const char* what;
  uint32_t carveFirst;     // bytes taken from the text arena before the start-up
  int failingAllocation;   // which raw allocation fails
  bool entries, records, chosenFolder, environment, listText;   // what the start-up set
};

// A failed allocation asks the window to close and no later step runs: no missing
// buffer is touched, no caption is set, the main screen is not shown.
TEST_F(StartupTest, FailedAllocationStopsTheRemainingSteps) {
  const FailureCase cases[] = {
      // The first chunk serves all three tables; listText is the next allocation.
      {"entries", 0, 1, false, false, false, false, false},
      {"listText", 0, 2, true, true, true, true, false},
      // A chunk left with exactly the room for entries: records need a new chunk.
      {"records", 32768 - kEntryTableBytes, 1, true, false, false, false, false},
      // Room for entries and records only: chosenFolder needs a new chunk.
      {"chosenFolder", 32768 - kEntryTableBytes - kRecordTableBytes, 1, true, true, false, false, false},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetInstallerState();
    ResetArenas();
    recorder_ = RecordingWindow{};
    if (c.carveFirst) {
      ASSERT_NE(TextArenaAllocate(c.carveFirst), nullptr);
    }
    allocationsLeft = c.failingAllocation;
    SetRawAllocator(FailNth);
    Start();
    SetRawAllocator(nullptr);

    ASSERT_GE(recorder_.calls.size(), 2u);
    EXPECT_EQ(recorder_.calls.front(), "position");
    for (size_t i = 1; i < recorder_.calls.size(); ++i)
      EXPECT_EQ(recorder_.calls[i], "close") << "nothing but close requests after the failure";
    EXPECT_EQ(installerState.entries != nullptr, c.entries);
    EXPECT_EQ(installerState.records != nullptr, c.records);
    EXPECT_EQ(installerState.chosenFolder != nullptr, c.chosenFolder);
    EXPECT_EQ(installerState.programFilesFolder != nullptr, c.environment);
    EXPECT_EQ(installerState.listText != nullptr, c.listText);
    EXPECT_EQ(installerState.recordCount, 0u);
  }
}

}  // namespace
