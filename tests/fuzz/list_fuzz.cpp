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
// text; the saved list holds the loaded lines in their order: each kept record once,
// no record twice, every line that is no record as it stood.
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
#include "ui/installer_state.h"
#include "support/reset_state.h"
#include "support/stored_list.h"

namespace {

constexpr char kTempFolder[] = "temp";
const std::string kListPath = std::string("temp/") + kListFileName;
constexpr size_t kMaxInput = 1u << 16;

RunStorage* storage;   // the run's buffers, taken once

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteList(const uint8_t* text, size_t size) {
  const std::string bytes = ListFileOf(std::string(reinterpret_cast<const char*>(text), size));
  std::ofstream(kListPath, std::ios::binary).write(bytes.data(), bytes.size());
}

// The stored list file's plain text, or "" when there is no valid file.
std::string StoredText() { return StoredListText(ReadFile(kListPath.c_str())); }

void FreshState() {
  ResetInstallerState();
  InstallerState& s = installerState;
  storage->AttachTo(s);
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
  std::strcpy(installerState.chosenFolder, kListFixtureFolder);
  ExtractBlock(installerState, installerState.chosenFolder,
               reinterpret_cast<const uint8_t*>(archive.data()),
               static_cast<uint32_t>(archive.size()), 0);
  if (installerState.extractStatus != 10)
    fuzz::Fail("fixture", std::to_string(installerState.extractStatus));
  std::free(installerState.decodedBlocks[0]);
  std::ofstream(std::string(kListFixtureFolder) + "/README.TXT", std::ios::app) << "changed";
  std::remove((std::string(kListFixtureFolder) + "/EMPTY.TXT").c_str());
}

// The lines of a list text, split by the installer's own rule.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (uint32_t start = 0, end; (end = RecordLineEnd(bytes, static_cast<uint32_t>(text.size()), start)) != 0;
       start = end)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// Whether a line is a record of ours by the parse's rule (else it is kept as it stands).
bool IsRecordLine(const std::string& line) {
  RecordFolder folder{};
  return FindRecordFolder(reinterpret_cast<const uint8_t*>(line.data()), 0, static_cast<uint32_t>(line.size()),
                          installerState.systemFolders, &folder);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartScratch();
  storage = new RunStorage;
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
  LoadInstallationList(installerState);
  ParseInstallationList(installerState);
  if (s.listLength > size) fuzz::Fail("list longer than its file", std::to_string(s.listLength));
  if (s.recordCount > kMaxParsedRecords) fuzz::Fail("too many records", std::to_string(s.recordCount));
  if (std::strlen(s.chosenFolder) > kMaxFolderLength) fuzz::Fail("folder too long", s.chosenFolder);
  for (uint32_t k = 0; k < s.recordCount; ++k) {
    const InstallationRecord& r = s.records[k];
    if (r.lineEnd != 0 && (r.lineStart >= r.lineEnd || r.lineEnd > s.listLength))
      fuzz::Fail("record outside the list", std::to_string(k));
    LoadRecordEntries(installerState, static_cast<int32_t>(k));
    if (s.entryCount > kMaxEntries) fuzz::Fail("too many entries", std::to_string(s.entryCount));
    for (uint32_t e = 0; e < s.entryCount; ++e)
      if (s.entries[e].status < Unchanged || s.entries[e].status > Missing)
        fuzz::Fail("entry status", std::to_string(s.entries[e].status));
  }
  MatchChosenFolder(installerState);

  // Save and load again: the file holds the loaded file's lines in their order, less the
  // records this run dropped (their folders are gone); a record line once however often
  // it stood, each kept record among them; every line that is no record of ours as
  // often as it stood (an input is far below the file's limits, so none gives way); at
  // most the records a start-up reads.
  std::vector<std::string> kept;
  for (uint32_t k = 0; k < s.recordCount; ++k) {
    const InstallationRecord& r = s.records[k];
    if (r.lineEnd == 0) continue;
    const std::string line(reinterpret_cast<const char*>(s.listText) + r.lineStart,
                           r.lineEnd - r.lineStart);
    if (std::find(kept.begin(), kept.end(), line) == kept.end()) kept.push_back(line);
  }
  const std::string loaded = s.loadedList ? std::string(reinterpret_cast<const char*>(s.loadedList),
                                                        s.loadedListLength)
                                          : std::string();
  s.listChanged = 1;
  SaveInstallationList(installerState);
  const std::vector<std::string> savedLines = LinesOf(StoredText());
  const std::vector<std::string> loadedLines = LinesOf(loaded);
  size_t at = 0;
  for (const std::string& line : savedLines) {
    while (at < loadedLines.size() && loadedLines[at] != line) ++at;
    if (at == loadedLines.size()) fuzz::Fail("saved a line the file did not hold there", line);
    ++at;
  }
  std::vector<std::string> savedRecords;
  for (const std::string& line : savedLines) {
    if (!IsRecordLine(line)) continue;
    if (std::find(savedRecords.begin(), savedRecords.end(), line) != savedRecords.end())
      fuzz::Fail("a record line saved twice", line);
    savedRecords.push_back(line);
  }
  if (savedRecords.size() > kMaxParsedRecords) fuzz::Fail("too many records saved", std::to_string(savedRecords.size()));
  for (const std::string& line : kept)
    if (std::find(savedRecords.begin(), savedRecords.end(), line) == savedRecords.end())
      fuzz::Fail("a kept record not saved", line);
  const auto foreign = [](const std::vector<std::string>& lines) {
    std::vector<std::string> others;
    for (const std::string& line : lines)
      if (!IsRecordLine(line)) others.push_back(line);
    return others;
  };
  if (foreign(savedLines) != foreign(loadedLines)) fuzz::Fail("a line that is no record was lost", loaded);

  std::remove(kListPath.c_str());
  fuzz::ReleaseArenasWhenGrown();
  fuzz::CheckNothingOutside();
  return 0;
}
