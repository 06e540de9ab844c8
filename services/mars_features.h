// The Mars feature records as the Mars drawings and the globe read them: the
// drawings ask MarsFeatureTotal and ReadMarsFeature, which go to the
// installed source, by default the catalogue's reader of orvinelle_mars.ppc
// (MarsFeatureCount, GetMarsFeatureRecord); tests install records of their
// own. With no records (no file) nothing is labelled and nothing is picked.
#pragma once

#include <cstdint>

#include "catalog/feature_records.h"

// The 36-byte record of the feature file (name, type, map x and y,
// diameter in km, latitude and longitude in degrees, negative south and west).
using MarsFeature = MarsFeatureRecord;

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
