// The installation list file "_VQ3KFLI.TMP" in tempFolder: scrambled text followed by
// the little-endian BlockChecksum of the plain text. Loaded once at start-up, saved
// once at close when listChanged is set.
#pragma once
#include <cstdint>

extern const uint32_t kListScramblerSeed;
extern const uint16_t kListScramblerMask;

// XORs the key stream of seed onto bytes; the same call scrambles and descrambles.
void ListScrambler(uint8_t* bytes, uint32_t length, uint32_t seed);

void LoadInstallationList();
void AppendListText(const char* text);
void SaveInstallationList();
