// ExtractBlock: one PayloadBlock's stream decoded into a BlockArchive and written as
// files into the installation folder; the outcome accumulates in extractStatus. The
// extraction's part of a run's record is ExtractState; its functions take it.
#pragma once
#include <cstdint>

#include "payload/payload_blocks.h"
#include "platform/rtl/rtl.h"

// The decoded blocks and the running outcome. Only the extraction writes them, but the
// install procedure, which zeroes extractStatus, filesWritten and bytesWritten at each
// attempt. The whole run's record composes this part with the others
// (ui/installer_state.h).
struct ExtractState {
  uint8_t* decodedBlocks[kPayloadBlockCount];     // each begins with its header text
  uint32_t decodedLengths[kPayloadBlockCount];    // bytes of each decoded block
  uint32_t headerLengths[kPayloadBlockCount];     // bytes of its header text, before the end mark
  int32_t extractStatus;
  uint32_t filesWritten;
  uint32_t bytesWritten;
};

// extractStatus from here on is a failure: later blocks are skipped and the installation
// is not recorded.
constexpr int32_t kExtractFailed = 100;

// Added to extractStatus for each block whose files were all written.
constexpr int32_t kBlockDone = 10;

// The two halves of an extraction, so that an installation can check all three blocks
// and record itself before it writes anything. ReadBlockArchive decodes the stream into
// decodedBlocks[blockNumber], finds the end mark, and walks the header: sizes, names and
// the compiler executable's folder marker (stamped in place) are checked, and a failure
// is added to extractStatus; nothing is written. WriteBlockArchive then writes the files
// of a block so read, dated, and adds kBlockDone, or kCannotCreate at the first file
// that cannot be created or written whole. Both do nothing once extractStatus is 100 or
// more. ExtractBlock is the one after the other. folder is the installation folder
// (chosenFolder).
void ReadBlockArchive(ExtractState& extraction, const char* folder, const uint8_t* stream,
                      uint32_t streamLength, int blockNumber);
void WriteBlockArchive(ExtractState& extraction, const char* folder, int blockNumber);
void ExtractBlock(ExtractState& extraction, const char* folder, const uint8_t* stream,
                  uint32_t streamLength, int blockNumber);

// Writes the files of every block read, as WriteBlockArchive does block by block, but
// the compiler executable first: the file that proves an installation to be this
// installer's own (it carries the stamped folder) stands before any other, so that an
// installation cut short at any file can still be uninstalled. Every file is written
// through the held installation folder (rtl.h): never through a link.
void WriteInstallationFiles(ExtractState& extraction, const RtlHeldFolder& folder);

// Deletes the files that WriteInstallationFiles wrote into the held folder since the
// counters were reset (filesWritten of them, in its order), and the one being written
// when it stopped. 0 when none of them is left, -1 when a deletion failed.
int32_t RemoveWrittenFiles(const ExtractState& extraction, const RtlHeldFolder& folder);
