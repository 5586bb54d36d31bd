// The save's text: the lines of the file that are not this run's to drop, in their
// places, then this run's new records (list_merge.h). Lines are split by the parse's own rule
// (RecordLineEnd), so a line means the same record here as there.
#include "installlist/list_merge.h"

#include <cassert>
#include <cstring>

#include "installlist/list_state.h"
#include "installlist/record_line.h"

namespace {

// FNV-1a, 64 bits: every byte of the line counts.
constexpr uint64_t kHashBasis = 14695981039346656037ull;
constexpr uint64_t kHashPrime = 1099511628211ull;

// The marks of a key during a save.
constexpr uint32_t kOwn = 1;          // one of this run's live records
constexpr uint32_t kInBaseline = 2;   // the baseline holds its line
constexpr uint32_t kInDisk = 4;       // the file holds its line
constexpr uint32_t kInSource = 8;     // the text the save walks holds its line
constexpr uint32_t kCounted = 16;     // counted among the own records to write
constexpr uint32_t kWritten = 32;     // written
constexpr uint32_t kReAdded = 64;     // an own record whose line this run dropped and
                                      //   added again (the same installation again)

bool SameKey(const LineKey& a, const LineKey& b) {
  return a.length == b.length && a.hash == b.hash;
}

// The slot where key is, or the empty one where it would go; nullptr when neither.
LineKey* Probe(LineKeySet* set, const LineKey& key) {
  uint32_t i = static_cast<uint32_t>(key.hash) & (kLineKeySlots - 1);
  for (uint32_t step = 0; step < kLineKeySlots; ++step, i = (i + 1) & (kLineKeySlots - 1)) {
    LineKey& slot = set->slots[i];
    if (slot.length == 0 || SameKey(slot, key)) return &slot;
  }
  return nullptr;
}

// Calls visit(line, length) for each line of text.
template <typename Visit>
void ForEachLine(ListBytes text, Visit visit) {
  if (!text.text) return;
  for (uint32_t start = 0, end; (end = RecordLineEnd(text.text, text.length, start)) != 0;
       start = end)
    if (!visit(text.text + start, end - start)) return;
}

// Sets mark on the keys of set whose lines text holds.
void MarkLinesOf(ListBytes text, LineKeySet* set, uint32_t mark) {
  ForEachLine(text, [set, mark](const uint8_t* line, uint32_t length) {
    if (LineKey* k = FindLineKey(set, KeyOfLine(line, length))) k->marks |= mark;
    return true;
  });
}

}  // namespace

bool SameListBytes(ListBytes a, ListBytes b) {
  return a.length == b.length && (a.length == 0 || std::memcmp(a.text, b.text, a.length) == 0);
}

LineKey KeyOfLine(const uint8_t* line, uint32_t length) {
  uint64_t hash = kHashBasis;
  for (uint32_t i = 0; i < length; ++i) hash = (hash ^ line[i]) * kHashPrime;
  return LineKey{hash, length, 0};
}

void ClearLineKeys(LineKeySet* set) { std::memset(set, 0, sizeof *set); }

LineKey* FindLineKey(LineKeySet* set, const LineKey& key) {
  LineKey* slot = Probe(set, key);
  return slot && slot->length != 0 ? slot : nullptr;
}

LineKey* AddLineKey(LineKeySet* set, const LineKey& key) {
  LineKey* slot = Probe(set, key);
  if (!slot) return nullptr;
  if (slot->length == 0) {
    // One slot stays empty, so that every probe for a missing key ends.
    if (set->count + 1 >= kLineKeySlots) return nullptr;
    *slot = LineKey{key.hash, key.length, 0};
    set->count += 1;
  }
  return slot;
}

namespace {

// What the walk over the file's lines makes of one line.
enum class LineKind { Skipped, Own, Record, Foreign };

// The walk's view of the texts: the own records' keys (work), the lines this run
// dropped, and which own records the file (source) holds.
struct MergeWalk {
  LineKeySet* work;
  LineKeySet* dropped;
  bool otherRunSaved;
  const SystemFolders& systemFolders;   // the rule that tells a record from other lines
};

// An own record's key is left out when another run dropped its line: the baseline held
// it and the file does not (unless this run added that line anew).
bool DroppedByOtherRun(const MergeWalk& walk, const LineKey& key) {
  return walk.otherRunSaved && (key.marks & kInBaseline) && !(key.marks & kInDisk) &&
         !(key.marks & kReAdded);
}

// An own record goes at the end rather than in its place: the source does not hold it,
// or this run dropped that line and added it again.
bool GoesAtTheEnd(const LineKey& key) {
  return !(key.marks & kInSource) || (key.marks & kReAdded);
}

// What a line of the source is: one of this run's own records (key set to its slot),
// a record of another run, a line that is no record of ours, or one to leave out (this
// run dropped it, or another run dropped this run's record).
LineKind KindOfLine(const MergeWalk& walk, const uint8_t* text, uint32_t size, LineKey** own) {
  const LineKey key = KeyOfLine(text, size);
  if (LineKey* slot = FindLineKey(walk.work, key); slot && (slot->marks & kOwn)) {
    *own = slot;
    return DroppedByOtherRun(walk, *slot) || GoesAtTheEnd(*slot) ? LineKind::Skipped : LineKind::Own;
  }
  if (FindLineKey(walk.dropped, key)) return LineKind::Skipped;
  // The parse's own rule tells a record from a line that is none; the text is one line
  // of its own, so the rule sees it from offset 0 to its end.
  RecordFolder folder{};
  return FindRecordFolder(text, 0, size, walk.systemFolders, &folder) ? LineKind::Record
                                                                      : LineKind::Foreign;
}

}  // namespace

