// The single InstallerState instance and the product text.
#include "state/installer_state.h"

const char* const productText = "VQ3K LITE 1.6B";

InstallerState installerState = InitialInstallerState();
