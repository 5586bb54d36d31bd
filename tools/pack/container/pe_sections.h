// The raw bytes of one named section of a PE image (a Windows exe), read from the file's
// own headers: the DOS header's e_lfanew at 0x3C leads to "PE\0\0", the COFF header
// (section count at +6, optional header size at +20) and the section table after the
// optional header, 40 bytes per section: name (8 bytes, zero-padded), VirtualSize (+8),
// VirtualAddress (+12), SizeOfRawData (+16), PointerToRawData (+20).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// True when image starts like a PE image ("MZ").
bool LooksLikePeImage(const std::vector<uint8_t>& image);

// The bytes of the section named name (at most 8 bytes): the stored bytes, cut to the
// section's VirtualSize when that is smaller. False with *error when the image is no
// PE image, its headers run past its end, or it has no such section.
bool PeSectionBytes(const std::vector<uint8_t>& image, const std::string& name,
                    std::vector<uint8_t>* bytes, std::string* error);
