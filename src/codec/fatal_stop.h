// FatalStop: how the block codec ends the process on corrupt input. It lives in a file
// of its own so that a test or fuzz build can link a replacement that leaves to its
// harness instead (by a long jump); nothing else in the codec depends on how it ends.
#pragma once

// Ends the process at once with exit status 1; nothing is shown. Never returns.
[[noreturn]] void FatalStop();
