// Starting a Windows program from the driver: the installer, the file holder and the
// installed VQ3K.EXE all start here.
//
// Under Wine a new process can end during Wine's own start-up of it, before the
// program's first instruction has run (its Unix process ends before Wine has finished
// making it a Windows process): CreateProcess then fails with ERROR_INTERNAL_ERROR
// (1359). Nothing of the program started can cause that, so such a start is tried again,
// at most kStartTries times within kStartRetryMs; every failed try is logged with its
// error. Any other failure is the caller's to report.
#pragma once
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

// How often, and for how long, a start that Wine's start-up failed is tried.
constexpr int kStartTries = 5;
constexpr DWORD kStartRetryMs = 30000;

struct ProcessStart {
  std::wstring exePath;
  std::wstring commandLine;     // the whole command line, the program's own name first
  std::wstring currentFolder;   // empty: the driver's
  std::wstring environment;     // a CreateProcess block (NAME=value\0...\0); empty: the driver's
  bool inheritHandles = false;
  STARTUPINFOW startup{};       // cb is set here
};

// Starts the program. False, with problem set to the error of the last try, when it
// could not be started.
bool StartProcess(ProcessStart& start, PROCESS_INFORMATION* process, std::string* problem);
