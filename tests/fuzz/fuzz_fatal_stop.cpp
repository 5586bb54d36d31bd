// FatalStop for the fuzz build (see fuzz_fatal_stop.h).
#include "fuzz_fatal_stop.h"

#include <cstdlib>

#include "codec/fatal_stop.h"

std::jmp_buf fatalStopReturn;
bool fatalStopArmed = false;
unsigned long fatalStopCount = 0;

void FatalStop() {
  if (fatalStopArmed) {
    fatalStopArmed = false;
    ++fatalStopCount;
    std::longjmp(fatalStopReturn, 1);
  }
  std::exit(1);
}
