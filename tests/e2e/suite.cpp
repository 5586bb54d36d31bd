// The end-to-end driver's entry: runs the scenarios on the real installer and reports
// each failed check; the exit status is the number of scenarios that failed.
//
//   vq3k-e2e SETUP_EXE WORK_FOLDER SHOT_FOLDER PRODUCT_LISTING [SCENARIO...]
//
// All paths are Windows paths; a listing of "-" means no product is known (only the
// scenarios that install nothing can then pass). Without scenario names every scenario runs, in order
// (the first four share one installation and run in that order).
#include "suite.h"

#include <cstdio>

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

void ExpectButtons(Suite& suite, const InstallerRun& run, const std::string& picture) {
  std::string actual;
  for (int id = kButton1; id <= kButton6; ++id) {
    const ControlId button = static_cast<ControlId>(id);
    if (id != kButton1) actual += '|';
    if (!IsShown(run, button))
      actual += '.';
    else
      actual += ControlText(run, button) + (IsEnabled(run, button) ? '+' : '-');
  }
  ExpectText(suite, actual, picture, "buttons");
}

void ExpectScreen(Suite& suite, const InstallerRun& run, const std::string& label, const char* editText,
                  bool editable) {
  ExpectText(suite, ControlText(run, kLabel1), label, "Label1");
  if (!editText) {
    Expect(suite, !IsShown(run, kEdit1), "Edit1 hidden");
    return;
  }
  Expect(suite, IsShown(run, kEdit1), "Edit1 shown");
  ExpectText(suite, ControlText(run, kEdit1), editText, "Edit1");
  Expect(suite, IsReadOnly(run, kEdit1) == !editable, editable ? "Edit1 editable" : "Edit1 read-only");
  Expect(suite, HasTabStop(run, kEdit1) == editable, editable ? "Edit1 a tab stop" : "Edit1 out of the tab order");
}

void Shoot(Suite& suite, const InstallerRun& run, const std::string& screen) {
  char path[MAX_PATH];
  snprintf(path, sizeof path, "%s\\%02d-%s.bmp", suite.shotFolder.c_str(), ++suite.shots, screen.c_str());
  Expect(suite, SaveWindowShot(run.form, path), std::string("screenshot ") + path);
}

int main(int argc, char** argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: %s SETUP_EXE WORK_FOLDER SHOT_FOLDER PRODUCT_LISTING [SCENARIO...]\n", argv[0]);
    return 2;
  }
  Suite suite;
  suite.setupExe = argv[1];
  suite.workRoot = argv[2];
  suite.shotFolder = argv[3];
  if (std::string(argv[4]) != "-" && !LoadProductListing(argv[4], &suite.product)) {
    fprintf(stderr, "cannot read the product listing %s\n", argv[4]);
    return 2;
  }
  MakeFolders(suite.workRoot);
  MakeFolders(suite.shotFolder);
  int failedScenarios = 0, ran = 0;
  std::vector<Scenario> scenarios = kScenarios;
  scenarios.insert(scenarios.end(), kRecordScenarios.begin(), kRecordScenarios.end());
  for (const Scenario& scenario : scenarios) {
    bool chosen = argc == 5;
    for (int i = 5; i < argc; ++i) chosen = chosen || scenario.name == std::string(argv[i]);
    if (!chosen) continue;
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
  printf("e2e: %d of %d scenarios passed\n", ran - failedScenarios, ran);
  return failedScenarios;
}
