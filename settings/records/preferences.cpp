/*
 * Keeps the preferences record and reads or writes it as numbered 4-byte words, integer or float.
 * An index outside 0 to kPreferencesWords - 1 reads as 0 and writes nothing.
 */
#include "settings/records/preferences.h"

#include <cstring>

PreferencesRecord Preferences{};
ObserverSiteRecord ObserverSite{};
int32_t SimulationFlag = 0;

namespace {
unsigned char* WordAddress(int index) {
  // Word 3 starts at byte 12; callers check InRange first.
  return reinterpret_cast<unsigned char*>(&Preferences) + static_cast<size_t>(index) * 4;
}
bool InRange(int index) { return index >= 0 && index < kPreferencesWords; }
}  // namespace

int32_t GetPreferencesWord(int index) {
  int32_t value = 0;
  if (InRange(index)) std::memcpy(&value, WordAddress(index), 4);
  return value;
}

void SetPreferencesWord(int index, int32_t value) {
  if (InRange(index)) std::memcpy(WordAddress(index), &value, 4);
}

float GetPreferencesFloat(int index) {
  float value = 0;
  // The bytes are copied as they stand, with no integer-to-float conversion.
  if (InRange(index)) std::memcpy(&value, WordAddress(index), 4);
  return value;
}

void SetPreferencesFloat(int index, float value) {
  if (InRange(index)) std::memcpy(WordAddress(index), &value, 4);
}
