// BlockArchive assembly and the checks that keep a payload installable.
#include "block_archive.h"

#include <cstdio>
#include <cstring>

#include "format/stream_format.h"
#include "format/ascii_text.h"
#include "format/folder_marker.h"
#include "format/dos_date.h"
#include "state/compiler_executable.h"
#include "format/file_name.h"

// Builds the archive of a block from files and reads one back, with a message in words for
// whatever is refused. BuildArchive passes each file through the name, date and compiler
// executable checks, then bounds the sizes before it joins header, end mark and bodies.
// ParseArchive goes the other way and finds each body by adding up the sizes in the header, as no
// offsets are stored. PrintableName keeps raw bytes of a bad name out of the messages.
std::string PrintableName(const std::string& name) {
  std::string shown;
  for (unsigned char c : name) {
    if (IsPrintableAscii(c)) {
      shown += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      shown += escape;
    }
  }
  return shown;
}

std::string FileNameProblem(const std::string& name) {
  // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) about "\"" + string.
  std::string quoted = "\"";
  quoted += PrintableName(name);
  quoted += '"';
  switch (FileNameFaultOf(name.data(), name.size())) {
    case FileNameFits:
      return "";
    case FileNameEmpty:
      return "empty file name";
    case FileNameNotPrintable:
      // Names the first offending byte by its value; should the loop find none, the break leads to
      // the general message at the end.
      for (unsigned char c : name) {
        if (IsPrintableAscii(c)) continue;
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", c);
        return "file name with the byte " + std::string(byte) +
               ", which is not printable ASCII (the installer writes names byte for byte): " + quoted;
      }
      break;
    case FileNameSeparator:
      return "file name with a path separator: " + quoted;
    case FileNameColon:
      return "file name with a drive colon: " + quoted;
    case FileNameDotDot:
      return "file name with \"..\": " + quoted;
    case FileNameTrailingDotOrSpace:
      return quoted + " ends in a " + (name.back() == '.' ? "dot" : "space") +
             ", which Windows drops: the file would be installed as another name";
    case FileNameSpace:
      return "file name with a space: " + quoted;
    case FileNameEndMark:
      return "file name with the archive end mark '<': " + quoted;
    case FileNameWindowsCharacter:
      return "file name with a character Windows does not allow: " + quoted;
    case FileNameDevice:
      return quoted + " is a device name on Windows (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, " +
             "with any extension): no file can be created under it";
    case FileNameTooLong:
      return "file name of " + std::to_string(name.size()) + " characters: at most " +
             std::to_string(kMaxFileNameLength) + " fit Windows' path limit of " +
             std::to_string(kWindowsPathLimit) + " characters beside the suggested folder " +
             "C:\\Program Files\\qolm\\VQ3K";
  }
  return "file name the installer cannot create: " + quoted;
}

// Counts the markers by searching again from one byte past each hit, so overlapping ones count
// too. A search result of size or more means no further marker, which ends the loop.
std::string CompilerExecutableProblem(const PackFile& file) {
  if (!IsCompilerExecutable(file.name.c_str())) return "";
  const uint8_t* body = file.body.data();
  // A body too large for a block is refused by BuildArchive; here it is searched as far
  // as a block can hold.
  const uint32_t size = file.body.size() > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(file.body.size());
  const uint32_t at = FindFolderMarker(body, size, 0);
  size_t found = 0;
  for (uint32_t p = at; p < size; p = FindFolderMarker(body, size, p + 1)) ++found;
  if (found == 0) return file.name + " holds no folder marker";
  if (found > 1) return file.name + " holds the folder marker more than once";
  // Added in 64 bits so that a marker near the 32-bit limit cannot wrap past the test; the loop
  // below relies on this check to stay inside the body.
  if (uint64_t{at} + VQ3K_MARKER_AREA_BYTES > size) return file.name + ": its marker area is cut short";
  for (size_t k = VQ3K_FOLDER_MARKER_BYTES; k < VQ3K_MARKER_AREA_BYTES; ++k)
    if (body[at + k] != 0) return file.name + ": its marker area is not zero after the marker";
  return "";
}

