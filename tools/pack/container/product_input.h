// Reading what goes into the payload: a manifest of (block, name, date) lines, or three
// folders whose files go into blocks 0, 1 and 2. Everything that would install wrongly
// is refused here with a message that says where and why, before any packing starts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "block_archive.h"
#include "payload/payload_blocks.h"

using PayloadFiles = std::vector<PackFile>[kPayloadBlockCount];

// Manifest lines: "BLOCK NAME DATE", fields separated by spaces or tabs, where BLOCK is
// 0, 1 or 2 and DATE a day of the calendar from 1980-01-01 to 2107-12-31, written as
// YYYY-MM-DD or as the DOS date's decimal number. Blank lines and lines whose first
// field starts with '#' are skipped; a UTF-8 byte order mark at the start and CR line
// ends are accepted. Each file is read from the first of searchFolders that holds it
// (the manifest's own folder when none is given). Files keep the manifest's order.
// Returns false with every problem in *errors, one "MANIFEST:LINE: message" per bad
// line: a wrong number of fields, a bad block, a name the installer cannot create
// (FileNameProblem), a bad date, a name listed before (in any case), a file not found
// in any of the folders (a folder of that name, or a file whose name differs only in
// case, is named), a compiler executable without its marker area. A manifest that
// lists no file is refused with one "MANIFEST: message".
bool ReadManifest(const std::string& manifestPath, const std::vector<std::string>& searchFolders,
                  PayloadFiles& files, std::vector<std::string>* errors);

// The files (FOLDER/NAME) in the folders that no entry of files names.
std::vector<std::string> UnlistedFiles(const std::vector<std::string>& folders,
                                       const PayloadFiles& files);

// Every file of folder, in byte order of the names, dated date, or by its own
// modification time (as a local DOS date) when date is negative. A subfolder, or
// anything else that is not a file, is refused: it would not be installed.
bool ReadFolder(const std::string& folder, int64_t date, std::vector<PackFile>& files,
                std::string* error);

// "YYYY-MM-DD" or a decimal number as a DOS date that is a day of the calendar; false
// when it is not, with *problem (if given) saying why.
bool ParseDosDate(const std::string& text, uint32_t* date, std::string* problem = nullptr);

// The whole file; false with errno set when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes);

// True when path is a folder; a regular file.
bool IsFolder(const std::string& path);
bool IsFile(const std::string& path);
