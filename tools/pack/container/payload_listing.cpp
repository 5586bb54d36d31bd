// Reading the files of built payloads (see payload_listing.h).
#include "payload_listing.h"

#include <cstdio>

#include "format/dos_date.h"

// Decodes the blocks of all paths one after another, parses each result as an archive and gathers
// its files in block order. The order matters because the decoder's history carries from block to
// block; the first failure ends the reading and leaves the listing partly filled.
bool ReadPayloadListing(const std::vector<std::string>& paths, PayloadListing* listing, std::string* error) {
  std::vector<InputBlock> blocks;
  if (!ReadPayloadInputs(paths, &blocks, error)) return false;
  listing->archives.resize(blocks.size());   // no reallocation: files point into it
  for (size_t k = 0; k < blocks.size(); ++k) {
    std::vector<uint8_t>& archive = listing->archives[k];
    std::vector<ArchiveMember> entries;
    if (!DecodeInputBlock(blocks[k], false, &archive, error)) return false;
    if (!ParseArchive(archive, &entries, error)) {
      *error = blocks[k].label + ": " + *error;
      return false;
    }
    for (ArchiveMember& entry : entries) listing->files.push_back({blocks[k].input, blocks[k].number, std::move(entry), &archive});
  }
  return true;
}

std::string DosDateText(uint32_t date) {
  // The calendar is not consulted: a month field of 15 prints as 15.
  const uint16_t dos = StoredDosDate(date);
  char text[16];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u", DosDateYear(dos), DosDateMonth(dos), DosDateDay(dos));
  return text;
}
