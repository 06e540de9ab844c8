// The default stars, always in memory, and the proper names of some of them.
#pragma once

#include <array>
#include <cstdint>

// Results: 1 = success, 0 = failure; counts are counts.

// 44 bytes: the record of the default-star file and the entry of the list.
// On file the position is in hours and degrees (f32); in the list it is in
// Q24 radians (i32) and the working fields belong to the star layers.
struct DefaultStarRecord {
  int16_t Hr;
  int16_t Constellation;  // ConstellationTable index
  union {
    float RaHours;  // on file
    int32_t Ra;     // in the list, FixAngle
  };
  union {
    float DecDegrees;
    int32_t Dec;
  };
  int16_t Magnitude16;  // visual magnitude x 16
  int16_t ColourCode;   // B-V x 10
  int8_t Flamsteed;     // 0 none
  uint8_t BayerLetter;  // symbol-font glyph code, 'a' for alpha; 0 none
  int8_t BayerIndex;    // 0 none
  uint8_t pad19;
  int32_t Direction[3];  // Q24 direction vector
  int32_t X, Y;          // drawing coordinates
  int32_t Flag;          // cleared at load
};
static_assert(sizeof(DefaultStarRecord) == 44);

inline constexpr int kDefaultStarCount = 1646;
inline constexpr int kDefaultStarCapacity = 1648;

// What the default-star file carries from offset 20 of a record, kept apart
// at load (the star layers' working fields take those bytes): the proper
// motion, mu_alpha cos delta and mu_delta in mas/yr (0 when the file carries
// none), and the star's HIP number (0 when none).
struct DefaultStarMotion {
  float pmRaCosDecMas = 0, pmDecMas = 0;
  int32_t hip = 0;
};
inline constexpr char kBrightStarFileName[] = "orvinelle_brightstar.ppc";

extern std::array<DefaultStarRecord, kDefaultStarCapacity> DefaultStarList;
extern std::array<DefaultStarMotion, kDefaultStarCapacity> DefaultStarMotions;
// The index in DefaultStarList of the star of that HR (or HIP) number, -1
// when none or the list is not loaded.
int DefaultStarOfHr(int hr);
int DefaultStarOfHip(int32_t hip);
// The visual magnitude of a star of the HR (catalogue 28) or Hipparcos (26)
// star file, given its entry's magnitude code: a default star's own, which
// its file keeps signed, so that a star has one magnitude by name, by number
// and on the chart; any other star's code / 16. The entry's code is an
// unsigned byte that holds 0 for every star brighter than magnitude 0. The
// default stars are those loaded (LoadDefaultStars, at the program's start).
float StarFileMagnitude(int32_t catalog, int32_t number, int magnitudeCode);
// The default star's catalogue place carried by its proper motion to the
// Julian date: hours and degrees, J2000 equator and equinox.
void DefaultStarPlaceAt(int index, double jd, double* raHours, double* decDeg);

// 20 bytes: a proper name and the star's index in DefaultStarList.
struct BrightStarRecord {
  char Name[18];  // zero-terminated
  int16_t StarIndex;
};
static_assert(sizeof(BrightStarRecord) == 20);

int GetDefaultStarRecord(int32_t index, DefaultStarRecord* dest);
// Fills DefaultStarList from the default-star slot once; later calls return
// at once. Always returns 1 (a missing file is reported once).
int LoadDefaultStars(int waitCursor);
// The bright-star file is opened at its first use and read from the open
// file until it is closed (CloseBrightStars, as the catalogue files close);
// a file that cannot be used counts 0 records until then.
int32_t BrightStarCount();
int GetBrightStarRecord(int32_t index, BrightStarRecord* dest);
// Opens the bright-star file again (the catalogue files' opening), or closes it.
void OpenBrightStars();
void CloseBrightStars();
// The magnitude the default-star file holds (sixteenths) for bright star
// `index`: what a list entry of it, kept in tenths, stands for. False when
// the bright star or its default star cannot be read.
bool BrightStarMagnitude(int32_t index, float* magnitude);

// Forgets the loaded list and the bright-star count, so that the next calls
// read the files again (a new program folder, the tests).
void ForgetDefaultStars();
// Forgets the list only when its last load stopped at a record that could not
// be read, so the files opened again load it anew.
void ForgetFailedDefaultStarLoad();
