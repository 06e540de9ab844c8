// The Mars feature records as the Mars drawings and the globe read them, and
// the seam between those drawings and the catalogue's reader of
// orvinelle_mars.ppc: the drawings ask MarsFeatureTotal and ReadMarsFeature,
// which go to the installed source, by default the catalogue's reader
// (MarsFeatureCount, GetMarsFeatureRecord). With no records (no file, or no
// reader) nothing is labelled and nothing is picked.
#pragma once

#include <cstdint>

// The 36-byte record of the feature file; the records of one type are
// contiguous.
struct MarsFeature {
  char Name[20];              // Windows-1252, ends within the field
  int16_t Type;               // MarsFeatureType
  int16_t X, Y;               // map units of the 640 x 320 map
  int16_t DiameterKm;
  float Latitude, Longitude;  // degrees, negative south and west
};
static_assert(sizeof(MarsFeature) == 36);

// Types of the feature file, as the IAU descriptors map to them.
enum MarsFeatureType : int16_t {
  kMarsCavus = 0,
  kMarsMons = 1,
  kMarsCrater = 2,
  kMarsPlanitia = 3,
  kMarsPlanum = 4,
  kMarsLanding = 5,
  kMarsCatena = 6,
  kMarsChasma = 7,
  kMarsRupes = 8,
  kMarsTerra = 9,
};
inline constexpr int kMarsFeatureTypeCount = 10;

struct MarsFeatureSource {
  int32_t (*count)();                          // number of records
  int (*get)(int32_t index, MarsFeature* out);  // 1, or 0 for an unreadable record
};
// Installs the source of the records (null: the catalogue's); returns the
// previous one.
const MarsFeatureSource* SetMarsFeatureSource(const MarsFeatureSource* source);
int32_t MarsFeatureTotal();
int ReadMarsFeature(int32_t index, MarsFeature* out);

// Info text format ("Mons %d km ") and picture prefix ("mons_") of a type;
// null outside 0..9.
const char* MarsFeatureInfoFormat(int type);
const char* MarsFeaturePicturePrefix(int type);
// The picture's name (without ".jpg"): prefix and the name up to its first
// blank; false (and an empty name) for a type outside 0..9 or a name that is
// not a plain file name.
bool MarsFeaturePictureName(const MarsFeature& feature, char* out, int size);
