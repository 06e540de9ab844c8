/*
 * Checks that the preferences record can be reached both as numbered words and as named fields,
 * and that the accessors turn stored row numbers into values. The tests write to the global
 * records, so each takes a copy first and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "records/preferences.h"

TEST(PreferencesRecord, WordsAndNamedFieldsAreTheSameStorage) {
  PreferencesRecord saved = Preferences;
  SetPreferencesWord(10, 3);
  EXPECT_EQ(Preferences.Correction, 3);
  Preferences.ConstLineStyle = 1;
  EXPECT_EQ(GetPreferencesWord(243), 1);
  const float deltaT = 65.15f;
  int32_t deltaTBits = 0;
  // The field is a float, so its bits go into the word unchanged; plain assignment would convert
  // 65.15 to 65.
  std::memcpy(&deltaTBits, &deltaT, 4);
  SetPreferencesWord(39, deltaTBits);
  EXPECT_FLOAT_EQ(Preferences.CurrentDeltaT, 65.15f);
  SetPreferencesWord(244, 7);  // out of range: ignored
  SetPreferencesWord(-1, 7);
  EXPECT_EQ(GetPreferencesWord(244), 0);
  Preferences = saved;
}

TEST(PreferencesRecord, RowAccessors) {
  PreferencesRecord saved = Preferences;
  ObserverSiteRecord savedSite = ObserverSite;
  Preferences.FRatio = 2;
  EXPECT_EQ(GetFRatio(), 6);
  Preferences.Diameter = 8;  // the row showing 180
  EXPECT_EQ(GetApertureMm(), 180);
  Preferences.Horizon = 6;
  EXPECT_EQ(GetHorizonAltitude(), 10);
  ObserverSite.Condition = kCountry;
  EXPECT_EQ(GetSkyQuality(), 24);

  struct Case { int view, x, y; };
  // View 1 flips y, 3 flips x and 2 flips both.
  for (Case c : {Case{0, 1, 1}, Case{1, 1, -1}, Case{2, -1, -1}, Case{3, -1, 1}}) {
    Preferences.ZoomView[9] = c.view;
    int x = 1, y = 1;
    ApplyZoomViewFlip(12, &x, &y);  // levels above 9 use level 9's view
    EXPECT_EQ(x, c.x) << c.view;
    EXPECT_EQ(y, c.y) << c.view;
  }
  Preferences = saved;
  ObserverSite = savedSite;
}
