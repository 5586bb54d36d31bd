// The small installation that the list target and its seeds share: three files of an
// archive installed into the folder "C:/inst" of the scratch tree. The list target makes
// A.TXT unchanged, README.TXT modified and EMPTY.TXT missing; the seed maker installs
// the same archive with the real codec and records it with the installer's own code.
#pragma once
#include <cstdint>

struct ListFixtureFile {
  const char* name;
  uint32_t date;
  const char* body;
};

constexpr ListFixtureFile kListFixtureFiles[] = {
    {"A.TXT", 10785, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
    {"README.TXT", 10785, "The product.\r\n"},
    {"EMPTY.TXT", 10785, ""},
};
// A drive folder, as the installer acts on no other: on the host "C:/inst" is the folder
// inst inside a folder named "C:" of the current folder (the scratch tree's work folder).
constexpr const char* kListFixtureFolder = "C:/inst";
constexpr const char* kListFixtureDrive = "C:";
