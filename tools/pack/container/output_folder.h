// The folder that vq3kpack extract and unpack write their files into, held open for the
// whole command: every file is created in it by name, relative to that handle, so a
// folder swapped for a link meanwhile is never written through. A file is written to a
// new temporary file of its own in the folder (created exclusively, never through a
// link), then renamed to its name: a link standing at the name is replaced, never
// followed, and a failed write leaves no partial file. An existing entry at the name
// is replaced only when the command was told to (-f, --force), and never by a rename
// that could race with it: without that, the rename refuses an entry that appeared
// after the check.
#pragma once
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct OutputFolder {
  int handle = -1;
  std::string path;   // as the user gave it, for messages
};

// Creates path (and its missing parents) unless it is there, and opens it. False with
// *error naming the folder and the system's reason.
bool OpenOutputFolder(const std::string& path, OutputFolder* folder, std::string* error);
void CloseOutputFolder(OutputFolder* folder);

// True when the folder holds an entry of that name: a file, a folder or a link, also
// a link that leads nowhere.
bool OutputEntryExists(const OutputFolder& folder, const std::string& name);

// The refusal of a command that would replace entries of the folder: "DIR already
// holds A, B; nothing was written (give -f or --force to replace)", naming the first
// kEntriesNamed of those names (sorted) that the folder holds; empty when it holds none.
constexpr size_t kEntriesNamed = 5;
std::string ExistingEntriesRefusal(const OutputFolder& folder, const std::vector<std::string>& names);

// Writes size bytes as the file name (one name, no separator) in the folder; once all
// are written and flushed, beforeClose (if any) acts on the open stream. An existing
// entry is replaced only with replace. False with *error naming the file and the
// reason; nothing is then left of the attempt.
bool WriteIntoOutputFolder(const OutputFolder& folder, const std::string& name, const void* bytes, size_t size,
                           const std::function<void(FILE*)>& beforeClose, bool replace, std::string* error);
