// The end-to-end suite's frame: what every scenario gets (paths, the product listing),
// how a check reports, and the scenario table.
#pragma once
#include <string>
#include <vector>

#include "disk.h"
#include "installer_window.h"

struct Suite {
  std::string setupExe;     // Windows path of vq3k-setup.exe
  std::string workRoot;     // a folder the suite may fill; each scenario takes a subfolder
  std::string shotFolder;   // where the screenshots go (BMP)
  std::vector<ProductFile> product;
  std::string scenario;     // name of the scenario running
  int failures = 0;
  int shots = 0;
};

// Reports a failed check with what was expected; the scenario goes on.
bool Expect(Suite& suite, bool ok, const std::string& what);
bool ExpectText(Suite& suite, const std::string& actual, const std::string& expected, const std::string& what);

// Checks the six buttons at once against a compact picture of the screen: six fields
// separated by '|', one per button from Button1 to Button6; a field is the caption and
// then '+' (enabled) or '-' (disabled), or '.' for a hidden button.
void ExpectButtons(Suite& suite, const InstallerRun& run, const std::string& picture);

// Checks Label1 and the text, look and visibility of Edit1: editText null means hidden.
void ExpectScreen(Suite& suite, const InstallerRun& run, const std::string& label, const char* editText,
                  bool editable);

// Saves a screenshot named after the scenario and the screen.
void Shoot(Suite& suite, const InstallerRun& run, const std::string& screen);

struct Scenario {
  const char* name;
  void (*run)(Suite& suite);
};
extern const std::vector<Scenario> kScenarios;
extern const std::vector<Scenario> kRecordScenarios;   // scenarios_records.cpp, run after
