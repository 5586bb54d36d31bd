// ResetArenas, for the unit tests, fuzz targets and benchmarks (the installer itself
// starts once and never resets).
#include "support/reset_state.h"

#include "state/arena.h"

void ResetArenas() {
  textArena = Arena{0, nullptr};
  nodeArena = Arena{0, nullptr};
}
