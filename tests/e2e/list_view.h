// The installer's list file (_VQ3KFLI.TMP in its TEMP folder) as the tests read it from
// outside: its plain text, through the installer's own descrambler and checksum, and
// whether it records an installation folder.
#pragma once
#include <string>

struct ListView {
  bool present = false;   // the file is there
  bool intact = false;    // its checksum matches its text
  std::string bytes;      // the file as stored
  std::string text;       // the plain text, when intact
};

// Reads the list file in a temporary folder given by its Unicode name.
ListView ReadList(const std::wstring& tempFolder);

// Whether the list holds a record line of the folder (a text in the installer's code
// page, as the record stores it).
bool RecordsFolder(const ListView& list, const std::string& folder);

// A short account for a message: absent, damaged, or its record count.
std::string Describe(const ListView& list);
