// The installer's reading of a record line (format/record_line.h states the line and
// holds its writer and its text rules, which the parse of the records, records.cpp, and
// the save's merge with other runs, list_merge.cpp, both use, so that a line means the
// same record in both): the folder a line may name, and where a parsed record's file
// entries start (for the parse and for inspect and uninstall, inspect_uninstall.cpp).
#pragma once
#include <cstdint>

#include "format/record_line.h"

struct InstallationRecord;
struct SystemFolders;

// Offset of a parsed record's first file entry in listText (the list text it was parsed
// from), also after the failed-removal mark has taken the place of entriesStart: the
// offset is then found again in its line (two characters past the folder's closing
// quote). 0 when the line has no entries.
uint32_t RecordEntriesOffset(const uint8_t* listText, const InstallationRecord& record);

// Where the quoted folder of the record line text[start, end) lies, when the line is a
// record this installer may act on: both quotes there with room after them
// (FindRecordQuotes), and a folder that the folder rule accepts (folder_rule.h). Any
// other line is foreign: another version's line, a broken one, or a folder that is
// relative, on a network, disguised or a system folder. The installer never looks a
// foreign folder up on disk, never shows, inspects or deletes anything of it, and keeps
// its line in the file as it stands.
struct RecordFolder {
  uint32_t openingQuote;
  uint32_t closingQuote;
};
bool FindRecordFolder(const uint8_t* text, uint32_t start, uint32_t end,
                      const SystemFolders& system, RecordFolder* folder);
