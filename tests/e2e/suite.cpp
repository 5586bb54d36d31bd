// The end-to-end driver's entry: runs the scenarios on the real installer and reports
// each failed check; the exit status is the number of scenarios that failed.
//
//   vq3k-e2e [--lang L] SETUP_EXE WORK_FOLDER SHOT_FOLDER PRODUCT_LISTING [SCENARIO...]
//   vq3k-e2e --languages [SCENARIO...]   (the LANG values the scenarios need)
//   vq3k-e2e --hold FILE                 (the file holder of file_hold.h)
//   vq3k-e2e --scan FOLDER...            (the scanner of file_hold.h)
//
// All paths are Windows paths; a listing of "-" means no product is known (only the
// scenarios that install nothing can then pass). Without scenario names every scenario
// runs, table by table; each one makes what it needs, so any of them can run alone. A
// run runs only the scenarios of its LANG (--lang; none: those that need no locale).
// VQ3K_E2E_SMALL_DISK names a folder on a small file system (run-e2e.sh mounts one).
#include "suite.h"

#include <cstdio>
#include <cstdlib>

#include "file_hold.h"

bool Expect(Suite& suite, bool ok, const std::string& what) {
  if (!ok) {
    ++suite.failures;
    printf("  FAILED [%s] %s\n", suite.scenario.c_str(), what.c_str());
    fflush(stdout);
  }
  return ok;
}

bool ExpectText(Suite& suite, const std::string& actual, const std::string& expected, const std::string& what) {
  return Expect(suite, actual == expected, what + ": expected \"" + expected + "\", got \"" + actual + "\"");
}

bool ExpectWithin(Suite& suite, const std::string& what, const Check& check, DWORD timeoutMs) {
  std::string seen;
  if (WaitUntil(timeoutMs, check, &seen)) return true;
  return Expect(suite, false, what + " (within " + std::to_string(timeoutMs / 1000) + " s); last saw " + seen);
}

namespace {

// Waits until picture() equals expected; reports the last picture seen.
bool ExpectPicture(Suite& suite, const std::string& what, const std::string& expected,
                   const std::function<std::string()>& picture) {
  return ExpectWithin(suite, what + ": expected \"" + expected + "\"", [&](std::string* seen) {
    *seen = "\"" + picture() + "\"";
    return *seen == "\"" + expected + "\"";
  });
}

std::string ButtonsPicture(const InstallerRun& run) {
  std::string picture;
  for (int id = kButton1; id <= kButton6; ++id) {
    const ControlId button = static_cast<ControlId>(id);
    if (id != kButton1) picture += '|';
    if (!IsShown(run, button))
      picture += '.';
    else
      picture += ControlText(run, button) + (IsEnabled(run, button) ? '+' : '-');
  }
  return picture;
}

// Label1, then Edit1: hidden, or its text and its look (editable and a tab stop, or
// read-only and out of the tab order; any other mix is written out).
std::string ScreenPicture(const std::string& label, bool shown, const std::string& edit, bool readOnly,
                          bool tabStop) {
  std::string picture = "Label1 \"" + label + "\"; Edit1 ";
  if (!shown) return picture + "hidden";
  picture += "\"" + edit + "\" ";
  if (!readOnly && tabStop) return picture + "editable";
  if (readOnly && !tabStop) return picture + "read-only";
  return picture + (readOnly ? "read-only" : "editable") + (tabStop ? " tab stop" : " no tab stop");
}

}  // namespace

bool ExpectControlText(Suite& suite, const InstallerRun& run, ControlId id, const std::string& expected,
                       const std::string& what) {
  return ExpectPicture(suite, what, expected, [&] { return ControlText(run, id); });
}

bool ExpectButtons(Suite& suite, const InstallerRun& run, const std::string& picture) {
  return ExpectPicture(suite, "buttons", picture, [&] { return ButtonsPicture(run); });
}

bool ExpectScreen(Suite& suite, const InstallerRun& run, const std::string& label, const char* editText,
                  bool editable) {
  const std::string expected = ScreenPicture(label, editText != nullptr, editText ? editText : "", !editable, editable);
  // A read-only box may be a tab stop (the inspect screen's, to scroll a long folder):
  // only an editable box's tab stop is part of the look.
  return ExpectPicture(suite, "screen", expected, [&] {
    const bool readOnly = IsReadOnly(run, kEdit1);
    return ScreenPicture(ControlText(run, kLabel1), IsShown(run, kEdit1), ControlText(run, kEdit1), readOnly,
                         !readOnly && HasTabStop(run, kEdit1));
  });
}

bool ExpectFocus(Suite& suite, const InstallerRun& run, ControlId id, const std::string& what) {
  return ExpectPicture(suite, what, ControlName(id), [&] { return std::string(ControlName(FocusedControl(run))); });
}

