// Start-up: centre the window, take the tables from the text arena, read the
// environment, take the embedded payload blocks as the ones to install, load and parse
// the installation list, set the caption, show the main screen. A failed allocation sends a close request (from AllocateZeroed through the
// exhaustion handler the start-up sets, and from here) and stops the remaining steps.
// Shutdown: save the installation list.
#include "ui/startup.h"

#include "installlist/list_file.h"
#include "installlist/records.h"
#include "payload/payload_blocks.h"
#include "platform/rtl/rtl.h"
#include "state/arena.h"
#include "state/installer_state.h"

static const StartupWindow* mainWindow = nullptr;

void SetMainWindow(const StartupWindow* window) { mainWindow = window; }

void SendCloseRequest() {
  if (mainWindow && mainWindow->requestClose) mainWindow->requestClose(mainWindow->context);
}

static const char* const kDefaultProgramFiles = "C:\\Program Files";
static const char* const kCaption = "VQ3K Installation";

static void ReadEnvironmentFolders(InstallerState& s) {
  const char* programFiles = RtlGetEnv("ProgramFiles");
  s.programFilesFolder = programFiles ? programFiles : kDefaultProgramFiles;
  const char* temp = RtlGetEnv("TEMP");
  const char* tmp = RtlGetEnv("TMP");
  s.tempFolder = temp;
  s.tmpFolder = tmp ? tmp : s.tempFolder;
  if (!temp) s.tempFolder = s.tmpFolder;
  if (!s.tempFolder) s.tempFolder = s.tmpFolder = "";
}

void RunStartup(const StartupWindow* window) {
  SetMainWindow(window);
  SetExhaustionHandler(SendCloseRequest);
  InstallerState& s = installerState;
  void* ctx = window->context;

  window->setPosition(ctx, (window->screenWidth(ctx) - window->outerWidth(ctx)) / 2,
                      (window->screenHeight(ctx) - window->outerHeight(ctx)) / 2);

  s.entries = static_cast<FileEntry*>(TextArenaAllocate(kMaxEntries * sizeof(FileEntry)));
  if (!s.entries) return SendCloseRequest();
  s.records = static_cast<InstallationRecord*>(
      TextArenaAllocate(kMaxRecords * sizeof(InstallationRecord)));
  if (!s.records) return SendCloseRequest();
  s.chosenFolder = static_cast<char*>(TextArenaAllocate(kFolderBytes));
  if (!s.chosenFolder) return SendCloseRequest();

  ReadEnvironmentFolders(s);
  s.payload = payloadBlocks;

  s.listText = static_cast<uint8_t*>(AllocateZeroed(kListTextBytes));
  if (!s.listText) return SendCloseRequest();
  LoadInstallationList();
  ParseInstallationList();

  window->setCaption(ctx, kCaption);
  window->showMainScreen(ctx);
}

void RunShutdown() { SaveInstallationList(); }
