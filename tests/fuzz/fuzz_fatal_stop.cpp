// The fuzz build's way out of FatalStop (see fuzz_fatal_stop.h).
#include "fuzz_fatal_stop.h"

#include "codec/fatal_stop.h"

std::jmp_buf fatalStopReturn;
bool fatalStopArmed = false;
unsigned long fatalStopCount = 0;
StopCause lastStopCause = StopCause::kNoMemory;
uint64_t lastStopBit = 0;

namespace {

// Returns to the armed harness; unarmed it returns, and FatalStop ends the process with
// status 1 as the installer's own does.
void ReturnToHarness(StopCause cause, uint64_t bit) {
  if (fatalStopArmed) {
    lastStopCause = cause;
    lastStopBit = bit;
    fatalStopArmed = false;
    ++fatalStopCount;
    std::longjmp(fatalStopReturn, 1);
  }
}

// Registered before any target runs.
const bool registered = (SetFatalStopHandler(ReturnToHarness), true);

}  // namespace
