// The commands of vq3kpack. Each takes the arguments after its own name (argv[0] is the
// command) and returns the process exit status: 0 success, 1 refused or failed, 2 a
// wrong command line (command_line.h).
#pragma once

// vq3kpack pack ...: turns the product folder into the three PayloadBlocks.
int RunPack(int argc, char** argv);

// vq3kpack unpack --out DIR [--force] [--diagnostics] SETUP.EXE|BLOCK_FILE...: verifies
// and decodes the blocks in order, as the installer does, and writes each decoded block
// to DIR/blockK.raw.
int RunUnpack(int argc, char** argv);

// vq3kpack list SETUP.EXE|BLOCK_FILE...: one line per file the payload carries.
int RunList(int argc, char** argv);

// vq3kpack extract --out DIR [--force] SETUP.EXE|BLOCK_FILE... [NAME...]: the files themselves, with their
// stored dates.
int RunExtract(int argc, char** argv);
