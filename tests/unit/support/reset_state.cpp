// ResetInstallerState and ResetArenas, for the unit tests, fuzz targets and benchmarks
// (the installer itself starts once and never resets).
#include "support/reset_state.h"

#include "state/arena.h"
#include "state/installer_state.h"

void ResetInstallerState() { installerState = InitialInstallerState(); }

void ResetArenas() {
  textArena = Arena{0, nullptr};
  nodeArena = Arena{0, nullptr};
}
