// Fuzz target: the header walk of ExtractBlock on arbitrary decoded bytes (the codec is
// replaced by identity_decoder.cpp), writing into <root>/work/inst. Checked after each
// input: the extraction status is one that the walk can give, the counts fit the input,
// and nothing was touched outside the scratch tree (the path guard traps at the call).
// The trace file "dekom.tmp" that the walk opens around its decode is a link to
// /dev/null, so that nothing is stored for it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "payload/extract_block.h"
#include "state/folder_rule.h"

namespace {

char folder[kFolderBytes];
std::string instPath;   // <root>/work/inst

bool KnownStatus(int32_t status) {
  switch (status) {
    case 10: case 103: case 104: case 105: case 106: case 107: case 210: case 212:
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string& work = fuzz::StartScratch();
  instPath = work + "/inst";
  if (instPath.size() > kMaxFolderLength) fuzz::Fail("scratch", "path too long");
  std::memcpy(folder, instPath.c_str(), instPath.size() + 1);
  fuzz::LinkToNullDevice("dekom.tmp");
  // The walk may test, delete, create and stamp files, and open the trace file.
  fuzz::AllowOperations(fuzz::kAllOperations);
  fuzz::AllowOpenModes("wb|at");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  // The extraction's own part of a run, fresh for each input.
  ExtractState s{};
  ExtractBlock(s, folder, data, static_cast<uint32_t>(size), 0);

  if (!KnownStatus(s.extractStatus))
    fuzz::Fail("unexpected extractStatus", std::to_string(s.extractStatus));
  if (s.bytesWritten > size) fuzz::Fail("more bytes written than decoded", std::to_string(s.bytesWritten));
  // A block done is its header, the end mark and the bodies written, to the last byte.
  if (s.extractStatus == 10 && s.bytesWritten != s.decodedLengths[0] - s.headerLengths[0] - 1)
    fuzz::Fail("block done with bytes left", std::to_string(s.bytesWritten));
  if (std::strcmp(folder, instPath.c_str()) != 0)
    fuzz::Fail("installation folder changed", folder);

  std::free(s.decodedBlocks[0]);
  fuzz::CheckNothingOutside();
  fuzz::ResetWork("dekom.tmp");
  return 0;
}
