// The text a save writes: this run's own records merged with what the file holds now.
// Two installers may run at once, and each saves whenever its own records change; what
// another run saved in between is kept (records it appended stay, records it dropped
// stay dropped), and so is every line of the file that is not a record of ours (another
// version's, a broken one, a foreign folder's): the installer never deletes such a line
// while there is room for it. Every line keeps its place in the file, and a record this
// run adds goes at the end, so the newest record is always the last. A line is known by
// its key: the hash and length of its text.
#pragma once
#include <cstdint>

// A list text: bytes and their count.
struct ListBytes {
  const uint8_t* text;
  uint32_t length;
};

bool SameListBytes(ListBytes a, ListBytes b);

// A line's key, with marks that the user of a set may set.
struct LineKey {
  uint64_t hash;
  uint32_t length;   // 0 = an empty slot (a line is never empty)
  uint32_t marks;
};
LineKey KeyOfLine(const uint8_t* line, uint32_t length);

// A set of line keys, open addressing in a fixed table: room for the record table's
// lines twice over, since a set holds the record lines of one save (this run's own, at
// most the record table, and other runs' records written, at most kMaxParsedRecords;
// lines that are no records are never added) or the records dropped since the last
// save (at most the record table).
constexpr uint32_t kLineKeySlots = 1024;
struct LineKeySet {
  LineKey slots[kLineKeySlots];
  uint32_t count;
};
void ClearLineKeys(LineKeySet* set);
// The slot of key's line, or nullptr when the set does not hold it.
LineKey* FindLineKey(LineKeySet* set, const LineKey& key);
// The slot of key's line, added with no marks when it was not there; nullptr when the
// set is full.
LineKey* AddLineKey(LineKeySet* set, const LineKey& key);

// Builds in out the text to save, at most capacity bytes and maxRecords record lines:
//   the lines of the file (or of the baseline, the text of this run's last load or
//   save, when the file could not be read: a vanished file proves nothing), in the
//   file's order, less each one this run dropped since its last save (dropped); this
//   run's live records that stand there keep their places;
//   then this run's live records that the file does not hold, in table order: the
//   records it added. An own record that the baseline holds and the file no longer
//   holds was dropped by another run and is left out.
// This run's own records always have room: when the text would pass either limit, the
// other lines give way, oldest (first in the file) first: the lines that are no records
// of ours first, then records of other runs. When this run's own records alone do not
// fit, nothing is built and *ownLeftOut is set.
// A record line is written once however often it stands; every line is looked at a
// fixed number of times: linear in the sizes of the texts. work is scratch.
// The run's records are those of run's table, in its list text. Returns the text's
// length.
struct ListRun;
uint32_t BuildSavedText(const ListRun& run, ListBytes baseline, const ListBytes* disk,
                        LineKeySet* dropped, LineKeySet* work, uint8_t* out, uint32_t capacity,
                        uint32_t maxRecords, bool* ownLeftOut);
