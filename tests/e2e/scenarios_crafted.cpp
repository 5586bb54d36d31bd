// The list file as outside input (the group CraftedList), on the real exe: the list
// lies in TEMP, where any program of the user can write, so these scenarios write it
// themselves, as such a program could. A record for the Windows folder and one for a
// folder of the user's, each listing real files with their true dates and sizes; a
// folder disguised by spaces and ".."; relative, network and drive-relative folders,
// typed and recorded; a Unix symbolic link placed at the names of the list's scratch
// file; and two records with entry names of about 815 KB stepped through 200 times; a
// folder that another program tries to swap for a link during an uninstall. In each,
// nothing that is not the installer's own is deleted or written, and what the list
// holds of others stays.
#include <cstdio>
#include <string>
#include <vector>

#include "file_hold.h"
#include "format/block_archive.h"
#include "format/record_line.h"
#include "list_view.h"
#include "process_start.h"
#include "steps.h"

// After windows.h, which the driver's headers bring.
#include <psapi.h>

namespace {

using CraftedList = InstallerTest;

// A file of someone else's: its name inside its folder and its bytes.
struct OtherFile {
  std::string name;
  std::string bytes;
};

const std::vector<OtherFile> kUserFiles = {
    {"app.dll", "MZ the user's own program"},
    {"data.cfg", "the user's settings"},
    {"sub\\inner.txt", "the user's notes"},
};

std::string ListFileBytes(const Place& place) {
  std::string bytes;
  return ReadWhole(Join(place.temp, kListFile), &bytes) ? bytes : "(no list file)";
}

// A record line as the installer writes one, for folder with the given entries.
std::string RecordLine(const std::string& folder, const std::string& entries) {
  return RecordLineOf(kProduct, folder, entries);
}

// The entries "name date size " of files in folder, with the date and size that anybody
// can read from the files themselves.
bool EntriesOf(Suite& suite, const std::string& folder, const std::vector<std::string>& names,
               std::string* entries) {
  entries->clear();
  for (const std::string& name : names) {
    const std::string path = Join(folder, name);
    std::string bytes;
    uint16_t date = 0, time = 0;
    if (!Expect(suite, ReadWhole(path, &bytes) && FileDosTime(path, &date, &time), "read " + path)) return false;
    *entries += EntryTextOf(name, date, static_cast<uint32_t>(bytes.size()));
  }
  return true;
}

// Makes the files in folder; their names, for EntriesOf.
std::vector<std::string> MakeFiles(Suite& suite, const std::string& folder, const std::vector<OtherFile>& files) {
  std::vector<std::string> names;
  for (const OtherFile& file : files) {
    const std::string path = Join(folder, file.name);
    MakeFolders(path.substr(0, path.rfind('\\')));
    Expect(suite, WriteWhole(path, file.bytes), "write " + path);
    names.push_back(file.name);
  }
  return names;
}

// Every file is where it was, with its bytes.
void ExpectIntact(Suite& suite, const std::string& folder, const std::vector<OtherFile>& files,
                  const std::string& when) {
  for (const OtherFile& file : files) {
    const std::string path = Join(folder, file.name);
    std::string bytes;
    Expect(suite, ReadWhole(path, &bytes) && bytes == file.bytes, when + ": " + path + " keeps its bytes");
  }
}

// From a question or the confirm screen: Yes to each question the installer asks (the
// overwrite, the modified files), until the confirm screen shows. False, reported, when
// it does not.
bool AnswerYesUntilConfirm(Suite& suite, InstallerRun& run) {
  constexpr int kMostQuestions = 3;
  for (int asked = 0; asked <= kMostQuestions; ++asked) {
    std::string label;
    if (!ExpectWithin(suite, "a question or the confirm screen", [&](std::string* seen) {
          label = ControlText(run, kLabel1);
          *seen = "\"" + label + "\"";
          return label == kOverwrite || label == kModifiedQuestion || label == kConfirmLabel;
        }))
      return false;
    if (label == kConfirmLabel) return true;
    if (!Press(suite, run, kButton3)) return false;   // Yes
    // The next screen shows before the next look: wait until this question is gone.
    ExpectWithin(suite, "the question answered", [&](std::string* seen) {
      *seen = "\"" + ControlText(run, kLabel1) + "\"";
      return ControlText(run, kLabel1) != label;
    });
  }
  return Expect(suite, false, "the confirm screen after at most three questions");
}

// A crafted record for the Windows folder, listing win.ini and system32\notepad.exe with
// their real dates and sizes: the installer never shows it (the main screen is that of
// no installation, Inspect disabled), and at Exit the list file keeps its bytes and the
// files theirs.
TEST_F(CraftedList, CraftedWindowsRecord) {
  char windows[MAX_PATH];
  if (!Expect(suite, GetWindowsDirectoryA(windows, sizeof windows) > 0, "the Windows folder")) return;
  const std::vector<std::string> names = {"win.ini", "system32\\notepad.exe"};
  std::vector<OtherFile> files;
  for (const std::string& name : names) {
    OtherFile file{name, ""};
    if (!Expect(suite, ReadWhole(Join(windows, name), &file.bytes), "read " + name)) return;
    files.push_back(file);
  }
  std::string entries;
  if (!EntriesOf(suite, windows, names, &entries)) return;
  if (!Expect(suite, WriteList(place.temp, RecordLine(windows, entries)), "list file written")) return;
  const std::string list = ListFileBytes(place);

  if (!Launch()) return;
  ExpectScreen(suite, run, kProduct, kNoInstallation, false);
  ExpectButtons(suite, run, kMainButtons);
  Shoot(suite, run, "windows-record-not-shown");
  if (CloseWith(suite, run, kButton4))
    Expect(suite, ListFileBytes(place) == list, "the list file keeps its bytes after Exit");
  ExpectIntact(suite, windows, files, "after Exit");
}

// A crafted record for a folder of the user's whose files match by date and size: the
// installer cannot prove the installation its own (no VQ3K.EXE stamped with the folder),
// so Uninstall deletes nothing and reports the failure, and the record stays; an
// overwrite of that folder fails as for a folder that is not empty, deleting nothing.
TEST_F(CraftedList, CraftedUserFolderRecord) {
  const std::string victim = Join(place.root, "vq3k-victim");
  const std::vector<std::string> names = MakeFiles(suite, victim, kUserFiles);
  std::string entries;
  if (!EntriesOf(suite, victim, names, &entries)) return;
  if (!Expect(suite, WriteList(place.temp, RecordLine(victim, entries)), "list file written")) return;
  const std::string list = ListFileBytes(place);

  if (Launch()) {
    ExpectScreen(suite, run, kProduct, kSameVersion, false);
    if (!InspectRecordOf(suite, run, victim)) return Abandon(run);
    // sub\inner.txt is a name the installer never writes, so never opens: missing.
    ExpectControlText(suite, run, kLabel1, "Installation inspected, 0 file(s) found modified and 1 missing",
                      "the inspection");
    if (!Press(suite, run, kButton3)) return Abandon(run);   // Uninstall
    std::string label;
    ExpectWithin(suite, "the uninstall question or confirmation", [&](std::string* seen) {
      label = ControlText(run, kLabel1);
      *seen = "\"" + label + "\"";
      return label == kConfirmUninstall || label == kModifiedQuestion;
    });
    if (label == kModifiedQuestion && Press(suite, run, kButton3))   // Yes
      ExpectControlText(suite, run, kLabel1, kConfirmUninstall, "confirm uninstall");
    if (!Press(suite, run, kButton3)) return Abandon(run);   // Finish
    ExpectScreen(suite, run,
                 std::string(kNotRemoved) +
                     "\nVQ3K.EXE is missing: install again into this folder, then uninstall",
                 Description(victim).c_str(), false);
    Shoot(suite, run, "uninstall-refused");
    ExpectIntact(suite, victim, kUserFiles, "after Uninstall");
    if (CloseWith(suite, run, kButton4))
      Expect(suite, ListFileBytes(place) == list, "after Uninstall, the record stays in the list file as it was");
  }

  InstallerRun next;
  if (!Start(suite, next, place, EnvironmentOf(place))) return;
  if (!InstallInto(suite, next, victim, false)) return Abandon(next);
  if (!ExpectScreen(suite, next, kOverwrite, victim.c_str(), false)) return Abandon(next);
  if (!AnswerYesUntilConfirm(suite, next) || !Press(suite, next, kButton3)) return Abandon(next);   // Finish
  ExpectScreen(suite, next, kFolderNotEmpty, victim.c_str(), false);
  Shoot(suite, next, "overwrite-refused");
  ExpectIntact(suite, victim, kUserFiles, "after the overwrite");
  if (CloseWith(suite, next, kButton4))
    Expect(suite, ListFileBytes(place) == list, "after the overwrite, the record stays in the list file as it was");
}

// A record whose folder shows as "...\pf\qolm\VQ3K" and, after 150 spaces, climbs by
// ".." to a folder of the user's: the installer takes it for no installation (no
// same-version notice) and suggests its default folder; installing there, answering
// as the screens ask, never touches the user's files, and the crafted line stays.
TEST_F(CraftedList, DisguisedFolder) {
  const std::string victim = Join(place.root, "vq3k-victim2");
  const std::vector<OtherFile> files(kUserFiles.begin(), kUserFiles.begin() + 2);
  const std::vector<std::string> names = MakeFiles(suite, victim, files);
  const std::string shown = Join(place.root, "pf\\qolm\\VQ3K");
  MakeFolders(shown);
  const std::string disguised = shown + std::string(150, ' ') + "\\..\\..\\..\\vq3k-victim2";
  std::string entries;
  if (!EntriesOf(suite, victim, names, &entries)) return;
  const std::string line = RecordLine(disguised, entries);
  if (!Expect(suite, WriteList(place.temp, line), "list file written")) return;
  const std::string suggested = SuggestedFolder();
  RemoveTree(suggested);   // an installation left there by an earlier, failed run

  if (!Launch()) return;
  ExpectScreen(suite, run, kProduct, kNoInstallation, false);
  ExpectButtons(suite, run, kMainButtons);
  if (!Press(suite, run, kButton3)) return Abandon(run);   // Install
  ExpectScreen(suite, run, kFolderLabel, suggested.c_str(), true);
  Shoot(suite, run, "default-suggested");
  if (!Press(suite, run, kButton3)) return Abandon(run);   // Next, with the folder shown
  if (!AnswerYesUntilConfirm(suite, run) || !Press(suite, run, kButton3)) return Abandon(run);   // Finish
  if (Completed(suite, run)) ExpectCompletion(suite, run, suggested);
  ExpectIntact(suite, victim, files, "after the installation");
  Expect(suite, CountEntries(victim) == static_cast<int>(files.size()), "nothing added to " + victim);
  if (CloseWith(suite, run, kButton3)) {   // OK
    const ListView list = ReadList(Widen(place.temp));
    Expect(suite, RecordsFolder(list, suggested), "the list records " + suggested + "; found " + Describe(list));
    Expect(suite, list.text.find(line) != std::string::npos, "the crafted line stays in the list word for word");
  }
  ExpectIntact(suite, victim, files, "after closing");
  RemoveTree(suggested);
}

// Folders that name no single drive folder: relative, a network share, drive-relative.
const char* const kForeignFolders[] = {"VQ3K-rel", "\\\\host\\share\\VQ3K", "C:VQ3K"};

// Typed, each is refused at Next with the folder-name message and nothing is written;
// recorded, none is shown, and an installation's save keeps each line word for word.
TEST_F(CraftedList, ForeignFolders) {
  const Place typed = OtherPlace("typed");
  RemoveTree("C:\\VQ3K");   // where "C:VQ3K" would land from C:'s current folder
  if (Start(suite, run, typed, EnvironmentOf(typed))) {
    if (!Press(suite, run, kButton3)) return Abandon(run);   // Install
    ExpectControlText(suite, run, kLabel1, kFolderLabel, "the folder screen");
    bool refused = true;
    for (const char* folder : kForeignFolders) {
      TypeText(run, kEdit1, folder);
      if (!ExpectControlText(suite, run, kEdit1, folder, "the folder typed")) return Abandon(run);
      if (!Press(suite, run, kButton3)) return Abandon(run);   // Next
      refused = ExpectScreen(suite, run, RejectedBecause(kNotAbsoluteReason), folder, true) &&
                ExpectButtons(suite, run, kFolderButtons);
      if (!refused) break;
    }
    if (refused) {
      Shoot(suite, run, "foreign-refused");
      CloseWith(suite, run, kButton4);
    } else {
      Abandon(run);
    }
  }
  ExpectPath(suite, Join(typed.current, "VQ3K-rel"), false, "no folder made in the current folder");
  ExpectPath(suite, "C:\\VQ3K", false, "no folder made at C:\\VQ3K");
  ExpectPath(suite, Join(typed.temp, kListFile), false, "no list file");

  const Place recorded = OtherPlace("recorded");
  // The relative folder exists from the installer's current folder: were it taken, it
  // would show as an installation.
  MakeFolders(Join(recorded.current, "VQ3K-rel"));
  std::vector<std::string> lines;
  std::string text;
  for (const char* folder : kForeignFolders) {
    lines.push_back(RecordLine(folder, "app.dll 23759 21 "));
    text += lines.back();
  }
  if (!Expect(suite, WriteList(recorded.temp, text), "list file written")) return;
  InstallerRun next;
  if (!Start(suite, next, recorded, EnvironmentOf(recorded))) return;
  ExpectScreen(suite, next, kProduct, kNoInstallation, false);
  ExpectButtons(suite, next, kMainButtons);
  Shoot(suite, next, "foreign-not-shown");
  const std::string mine = Join(recorded.root, "VQ3K");
  if (!InstallInto(suite, next, mine, false) || !Completed(suite, next)) return Abandon(next);
  if (!CloseWith(suite, next, kButton3)) return;   // OK
  const ListView list = ReadList(Widen(recorded.temp));
  Expect(suite, RecordsFolder(list, mine), "the list records " + mine + "; found " + Describe(list));
  for (const std::string& line : lines)
    Expect(suite, list.text.find(line) != std::string::npos, "kept word for word: " + line.substr(0, line.size() - 2));
}

// The Unix path of a Windows path (through Wine's own kernel32 export), or "" when the
// driver does not run under Wine.
std::string UnixPathOf(const std::string& path) {
  using ToUnix = char*(CDECL*)(LPCWSTR);
  const auto toUnix = reinterpret_cast<ToUnix>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return "";
  char* unixPath = toUnix(Widen(path).c_str());
  if (!unixPath) return "";
  const std::string result = unixPath;
  HeapFree(GetProcessHeap(), 0, unixPath);
  return result;
}

// Runs a program of the system (ln, rm) on Unix paths, which Wine starts as a Unix
// process: it gives no handle to wait on, so the caller waits for what it does to show.
bool StartUnixTool(Suite& suite, const std::string& name, const std::string& arguments) {
  std::string tool;
  for (const char* folder : {"Z:\\bin\\", "Z:\\usr\\bin\\"})
    if (tool.empty() && Exists(folder + name)) tool = folder + name;
  if (!Expect(suite, !tool.empty(), "the system's " + name)) return false;
  ProcessStart start;
  start.exePath = Widen(tool);
  start.commandLine = Widen(name + " " + arguments);
  PROCESS_INFORMATION process{};
  std::string problem;
  if (!Expect(suite, StartProcess(start, &process, &problem), name + " starts: " + problem)) return false;
  if (process.hProcess) CloseHandle(process.hProcess);
  if (process.hThread) CloseHandle(process.hThread);
  return true;
}

// The Unix path of linkPath (in an existing folder): its folder's, and its own name, so
// that a link there is named and not followed.
std::string UnixLinkPathOf(const std::string& linkPath) {
  const size_t cut = linkPath.rfind('\\');
  const std::string unixFolder = UnixPathOf(linkPath.substr(0, cut));
  return unixFolder.empty() ? "" : unixFolder + "/" + linkPath.substr(cut + 1);
}

// Places a Unix symbolic link at linkPath (in an existing folder) to target, with the
// system's ln, and waits until the link shows. Under Wine it shows as a plain file.
bool PlaceUnixLink(Suite& suite, const std::string& target, const std::string& linkPath) {
  const std::string unixTarget = UnixPathOf(target);
  const std::string unixLink = UnixLinkPathOf(linkPath);
  if (!Expect(suite, !unixTarget.empty() && !unixLink.empty(), "Unix paths of " + target + " and " + linkPath))
    return false;
  return StartUnixTool(suite, "ln", "-s \"" + unixTarget + "\" \"" + unixLink + "\"") &&
         ExpectPath(suite, linkPath, true, "the link at " + linkPath);
}

// Removes the link at linkPath with the system's rm, and waits until it is gone. Wine's
// own DeleteFile would delete the file the link names, and shows no link whose target is
// gone, so the links go this way while their targets are there.
bool RemoveUnixLink(Suite& suite, const std::string& linkPath) {
  const std::string unixLink = UnixLinkPathOf(linkPath);
  if (!Expect(suite, !unixLink.empty(), "the Unix path of " + linkPath)) return false;
  return StartUnixTool(suite, "rm", "-f \"" + unixLink + "\"") &&
         ExpectPath(suite, linkPath, false, "the link at " + linkPath + " removed");
}

// Links to files of the user's placed in TEMP at the scratch names of the list's save
// (this run's first name, and the one name that every run once used) before the
// installer saves: the installation completes, the list holds its record, and each
// victim keeps its bytes and its place; the links stay where they were put.
TEST_F(CraftedList, LinkAtScratchName) {
  const std::vector<OtherFile> victims = {{"letter.txt", "the user's letter"}, {"notes.txt", "the user's notes"}};
  const std::string victimFolder = Join(place.root, "victims");
  MakeFiles(suite, victimFolder, victims);

  if (!Launch()) return;
  char scratch[64];
  snprintf(scratch, sizeof scratch, kListScratchFormat, static_cast<unsigned>(GetProcessId(run.process.hProcess)), 0u);
  const std::string links[] = {Join(place.temp, scratch), Join(place.temp, "_VQ3KFLI.NEW")};
  for (size_t i = 0; i < 2; ++i)
    if (!PlaceUnixLink(suite, Join(victimFolder, victims[i].name), links[i])) return Abandon(run);
  const std::string folder = Join(place.root, "VQ3K");
  if (!InstallInto(suite, run, folder, false) || !Completed(suite, run)) return Abandon(run);
  ExpectCompletion(suite, run, folder);
  ExpectIntact(suite, victimFolder, victims, "after the installation");
  if (!CloseWith(suite, run, kButton3)) return;   // OK: the save at close
  const ListView list = ReadList(Widen(place.temp));
  Expect(suite, RecordsFolder(list, folder), "the list records " + folder + "; found " + Describe(list));
  ExpectIntact(suite, victimFolder, victims, "after closing");
  Expect(suite, CountEntries(victimFolder) == 2, "the victims' folder holds its two files");
  for (const std::string& link : links) ExpectPath(suite, link, true, "the link stays at " + link);
  ExpectInstalledFiles(suite, folder);
  for (const std::string& link : links) RemoveUnixLink(suite, link);
  ExpectIntact(suite, victimFolder, victims, "after the links are removed");
}

// Another program tries to swap the installation folder for a link to a folder of its
// own while the installer removes it: it waits until the proof has been read and the
// first file is gone (the installer then waits on a file that a holder keeps open,
// which stretches the moment), renames the folder away and would put a link in its
// place. The installer holds the folder from before its proof to its last delete: the
// rename fails with a sharing violation, the other folder's file of the same name keeps
// its bytes, and once the hold on the file ends the uninstall completes.
// The entry names of the list's one record, in the order of its line (the order an
// uninstall deletes them in), the compiler executable left out.
std::vector<std::string> RecordedNames(const Place& place) {
  const ListView list = ReadList(Widen(place.temp));
  std::vector<std::string> names;
  const size_t quote = list.text.find('"', list.text.find('"') + 1);
  if (!list.intact || quote == std::string::npos) return names;
  size_t at = quote + 2;
  for (int field = 0; at < list.text.size() && list.text[at] != '*'; ++field) {
    const size_t end = list.text.find(' ', at);
    if (end == std::string::npos) break;
    const std::string token = list.text.substr(at, end - at);
    if (field % 3 == 0 && token != "VQ3K.EXE") names.push_back(token);
    at = end + 1;
  }
  return names;
}

TEST_F(CraftedList, SwapAfterTheProof) {
  const std::string folder = Join(place.root, "VQ3K");
  const std::string other = Join(place.root, "other");
  if (!InstallFresh(suite, place, folder)) return;
  const std::vector<std::string> names = RecordedNames(place);
  if (!Expect(suite, names.size() >= 2, "the record's entries")) return;
  const std::string first = names.front();
  const std::string last = names.back();
  const std::vector<OtherFile> decoys = {{first, "another program's first"},
                                         {last, "another program's last"}};
  MakeFiles(suite, other, decoys);

  if (!Launch()) return;
  if (!Press(suite, run, kButton2)) return Abandon(run);   // Inspect
  ExpectControlText(suite, run, kLabel1, "Installation inspected, status OK", "inspected");
  FileHold hold;
  std::string problem;
  if (!Expect(suite, HoldFile(suite.driverExe, Join(folder, last), &hold, &problem),
              "the last file held: " + problem))
    return Abandon(run);
  if (!Press(suite, run, kButton3)) return Abandon(run);   // Uninstall
  ExpectControlText(suite, run, kLabel1, kConfirmUninstall, "confirm uninstall");
  // Finish, without waiting for the handler: the uninstall runs inside it.
  if (!Expect(suite, ClickAndGoOn(run, kButton3), "Finish clicked")) return Abandon(run);
  ExpectPath(suite, Join(folder, first), false, "the first file deleted");
  const std::string away = Join(place.root, "away");
  const BOOL renamed = MoveFileExA(folder.c_str(), away.c_str(), 0);
  const DWORD error = renamed ? 0 : GetLastError();
  if (renamed) PlaceUnixLink(suite, other, folder);   // the swap the hold must prevent
  Expect(suite, !renamed && error == ERROR_SHARING_VIOLATION,
         "the rename is refused while the installer holds the folder (error " + std::to_string(error) + ")");
  Expect(suite, ReleaseFile(&hold), "the holder lets the file go");
  ExpectControlText(suite, run, kLabel1, kRemoved, "the uninstall completes");
  ExpectIntact(suite, other, decoys, "after the uninstall");
  ExpectPath(suite, folder, false, "the installation folder is gone");
  CloseWith(suite, run, kButton4);
}

// A real installation loses its VQ3K.EXE (a scanner's quarantine, a user's delete).
// Uninstall refuses and says what to do; the folder is not suggested any more; the user
// types it and installs again: every file is there, and Uninstall then removes the
// installation completely.
TEST_F(CraftedList, RepairALostExecutable) {
  const std::string folder = Join(place.root, "VQ3K");
  if (!InstallFresh(suite, place, folder)) return;
  Expect(suite, DeleteFileA(Join(folder, "VQ3K.EXE").c_str()) != 0, "VQ3K.EXE deleted");

  if (!Launch()) return;
  if (!Press(suite, run, kButton2)) return Abandon(run);   // Inspect
  if (!Press(suite, run, kButton3)) return Abandon(run);   // Uninstall
  ExpectControlText(suite, run, kLabel1, kConfirmUninstall, "confirm uninstall");
  if (!Press(suite, run, kButton3)) return Abandon(run);   // Finish
  ExpectControlText(suite, run, kLabel1,
                    std::string(kNotRemoved) +
                        "\nVQ3K.EXE is missing: install again into this folder, then uninstall",
                    "the refusal says why");
  Shoot(suite, run, "refused-with-reason");
  if (!Press(suite, run, kButton2)) return Abandon(run);   // Back
  if (!InstallInto(suite, run, folder, false)) return Abandon(run);
  ExpectControlText(suite, run, kLabel1, kOverwrite, "the overwrite question");
  if (!AnswerYesUntilConfirm(suite, run) || !Press(suite, run, kButton3)) return Abandon(run);
  if (!Completed(suite, run)) return Abandon(run);
  ExpectCompletion(suite, run, folder);
  ExpectInstalledFiles(suite, folder);
  if (!CloseWith(suite, run, kButton3)) return;

  if (!Launch()) return;
  if (!Press(suite, run, kButton2)) return Abandon(run);   // Inspect
  ExpectControlText(suite, run, kLabel1, "Installation inspected, status OK", "the repaired installation");
  if (!Press(suite, run, kButton3)) return Abandon(run);   // Uninstall
  ExpectControlText(suite, run, kLabel1, kConfirmUninstall, "confirm uninstall");
  if (!Press(suite, run, kButton3)) return Abandon(run);   // Finish
  ExpectControlText(suite, run, kLabel1, kRemoved, "removed completely");
  ExpectPath(suite, folder, false, "the folder is gone");
  if (CloseWith(suite, run, kButton4))
    ExpectPath(suite, Join(place.temp, kListFile), false, "no list file once nothing is recorded");
}

// The memory the installer's process has taken, in bytes: its working set and its
// private bytes. False when the system does not say.
bool ProcessMemory(const InstallerRun& run, SIZE_T* workingSet, SIZE_T* privateBytes) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(run.process.hProcess, &counters, sizeof counters)) return false;
  *workingSet = counters.WorkingSetSize;
  *privateBytes = counters.PagefileUsage;
  return *workingSet > 0;
}

