// The BlockArchive, the decoded bytes of one PayloadBlock, and its entry text
// "NAME DATE SIZE ", which the installation list's records repeat: the one reader of
// entries that the installer's extraction, its inspection of a record and the packer
// use (the packer adds its strict checks on top), and the one writer.
//
//   offset 0      H bytes   header text: entries "name date size " (each field followed by
//                           exactly one space; name holds no space; date is a DOS date in
//                           its low 16 bits; size is the body length, 0 allowed)
//   offset H      1 byte    the end mark '<'; H <= 32767, no 0xFF byte before it
//   offset H+1    ...       the bodies, in entry order, back to back, filling the rest
//
// A record line of the list file holds the same entries after its folder, ended by the
// list's own end mark (record_line.h).
//
// Entries are read leniently, as the formatted input "%u %u" reads the two numbers
// after a name (white space and a sign before each are taken, the value is kept modulo
// 2^32), and the walk moves on by the spaces: past the name, then past the next space
// (the date's), then past the next (the size's). Nothing is read at or past the text's
// end. An entry that starts with a space has an empty name: no entry stands there, the
// walk ends, and what that leaves unread is for the caller to judge. So does a name
// without two numbers after it.
#pragma once
#include <cstdint>
#include <string>

constexpr uint8_t kArchiveEndMark = '<';
constexpr uint8_t kArchiveForbiddenByte = 0xFF;        // never in the header
constexpr uint32_t kMaxArchiveHeaderBytes = 32767;     // H at most: the end mark within 32768
constexpr char kEntryFieldEnd = ' ';                   // after each field of an entry

// The header's length H: the offset of the end mark within the first
// kMaxArchiveHeaderBytes + 1 bytes of block[0, length), with no forbidden byte before
// it. False when there is none.
bool FindArchiveEndMark(const uint8_t* block, uint32_t length, uint32_t* headerLength);

// One entry as read: the name is text[nameStart, nameEnd).
struct ArchiveEntryText {
  uint32_t nameStart;
  uint32_t nameEnd;
  uint32_t date;
  uint32_t size;
};

// Reads the entry at *pos of text[0, end) and moves *pos to the next one. False when no
// entry stands there: *pos is then left where it was.
bool ReadArchiveEntry(const uint8_t* text, uint32_t end, uint32_t* pos,
                      ArchiveEntryText* entry);

// The most bytes one entry's text takes: the name, two numbers of at most ten digits
// and three spaces.
constexpr uint32_t EntryTextBytes(uint32_t nameLength) { return nameLength + 2 * 10 + 3; }

// Writes the entry "name date size " at out, which has room for
// EntryTextBytes(nameLength) bytes; returns the bytes written.
uint32_t WriteArchiveEntry(char* out, const char* name, uint32_t nameLength, uint32_t date,
                           uint32_t size);

// The same for a name held in a string: the entry's text (the packer, the tests' archives
// and records, the fuzz target and the end-to-end driver).
std::string EntryTextOf(const std::string& name, uint32_t date, uint32_t size);
