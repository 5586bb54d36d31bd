// The small installation that the list target and its seeds share: three files of an
// archive installed into the folder "C:/inst" of the scratch tree. The list target makes
// A.TXT unchanged, README.TXT modified and EMPTY.TXT missing; the seed maker installs
// the same archive with the real codec and records it with the installer's own code.
#pragma once
#include <cstdint>

#include "format/dos_date.h"

struct ListFixtureFile {
  const char* name;
  uint32_t date;
  const char* body;
};

constexpr uint32_t kListFixtureDate = MakeDosDate(2001, 1, 1);
constexpr ListFixtureFile kListFixtureFiles[] = {
    {"A.TXT", kListFixtureDate, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
    {"README.TXT", kListFixtureDate, "The product.\r\n"},
    {"EMPTY.TXT", kListFixtureDate, ""},
};
// A drive folder, as the installer acts on no other: on the host "C:/inst" is the folder
// inst inside a folder named "C:" of the current folder (the scratch tree's work folder).
constexpr const char* kListFixtureFolder = "C:/inst";
constexpr const char* kListFixtureDrive = "C:";
