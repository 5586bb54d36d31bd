// Test support for the vq3kpack command line: runs the built tool in a fresh scratch
// folder and collects its exit status, stdout and stderr, and writes the small
// products and manifests the tables of cases pack.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_folder.h"

struct ToolRun {
  int status = -1;     // exit status, or -1 when the tool did not exit normally
  std::string out;     // stdout
  std::string err;     // stderr
};

inline std::ostream& operator<<(std::ostream& os, const ToolRun& run) {
  return os << "status " << run.status << "\n--- stdout:\n" << run.out << "--- stderr:\n" << run.err;
}

class PackToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = NewScratchFolder("pack_tool");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  static constexpr auto kToolDeadline = std::chrono::seconds(120);

  static std::vector<std::string> ToolArguments(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {VQ3K_PACK_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
  }
  static std::vector<char*> ArgumentPointers(std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    return pointers;
  }

  // Waits for the tool to end until deadline; past it, kills it and returns false.
  static bool WaitForTool(pid_t child, std::chrono::steady_clock::time_point deadline, int* wstatus) {
    while (waitpid(child, wstatus, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        kill(child, SIGKILL);
        waitpid(child, wstatus, 0);
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // Runs vq3kpack with args in the scratch folder. Waits for it to end, at most
  // kToolDeadline; on the deadline it is killed and the test fails with its output.
  ToolRun Run(const std::vector<std::string>& args) {
    const std::string outPath = (dir_ / ".stdout").string(), errPath = (dir_ / ".stderr").string();
    std::vector<std::string> argv = ToolArguments(args);
    std::vector<char*> cargv = ArgumentPointers(argv);
    const pid_t child = fork();
    if (child == 0) {
      int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0 || chdir(dir_.c_str()) != 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
      execv(cargv[0], cargv.data());
      _exit(127);
    }
    ToolRun run;
    int wstatus = 0;
    const bool done = WaitForTool(child, std::chrono::steady_clock::now() + kToolDeadline, &wstatus);
    run.out = Text(outPath);
    run.err = Text(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    EXPECT_TRUE(done) << "vq3kpack did not end within the deadline\n" << run;
    if (done && WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    return run;
  }

  // Runs vq3kpack with args on a pseudo terminal (stdout and stderr both) and returns
  // what the terminal received, read until the tool ends or kToolDeadline passes.
  std::string RunOnTerminal(const std::vector<std::string>& args) {
    std::vector<std::string> argv = ToolArguments(args);
    std::vector<char*> cargv = ArgumentPointers(argv);
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
      if (chdir(dir_.c_str()) == 0) execv(cargv[0], cargv.data());
      _exit(127);
    }
    EXPECT_GT(child, 0) << "no pseudo terminal";
    if (child <= 0) return "";
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + kToolDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
      struct pollfd ready = {master, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      char chunk[4096];
      const ssize_t got = read(master, chunk, sizeof chunk);
      if (got <= 0) break;   // EIO once the tool has ended and the terminal is closed
      seen.append(chunk, static_cast<size_t>(got));
    }
    int wstatus = 0;
    if (!WaitForTool(child, deadline, &wstatus))
      ADD_FAILURE() << "vq3kpack did not end within the deadline; the terminal saw:\n" << seen;
    close(master);
    return seen;
  }

  void Write(const std::string& path, const std::string& text) {
    std::filesystem::path full = dir_ / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
  }
  std::string Read(const std::string& path) const { return Text((dir_ / path).string()); }
  bool Exists(const std::string& path) const { return std::filesystem::exists(dir_ / path); }
  // The scratch folder's entries, sorted, without the tool's captured output.
  std::vector<std::string> Entries(const std::string& folder = ".") const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::string Text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path dir_;
};
