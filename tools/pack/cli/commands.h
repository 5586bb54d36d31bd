// The commands of vq3kpack. Each takes the arguments after its own name (argv[0] is the
// command) and returns the process exit status: 0 success, 1 refused or failed, 2 a
// wrong command line (command_line.h).
#pragma once

// vq3kpack pack ...: turns the product folder into the three PayloadBlocks.
int RunPack(int argc, char** argv);

// vq3kpack unpack --out DIR [--diagnostics] SETUP.EXE|BLOCK...: verifies and decodes
// the blocks in order, as the installer does, and writes each decoded block to
// DIR/blockK.bin.
int RunUnpack(int argc, char** argv);

// vq3kpack list SETUP.EXE|BLOCK...: one line per file the payload carries.
int RunList(int argc, char** argv);

// vq3kpack extract --out DIR SETUP.EXE|BLOCK...: the files themselves, with their
// stored dates.
int RunExtract(int argc, char** argv);
