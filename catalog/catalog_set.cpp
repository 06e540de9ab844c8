#include "catalog/catalog_set.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "catalog/constellation_lines.h"
#include "catalog/default_stars.h"
#include "catalog/eyepieces.h"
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

// Set when the files were closed from outside (the power key, another
// program taking the focus, a new start): the next opening tells again what
// it can't use, as the user may have mended it meanwhile.
bool closedFromOutside = true;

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
  CloseBrightStars();
  CloseEyepieces();
}

// What an opening has to tell, told once every slot is filled: a box's loop
// may paint forms that read any of them.
struct Tell {
  std::string name;
  FileCheck check;
  std::string text1, text2;
};
std::vector<Tell> pendingTells;

void TellLater(std::string_view name, const FileCheck& check, std::string text1, std::string text2 = {}) {
  pendingTells.push_back({std::string(name), check, std::move(text1), std::move(text2)});
}

// An object or Moon file of another version is used all the same, after
// one box naming it.
void CheckVersion(const CatalogSlot& slot) {
  uint16_t version = 0;
  CatalogFileVersion(slot, &version);
  if (version == kCatalogVersion) return;
  FileCheck check;
  check.fault = FileFault::kVersion;
  check.length = version;
  check.expected = kCatalogVersion;
  TellLater(slot.Name, check, "You did not install the last version of " + slot.Name);
}

// Catalogue ranges and named lists follow the object file just opened.
void LearnObjectFile() {
  ObjectFileLayout layout;
  const int32_t count = ObjectCount();
  if (ObjectSlot.File && ScanObjectFile(*ObjectSlot.File, layout)) {
    ApplyObjectFileLayout(layout, count);
    ResolveNamedLists(layout);
  } else {
    FileCheck check;
    check.fault = FileFault::kRecordRead;
    TellLater(ObjectSlot.Name, check, "Could not retrieve object record!");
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
  const FileCheck chosen = StarFileSlot.Check;
  int32_t row = (named ? setting : kStarFileRows) - 1;
  while (row > 0 && !OpenCatalogFile(StarFileSlot, kDataFolder, StarFileTable[row])) --row;
  // One box: what is missing where and why, what is used instead, and how to
  // build the missing file on this machine.
  std::string instead = row > 0 ? std::string("Using ") + StarFileTable[row] + " instead" : "Using only the default stars";
  if (named && setting >= kFirstTychoRow)
    instead += ".\nThe Tycho files are built from the Tycho-2 catalogue with ppcbuild --tycho2 "
               "(docs/catalogue-data.md, \"Tycho star files\").";
  else if (named)
    instead += ".\nThe star files are built with scripts/build-data.sh (docs/catalogue-data.md).";
  // The setting follows the file used, so the next opening says nothing.
  Preferences.CardCatalog = row;
  if (row > 0) {
    StarsPerBlock = CatalogRecordCount(StarFileSlot, 1) > 25000 ? 80 : 42;
  } else {
    Preferences.StarsShown = 0;
    StarsPerBlock = 0;
  }
  if (named)
    TellLater(StarFileTable[setting], chosen, "", instead);
  else
    ShowInfo("No star file for setting " + std::to_string(setting), instead);
}

}  // namespace

