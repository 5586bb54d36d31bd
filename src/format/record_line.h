// The record line of the installation list text: one installation per line, written by
// the installer when it records an installation (installlist/records.cpp) and read by its
// parse, its save's merge with other runs and its inspect and uninstall; the tests, the
// fuzz target, the benchmark and the end-to-end driver write their lines with the same
// call. Which folder a line may name is the folder rule's (state/folder_rule.h), not the
// format's.
//
//   letter ' ' productText ' ' '"' folder '"' ' ' entries '*' "\r\n"
//
//   letter     'A' for this installer's lines; a later letter is another version's line:
//              shown, never inspected, removed or overwritten
//   entries    the installed blocks' entries one after the other, each "name date size "
//              (block_archive.h), as the BlockArchive headers list them
//   '*'        the end of the entries, then the carriage return and the line feed
//
// A line ends only at a line feed more than 30 characters after its start: a shorter
// piece of text is joined to the line that follows it. A line is a record only with both
// quotes in it and at least three characters between the closing quote and the line feed
// (a space, an entry or the end mark, and the carriage return); any other line is
// foreign and is kept as it stands. The entries start two characters past the closing
// quote.
#pragma once
#include <cstdint>
#include <string>

// The status letter of this installer's lines and the highest one it acts on.
constexpr char kRecordLetter = 'A';
constexpr int8_t kHighestManagedLetter = kRecordLetter;

// The line's fixed pieces, in the order written: the letter and its space; the space and
// quote before the folder; the quote and space after it; the entries' end and line end.
constexpr char kRecordLineOpening[] = {kRecordLetter, ' ', '\0'};
constexpr uint32_t kRecordLineOpeningBytes = sizeof kRecordLineOpening - 1;   // where the product starts
constexpr char kRecordFolderOpening[] = " \"";
constexpr char kRecordFolderClosing[] = "\" ";
constexpr char kRecordEntriesEnd = '*';
constexpr char kRecordLineClosing[] = "*\r\n";
constexpr char kRecordQuote = '"';

constexpr uint32_t kMinRecordLineLength = 30;   // a line feed ends a line only beyond this
constexpr uint32_t kRecordQuoteToLineFeed = 3;  // fewer characters than this: a broken line

// ---- Writer ---------------------------------------------------------------------------
// The whole line for product, folder and entries (the entries' texts back to back, from
// EntryTextOf), with letter as its status letter.
std::string RecordLineOf(const std::string& product, const std::string& folder,
                         const std::string& entries, char letter = kRecordLetter);

// ---- Reader ---------------------------------------------------------------------------
// One past the line feed that ends the record line starting at start in text[0, length),
// or 0 when no line feed there ends one.
uint32_t RecordLineEnd(const uint8_t* text, uint32_t length, uint32_t start);

// The first '"' in text[from, end), or end when there is none.
uint32_t FindRecordQuote(const uint8_t* text, uint32_t from, uint32_t end);

// The two quotes of the record line text[start, end) (end one past its line feed): true
// when both are there with at least kRecordQuoteToLineFeed characters between the closing
// one and the line feed.
bool FindRecordQuotes(const uint8_t* text, uint32_t start, uint32_t end, uint32_t* openingQuote,
                      uint32_t* closingQuote);

// Where the entries of a line whose closing quote is at closingQuote start.
constexpr uint32_t RecordEntriesStart(uint32_t closingQuote) { return closingQuote + 2; }
