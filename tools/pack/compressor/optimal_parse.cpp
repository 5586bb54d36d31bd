// Optimal parsing by dynamic programming over the positions of a block.
//
// cost[q] is the cheapest known cost of coding the first q bytes; the positions are
// settled in increasing order, and from each settled position every step the format
// allows is tried forward:
//   - a copy for every length from 2 up to the longest match, each at the smallest
//     offset that reaches it (from the MatchTable), by its copy-class symbol or, when the
//     class is that of a recent copy and its history-relative symbol is cheaper, by that;
//   - a history-repeat copy for each of the recent copies of this block whose offset
//     matches here, at every count its class can express;
//   - a literal run ending here is found when the position is settled: the run from s
//     to q costs cost[s] + 8 (q - s) bits + the symbol and NumberCode of its length, and
//     the overhead is constant over each row of the NumberCode, so for each row the best
//     start is the minimum of cost[s] - 8 s over a sliding window (a monotonic queue).
//     Where the data compress, runs are rarely cheapest; so the runs are tried, and the
//     queues brought up to date, only where the least of cost[s] - 8 s over all starts
//     so far, with the cheapest symbol or row, could beat what already reaches q. The
//     parse is the same as when every run is tried at every position.
// The recent copies that a history symbol refers to are carried along the cheapest path:
// every settled position holds those of the path that reached it (PathHistory, newest
// first, advanced as the decoder advances its MatchHistory). Only entries written in
// this block are referred to, so the stream is independent of what the history held
// before.
//
// A long match (niceLength or more, see match_finder.h) is taken whole: the positions it
// covers are not starting points, which keeps runs of equal bytes linear.
// Blocks are parsed in windows of windowPositions; each window starts from the history
// that the previous window's parse left, so memory stays bounded for large blocks.
#include "optimal_parse.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

