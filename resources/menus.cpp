/*
 * Holds the title menu in two arrangements and the program's string table, all as constants. Each
 * menu row is defined once as a caption with its command, the popups are arrays of these rows, and
 * the two bars are arrays of popups. MenuResource picks a bar by id. Both bars offer the same 30
 * commands and differ only in how they group them, so a new command belongs in a popup of each
 * bar.
 */
#include "resources/menus.h"

#include "resources/ids.h"

namespace {

using plat::MenuItem;
// A default-constructed item, with neither caption nor command, stands for a dividing line.
constexpr MenuItem kSeparator{};

// Both bars share these rows, so a caption or command changed here changes in both. The doubled
// ampersand in "Comets&&Asteroids" follows the Windows menu rule that && shows as a single &.
constexpr MenuItem kWizard{"Wizard", kCmdWizard}, kNightMode{"NightMode", kCmdNightMode},
    kTwoStar{"2-StarAlignment", kCmdTwoStar}, kNStar{"N-StarAlignment", kCmdNStar},
    kPolar{"PolarAlignment", kCmdPolarAlignment}, kObjectInfo{"ObjectInfo", kCmdObjectInfo},
    kNightTripper{"NightTripper", kCmdNightTripper}, kSkyChart{"SkyChart", kCmdSkyChart},
    kCompass{"CompassChart", kCmdCompassChart}, kScope{"Scope Control", kCmdScopeControl},
    kCamera{"Camera Control", kCmdCameraControl}, kQuit{"Quit", kCmdQuit}, kFinder{"Finder", kCmdFinder},
    kObserverLog{"ObserverLog", kCmdObserverLog}, kComets{"Comets&&Asteroids", kCmdComets},
    kEclipses{"Eclipses", kCmdEclipses}, kJupiter{"Jupiter", kCmdJupiter}, kMars{"Mars", kCmdMars},
    kMoon{"Moon", kCmdMoon}, kPlanets{"Planets", kCmdPlanets}, kSatellites{"Satellites", kCmdSatellites},
    kSaturn{"Saturn", kCmdSaturn}, kDayNight{"Day/Night", kCmdDayNight}, kTwilight{"Twilight", kCmdTwilight},
    kPreferences{"Preferences", kCmdPreferences}, kLocation{"Location", kCmdLocation}, kCcd{"CCD", kCmdCcd},
    kImport{"Import Memo to List", kCmdImportMemo},
    kExport{"Export List to Memo", kCmdExportMemo}, kAbout{"About...", kCmdAbout};

constexpr MenuItem kTools102[] = {kWizard,      kNightMode, kSeparator, kTwoStar, kNStar,     kPolar,
                                  kSeparator,   kObjectInfo, kNightTripper, kSkyChart, kCompass, kSeparator,
                                  kScope,       kCamera,    kSeparator, kQuit};
constexpr MenuItem kAssistants102[] = {kFinder, kObserverLog, kSeparator, kComets,  kEclipses,
                                       kJupiter, kMars,       kMoon,      kPlanets, kSatellites,
                                       kSaturn,  kSeparator,  kDayNight,  kTwilight};
// No checklist row: it has nothing behind it.
constexpr MenuItem kSettings102[] = {kPreferences, kLocation, kCcd,   kSeparator,
                                     kImport,      kExport,   kSeparator, kAbout};

// Finder and ObserverLog sit here and not under Assistants as in bar 102. The alignment, scope and
// camera rows have gone to Devices.
constexpr MenuItem kTools103[] = {kWizard,   kNightMode, kSeparator, kObjectInfo, kNightTripper, kSkyChart,
                                  kCompass,  kSeparator, kFinder,    kObserverLog, kSeparator,   kQuit};
constexpr MenuItem kAssistants103[] = {kComets,    kEclipses, kJupiter,   kMars,    kMoon,     kPlanets,
                                       kSatellites, kSaturn,  kSeparator, kDayNight, kTwilight};
// Gathers the rows that bar 102 spreads over Tools and Settings. CCD comes from Settings, which is
// why kSettings103 has no CCD row.
constexpr MenuItem kDevices103[] = {kTwoStar, kNStar, kPolar, kSeparator, kScope, kCamera, kCcd};
constexpr MenuItem kSettings103[] = {kPreferences, kLocation, kSeparator,
                                     kImport,      kExport,   kSeparator, kAbout};

// A popup title has command 0, since choosing it only opens its rows. The titles repeat the
// strings LoadResourceString gives for kStringTools and its neighbours, so change both together.
constexpr MenuItem kMenu102[] = {
    {"Tools", 0, kTools102}, {"Assistants", 0, kAssistants102}, {"Settings", 0, kSettings102}};
constexpr MenuItem kMenu103[] = {{"Tools", 0, kTools103},
                                 {"Assistants", 0, kAssistants103},
                                 {"Devices", 0, kDevices103},
                                 {"Settings", 0, kSettings103}};

}  // namespace

plat::Menu MenuResource(int id) {
  // The bars are constants with static lifetime, so the returned menu can refer to their rows for
  // as long as the program runs.
  if (id == kMenuPortrait) return kMenu102;
  if (id == kMenuLandscape) return kMenu103;
  return {};
}

const char* LoadResourceString(int id) {
  // The results are string literals: they stay valid throughout and must not be freed. An unknown
  // id yields "" and not null, so a caller can use the result without a null test.
  switch (id) {
    case kStringTitle: return "Orvinelle";
    case kStringVersion: return "Orvinelle 2.4.5";
    case kStringClassName: return "Orvinelle";
    case kStringTools: return "Tools";
    case kStringAssistants: return "Assistants";
    case kStringSettings: return "Settings";
    case kStringDevices: return "Devices";
  }
  return "";
}
