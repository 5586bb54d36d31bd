// The files a built payload carries, read back for vq3kpack list and extract: every
// block given is verified and decoded in order, as the installer does, and its archive
// read strictly.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "block_archive.h"
#include "payload_input.h"

struct PayloadFile {
  int input;                              // which of the paths given it came from
  int block;
  ArchiveMember entry;
  const std::vector<uint8_t>* archive;   // the decoded block the body lies in
};

struct PayloadListing {
  std::vector<std::vector<uint8_t>> archives;   // one per block, decoded
  std::vector<PayloadFile> files;               // in extraction order
};

// Reads the payload of every path (installers and block files). False with *error on
// a file that cannot be read, a block that fails verification or decoding, or an
// archive the installer would not extract completely.
bool ReadPayloadListing(const std::vector<std::string>& paths, PayloadListing* listing, std::string* error);

// The date field as YYYY-MM-DD (its low 16 bits, the fields as they stand).
std::string DosDateText(uint32_t date);
