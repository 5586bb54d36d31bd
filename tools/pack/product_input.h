// Reading what goes into the payload: a manifest of (block, name, date) lines, or three
// folders whose regular files go into blocks 0, 1 and 2.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "block_archive.h"
#include "payload/payload_blocks.h"

using PayloadFiles = std::vector<PackFile>[kPayloadBlockCount];

// Manifest lines: "BLOCK NAME DATE", where BLOCK is 0, 1 or 2 and DATE a DOS date,
// either as its decimal number or as YYYY-MM-DD. Blank lines and lines starting with
// '#' are skipped. Each file is read from the first of searchFolders that holds it
// (the manifest's own folder when none is given). Files keep the manifest's order.
// Returns false with *error set on a malformed line, a name listed twice, a date
// outside 1980-2107 or a file that cannot be read.
bool ReadManifest(const std::string& manifestPath, const std::vector<std::string>& searchFolders,
                  PayloadFiles& files, std::string* error);

// Every regular file of folder, in byte order of the names, dated date, or by its own
// modification time (as a local DOS date) when date is negative.
bool ReadFolder(const std::string& folder, int64_t date, std::vector<PackFile>& files,
                std::string* error);

// "YYYY-MM-DD" or a decimal number as a DOS date; false when it is neither.
bool ParseDosDate(const std::string& text, uint32_t* date);

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes);
