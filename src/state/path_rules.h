// The path rules that the installer and the packer share: how a path text is scanned for
// its separators, which names stay below the folder they are joined to, and which names
// a record of the list may name (the payload's own file-name rule and what separates the
// levels of a path are format/file_name.h's).
//
// Path texts are 8-bit text in the ANSI code page. In a double-byte code page (932, 936,
// 949, 950) the second byte of a character can be 0x5C, the backslash: a scan for '\',
// '/' or ':' steps over the second byte of every two-byte character (RtlIsLeadByte), so
// that "...\表" (0x95 0x5C in code page 932) is a folder named 表, not one named 0x95
// with a separator behind it. In a single-byte code page every byte is a character.
#pragma once
#include <cstddef>
#include <cstdint>

#include "format/file_name.h"

// Bytes taken by the character at text[i] of a text of length bytes: 2 for a lead
// byte with a second byte behind it, else 1.
size_t PathCharLength(const char* text, size_t i, size_t length);

// Position of the last separator character in text[0, end), or end when there is none.
size_t LastPathSeparator(const char* text, size_t end);

// Whether the two texts are the same folder text: ASCII letters a to z compared without
// regard to case, every other character (both bytes of a two-byte one) as it is.
bool SameFolderText(const char* a, const char* b, size_t atMost);

// ---- Names of installed files ---------------------------------------------------------
// Windows' path limit, the longest file name and the payload's file-name rule
// (FileNameFaultOf) are format/file_name.h's.

// Whether a record of the list may name name[0, length) as a file of its folder: one
// level that Windows opens as the very file it names there. Wider than the payload's
// rule (FileNameFaultOf): dots inside a name ("READ..ME") and the bytes of the ANSI
// code page are names like any other; refused are a separator (a two-byte character's
// second byte is none), a colon, a name of dots alone, a trailing dot or space, a
// control character, < > " | ? *, and a device name.
bool IsPlainRecordedName(const char* name, size_t length);

// Two names of one file in a Windows folder: equal but for the case of ASCII letters.
bool SameFileName(const char* a, size_t aLength, const char* b, size_t bLength);

// ---- Windows' limits for an installation folder ----------------------------------------
// The longest folder Windows creates: MAX_PATH less room for an 8.3 name and the zero.
constexpr uint32_t kWindowsFolderLimit = 247;

// Whether Windows can create folder (counted in characters: a two-byte character is one)
// and a file of longestName characters in it: the folder at most kWindowsFolderLimit,
// folder, backslash and name at most kWindowsPathLimit.
bool FolderFitsWindowsLimits(const char* folder, uint32_t longestName);
