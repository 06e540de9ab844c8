#include "records/settings_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

void Fill(PreferencesRecord& p, ObserverSiteRecord& s) {
  std::memset(&p, 0, sizeof p);
  std::memset(&s, 0, sizeof s);
  p.ScopeDrive = 13;
  p.CurrentDeltaT = 120.5f;
  p.SavedAlignJD = 2454186.25;
  std::snprintf(p.UserCatalogName, sizeof p.UserCatalogName, "%s", "mine.pdb");
  std::snprintf(s.Saved[1].Name, sizeof s.Saved[1].Name, "%s", "Hill");
  s.Saved[1].Latitude = -33.5f;
  s.Saved[1].GmtOffset = -300;
  s.Elevation = 1200;
  s.DayLight = 1;
}

TEST(SettingsFile, RoundTripsBothRecords) {
  PreferencesRecord p, p2;
  ObserverSiteRecord s, s2;
  Fill(p, s);
  const std::vector<uint8_t> image = EncodeSettings(p, s);
  ASSERT_EQ(image.size(), 16u + 976u + 126u);
  std::memset(&p2, 0, sizeof p2);
  std::memset(&s2, 0, sizeof s2);
  ASSERT_TRUE(DecodeSettings(image.data(), image.size(), p2, s2));
  EXPECT_EQ(std::memcmp(&p, &p2, sizeof p), 0);
  EXPECT_STREQ(s2.Saved[1].Name, "Hill");
  EXPECT_EQ(s2.Saved[1].Latitude, -33.5f);
  EXPECT_EQ(s2.Saved[1].GmtOffset, -300);
  EXPECT_EQ(s2.Elevation, 1200);
  EXPECT_EQ(s2.DayLight, 1);
}

TEST(SettingsFile, RefusesDamagedImagesAndLeavesTheRecords) {
  PreferencesRecord p, out;
  ObserverSiteRecord s, outSite;
  Fill(p, s);
  const std::vector<uint8_t> good = EncodeSettings(p, s);
  struct Case {
    const char* what;
    std::vector<uint8_t> image;
  };
  std::vector<Case> cases{{"empty", {}}, {"short", {good.begin(), good.end() - 1}}, {"long", good}};
  cases[2].image.push_back(0);
  for (size_t at : {0ul, 5ul, 20ul, good.size() - 1}) {
    Case c{"flipped byte", good};
    c.image[at] ^= 0x10;
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    std::memset(&out, 0x5A, sizeof out);
    std::memset(&outSite, 0x5A, sizeof outSite);
    EXPECT_FALSE(DecodeSettings(c.image.data(), c.image.size(), out, outSite)) << c.what;
    EXPECT_EQ(out.ScopeDrive, 0x5A5A5A5A) << c.what;
  }
}

TEST(SettingsFile, TextsAreTerminatedWhateverTheFileHolds) {
  PreferencesRecord p;
  ObserverSiteRecord s;
  Fill(p, s);
  std::memset(p.UserCatalogName, 'x', sizeof p.UserCatalogName);
  std::memset(s.Name, 'y', sizeof s.Name);
  std::memset(s.Saved[2].Name, 'z', sizeof s.Saved[2].Name);
  const std::vector<uint8_t> image = EncodeSettings(p, s);
  ASSERT_TRUE(DecodeSettings(image.data(), image.size(), p, s));
  EXPECT_EQ(std::strlen(p.UserCatalogName), sizeof p.UserCatalogName - 1);
  EXPECT_EQ(std::strlen(s.Name), sizeof s.Name - 1);
  EXPECT_EQ(std::strlen(s.Saved[2].Name), sizeof s.Saved[2].Name - 1);
}

TEST(SettingsFile, SaveWritesWholeAndLoadReadsBack) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orv_settings_file_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const PreferencesRecord savedPrefs = Preferences;
  const ObserverSiteRecord savedSite = ObserverSite;
  SetSettingsFilePath((dir / kSettingsFileName).string());
  Preferences.Correction = 3;
  SavePreferences();
  EXPECT_FALSE(std::filesystem::exists(dir / (std::string(kSettingsFileName) + ".tmp")));
  Preferences.Correction = 0;
  EXPECT_TRUE(LoadPreferences());
  EXPECT_EQ(Preferences.Correction, 3);
  // A write that cannot happen leaves the file as it was.
  SetSettingsFilePath((dir / "missing" / kSettingsFileName).string());
  SavePreferences();
  EXPECT_FALSE(LoadPreferences());
  SetSettingsFilePath("");
  Preferences = savedPrefs;
  ObserverSite = savedSite;
  std::filesystem::remove_all(dir);
}

}  // namespace
