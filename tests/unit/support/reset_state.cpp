// ResetInstallerState and ResetArenas, for the unit tests, fuzz targets and benchmarks
// (the installer itself starts once and never resets).
#include "support/reset_state.h"

#include "codec/fatal_stop.h"
#include "state/arena.h"
#include "state/installer_state.h"

// The codec's fatal stop goes back to its silent default: a wizard's start-up registers
// its message box.
void ResetInstallerState() {
  installerState = InitialInstallerState();
  SetFatalStopHandler(nullptr);
}

void ResetArenas() {
  textArena = Arena{0, nullptr};
  nodeArena = Arena{0, nullptr};
}
