// Puts the process-wide state back as a run starts, between test cases: the installer
// state to its initial values, the arenas empty (their old chunks are abandoned); and
// RunStorage, a harness's own storage for the run's buffers.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "installlist/run_buffers.h"
#include "ui/installer_state.h"

// Inline, so that a program that only empties the arenas needs no run's record.
inline void ResetInstallerState() { installerState = InstallerState{}; }
void ResetArenas();

// The run's buffers in storage of a harness's own (freed with it, unlike the arenas'),
// zero-filled and attached the one way the start-up attaches its own.
struct RunStorage {
  std::vector<FileEntry> entries = std::vector<FileEntry>(kMaxEntries);
  std::vector<InstallationRecord> records = std::vector<InstallationRecord>(kMaxRecords);
  std::vector<char> chosenFolder = std::vector<char>(kFolderBytes);
  std::vector<uint8_t> listText = std::vector<uint8_t>(kListTextBytes);

  void AttachTo(ListRun& run) {
    std::fill(entries.begin(), entries.end(), FileEntry{});
    std::fill(records.begin(), records.end(), InstallationRecord{});
    std::fill(chosenFolder.begin(), chosenFolder.end(), '\0');
    std::fill(listText.begin(), listText.end(), 0);
    AttachRunBuffers(run, RunBuffers{entries.data(), records.data(), chosenFolder.data(),
                                     listText.data()});
  }
};
