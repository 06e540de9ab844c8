// Settings file images for the tests of damaged, foreign and newer files:
// made by the program's encoder, then changed and sealed again with zlib's
// CRC-32, a reference independent of the program's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The image of the current records with another format number and extra
// bytes at the end (a newer format may be longer), the length word and the
// check value made to match.
std::vector<uint8_t> SettingsImageOfFormat(uint32_t format, size_t extraBytes = 0);
// Sets the length word (word 3) and the check value (word 0) of an image.
void SealSettingsImage(std::vector<uint8_t>& image);
