// A file held open by another process, without sharing, the way a running program or an
// editor holds a file on Windows: nobody else can open, write or delete it meanwhile.
// The holder is this driver started again as `vq3k-e2e --hold FILE`: it opens the file,
// says "held" on its output and keeps the file open until its input is closed.
#pragma once
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <vector>

struct FileHold {
  PROCESS_INFORMATION process{};
  HANDLE release = nullptr;   // the holder's input: closing it lets the file go
  HANDLE said = nullptr;      // the holder's output
};

// Starts the holder on path and waits until it holds the file. False (problem set) when
// it cannot open the file or does not answer in time.
bool HoldFile(const std::string& driverExe, const std::string& path, FileHold* hold, std::string* problem);
// Lets the file go and waits for the holder to end; true when it ended in time.
bool ReleaseFile(FileHold* hold);

// The holder's side, run by the driver's main for --hold: the exit status.
int RunFileHolder(const char* path);

// A stand-in for a virus scanner or an indexer: this driver started again as
// `vq3k-e2e --scan FOLDER...`. Round after round it opens each file of the folders in
// turn, sharing it for reading only (a deletion, a rename or an open for writing then
// fails with a sharing violation), holds it kScanHoldMs and lets it go. It says "held"
// once it runs and ends when its input is closed (ReleaseFile).
constexpr DWORD kScanHoldMs = 150;
bool StartScanner(const std::string& driverExe, const std::vector<std::string>& folders, FileHold* hold,
                  std::string* problem);
// The scanner's side, run by the driver's main for --scan: the exit status.
int RunScanner(int folderCount, char** folders);
