// The object record of the object files (60 bytes) and the entry of the
// object index file (20 bytes): their fields and their little-endian codec.
#pragma once

#include <cstdint>

// One object, 60 bytes on file (little-endian) and in memory.
struct ObjectRecord {
  uint32_t Catalog;       // CatalogCodeTable row
  int32_t Number;         // number within that catalogue
  int32_t Type;           // ObjectTypeTable row
  int32_t Constellation;  // ConstellationTable row
  float Ra;               // hours, J2000.0
  float Dec;              // degrees, J2000.0
  float Magnitude;        // visual; 99 when the catalogue gives none
  float Size1;            // major axis, arc minutes
  float Size2;            // minor axis, arc minutes; 0 when not given
  int16_t PositionAngle;  // of the major axis, degrees
  int16_t ClassCode;      // 0 none, 1 to 296
  char Name[20];          // emptied when read from the object file
};
static_assert(sizeof(ObjectRecord) == 60);
inline constexpr uint32_t kObjectRecordSize = 60;

// The types whose records the program computes for the moment, of date:
// the Sun, the Moon and the planets (type 27), comets (13) and minor planets
// (18). Whether a record's place is of date is PlaceIsOfDate's
// (catalog/selection_list.h): a user's own object of these types holds
// J2000.0 numbers.
inline constexpr bool TypeIsOfDate(int type) { return type == 27 || type == 13 || type == 18; }

// The position angle of an ellipse's major axis, 0 to 179 degrees: the axis
// repeats every 180 degrees, and a list entry holds the angle in one byte.
// The nearest whole degree; 0 for a value that is no number.
int16_t AxisPositionAngle(double degrees);

// Field-by-field little-endian conversion of the 60 bytes.
void DecodeObjectRecord(const uint8_t* bytes, ObjectRecord& out);
void EncodeObjectRecord(const ObjectRecord& rec, uint8_t* bytes);

// One entry of the object index file, 20 bytes; 15 to a 300-byte record,
// records sorted by the declination of their first entry, south to north.
struct ObjectIndexEntry {
  uint32_t Number;
  int16_t Catalog;
  uint16_t Record;  // record index in the object file
  int32_t Ra;       // FixAngle, Q24 radians
  int32_t Dec;      // FixAngle, Q24 radians
  int16_t Type;
  int16_t Magnitude10;  // magnitude in tenths
};
static_assert(sizeof(ObjectIndexEntry) == 20);
inline constexpr int kIndexEntriesPerRecord = 15;
inline constexpr uint32_t kObjectIndexRecordSize = 300;
void DecodeObjectIndexEntry(const uint8_t* bytes, ObjectIndexEntry& out);