uint32_t BuildSavedText(const ListRun& s, ListBytes baseline, const ListBytes* disk,
                        LineKeySet* dropped, LineKeySet* work, uint8_t* out, uint32_t capacity,
                        uint32_t maxRecords, bool* ownLeftOut) {
  *ownLeftOut = false;
  ClearLineKeys(work);
  const auto ownLine = [&](const InstallationRecord& r, ListBytes* line) {
    if (r.lineEnd == 0 || r.lineEnd <= r.lineStart || r.lineEnd > kListTextBytes) return false;
    *line = ListBytes{s.listText + r.lineStart, r.lineEnd - r.lineStart};
    return true;
  };

  // The own records' keys, and which of them the baseline, the file and the source of
  // the walk hold.
  const uint32_t records = s.recordCount < kMaxRecords ? s.recordCount : kMaxRecords;
  ListBytes line{nullptr, 0};
  for (uint32_t k = 0; k < records; ++k) {
    if (!ownLine(s.records[k], &line)) continue;
    const LineKey found = KeyOfLine(line.text, line.length);
    LineKey* key = AddLineKey(work, found);
    if (!key) continue;
    key->marks |= kOwn;
    if (FindLineKey(dropped, found)) key->marks |= kReAdded;
  }
  const ListBytes source = disk ? *disk : baseline;
  const MergeWalk walk{work, dropped, disk && !SameListBytes(*disk, baseline), s.systemFolders};
  if (walk.otherRunSaved) {
    MarkLinesOf(baseline, work, kInBaseline);
    MarkLinesOf(*disk, work, kInDisk);
  }
  MarkLinesOf(source, work, kInSource);

  // What must be written: each own record once, in its place or at the end.
  uint64_t ownBytes = 0;
  uint32_t ownCount = 0;
  for (uint32_t k = 0; k < records; ++k) {
    if (!ownLine(s.records[k], &line)) continue;
    LineKey* key = FindLineKey(work, KeyOfLine(line.text, line.length));
    if (!key || (key->marks & kCounted) || DroppedByOtherRun(walk, *key)) continue;
    key->marks |= kCounted;
    ownBytes += line.length;
    ownCount += 1;
  }
  if (ownBytes > capacity || ownCount > maxRecords) {
    *ownLeftOut = true;
    return 0;
  }

  // What the other lines of the source would add.
  uint64_t foreignBytes = 0, recordBytes = 0;
  uint32_t recordCount = 0;
  ForEachLine(source, [&](const uint8_t* text, uint32_t size) {
    LineKey* own = nullptr;
    switch (KindOfLine(walk, text, size, &own)) {
      case LineKind::Foreign: foreignBytes += size; break;
      case LineKind::Record: recordBytes += size; recordCount += 1; break;
      default: break;
    }
    return true;
  });
  // How much of each kind gives way, oldest first: the lines that are no records first,
  // then, when that is not enough or the records are too many, records of other runs.
  const uint64_t total = ownBytes + foreignBytes + recordBytes;
  const uint64_t excess = total > capacity ? total - capacity : 0;
  const uint64_t foreignToGo = excess < foreignBytes ? excess : foreignBytes;
  const uint64_t recordBytesToGo = excess - foreignToGo;
  const uint32_t recordsToGo =
      ownCount + recordCount > maxRecords ? ownCount + recordCount - maxRecords : 0;

  uint32_t length = 0;
  const auto put = [&](const uint8_t* text, uint32_t size) {
    std::memcpy(out + length, text, size);
    length += size;
  };
  uint64_t foreignGone = 0, recordBytesGone = 0;
  uint32_t recordsGone = 0;
  ForEachLine(source, [&](const uint8_t* text, uint32_t size) {
    LineKey* own = nullptr;
    switch (KindOfLine(walk, text, size, &own)) {
      case LineKind::Skipped: break;
      case LineKind::Own:
        if (!(own->marks & kWritten)) {
          put(text, size);
          own->marks |= kWritten;
        }
        break;
      case LineKind::Foreign:
        if (foreignGone < foreignToGo) {
          foreignGone += size;
        } else {
          put(text, size);
        }
        break;
      case LineKind::Record: {
        if (recordBytesGone < recordBytesToGo || recordsGone < recordsToGo) {
          recordBytesGone += size;
          recordsGone += 1;
          break;
        }
        // Another run's record: written once, however often it stands.
        LineKey* seen = AddLineKey(work, KeyOfLine(text, size));
        if (seen && (seen->marks & kWritten)) break;
        if (seen) seen->marks |= kWritten;
        put(text, size);
        break;
      }
    }
    return true;
  });
  // This run's new records, at the end in table order.
  for (uint32_t k = 0; k < records; ++k) {
    if (!ownLine(s.records[k], &line)) continue;
    LineKey* key = FindLineKey(work, KeyOfLine(line.text, line.length));
    if (!key || (key->marks & kWritten) || !GoesAtTheEnd(*key) || DroppedByOtherRun(walk, *key))
      continue;
    put(line.text, line.length);
    key->marks |= kWritten;
  }
  assert(length <= capacity);
  return length;
}
