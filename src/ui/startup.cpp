// Start-up, on the main window Form1: centre the window, take the tables from the text
// arena, read the environment, take the embedded payload blocks as the ones to install,
// load and parse the installation list, set the caption, show the main screen. A failed
// allocation sends a close request (from AllocateZeroed through the exhaustion handler
// the start-up sets, and from here) and stops the remaining steps.
// Shutdown: save the installation list.
#include "ui/startup.h"

#include "installlist/list_file.h"
#include "installlist/records.h"
#include "installlist/run_buffers.h"
#include "payload/payload_blocks.h"
#include "platform/rtl/rtl.h"
#include "state/arena.h"
#include "state/folder_rule.h"
#include "ui/installer_state.h"
#include "ui/basis.h"
#include "ui/damaged_data_notice.h"
#include "ui/screens.h"

void SendCloseRequest() {
  if (Form1) Form1->Close();
}

static const char* const kDefaultProgramFiles = "C:\\Program Files";
static const char* const kCaption = "VQ3K Installation";

static void ReadEnvironmentFolders(RunFolders& s) {
  const char* programFiles = RtlGetEnv("ProgramFiles");
  s.programFilesFolder = programFiles ? programFiles : kDefaultProgramFiles;
  const char* temp = RtlGetEnv("TEMP");
  const char* tmp = RtlGetEnv("TMP");
  s.tempFolder = temp;
  s.tmpFolder = tmp ? tmp : s.tempFolder;
  if (!temp) s.tempFolder = s.tmpFolder;
  if (!s.tempFolder) s.tempFolder = s.tmpFolder = "";
  ReadSystemFolders(&s.systemFolders);
  AddSystemFolder(&s.systemFolders, s.programFilesFolder);
}

// The file-entry and record tables and the folder buffer from the text arena, in this
// order, until one cannot be had; false then.
static bool TakeRunTables(RunBuffers* buffers) {
  buffers->entries = static_cast<FileEntry*>(TextArenaAllocate(kMaxEntries * sizeof(FileEntry)));
  if (!buffers->entries) return false;
  buffers->records = static_cast<InstallationRecord*>(
      TextArenaAllocate(kMaxRecords * sizeof(InstallationRecord)));
  if (!buffers->records) return false;
  buffers->chosenFolder = static_cast<char*>(TextArenaAllocate(kFolderBytes));
  return buffers->chosenFolder != nullptr;
}

void RunStartup() {
  SetExhaustionHandler(SendCloseRequest);
  RegisterDamagedDataNotice();
  InstallerState& s = installerState;
  TForm1& form = *Form1;

  form.SetLeft((Screen->Width() - form.Width()) / 2);
  form.SetTop((Screen->Height() - form.Height()) / 2);

  // Each buffer is the run's as soon as it is taken.
  RunBuffers buffers{};
  const bool tables = TakeRunTables(&buffers);
  AttachRunBuffers(s, buffers);
  if (!tables) return SendCloseRequest();

  ReadEnvironmentFolders(s);
  s.payload = payloadBlocks;
  s.payloadLongestName = PayloadLongestName;

  buffers.listText = static_cast<uint8_t*>(AllocateZeroed(kListTextBytes));
  AttachRunBuffers(s, buffers);
  if (!buffers.listText) return SendCloseRequest();
  LoadInstallationList(s);
  ParseInstallationList(s);

  form.SetCaption(kCaption);
  ShowMainScreen();
}

void RunShutdown() { SaveInstallationList(installerState); }
