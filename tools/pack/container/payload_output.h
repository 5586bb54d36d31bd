// What vq3kpack pack writes: each block as a PayloadBlock (guard 0, the BlockChecksum of
// the stream little-endian, the stream) and the C++ source that puts the three blocks
// into the installer as constant data.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

std::vector<uint8_t> PayloadBlockBytes(const std::vector<uint8_t>& stream);

// The directory that opens the payload section (format/payload_directory.h) for these
// streams.
std::vector<uint8_t> PayloadDirectory(const std::vector<std::vector<uint8_t>>& streams);

// The source defining payloadBlocks and PayloadTotalKB (payload/payload_blocks.h) for
// these streams: the directory and the blocks lie one after another in one array, in
// the payload section, and payloadBlocks is read out of its directory by
// ReadPayloadDirectory when the source is compiled; PayloadTotalKB is the summed stream
// lengths divided by 1024, rounded down. origin names the input in the opening comment.
std::string PayloadSource(const std::vector<std::vector<uint8_t>>& streams, const std::string& origin);

// The source line defining PayloadLongestName (payload/payload_blocks.h): the length of
// the longest name among the files, appended to PayloadSource's text.
std::string PayloadLongestNameSource(const std::vector<std::string>& names);

// Writes size bytes to the file open on fd (-1: the open failed, errno says why), and
// when every byte is written and flushed lets beforeClose (if any) act on the stream,
// then closes it. False with *reason the system's error number.
bool WriteAndClose(int fd, const void* bytes, size_t size, const std::function<void(FILE*)>& beforeClose,
                   int* reason);

// Writes size bytes to a new file `file`, created exclusively: an entry already at the
// name is removed first (a link is never written through); when every byte is written and flushed,
// beforeClose (if any) acts on the open stream, then it is closed. False with *error
// naming shownAs and the system's reason; the partial file is then removed.
bool WriteNewFile(const std::string& file, const std::string& shownAs, const void* bytes, size_t size,
                  const std::function<void(FILE*)>& beforeClose, std::string* error);

// Writes the file through a temporary file renamed into place, so that a failed write
// leaves no partial file; false with *error naming path and the system's reason.
bool WriteWholeFile(const std::string& path, const void* bytes, size_t size, std::string* error);

// Writes (path, bytes) pairs together: every file to a temporary file first, and only
// when all are written are they renamed into place, so that a failure leaves the
// earlier output as it was. False with *error naming the path and the system's reason.
bool WriteFilesTogether(const std::vector<std::pair<std::string, std::string>>& files, std::string* error);
