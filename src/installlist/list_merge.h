// The text a save writes: this run's own records merged with what the file holds now.
// Two installers may run at once, and each saves whenever its own records change; what
// another run saved in between is kept (records it appended stay, records it dropped
// stay dropped), and so is every line of the file that is not a record of ours (another
// version's, a broken one, a foreign folder's): the installer never deletes a line it
// does not own. A line is known by its key: the hash and length of its text.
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
// lines twice over, since a set holds the lines of one save (at most kMaxParsedRecords
// written) or the records dropped since the last save (at most the record table).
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

// Builds in out the text to save, at most capacity bytes:
//   this run's live records, in table order, less each one that the baseline (the text
//   of this run's last load or save) holds and the file (disk, when it could be read)
//   no longer holds: another run dropped it (*ownLeftOut is set when one of them does
//   not fit);
//   then each line of the file (or of the baseline, when the file could not be read: a
//   vanished file proves nothing) that out does not hold yet and that this run did not
//   drop since its last save (dropped), in the file's order, while room lasts. A line
//   that would bring the text past maxLines lines or capacity ends it: this run's own
//   records win.
// Each line is looked at once: linear in the sizes of the texts. work is scratch.
// Returns the text's length.
uint32_t BuildSavedText(ListBytes baseline, const ListBytes* disk, LineKeySet* dropped,
                        LineKeySet* work, uint8_t* out, uint32_t capacity, uint32_t maxLines,
                        bool* ownLeftOut);
