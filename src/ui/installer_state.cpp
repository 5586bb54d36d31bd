// The single InstallerState instance, as a run starts.
#include "ui/installer_state.h"

InstallerState installerState{};