namespace {

// Costs within one window stay far below 2^32: a window holds at most
// kMaxWindowPositions positions and no byte costs more than a literal run of one byte.
using Cost = uint32_t;
constexpr Cost kUnreached = std::numeric_limits<Cost>::max();
constexpr uint32_t kMaxWindowPositions = 1u << 20;
static_assert(uint64_t{kMaxWindowPositions} * (kLiteralByteCost + 64 * kCostScale) < kUnreached,
              "the cost of a window fits its type");
// The key of a run start (KeyOf below), plus any run's overhead, fits too.
static_assert(uint64_t{kMaxWindowPositions} * (2 * kLiteralByteCost + 64 * kCostScale) +
                      64 * kCostScale < kUnreached,
              "the key of a run start fits the cost's type");

// One row of literal-run lengths with a constant overhead: [shortest, longest].
struct RunRow {
  uint32_t shortest;
  uint64_t longest;
  uint32_t overhead;   // symbol plus NumberCode, in cost units
};

// The starts of one row's runs that can still be the cheapest, oldest first, in a ring
// of a power of two entries (as many as the row has lengths). Starts are let in, in
// order, up to the last one whose run reaches the position being settled, when the row
// is asked; a start leaves once its run would be longer than the row's longest, and is
// dropped as soon as a later start is no dearer: the front is the cheapest start in the
// row's reach and, of equal ones, the latest (the shortest run).
struct RowQueue {
  RunStart* ring;
  uint32_t mask;
  uint32_t head, tail;   // counted on; their positions in the ring are masked
  uint32_t next;         // the first start not yet let in
};

constexpr uint32_t kEntryGaShift = kPairOffsetBits;
constexpr uint32_t kEntryGoShift = kPairOffsetBits + 4;
inline uint32_t EntryOffset(uint32_t entry) { return entry & kPairOffsetMask; }
inline uint32_t EntryGa(uint32_t entry) { return entry >> kEntryGaShift & 0xF; }
inline uint32_t EntryGo(uint32_t entry) { return entry >> kEntryGoShift; }

// Every step but a literal run is a copy that enters the history, a history symbol's
// under the copy class it stands for.
void Advance(PathHistory& path, const ParseStep& step) {
  if (step.kind == StepKind::LiteralRun) return;
  for (uint32_t m = kHistorySize - 1; m > 0; --m) path.entry[m] = path.entry[m - 1];
  path.entry[0] = static_cast<uint32_t>(step.offset) | static_cast<uint32_t>(step.ga) << kEntryGaShift |
                  static_cast<uint32_t>(step.go) << kEntryGoShift;
  path.ownEntries = std::min(path.ownEntries + 1, kHistorySize);
}

constexpr uint32_t kNoStart = std::numeric_limits<uint32_t>::max();   // no start seen yet

// A copy class sent by its own symbol, not by a history-relative one.
constexpr uint8_t kNotRelative = 0xFF;
constexpr uint8_t kNoRelative[kCountClassCount] = {
    kNotRelative, kNotRelative, kNotRelative, kNotRelative, kNotRelative, kNotRelative,
    kNotRelative, kNotRelative, kNotRelative, kNotRelative, kNotRelative, kNotRelative,
    kNotRelative, kNotRelative, kNotRelative, kNotRelative};

// The last count of count class ga, or `otherwise` for the open last class.
uint32_t LastCountOfClass(uint32_t ga, uint32_t otherwise) {
  return ga + 1 < kCountClassCount ? kCountClasses[ga + 1].base - 1 : otherwise;
}

class WindowParser {
 public:
  WindowParser(const uint8_t* data, const MatchTable& matches, const SymbolCosts& costs,
               const ParseSettings& settings, ParseBuffers& buffers)
      : data_(data), matches_(matches), cursor_(matches), costs_(costs), settings_(settings),
        cost_(buffers.cost), step_(buffers.step), path_(buffers.path),
        source_(buffers.source), runStarts_(buffers.runStarts) {
    for (uint32_t count = kMinCopyCount; count <= kLargestPlainCount; ++count)
      countCost_[count] = CountExtraBits(count) * kCostScale;
    for (uint32_t go = 0; go < kOffsetClassCount; ++go)
      for (uint32_t ga = 0; ga < kCountClassCount; ++ga) copyCost_[go][ga] = costs.symbol[CopyClassIndex(ga, go)];
    for (uint32_t m = 0; m < kHistorySize; ++m) {
      relativeCost_[m] = costs.symbol[kHistoryRelativeFirst + m];
      repeatCost_[m] = costs.symbol[kHistoryRepeatFirst + m];
    }
    leastShortSymbol_ = costs.symbol[kLiteralRunFirst];
    for (uint32_t n = 1; n <= kLongLiteralRunIndex; ++n) {
      shortRunCost_[n] = costs.symbol[kLiteralRunFirst + n - 1] + n * kLiteralByteCost;
      leastShortSymbol_ = std::min(leastShortSymbol_, costs.symbol[kLiteralRunFirst + n - 1]);
    }
    uint32_t longSymbol = costs.symbol[kLiteralRunFirst + kLongLiteralRunIndex];
    for (int r = 0; r < kNumberCodeRowCount; ++r) {
      const NumberCodeRow& row = kNumberCodeRows[r];
      uint64_t first = uint64_t{row.base} + kLongLiteralRunBase;
      uint64_t last = r + 1 < kNumberCodeRowCount
                          ? first + (uint64_t{1} << row.valueBits) - 1
                          : std::numeric_limits<uint64_t>::max();
      rows_.push_back({static_cast<uint32_t>(first), last,
                       longSymbol + (row.prefixBits + row.valueBits) * kCostScale});
    }
    leastOverhead_ = rows_[0].overhead;
    for (const RunRow& row : rows_) leastOverhead_ = std::min(leastOverhead_, row.overhead);
  }

