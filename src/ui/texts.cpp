// The wizard's shared and formatted texts.
#include "ui/texts.h"

#include <cassert>

#include "install/install_procedure.h"
#include "installlist/inspect_uninstall.h"
#include "installlist/list_file.h"
#include "platform/rtl/rtl.h"

// Turns result codes, counts and file entries into the messages the wizard shows. Lines without
// numbers are plain constants; lines with numbers go through RtlFormat into a stack buffer, and an
// assert checks that they fit. The functions read no installer state, so a second line is joined
// on by the caller. For a code without a text of its own, FailureText prints the number,
// RemovalRefusalText answers nullptr and ListFaultText an empty text.
const char* const kRemarkNoInstallation = "Select 'Install' to enter installation preferences";
const char* const kRemarkAnotherVersion =
    "Another version is installed ('Install' will overwrite or create new)";
const char* const kRemarkSameVersion =
    "Same version is installed ('Install' will overwrite or create new)";
const char* const kFolderNotAcceptable = "Folder name is not acceptable, please change it!";
const char* const kOwnProgramsFolderOffered =
    "Select 'Back' to install into your own programs folder";
const char* const kDamagedDataMessage =
    "The installer's data is damaged, nothing was installed.\n"
    "Please download the installer again.";

// Room for a line of fixed text with up to four formatted 32-bit numbers.
constexpr size_t kNumberLineBytes = 160;

// Whether RtlFormat's answer says the whole line fit its buffer.
constexpr bool LineFit(int length) { return length >= 0 && length < int{kNumberLineBytes}; }

VclText InspectedCountsText(uint32_t modified, uint32_t missing) {
  char line[kNumberLineBytes];
  // With NDEBUG the assert below expands to nothing and length is never read, hence the attribute.
  [[maybe_unused]] const int length =
      RtlFormat(line, sizeof line,
                "Installation inspected, %u file(s) found modified and %u missing", modified,
                missing);
  // Two counts of ten digits make 80 characters, half the buffer.
  assert(LineFit(length));
  return line;
}

VclText DetailText(const FileEntry& entry) {
  // The first operand must be a VclText, as two plain character pointers cannot be added. Any
  // status but Modified reads as missing, so Unchanged entries have to be skipped beforehand, as
  // ShowNextDetail does.
  return VclText("File '") + (entry.name ? entry.name : "") + "' is " +
         (entry.status == Modified ? "modified" : "missing");
}

VclText CompletionText(uint32_t filesWritten, uint32_t bytesWritten, uint32_t payloadKB,
                       int32_t elapsedTime, const char* folder) {
  char line[kNumberLineBytes];
  [[maybe_unused]] const int length =
      RtlFormat(line, sizeof line,
                "Installation is completed ** %u files, total %u kB (from %u kB in %d ms).",
                filesWritten, bytesWritten / 1024, payloadKB, elapsedTime * 10);
  // The division drops the remainder (2047 bytes print as 1 kB), and elapsedTime counts steps of
  // 10 ms (123 prints as 1230 ms).
  assert(LineFit(length));
  // The folder is joined on outside the buffer, so its length does not count against
  // kNumberLineBytes.
  return VclText(line) + "\nFiles README.TXT and INSTALL.TXT are found in folder\n\"" +
         folder + "\"";
}

VclText FailureText(int32_t result) {
  switch (result) {
    case FolderNotEmpty: return "Installation failed (folder is not empty)";
    case FolderNameError: return "Installation failed (folder name error)";
    case FolderAccessDenied: return "Installation failed (access to the folder denied)";
    case TempFolderMissing: return "Environment variable TEMP (TMP) is not correct set!";
    // RecordNotSaved lands here too; RecordNotSavedText then adds the list's reason. The cast
    // prints a negative code as a large number, -1 as 4294967295.
    default: {
      char line[kNumberLineBytes];
      [[maybe_unused]] const int length = RtlFormat(
          line, sizeof line, "Installation failed (system error %u)", static_cast<uint32_t>(result));
      assert(LineFit(length));
      return line;
    }
  }
}

const char* RemovalRefusalText(int32_t refusal) {
  switch (refusal) {
    case RefusalProofMissing:
      return "VQ3K.EXE is missing: install again into this folder, then uninstall";
    case RefusalProofNotStamped:
      return "VQ3K.EXE there is not this installation's: install again into this folder, "
             "then uninstall";
    case RefusalFolderLink: return "The folder is reached through a link: nothing was removed";
    case RefusalSystemFolder: return "The folder is one of the system's own: nothing was removed";
    case RefusalNotTheUsers: return "Files you could not delete yourself were kept";
    // RemovalFailedText tests for nullptr and then shows its first line alone.
    default: return nullptr;
  }
}

// ---- the installation list's failures ----

VclText ListFaultText(int32_t listFault) {
  switch (listFault) {
    case kListLockHeld: {
      char line[kNumberLineBytes];
      [[maybe_unused]] const int length = RtlFormat(
          line, sizeof line,
          "Another installer held the installation list for more than %u s: close it and try again",
          kListLockWaitMs / 1000);
      assert(LineFit(length));
      return line;
    }
    case kListFull:
      return "The installation list is full: uninstall an installation you no longer need and try again";
    case kListScratchNamesTaken:
      return "The list's scratch names _VQ3KFLI.*.NEW in TEMP are taken: delete them and try again";
    // RecordNotSavedText tests for the empty text and leaves out the second line.
    default: return "";
  }
}
