// Puts the process-wide state back as a run starts, between test cases: the installer
// state to its initial values, the arenas empty (their old chunks are abandoned).
#pragma once

void ResetInstallerState();
void ResetArenas();