// The first problem found ends the build, and nothing is joined until all checks have passed. An
// empty vector can only mean failure: even without files the archive holds its end mark.
std::vector<uint8_t> BuildArchive(const std::vector<PackFile>& files, std::string* error) {
  std::string header;
  uint64_t total = 0;
  for (const PackFile& file : files) {
    std::string problem = FileNameProblem(file.name);
    if (problem.empty() && !IsCalendarDosDate(file.date))
      problem = file.name + ": date " + std::to_string(file.date) + " is no day of the calendar";
    if (problem.empty()) problem = CompilerExecutableProblem(file);
    if (!problem.empty()) {
      *error = problem;
      return {};
    }
    // Must come before the cast to 32 bits below, which would otherwise put a shortened size in
    // the header.
    if (file.body.size() > UINT32_MAX) {
      *error = file.name + ": a body of " + std::to_string(file.body.size()) + " bytes";
      return {};
    }
    header += EntryTextOf(file.name, file.date, static_cast<uint32_t>(file.body.size()));
    total += file.body.size();
  }
  if (header.size() > kMaxArchiveHeaderBytes) {
    *error = "archive header of " + std::to_string(header.size()) + " bytes (at most " +
             std::to_string(kMaxArchiveHeaderBytes) + ")";
    return {};
  }
  // The extra byte is the end mark, so the limit applies to the whole block and not to the bodies
  // alone.
  total += header.size() + 1;
  if (total > kMaxOutputLength) {
    *error = "block of " + std::to_string(total) + " bytes (at most " +
             std::to_string(kMaxOutputLength) + ")";
    return {};
  }
  std::vector<uint8_t> archive(header.begin(), header.end());
  archive.push_back(kArchiveEndMark);
  // Same order as the header entries, because a reader can place a body only by the sizes before
  // it.
  for (const PackFile& file : files) archive.insert(archive.end(), file.body.begin(), file.body.end());
  return archive;
}

namespace {

// The decimal number of text[from, to), false when empty, not all digits or above limit.
bool DecimalField(const std::vector<uint8_t>& text, size_t from, size_t to, uint64_t limit,
                  uint32_t* value) {
  // Ten digits are enough for any 32-bit value and cannot overflow the 64-bit sum; 4294967296 also
  // has ten and is left for the limit to refuse. Leading zeros count towards the ten.
  if (from == to || to - from > 10) return false;
  uint64_t number = 0;
  for (size_t k = from; k < to; ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
    number = number * 10 + (text[k] - '0');
  }
  if (number > limit) return false;
  *value = static_cast<uint32_t>(number);
  return true;
}

// Gives end when no space is left, or from itself when that is already past end, so callers must
// compare the result with end before using it as a space.
size_t NextSpace(const std::vector<uint8_t>& text, size_t from, size_t end) {
  while (from < end && text[from] != ' ') ++from;
  return from;
}

}  // namespace

bool ParseArchive(const std::vector<uint8_t>& archive, std::vector<ArchiveMember>* entries,
                  std::string* error) {
  // After a failure the list keeps the entries read before the bad one, so callers should go by
  // the return value.
  entries->clear();
  uint32_t header = 0;
  const uint32_t length =
      archive.size() > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(archive.size());
  if (!FindArchiveEndMark(archive.data(), length, &header)) {
    *error = "no archive end mark '<' in the first " +
             std::to_string(kMaxArchiveHeaderBytes + 1) + " bytes, or a 0xFF byte before it";
    return false;
  }
  // The installer's reader, on the header as a zero-terminated text; then the strict
  // checks: each field digits alone, each followed by exactly one space, the header
  // used up exactly.
  uint64_t offset = header + 1;
  for (uint32_t pos = 0; pos < header;) {
    const uint32_t start = pos;
    ArchiveEntryText read{};
    const bool readable = ReadArchiveEntry(archive.data(), header, &pos, &read);
    const size_t dateEnd = NextSpace(archive, read.nameEnd + 1, header);
    const size_t sizeEnd = NextSpace(archive, dateEnd + 1, header);
    ArchiveMember entry;
    // For the header "A.TXT 33 5 " the name ends at 5, the date at 8 and the size at 10, so pos
    // must be 11. A doubled space leaves an empty field, which DecimalField refuses.
    if (!readable || sizeEnd >= header || pos != sizeEnd + 1 ||
        !DecimalField(archive, read.nameEnd + 1, dateEnd, UINT32_MAX, &entry.date) ||
        !DecimalField(archive, dateEnd + 1, sizeEnd, UINT32_MAX, &entry.size)) {
      *error = "archive entry " + std::to_string(entries->size() + 1) + " at header byte " +
               std::to_string(start) + " is not \"NAME DATE SIZE \"";
      return false;
    }
    entry.name.assign(archive.begin() + read.nameStart, archive.begin() + read.nameEnd);
    entry.offset = offset;
    offset += entry.size;
    // Tested after each entry; the sum is 64 bits wide, so large sizes cannot wrap round to a
    // small offset.
    if (offset > archive.size()) {
      *error = PrintableName(entry.name) + ": its size " + std::to_string(entry.size) +
               " runs past the end of the block";
      return false;
    }
    entries->push_back(std::move(entry));
  }
  // The loop has already refused bodies that run too far, so a difference here is always surplus
  // bytes.
  if (offset != archive.size()) {
    *error = std::to_string(archive.size() - offset) + " bytes after the last file body";
    return false;
  }
  return true;
}
