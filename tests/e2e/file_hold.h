// A file held open by another process, without sharing, the way a running program or an
// editor holds a file on Windows: nobody else can open, write or delete it meanwhile.
// The holder is this driver started again as `vq3k-e2e --hold FILE`: it opens the file,
// says "held" on its output and keeps the file open until its input is closed.
#pragma once
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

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
