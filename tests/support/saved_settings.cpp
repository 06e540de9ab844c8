/*
 * Copies the settings, site and date globals when constructed and writes them back when destroyed,
 * so an object declared before a test's changes undoes them at scope end.
 */
#include "tests/support/saved_settings.h"

#include "compute/calendar.h"

SavedSettings::SavedSettings()
    : preferences_(Preferences),
      site_(ObserverSite),
      date_{CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond} {}

SavedSettings::~SavedSettings() {
  Preferences = preferences_;
  ObserverSite = site_;
  // Assigned, not set through SetCurrentDateTime: nothing else is told.
  CurrentYear = date_[0];
  CurrentMonth = date_[1];
  CurrentDay = date_[2];
  CurrentHour = date_[3];
  CurrentMinute = date_[4];
  CurrentSecond = date_[5];
}
