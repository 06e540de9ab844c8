#include "catalog/catalog_set.h"

#include "catalog/named_lists.h"
#include "catalog/object_file_scan.h"
#include "catalog/object_files.h"
#include "platform/core/info.h"
#include "records/preferences.h"

CatalogSlot ObjectSlot;
CatalogSlot ObjectIndexSlot;
CatalogSlot MoonSlot;
CatalogSlot MarsSlot;
CatalogSlot DescriptionSlot;
CatalogSlot CometSlot;
CatalogSlot SatelliteSlot;
CatalogSlot UserObjectSlot;

bool CatalogsOpened = false;

namespace {

void CloseStandingSlots() {
  CloseCatalogFile(DefaultStarSlot);
  CloseCatalogFile(StarFileSlot);
  CloseCatalogFile(ObjectSlot);
  CloseCatalogFile(ObjectIndexSlot);
  CloseCatalogFile(UserObjectSlot);
  CloseCatalogFile(MoonSlot);
  CloseCatalogFile(MarsSlot);
  CloseCatalogFile(DescriptionSlot);
  CloseCatalogFile(CometSlot);
  CloseCatalogFile(SatelliteSlot);
}

// Catalogue ranges and named lists follow the object file just opened.
void LearnObjectFile() {
  ObjectFileLayout layout;
  const int32_t count = ObjectCount();
  if (ObjectSlot.File && ScanObjectFile(*ObjectSlot.File, layout)) {
    ApplyObjectFileLayout(layout, count);
    ResolveNamedLists(layout);
  } else {
    ShowInfo("Could not retrieve object record!", "");
    ClearNamedLists();
  }
}

}  // namespace

int OpenAllCatalogs() {
  CloseStandingSlots();
  if (!OpenCatalogFile(DefaultStarSlot, kDataFolder, kDefaultStarFileName)) {
    ShowInfo("Could not open star database\nPlease install orvinelle_default_stars.ppc", "");
    return -1;
  }
  uint16_t version = 0;
  CatalogFileVersion(DefaultStarSlot, &version);

  const int32_t setting = Preferences.CardCatalog;
  if (setting != 0) {
    // A setting beyond the table names no file: treated as a missing one.
    if (setting < 0 || setting >= kStarFileRows ||
        !OpenCatalogFile(StarFileSlot, kDataFolder, StarFileTable[setting]))
      return -1;
    StarsPerBlock = CatalogRecordCount(StarFileSlot, 1) > 25000 ? 80 : 42;
  } else {
    Preferences.CardCatalog = 0;
    Preferences.StarsShown = 0;
    StarsPerBlock = 0;
  }

  if (!OpenCatalogFile(ObjectSlot, kDataFolder, kLargeObjectFile) &&
      !OpenCatalogFile(ObjectSlot, kDataFolder, kSmallObjectFile)) {
    ShowInfo(
        "Could not open object database\n\nPlease install either:\norvinelle_obj_1k.ppc "
        "or,\norvinelle_obj_18k.ppc",
        "");
    ClearNamedLists();
    return -1;
  }
  CatalogFileVersion(ObjectSlot, &version);
  if (version != kCatalogVersion)
    ShowInfo(
        "You did not install the last version of orvinelle_obj_18k.ppc or orvinelle_obj_1k.ppc",
        "");
  LearnObjectFile();

  if (OpenCatalogFile(MoonSlot, kDataFolder, kMoonFile)) {
    CatalogFileVersion(MoonSlot, &version);
    if (version != kCatalogVersion)
      ShowInfo("You did not install the last version of orvinelle_moon.ppc", "");
  }
  OpenCatalogFile(MarsSlot, kDataFolder, kMarsFile);
  OpenCatalogFile(DescriptionSlot, kDataFolder, kDescriptionFile);
  OpenCatalogFile(CometSlot, kDataFolder, kCometFile);
  OpenCatalogFile(SatelliteSlot, kDataFolder, kSatelliteFile);
  OpenCatalogFile(ObjectIndexSlot, kDataFolder, kObjectIndexFile);
  CloseUserCatalog();
  return 0;
}

int EnsureCatalogsOpen(int reopen) {
  if (!CatalogsOpened) {
    OpenAllCatalogs();
  } else if (reopen != 0) {
    CloseAllCatalogs();
    OpenAllCatalogs();
  }
  CatalogsOpened = true;
  return 1;
}

void CloseAllCatalogs() {
  CurrentStarLevel = -1;
  CloseStandingSlots();
}

void CloseUserCatalog() { CloseCatalogFile(UserObjectSlot); }

int OpenObjectIndexFile(int32_t /*level*/) {
  CloseCatalogFile(ObjectIndexSlot);
  return OpenCatalogFile(ObjectIndexSlot, kDataFolder, kObjectIndexFile);
}
