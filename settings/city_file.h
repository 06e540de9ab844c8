// The city list's file, orvinelle_location.ppc in data/: 64-byte records of a
// region, a place and its position and standard offset from UT.
#pragma once

#include <cstddef>
#include <cstdint>

struct CatalogSlot;

inline constexpr char kCityFileName[] = "orvinelle_location.ppc";
inline constexpr size_t kCityRecordBytes = 64;

struct LocationRecord {
  char Region[24];  // always terminated here
  char City[24];
  float Latitude;   // degrees, north positive
  float Longitude;  // degrees; WEST positive once read (the file holds east positive)
  int GmtOffset;    // minutes, the low 16 bits of the stored value
};

// Reads record n of the city file: 1 when read, with Longitude turned west
// positive; 0 (record untouched) otherwise.
int ReadLocationRecord(int n, LocationRecord* record);
// The number of places, 0 without a readable file.
int CityFileCount();

// Record n of a city file already open in slot, as ReadLocationRecord; 0 also
// for a place off the globe (a damaged record).
int ReadCityRecord(CatalogSlot& slot, int n, LocationRecord* record);
// The header's records are at least the layout's size and all in the file.
bool CityFileWhole(CatalogSlot& slot);

// The list's coordinate texts of a record: |latitude| with " N"/" S", and
// |longitude| with " E"/" W" as the file holds it (east positive).
void CityLatitudeText(char* out, size_t outSize, const LocationRecord& record);
void CityLongitudeText(char* out, size_t outSize, const LocationRecord& record);

// The place into the current site: its name (11 characters), position, its
// offset plus an hour when DayLight is set, elevation 0.
void LoadCityIntoSite(const LocationRecord& record);

