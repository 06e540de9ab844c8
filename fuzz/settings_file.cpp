// The settings file read at start: any bytes are refused or accepted whole,
// and what is accepted passes the start values' range checks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "records/preferences.h"
#include "app/settings_defaults.h"
#include "records/settings_file.h"

namespace {

void CheckAccepted() {
  InitPreferences();
  if (std::memchr(Preferences.UserCatalogName, 0, sizeof Preferences.UserCatalogName) == nullptr) __builtin_trap();
  const float dt = Preferences.CurrentDeltaT;
  if (!(dt >= 40.0f && dt <= 200.0f)) __builtin_trap();
  for (const SavedSite& s : ObserverSite.Saved) {
    if (std::memchr(s.Name, 0, sizeof s.Name) == nullptr) __builtin_trap();
    if (!(s.Latitude >= -90.0f && s.Latitude <= 90.0f)) __builtin_trap();
    if (!(s.Longitude >= -180.0f && s.Longitude <= 180.0f)) __builtin_trap();
    if (s.GmtOffset < -1439 || s.GmtOffset > 1439 || s.Elevation < -500 || s.Elevation > 9000) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The bytes as a file, of either format.
  Preferences = {};
  ObserverSite = {};
  SerialPortPaths ports;
  if (DecodeSettings(data, size, Preferences, ObserverSite, &ports)) {
    CheckAccepted();
    // The port paths read come back whole.
    const std::vector<uint8_t> again = EncodeSettings(Preferences, ObserverSite, ports);
    SerialPortPaths back;
    if (!DecodeSettings(again.data(), again.size(), Preferences, ObserverSite, &back) || !(back == ports))
      __builtin_trap();
  }

  // The bytes as the records inside a file with a good check value.
  PreferencesRecord prefs{};
  ObserverSiteRecord site{};
  std::memcpy(&prefs, data, std::min(size, sizeof prefs));
  if (size > sizeof prefs) std::memcpy(&site, data + sizeof prefs, std::min(size - sizeof prefs, sizeof site));
  const std::vector<uint8_t> image = EncodeSettings(prefs, site);
  if (!DecodeSettings(image.data(), image.size(), Preferences, ObserverSite)) __builtin_trap();
  CheckAccepted();
  return 0;
}
