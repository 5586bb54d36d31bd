// The fuzz build's way out of the codec's FatalStop: a handler (registered by
// fuzz_fatal_stop.cpp as the program starts) that, while a harness has armed it, jumps
// back to the harness's setjmp (the codec's frames hold nothing that needs a
// destructor); unarmed, FatalStop ends the process with status 1 as the installer's own
// does.
#pragma once
#include <csetjmp>
#include <cstdint>

#include "codec/fatal_stop.h"

extern std::jmp_buf fatalStopReturn;
extern bool fatalStopArmed;
extern unsigned long fatalStopCount;   // how many FatalStops returned to the harness
// The cause and bit of the last FatalStop that returned to the harness.
extern StopCause lastStopCause;
extern uint64_t lastStopBit;