bool ExpectPixel(Suite& suite, const InstallerRun& run, int x, int y, COLORREF colour, const std::string& what) {
  auto hex = [](COLORREF c) {
    char text[16];
    snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return std::string(text);
  };
  return ExpectPicture(suite, what, hex(colour), [&] { return hex(ClientPixel(run, x, y)); });
}

bool ExpectPath(Suite& suite, const std::string& path, bool present, const std::string& what) {
  return ExpectWithin(suite, what, [&](std::string* seen) {
    const bool exists = Exists(path);
    *seen = path + (exists ? " present" : " absent");
    return exists == present;
  });
}

void Shoot(Suite& suite, HWND window, const std::string& screen) {
  char path[MAX_PATH];
  snprintf(path, sizeof path, "%s\\%02d-%s.bmp", suite.shotFolder.c_str(), ++suite.shots, screen.c_str());
  std::string problem;
  Expect(suite, SaveWindowShot(window, path, &problem), std::string("screenshot ") + path + ": " + problem);
}

namespace {

bool SameLang(const char* a, const char* b) { return (a ? std::string(a) : "") == (b ? std::string(b) : ""); }

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--hold") return RunFileHolder(argv[2]);
  if (argc >= 3 && std::string(argv[1]) == "--scan") return RunScanner(argc - 2, argv + 2);
  // --lang L: this run is under LANG=L and runs the chosen scenarios that need it;
  // without it, those that need no particular locale. --languages: prints the LANG of
  // each group of the chosen scenarios ("-" for none), one a line, and ends.
  const char* lang = nullptr;
  bool listLanguages = false;
  int first = 1;
  for (; first < argc; ++first) {
    const std::string option = argv[first];
    if (option == "--lang" && first + 1 < argc) lang = argv[++first];
    else if (option == "--languages") listLanguages = true;
    else break;
  }
  // Every table, in order: a new scenarios file adds its table here.
  std::vector<Scenario> scenarios = kScenarios;
  for (const std::vector<Scenario>* table :
       {&kFaultScenarios, &kWindowsScenarios, &kRecordScenarios, &kLocaleScenarios,
        &kStoppedScenarios, &kKeyboardScenarios, &kCraftedScenarios})
    scenarios.insert(scenarios.end(), table->begin(), table->end());
  const int named = listLanguages ? first : first + 4;   // the first scenario name
  for (int i = named; i < argc; ++i) {
    bool known = false;
    for (const Scenario& scenario : scenarios) known = known || scenario.name == std::string(argv[i]);
    if (!known) {
      fprintf(stderr, "no scenario %s\n", argv[i]);
      return 2;
    }
  }
  auto chosen = [&](const Scenario& scenario) {
    bool yes = named >= argc;
    for (int i = named; i < argc; ++i) yes = yes || scenario.name == std::string(argv[i]);
    return yes;
  };
  if (listLanguages) {
    std::vector<const char*> langs;
    for (const Scenario& scenario : scenarios) {
      if (!chosen(scenario)) continue;
      bool listed = false;
      for (const char* seen : langs) listed = listed || SameLang(seen, scenario.lang);
      if (!listed) langs.push_back(scenario.lang);
    }
    for (const char* each : langs) printf("%s\n", each ? each : "-");
    return 0;
  }
  if (argc < first + 4) {
    fprintf(stderr, "usage: %s [--lang L] SETUP_EXE WORK_FOLDER SHOT_FOLDER PRODUCT_LISTING [SCENARIO...]\n"
                    "       %s --languages [SCENARIO...]\n", argv[0], argv[0]);
    return 2;
  }
  Suite suite;
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, sizeof self);
  suite.driverExe = self;
  suite.setupExe = argv[first];
  suite.workRoot = argv[first + 1];
  suite.shotFolder = argv[first + 2];
  if (const char* smallDisk = getenv("VQ3K_E2E_SMALL_DISK")) suite.smallDisk = smallDisk;
  if (std::string(argv[first + 3]) != "-" && !LoadProductListing(argv[first + 3], &suite.product)) {
    fprintf(stderr, "cannot read the product listing %s\n", argv[first + 3]);
    return 2;
  }
  MakeFolders(suite.workRoot);
  MakeFolders(suite.shotFolder);
  int failedScenarios = 0, ran = 0;
  for (const Scenario& scenario : scenarios) {
    if (!chosen(scenario) || !SameLang(scenario.lang, lang)) continue;
    suite.scenario = scenario.name;
    const int before = suite.failures;
    const DWORD start = GetTickCount();
    scenario.run(suite);
    const bool passed = suite.failures == before;
    failedScenarios += passed ? 0 : 1;
    ++ran;
    printf("%s %s (%lu ms)\n", passed ? "[  OK  ]" : "[FAILED]", scenario.name,
           static_cast<unsigned long>(GetTickCount() - start));
    fflush(stdout);
  }
  printf("e2e%s%s: %d of %d scenarios passed\n", lang ? " under LANG=" : "", lang ? lang : "", ran - failedScenarios,
         ran);
  return failedScenarios;
}
