// The installation records on the real exe (the groups Records and TwoAtOnce): an
// uninstall after the installation folder was deleted by hand, a second overwrite
// attempt in the same run while a read-only file of the earlier installation stays, two
// installers open at once with the same TEMP, closed in either order, and a list
// stuffed with other programs' lines up to 100 bytes below its limit. Each scenario
// makes its own folders and can run alone.
#include <string>
#include <vector>

#include "installlist/list_file.h"
#include "list_view.h"
#include "format/list_container.h"
#include "steps.h"

namespace {

using Records = InstallerTest;

std::string ListFileBytes(const Place& place) {
  std::string bytes;
  return ReadWhole(Join(place.temp, kListFile), &bytes) ? bytes : "(no list file)";
}

// The list file holds the same bytes as before (read after the window's process ended,
// so the save at close is done).
void ExpectListUnchanged(Suite& suite, const Place& place, const std::string& before) {
  Expect(suite, ListFileBytes(place) == before, "the record stays in the list file as it was");
}

// The installed folder deleted by hand between Inspect and Uninstall: nothing can be
// tried, the screen reports the failure instead of the earlier inspection, Uninstall is
// not offered again, and the record stays in the list.
TEST_F(Records, FolderDeletedByHand) {
  const std::string folder = Join(place.root, "VQ3K");
  if (!InstallFresh(suite, place, folder)) return;
  const std::string list = ListFileBytes(place);

  if (!Launch()) return;
  if (!Press(suite, run, kButton2)) return Abandon(run);   // Inspect
  ExpectControlText(suite, run, kLabel1, kStatusOk, "inspection before the deletion");
  Expect(suite, RemoveTree(folder), "folder deleted by hand");
  if (!Press(suite, run, kButton3)) return Abandon(run);   // Uninstall
  ExpectControlText(suite, run, kLabel1, kConfirmUninstall, "confirm uninstall");
  if (!Press(suite, run, kButton3)) return Abandon(run);   // Finish
  ExpectScreen(suite, run, kNotRemoved, Description(folder).c_str(), false);
  ExpectButtons(suite, run, "Details-|Back+|Uninstall-|Exit+|<<-|>>-");
  Shoot(suite, run, "not-removed");
  if (!CloseWith(suite, run, kButton4)) return;
  ExpectListUnchanged(suite, place, list);
}

// A read-only file of the earlier installation: the overwrite cannot delete it, so the
// folder is not empty and the record is kept. Back, Next, Yes, Finish again in the same
// run: the second attempt looks at the files again, fails the same way and still keeps
// the record; the next run inspects what is left (that file and VQ3K.EXE, which stays
// while a file of the installation stays; the rest missing).
TEST_F(Records, SecondAttemptKeepsTheRecord) {
  const std::string folder = Join(place.root, "VQ3K");
  if (!InstallFresh(suite, place, folder)) return;
  const std::string list = ListFileBytes(place);
  const std::string kept = Join(folder, LastTextFile(suite).name);
  if (!Expect(suite, SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_READONLY) != 0, "read-only " + kept)) return;

  if (Launch()) {
    for (int attempt = 1; attempt <= 2; ++attempt) {
      const std::string which = attempt == 1 ? "first attempt: " : "second attempt: ";
      if (attempt == 1) {
        if (!InstallInto(suite, run, folder, false)) break;
      } else {
        if (!Press(suite, run, kButton2)) break;   // Back to the folder screen
        if (!ExpectScreen(suite, run, kFolderLabel, folder.c_str(), true)) break;
        if (!Press(suite, run, kButton3)) break;   // Next
      }
      if (!ExpectScreen(suite, run, kOverwrite, folder.c_str(), false)) break;
      if (!Press(suite, run, kButton3)) break;     // Yes
      if (!ExpectControlText(suite, run, kLabel1, kConfirmLabel, which + "confirm screen")) break;
      if (!Press(suite, run, kButton3)) break;     // Finish
      ExpectScreen(suite, run, kFolderNotEmpty, folder.c_str(), false);
      Expect(suite, Exists(kept), which + "the read-only file stays");
    }
    Shoot(suite, run, "second-attempt");
    if (CloseWith(suite, run, kButton4)) ExpectListUnchanged(suite, place, list);
  }

  InstallerRun next;
  if (Start(suite, next, place, EnvironmentOf(place))) {
    if (Press(suite, next, kButton2)) {
      ExpectScreen(suite, next,
                   "Installation inspected, 0 file(s) found modified and " +
                       std::to_string(suite.product.size() - 2) + " missing",
                   Description(folder).c_str(), false);
    }
    CloseWith(suite, next, kButton4);
  }
  Expect(suite, SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_NORMAL) != 0, "made writable: " + kept);
}

