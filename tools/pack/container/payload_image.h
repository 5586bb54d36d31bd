// Where a built installer keeps its payload, so that vq3kpack can read it back out of
// the exe: the section kPayloadSectionName, which holds the payload directory and the
// PayloadBlocks (format/payload_directory.h states the section, and its reader is the
// one used here). The section is found by its name in the PE section table
// (pe_sections.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "format/payload_directory.h"

// The PayloadBlocks (guard, BlockChecksum, stream) of the built installer image, in the
// order of its directory. False with *error saying what is wrong (the caller names the
// file) when the image is no PE image, its headers or its payload section run past its
// end, or the section holds no directory whose blocks lie within it. Every offset and
// length is read from the image and held against its size; nothing else is trusted.
bool PayloadBlocksOfImage(const std::vector<uint8_t>& image, std::vector<std::vector<uint8_t>>* blocks,
                          std::string* error);
