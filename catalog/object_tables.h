// The tables that give the codes of object records their meaning: the
// catalogues (prefix, long name, record range in the object file), the object
// types and the object classes.
#pragma once

#include <cstdint>

#include "resources/ids.h"

// Results: lookups return a code or a picture number, 0 = none.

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

// The catalogue codes the program names are CatalogCodeId in resources/ids.h.

// The catalogue codes in the order their records follow one another in the
// large object file, after the records shared with the small one.
extern const int8_t CatalogRecordOrder[];
extern const int kCatalogRecordOrderCount;
// True for the codes whose objects lie in the object file (the others are
// served by the named lists, the solar system or the user catalogues).
bool CatalogHasObjectRecords(int code);

// The names of the Sun, the Moon and the planets by BodyId 0-9: the objects
// of the planet catalogue.
extern const char* const BodyNames[10];

struct ObjectType {
  uint8_t Class;     // object kind for the class filter (ObjectTypeClass)
  char Code[7];      // code of user-catalogue lines
  char LongName[38];
  int16_t Picture;   // Messier number whose thumbnail shows the type, 0 none
  int16_t Display;   // 1 when the chart draws objects of this type
};
inline constexpr int kObjectTypes = 42;
// The star types: "Star" (30) to "Stars (Eight)" (37) and "Star Variable" (38).
inline constexpr int kStarTypeFirst = 30, kStarTypeLast = 38;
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
// Writes the 8-character class text (one blank for a code outside 0..296)
// when dest is given (at least 9 bytes); returns the class's picture.
int ObjectClassToStr(char* dest, int32_t classCode);
