// FatalStop: how the block codec ends the process on corrupt input. The installer's
// way is the default; a program that needs another way out (the packer names the
// block it was decoding, a fuzz harness returns to its loop by a long jump) registers
// a handler at start-up. Nothing else in the codec depends on how it ends.
#pragma once

// Writes the trace texts gathered so far, then calls the registered handler, if any;
// when there is none, or it returns, ends the process with exit status 1. Nothing is
// shown. Never returns.
[[noreturn]] void FatalStop();

// The handler FatalStop calls after the trace is written; nullptr restores the default.
using FatalStopHandler = void (*)();
void SetFatalStopHandler(FatalStopHandler handler);
