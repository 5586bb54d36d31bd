// What the posix backend's two files share: the host form of a path, the reading of
// errno, the open relative to a folder descriptor, and (in the hooked build) the fault
// hook's answer for a call.
#pragma once
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/rtl/rtl_retry.h"

// The path with each backslash that is a character of its own turned into '/'.
std::string RtlHostPath(const char* path);
// How a call that failed with errno went.
RtlTry RtlTryOfErrno();
// Opens hostPath relative to the folder descriptor folder (AT_FDCWD: the current
// folder) with an ISO mode, path being the core's name for it (the fault hook matches
// on it); strict reads only a plain file with one name, never through a link, as every
// write does. Held files are waited for (rtl_retry.h).
FILE* RtlOpenFileAt(int folder, const char* hostPath, const char* path, const char* mode,
                    bool strict);
// A time as a local DOS date and time; 0, or -1 before 1980.
int RtlDosTimeOf(time_t t, uint16_t* dosDate, uint16_t* dosTime);

#if VQ3K_RTL_FAULT_HOOKS
#include "platform/rtl/rtl_faults.h"
// How an armed fault makes a call fail, or Done when none fires; mode for an open.
RtlTry RtlFaultTry(RtlOperation operation, const char* path, const char* mode = nullptr);
#define VQ3K_RTL_FAULT_TRY(operation, path) RtlFaultTry(RtlOperation::operation, path)
#define VQ3K_RTL_FAULT_OPEN_TRY(path, mode) RtlFaultTry(RtlOperation::OpenFile, path, mode)
#else
#define VQ3K_RTL_FAULT_TRY(operation, path) RtlTry::Done
#define VQ3K_RTL_FAULT_OPEN_TRY(path, mode) RtlTry::Done
#endif
