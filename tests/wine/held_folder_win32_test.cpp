// The Windows backend's held folder on a real Windows file system (Wine): while it is
// held, another program's rename of the folder fails with a sharing violation; a file
// that is a second name of another (a hard link) or a Unix symbolic link (which Wine
// shows as a plain file and opens through) is never read, written or deleted through;
// and the runtime's own writes and deletions by path (the diagnostic files, the list's
// files) refuse such a link too. Links are made by running the host's ln, as a Unix
// program beside Wine would.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "file_text.h"
#include "platform/rtl/rtl.h"

namespace {

using UnixName = char* (CDECL*)(const WCHAR*);

// The host path of a Windows path (Wine's own export), or "" outside Wine.
std::string HostPathOf(const std::string& path) {
  // Through void*: GetProcAddress answers a pointer of another function type.
  static const UnixName unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  wchar_t wide[MAX_PATH];
  if (!unixName || MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH) <= 0) return "";
  char* host = unixName(wide);
  if (!host) return "";
  std::string result = host;
  HeapFree(GetProcessHeap(), 0, host);
  return result;
}

// Starts a host program under Wine. Wine does not wait for a Unix program the way it
// waits for its own, so the caller waits for what the program makes.
bool StartHost(std::string command) {
  STARTUPINFOA start = {};
  start.cb = sizeof start;
  PROCESS_INFORMATION process;
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &start, &process))
    return false;
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return true;
}

