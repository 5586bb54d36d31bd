// Building the BlockArchive of one block: the header text of entries "name date size ",
// the end mark '<', then the file bodies in entry order. Everything the installer could
// not extract is refused here, with a message, before anything is compressed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "format/block_archive.h"   // the layout, its limits and the entry reader

struct PackFile {
  std::string name;
  uint32_t date;                // DOS date
  std::vector<uint8_t> body;
};


// Empty when the name can be installed as it stands, else why not, in words: the rule
// is FileNameFaultOf's (format/file_name.h), which the packer and the installer share.
std::string FileNameProblem(const std::string& name);

// name with every byte outside printable ASCII written as \xHH, for messages.
std::string PrintableName(const std::string& name);

// Empty when the body of a file that the installer treats as the compiler executable
// (a name "VQ??.EXE": "VQ" 8 and 7 places before the end, ".EXE" in upper case) carries
// the FolderMarker exactly once with the rest of its MarkerArea zero; else why not.
// For any other name, empty.
std::string CompilerExecutableProblem(const PackFile& file);

// The archive of one block, or an empty vector with *error set (a bad name, a date that
// is no day of the calendar, a bad compiler executable, a header or block too large).
std::vector<uint8_t> BuildArchive(const std::vector<PackFile>& files, std::string* error);

// One entry of a decoded BlockArchive: its body is archive[offset, offset + size).
struct ArchiveMember {
  std::string name;
  uint32_t date;   // the date field as stored (a DOS date in its low 16 bits)
  uint32_t size;
  uint64_t offset;
};

// The entries of a decoded BlockArchive, read by the installer's own reader and then
// strictly: the end mark found as the installer finds it, entries "NAME DATE SIZE " of
// digits and single spaces that use the header up exactly, and bodies that fill the
// rest exactly. False with *error for
// anything the installer would not extract completely.
bool ParseArchive(const std::vector<uint8_t>& archive, std::vector<ArchiveMember>* entries,
                  std::string* error);
