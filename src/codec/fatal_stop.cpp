// FatalStop: the runtime's normal exit with status 1 (buffered files are flushed and
// closed, so the trace written so far stays readable).
#include "codec/fatal_stop.h"

#include <cstdlib>

constexpr int kFatalStopStatus = 1;

void FatalStop() { std::exit(kFatalStopStatus); }