  // Parses data[begin..end) starting with history start; appends the steps and leaves
  // the history at the end in start.
  void Parse(uint32_t begin, uint32_t end, PathHistory& start, std::vector<ParseStep>& out) {
    begin_ = begin;
    const uint32_t span = end - begin;
    cost_.assign(span + 1, kUnreached);
    step_.resize(span + 1);
    path_.resize(span + 1);
    source_.assign(span + 1, 0);
    // Only the rows whose shortest run fits the window.
    activeRows_ = 0;
    while (activeRows_ < rows_.size() && rows_[activeRows_].shortest <= span) ++activeRows_;
    // The rows whose runs reach further back than the window slide over it; the others
    // see every start from the window's beginning and keep only the least.
    slidingRows_ = 0;
    size_t ringEntries = 0;
    uint32_t capacity[kNumberCodeRowCount];
    for (; slidingRows_ < activeRows_ && rows_[slidingRows_].longest < span; ++slidingRows_) {
      const RunRow& row = rows_[slidingRows_];
      const uint64_t reach = row.longest - row.shortest + 1;
      capacity[slidingRows_] = 1;
      while (capacity[slidingRows_] < reach) capacity[slidingRows_] <<= 1;
      ringEntries += capacity[slidingRows_];
    }
    if (runStarts_.size() < ringEntries) runStarts_.resize(ringEntries);
    for (size_t r = 0, at = 0; r < slidingRows_; at += capacity[r], ++r)
      queue_[r] = RowQueue{runStarts_.data() + at, capacity[r] - 1, 0, 0, 0};
    for (size_t r = slidingRows_; r < activeRows_; ++r) {
      least_[r].start = kNoStart;
      leastNext_[r] = 0;
    }
    rowsReached_ = 0;
    leastKey_ = kUnreached;
    shortLeastKey_ = kUnreached;
    span_ = span;

    cost_[0] = 0;
    path_[0] = start;
    uint32_t skipUntil = 0;   // positions below this lie inside a long match
    for (uint32_t i = 0; i <= span; ++i) {
      if (i > 0) {
        RelaxLiteralRuns(i);
        if (i < skipUntil) continue;
        path_[i] = path_[i - step_[i].count];
        Advance(path_[i], step_[i]);
      }
      if (i == span) break;
      source_[i] = 1;
      uint32_t longEnd = RelaxFrom(i, span - i);
      if (longEnd != 0) skipUntil = longEnd;
    }

    // Every step covers `count` bytes, so the path is read back from the end.
    std::vector<ParseStep> reversed;
    for (uint32_t i = span; i > 0; i -= static_cast<uint32_t>(step_[i].count)) {
      assert(step_[i].count != 0 && step_[i].count <= i);
      reversed.push_back(step_[i]);
    }
    out.insert(out.end(), reversed.rbegin(), reversed.rend());
    start = path_[span];
  }

 private:
  // The literal runs that end at i: each short length on its own, then one candidate
  // per row of long run lengths; the first of the cheapest wins.
  void RelaxLiteralRuns(uint32_t i) {
    const Cost* cost = cost_.data();
    const uint8_t* source = source_.data();
    Cost best = cost[i];
    uint32_t run = 0;
    // A run from s to i costs KeyOf(s) - toEnd + its symbol and NumberCode. Where the
    // least key of all starts so far, with the cheapest symbol, is dearer than what
    // reaches i, no short run needs trying.
    const Cost toEnd = kLiteralByteCost * (span_ - i);
    if (source[i - 1]) shortLeastKey_ = std::min(shortLeastKey_, KeyOf(i - 1));
    if (shortLeastKey_ + leastShortSymbol_ - toEnd < best) {
      for (uint32_t n = 1; n <= kLongLiteralRunIndex && n <= i; ++n) {
        const Cost c = cost[i - n] + shortRunCost_[n];
        if (source[i - n] && c < best) {
          best = c;
          run = n;
        }
      }
    }
    // The rows of long runs are brought up to date only where a long run could win: no
    // run is cheaper than the least key of all its starts so far + the least overhead
    // of a row, and where data compress, that is dearer than the copies almost
    // everywhere.
    while (rowsReached_ < activeRows_ && rows_[rowsReached_].shortest <= i) ++rowsReached_;
    if (rowsReached_ != 0) {
      const uint32_t newest = i - rows_[0].shortest;
      if (source[newest]) leastKey_ = std::min(leastKey_, KeyOf(newest));
      if (leastKey_ != kUnreached && leastKey_ + leastOverhead_ - toEnd < best) {
        const size_t sliding = std::min(rowsReached_, slidingRows_);
        for (size_t r = 0; r < rowsReached_; ++r) {
          const RunStart front = r < sliding ? SlideRow(r, i) : LeastOfRow(r, i);
          if (front.start == kNoStart) continue;
          const Cost c = front.key + rows_[r].overhead - toEnd;
          if (c < best) {
            best = c;
            run = i - front.start;
          }
        }
      }
    }
    if (run != 0) {
      cost_[i] = best;
      step_[i] = ParseStep{StepKind::LiteralRun, 0, 0, 0, run, 0};
    }
  }

  // A run start s ranked by cost[s] + 8 bits for each position from s to the window's
  // end: the same order as cost[s] - 8 s, without going below zero. A run from s to i
  // costs this key - 8 bits for each position from i to the end (toEnd) + its overhead.
  Cost KeyOf(uint32_t s) const { return cost_[s] + kLiteralByteCost * (span_ - s); }

