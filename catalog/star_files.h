// The main star files: blocks of StarEntry records sorted by declination,
// decoded into fixed-point radians, and the lookups by declination and by
// catalogue number through the small index files.
#pragma once

#include <cstdint>

// Results: 1 = success, 0 = failure; block lookups -1 = not found; GetStarEntry 0 = failure.

// One star of a star file, 12 bytes. The declination parts carry its sign
// each (-10°30' is -10, -30, 0).
struct StarEntry {
  uint32_t Number;  // HR, HIP or Tycho number of the file's catalogue
  int8_t RaHours, RaMinutes, RaSeconds;
  int8_t DecDegrees, DecMinutes, DecSeconds;
  uint8_t MagnitudeCode;  // visual magnitude x 16, 0 for any brighter star (StarFileMagnitude)
  int8_t ColourCode;      // B-V x 10
};
static_assert(sizeof(StarEntry) == 12);

struct StarPosition {
  uint16_t Number;     // low 16 bits of the catalogue number
  int32_t Ra;          // FixAngle, Q24 radians
  int32_t Dec;         // FixAngle, Q24 radians
  int16_t MagnitudeCode;
  uint16_t ColourCode;  // sign-extended colour code
};

inline constexpr char kHipparcosIndexFile[] = "orvinelle_hip_110k_idx.ppc";
inline constexpr char kHrIndexFile[] = "orvinelle_hr_idx.ppc";
inline constexpr char kTychoIndexFile[] = "orvinelle_tycho_idx.ppc";
// Block numbers per index record; star n is in record n / 42, slot n % 42.
inline constexpr int kIndexSlots = 42;

// Decodes the 12 bytes of an entry; returns its full catalogue number.
uint32_t DecodeStarEntry(const uint8_t* entry, StarPosition& out);
// Q24 radians of signed sexagesimal parts, as the star files store them.
int32_t StarRaToFix(int hours, int minutes, int seconds);
int32_t StarDecToFix(int degrees, int minutes, int seconds);

int32_t StarFileStarCount();
uint32_t GetStarEntry(int32_t index, StarPosition& out);
int32_t FindStarBlockByDec(float dec);
int32_t FindStarByNumber(int32_t number, StarPosition& out);
int FindTychoStar(int32_t number, StarPosition& out);
int ReadTychoIndexRecord(int32_t region, float* lowDec, float* highDec);
