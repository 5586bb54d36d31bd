// Building the BlockArchive of one block: the header text of entries "name date size ",
// the end mark '<', then the file bodies in entry order. Everything the installer could
// not extract is refused here, with a message, before anything is compressed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PackFile {
  std::string name;
  uint32_t date;                // DOS date
  std::vector<uint8_t> body;
};

constexpr uint32_t kMaxHeaderBytes = 32767;     // header text before the end mark
constexpr uint32_t kMaxDosDate = 0xFFFF;

// Empty when the name can be installed as it stands, else why not: it must be
// non-empty and hold no space, 0xFF byte, path separator, drive colon or "..", no '<'
// (the end mark of the header would be found inside it) and nothing else that Windows
// refuses in a file name (control characters, > " | ? *).
std::string FileNameProblem(const std::string& name);

// Empty when the body of a file that the installer treats as the compiler executable
// (a name "VQ??.EXE": "VQ" 8 and 7 places before the end, ".EXE" in upper case) carries
// the FolderMarker exactly once with the rest of its MarkerArea zero; else why not.
// For any other name, empty.
std::string CompilerExecutableProblem(const PackFile& file);

// The archive of one block, or an empty vector with *error set.
std::vector<uint8_t> BuildArchive(const std::vector<PackFile>& files, std::string* error);
