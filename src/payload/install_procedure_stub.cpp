// Placeholder until the install procedure lands.
#include "payload/install_procedure.h"
int32_t PrepareInstallation() { return PayloadDamaged; }
int32_t RunInstallation() { return 101; }