// Two records whose entry names are about 815 KB each, stepped through with << and >>
// 200 times: the installer's memory does not grow (each step would take another copy of
// the name if names were copied afresh; 200 steps, some 160 MB).
TEST_F(CraftedList, HugeNamesWalk) {
  constexpr size_t kNameBytes = 815000;
  constexpr int kSteps = 200;
  constexpr SIZE_T kMostGrowth = 8u << 20;   // under ten steps' worth of names
  std::string text;
  for (const char* name : {"huge-a", "huge-b"}) {
    MakeFolders(Join(place.root, name));
    text += RecordLine(Join(place.root, name), std::string(kNameBytes, 'N') + " 23759 1 ");
  }
  if (!Expect(suite, WriteList(place.temp, text), "list file written")) return;

  if (!Launch()) return;
  if (!Press(suite, run, kButton2)) return Abandon(run);   // Inspect
  if (!ExpectControlText(suite, run, kButton2, "Back", "the inspect screen")) return Abandon(run);
  // One step: << or >>, whichever the record shown offers, and the other record shows.
  auto step = [&]() {
    const std::string shown = ControlText(run, kEdit1);
    if (!Press(suite, run, IsEnabled(run, kButton5) ? kButton5 : kButton6)) return false;
    return ExpectWithin(suite, "the other record after \"" + shown.substr(0, 80) + "\"", [&](std::string* now) {
      *now = ControlText(run, kEdit1).substr(0, 80);
      return ControlText(run, kEdit1) != shown;
    });
  };
  // Both records visited once before the first measure.
  if (!step() || !step()) return Abandon(run);
  SIZE_T setBefore = 0, privateBefore = 0;
  if (!Expect(suite, ProcessMemory(run, &setBefore, &privateBefore), "the installer's memory can be measured"))
    return Abandon(run);
  for (int i = 0; i < kSteps; ++i)
    if (!step()) return Abandon(run);
  SIZE_T setAfter = 0, privateAfter = 0;
  ProcessMemory(run, &setAfter, &privateAfter);
  printf("  memory [%s]: working set %lu -> %lu KB, private %lu -> %lu KB over %d steps\n", suite.scenario.c_str(),
         static_cast<unsigned long>(setBefore >> 10), static_cast<unsigned long>(setAfter >> 10),
         static_cast<unsigned long>(privateBefore >> 10), static_cast<unsigned long>(privateAfter >> 10), kSteps);
  fflush(stdout);
  Expect(suite, setAfter < setBefore + kMostGrowth, "the working set does not grow by 8 MB or more");
  Expect(suite, privateAfter < privateBefore + kMostGrowth, "the private bytes do not grow by 8 MB or more");
  CloseWith(suite, run, kButton4);
}

}  // namespace
