// vq3kpack pack: placeholder until the packer lands.
#include <cstdio>

#include "commands.h"

int RunPack(int, char**) {
  std::fprintf(stderr, "vq3kpack pack: not built yet\n");
  return 2;
}
