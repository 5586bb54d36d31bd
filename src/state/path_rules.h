// The path rules that the installer and the packer share: what separates the levels of
// a path, which names stay below the folder they are joined to, and which names Windows
// creates as the very file they name.
#pragma once
#include <cstddef>
#include <cstdint>

// Windows takes either slash between the levels of a path.
inline bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// False for a name that could reach outside the folder it is joined to: an empty or
// absolute name, one with a colon (drive or stream), or one with a component made only
// of dots, two or more (".." and the forms that Windows reads as ".."). Dots beside
// other characters ("A..B", "..C") are ordinary names.
bool NameStaysInFolder(const char* name);

// ---- Names of installed files ---------------------------------------------------------
// Windows' longest path: MAX_PATH (260) without its terminating zero.
constexpr uint32_t kWindowsPathLimit = 259;
// The folder the installer suggests on a standard Windows, "C:\Program Files\qolm\VQ3K".
constexpr uint32_t kSuggestedFolderLength = 26;
// The longest name of an installed file: with the suggested folder and a backslash it
// stays within Windows' path limit. (In a folder of F characters, names of up to
// kWindowsPathLimit - 1 - F fit: the installer accepts folders of up to 249.)
constexpr uint32_t kMaxFileNameLength = kWindowsPathLimit - 1 - kSuggestedFolderLength;   // 232

// Why Windows would not install a payload file under its name, or FileNameFits. The
// packer refuses every name with a fault before it packs; its messages say each in words.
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

// The first fault of a file name of length bytes (it may hold any byte).
FileNameFault FileNameFaultOf(const char* name, size_t length);

// Two names of one file in a Windows folder: equal but for the case of ASCII letters.
bool SameFileName(const char* a, size_t aLength, const char* b, size_t bLength);
