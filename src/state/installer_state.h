// The one process-wide record of an installer run, its fields grouped by the layer that
// writes them, with the fixed capacities and the types that every subsystem reads and
// writes. Nothing it refers to is ever freed.
#pragma once
#include <cstdint>

#include "platform/rtl/rtl.h"
#include "state/folder_rule.h"
#include "state/path_rules.h"

// Fixed capacities, set once.
constexpr uint32_t kMaxRecords = 250;          // record table slots (249 parsed + 1 appended)
constexpr uint32_t kMaxParsedRecords = 249;    // records taken from the list file
constexpr uint32_t kMaxEntries = 1000;         // file entries of one loaded record
constexpr uint32_t kListTextBytes = 1638400;   // the list buffer
constexpr uint32_t kFolderBytes = 250;         // chosenFolder: 249 characters and a zero
constexpr uint32_t kMaxFolderLength = kFolderBytes - 1;
// A record's file name longer than a Windows path ends the loading of its entries;
// each loaded name has a slot of this size, so stepping through records reuses memory.
constexpr uint32_t kMaxEntryNameLength = kWindowsPathLimit;
constexpr uint32_t kEntryNameBytes = kMaxEntryNameLength + 1;
static_assert(kMaxRecords == kMaxParsedRecords + 1, "one slot for the appended record");

extern const char* const productText;          // "VQ3K LITE 1.6B"

// WizardState values (wizardState, savedState).
enum : int32_t {
  MainScreen = 0,
  FolderScreen = 1,
  ConfirmInstall = 2,
  Completed = 3,
  InstallFailed = 4,
  HelpMode = 5,
  AskOverwrite = 6,
  AskRemoveModified = 7,
  InspectScreen = 8,
  DetailsScreen = 9,
  AskUninstallModified = 10,
  ConfirmUninstall = 11,
};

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

struct PayloadBlockRef;   // payload/payload_blocks.h
struct LineKeySet;        // installlist/list_merge.h

// Grouped by owner: only the layer a group names writes its fields (an exception is
// named at its field); any layer may read them.
struct InstallerState {
  // Wizard (ui): the screen shown and the user's answers.
  int32_t wizardState;
  int32_t savedState;
  int32_t helpPage;                // 1 to 10 while in help
  int32_t detailCursor;            // index into entries of the file the details screen shows
  int32_t uninstallModified;

  // Start-up (ui/startup.cpp): set once before the first screen, read-only after. It
  // also takes the buffers below from the allocators (chosenFolder, listText, records,
  // entries); their contents belong to the groups that follow.
  const char* programFilesFolder;
  const char* tempFolder;
  const char* tmpFolder;
  SystemFolders systemFolders;     // the folders no installation may be or contain
  const PayloadBlockRef* payload;  // the kPayloadBlockCount blocks this run installs
  uint32_t payloadLongestName;     // the longest file name in them (PayloadLongestName)

  // The installation folder, shared by design: suggested by the installation list,
  // typed, browsed or offered in the wizard (ui), rewritten by the install procedure
  // (a backslash at each level it creates); extraction installs into it.
  char* chosenFolder;              // kFolderBytes from the TextArena

  // Installation list (installlist).
  uint8_t* listText;               // kListTextBytes from AllocateZeroed
  uint32_t listLength;
  int32_t listChanged;
  const uint8_t* loadedList;       // the list text as this run last loaded or saved it,
  uint32_t loadedListLength;       //   for the save's merge with what other runs wrote since
  uint8_t* listSaveBuffers;        // the save's kListSaveBuffers buffers of kListTextBytes,
                                   //   from AllocateZeroed at the first save
  LineKeySet* listKeySets;         // the lines dropped since the last save, and the
                                   //   save's scratch (list_merge.h), at the first use
  int32_t listFault;               // why the last save or record failed (list_file.h), or 0
  InstallationRecord* records;     // kMaxRecords from the TextArena
  uint32_t recordCount;
  uint32_t currentRecord;          // also stepped by the wizard's inspect screen (ui)
  const char* currentFolder;
  const char* currentDescription;
  int32_t versionNotice;
  int32_t removalRecord;           // also set to -1 by the wizard at each Next (ui)
  int32_t loadedRecord;            // -1 at start
  int8_t statusLetter;
  FileEntry* entries;              // kMaxEntries from the TextArena
  char* entryNames;                // their names: kMaxEntries slots of kEntryNameBytes,
                                   //   from the TextArena at the first load, reused
  uint32_t entryCount;
  uint32_t modifiedCount;
  uint32_t missingCount;
  int32_t removalRefusal;          // why the last removal deleted nothing or not all
                                   //   (RemovalRefusal of inspect_uninstall.h)

  // Extraction (payload): the decoded blocks and the running outcome. The install
  // procedure zeroes extractStatus, filesWritten and bytesWritten at each attempt. The
  // walk through a block's files is the extraction's local value (extract_block.cpp).
  uint8_t* decodedBlocks[3];       // each begins with its header text
  uint32_t decodedLengths[3];      // bytes of each decoded block
  uint32_t headerLengths[3];       // bytes of its header text, before the end mark
  int32_t extractStatus;
  uint32_t filesWritten;
  uint32_t bytesWritten;

  // Install procedure (install).
  int32_t elapsedTime;             // the start time, then the elapsed time, in 1/100 s
  int32_t repairing;               // 1: the payload goes over an earlier installation whose
                                   //   proof failed, deleting nothing on its record's word
  RtlHeldFolder installFolder;     // chosenFolder, held from before the overwrite's proof
                                   //   to the last write of an attempt (held_folder.h)
};

// The values a run starts with: zero, but no record loaded.
constexpr InstallerState InitialInstallerState() {
  InstallerState s{};
  s.loadedRecord = -1;
  return s;
}

extern InstallerState installerState;
