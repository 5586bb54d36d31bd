// The checks of the suite, the test fixture and the run's one Suite (suite.h).
#include "suite.h"

#include <cstdio>
#include <cstdlib>

#include "steps.h"

// Turns conditions on the installer's window, its pixels and the disk into GoogleTest results.
// Most window checks render the current state as a short text, and ExpectPicture compares it with
// the expected text through ExpectWithin and WaitUntil until both match or the deadline passes.
// Failures end in Expect, which records them without leaving the scenario and hands the result
// back to the caller. InstallerTest writes the test's name into the run's one Suite, from which
// Shoot and OtherPlace build their paths, so SetUp has to set it first.
Suite& TheSuite() {
  static Suite suite;
  return suite;
}

bool Expect(Suite&, bool ok, const std::string& what, Where where) {
  // GoogleTest's own report of a failure at a place: "FILE:LINE: Failure", then what.
  if (!ok)
    GTEST_MESSAGE_AT_(where.file_name(), static_cast<int>(where.line()), what.c_str(),
                      ::testing::TestPartResult::kNonFatalFailure);
  return ok;
}

bool ExpectText(Suite& suite, const std::string& actual, const std::string& expected, const std::string& what,
                Where where) {
  return Expect(suite, actual == expected, what + ": expected \"" + expected + "\", got \"" + actual + "\"", where);
}

bool ExpectWithin(Suite& suite, const std::string& what, const Check& check, DWORD timeoutMs, Where where) {
  std::string seen;
  if (WaitUntil(timeoutMs, check, &seen)) return true;
  // The division drops fractions of a second: 20000 ms reads as "20 s", 1500 ms as "1 s".
  return Expect(suite, false, what + " (within " + std::to_string(timeoutMs / 1000) + " s); last saw " + seen, where);
}

