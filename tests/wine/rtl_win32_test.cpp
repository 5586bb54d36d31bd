// The win32 runtime layer on a real Windows file system (Wine): folders and their
// listing, delete and replace, file lengths, DOS dates set on an open file, the clock
// and the environment. Each test works in a scratch folder of its own in the temp folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "file_text.h"
#include "format/dos_date.h"
#include "platform/rtl/rtl.h"

namespace {

// Removes a folder and everything in it, attributes notwithstanding.
void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(path);
      else
        DeleteFileA(path.c_str());
    } while (FindNextFileA(find, &entry));
    FindClose(find);
  }
  RemoveDirectoryA(folder.c_str());
}

class RtlWin32 : public testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    scratch_ = std::string(temp) + "vq3k-wine-" + test->name();
    RemoveTree(scratch_);
    ASSERT_TRUE(CreateDirectoryA(scratch_.c_str(), nullptr)) << scratch_;
  }
  void TearDown() override { RemoveTree(scratch_); }

  std::string In(const char* name) const { return scratch_ + "\\" + name; }

  std::string scratch_;   // e.g. C:\users\<user>\Temp\vq3k-wine-FolderLifecycle
};

TEST_F(RtlWin32, PathExistsForFilesFoldersAndDrives) {
  ASSERT_TRUE(WriteFile(In("file.txt"), "x"));
  EXPECT_TRUE(RtlPathExists(In("file.txt").c_str()));
  EXPECT_TRUE(RtlPathExists(scratch_.c_str()));
  EXPECT_TRUE(RtlPathExists((scratch_ + "\\").c_str()));
  EXPECT_TRUE(RtlPathExists("C:\\"));
  EXPECT_FALSE(RtlPathExists(In("missing.txt").c_str()));
  EXPECT_FALSE(RtlPathExists(In("missing\\deeper").c_str()));
  EXPECT_FALSE(RtlPathExists(""));
  EXPECT_FALSE(RtlPathExists(nullptr));
}

// An empty folder lists "." and ".."; one file makes three; a file path lists nothing.
TEST_F(RtlWin32, FolderLifecycleAndEntryCounts) {
  const std::string folder = In("sub");
  EXPECT_EQ(RtlCreateFolder(folder.c_str()), 0);
  EXPECT_EQ(RtlCreateFolder(folder.c_str()), -1) << "the folder exists already";
  EXPECT_EQ(RtlCreateFolder(In("missing\\deeper").c_str()), -1) << "one level at a time";
  EXPECT_TRUE(RtlPathExists(folder.c_str()));
  EXPECT_EQ(RtlCountFolderEntries(folder.c_str(), 3), 2);
  EXPECT_EQ(RtlCountFolderEntries((folder + "\\").c_str(), 3), 2);
  EXPECT_EQ(RtlCountFolderEntries((folder + "/").c_str(), 3), 2);

  const std::string file = folder + "\\one.txt";
  ASSERT_TRUE(WriteFile(file, "1"));
  EXPECT_EQ(RtlCountFolderEntries(folder.c_str(), 3), 3);
  EXPECT_EQ(RtlCountFolderEntries(folder.c_str(), 100), 3);
  EXPECT_EQ(RtlCountFolderEntries(folder.c_str(), 2), 2) << "stops at atMost";
  EXPECT_EQ(RtlCountFolderEntries(folder.c_str(), 0), 0);
  EXPECT_EQ(RtlCountFolderEntries(file.c_str(), 3), 0) << "a file is no folder";
  EXPECT_EQ(RtlCountFolderEntries(In("missing").c_str(), 3), 0);
  EXPECT_EQ(RtlCountFolderEntries("", 3), 0);

  EXPECT_EQ(RtlRemoveFolder(folder.c_str()), -1) << "the folder is not empty";
  EXPECT_TRUE(RtlPathExists(file.c_str()));
  EXPECT_EQ(RtlDeleteFile(file.c_str()), 0);
  EXPECT_FALSE(RtlPathExists(file.c_str()));
  EXPECT_EQ(RtlDeleteFile(file.c_str()), -1) << "already gone";
  EXPECT_EQ(RtlDeleteFile(folder.c_str()), -1) << "a folder is no file";
  EXPECT_EQ(RtlRemoveFolder(folder.c_str()), 0);
  EXPECT_FALSE(RtlPathExists(folder.c_str()));
  EXPECT_EQ(RtlRemoveFolder(folder.c_str()), -1);
}

