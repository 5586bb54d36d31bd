// ListState: the installation list's part of a run's record, with the fixed capacities
// and the types of the list, its records and the loaded record's file entries. Only
// the installation list's functions write its fields (an exception is named at its
// field); any layer above may read them. ListRun is what those functions work on: this
// part over the run's folders (state/run_folders.h), which they read. The whole run's
// record composes it with the others (ui/installer_state.h).
#pragma once
#include <cstdint>

#include "state/path_rules.h"
#include "state/run_folders.h"

// Fixed capacities, set once.
constexpr uint32_t kMaxRecords = 250;          // record table slots (249 parsed + 1 appended)
constexpr uint32_t kMaxParsedRecords = 249;    // records taken from the list file
constexpr uint32_t kMaxEntries = 1000;         // file entries of one loaded record
constexpr uint32_t kListTextBytes = 1638400;   // the list buffer
// A record's file name longer than a Windows path ends the loading of its entries;
// each loaded name has a slot of this size, so stepping through records reuses memory.
constexpr uint32_t kMaxEntryNameLength = kWindowsPathLimit;
constexpr uint32_t kEntryNameBytes = kMaxEntryNameLength + 1;
static_assert(kMaxRecords == kMaxParsedRecords + 1, "one slot for the appended record");

// versionNotice values.
enum : int32_t { AnotherVersion = 0, SameVersion = 1, NoNotice = 2 };

// FileStatus values.
enum : int32_t { Unchanged = 0, Modified = 1, Missing = 2 };

// One parsed line of the installation list. Offsets refer to listText.
struct InstallationRecord {
  char* folder;           // between the line's first and second double quote
  char* description;      // from the line's third character through the closing quote
  uint32_t lineStart;     // first character of the line
  uint32_t lineEnd;       // one past the line feed; 0 = not live or dropped
  uint32_t entriesStart;  // first file entry; kRemovalFailedMark after a failed removal
};
constexpr uint32_t kRemovalFailedMark = 1;

// One file of the loaded record.
struct FileEntry {
  char* name;
  uint32_t size;
  uint32_t date;
  int32_t status;         // Unchanged, Modified or Missing
};

struct LineKeySet;        // list_merge.h

// loadedRecord when no record's entries are loaded.
constexpr int32_t kNoRecordLoaded = -1;

// The fields start at zero, so that the installer's one record takes no bytes in its
// image; attaching the buffers (listText, records, entries: run_buffers.h, the
// start-up's first step) sets loadedRecord to kNoRecordLoaded.
struct ListState {
  uint8_t* listText;               // kListTextBytes from AllocateZeroed
  uint32_t listLength;
  int32_t listChanged;
  int32_t listFault;               // why the last save or record failed (list_file.h), or 0
  InstallationRecord* records;     // kMaxRecords from the TextArena
  uint32_t recordCount;
  uint32_t currentRecord;          // also stepped by the wizard's inspect screen (ui)
  const char* currentFolder;
  const char* currentDescription;
  int32_t versionNotice;
  int32_t removalRecord;           // also set to -1 by the wizard at each Next (ui)
  int32_t loadedRecord;            // kNoRecordLoaded: no record's entries loaded
  int8_t statusLetter;
  FileEntry* entries;              // kMaxEntries from the TextArena
  char* entryNames;                // their names: kMaxEntries slots of kEntryNameBytes,
                                   //   from the TextArena at the first load, reused
  uint32_t entryCount;
  uint32_t modifiedCount;
  uint32_t missingCount;
  int32_t removalRefusal;          // why the last removal deleted nothing or not all
                                   //   (RemovalRefusal of inspect_uninstall.h)
  // The save's own (list_file.cpp), last: the fields above are the ones most code
  // reads, and they stay within the short offsets of the record.
  const uint8_t* loadedList;       // the list text as this run last loaded or saved it,
  uint32_t loadedListLength;       //   for the save's merge with what other runs wrote since
  uint8_t* listSaveBuffers;        // the save's kListSaveBuffers buffers of kListTextBytes,
                                   //   from AllocateZeroed at the first save
  LineKeySet* listKeySets;         // the lines dropped since the last save, and the
                                   //   save's scratch (list_merge.h), at the first use
};

// The installation list's functions take this: their own part, and the folders they
// read (the list's folder tempFolder, the suggested chosenFolder, the system's folders).
// The list's own part first: the fields its functions read most at the shortest offsets.
struct ListRun : ListState, RunFolders {};
