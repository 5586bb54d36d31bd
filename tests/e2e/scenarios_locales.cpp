// Windows in other code pages, on the real exe. Wine's ANSI code page follows the locale
// of its process, and the installer inherits the driver's: run-e2e.sh runs the group
// Western in the driver under LANG=C.UTF-8 and the group Japanese in a second driver
// under LANG=ja_JP.UTF-8; each test checks that it got its code page.
//   - Japanese Windows (code page 932): a folder whose last character's second byte is
//     0x5C, a backslash, put into Edit1 as an input method delivers it (a wide
//     WM_SETTEXT): installed, inspected and uninstalled.
//   - English Windows (1252) whose profile folder is Cyrillic: TEMP and TMP name a
//     folder that the code page cannot spell; the installer still finds its TEMP,
//     installs, and writes its list there.
#include <string>
#include <vector>

#include "list_view.h"
#include "steps.h"

namespace {

using Japanese = InstallerTest;
using Western = InstallerTest;

constexpr unsigned kJapanese = 932;
constexpr unsigned kWestern = 1252;
constexpr char kJapaneseLang[] = "ja_JP.UTF-8";
constexpr char kWesternLang[] = "C.UTF-8";

// "ソフト\表": 表 is 0x95 0x5C in code page 932, ソ 0x83 0x5C.
const wchar_t kJapaneseSubfolder[] = L"\u30bd\u30d5\u30c8\\\u8868";
// "Пользователь" (user), a profile folder's name on a Russian-speaking user's machine.
const wchar_t kCyrillicProfile[] = L"\u041f\u043e\u043b\u044c\u0437\u043e\u0432\u0430\u0442\u0435\u043b\u044c";

bool ExpectCodePage(Suite& suite, unsigned codePage, const char* lang) {
  return Expect(suite, GetACP() == codePage, "Wine's ANSI code page under LANG=" + std::string(lang) + " is " +
                                                 std::to_string(codePage) + ", got " + std::to_string(GetACP()));
}

// The list file of the place records the folder (or, with recorded false, records
// nothing of it). Read after the installer's process has ended: its save is done.
void ExpectListRecords(Suite& suite, const std::wstring& temp, const std::string& folder, bool recorded,
                       const std::string& what) {
  const ListView list = ReadList(temp);
  Expect(suite, RecordsFolder(list, folder) == recorded,
         what + (recorded ? ": a record of the folder" : ": no record of the folder") + "; found " + Describe(list));
}

TEST_F(Japanese, DoubleByteFolder) {
  if (!ExpectCodePage(suite, kJapanese, kJapaneseLang)) return;
  const std::wstring wideFolder = JoinW(Widen(place.root), kJapaneseSubfolder);
  const std::string folder = Narrow(wideFolder, kJapanese);
  Expect(suite, !folder.empty() && folder.back() == '\\', "the folder's last byte in code page 932 is 0x5C");

  if (!Launch()) return;
  if (!Press(suite, run, kButton3)) return Abandon(run);   // Install
  ExpectControlText(suite, run, kLabel1, kFolderLabel, "the folder screen");
  SetTextWide(run, kEdit1, wideFolder);
  ExpectScreen(suite, run, kFolderLabel, folder.c_str(), true);
  Shoot(suite, run, "folder-cp932");
  if (!Press(suite, run, kButton3)) return Abandon(run);   // Next
  ExpectScreen(suite, run, kConfirmLabel, folder.c_str(), false);
  if (!Press(suite, run, kButton3) || !Completed(suite, run)) return Abandon(run);
  ExpectCompletion(suite, run, folder);
  Shoot(suite, run, "completed-cp932");
  Expect(suite, IsFolderW(wideFolder), "the folder is there under its Unicode name");
  ExpectInstalledFiles(suite, folder);
  if (!CloseWith(suite, run, kButton3)) return;
  ExpectListRecords(suite, Widen(place.temp), folder, true, "after the installation");
  ExpectCompilerRuns(suite, folder);

  if (!Launch()) return;
  ExpectScreen(suite, run, kProduct, kSameVersion, false);
  if (!Press(suite, run, kButton2)) return Abandon(run);   // Inspect
  ExpectScreen(suite, run, kStatusOk, Description(folder).c_str(), false);
  if (!UninstallShown(suite, run)) return Abandon(run);
  Expect(suite, !ExistsW(wideFolder), "the folder is gone");
  if (!CloseWith(suite, run, kButton4)) return;
  ExpectListRecords(suite, Widen(place.temp), folder, false, "after the uninstallation");
}

TEST_F(Western, ProfileOutsideCodePage) {
  if (!ExpectCodePage(suite, kWestern, kWesternLang)) return;
  const std::wstring temp = JoinW(JoinW(Widen(place.root), kCyrillicProfile), L"Temp");
  if (!Expect(suite, MakeFoldersW(temp), "the profile's temporary folder made")) return;
  const std::vector<EnvChange> environment = {{"TEMP", true, "", temp}, {"TMP", true, "", temp}};
  const std::string folder = Join(place.root, "VQ3K");

  if (!Start(suite, run, place, environment)) return;
  ExpectScreen(suite, run, kProduct, kNoInstallation, false);
  ExpectButtons(suite, run, kMainButtons);
  if (!InstallInto(suite, run, folder, false) || !Completed(suite, run)) return Abandon(run);
  ExpectCompletion(suite, run, folder);
  ExpectInstalledFiles(suite, folder);
  if (!CloseWith(suite, run, kButton3)) return;
  ExpectListRecords(suite, temp, folder, true, "the list file in the Cyrillic TEMP");
  // Nothing beside it: no folder named with '?' for the characters the code page lacks.
  Expect(suite, CountEntriesW(Widen(place.root)) == 4,
         "the place holds temp, cwd, the profile and VQ3K alone, got " +
             std::to_string(CountEntriesW(Widen(place.root))) + " entries");

  if (!Start(suite, run, place, environment)) return;
  ExpectScreen(suite, run, kProduct, kSameVersion, false);
  ExpectButtons(suite, run, kMainButtonsWithRecord);
  if (!Press(suite, run, kButton2)) return Abandon(run);   // Inspect
  ExpectScreen(suite, run, kStatusOk, Description(folder).c_str(), false);
  CloseWith(suite, run, kButton4);
}

}  // namespace
