// The start-up order on the real window Form1 (the headless toolkit): the steps'
// order, the arena left after the tables, the environment folders, and a failed
// allocation at each step stopping the rest.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/vcl/vcl_headless.h"
#include "state/arena.h"
#include "ui/installer_state.h"
#include "support/allocation_seams.h"
#include "support/reset_state.h"
#include "support/scratch_folder.h"
#include "ui/basis.h"

namespace {

namespace fs = std::filesystem;

// Records what the start-up does to the window, in order: each change of the form's
// position or caption as the headless toolkit reports it, and each close request.
struct Recorder {
  std::vector<std::string> calls;
  // What the program held when the caption was set (every earlier step done).
  bool listReadyAtCaption = false;
  const char* tempAtCaption = nullptr;
  std::string label1AtCaption;

  void Watch() {
    HeadlessOnFormChanged([this](TForm* form, VclFormProperty what) {
      if (what == VclFormProperty::Position) {
        if (calls.empty() || calls.back() != "position") calls.push_back("position");
      } else if (what == VclFormProperty::Caption && form->Caption() == "VQ3K Installation") {
        listReadyAtCaption = installerState.listText != nullptr;
        tempAtCaption = installerState.tempFolder;
        label1AtCaption = Form1->Label1->Caption();
        calls.push_back("caption");
      }
    });
  }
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
    HeadlessReset();
  }

  void TearDown() override {
    SetRawAllocator(nullptr);
    Application->DestroyForms();
    Form1 = nullptr;
    HeadlessReset();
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

  // Makes the window afresh; its creation handler runs the start-up.
  void Start() {
    Application->DestroyForms();
    Form1 = nullptr;
    HeadlessReset();
    recorder_.Watch();
    Application->Initialize();
    Application->CreateForm(Form1);
  }

  // The main screen is up: its buttons bear their captions.
  static bool MainScreenShown() { return Form1->Button3->Caption() == "Install"; }

  struct Saved {
    const char* name;
    bool set;
    std::string value;
  };
  std::vector<Saved> saved_;
  std::string scratch_, savedCwd_;
  Recorder recorder_;
};

TEST_F(StartupTest, StepsRunInOrderAndTablesComeFromTheTopOfOneChunk) {
  Start();
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"position", "caption"}));
  // Centred on the 1024 x 768 screen: the window's outer size is 741 x 434.
  EXPECT_EQ(Form1->Model().left, 141);
  EXPECT_EQ(Form1->Model().top, 167);
  EXPECT_EQ(Form1->Caption(), "VQ3K Installation");
  EXPECT_TRUE(recorder_.listReadyAtCaption) << "the list is loaded before the caption is set";
  EXPECT_EQ(recorder_.tempAtCaption, getenv("TEMP"));
  EXPECT_EQ(recorder_.label1AtCaption, "Label1") << "the main screen comes after the caption";
  EXPECT_TRUE(MainScreenShown());
  EXPECT_EQ(Form1->Label1->Caption(), "VQ3K LITE 1.6B");
  EXPECT_FALSE(Form1->Closed());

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
    recorder_ = Recorder{};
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
    EXPECT_TRUE(MainScreenShown());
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
// buffer is touched, no caption is set, the main screen is not shown. The close runs
// the window's close handler, the shutdown, on what the start-up left.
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
    recorder_ = Recorder{};
    if (c.carveFirst) {
      ASSERT_NE(TextArenaAllocate(c.carveFirst), nullptr);
    }
    allocationsLeft = c.failingAllocation;
    SetRawAllocator(FailNth);
    Start();
    SetRawAllocator(nullptr);

    EXPECT_EQ(recorder_.calls, std::vector<std::string>{"position"});
    EXPECT_TRUE(Form1->Closed()) << "the window was asked to close";
    EXPECT_EQ(HeadlessCloseRequests(), 1);
    EXPECT_EQ(Form1->Caption(), "Form1") << "no caption after the failure";
    EXPECT_FALSE(MainScreenShown()) << "no main screen after the failure";
    EXPECT_EQ(installerState.entries != nullptr, c.entries);
    EXPECT_EQ(installerState.records != nullptr, c.records);
    EXPECT_EQ(installerState.chosenFolder != nullptr, c.chosenFolder);
    EXPECT_EQ(installerState.programFilesFolder != nullptr, c.environment);
    EXPECT_EQ(installerState.listText != nullptr, c.listText);
    EXPECT_EQ(installerState.recordCount, 0u);
  }
}

}  // namespace
