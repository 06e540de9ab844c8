// The object information's state for the whole run: the object it shows.
#pragma once

#include <cstdint>

#include "catalog/object_record_codec.h"

struct ObjectInfoStateRecord {
  ObjectRecord infoObject{};  // the object shown
  int32_t tab = 5;            // InfoTab, Messier at start
  int32_t currentIndex = 0;   // 1-based within the tab; 0 or -1 none
  int32_t lastIndex = -1;
  uint8_t objectValid = 0;    // 1 while infoObject holds a composed object
};
extern ObjectInfoStateRecord ObjectInfoState;

// Hands rec to the object information (form 112) with the list code it came
// from. Stand-in until the object information is built: keeps the object.
void SetObjectInfoTarget(const ObjectRecord* rec, int32_t listCode);