// Hidden and system files and sub-folders are entries like any other.
TEST_F(RtlWin32, CountsHiddenSystemAndFolderEntries) {
  ASSERT_TRUE(WriteFile(In("hidden.dat"), "h"));
  ASSERT_TRUE(WriteFile(In("system.dat"), "s"));
  ASSERT_TRUE(SetFileAttributesA(In("hidden.dat").c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(SetFileAttributesA(In("system.dat").c_str(),
                                 FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(CreateDirectoryA(In("inner").c_str(), nullptr));
  EXPECT_EQ(RtlCountFolderEntries(scratch_.c_str(), 100), 5);
  EXPECT_TRUE(RtlPathExists(In("system.dat").c_str()));
}

TEST_F(RtlWin32, ReplaceFileTakesTheSourcesPlace) {
  const std::string source = In("new.tmp"), target = In("list.dat");
  ASSERT_TRUE(WriteFile(source, "new contents"));
  ASSERT_TRUE(WriteFile(target, "old"));
  EXPECT_EQ(RtlReplaceFile(source.c_str(), target.c_str()), 0);
  EXPECT_EQ(ReadFile(target), "new contents");
  EXPECT_FALSE(RtlPathExists(source.c_str()));

  // No target yet: the source just moves.
  ASSERT_TRUE(WriteFile(source, "second"));
  EXPECT_EQ(RtlReplaceFile(source.c_str(), In("fresh.dat").c_str()), 0);
  EXPECT_EQ(ReadFile(In("fresh.dat")), "second");

  // A missing source leaves the target as it was.
  EXPECT_EQ(RtlReplaceFile(In("absent.tmp").c_str(), target.c_str()), -1);
  EXPECT_EQ(ReadFile(target), "new contents");
}

TEST_F(RtlWin32, FileLengthOfOpenFiles) {
  const std::string path = In("sized.bin");
  ASSERT_TRUE(WriteFile(path, std::string(70000, 'z')));
  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(RtlFileLength(file), 70000);
  std::fclose(file);

  ASSERT_TRUE(WriteFile(path, ""));
  file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(RtlFileLength(file), 0);
  std::fclose(file);
}

struct DosStamp {
  const char* what;
  uint16_t date;
  uint16_t time;
};

constexpr uint16_t DosTime(uint32_t hour, uint32_t minute, uint32_t second) {
  return MakeDosTime(hour, minute, second / 2);
}

// Data still buffered when the file is stamped must not move the time at fclose: the
// stamp is read back after the file was closed and opened again.
TEST_F(RtlWin32, DosTimeSetOnTheOpenFileSurvivesClose) {
  static_assert(MakeDosDate(2001, 1, 1) == 10785, "1 January 2001");
  const DosStamp stamps[] = {
      {"1 January 2001, 03:21", 10785, DosTime(3, 21, 0)},
      {"first DOS day", MakeDosDate(1980, 1, 1), DosTime(0, 0, 0)},
      {"leap day, odd minute, last even second", MakeDosDate(2024, 2, 29), DosTime(23, 59, 58)},
      {"summer (daylight saving where the zone has it)", MakeDosDate(1999, 7, 15), DosTime(12, 30, 10)},
      {"last DOS year", MakeDosDate(2107, 12, 31), DosTime(22, 0, 2)},
  };
  for (const DosStamp& stamp : stamps) {
    SCOPED_TRACE(stamp.what);
    const std::string path = In("stamped.bin");
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("buffered, not yet written", file);
    EXPECT_EQ(RtlSetFileDosTime(file, stamp.date, stamp.time), 0);
    ASSERT_EQ(std::fclose(file), 0);

    file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    uint16_t date = 0, time = 0;
    EXPECT_EQ(RtlGetFileDosTime(file, &date, &time), 0);
    std::fclose(file);
    EXPECT_EQ(date, stamp.date);
    EXPECT_EQ(time, stamp.time);
    EXPECT_EQ(ReadFile(path), "buffered, not yet written");

    // The same date as the system shows it in the folder listing.
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(path.c_str(), &entry);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    FILETIME local;
    WORD listedDate = 0, listedTime = 0;
    ASSERT_TRUE(FileTimeToLocalFileTime(&entry.ftLastWriteTime, &local));
    ASSERT_TRUE(FileTimeToDosDateTime(&local, &listedDate, &listedTime));
    EXPECT_EQ(listedDate, stamp.date);
    EXPECT_EQ(listedTime, stamp.time);
  }
}

TEST_F(RtlWin32, DosTimeOfAFreshFileIsToday) {
  const std::string path = In("fresh.bin");
  ASSERT_TRUE(WriteFile(path, "x"));
  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  uint16_t date = 0, time = 0;
  EXPECT_EQ(RtlGetFileDosTime(file, &date, &time), 0);
  std::fclose(file);
  SYSTEMTIME now;
  GetLocalTime(&now);
  EXPECT_EQ(date, MakeDosDate(now.wYear, now.wMonth, now.wDay));
}

TEST(RtlWin32Clock, SecondsAndHundredthsStayInRange) {
  for (int i = 0; i < 40; ++i) {
    int seconds = -1, hundredths = -1;
    RtlLocalClock(&seconds, &hundredths);
    EXPECT_GE(seconds, 0);
    EXPECT_LE(seconds, 59);
    EXPECT_GE(hundredths, 0);
    EXPECT_LE(hundredths, 99);
    Sleep(7);
  }
}

TEST(RtlWin32Environment, ReadsTheProcessEnvironment) {
  ASSERT_EQ(_putenv("VQ3K_RTL_PROBE=C:\\Some Folder"), 0);
  ASSERT_NE(RtlGetEnv("VQ3K_RTL_PROBE"), nullptr);
  EXPECT_STREQ(RtlGetEnv("VQ3K_RTL_PROBE"), "C:\\Some Folder");
  ASSERT_EQ(_putenv("VQ3K_RTL_PROBE="), 0);
  EXPECT_EQ(RtlGetEnv("VQ3K_RTL_PROBE"), nullptr);
  EXPECT_EQ(RtlGetEnv("VQ3K_NEVER_SET_ANYWHERE"), nullptr);

  // Wine gives every process a temp folder that exists.
  const char* temp = RtlGetEnv("TEMP");
  ASSERT_NE(temp, nullptr);
  EXPECT_TRUE(RtlPathExists(temp)) << temp;
}

// A folder whose name the ANSI code page may not hold (a Cyrillic profile on an English
// Windows): the variable is read as Windows holds it, and a text that does not convert
// without loss comes as the folder's short form. Never a text with '?' in it, and always
// one that names the folder; a folder without a short form (it does not exist) gives none.
TEST_F(RtlWin32, EnvironmentFolderOutsideTheCodePage) {
  wchar_t wideScratch[MAX_PATH];
  ASSERT_GT(MultiByteToWideChar(CP_ACP, 0, scratch_.c_str(), -1, wideScratch, MAX_PATH), 0);
  const std::wstring folder =
      std::wstring(wideScratch) + L"\\\u041F\u043E\u043B\u044C\u0437\u043E\u0432\u0430\u0442\u0435\u043B\u044C";
  // The scratch folder's removal goes by ANSI names, which this folder does not have.
  struct RemovedAfterwards {
    std::wstring folder;
    ~RemovedAfterwards() {
      RemoveDirectoryW((folder + L"\\Temp").c_str());
      RemoveDirectoryW(folder.c_str());
    }
  } removed{folder};
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_TRUE(SetEnvironmentVariableW(L"VQ3K_RTL_PROBE", folder.c_str()));
  const char* read = RtlGetEnv("VQ3K_RTL_PROBE");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(std::string(read).find('?'), std::string::npos) << read;
  EXPECT_TRUE(RtlPathExists(read)) << read;
  EXPECT_TRUE(RtlCreateFolder((std::string(read) + "\\Temp").c_str()) == 0) << read;
  EXPECT_NE(GetFileAttributesW((folder + L"\\Temp").c_str()), INVALID_FILE_ATTRIBUTES);

  ASSERT_TRUE(SetEnvironmentVariableW(L"VQ3K_RTL_PROBE", (folder + L"\\\u0416").c_str()));
  const char* missing = RtlGetEnv("VQ3K_RTL_PROBE");
  if (missing) {
    EXPECT_EQ(std::string(missing).find('?'), std::string::npos) << missing;
  }
  SetEnvironmentVariableW(L"VQ3K_RTL_PROBE", nullptr);
}

}  // namespace
