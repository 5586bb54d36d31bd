// The rules of a record line of the list text: where a line ends (the one
// line-splitting rule that the parse of the records, records.cpp, and the save's merge
// with other runs, list_merge.cpp, both use, so that a line means the same record in
// both), where its quoted folder is, and where its file entries start (for the parse
// and for inspect and uninstall, inspect_uninstall.cpp).
#pragma once
#include <cstdint>

struct InstallationRecord;
struct SystemFolders;

// The status letter that opens a record line ("A " for this installer's lines). A record
// whose letter comes later is another version's: it is shown, never inspected, removed
// or overwritten.
constexpr int8_t kHighestManagedLetter = 'A';

// One past the line feed that ends the record line starting at start in text[0, length),
// or 0 when no line feed there ends one (a line ends only at a line feed more than 30
// characters after its start).
uint32_t RecordLineEnd(const uint8_t* text, uint32_t length, uint32_t start);

// The first '"' in text[from, end), or end when there is none.
uint32_t FindRecordQuote(const uint8_t* text, uint32_t from, uint32_t end);

// Offset of a parsed record's first file entry in listText (the list text it was parsed
// from), also after the failed-removal mark has taken the place of entriesStart: the
// offset is then found again in its line (two characters past the folder's closing
// quote). 0 when the line has no entries.
uint32_t RecordEntriesOffset(const uint8_t* listText, const InstallationRecord& record);

// Where the quoted folder of the record line text[start, end) lies, when the line is a
// record this installer may act on: both quotes there, at least three characters
// between the closing quote and the line feed (a space, an entry or the end mark, and
// the carriage return), and a folder that the folder rule accepts (folder_rule.h). Any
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