  // The cheapest start of sliding row r for a run that ends at i (or kNoStart): the
  // starts that came into its reach since it was last asked are let in, in order,
  // those that left it are dropped. A start is kept only while no later start in reach
  // is as cheap, so the queue is the same whenever it is brought up to date.
  RunStart SlideRow(size_t r, uint32_t i) {
    const RunRow& row = rows_[r];
    RowQueue& queue = queue_[r];
    const uint8_t* source = source_.data();
    const uint32_t below = i > row.longest ? i - static_cast<uint32_t>(row.longest) : 0;
    const uint32_t newest = i - row.shortest;
    uint32_t s = queue.next;
    if (s < below) {   // all it holds is out of reach, and so are some starts not let in
      queue.head = queue.tail;
      s = below;
    }
    while (queue.head != queue.tail && queue.ring[queue.head & queue.mask].start < below) ++queue.head;
    for (; s <= newest; ++s) {
      if (!source[s]) continue;
      const Cost key = KeyOf(s);
      while (queue.tail != queue.head && queue.ring[(queue.tail - 1) & queue.mask].key >= key)
        --queue.tail;
      queue.ring[queue.tail++ & queue.mask] = RunStart{key, s};
    }
    queue.next = newest + 1;
    if (queue.head == queue.tail) return RunStart{0, kNoStart};
    return queue.ring[queue.head & queue.mask];
  }

  // The same for a row whose reach goes back past the window's beginning: the least
  // start of all, the latest of equal ones.
  RunStart LeastOfRow(size_t r, uint32_t i) {
    const uint8_t* source = source_.data();
    RunStart& least = least_[r];
    const uint32_t newest = i - rows_[r].shortest;
    for (uint32_t s = leastNext_[r]; s <= newest; ++s) {
      if (!source[s]) continue;
      const Cost key = KeyOf(s);
      if (least.start == kNoStart || key <= least.key) least = RunStart{key, s};
    }
    leastNext_[r] = newest + 1;
    return least;
  }

  void Offer(uint32_t target, Cost cost, const ParseStep& step) {
    if (cost < cost_[target]) {
      cost_[target] = cost;
      step_[target] = step;
    }
  }

  uint32_t CountCost(uint32_t count) const {
    return count <= kLargestPlainCount ? countCost_[count] : CountExtraBits(count) * kCostScale;
  }

  // Offers step at counts first..last from window position i, at cost base plus the
  // count's bits. Within a count class other than the last those bits are the same.
  void OfferCounts(uint32_t i, Cost base, ParseStep step, uint32_t first, uint32_t last) {
    const uint32_t ga = step.ga;
    if (ga + 1 < kCountClassCount) {
      const Cost c = base + kCountClasses[ga].extraBits * kCostScale;
      for (uint32_t count = first; count <= last; ++count) {
        if (__builtin_expect(c < cost_[i + count], 0)) {   // few offers win
          cost_[i + count] = c;
          step.count = count;
          step_[i + count] = step;
        }
      }
      return;
    }
    for (uint32_t count = first; count <= last; ++count) {
      step.count = count;
      Offer(i + count, base + CountCost(count), step);
    }
  }

