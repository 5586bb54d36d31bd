// The BlockArchive, the decoded bytes of one PayloadBlock, and the one reader of its
// entries that the installer's extraction and the packer both use (the packer adds its
// strict checks on top).
//
//   offset 0      H bytes   header text: entries "name date size " (each field followed by
//                           exactly one space; name holds no space; date is a DOS date in
//                           its low 16 bits; size is the body length, 0 allowed)
//   offset H      1 byte    the end mark '<'; H <= 32767, no 0xFF byte before it
//   offset H+1    ...       the bodies, in entry order, back to back, filling the rest
//
// The installer reads the header leniently, as the formatted input "%u %u" reads the two
// numbers after a name (white space and a sign before them are taken), and moves on by
// the spaces: past the name, then past the next space (the date's), then past the next
// (the size's). An empty name (two spaces in a row) or a name without two numbers after
// it ends the walk; what that leaves unread is for the caller to judge.
#pragma once
#include <cstdint>

constexpr uint8_t kArchiveEndMark = '<';
constexpr uint8_t kArchiveForbiddenByte = 0xFF;        // never in the header
constexpr uint32_t kMaxArchiveHeaderBytes = 32767;     // H at most: the end mark within 32768

// The header's length H: the offset of the end mark within the first
// kMaxArchiveHeaderBytes + 1 bytes of block[0, length), with no forbidden byte before
// it. False when there is none.
bool FindArchiveEndMark(const uint8_t* block, uint32_t length, uint32_t* headerLength);

// One entry of a header as read: the name is header[nameStart, nameEnd).
struct ArchiveEntryText {
  uint32_t nameStart;
  uint32_t nameEnd;
  uint32_t date;
  uint32_t size;
};

// Reads the entry at *pos of header[0, headerLength), a text with a zero at
// headerLength, and moves *pos to the next one. False when no entry stands there: *pos
// is then where the walk ended.
bool ReadArchiveEntry(const char* header, uint32_t headerLength, uint32_t* pos,
                      ArchiveEntryText* entry);
