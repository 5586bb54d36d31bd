// The runtime layer: what the core needs of the C runtime beyond ISO C. Paths are
// Windows paths; the posix backend turns each backslash into '/' at the file-system
// boundary. Backends: rtl_win32.cpp (Win32 and msvcrt) and rtl_posix.cpp.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// printf-style output with snprintf's and fprintf's contracts. The Windows build prints
// through the C runtime's own printf family (msvcrt), not the larger one (with floating
// point) that the compiler's runtime brings. The two agree on every integer, character and string
// conversion, which is all the program uses; a fraction is printed with integer
// arithmetic by the caller.
int RtlFormat(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int RtlPrintFile(FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));

// fopen with an ISO mode ("rb", "wb", "wt", "at"), or "wbx": a new file, where nothing
// may stand at path yet (no file, no link, no folder).
// A write mode never writes through a link: when what stands at path is a symbolic
// link or another reparse point, a folder, or a file with more than one name (a hard
// link), the open fails and nothing is changed. So a link that another program placed
// at one of the installer's names cannot make it truncate or append to the file it
// points to. A file the installer made itself has one name and opens as usual.
// RtlOpenFile, RtlDeleteFile, RtlRemoveFolder and RtlReplaceFile try again for about two
// seconds while another program holds the file (rtl_retry.h); only a longer hold fails.
FILE* RtlOpenFile(const char* path, const char* mode);

// The number of this process, as the system counts them (to give a scratch file a
// name of its own per run).
uint32_t RtlProcessId();

// Existence test: true when any file-system entry is at path (no access rights asked).
bool RtlPathExists(const char* path);

// Each returns 0 on success and -1 on failure; RtlCreateFolder returns kRtlAccessDenied
// when the system refuses the user the right to create there (a standard user under
// Program Files).
constexpr int kRtlAccessDenied = -2;
int RtlDeleteFile(const char* path);
int RtlCreateFolder(const char* path);
int RtlRemoveFolder(const char* path);   // only an empty folder

// Replaces target by source in one step (the old target stays when it fails).
int RtlReplaceFile(const char* source, const char* target);

// Lists the folder at path, counting every entry ("." and ".." and hidden and system
// entries included, volume labels excluded) but stopping once atMost are counted.
// 0 when the listing gives no entry (also for a path that is a file or is missing).
int RtlCountFolderEntries(const char* path, int atMost);

// Calls visit(name, context) for each entry of the folder at path ("." and ".." left
// out; hidden and system entries included) until visit answers false. 0 when the folder
// was listed, -1 when it cannot be (missing, a file, no access).
using RtlFolderVisitor = bool (*)(const char* name, void* context);
int RtlForEachFolderEntry(const char* path, RtlFolderVisitor visit, void* context);

// An exclusive lock on the file at path (made when missing, never written), for
// processes that take it through this call: another one's lock makes the call wait, in
// steps of kRtlLockStepMs, at most timeoutMs. The file is opened without following a
// link (a link or a folder there is refused). The lock to release, or nullptr when it
// was not taken within the bound.
struct RtlFileLock;
constexpr uint32_t kRtlLockStepMs = 20;
RtlFileLock* RtlLockFile(const char* path, uint32_t timeoutMs);
void RtlUnlockFile(RtlFileLock* lock);

// Length in bytes of an open file; -1 when it cannot be read.
int32_t RtlFileLength(FILE* file);

// Last-modification time of an open file as a local DOS date and time. 0 on success.
int RtlGetFileDosTime(FILE* file, uint16_t* dosDate, uint16_t* dosTime);

// Sets the last-modification time of an open file (written data is flushed first, so
// that closing the file does not move the time again). 0 on success.
int RtlSetFileDosTime(FILE* file, uint16_t dosDate, uint16_t dosTime);

// Seconds (0-59) and hundredths (0-99) of the local clock.
void RtlLocalClock(int* seconds, int* hundredths);

// The environment's text of a variable in the ANSI code page, or nullptr when it is
// not set. The Windows backend reads the variable as Windows holds it (wide); a text
// that the code page cannot hold without loss is given as its short (8.3) form, which is
// ASCII, and as nullptr when it has none: never a text with '?' in place of a character.
const char* RtlGetEnv(const char* name);

// Whether c is the first byte of a two-byte character in the ANSI code page (932, 936,
// 949, 950 on Windows). Its second byte can be any value from 0x40 up, '\' among them,
// so every scan of a path for a separator steps over it. Single-byte code pages and the
// host build have no lead bytes.
bool RtlIsLeadByte(uint8_t c);

// The last writes of a program that ends at once. A layer that gathers output in a
// buffer of its own (the decoder's trace) registers its flush here; an end that skips
// the runtime's exit handlers (the toolkit's fatal error) runs it first. One flush, the
// last registered; nullptr for none.
void RtlSetFlushBeforeExit(void (*flush)());
void RtlFlushBeforeExit();
