// MatchHistory: the six most recent copies, as the history symbols refer to them, and
// the decoder's update of it. The packer's parser does not use this record: it carries a
// compact copy of the same rule along every path it weighs (PathHistory and Advance in
// tools/pack/optimal_parse: newest first, no counts, only the block's own copies). What
// keeps the two in agreement is that every stream the packer writes is decoded by this
// decoder, after other blocks have filled the history too, before it is accepted
// (tools/pack/stream_check).
#pragma once
#include <cassert>
#include <cstdint>

#include "format/stream_format.h"

struct MatchEntry {
  uint32_t code;     // copy-class symbol value with the leaf flag (0x1800 + 16*ga + go)
  uint32_t offset;
  uint32_t count;
};

struct MatchHistory {
  MatchEntry entries[kHistorySize];   // all zero before the decoder's first copy
  uint32_t slot;                      // entry of the most recent copy, 0..5
};

// Every block starts at slot 0; the entries keep what earlier blocks left in them.
inline void StartBlockHistory(MatchHistory& history) { history.slot = 0; }

// A copy was made with this value (never a history symbol), offset and count: it takes
// the next slot, 5 wrapping to 0. The first copy of a block thus lands in slot 1.
inline void RecordCopy(MatchHistory& history, uint32_t value, uint32_t offset,
                       uint32_t count) {
  // A copy-class value, or 0: the class of an entry no copy has written yet.
  assert((value & (kLiteralRunGroup | kHistoryRelativeGroup | kHistoryRepeatGroup)) == 0);
  history.slot = history.slot + 1 == kHistorySize ? 0 : history.slot + 1;
  history.entries[history.slot] = MatchEntry{value, offset, count};
}

// The m-th most recent copy (m = 0 the latest, m = 5 the sixth latest).
inline const MatchEntry& HistoryEntryAt(const MatchHistory& history, uint32_t m) {
  assert(m < kHistorySize && history.slot < kHistorySize);
  uint32_t slot = history.slot >= m ? history.slot - m : history.slot + kHistorySize - m;
  return history.entries[slot];
}
