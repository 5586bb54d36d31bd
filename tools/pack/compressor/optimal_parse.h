// The packer's optimal parser: the cheapest sequence of literal runs, copies and history
// symbols for a block under given symbol costs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "match_finder.h"
#include "parse_model.h"

struct ParseSettings {
  uint32_t windowPositions = 1u << 16;   // positions per dynamic-programming window (at most 2^20)
  uint32_t allLengthsUpTo = 128;         // above this, a copy is tried at its full length only
  // 1: the whole block. k > 1: only every k-th window, each from an empty history, a
  // sample whose symbol counts price a later pass; its steps are no parse of the block.
  uint32_t windowStride = 1;
};

// The recent copies along a path, newest first as the history symbols number them
// (m = 0 the latest copy): a copy becomes entry 0, the others move down one and the
// sixth drops out, as in the decoder's MatchHistory. Each entry packs the offset (low
// kPairOffsetBits bits), the count class and the offset class; no count is kept, since
// a class without count bits stands for one count and the others are repeated at any
// count they express. ownEntries (0..6) counts the entries made in this block, the
// only ones a history symbol refers to.
struct PathHistory {
  uint32_t entry[kHistorySize];
  uint32_t ownEntries;
};

// Sliding-window minimum of a key over the run starts of one row of long literal runs:
// starts enter in increasing order, a start leaves once it lies further back than the
// row's longest run, and a start is dropped once a later one is no dearer, so the front
// is the cheapest start in the window and, of equal ones, the latest. The queue lives
// in a ring as large as the window (a power of two, at most 4096 starts for the rows a
// window of positions can slide past); a row whose window reaches back past the start of
// every parse window never drops a start, and keeps only its running minimum.
class RunQueue {
 public:
  // A queue for starts at most `reach` positions apart; 0: they never leave.
  void Reset(uint32_t reach) {
    head_ = tail_ = 0;
    sliding_ = reach != 0;
    if (!sliding_) return;
    uint32_t capacity = 1;
    while (capacity < reach) capacity <<= 1;
    if (items_.size() < capacity) items_.resize(capacity);
    mask_ = capacity - 1;
  }
  // Leaves out the starts below s; then enters start s with key.
  void DropBelowAndPush(uint32_t below, uint32_t s, uint32_t key) {
    if (!sliding_) {
      if (head_ == tail_ || key <= minimum_.key) minimum_ = Item{key, s};
      tail_ = 1;
      return;
    }
    while (head_ != tail_ && items_[head_ & mask_].start < below) ++head_;
    while (tail_ != head_ && items_[(tail_ - 1) & mask_].key >= key) --tail_;
    items_[tail_++ & mask_] = Item{key, s};
  }
  void DropBelow(uint32_t below) {
    if (!sliding_) return;
    while (head_ != tail_ && items_[head_ & mask_].start < below) ++head_;
  }
  bool Empty() const { return head_ == tail_; }
  uint32_t Front() const { return sliding_ ? items_[head_ & mask_].start : minimum_.start; }
  uint32_t FrontKey() const { return sliding_ ? items_[head_ & mask_].key : minimum_.key; }

 private:
  struct Item {
    uint32_t key;
    uint32_t start;
  };
  std::vector<Item> items_;
  Item minimum_{};
  uint32_t head_ = 0, tail_ = 0, mask_ = 0;   // positions in the ring, counted on
  bool sliding_ = true;
};

// Working memory of the parser, kept between passes so that each pass reuses it.
struct ParseBuffers {
  std::vector<uint32_t> cost;         // cheapest cost to each window position
  std::vector<ParseStep> step;        // and the step that ends that cheapest path there
  std::vector<PathHistory> path;      // the MatchHistory along it
  std::vector<uint8_t> source;        // 1 where steps may start
  std::vector<RunQueue> runQueues;    // one per row of long literal runs
  size_t expectedSteps = 0;           // room to reserve for a parse: the last one's size
};

// The parse of data[0..length) that costs least under costs, given the matches of
// FindMatches over the same data. History symbols refer only to copies of this parse,
// so the result decodes the same whatever the MatchHistory held before the block.
std::vector<ParseStep> OptimalParse(const uint8_t* data, uint32_t length,
                                    const MatchTable& matches, const SymbolCosts& costs,
                                    const ParseSettings& settings, ParseBuffers& buffers);