namespace {

// Waits until picture() equals expected; reports the last picture seen.
bool ExpectPicture(Suite& suite, const std::string& what, const std::string& expected,
                   const std::function<std::string()>& picture, Where where) {
  return ExpectWithin(suite, what + ": expected \"" + expected + "\"", [&](std::string* seen) {
    *seen = "\"" + picture() + "\"";
    // Both sides carry the same quotes, so they don't affect the match but make an empty picture
    // visible in the report.
    return *seen == "\"" + expected + "\"";
  }, kSettleTimeoutMs, where);
}

std::string ButtonsPicture(const InstallerRun& run) {
  std::string picture;
  // Relies on the ids from kButton1 to kButton6 being consecutive.
  for (int id = kButton1; id <= kButton6; ++id) {
    const ControlId button = static_cast<ControlId>(id);
    if (id != kButton1) picture += '|';
    // With "Next" enabled, "Back" disabled and the other four hidden, the picture is
    // "Next+|Back-|.|.|.|.".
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
  // Returns before the text and look are added, so those of a hidden box can't fail a check.
  if (!shown) return picture + "hidden";
  picture += "\"" + edit + "\" ";
  if (!readOnly && tabStop) return picture + "editable";
  if (readOnly && !tabStop) return picture + "read-only";
  // Reached only when readOnly equals tabStop: "read-only tab stop" or "editable no tab stop".
  return picture + (readOnly ? "read-only" : "editable") + (tabStop ? " tab stop" : " no tab stop");
}

}  // namespace

bool ExpectControlText(Suite& suite, const InstallerRun& run, ControlId id, const std::string& expected,
                       const std::string& what, Where where) {
  return ExpectPicture(suite, what, expected, [&] { return ControlText(run, id); }, where);
}

bool ExpectButtons(Suite& suite, const InstallerRun& run, const std::string& picture, Where where) {
  return ExpectPicture(suite, "buttons", picture, [&] { return ButtonsPicture(run); }, where);
}

bool ExpectScreen(Suite& suite, const InstallerRun& run, const std::string& label, const char* editText,
                  bool editable, Where where) {
  // A null editText becomes "" because a std::string can't be built from null; shown is then
  // false, so that text is not used.
  const std::string expected = ScreenPicture(label, editText != nullptr, editText ? editText : "", !editable, editable);
  // A read-only box may be a tab stop (the inspect screen's, to scroll a long folder):
  // only an editable box's tab stop is part of the look.
  return ExpectPicture(suite, "screen", expected, [&] {
    const bool readOnly = IsReadOnly(run, kEdit1);
    // An editable box without a tab stop gives "editable no tab stop", which neither expected look
    // matches.
    return ScreenPicture(ControlText(run, kLabel1), IsShown(run, kEdit1), ControlText(run, kEdit1), readOnly,
                         !readOnly && HasTabStop(run, kEdit1));
  }, where);
}

bool ExpectFocus(Suite& suite, const InstallerRun& run, ControlId id, const std::string& what, Where where) {
  return ExpectPicture(
      suite, what, ControlName(id), [&] { return std::string(ControlName(FocusedControl(run))); }, where);
}

bool ExpectPixel(Suite& suite, const InstallerRun& run, int x, int y, COLORREF colour, const std::string& what,
                 Where where) {
  // A COLORREF keeps red in its lowest byte, so the parts are reordered: 0x000080FF prints as
  // "#ff8000".
  auto hex = [](COLORREF c) {
    char text[16];
    snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return std::string(text);
  };
  return ExpectPicture(suite, what, hex(colour), [&] { return hex(ClientPixel(run, x, y)); }, where);
}

bool ExpectPath(Suite& suite, const std::string& path, bool present, const std::string& what, Where where) {
  return ExpectWithin(suite, what, [&](std::string* seen) {
    const bool exists = Exists(path);
    *seen = path + (exists ? " present" : " absent");
    return exists == present;
  }, kSettleTimeoutMs, where);
}

void Shoot(Suite& suite, HWND window, const std::string& screen) {
  char path[MAX_PATH];
  // The counter rises before use, so a test's first screenshot is numbered 01.
  snprintf(path, sizeof path, "%s\\%s-%02d-%s.bmp", suite.shotFolder.c_str(), suite.scenario.c_str(), ++suite.shots,
           screen.c_str());
  std::string problem;
  Expect(suite, SaveWindowShot(window, path, &problem), std::string("screenshot ") + path + ": " + problem);
}

Place MakePlace(const std::string& root) {
  Place place;
  place.root = root;
  // Clears what an earlier run kept here, before the new folders are made.
  RemoveTree(place.root);
  place.temp = Join(place.root, "temp");
  place.current = Join(place.root, "cwd");
  MakeFolders(place.temp);
  MakeFolders(place.current);
  return place;
}

InstallerTest::InstallerTest() : suite(TheSuite()) {}

void InstallerTest::SetUp() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Group.Test, or for a case of a table Table/Group.Test/Case: a '/' would make folders.
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  // "Table/Group.Test/Case" becomes "Table-Group.Test-Case".
  for (char& c : name)
    if (c == '/') c = '-';
  suite.scenario = name;
  suite.shots = 0;
  roots_.clear();
  // Needs the scenario name set and roots_ cleared above, as OtherPlace uses the one and appends
  // to the other.
  place = OtherPlace("");
}

void InstallerTest::TearDown() {
  // Comes before the folders are removed, since Windows won't delete a running process's current
  // folder.
  Abandon(run);
  const char* keep = getenv("VQ3K_E2E_KEEP_WORK");
  // HasFailure also counts non-fatal failures, so a single failed Expect keeps the folders.
  if (HasFailure() || (keep && std::string(keep) == "1")) return;
  for (const std::string& root : roots_) RemoveTree(root);
}

bool InstallerTest::Launch() { return Start(suite, run, place, EnvironmentOf(place)); }

Place InstallerTest::OtherPlace(const std::string& suffix) {
  // Suffix "b" in test Group.Test gives Group.Test-b; using a suffix again empties the same
  // folder.
  roots_.push_back(Join(suite.workRoot, suite.scenario + (suffix.empty() ? "" : "-" + suffix)));
  return MakePlace(roots_.back());
}
