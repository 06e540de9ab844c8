#include "catalog/catalog_set.h"

#include <cstdio>
#include <string>

#include "catalog/constellation_lines.h"
#include "catalog/named_lists.h"
#include "catalog/object_file_scan.h"
#include "catalog/object_files.h"
#include "catalog/user_catalog.h"
#include "platform/core/files.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "shell/shared_buffers.h"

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

// The main star file of the star-file setting. When its file is missing
// (the Tycho files are built only from a catalogue the user supplies), the
// largest star file below it that opens takes its place and the setting
// follows, so that the chart's levels stay within it; one message names the
// missing file. With no file left the setting becomes 0.
void OpenChosenStarFile() {
  const int32_t setting = Preferences.CardCatalog;
  if (setting == 0) {
    Preferences.StarsShown = 0;
    StarsPerBlock = 0;
    return;
  }
  const bool named = setting > 0 && setting < kStarFileRows;
  if (named && OpenCatalogFile(StarFileSlot, kDataFolder, StarFileTable[setting])) {
    StarsPerBlock = CatalogRecordCount(StarFileSlot, 1) > 25000 ? 80 : 42;
    return;
  }
  int32_t row = (named ? setting : kStarFileRows) - 1;
  while (row > 0 && !OpenCatalogFile(StarFileSlot, kDataFolder, StarFileTable[row])) --row;
  // One box: what is missing where, what is used instead, and how to build
  // the missing file on this machine.
  std::string missing;
  if (named)
    missing = std::string("Could not open ") + StarFileTable[setting] + " in " + plat::MapPath(kDataFolder);
  else
    missing = "No star file for setting " + std::to_string(setting);
  std::string instead = row > 0 ? std::string("Using ") + StarFileTable[row] + " instead" : "Using only the default stars";
  if (named && setting >= kFirstTychoRow)
    instead += ".\nThe Tycho files are built from the Tycho-2 catalogue with ppcbuild --tycho2 (see the README).";
  else if (named)
    instead += ".\nThe star files are built with scripts/build-data.sh (see the README).";
  ShowInfo(missing, instead);
  Preferences.CardCatalog = row;
  if (row > 0) {
    StarsPerBlock = CatalogRecordCount(StarFileSlot, 1) > 25000 ? 80 : 42;
  } else {
    Preferences.StarsShown = 0;
    StarsPerBlock = 0;
  }
}

}  // namespace

int OpenAllCatalogs() {
  CloseStandingSlots();
  // A figure file installed since a failed load is used from now on.
  ForgetFailedConstellationLoad();
  if (!OpenCatalogFile(DefaultStarSlot, kDataFolder, kDefaultStarFileName)) {
    ShowInfo("Could not open star database\nPlease install orvinelle_default_stars.ppc", "");
    return -1;
  }
  uint16_t version = 0;
  CatalogFileVersion(DefaultStarSlot, &version);

  // The star layer's buffer counts as empty until the chart fills it again.
  if (StarBuffer) StarBuffer[0] = kStarBufferEnd;

  OpenChosenStarFile();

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

void CloseUserCatalog() {
  CloseCatalogFile(UserObjectSlot);
  ForgetUserCatalog();
}

int OpenObjectIndexFile(int32_t /*level*/) {
  CloseCatalogFile(ObjectIndexSlot);
  return OpenCatalogFile(ObjectIndexSlot, kDataFolder, kObjectIndexFile);
}
