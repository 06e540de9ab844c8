// Lookup of one object by catalogue code and index, whatever the catalogue
// is made of (object file, named lists, tables, planets, bright stars, user
// objects), the built-in meteor showers, and the finder's keypad rule.
#pragma once

#include <cstdint>

struct ObjectRecord;

// The names of the Sun, the Moon and the planets by BodyId 0-9.
extern const char* const BodyNames[10];

// One built-in meteor shower, 40 bytes.
struct MeteorShower {
  char Name[22];
  char Code[4];
  int8_t FirstDay, FirstMonth;
  int8_t LastDay, LastMonth;
  int8_t PeakDay, PeakMonth;  // 0 and 0 without a fixed maximum
  int16_t RadiantRa100;       // hundredths of an hour
  int16_t RadiantDec;         // degrees
  uint8_t Velocity;           // km/s
  uint8_t Zhr;                // 0 for a variable rate
  uint8_t Class;              // 1 major .. 4 minor
  uint8_t Zero;
};
static_assert(sizeof(MeteorShower) == 40);
inline constexpr int kMeteorShowers = 70;
extern const MeteorShower MeteorShowerTable[kMeteorShowers];

// Fills rec, name and secondName (each at least 32 bytes; left as they were
// where a catalogue gives none) for the object at index of catalogue code;
// with positions 1 also the place, magnitude, sizes and constellation for the
// program's date and time. showSymbol (may be null) says whether list painters
// draw the type symbol. Returns 1 when found, 0 otherwise (always 0 for a
// code outside 0-67).
int GetCatalogObject(int32_t code, int32_t index, ObjectRecord* rec, char* name, char* secondName,
                     int positions, int* showSymbol);

// The finder's controls that the keypad rule updates; the finder form binds
// them. Each may be left null.
struct FinderControls {
  void (*setNumberField)(const char* text) = nullptr;
  void (*setObjectLabel)(const char* text) = nullptr;
  // The number field's text, written into out (size bytes).
  void (*getNumberField)(char* out, int size) = nullptr;
};
void SetFinderControls(const FinderControls& controls);

// Appends digit d to the finder's number for the finder's catalogue when the
// catalogue takes it (range and digit count), with the messages of a list
// catalogue, a catalogue without records and a number already too long.
void FinderTypeDigit(int d);