// Whether a directory entry named path is listed (a link that leads nowhere included).
bool Listed(const std::string& path) {
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA(path.c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}

// A Unix symbolic link at link to target (both Windows paths), made by the host's ln;
// false when it does not appear within 10 s.
bool MakeUnixLink(const std::string& target, const std::string& link) {
  const std::string t = HostPathOf(target);
  const std::string l = HostPathOf(link);
  if (t.empty() || l.empty() || !StartHost("Z:\\bin\\ln -s " + t + " " + l)) return false;
  for (int waited = 0; waited < 10000; waited += 20) {
    if (Listed(link)) return true;
    Sleep(20);
  }
  return false;
}

// Removes a folder and everything in it, links themselves rather than what they lead
// to, by the host's rm; true once it is gone (within 10 s).
bool RemoveTree(const std::string& folder) {
  if (!Listed(folder)) return true;
  const std::string host = HostPathOf(folder);
  if (host.empty() || !StartHost("Z:\\bin\\rm -rf " + host)) return false;
  for (int waited = 0; waited < 10000; waited += 20) {
    if (!Listed(folder)) return true;
    Sleep(20);
  }
  return false;
}

class HeldFolderWin32 : public testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
    scratch_ = std::string(temp) + "vq3k-held-" +
               testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_TRUE(RemoveTree(scratch_)) << scratch_;
    ASSERT_TRUE(CreateDirectoryA(scratch_.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(In("inst").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(In("other").c_str(), nullptr));
    ASSERT_TRUE(WriteFile(In("other\\target.txt"), "not ours"));
  }
  void TearDown() override {
    RtlReleaseFolder(&held_);
    RemoveTree(scratch_);
  }
  std::string In(const char* name) const { return scratch_ + "\\" + name; }

  std::string scratch_;
  RtlHeldFolder held_{};
};

TEST_F(HeldFolderWin32, AHeldFolderCannotBeRenamedUntilReleased) {
  ASSERT_EQ(RtlHoldFolder(In("inst").c_str(), false, &held_), kRtlHeld);
  EXPECT_FALSE(MoveFileExA(In("inst").c_str(), In("away").c_str(), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  RtlReleaseFolder(&held_);
  EXPECT_TRUE(MoveFileExA(In("inst").c_str(), In("away").c_str(), 0));
}

TEST_F(HeldFolderWin32, LinksInTheHeldFolderAreNeverFollowed) {
  ASSERT_TRUE(CreateHardLinkA(In("inst\\hard.txt").c_str(), In("other\\target.txt").c_str(), nullptr));
  ASSERT_TRUE(MakeUnixLink(In("other\\target.txt"), In("inst\\soft.txt")));
  ASSERT_TRUE(WriteFile(In("inst\\plain.txt"), "ours"));
  ASSERT_EQ(RtlHoldFolder(In("inst").c_str(), false, &held_), kRtlHeld);
  for (const char* name : {"hard.txt", "soft.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(RtlOpenInFolder(held_, name, "rb"), nullptr);
    EXPECT_EQ(RtlOpenInFolder(held_, name, "wb"), nullptr);
    EXPECT_EQ(RtlDeleteInFolder(held_, name, nullptr), -1);
    EXPECT_TRUE(RtlExistsInFolder(held_, name));
  }
  EXPECT_EQ(ReadFile(In("other\\target.txt")), "not ours");
  FILE* file = RtlOpenInFolder(held_, "plain.txt", "rb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(RtlDeleteInFolder(held_, "plain.txt", nullptr), 0);
  EXPECT_EQ(RtlDeleteInFolder(held_, "plain.txt", nullptr), kRtlNoSuchFile);
}

// A link to a folder at a level of the folder, or in its place, refuses the hold.
TEST_F(HeldFolderWin32, ALinkOnTheWayRefusesTheHold) {
  ASSERT_TRUE(CreateDirectoryA(In("other\\deeper").c_str(), nullptr));
  ASSERT_TRUE(MakeUnixLink(In("other"), In("linked")));
  EXPECT_NE(RtlHoldFolder(In("linked").c_str(), false, &held_), kRtlHeld);
  EXPECT_NE(RtlHoldFolder(In("linked\\deeper").c_str(), false, &held_), kRtlHeld);
  EXPECT_EQ(held_.levelCount, 0u);
}

// The runtime's writes and deletions by path (the decoder's files in the current
// folder, the list's files in TEMP) never reach a link's target either.
TEST_F(HeldFolderWin32, WritesAndDeletionsByPathRefuseALink) {
  ASSERT_TRUE(MakeUnixLink(In("other\\target.txt"), In("inst\\dekom.tmp")));
  // A link that leads nowhere: made while its target stands, then the target goes.
  ASSERT_TRUE(WriteFile(In("other\\absent.txt"), "gone"));
  ASSERT_TRUE(MakeUnixLink(In("other\\absent.txt"), In("inst\\kodetx.tmp")));
  ASSERT_TRUE(DeleteFileA(In("other\\absent.txt").c_str()));
  for (const char* mode : {"at", "wt", "wb"}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(RtlOpenFile(In("inst\\dekom.tmp").c_str(), mode), nullptr);
    EXPECT_EQ(RtlOpenFile(In("inst\\kodetx.tmp").c_str(), mode), nullptr);
  }
  EXPECT_NE(RtlDeleteFile(In("inst\\dekom.tmp").c_str()), 0);
  EXPECT_EQ(ReadFile(In("other\\target.txt")), "not ours");
  EXPECT_EQ(GetFileAttributesA(In("other\\absent.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  // A plain file there is written and deleted as before.
  FILE* file = RtlOpenFile(In("inst\\plain.tmp").c_str(), "wt");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(RtlDeleteFile(In("inst\\plain.tmp").c_str()), 0);
}

// A level of 200 characters is held, created and removed like any other.
TEST_F(HeldFolderWin32, ALongLevelIsHeldAndCreated) {
  const std::string folder = In("p") + "\\" + std::string(200, 'v');
  ASSERT_EQ(RtlHoldFolder(folder.c_str(), true, &held_), kRtlHeld);
  EXPECT_EQ(held_.levelCount - held_.firstCreated, 2u);
  EXPECT_EQ(RtlRemoveCreatedLevels(&held_), 0);
  EXPECT_EQ(GetFileAttributesA(In("p").c_str()), INVALID_FILE_ATTRIBUTES);
}

// The held folder's final path: where it lies, long names and all; short names and
// case are the text's, not the final path's.
TEST_F(HeldFolderWin32, TheFinalPathIsTheLongName) {
  ASSERT_TRUE(CreateDirectoryA(In("a long folder name").c_str(), nullptr));
  char shortPath[MAX_PATH];
  ASSERT_NE(GetShortPathNameA(In("a long folder name").c_str(), shortPath, MAX_PATH), 0u);
  ASSERT_EQ(RtlHoldFolder(shortPath, false, &held_), kRtlHeld);
  const std::string final = held_.finalPath;
  EXPECT_NE(final.find("a long folder name"), std::string::npos) << final;
  char viaText[kRtlFinalPathBytes];
  ASSERT_EQ(RtlFinalFolderPath(shortPath, viaText, sizeof viaText), 0);
  EXPECT_EQ(final, viaText);
}

}  // namespace
