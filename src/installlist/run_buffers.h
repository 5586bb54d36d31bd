// The run's buffers: the file-entry and record tables, the folder buffer and the list
// buffer. The start-up takes them from the allocators (ui/startup.cpp); a test, fuzz
// target or benchmark gives its own storage. Either way AttachRunBuffers is how they
// reach the run's record: nothing else sets these four references. Fresh entry
// buffers hold no record's entries: loadedRecord says so.
#pragma once
#include <cstdint>

#include "installlist/list_state.h"

struct RunBuffers {
  FileEntry* entries;            // kMaxEntries entries
  InstallationRecord* records;   // kMaxRecords records
  char* chosenFolder;            // kFolderBytes, zero-filled
  uint8_t* listText;             // kListTextBytes, zero-filled
};

inline void AttachRunBuffers(ListRun& run, const RunBuffers& buffers) {
  run.entries = buffers.entries;
  run.records = buffers.records;
  run.chosenFolder = buffers.chosenFolder;
  run.listText = buffers.listText;
  run.loadedRecord = kNoRecordLoaded;
}
