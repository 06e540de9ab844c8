#include <gtest/gtest.h>

#include "settings/records/preferences.h"

TEST(PreferencesRecord, WordsAndNamedFieldsAreTheSameStorage) {
  PreferencesRecord saved = Preferences;
  SetPreferencesWord(10, 3);
  EXPECT_EQ(Preferences.Correction, 3);
  Preferences.ConstLineStyle = 1;
  EXPECT_EQ(GetPreferencesWord(243), 1);
  SetPreferencesFloat(39, 65.15f);
  EXPECT_FLOAT_EQ(Preferences.CurrentDeltaT, 65.15f);
  SetPreferencesWord(244, 7);  // out of range: ignored
  SetPreferencesWord(-1, 7);
  EXPECT_EQ(GetPreferencesWord(244), 0);
  Preferences = saved;
}
