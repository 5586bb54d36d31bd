// Steps that the scenarios of every file share: the installer's texts, starting the
// installer, a click that must be taken, closing, and walking an installation through
// the window with the checks of its outcome.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "format/list_container.h"
#include "suite.h"

inline constexpr char kProduct[] = "VQ3K LITE 1.6B";
inline constexpr char kNoInstallation[] = "Select 'Install' to enter installation preferences";
inline constexpr char kSameVersion[] = "Same version is installed ('Install' will overwrite or create new)";
inline constexpr char kFolderLabel[] = "Decide folder name for the compiler files";
inline constexpr char kConfirmLabel[] = "Select 'Finish' to perform the installation";
inline constexpr char kConfirmUninstall[] = "Select 'Finish' to perform the uninstallation";
inline constexpr char kRejected[] = "Folder name is not acceptable, please change it!";
// The refusal with its reason on the second line.
inline std::string RejectedBecause(const char* reason) { return std::string(kRejected) + "\n" + reason; }
inline constexpr char kNotAbsoluteReason[] = "Type the whole folder with its drive letter, such as C:\\Tools\\VQ3K";
inline constexpr char kOverwrite[] = "The folder contains an installation, do you want to overwrite it?";
inline constexpr char kModifiedQuestion[] = "The folder contains modified files, do you want to remove these?";
inline constexpr char kStatusOk[] = "Installation inspected, status OK";
inline constexpr char kRemoved[] = "Installation has been removed";
inline constexpr char kNotRemoved[] = "Error, some file(s)/folder was not removed";
inline constexpr char kFolderNotEmpty[] = "Installation failed (folder is not empty)";
inline constexpr const char* kListFile = kListFileName;

inline constexpr char kMainButtons[] = "Help+|Inspect-|Install+|Exit+|.|.";
inline constexpr char kMainButtonsWithRecord[] = "Help+|Inspect+|Install+|Exit+|.|.";
inline constexpr char kFolderButtons[] = "Help+|Back+|Next+|Exit+|Browse+|.";
inline constexpr char kConfirmButtons[] = "Help+|Back+|Finish+|Exit+|.|.";
inline constexpr char kQuestionButtons[] = "Help+|Back+|Yes+|Exit+|.|.";
inline constexpr char kFailedButtons[] = "Help+|Back+|.|Exit+|.|.";

constexpr DWORD kExitTimeoutMs = 30000;

// TEMP and TMP set to the place's temporary folder.
std::vector<EnvChange> EnvironmentOf(const Place& place);

// Starts the installer in the place's current folder; a failed start is reported.
bool Start(Suite& suite, InstallerRun& run, const Place& place, const std::vector<EnvChange>& changes);
// A click that must be taken; a refused or unhandled one is reported.
bool Press(Suite& suite, InstallerRun& run, ControlId id);
// Closes the window with the button and checks the exit status 0.
bool CloseWith(Suite& suite, InstallerRun& run, ControlId id);

// From the main screen through the folder and confirm screens to the end of the
// installation attempt (Finish clicked); stops early, with true, at the overwrite
// question. The caller checks the outcome.
bool InstallInto(Suite& suite, InstallerRun& run, const std::string& folder, bool shoot);
// Waits for the completion text.
bool Completed(Suite& suite, const InstallerRun& run);
// A fresh installation through the window, closed with OK: the place's list file then
// records it.
bool InstallFresh(Suite& suite, const Place& place, const std::string& folder);

// The completion text and screen for an installation of the whole product into folder.
void ExpectCompletion(Suite& suite, const InstallerRun& run, const std::string& folder);
// Every product file is in the folder with its bytes and dated at 03:21 on its stored
// date, and nothing else is.
void ExpectInstalledFiles(Suite& suite, const std::string& folder);

// The folder the installer suggests first: "qolm\VQ3K" under Program Files. The
// installer reads ProgramFiles from its environment; Wine sets that variable for every
// process from its own registry, so the driver's own value is the one to expect.
std::string SuggestedFolder();

// What the inspect screen shows in Edit1 for the record of an installation in folder.
std::string Description(const std::string& folder);
// The installed VQ3K.EXE runs and prints the product text and its folder.
void ExpectCompilerRuns(Suite& suite, const std::string& folder);

// From the main screen to the inspect screen showing the record of folder, stepping
// back (<<) from the record shown first. False, reported, when no record shows it.
bool InspectRecordOf(Suite& suite, InstallerRun& run, const std::string& folder);
// On the inspect screen: Uninstall, Yes when asked about modified files, Finish; true
// once the screen says the installation has been removed.
bool UninstallShown(Suite& suite, InstallerRun& run);

// The product file that the details screen lists first, and the last one of the text
// files (VQ3K.EXE, whose folder marker is stamped, is neither).
const ProductFile& FirstTextFile(const Suite& suite);
const ProductFile& LastTextFile(const Suite& suite);