// The records the inspect screen shows, from the current one down to the first: the
// description and status text of each. Each step waits for the next record to show.
std::vector<std::pair<std::string, std::string>> InspectEveryRecord(Suite& suite, InstallerRun& run) {
  std::vector<std::pair<std::string, std::string>> seen;
  if (!Press(suite, run, kButton2)) return seen;
  if (!ExpectWithin(suite, "the inspect screen", [&](std::string* now) {
        *now = ControlText(run, kButton2);
        return *now == "Back";
      }))
    return seen;
  for (;;) {
    seen.emplace_back(ControlText(run, kEdit1), ControlText(run, kLabel1));
    if (!IsEnabled(run, kButton5) || seen.size() > 10 || !Press(suite, run, kButton5)) break;
    const std::string previous = seen.back().first;
    if (!ExpectWithin(suite, "the record before " + previous, [&](std::string* now) {
          *now = ControlText(run, kEdit1);
          return *now != previous;
        }))
      break;
  }
  return seen;
}

// Two installers open at once with the same TEMP: each installs into its own folder and
// they close in one order or the other. The next run finds both records, and each
// inspects as unchanged.
struct ClosingOrder {
  const char* name;
  bool firstClosesFirst;
};

using TwoAtOnce = InstallerCaseTest<ClosingOrder>;

TEST_P(TwoAtOnce, BothRecordsKept) {
  const bool firstClosesFirst = GetParam().firstClosesFirst;
  const std::string order = firstClosesFirst ? "closed 1, 2: " : "closed 2, 1: ";
  const std::string folders[2] = {Join(place.root, "X"), Join(place.root, "Y")};
  InstallerRun runs[2];
  if (!Start(suite, runs[0], place, EnvironmentOf(place))) return;
  if (!Start(suite, runs[1], place, EnvironmentOf(place))) return Abandon(runs[0]);
  for (int i = 0; i < 2; ++i) {
    if (InstallInto(suite, runs[i], folders[i], false) && Completed(suite, runs[i])) continue;
    Abandon(runs[0]);
    Abandon(runs[1]);
    return;
  }
  const int first = firstClosesFirst ? 0 : 1;
  if (!CloseWith(suite, runs[first], kButton3)) return Abandon(runs[1 - first]);
  if (!CloseWith(suite, runs[1 - first], kButton3)) return;

  if (!Launch()) return;
  const auto seen = InspectEveryRecord(suite, run);
  Expect(suite, seen.size() == 2, order + "two records, saw " + std::to_string(seen.size()));
  for (const std::string& folder : folders) {
    bool found = false;
    for (const auto& record : seen) {
      if (record.first != Description(folder)) continue;
      found = true;
      ExpectText(suite, record.second, kStatusOk, order + "inspection of " + folder);
    }
    Expect(suite, found, order + "a record of " + folder);
  }
  if (firstClosesFirst) Shoot(suite, run, "two-records");
  CloseWith(suite, run, kButton4);
}

INSTANTIATE_TEST_SUITE_P(, TwoAtOnce,
                         ::testing::Values(ClosingOrder{"FirstClosesFirst", true},
                                           ClosingOrder{"SecondClosesFirst", false}),
                         CaseName());

// Writes a list file holding text, as the installer stores it.
bool WriteListText(const Place& place, const std::string& text) {
  return WriteWhole(Join(place.temp, kListFile), ListFileOf(text));
}

// A line the parser cannot read (another version's, without entries) between two
// records: both records load and inspect as unchanged, and after a third installation
// the file holds all three records and that line word for word.
TEST_F(Records, UnreadableLineIsSkipped) {
  const std::string x = Join(place.root, "X"), y = Join(place.root, "Y"), z = Join(place.root, "Z");
  if (!InstallFresh(suite, place, x) || !InstallFresh(suite, place, y)) return;
  const ListView before = ReadList(Widen(place.temp));
  const size_t cut = before.text.find("*\r\n");
  if (!Expect(suite, before.intact && cut != std::string::npos, "two records: " + Describe(before))) return;
  const std::string old = "B VQ3K LITE 1.5 \"C:\\VQ3K-OLD-VERSION\"\r\n";
  if (!Expect(suite, WriteListText(place, before.text.substr(0, cut + 3) + old + before.text.substr(cut + 3)),
              "the older version's line written"))
    return;

  if (!Launch()) return;
  const auto seen = InspectEveryRecord(suite, run);
  Expect(suite, seen.size() == 2, "two records shown, saw " + std::to_string(seen.size()));
  for (const auto& record : seen) ExpectText(suite, record.second, kStatusOk, "inspection of " + record.first);
  if (!Press(suite, run, kButton2)) return Abandon(run);   // Back to the main screen
  if (!InstallInto(suite, run, z, false) || !Completed(suite, run)) return Abandon(run);
  if (!CloseWith(suite, run, kButton3)) return;
  const ListView after = ReadList(Widen(place.temp));
  for (const std::string& folder : {x, y, z})
    Expect(suite, RecordsFolder(after, folder), "a record of " + folder + ": " + Describe(after));
  Expect(suite, after.text.find(old) != std::string::npos, "the older version's line kept word for word");
}