int OpenAllCatalogs() {
  CloseStandingSlots();
  if (closedFromOutside) {
    // Files mended since they were told about are used, and what is still
    // wrong is told again once.
    ForgetCatalogFaults();
    ForgetFailedDefaultStarLoad();
    closedFromOutside = false;
  }
  // A figure file installed since a failed load is used from now on.
  ForgetFailedConstellationLoad();
  int result = 0;
  // A file that can't be used is told once, then every form goes on without
  // its data: the other files are opened all the same.
  pendingTells.clear();
  if (!OpenCatalogFile(DefaultStarSlot, kDataFolder, kDefaultStarFileName)) {
    TellLater(kDefaultStarFileName, DefaultStarSlot.Check, "Could not open star database");
    result = -1;
  }

  // The star layer's buffer counts as empty until the chart fills it again.
  if (StarBuffer) StarBuffer[0] = kStarBufferEnd;

  // Without the default stars a star-file setting of 0 is left as it is,
  // with the stars setting; a chosen file is looked for all the same.
  if (result == 0 || Preferences.CardCatalog != 0) OpenChosenStarFile();

  if (!OpenCatalogFile(ObjectSlot, kDataFolder, kLargeObjectFile)) {
    // The small file stands in for the large one, silently when the large
    // one is not installed; a large file that is there but can't be used is
    // told once.
    const CatalogSlot large{nullptr, ObjectSlot.Name, ObjectSlot.Check};
    if (OpenCatalogFile(ObjectSlot, kDataFolder, kSmallObjectFile)) {
      if (large.Check.fault != FileFault::kMissing)
        TellLater(large.Name, large.Check, "", std::string("Using ") + kSmallObjectFile + " instead, with fewer objects.");
    } else {
      TellLater(ObjectSlot.Name, ObjectSlot.Check, "Could not open object database",
                std::string("Please install either ") + kSmallObjectFile + " or " + kLargeObjectFile + ".");
      ClearNamedLists();
      result = -1;
    }
  }
  if (ObjectSlot.File) {
    CheckVersion(ObjectSlot);
    LearnObjectFile();
  }

  if (OpenCatalogFile(MoonSlot, kDataFolder, kMoonFile)) CheckVersion(MoonSlot);
  OpenCatalogFile(MarsSlot, kDataFolder, kMarsFile);
  OpenCatalogFile(DescriptionSlot, kDataFolder, kDescriptionFile);
  OpenCatalogFile(CometSlot, kDataFolder, kCometFile);
  OpenCatalogFile(SatelliteSlot, kDataFolder, kSatelliteFile);
  OpenCatalogFile(ObjectIndexSlot, kDataFolder, kObjectIndexFile);
  // Read record by record by the list's builds and the lookups: held open.
  OpenBrightStars();
  // Their absence matters only to the forms that read them, which tell it;
  // a file that is there but can't be used is told now, outside any paint.
  const struct {
    const CatalogSlot* slot;
    const char* without;
  } optional[] = {
      {&MoonSlot, "The Moon's features can't be shown."},
      {&MarsSlot, "The Mars features can't be shown."},
      {&DescriptionSlot, "Object descriptions can't be shown."},
      {&CometSlot, "Comets and asteroids can't be shown."},
      {&SatelliteSlot, "Satellites can't be shown."},
      {&ObjectIndexSlot, "The chart shows no deep-sky objects without it."},
  };
  for (const auto& o : optional) {
    NoteSlotFault(*o.slot);
    const FileFault fault = o.slot->Check.fault;
    if (fault != FileFault::kNone && fault != FileFault::kMissing) TellLater(o.slot->Name, o.slot->Check, "", o.without);
  }
  CloseUserCatalog();
  // Taken first: a form opened from a box's loop opens the files again.
  const std::vector<Tell> tells = std::move(pendingTells);
  pendingTells.clear();
  for (const Tell& t : tells) TellFileFault(t.name, t.check, t.text1, t.text2);
  return result;
}

int EnsureCatalogsOpen(int reopen) {
  if (!CatalogsOpened) {
    OpenAllCatalogs();
  } else if (reopen != 0) {
    // A form opening: what was told stays told.
    CurrentStarLevel = -1;
    CloseStandingSlots();
    OpenAllCatalogs();
  }
  CatalogsOpened = true;
  return 1;
}

void CloseAllCatalogs() {
  CurrentStarLevel = -1;
  CloseStandingSlots();
  closedFromOutside = true;
}

void CloseUserCatalog() {
  CloseCatalogFile(UserObjectSlot);
  ForgetUserCatalog();
}

int OpenObjectIndexFile(int32_t /*level*/) {
  CloseCatalogFile(ObjectIndexSlot);
  const int open = OpenCatalogFile(ObjectIndexSlot, kDataFolder, kObjectIndexFile);
  NoteSlotFault(ObjectIndexSlot);
  return open;
}
