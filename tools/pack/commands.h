// The subcommands of vq3kpack. Each takes the arguments after its own name (argv[0] is
// the subcommand) and returns the process exit status.
#pragma once

// vq3kpack pack ...: turns the product folder into the three PayloadBlocks.
int RunPack(int argc, char** argv);

// vq3kpack unpack --out DIR BLOCK...: verifies and decodes PayloadBlock files in order,
// as the installer does, and writes each decoded block to DIR/blockK.bin.
int RunUnpack(int argc, char** argv);
