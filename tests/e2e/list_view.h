// The installer's list file (_VQ3KFLI.TMP in its TEMP folder) as the tests read it from
// outside: its plain text, through the installer's own descrambler and checksum, and
// whether it records an installation folder; and a list file written from outside, as
// another program of the user could write one.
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

// Writes the list file of a temporary folder (a text in the installer's code page) with
// plain text: scrambled and followed by its checksum, as the installer writes it.
bool WriteList(const std::string& tempFolder, const std::string& text);

// Whether the list holds a record line of the folder (a text in the installer's code
// page, as the record stores it).
bool RecordsFolder(const ListView& list, const std::string& folder);

// A short account for a message: absent, damaged, or its record count.
std::string Describe(const ListView& list);
