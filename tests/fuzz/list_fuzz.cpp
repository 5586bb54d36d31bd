// Fuzz target: the installation list on arbitrary list texts. Each input is the plain
// text of a list; it is stored as the installer stores it (scrambled, with its
// checksum) in the scratch tree's temp folder, then loaded, parsed, every record's
// entries loaded and inspected, the chosen folder matched, and the list saved back and
// loaded again. The tables and the folder buffer are heap blocks of exactly their fixed
// sizes, so that AddressSanitizer sees any write beyond them.
//
// The folder "C:/inst" holds the list fixture's files (list_fixture.h): A.TXT unchanged,
// README.TXT modified, EMPTY.TXT missing. Reads of paths outside the tree are refused
// as if nothing were there; every other operation must stay inside the tree, and
// nothing may be deleted or created except the list file itself.
// Checked: the counts stay within the tables; every kept record lies inside the list
// text; the saved list holds exactly the kept records' lines, in order.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "format/block_archive.h"
#include "fuzz_support.h"
#include "installlist/inspect_uninstall.h"
#include "installlist/list_file.h"
#include "installlist/record_line.h"
#include "installlist/records.h"
#include "list_fixture.h"
#include "format/list_container.h"
#include "payload/extract_block.h"
#include "state/installer_state.h"
#include "support/reset_state.h"
#include "support/stored_list.h"

