// vq3kpack unpack: placeholder until the decoder lands.
#include <cstdio>

#include "commands.h"

int RunUnpack(int, char**) {
  std::fprintf(stderr, "vq3kpack unpack: not built yet\n");
  return 2;
}
