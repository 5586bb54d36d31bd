// A run stopped at any moment (killed, crashed, a power cut) leaves nothing that the next
// run cannot see: for every runtime call of an installation, an overwrite, a failing
// installation and an uninstall, a child process runs the action and stops dead just
// before that call; then a fresh run looks at the disk it left. The rule: either the
// installation's folder is not there, or the list holds a live record for it that the
// inspect screen shows and Uninstall removes completely (the folder gone, so that no
// record of it is live any more). The stop points are counted by running the action
// once in full, observed.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "hardening/hardening_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStopped = 71;     // the child stopped at its chosen call
constexpr int kCompleted = 72;   // the child ran the whole action first

uint32_t stopAt = 0;   // 0: count only
uint32_t callsSeen = 0;

bool StopAtChosenCall(RtlOperation, const char*, const char*) {
  if (++callsSeen == stopAt) _exit(kStopped);
  return false;
}

class StopAnywhereTest : public HardeningTest {
 protected:
  using Action = std::function<void()>;

  std::string Folder(const char* name) const { return std::string("C:\\") + name; }
  static std::string HostPath(std::string path) {
    for (char& c : path)
      if (c == '\\') c = '/';
    return path;
  }

  // The disk as the scenario starts: kept aside, and put back before every stop. The
  // current folder (the diagnostic files) stays where it is, but for the test's drive
  // in it, where the installations are.
  void KeepStart() {
    Restart();
    start_ = fs::path(root_ + ".start");
    fs::remove_all(start_);
    fs::create_directory(start_);
    for (const fs::directory_entry& e : fs::directory_iterator(root_))
      if (e.path() != fs::path(workFolder_))
        fs::copy(e.path(), start_ / e.path().filename(), fs::copy_options::recursive);
    fs::copy(Drive(), fs::path(root_ + ".drive"), fs::copy_options::recursive);
  }
  void PutStartBack() {
    for (const fs::directory_entry& e : fs::directory_iterator(root_))
      if (e.path() != fs::path(workFolder_)) fs::remove_all(e.path());
    fs::copy(start_, root_, fs::copy_options::recursive);
    fs::remove_all(Drive());
    fs::copy(fs::path(root_ + ".drive"), Drive(), fs::copy_options::recursive);
  }
  fs::path Drive() const { return fs::path(workFolder_) / "C:"; }

  // The runtime calls of the action, run once in full from the start.
  uint32_t CountCalls(const Action& action) {
    PutStartBack();
    Restart();
    stopAt = 0;
    callsSeen = 0;
    RtlSetPathObserver(StopAtChosenCall);
    action();
    RtlSetPathObserver(nullptr);
    return callsSeen;
  }

  // Runs the action in a child process from the start, stopped just before its nth
  // runtime call; false when the child ended some other way.
  bool StoppedAt(uint32_t n, const Action& action) {
    PutStartBack();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      Restart();
      stopAt = n;
      callsSeen = 0;
      RtlSetPathObserver(StopAtChosenCall);
      action();
      _exit(kCompleted);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == kStopped;
  }

  // A fresh run on what the stopped one left: the installation in folder is either not
  // there, or recorded and then removed completely by Uninstall.
  void CheckNothingLeftUnrecorded(const std::string& folder) {
    Restart();
    bool recorded = false;
    for (uint32_t k = 0; k < installerState.recordCount; ++k) {
      const InstallationRecord& r = installerState.records[k];
      if (r.lineEnd != 0 && r.folder && folder == r.folder) recorded = true;
    }
    if (recorded) {
      InspectRecordOf(folder);
      Click(Form1->Button3);   // Uninstall
      if (State() == AskUninstallModified) Click(Form1->Button3);   // Yes: the modified too
      ASSERT_EQ(State(), ConfirmUninstall) << LabelText();
      Click(Form1->Button3);   // Finish
      EXPECT_EQ(LabelText(), "Installation has been removed");
      Click(Form1->Button2);   // Back to the main screen
    }
    // A record of a folder that is gone is not live: no later run shows it, and the
    // next save drops it.
    EXPECT_FALSE(fs::exists(HostPath(folder))) << (recorded ? "left by Uninstall" : "no record");
  }

  // Every stop point of the action, in turn; answers how many there were.
  // endLabel: how the action ends when nothing stops it (the start of Label1).
  uint32_t StopEverywhere(const Action& action, const std::string& folder,
                          const std::string& endLabel) {
    const uint32_t calls = CountCalls(action);
    EXPECT_EQ(LabelText().rfind(endLabel, 0), 0u) << LabelText();
    RtlClearFaults();
    EXPECT_GT(calls, 0u);
    for (uint32_t n = 1; n <= calls; ++n) {
      SCOPED_TRACE("stopped before runtime call " + std::to_string(n) + " of " +
                   std::to_string(calls));
      EXPECT_TRUE(StoppedAt(n, action));
      CheckNothingLeftUnrecorded(folder);
      if (HasFailure()) break;   // one stop point's report is enough to go on
    }
    fs::remove_all(start_);
    fs::remove_all(fs::path(root_ + ".drive"));
    return calls;
  }

  // From the main screen: install into folder, answering Yes to every question, and
  // stay on the screen it ends on (the completion screen: the window is not closed).
  void InstallInto(const std::string& folder) {
    EnterFolder(folder);
    if (State() == AskOverwrite) Click(Form1->Button3);
    if (State() == AskRemoveModified) Click(Form1->Button3);
    Click(Form1->Button3);   // Finish
  }

  fs::path start_;
};

TEST_F(StopAnywhereTest, AnInstallation) {
  StartWindow();
  KeepStart();
  const std::string folder = Folder("new");
  const uint32_t calls =
      StopEverywhere([&] { InstallInto(folder); }, folder, "Installation is completed");
  std::printf("stop points of an installation: %u\n", calls);
}

TEST_F(StopAnywhereTest, AnOverwrite) {
  StartWindow();
  InstallAndRestart(Folder("old"));
  WriteFile(HostPath(Folder("old")) + "/README.TXT", "changed by the user");
  KeepStart();
  const std::string folder = Folder("old");
  const uint32_t calls =
      StopEverywhere([&] { InstallInto(folder); }, folder, "Installation is completed");
  std::printf("stop points of an overwrite: %u\n", calls);
}

TEST_F(StopAnywhereTest, AFailingInstallationTakingBackItsFiles) {
  StartWindow();
  KeepStart();
  const std::string folder = Folder("new");
  const uint32_t calls = StopEverywhere(
      [&] {
        FailEvery(RtlOperation::OpenFile, "EXAMPLE.C", "w");
        InstallInto(folder);
      },
      folder, "Installation failed (system error 116)");
  std::printf("stop points of a failing installation: %u\n", calls);
}

TEST_F(StopAnywhereTest, AnUninstall) {
  StartWindow();
  InstallAndRestart(Folder("old"));
  WriteFile(HostPath(Folder("old")) + "/README.TXT", "changed by the user");
  KeepStart();
  const std::string folder = Folder("old");
  const uint32_t calls = StopEverywhere(
      [&] {
        InspectRecordOf(folder);
        Click(Form1->Button3);   // Uninstall
        Click(Form1->Button3);   // Yes: the modified file too
        Click(Form1->Button3);   // Finish
      },
      folder, "Installation has been removed");
  std::printf("stop points of an uninstall: %u\n", calls);
}

}  // namespace
