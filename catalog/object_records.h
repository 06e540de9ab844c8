// Deep-sky object records of the object files, the tables that give their
// codes meaning (catalogues, object types, object classes) and the object
// index file by which the chart finds the objects of a declination band.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "catalog/record_file.h"
#include "resources/ids.h"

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

// Field-by-field little-endian conversion of the 60 bytes.
void DecodeObjectRecord(const uint8_t* bytes, ObjectRecord& out);
void EncodeObjectRecord(const ObjectRecord& rec, uint8_t* bytes);

// A catalogue code: its prefix (shown before the number, "%s%ld"), its long
// name, and the records of the object file that hold it (end exclusive). A
// first record of kNoRecords with end 0 means the object file has none.
struct CatalogCode {
  char Prefix[13];
  char LongName[21];
  uint16_t FirstRecord;
  uint16_t EndRecord;
};
inline constexpr int kCatalogCodes = 68;
inline constexpr uint16_t kNoRecords = 50000;
extern CatalogCode CatalogCodeTable[kCatalogCodes];

// The catalogue codes that the program names (kCatMessier ...) are in resources/ids.h.

// The catalogue codes in the order their records follow one another in the
// large object file, after the records shared with the small one.
extern const int8_t CatalogRecordOrder[];
extern const int kCatalogRecordOrderCount;
// True for the codes whose objects lie in the object file (the others are
// served by the named lists, the solar system or the user catalogues).
bool CatalogHasObjectRecords(int code);

struct ObjectType {
  uint8_t Class;     // object kind for the class filter (ObjectTypeClass)
  char Code[7];      // code of user-catalogue lines
  char LongName[38];
  int16_t Picture;   // Messier number whose thumbnail shows the type, 0 none
  int16_t Display;   // 1 when the chart draws objects of this type
};
inline constexpr int kObjectTypes = 42;
extern ObjectType ObjectTypeTable[kObjectTypes];

// Object class texts, 8 characters padded with blanks, codes 0 to 296.
inline constexpr int kObjectClasses = 297;
struct ObjectClass {
  char Text[9];
  int16_t Picture;
};
extern const ObjectClass ObjectClassTable[kObjectClasses];
// Lowest class code whose text (trailing blanks ignored) equals text; 0 when
// none does.
int ObjectClassCode(const char* text);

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

int32_t ObjectCount();
int GetObjectRecord(int32_t index, ObjectRecord* out);
int32_t UserObjectCount();
int GetUserObjectRecord(int32_t index, ObjectRecord* out);
// Writes the 8-character class text (one blank for a code outside 0..296)
// when dest is given (at least 9 bytes); returns the class's picture.
int ObjectClassToStr(char* dest, int32_t classCode);
// The catalogues offered by the finder and the selection criteria: codes and
// long names (arrays of at least 9 entries); returns how many.
int ListCatalogChoices(int32_t* codes, const char** names);
// Record of the object index file at which the band of dec (Q24 radians)
// starts; -1 when the index file is not open.
int32_t FindObjectBlockByDec(int32_t dec);

// A record of the first run of a named-list catalogue (IC, NGC, Messier,
// Caldwell): the records both object files share.
struct SharedObjectRecord {
  int16_t Catalog;
  int32_t Number;
  uint16_t Record;
};

// What the catalogue set learns from an object file when it opens it.
struct ObjectFileLayout {
  // Record range of each code: the last run of its records in the file.
  uint16_t First[kCatalogCodes];
  uint16_t End[kCatalogCodes];
  // The first run of each code, where the named lists find their objects.
  uint16_t SharedFirst[kCatalogCodes];
  uint16_t SharedEnd[kCatalogCodes];
  // In file order, so each catalogue's numbers ascend.
  std::vector<SharedObjectRecord> Shared;
};
// Reads the catalogue codes of every record in one pass. Returns 0 when the
// file can't be read whole.
int ScanObjectFile(RecordFile& file, ObjectFileLayout& layout);
// Sets the ranges of CatalogCodeTable from the layout: below 2000 records
// (the small object file) only IC and NGC keep records.
void ApplyObjectFileLayout(const ObjectFileLayout& layout, int32_t recordCount);