// Installations in A and in A\B; installing over A: the folder holds B, which A's record
// does not name, so the overwrite is refused before a single file of A is deleted, and
// A's record stays.
TEST_F(Records, OverwriteRefusedBeforeDeleting) {
  const std::string a = Join(place.root, "A"), b = Join(a, "B");
  if (!InstallFresh(suite, place, a) || !InstallFresh(suite, place, b)) return;
  if (!Launch()) return;
  if (InstallInto(suite, run, a, false) && ExpectScreen(suite, run, kOverwrite, a.c_str(), false) &&
      Press(suite, run, kButton3) &&   // Yes
      ExpectControlText(suite, run, kLabel1, kConfirmLabel, "confirm screen") &&
      Press(suite, run, kButton3))     // Finish
    ExpectScreen(suite, run, kFolderNotEmpty, a.c_str(), false);
  if (!CloseWith(suite, run, kButton4)) return;
  for (const auto& file : suite.product)
    Expect(suite, Exists(Join(a, file.name)), "A keeps " + file.name);
  const ListView list = ReadList(Widen(place.temp));
  Expect(suite, RecordsFolder(list, a) && RecordsFolder(list, b), "both records stay: " + Describe(list));
}

// The record lines of a list text: its lines that name a folder in quotes.
std::vector<std::string> RecordLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end + 1 - start);
    if (line.find('"') != std::string::npos) lines.push_back(line);
  }
  return lines;
}

// A real record, then notes of another program (lines without a folder) up to 100 bytes
// below the list's limit: the installation completes, its record is the last line and
// the earlier record stays; the oldest notes gave way, so the list keeps to its limit.
TEST_F(Records, StuffedList) {
  const std::string earlier = Join(place.root, "earlier"), added = Join(place.root, "added");
  if (!InstallFresh(suite, place, earlier)) return;
  const ListView before = ReadList(Widen(place.temp));
  if (!Expect(suite, before.intact && RecordLines(before.text).size() == 1, "one record: " + Describe(before))) return;
  // The installer's list buffer (its one capacity, 1638400 bytes) holds the text and the
  // checksum behind it.
  constexpr size_t kListBufferBytes = 1638400;
  const size_t limit = kListBufferBytes - kListChecksumBytes;
  const std::string note = "Z another program's note " + std::string(1000, 'n') + "\r\n";
  std::string text = note + before.text;
  while (text.size() + note.size() <= limit - 100) text += note;
  text += "Z the last note " + std::string(limit - 100 - text.size() - 18, 'm') + "\r\n";
  if (!Expect(suite, text.size() == limit - 100, "the list text 100 bytes below its limit")) return;
  if (!Expect(suite, WriteListText(place, text), "the stuffed list written")) return;

  if (!Launch()) return;
  if (!InstallInto(suite, run, added, false) || !Completed(suite, run)) return Abandon(run);
  ExpectCompletion(suite, run, added);
  if (!CloseWith(suite, run, kButton3)) return;
  ExpectInstalledFiles(suite, added);
  const ListView after = ReadList(Widen(place.temp));
  if (!Expect(suite, after.intact, "the list after the installation: " + Describe(after))) return;
  const std::vector<std::string> records = RecordLines(after.text);
  Expect(suite, records.size() == 2, "two records, saw " + std::to_string(records.size()));
  Expect(suite, !records.empty() && RecordsFolder(ListView{true, true, "", records.back()}, added) &&
                    after.text.size() >= records.back().size() &&
                    after.text.compare(after.text.size() - records.back().size(), std::string::npos, records.back()) == 0,
         "the new record is the last line");
  Expect(suite, RecordsFolder(after, earlier) && after.text.find(before.text) != std::string::npos,
         "the earlier record stays word for word");
  Expect(suite, after.text.size() <= limit, "the list keeps to its limit: " + std::to_string(after.text.size()));
  Expect(suite, after.text.rfind(before.text, 0) == 0 && after.text.find("Z the last note ") != std::string::npos,
         "the oldest note gave way (the earlier record is first now), the newest stays");
}

}  // namespace