  // Copies of one offset at counts shorter+1 .. top from window position i: every count
  // up to allLengthsUpTo, and top. Each count is sent by its copy-class symbol or, where
  // the class is that of a recent copy of this block and its history-relative symbol is
  // cheaper, by that symbol.
  void RelaxCopies(uint32_t i, const PathHistory& path, uint32_t offset, uint32_t shorter,
                   uint32_t top) {
    const uint32_t go = OffsetClassOf(offset);
    // Most offsets are of no recent copy's class, and take the copy-class costs as they are.
    const uint32_t* classCost = copyCost_[go];
    const uint8_t* relative = kNoRelative;
    uint32_t ownCost[kCountClassCount];
    uint8_t ownRelative[kCountClassCount];
    if (goMask_ >> go & 1) {
      std::memcpy(ownCost, classCost, sizeof ownCost);
      std::memset(ownRelative, kNotRelative, sizeof ownRelative);
      for (uint32_t m = 0; m < path.ownEntries; ++m) {
        const uint32_t entry = path.entry[m];
        if (EntryGo(entry) != go) continue;
        const uint32_t ga = EntryGa(entry);
        if (relativeCost_[m] < ownCost[ga]) {
          ownCost[ga] = relativeCost_[m];
          ownRelative[ga] = static_cast<uint8_t>(m);
        }
      }
      classCost = ownCost;
      relative = ownRelative;
    }
    auto stepOf = [&](uint32_t ga) {
      return relative[ga] == kNotRelative
                 ? ParseStep{StepKind::Copy, 0, ga, go, 0, offset}
                 : ParseStep{StepKind::HistoryRelative, relative[ga], ga, go, 0, offset};
    };
    const Cost base = cost_[i] + OffsetClassBits(go) * kCostScale;
    const uint32_t dense = std::min(top, std::max(shorter, settings_.allLengthsUpTo));
    uint32_t count = shorter + 1;
    // The classes of one count each: the count is the class.
    for (const uint32_t last = std::min(dense, kCountClasses[kFirstCountClassWithExtraBits].base - 1);
         count <= last; ++count) {
      const uint32_t ga = count - kMinCopyCount;
      const Cost c = base + classCost[ga];
      if (__builtin_expect(c < cost_[i + count], 0)) {   // few offers win
        cost_[i + count] = c;
        ParseStep step = stepOf(ga);
        step.count = count;
        step_[i + count] = step;
      }
    }
    for (uint32_t ga = count <= dense ? CountClassOf(count) : 0; count <= dense; ++ga) {
      const uint32_t last = std::min(LastCountOfClass(ga, dense), dense);
      OfferCounts(i, base + classCost[ga], stepOf(ga), count, last);
      count = last + 1;
    }
    if (top > dense) {
      const uint32_t ga = CountClassOf(top);
      OfferCounts(i, base + classCost[ga], stepOf(ga), top, top);
    }
  }

  // The repeat of history entry m at counts first..last.
  void RelaxRepeats(uint32_t i, uint32_t m, uint32_t entry, uint32_t first, uint32_t last) {
    const uint32_t ga = EntryGa(entry);
    const ParseStep step{StepKind::HistoryRepeat, m, ga, EntryGo(entry), 0, EntryOffset(entry)};
    OfferCounts(i, cost_[i] + repeatCost_[m], step, first, last);
  }

  // Tries every step from window position i (room bytes to the window's end). Returns
  // the end of a long match taken whole, else 0.
  uint32_t RelaxFrom(uint32_t i, uint32_t room) {
    const uint32_t p = begin_ + i;
    const PathHistory& path = path_[i];
    const uint32_t nice = matches_.niceLength;

    // Repeats of recent copies: the longest match at each entry's offset.
    uint32_t repeatLength[kHistorySize];
    uint32_t repeated[kHistorySize], repeatedCount = 0;   // the entries that match, in order
    uint32_t longestRepeat = 0, longestRepeatEntry = 0;
    const uint8_t here = data_[p];
    goMask_ = 0;
    for (uint32_t m = 0; m < path.ownEntries; ++m) {
      const uint32_t entry = path.entry[m], offset = EntryOffset(entry);
      goMask_ |= 1u << EntryGo(entry);
      if (offset > p || data_[p - offset] != here) continue;   // most entries fail at once
      const uint32_t ga = EntryGa(entry);
      // A class without count bits repeats its one count or nothing; a match shorter
      // than a class's counts is no repeat, even where niceLength counts it as long.
      const uint32_t want = ga < kFirstCountClassWithExtraBits ? kCountClasses[ga].base
                                                               : LastCountOfClass(ga, nice);
      uint32_t len = MatchLength(data_, p - offset, p, std::min(want, room));
      if (len == nice && ga + 1 == kCountClassCount)
        len += MatchLength(data_, p - offset + len, p + len, room - len);
      if (len < kCountClasses[ga].base) continue;   // shorter than any count of its class
      repeatLength[m] = len;
      repeated[repeatedCount++] = m;
      if (len > longestRepeat) {
        longestRepeat = len;
        longestRepeatEntry = m;
      }
    }

    const MatchPair* pairs = pairs_;
    const uint32_t pairCount = cursor_.At(p, pairs_);

    // A long match is taken whole: the longest of the found copy and the repeats.
    // (Near the window's end the copy may be cut below niceLength; it is then tried
    // like any other.)
    uint32_t copyLength = pairCount != 0 && pairs[pairCount - 1].length >= nice
                              ? std::min(pairs[pairCount - 1].length, room) : 0;
    if (copyLength >= nice || longestRepeat >= nice) {
      if (copyLength >= longestRepeat) {
        RelaxCopies(i, path, pairs[pairCount - 1].offset, copyLength - 1, copyLength);
        return i + copyLength;
      }
      RelaxRepeats(i, longestRepeatEntry, path.entry[longestRepeatEntry], longestRepeat,
                   longestRepeat);
      return i + longestRepeat;
    }

    // Copies at the smallest offset for each length.
    uint32_t shorter = 1;
    for (uint32_t k = 0; k < pairCount && shorter < room; ++k) {
      uint32_t top = std::min(pairs[k].length, room);
      RelaxCopies(i, path, pairs[k].offset, shorter, top);
      shorter = top;
    }

    // Repeats at every count their class can express: a class without count bits
    // repeats the entry's own count; the others every count from the class's base up
    // to the match, densely up to allLengthsUpTo counts above the base, then the match.
    for (uint32_t k = 0; k < repeatedCount; ++k) {
      const uint32_t m = repeated[k];
      const uint32_t entry = path.entry[m];
      const uint32_t len = repeatLength[m];
      const uint32_t ga = EntryGa(entry);
      if (ga < kFirstCountClassWithExtraBits) {
        RelaxRepeats(i, m, entry, len, len);
        continue;
      }
      const uint32_t from = kCountClasses[ga].base;
      const uint32_t dense = std::min(len, settings_.allLengthsUpTo + from);
      RelaxRepeats(i, m, entry, from, dense);
      if (len > dense) RelaxRepeats(i, m, entry, len, len);
    }
    return 0;
  }

