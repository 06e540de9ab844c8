/*
 * Holds the shared catalogue slots and chooses which main star file is open for a chart level.
 * OpenStarFile turns the level into a row of the file table, limits it by the user's setting and
 * swaps the file in StarFileSlot. The slot, CurrentStarLevel and StarsPerBlock describe the same
 * open file and have to change together.
 */
#include "catalog/catalog_files.h"

#include <cstdio>

#include "platform/core/files.h"
#include "platform/core/info.h"
#include "records/preferences.h"

const char StarFileTable[kStarFileRows][27] = {
    "orvinelle_hr.ppc",          "orvinelle_hip_16k.ppc",     "orvinelle_hip_32k.ppc",
    "orvinelle_hip_64k.ppc",     "orvinelle_hip_110k.ppc",    "orvinelle_tycho_390k.ppc",
    "orvinelle_tycho_2500k.ppc",
};

const int8_t StarLevelTable[16] = {0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 6, 6, 6, 6, 6};

int32_t CurrentStarLevel = -1;
int32_t StarsPerBlock = 42;

CatalogSlot DefaultStarSlot;
CatalogSlot StarFileSlot;
CatalogSlot ObjectSlot;
CatalogSlot ObjectIndexSlot;
CatalogSlot MoonSlot;
CatalogSlot MarsSlot;
CatalogSlot DescriptionSlot;
CatalogSlot CometSlot;
CatalogSlot SatelliteSlot;
CatalogSlot BrightStarSlot;
CatalogSlot UserObjectSlot;

int OpenStarFile(int32_t level) {
  const int32_t setting = Preferences.CardCatalog;
  if (setting == 0) return 0;
  if (level < 0 || level > 15) return 0;
  // The setting is not compared here, so a changed setting has no effect until the level changes
  // or is reset to -1.
  if (level == CurrentStarLevel) return 1;
  CurrentStarLevel = level;
  CloseCatalogFile(StarFileSlot);
  int row = StarLevelTable[level];
  // Level 9 gives row 5; with setting 4 row 4 is opened instead. A negative setting sets no limit.
  if (setting > 0 && setting < row) row = setting;
  if (!OpenCatalogFile(StarFileSlot, kDataFolder, StarFileTable[row])) {
    CurrentStarLevel = -1;
    StarsPerBlock = 0;
    // One box naming the file and the reason, once until the files are
    // opened again: the chart asks at every paint.
    TellSlotFault(StarFileSlot, "Could not open optional stellar database", "Use only default stars.");
    return 0;
  }
  const int32_t count = CatalogRecordCount(StarFileSlot, 1);
  if (count > 25000)
    StarsPerBlock = 80;
  else if (count != 0)
    StarsPerBlock = 42;
  return 1;
}

int IsStarFileOpen() { return StarFileSlot.File ? 1 : 0; }
