// Records of the comet, satellite, Moon-feature and Mars-feature files, and
// the accessors that count and copy them. A file whose records are smaller
// than the layout counts as missing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ephemeris/orbit.h"

// Results: 1 = success, 0 = failure.

// 128 bytes: a comet or minor planet, elements of J2000.0.
struct CometRecord {
  int32_t Type;         // ObjectTypeTable row: 13 comet, 18 minor planet
  char Name[44];        // terminated within the field
  float PerihelionDay;  // day of the month, with fraction
  uint32_t Unused52;
  // Working fields, filled from the elements by the users of the record.
  float WorkPerihelionJD, WorkEccentricity, WorkSemiMajorAxis, WorkPerihelionDistance,
      WorkArgPerihelion, WorkAscendingNode, WorkInclination, WorkEquinox;
  float PerihelionDistance;  // q, AU
  uint32_t Unused92;
  float Eccentricity;
  float ArgPerihelion;  // degrees
  float AscendingNode;  // degrees
  float Inclination;    // degrees
  float AbsoluteMagnitude;
  // Comets: n of m = H + 5 log(delta) + 2.5 n log(r); minor planets: G.
  float Slope;
  uint8_t Unused120[2];
  int16_t PerihelionYear;
  int16_t PerihelionMonth;
  uint8_t Unused126[2];
};
static_assert(sizeof(CometRecord) == 128);
static_assert(offsetof(CometRecord, PerihelionDistance) == 88);
static_assert(offsetof(CometRecord, Slope) == 116);
static_assert(offsetof(CometRecord, PerihelionYear) == 122);

inline constexpr int kCometTypeComet = 13;
inline constexpr int kCometTypeMinorPlanet = 18;

// 213 bytes: name and the two lines of an element set, each char[71]
// terminated within the field.
struct SatelliteRecord {
  char Name[71];
  char Line1[71];
  char Line2[71];
};
static_assert(sizeof(SatelliteRecord) == 213);

// 44 bytes. The Moon file holds N features, then the same N sorted by map x.
struct MoonFeatureRecord {
  int16_t Type;
  int16_t X, Y;               // map pixels
  int16_t Radius;             // map pixels
  float Latitude, Longitude;  // selenographic degrees
  float DiameterKm;
  char Name[24];
};
static_assert(sizeof(MoonFeatureRecord) == 44);

// 36 bytes; the records of one type are contiguous.
struct MarsFeatureRecord {
  char Name[20];
  int16_t Type;
  int16_t X, Y;  // map pixels
  int16_t DiameterKm;
  float Latitude, Longitude;  // degrees
};
static_assert(sizeof(MarsFeatureRecord) == 36);

// Decoding of the little-endian records; every text ends within its field.
void DecodeCometRecord(const uint8_t* bytes, CometRecord* out);
void DecodeSatelliteRecord(const uint8_t* bytes, SatelliteRecord* out);
void DecodeMoonFeatureRecord(const uint8_t* bytes, MoonFeatureRecord* out);
void DecodeMarsFeatureRecord(const uint8_t* bytes, MarsFeatureRecord* out);

int32_t CometCount();
// Missing file: "Comet  database isn't open!"; read failure: "Could not
// retrieve comet record! %d".
int GetCometRecord(int32_t index, CometRecord* dest);
// The same without a message, for painters that run at every repaint.
int PeekCometRecord(int32_t index, CometRecord* dest);
int32_t SatelliteCount();
int GetSatelliteRecord(int32_t index, SatelliteRecord* dest);
// Half the record count when the file holds at most 1000 records, else 0.
int32_t MoonFeatureCount();
// Indexes below 0 or above 1794 give 0 without a message.
int GetMoonFeatureRecord(int32_t index, MoonFeatureRecord* dest);
int32_t MarsFeatureCount();
// Indexes outside the file give 0 without a message.
int GetMarsFeatureRecord(int32_t index, MarsFeatureRecord* dest);
// The run of records of one type: returns its first index and sets first and
// count; -1 when there is none (first 0, count the number of records).
int32_t FindMarsFeatureGroup(int32_t type, int32_t* first, int32_t* count);

// The orbit of a comet record, the working fields filled as well: the
// perihelion time as a Julian date from its year, month and day. 0 (orbit
// untouched) when an element is not finite or out of its range, so that the
// users report the orbit as unsolvable.
int CometOrbitElements(CometRecord* record, OrbitElements* orbit);
