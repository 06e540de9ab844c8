#include "resources/menus.h"

namespace {

using plat::MenuItem;
constexpr MenuItem kSeparator{};

constexpr MenuItem kWizard{"Wizard", 1011}, kNightMode{"NightMode", 1036}, kTwoStar{"2-StarAlignment", 1005},
    kNStar{"N-StarAlignment", 1006}, kPolar{"PolarAlignment", 1019}, kObjectInfo{"ObjectInfo", 1007},
    kNightTripper{"NightTripper", 1004}, kSkyChart{"SkyChart", 1003}, kCompass{"CompassChart", 40015},
    kScope{"Scope Control", 1013}, kCamera{"Camera Control", 1026}, kQuit{"Quit", 1035}, kFinder{"Finder", 1014},
    kObserverLog{"ObserverLog", 1023}, kComets{"Comets&&Asteroids", 1028}, kEclipses{"Eclipses", 1029},
    kJupiter{"Jupiter", 1009}, kMars{"Mars", 1027}, kMoon{"Moon", 1008}, kPlanets{"Planets", 1017},
    kSatellites{"Satellites", 1032}, kSaturn{"Saturn", 1010}, kDayNight{"Day/Night", 1024},
    kTwilight{"Twilight", 1022}, kPreferences{"Preferences", 1001}, kLocation{"Location", 1002},
    kCcd{"CCD", 1020}, kChecklist{"Checklist", 1012}, kImport{"Import Memo to List", 1033},
    kExport{"Export List to Memo", 1034}, kAbout{"About...", 1016};

constexpr MenuItem kTools102[] = {kWizard,      kNightMode, kSeparator, kTwoStar, kNStar,     kPolar,
                                  kSeparator,   kObjectInfo, kNightTripper, kSkyChart, kCompass, kSeparator,
                                  kScope,       kCamera,    kSeparator, kQuit};
constexpr MenuItem kAssistants102[] = {kFinder, kObserverLog, kSeparator, kComets,  kEclipses,
                                       kJupiter, kMars,       kMoon,      kPlanets, kSatellites,
                                       kSaturn,  kSeparator,  kDayNight,  kTwilight};
constexpr MenuItem kSettings102[] = {kPreferences, kLocation, kCcd,       kChecklist, kSeparator,
                                     kImport,      kExport,   kSeparator, kAbout};

constexpr MenuItem kTools103[] = {kWizard,   kNightMode, kSeparator, kObjectInfo, kNightTripper, kSkyChart,
                                  kCompass,  kSeparator, kFinder,    kObserverLog, kSeparator,   kQuit};
constexpr MenuItem kAssistants103[] = {kComets,    kEclipses, kJupiter,   kMars,    kMoon,     kPlanets,
                                       kSatellites, kSaturn,  kSeparator, kDayNight, kTwilight};
constexpr MenuItem kDevices103[] = {kTwoStar, kNStar, kPolar, kSeparator, kScope, kCamera, kCcd};
constexpr MenuItem kSettings103[] = {kPreferences, kLocation, kChecklist, kSeparator,
                                     kImport,      kExport,   kSeparator, kAbout};

constexpr MenuItem kMenu102[] = {
    {"Tools", 0, kTools102}, {"Assistants", 0, kAssistants102}, {"Settings", 0, kSettings102}};
constexpr MenuItem kMenu103[] = {{"Tools", 0, kTools103},
                                 {"Assistants", 0, kAssistants103},
                                 {"Devices", 0, kDevices103},
                                 {"Settings", 0, kSettings103}};

}  // namespace

plat::Menu MenuResource(int id) {
  if (id == 102) return kMenu102;
  if (id == 103) return kMenu103;
  return {};
}

const char* LoadResourceString(int id) {
  switch (id) {
    case 1: return "Orvinelle";
    case 3: return "POCKETPC";
    case 104: return "Tools";
    case 40006: return "Assistants";
    case 40010: return "Settings";
    case 40018: return "Devices";
  }
  return "";
}
