/*
 * Holds the global settings and site records, zeroed at start, and turns their stored rows into
 * values. Word access treats the settings as an array of 4-byte words. Accessors read the globals
 * on each call, so a changed row counts at once.
 */
#include "records/preferences.h"

#include <cstring>

PreferencesRecord Preferences{};
ObserverSiteRecord ObserverSite{};
int32_t SimulationFlag = 0;

namespace {
// Does no range check, so callers test InRange first; word 39 starts at byte 156.
unsigned char* WordAddress(int index) {
  return reinterpret_cast<unsigned char*>(&Preferences) + static_cast<size_t>(index) * 4;
}
bool InRange(int index) { return index >= 0 && index < kPreferencesWords; }
}  // namespace

int32_t GetPreferencesWord(int index) {
  int32_t value = 0;
  // Copies raw bits: a float field comes back as its bit pattern, not a converted number.
  if (InRange(index)) std::memcpy(&value, WordAddress(index), 4);
  return value;
}

void SetPreferencesWord(int index, int32_t value) {
  if (InRange(index)) std::memcpy(WordAddress(index), &value, 4);
}

namespace {
// Clamps to the table's ends: with five entries, row -1 reads entry 0 and row 7 entry 4.
template <size_t N>
int RowValue(const int (&table)[N], int row) {
  if (row < 0) row = 0;
  if (row >= static_cast<int>(N)) row = static_cast<int>(N) - 1;
  return table[row];
}
}  // namespace

int GetSkyQuality() {
  static const int kQuality[] = {14, 19, 22, 24, 29};
  return RowValue(kQuality, ObserverSite.Condition);
}

int GetHorizonAltitude() {
  static const int kAltitude[] = {0, 2, 4, 5, 6, 8, 10};
  return RowValue(kAltitude, Preferences.Horizon);
}

int GetApertureMm() {
  // Each row yields the aperture its popup row shows.
  static const int kApertureMm[] = {50, 60, 80, 90, 100, 125, 150, 166, 180,
                                    203, 235, 254, 280, 368, 457, 558, 635, 762};
  return RowValue(kApertureMm, Preferences.Diameter);
}

// Not clamped, unlike the table lookups; row 6 gives 10.
int GetFRatio() { return 4 + Preferences.FRatio; }

void ApplyZoomViewFlip(int zoom, int* xSign, int* ySign) {
  if (zoom > 9) zoom = 9;
  if (zoom < 0) zoom = 0;
  switch (Preferences.ZoomView[zoom]) {
    // Negates instead of assigning, so a second call with the same zoom undoes the first.
    case 1: *ySign = -*ySign; break;
    case 2: *xSign = -*xSign; *ySign = -*ySign; break;
    case 3: *xSign = -*xSign; break;
    default: break;
  }
}
