// What the object information keeps between its calls: the object shown,
// its tab and index, the last composition and the sky view's surface.
#pragma once

#include <cstdint>

#include "catalog/object_record_codec.h"
#include "catalog/selection_list.h"
#include "ephemeris/rise_set.h"
#include "shell/rect.h"

struct OffscreenWindow;

struct ObjectInfoStateRecord {
  ObjectRecord infoObject{};  // the object shown; for stars the class code holds B-V x 10
  int32_t tab = 5;            // InfoTab, Messier at start
  int32_t currentIndex = 0;   // 1-based within the tab; 0 or -1 none
  int32_t lastIndex = 0;      // of the last composed object; -1 none
  uint8_t objectValid = 0;    // 1 while infoObject holds a composed object
  uint8_t ownObject = 0;      // 1 while infoObject is a list's object no page lists (a user's own line)
  uint8_t colourIndex = 0;    // 1 while a shown star holds a B-V (a star of the program's catalogues)
  char name[20] = "";         // as the object popup shows it
  char ownName[64] = "";      // the own object's whole name, as handed over
  char secondName[64] = "";
  double rise = 0, transit = 0, set = 0;  // local hours of the last composition
  DayCourse course = DayCourse::kCrosses;  // up or down all day: rise and set hold no time
  double rating = 0;                      // drawn by the last composition
  int32_t screenWidth = 0, screenHeight = 0;
  OffscreenWindow* starField = nullptr;  // the sky view's surface
  Rect starFieldRect{};
  SelectionEntry starFieldEntry{};       // the one entry the sky view marks
};
extern ObjectInfoStateRecord ObjectInfoState;
