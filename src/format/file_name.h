// The rule for the names of the payload's files: which names a BlockArchive entry may
// carry, so that Windows creates each as the very file it names inside the installation
// folder and the archive's and the list's texts read the name back whole. The packer
// refuses every name with a fault before it packs (its messages say each in words); the
// installer refuses such an entry again before it writes a byte. The names a record of
// the list may name, a wider rule, and the folder rule are the state layer's
// (state/path_rules.h, state/folder_rule.h).
//
// A name is 1 to kMaxFileNameLength bytes of printable ASCII without \ / : < > " | ? *
// or a space, with no ".." in it, not ending in a dot, and no device name (CON, PRN,
// AUX, NUL, COM1-COM9, LPT1-LPT9, alone or before any extension, in any case).
#pragma once
#include <cstddef>
#include <cstdint>

// Windows takes either slash between the levels of a path.
constexpr bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// Windows' longest path: MAX_PATH (260) without its terminating zero.
constexpr uint32_t kWindowsPathLimit = 259;
// The folder the installer suggests on a standard Windows, "C:\Program Files\qolm\VQ3K".
constexpr uint32_t kSuggestedFolderLength = 26;
// The longest name of an installed file: with the suggested folder and a backslash it
// stays within Windows' path limit. (In a folder of F characters, names of up to
// kWindowsPathLimit - 1 - F fit: the installer accepts folders of up to 249.)
constexpr uint32_t kMaxFileNameLength = kWindowsPathLimit - 1 - kSuggestedFolderLength;   // 232

// Why Windows would not install a payload file under its name, or FileNameFits.
enum FileNameFault : int {
  FileNameFits = 0,
  FileNameEmpty,
  FileNameNotPrintable,         // a byte outside printable ASCII (written byte for byte)
  FileNameSeparator,            // \ or /
  FileNameColon,                // a drive or a stream
  FileNameDotDot,               // ".." anywhere in it
  FileNameTrailingDotOrSpace,   // Windows drops it: the file gets another name
  FileNameSpace,                // the archive separates its fields with spaces
  FileNameEndMark,              // '<' ends the archive's header
  FileNameWindowsCharacter,     // > " | ? *
  FileNameDevice,               // CON PRN AUX NUL COM1-COM9 LPT1-LPT9, any case, any extension
  FileNameTooLong,              // longer than kMaxFileNameLength
};

// The first fault of a file name of length bytes (it may hold any byte): the bytes, then
// the whole name's form, then Windows' device names.
FileNameFault FileNameFaultOf(const char* name, size_t length);

// Whether Windows opens a device for name[0, length): CON, PRN, AUX, NUL, COM1-COM9,
// LPT1-LPT9, alone or before any extension ("NUL.TXT", "con.tar.gz"), in any case.
bool IsDeviceName(const char* name, size_t length);
