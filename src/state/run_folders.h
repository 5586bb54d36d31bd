// RunFolders: the state layer's part of a run's record, the folders every layer above
// reads. The start-up (ui/startup.cpp) sets them once from the environment and takes
// the folder buffer; the installation folder chosenFolder is shared by design: suggested
// by the installation list, typed, browsed or offered in the wizard, rewritten by the
// install procedure (a backslash at each level it creates), installed into by the
// extraction. The whole run's record composes this part with the others
// (ui/installer_state.h).
#pragma once
#include "state/folder_rule.h"

struct RunFolders {
  const char* programFilesFolder;
  const char* tempFolder;
  const char* tmpFolder;
  SystemFolders systemFolders;     // the folders no installation may be or contain
  char* chosenFolder;              // kFolderBytes (folder_rule.h) from the TextArena
};
