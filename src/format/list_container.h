// The installation list file's container: the list text scrambled, followed by the
// little-endian BlockChecksum of the plain text, and the names of the list's files in
// TEMP. The installer loads and saves it (installlist/list_file.cpp); the tests, the
// end-to-end driver, the fuzz target and the benchmark write and read lists through the
// same two calls and find the files by the same names. The text is record lines
// (record_line.h).
//
//   _VQ3KFLI.TMP                    the list file
//   _VQ3KFLI.LCK                    the lock file beside it (kept, empty)
//   _VQ3KFLI.<process>-<try>.NEW    a save's scratch file: the process id in eight
//                                   upper-case hex digits, the try from 0
//
//   offset 0   N bytes   the list text, scrambled with ListScrambler
//   offset N   4 bytes   BlockChecksum of the N plain text bytes, little-endian, plain
// No header, no magic number.
//
// Key stream of ListScrambler: state = seed; per byte: state ^= mask; state += 1;
// state <<= 1; if bit 16 is now set, state += 1; the byte is XORed with the low 8 bits
// of state. The same call scrambles and descrambles.
#pragma once
#include <cstdint>
#include <string>

constexpr char kListFileName[] = "_VQ3KFLI.TMP";
constexpr char kListLockFileName[] = "_VQ3KFLI.LCK";
// The scratch file's name as a format of the runtime's and printf's: process id, try.
constexpr char kListScratchFormat[] = "_VQ3KFLI.%08X-%u.NEW";

extern const uint32_t kListScramblerSeed;
extern const uint16_t kListScramblerMask;
constexpr uint32_t kListChecksumBytes = 4;

void ListScrambler(uint8_t* bytes, uint32_t length, uint32_t seed);

// Turns the plain text bytes[0, textLength) into the file's bytes in place:
// bytes[0, textLength + kListChecksumBytes) (the buffer has room for the checksum).
// Returns the file's length.
uint32_t EncodeListFile(uint8_t* bytes, uint32_t textLength);

// Gives back the plain text of a buffer that EncodeListFile turned into the file's bytes,
// so a caller can keep the text after it wrote the file.
void RestoreListText(uint8_t* bytes, uint32_t textLength);

// Turns the file's bytes[0, fileLength) into the plain text in place and checks it
// against the checksum behind it. True, with the text's length, for a list file; false
// for one too short to hold the checksum or whose checksum does not match.
bool DecodeListFile(uint8_t* bytes, uint32_t fileLength, uint32_t* textLength);

// The same two for a text or file held in a string (the tests, the end-to-end driver,
// the fuzz target and the benchmark): the file's bytes for text; and the text of a
// file's bytes, false when they are no list file.
std::string ListFileOf(std::string text);
bool ListTextOf(std::string bytes, std::string* text);