namespace {

constexpr char kTempFolder[] = "temp";
constexpr char kListPath[] = "temp/_VQ3KFLI.TMP";
constexpr size_t kMaxInput = 1u << 16;

uint8_t* listText;
InstallationRecord* records;
FileEntry* entries;
char* chosenFolder;

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteList(const uint8_t* text, size_t size) {
  const std::string bytes = ListFileOf(std::string(reinterpret_cast<const char*>(text), size));
  std::ofstream(kListPath, std::ios::binary).write(bytes.data(), bytes.size());
}

// The stored list file's plain text, or "" when there is no valid file.
std::string StoredText() { return StoredListText(ReadFile(kListPath)); }

void FreshState() {
  ResetInstallerState();
  InstallerState& s = installerState;
  std::memset(listText, 0, kListTextBytes);
  std::memset(records, 0, kMaxRecords * sizeof(InstallationRecord));
  std::memset(entries, 0, kMaxEntries * sizeof(FileEntry));
  std::memset(chosenFolder, 0, kFolderBytes);
  s.listText = listText;
  s.records = records;
  s.entries = entries;
  s.chosenFolder = chosenFolder;
  s.tempFolder = kTempFolder;
  s.tmpFolder = kTempFolder;
  s.programFilesFolder = "PF";
}

// The fixture's installation, written by the extraction itself (through the identity
// decoder), so that its files carry exactly the dates the installer gives them.
void InstallFixture() {
  std::string archive;
  for (const ListFixtureFile& f : kListFixtureFiles)
    archive += EntryTextOf(f.name, f.date, static_cast<uint32_t>(std::strlen(f.body)));
  archive += static_cast<char>(kArchiveEndMark);
  for (const ListFixtureFile& f : kListFixtureFiles) archive += f.body;
  FreshState();
  std::filesystem::create_directories(kListFixtureFolder);
  std::strcpy(chosenFolder, kListFixtureFolder);
  ExtractBlock(reinterpret_cast<const uint8_t*>(archive.data()),
               static_cast<uint32_t>(archive.size()), 0);
  if (installerState.extractStatus != 10)
    fuzz::Fail("fixture", std::to_string(installerState.extractStatus));
  std::free(installerState.decodedBlocks[0]);
  std::ofstream(std::string(kListFixtureFolder) + "/README.TXT", std::ios::app) << "changed";
  std::remove((std::string(kListFixtureFolder) + "/EMPTY.TXT").c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartScratch();
  listText = static_cast<uint8_t*>(std::malloc(kListTextBytes));
  records = static_cast<InstallationRecord*>(std::malloc(kMaxRecords * sizeof(InstallationRecord)));
  entries = static_cast<FileEntry*>(std::malloc(kMaxEntries * sizeof(FileEntry)));
  chosenFolder = static_cast<char*>(std::malloc(kFolderBytes));
  fuzz::TrackArenas();
  InstallFixture();
  fuzz::ResetWork(kListFixtureDrive);
  std::filesystem::create_directory(kTempFolder);
  // From here on: looking anywhere, writing only the list file.
  fuzz::AllowOperations(fuzz::Bit(RtlOperation::OpenFile) | fuzz::Bit(RtlOperation::PathExists) |
                        fuzz::Bit(RtlOperation::FileLength) |
                        fuzz::Bit(RtlOperation::GetFileDosTime) |
                        fuzz::Bit(RtlOperation::DeleteFile) | fuzz::Bit(RtlOperation::ReplaceFile));
  fuzz::AllowOpenModes("rb|wb|wbx");
  fuzz::AllowReadsAnywhere(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  InstallerState& s = installerState;
  WriteList(data, size);

  FreshState();
  LoadInstallationList();
  ParseInstallationList();
  if (s.listLength > size) fuzz::Fail("list longer than its file", std::to_string(s.listLength));
  if (s.recordCount > kMaxParsedRecords) fuzz::Fail("too many records", std::to_string(s.recordCount));
  if (std::strlen(chosenFolder) > kMaxFolderLength) fuzz::Fail("folder too long", chosenFolder);
  for (uint32_t k = 0; k < s.recordCount; ++k) {
    const InstallationRecord& r = records[k];
    if (r.lineEnd != 0 && (r.lineStart >= r.lineEnd || r.lineEnd > s.listLength))
      fuzz::Fail("record outside the list", std::to_string(k));
    LoadRecordEntries(static_cast<int32_t>(k));
    if (s.entryCount > kMaxEntries) fuzz::Fail("too many entries", std::to_string(s.entryCount));
    for (uint32_t e = 0; e < s.entryCount; ++e)
      if (entries[e].status < Unchanged || entries[e].status > Missing)
        fuzz::Fail("entry status", std::to_string(entries[e].status));
  }
  MatchChosenFolder();

  // Save and load again: the file holds the kept records first, then only whole lines
  // that the loaded file held (the lines that are no records of ours, kept as they
  // stood), each once.
  // A record line is never written twice: a second equal line is left out.
  std::string kept;
  std::vector<std::string> seen;
  for (uint32_t k = 0; k < s.recordCount; ++k) {
    if (records[k].lineEnd == 0) continue;
    const std::string line(reinterpret_cast<const char*>(listText) + records[k].lineStart,
                           records[k].lineEnd - records[k].lineStart);
    if (std::find(seen.begin(), seen.end(), line) != seen.end()) continue;
    seen.push_back(line);
    kept += line;
  }
  const std::string loaded = s.loadedList ? std::string(reinterpret_cast<const char*>(s.loadedList),
                                                        s.loadedListLength)
                                          : std::string();
  s.listChanged = 1;
  SaveInstallationList();
  const std::string saved = StoredText();
  if (saved.compare(0, kept.size(), kept) != 0)
    fuzz::Fail("saved list does not start with the kept lines", kept);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(saved.data());
  for (uint32_t start = static_cast<uint32_t>(kept.size()), end;
       (end = RecordLineEnd(bytes, static_cast<uint32_t>(saved.size()), start)) != 0; start = end) {
    const std::string line = saved.substr(start, end - start);
    if (loaded.find(line) == std::string::npos) fuzz::Fail("saved a line the file did not hold", line);
    if (std::find(seen.begin(), seen.end(), line) != seen.end()) fuzz::Fail("a line saved twice", line);
    seen.push_back(line);
  }

  std::remove(kListPath);
  fuzz::ReleaseArenasWhenGrown();
  fuzz::CheckNothingOutside();
  return 0;
}
