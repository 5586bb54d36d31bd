// vq3kpack: the build-time packer and its check tool. Dispatches to a subcommand.
#include <cstdio>
#include <cstring>

#include "commands.h"

static int Usage() {
  std::fprintf(stderr,
               "usage: vq3kpack pack ...\n"
               "       vq3kpack unpack --out DIR BLOCK...\n");
  return 2;
}

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (std::strcmp(argv[1], "pack") == 0) return RunPack(argc - 1, argv + 1);
  if (std::strcmp(argv[1], "unpack") == 0) return RunUnpack(argc - 1, argv + 1);
  return Usage();
}
