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

// ---- A held folder --------------------------------------------------------------------
// A folder the installer deletes or writes in is opened once and held until its work
// there is done, so that no other program can steer a delete or a write to another place
// between a check and the act:
//   - every level from the drive's root down is opened without following a reparse
//     point, and the hold is refused when a level is one (a symbolic link, a junction, a
//     mount point) or not a folder;
//   - every level stays open without delete sharing: while it is held, no other program
//     can rename, delete or replace it (Windows enforces share modes; the host build
//     opens each level relative to the one above it, so a later rename cannot move it);
//   - a file inside is opened by its name in the held folder, never through a link: a
//     file that is a reparse point, a folder, a file with another name besides this one
//     (a hard link), or one whose final path is not the held folder's and its name, is
//     refused;
//   - a file is deleted through the handle that was checked, not looked up again.
// The record is the caller's (a local value); RtlReleaseFolder closes what it holds.
constexpr uint32_t kRtlMaxHeldLevels = 128;
constexpr uint32_t kRtlHeldTextBytes = 264;    // the folder's text as given, with its zero
constexpr uint32_t kRtlFinalPathBytes = 1024;  // its final path in UTF-8, with its zero
struct RtlHeldFolder {
  intptr_t levels[kRtlMaxHeldLevels];   // open handles, the drive's root first, the folder last
  uint32_t levelCount;                  // 0 when nothing is held
  uint32_t firstCreated;                // levels from here on were created by the hold
  char text[kRtlHeldTextBytes];         // the folder as the caller named it
  // Where the folder lies as the system names it after every link and short name is
  // resolved ("C:\Program Files\VQ3K"), UTF-8, without the "\\?\" prefix.
  char finalPath[kRtlFinalPathBytes];
};

enum RtlHoldResult : int {
  kRtlHeld = 0,
  kRtlHoldMissing,   // a level does not exist (and the hold was not asked to create it)
  kRtlHoldLink,      // a level is a reparse point (a link, a junction, a mount point)
  kRtlHoldNotFolder, // the folder itself is a file (a file above it reads as missing, or
                     //   as a level that cannot be created)
  kRtlHoldDenied,    // creating a level was refused to the user
  kRtlHoldFailed,    // anything else (a level held by another program, too deep, too long)
};

// Holds the folder at path (an absolute folder text); with create, missing levels are
// made on the way, each held as soon as it is made. *held is set in every case; after a
// failure nothing stays open, and the levels the hold made are removed again.
int RtlHoldFolder(const char* path, bool create, RtlHeldFolder* held);
void RtlReleaseFolder(RtlHeldFolder* held);

// Removes the held folder, which must be empty, through its handle, then releases the
// hold. 0 when it is gone.
int RtlRemoveHeldFolder(RtlHeldFolder* held);
// Removes the levels the hold created, innermost first, then releases the hold. 0 when
// all of them are gone (also when it created none).
int RtlRemoveCreatedLevels(RtlHeldFolder* held);

// Opens the file name (a plain name, no separator) in the held folder: "rb" reads an
// existing file, "wb" writes (truncating a plain file that is there), "wbx" writes a new
// one. nullptr when it is refused (see above) or cannot be opened; held files are
// waited for as RtlOpenFile waits.
FILE* RtlOpenInFolder(const RtlHeldFolder& held, const char* name, const char* mode);

// What a file must still be to be deleted: its length and the local DOS date word of its
// last write, as an inspection read them.
struct RtlFileStamp {
  uint32_t size;
  uint32_t dosDate;   // a value above 65535 never matches
};
constexpr int kRtlNoSuchFile = -3;
constexpr int kRtlFileChanged = -4;
// Deletes the file name in the held folder through the handle it checked. With stamp,
// only when the file still has that length and date (else kRtlFileChanged, nothing
// deleted). 0 when deleted, kRtlNoSuchFile when nothing is there, -1 when it is refused
// or the deletion fails (read-only, held longer than the retry waits).
int RtlDeleteInFolder(const RtlHeldFolder& held, const char* name, const RtlFileStamp* stamp);

// Whether any entry stands at name in the held folder (no access rights asked).
bool RtlExistsInFolder(const RtlHeldFolder& held, const char* name);

// Calls visit(name, context) for each entry of the held folder ("." and ".." left out;
// hidden and system entries included) until visit answers false; a name the ANSI code
// page cannot hold is given as "?". 0 when the folder was listed, -1 when it cannot be.
int RtlForEachEntryInFolder(const RtlHeldFolder& held, RtlFolderVisitor visit, void* context);

// What the system says about who could change the file name of the held folder, for a
// run that is elevated: the installer then acts for an administrator, and a list file
// that any program of the user can write must not make it delete what the user himself
// could not.
struct RtlFileTrust {
  bool elevated;        // the run has a full administrator token with a limited twin
  bool ownedBySystem;   // the file's owner is Administrators, SYSTEM or TrustedInstaller
  bool userMayWrite;    // the limited twin may write the file's data
  bool userMayDelete;   // the limited twin may delete it (on the file, or by its folder)
};
// Fills *trust; 0, or -1 when the file's security cannot be read (then *trust says
// elevated as it is and grants nothing).
int RtlTrustOfFile(const RtlHeldFolder& held, const char* name, RtlFileTrust* trust);

// The final path of the folder at path, following links and short names to where it
// lies, in UTF-8 without the "\\?\" prefix; 0, or -1 when it cannot be opened or the
// text does not fit.
int RtlFinalFolderPath(const char* path, char* out, uint32_t size);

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
