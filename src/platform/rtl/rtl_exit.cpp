// The flush a program's fatal end runs before it leaves (rtl.h), shared by both
// backends: one function pointer, set at run time by the layer that owns the buffer.
#include "platform/rtl/rtl.h"

namespace {
void (*flushBeforeExit)() = nullptr;
}

void RtlSetFlushBeforeExit(void (*flush)()) { flushBeforeExit = flush; }

void RtlFlushBeforeExit() {
  if (flushBeforeExit) flushBeforeExit();
}
