// Keeps the program's settings, observing site and observing date as a test
// found them, for tests of the functions that read those globals. Tests of
// the computation cores pass what they use and need none of this.
#pragma once

#include <array>

#include "records/preferences.h"

class SavedSettings {
 public:
  SavedSettings();
  ~SavedSettings();
  SavedSettings(const SavedSettings&) = delete;
  SavedSettings& operator=(const SavedSettings&) = delete;

 private:
  PreferencesRecord preferences_;
  ObserverSiteRecord site_;
  std::array<int, 6> date_;
};