  const uint8_t* data_;
  const MatchTable& matches_;
  MatchCursor cursor_;
  MatchPair pairs_[kMaxFinderDepth + 1];
  const SymbolCosts& costs_;
  const ParseSettings& settings_;
  uint32_t countCost_[kLargestPlainCount + 1] = {};
  uint32_t shortRunCost_[kLongLiteralRunIndex + 1] = {};
  uint32_t copyCost_[kOffsetClassCount][kCountClassCount] = {};   // copy-class symbols, by go and ga
  uint32_t relativeCost_[kHistorySize] = {};   // the history symbols' costs
  uint32_t repeatCost_[kHistorySize] = {};
  std::vector<RunRow> rows_;   // long literal runs, one row per NumberCode row

  uint32_t begin_ = 0;
  uint32_t span_ = 0;         // positions of the window being parsed
  uint32_t goMask_ = 0;       // the offset classes of the recent copies at this position
  size_t activeRows_ = 0;     // the rows of long runs that fit the window
  size_t slidingRows_ = 0;    // of those, the first ones, whose reach is shorter
  size_t rowsReached_ = 0;    // the rows whose shortest run ends at or before this position
  RowQueue queue_[kNumberCodeRowCount];   // the sliding rows' starts
  RunStart least_[kNumberCodeRowCount];   // the other rows' least start, or kNoStart
  uint32_t leastNext_[kNumberCodeRowCount];   // and the first start they have not seen
  Cost leastKey_ = kUnreached;   // the least key of all starts of long runs so far
  uint32_t leastOverhead_ = 0;   // the least overhead of a row
  Cost shortLeastKey_ = kUnreached;   // the least key of all starts so far
  uint32_t leastShortSymbol_ = 0;     // the cheapest symbol of a short run
  std::vector<uint32_t>& cost_;
  std::vector<ParseStep>& step_;
  std::vector<PathHistory>& path_;
  std::vector<uint8_t>& source_;
  std::vector<RunStart>& runStarts_;
};

}  // namespace

std::vector<ParseStep> OptimalParse(const uint8_t* data, uint32_t length,
                                    const MatchTable& matches, const SymbolCosts& costs,
                                    const ParseSettings& settings, ParseBuffers& buffers) {
  // Reserved once from the last parse, the steps of a large block are not copied as
  // the vector grows, and hold little spare room.
  std::vector<ParseStep> steps;
  steps.reserve(buffers.expectedSteps);
  WindowParser parser(data, matches, costs, settings, buffers);
  PathHistory path{};
  const uint32_t window = std::clamp(settings.windowPositions, 1u, kMaxWindowPositions);
  const uint32_t stride = std::max(settings.windowStride, 1u);
  for (uint32_t begin = 0, index = 0; begin < length; ++index) {
    const uint32_t end = length - begin > window ? begin + window : length;
    if (index % stride == 0) {
      if (stride > 1) path = PathHistory{};   // a sampled window starts afresh
      parser.Parse(begin, end, path, steps);
    }
    begin = end;
  }
  buffers.expectedSteps = steps.size() + steps.size() / 16;
  return steps;
}
