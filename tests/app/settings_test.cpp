#include <filesystem>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "catalog/selection_list.h"
#include "compute/calendar.h"
#include "records/preferences.h"
#include "app/settings_defaults.h"
#include "records/settings_file.h"
#include "tests/app/app_fixture.h"
#include "tests/support/device_clock.h"
#include "tests/support/odd_files.h"

namespace {

// Without a value of the user's, Delta T starts at the value of the observed
// curve for 1 January of the clock's year (USNO: 65.1464 s in 2007, 69.1099 s
// in 2026), not at a fixed 65.15 s that is 4 s short in 2026.
TEST_F(AppTest, DeltaTStartsAtTheClocksYearValue) {
  struct Case {
    plat::DateTime clock;
    float deltaT;
  };
  for (const Case& c : {Case{{2007, 3, 26, 21, 0, 0}, 65.15f}, Case{{2026, 12, 15, 21, 0, 0}, 69.11f}}) {
    Start({240, 320, 96, c.clock});
    if (HasFatalFailure()) return;
    EXPECT_FLOAT_EQ(Preferences.CurrentDeltaT, c.deltaT) << c.clock.year;
    EXPECT_EQ(Quit(), 0);
    // The value is stored: the user's from now on, kept at the next start.
    Start({240, 320, 96, {2030, 1, 1, 0, 0, 0}});
    if (HasFatalFailure()) return;
    EXPECT_FLOAT_EQ(Preferences.CurrentDeltaT, c.deltaT) << c.clock.year;
    EXPECT_EQ(Quit(), 0);
    std::filesystem::remove_all(home_);
    std::filesystem::create_directories(home_);
  }
}

TEST_F(AppTest, StartValuesOfTheSettings) {
  Start({240, 320, 96, {2007, 3, 26, 21, 5, 33}});
  struct Word {
    int word;
    int32_t value;
  };
  const Word words[] = {
      {0, 5},    {5, 2},    {6, 2},    {8, 1},    {13, 8},   {14, 2},   {19, 1},   {20, 2},   {21, 8},
      {23, 0},   {27, 2},   {40, 1},   {116, 1},  {117, 2},  {120, 1},  {124, 1},  {125, 0},  {127, 1},
      {128, 5},  {129, 20}, {130, 40}, {131, 1},  {134, 2007}, {135, 3}, {136, 26}, {137, 21}, {138, 5},
      {139, 1950}, {237, 1}, {11, 0}, {12, 0},
  };
  for (const Word& w : words) EXPECT_EQ(GetPreferencesWord(w.word), w.value) << "word " << w.word;
  for (int w = 54; w <= 58; ++w) EXPECT_EQ(GetPreferencesWord(w), 2) << w;
  for (int w = 65; w <= 74; ++w) EXPECT_EQ(GetPreferencesWord(w), 3) << w;
  for (int w = 140; w <= 150; ++w) EXPECT_EQ(GetPreferencesWord(w), 0) << w;
  EXPECT_EQ(Preferences.GrsLongitude, 104.0f);
  EXPECT_EQ(Preferences.CurrentDeltaT, 65.15f);
  EXPECT_STREQ(Preferences.UserCatalogName, "orvinelle_user_catalog.pdb");
  EXPECT_EQ(SimulationFlag, 1);

  EXPECT_STREQ(ObserverSite.Name, "None");
  EXPECT_EQ(ObserverSite.Latitude, 48.1f);
  EXPECT_EQ(ObserverSite.Longitude, 1.8f);
  EXPECT_EQ(ObserverSite.SinLatitude, static_cast<float>(std::sin(48.1f * 0.0174532925199433)));
  EXPECT_EQ(ObserverSite.Pressure, 1013);
  EXPECT_EQ(ObserverSite.Condition, 3);
  EXPECT_EQ(ObserverSite.Saved[0].Latitude, 0.0f);
  EXPECT_EQ(ObserverSite.Saved[0].Condition, 3);

  // The program's time starts at the device clock, seconds included.
  EXPECT_EQ((std::vector<int>{CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond}),
            (std::vector<int>{2007, 3, 26, 21, 5, 33}));
}

TEST_F(AppTest, KeptWordsKeepValuesInRange) {
  struct Case {
    int word;
    int32_t stored, after;
  };
  const Case cases[] = {
      {1, 9, 9},           {1, 10, 0},           {1, -1, 0},       {10, 3, 3},     {10, 4, 0},
      {11, 32127, 32127},  {11, -32128, -32127}, {24, 3, 3},       {24, 4, 0},     {29, 17, 17},
      {46, 400, 400},      {46, 401, 0},         {49, 20000, 20000}, {51, 10001, 0}, {243, 1, 1},
      {5, 0, 2},           {139, 1400, 1950},    {17, 9, 0},
  };
  for (const Case& c : cases) {
    Preferences = {};
    SetPreferencesWord(c.word, c.stored);
    InitPreferences();
    EXPECT_EQ(GetPreferencesWord(c.word), c.after) << "word " << c.word << " holding " << c.stored;
  }
  struct DeltaT {
    float stored, after;
  };
  // Out of range: the start value of the clock's year (2007: 65.15 s).
  const DeviceClockAt clock({2007, 3, 26, 21, 0, 0});
  for (const DeltaT& d : {DeltaT{120, 120}, DeltaT{200, 200}, DeltaT{30, 65.15f}, DeltaT{250, 65.15f},
                          DeltaT{40, 65.15f}, DeltaT{NAN, 65.15f}}) {
    Preferences = {};
    Preferences.CurrentDeltaT = d.stored;
    InitPreferences();
    EXPECT_EQ(Preferences.CurrentDeltaT, d.after) << d.stored;
  }
  struct Site {
    float latitude;
    int16_t gmt, elevation;
    float keptLatitude;
    int16_t keptGmt, keptElevation;
  };
  for (const Site& s : {Site{45.5f, 120, 300, 45.5f, 120, 300}, Site{-41.3f, 780, 20, -41.3f, 780, 20},
                        Site{10, 0, -430, 10, 0, -430},     Site{10, 0, -500, 10, 0, -500},
                        Site{91, 1440, 9001, -90, -720, 0}, Site{NAN, -1440, -501, -90, -720, 0}}) {
    ObserverSite = {};
    ObserverSite.Saved[2].Latitude = s.latitude;
    ObserverSite.Saved[2].GmtOffset = s.gmt;
    ObserverSite.Saved[2].Elevation = s.elevation;
    InitPreferences();
    EXPECT_EQ(ObserverSite.Saved[2].Latitude, s.keptLatitude);
    EXPECT_EQ(ObserverSite.Saved[2].GmtOffset, s.keptGmt);
    EXPECT_EQ(ObserverSite.Saved[2].Elevation, s.keptElevation);
  }
}

TEST_F(AppTest, ChangesSurviveARestart) {
  Start();
  std::snprintf(ObserverSite.Saved[1].Name, sizeof ObserverSite.Saved[1].Name, "%s", "Ridge");
  ObserverSite.Saved[1].Latitude = 44.25f;
  ObserverSite.Saved[1].Longitude = -6.5f;
  ObserverSite.Saved[1].GmtOffset = 120;
  ObserverSite.Latitude = 10.0f;   // the current site starts as "None" again
  Preferences.Correction = 3;       // kept
  Preferences.RaFormat = 0;         // a stored choice
  Preferences.CurrentDeltaT = 120;  // kept in 40..200
  Preferences.SavedAlignJD = 2454186.4;
  SelectionList.entries[0].SetObjectNumber(42);
  SelectionList.entries[1].SetObjectNumber(43);
  SelectionList.entryCount = SelectionList.shownCount = 2;
  ASSERT_EQ(Quit(), 0);
  EXPECT_TRUE(std::filesystem::exists(home_ / kSettingsFileName));
  EXPECT_EQ(std::filesystem::file_size(home_ / "userlists" / "last_list.lst"), 68u + 2 * 72u);

  Start();
  EXPECT_STREQ(ObserverSite.Saved[1].Name, "Ridge");
  EXPECT_EQ(ObserverSite.Saved[1].Latitude, 44.25f);
  EXPECT_EQ(ObserverSite.Saved[1].Longitude, -6.5f);
  EXPECT_EQ(ObserverSite.Saved[1].GmtOffset, 120);
  EXPECT_EQ(ObserverSite.Latitude, 48.1f);
  EXPECT_EQ(Preferences.Correction, 3);
  EXPECT_EQ(Preferences.RaFormat, 0);
  EXPECT_EQ(Preferences.CurrentDeltaT, 120.0f);
  EXPECT_EQ(Preferences.SavedAlignJD, 2454186.4);
  ASSERT_EQ(SelectionList.entryCount, 2);
  EXPECT_EQ(SelectionList.entries[0].ObjectNumber(), 42);
  EXPECT_EQ(SelectionList.entries[1].ObjectNumber(), 43);
  EXPECT_EQ(SelectionList.entries[2].ObjectNumber(), -1);

  Preferences.CurrentDeltaT = 30;
  ASSERT_EQ(Quit(), 0);
  Start();
  EXPECT_EQ(Preferences.CurrentDeltaT, 65.15f);
  EXPECT_TRUE(info_->messages().empty());
}

// What the user stores on the preference pages comes back at the next start;
// a value beyond its popup's rows or its field's range takes the start value,
// and the words that describe a run (time update, last form) start afresh.
TEST_F(AppTest, StoredChoicesSurviveARestart) {
  struct Case {
    int word;
    int32_t stored, after;
  };
  const Case cases[] = {
      {0, 11, 11},  {0, 20, 5},    {8, 0, 0},     {8, 2, 1},     {5, 0, 0},     {6, 3, 3},     {6, 4, 2},
      {13, 17, 17}, {13, 18, 8},   {13, -1, 8},   {14, 11, 11},  {14, 12, 2},   {19, 2, 2},    {20, 8, 8},
      {21, 10, 10}, {21, 11, 8},   {25, 1, 1},    {26, 2, 2},    {26, 3, 0},    {27, 3, 3},    {116, 2, 2},
      {116, 3, 1},  {117, 0, 0},   {117, 5, 2},   {54, 6, 6},    {54, 7, 2},    {58, 6, 6},    {58, 7, 2},
      {65, 5, 5},   {65, 6, 3},    {74, 7, 7},    {140, 2, 2},   {149, 3, 3},   {149, 4, 0},   {121, 0, 0},
      {122, 0, 0},  {120, 0, 0},   {41, 1, 1},    {42, 1, 1},    {126, 1, 1},   {127, 0, 0},   {131, 0, 0},
      {132, 1, 1},  {235, 1, 1},   {237, 0, 0},   {240, 1, 1},   {241, 1, 1},   {241, 2, 0},   {128, 300, 300},
      {129, 0, 0},  {130, 301, 40}, {23, 1, 0},   {139, 1400, 1950},
  };
  for (const Case& c : cases) {
    Start();
    SetPreferencesWord(c.word, c.stored);
    ASSERT_EQ(Quit(), 0);
    Start();
    EXPECT_EQ(GetPreferencesWord(c.word), c.after) << "word " << c.word << " stored " << c.stored;
    ASSERT_EQ(Quit(), 0);
  }
  struct Grs {
    float stored, after;
  };
  for (const Grs& g : {Grs{212.5f, 212.5f}, Grs{0, 0}, Grs{360, 360}, Grs{361, 104}, Grs{NAN, 104}}) {
    Start();
    Preferences.GrsLongitude = g.stored;
    ASSERT_EQ(Quit(), 0);
    Start();
    EXPECT_EQ(Preferences.GrsLongitude, g.after) << g.stored;
    ASSERT_EQ(Quit(), 0);
  }
}

// A damaged file is said once and moved aside; the run starts with start
// values and saves a new file at its end.
TEST_F(AppTest, ADamagedSettingsFileIsMovedAsideOnce) {
  Start();
  Preferences.Correction = 3;
  ASSERT_EQ(Quit(), 0);
  const auto path = home_ / kSettingsFileName;
  auto bad = path;
  bad += ".bad";
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(100);
    f.put('\x7F');
  }
  Start();
  EXPECT_EQ(Preferences.Correction, 0);
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_NE(info_->messages()[0].text1.find(path.string()), std::string::npos) << info_->messages()[0].text1;
  EXPECT_NE(info_->messages()[0].text1.find("damaged contents"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(bad));
  ASSERT_EQ(Quit(), 0);
  EXPECT_TRUE(std::filesystem::exists(path));
  const auto olderSize = std::filesystem::file_size(bad);
  std::filesystem::resize_file(path, 10);
  Start();
  EXPECT_EQ(Preferences.Correction, 0);
  EXPECT_EQ(info_->messages().size(), 1u);
  // The newer copy goes beside the older, which stays as it was.
  EXPECT_EQ(std::filesystem::file_size(bad), olderSize);
  auto bad2 = path;
  bad2 += ".bad2";
  EXPECT_EQ(std::filesystem::file_size(bad2), 10u);
  ASSERT_EQ(Quit(), 0);
  Start();
  EXPECT_TRUE(info_->messages().empty());
}

// A full disk at the end: the old files stay, one line on standard error
// names every file that was not saved and why (a quit waits on no box), and
// the exit status is 1.
TEST_F(AppTest, ASaveThatFailsIsSaidOnceAndEndsWithStatusOne) {
  Start();
  Preferences.Correction = 3;
  ASSERT_EQ(Quit(), 0);
  Start();
  Preferences.Correction = 2;
  SelectionList.entries[0].SetObjectNumber(42);
  SelectionList.entryCount = SelectionList.shownCount = 1;
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto previous = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 16;
  // Standard error into a pipe: a file would meet the size limit too.
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  std::fflush(stderr);
  const int savedErr = ::dup(2);
  ::dup2(pipeEnds[1], 2);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const int code = Quit();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::fflush(stderr);
  ::dup2(savedErr, 2);
  ::close(savedErr);
  ::close(pipeEnds[1]);
  std::string said;
  char chunk[512];
  for (ssize_t n; (n = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;) said.append(chunk, static_cast<size_t>(n));
  ::close(pipeEnds[0]);
  ::signal(SIGXFSZ, previous);
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(info_->messages().empty());
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
  EXPECT_NE(said.find((home_ / kSettingsFileName).string() + ": cannot write: File too large"), std::string::npos)
      << said;
  EXPECT_NE(said.find((home_ / "userlists" / "last_list.lst").string()), std::string::npos) << said;
  Start();
  EXPECT_EQ(Preferences.Correction, 3);
  EXPECT_TRUE(info_->messages().empty());
}

// A named pipe in place of the kept list is a damaged list: the start neither
// waits on it nor reads it.
TEST_F(AppTest, ANamedPipeInPlaceOfTheKeptListIsADamagedList) {
  const Deadline deadline(30);
  std::filesystem::create_directories(home_ / "userlists");
  ASSERT_TRUE(MakeFifo((home_ / "userlists" / "last_list.lst").string()));
  Start();
  EXPECT_TRUE(Said("Can't read header."));
  EXPECT_EQ(SelectionList.entryCount, 0);
  ASSERT_EQ(Quit(), 0);
}

TEST_F(AppTest, NoSimulationClearsTheFlag) {
  Start({}, true);
  EXPECT_EQ(SimulationFlag, 0);
}

}  // namespace
