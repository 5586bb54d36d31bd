// The save's text: this run's own records, then the lines of the file that are not
// this run's to drop (list_merge.h). Lines are split by the parse's own rule
// (RecordLineEnd), so a line means the same record here as there.
#include "installlist/list_merge.h"

#include <cstring>

#include "installlist/record_line.h"
#include "state/installer_state.h"

namespace {

// FNV-1a, 64 bits: every byte of the line counts.
constexpr uint64_t kHashBasis = 14695981039346656037ull;
constexpr uint64_t kHashPrime = 1099511628211ull;

// The marks of an own record's key during a save.
constexpr uint32_t kInBaseline = 1;
constexpr uint32_t kInDisk = 2;
constexpr uint32_t kWritten = 4;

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

// Sets mark on the own records' keys of set that text holds.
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

uint32_t BuildSavedText(ListBytes baseline, const ListBytes* disk, LineKeySet* dropped,
                        LineKeySet* work, uint8_t* out, uint32_t capacity, uint32_t maxLines,
                        bool* ownLeftOut) {
  *ownLeftOut = false;
  const InstallerState& s = installerState;
  ClearLineKeys(work);
  const auto ownLine = [&](const InstallationRecord& r, ListBytes* line) {
    if (r.lineEnd == 0 || r.lineEnd <= r.lineStart || r.lineEnd > kListTextBytes) return false;
    *line = ListBytes{s.listText + r.lineStart, r.lineEnd - r.lineStart};
    return true;
  };

  // Which own records the baseline and the file hold.
  const uint32_t records = s.recordCount < kMaxRecords ? s.recordCount : kMaxRecords;
  ListBytes line{nullptr, 0};
  for (uint32_t k = 0; k < records; ++k)
    if (ownLine(s.records[k], &line)) AddLineKey(work, KeyOfLine(line.text, line.length));
  const bool otherRunSaved = disk && !SameListBytes(*disk, baseline);
  if (otherRunSaved) {
    MarkLinesOf(baseline, work, kInBaseline);
    MarkLinesOf(*disk, work, kInDisk);
  }

  uint32_t length = 0;
  uint32_t lines = 0;
  for (uint32_t k = 0; k < records; ++k) {
    if (!ownLine(s.records[k], &line)) continue;
    LineKey* key = FindLineKey(work, KeyOfLine(line.text, line.length));
    if (!key || (key->marks & kWritten)) continue;   // never a line twice
    if (otherRunSaved && (key->marks & kInBaseline) && !(key->marks & kInDisk)) continue;
    if (line.length > capacity - length) {
      *ownLeftOut = true;
      continue;
    }
    std::memcpy(out + length, line.text, line.length);
    length += line.length;
    lines += 1;
    key->marks |= kWritten;
  }

  ForEachLine(disk ? *disk : baseline, [&](const uint8_t* text, uint32_t size) {
    const LineKey key = KeyOfLine(text, size);
    const LineKey* written = FindLineKey(work, key);
    if ((written && (written->marks & kWritten)) || FindLineKey(dropped, key)) return true;
    if (lines >= maxLines || size > capacity - length) return false;
    LineKey* added = AddLineKey(work, key);
    if (!added) return false;
    std::memcpy(out + length, text, size);
    length += size;
    lines += 1;
    added->marks |= kWritten;
    return true;
  });
  return length;
}
