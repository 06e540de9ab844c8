// The logic behind the two-star and N-star forms: the N-star list (adding,
// deleting, syncing, the fits and their failures), its file, and the
// two-star form's align, clear, read and restore.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "catalog/object_record_codec.h"
#include "catalog/selection_list.h"
#include "skyview/chart_time.h"
#include "compute/altaz.h"
#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "platform/core/files.h"
#include "platform/core/options.h"
#include "records/preferences.h"
#include "records/settings_file.h"
#include "scope/alignment.h"
#include "scope/encoders.h"
#include "scope/nstar_file.h"
#include "scope/nstar_form.h"
#include "scope/pointing_model.h"
#include "scope/two_star_form.h"
#include "tests/scope/scope_fixture.h"

namespace {

constexpr double kD2R = M_PI / 180;

double AngleDiffDeg(double a, double b) { return std::remainder(a - b, 360.0); }

AlignStarRecord Chosen(double ra, double dec, const char* name = "", int32_t number = -1, int32_t code = 0) {
  AlignStarRecord s{};
  s.Ra = ra, s.Dec = dec, s.source = number, s.catalogCode = code;
  std::snprintf(s.name, sizeof s.name, "%s", name);
  return s;
}

// The readings of a mount whose axes are the equatorial frame itself (no
// errors): the equatorial axis reads the right ascension; an alt-azimuth
// one counts the hour angle since T0 the other way round.
void IdealReadings(AlignStarRecord* s, double t0Deg) {
  if (Preferences.MountType == 1) {
    double t = s->Time - t0Deg;
    if (t < 0) t += 360;
    s->Hor = std::fmod(360 - (s->Ra - 1.002737909350795 * t) + 720, 360);
  } else {
    s->Hor = s->Ra;
  }
  s->Elv = s->Dec;
  s->MHor = s->Hor, s->MElv = s->Elv;
}

class AlignmentFormsTest : public ScopeTest {
 protected:
  void SetUp() override {
    ScopeTest::SetUp();
    Preferences.ScopeDrive = 0;
    ObserverSite.Latitude = 45;
    ObserverSite.Longitude = -5;
    ObserverSite.GmtOffset = 60;
    NStarCount = 0;
    NStarSelectedRow = -1;
    NStarAddPending = -1;
    ClearAlignDone();
    for (double& z : MountErrorTerms) z = 0;
    ClearPointingModel();
    PointingTermCount = 7;
    WorkingStar1 = WorkingStar2 = {};
    ReferenceTimeText[0] = 0;
    RestorePending = 1;
  }
  void TearDown() override {
    NStarCount = 0;
    ClearAlignDone();
    ObserverSite = {};
    ScopeTest::TearDown();
  }
  // The own two-star alignment of an ideal mount, T0 = 20:00:00.
  void AlignIdealMount() {
    WorkingStar1 = Chosen(279.23, 38.78, "Vega");
    WorkingStar1.Time = 300;
    WorkingStar2 = Chosen(88.79, 7.41, "Betelgeuse");
    WorkingStar2.Time = 302;
    IdealReadings(&WorkingStar1, 300);
    IdealReadings(&WorkingStar2, 300);
    std::snprintf(ReferenceTimeText, sizeof ReferenceTimeText, "20:00:00");
    ASSERT_EQ(InitAlignMatrix(ReferenceTimeText, &WorkingStar1, &WorkingStar2), 1);
  }
  void AddStars(int n, double raStep = 30) {
    for (int i = 0; i < n; ++i) {
      AlignStarRecord s = Chosen(10 + i * raStep, -30 + i * 9);
      ASSERT_EQ(NStarAddChosenStar(&s, s.Ra + 0.2, s.Dec - 0.1), 1) << i;
    }
  }
  bool SaidText(const std::string& text) const { return Said(text); }
};

}  // namespace

TEST_F(AlignmentFormsTest, AStarNearAListedOneIsRefusedAndAFullListStaysFull) {
  Preferences.AlignMethod = 1;
  AddStars(1);
  const AlignStarRecord first = NStarStars()[0];
  struct Case {
    double dRa, dDec;
    bool accepted;
  } const cases[] = {{0, 0, false}, {0.4, 0.9, false}, {0.4, 1.5, true}, {0.6, 0.2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dRa) + " " + std::to_string(c.dDec));
    NStarCount = 1;
    info_->clear();
    AlignStarRecord s = Chosen(first.Ra + c.dRa, first.Dec + c.dDec);
    EXPECT_EQ(NStarAddChosenStar(&s, 0, 0), c.accepted ? 1 : 0);
    EXPECT_EQ(NStarCount, c.accepted ? 2 : 1);
    EXPECT_EQ(Said("There is already a star selected at this position"), !c.accepted);
  }
  NStarCount = 0;
  AddStars(kNStarCapacity, 17);
  info_->clear();
  AlignStarRecord s = Chosen(355, 80);
  EXPECT_EQ(NStarAddChosenStar(&s, 0, 0), 0);
  EXPECT_EQ(NStarCount, kNStarCapacity);
  EXPECT_TRUE(info_->messages().empty());
  // Coming back from the chart with a full list adds nothing either.
  NStarAddPending = 1;
  NStarRefresh();
  EXPECT_EQ(NStarCount, kNStarCapacity);
  EXPECT_EQ(NStarAddPending, -1);
}

// What a new star is predicted at: the own alignment's telescope angles, the
// star's place (External, equatorial) or its azimuth and altitude.
TEST_F(AlignmentFormsTest, ANewStarIsPredictedByTheAlignmentInForce) {
  AlignStarRecord s = Chosen(120, 20, "A long star name");
  EXPECT_EQ(NStarAddChosenStar(&s, 1, 2), 0);
  EXPECT_TRUE(Said("Please do 2 stars alignment first."));
  EXPECT_EQ(NStarCount, 0);

  Preferences.AlignMethod = 1;
  ASSERT_EQ(NStarAddChosenStar(&s, 121, 19), 1);
  const AlignStarRecord& eq = NStarStars()[0];
  EXPECT_EQ(eq.CHor, 120);
  EXPECT_EQ(eq.CElv, 20);
  EXPECT_EQ(eq.CorrHor, 120);
  EXPECT_EQ(eq.Hor, 120);
  EXPECT_EQ(eq.MHor, 121);
  EXPECT_STREQ(eq.name, "A long st");
  // The fake clock: 21:00:00 local time.
  EXPECT_DOUBLE_EQ(eq.Time, 21 * 15);
  const double lst = LocalSiderealTime(2007, 3, 26, 21, 0, 0, -5, 60);
  EXPECT_NEAR(eq.Lst, lst, 1e-12);
  EXPECT_EQ(NStarSelectedRow, 0);

  Preferences.MountType = 1;
  s.Ra = 200;
  ASSERT_EQ(NStarAddChosenStar(&s, 0, 0), 1);
  EXPECT_NEAR(NStarStars()[1].CHor, AzimuthDeg(lst, 200 / 15.0, 20, 45), 1e-9);
  EXPECT_NEAR(NStarStars()[1].CElv, AltitudeDeg(lst, 200 / 15.0, 20, 45), 1e-9);

  Preferences.AlignMethod = 0;
  AlignIdealMount();
  s.Ra = 300;
  ASSERT_EQ(NStarAddChosenStar(&s, 0, 0), 1);
  AlignStarRecord expected = NStarStars()[2];
  IdealReadings(&expected, 300);
  EXPECT_NEAR(AngleDiffDeg(NStarStars()[2].CHor, expected.Hor), 0, 1e-9);
  EXPECT_NEAR(NStarStars()[2].CElv, 20, 1e-9);
}

TEST_F(AlignmentFormsTest, CalcNeedsFourStarsUnderTheOwnAlignmentAndOneUnderExternal) {
  AlignIdealMount();
  AddStars(3);
  NStarCalc();
  EXPECT_TRUE(Said("Please add at least 4 stars to do correction."));
  info_->clear();
  Preferences.AlignMethod = 1;
  NStarCount = 1;
  NStarCalc();
  EXPECT_TRUE(info_->messages().empty());
  // One star: the mean offsets (measured minus true).
  EXPECT_NEAR(PointingCoefficients[0] / kD2R, 0.2, 1e-9);
  EXPECT_NEAR(PointingCoefficients[1] / kD2R, -0.1, 1e-9);
}

// Calc's corrected angles are those of the goto road: readings with a
// constant offset come out centred on the readings, for both mount types
// (only an alt-azimuth angle is mirrored around the error model).
TEST_F(AlignmentFormsTest, OwnCorrectionCentresTheReadingsForBothMounts) {
  for (int mountType : {0, 1}) {
    SCOPED_TRACE(mountType);
    TearDown();  // in pairs: the message recorders nest
    SetUp();
    Preferences.MountType = mountType;
    AlignIdealMount();
    AddStars(6, 50);
    AlignStarRecord* stars = NStarStars();
    for (int i = 0; i < NStarCount; ++i) {
      IdealReadings(&stars[i], 300);
      stars[i].MHor += 0.5;
      stars[i].MElv -= 0.3;
    }
    ASSERT_EQ(ComputeNStarCorrection(0), 1);
    double lowHor = 1e9, highHor = -1e9, lowElv = 1e9, highElv = -1e9;
    for (int i = 0; i < NStarCount; ++i) {
      const double dHor = AngleDiffDeg(stars[i].CorrHor, stars[i].MHor), dElv = stars[i].CorrElv - stars[i].MElv;
      lowHor = std::min(lowHor, dHor), highHor = std::max(highHor, dHor);
      lowElv = std::min(lowElv, dElv), highElv = std::max(highElv, dElv);
    }
    EXPECT_NEAR(lowHor + highHor, 0, 1e-9);
    EXPECT_NEAR(lowElv + highElv, 0, 1e-9);
    EXPECT_LT(highHor, 0.5);
  }
}

// A fit that cannot be solved says so and keeps the previous correction.
TEST_F(AlignmentFormsTest, AnUnsolvableFitIsSaidAndTheCorrectionKept) {
  Preferences.AlignMethod = 1;
  for (double ra : {10.0, 50.0, 90.0}) {
    AlignStarRecord s = Chosen(ra, 20);
    ASSERT_EQ(NStarAddChosenStar(&s, ra + 0.3, 20), 1);
  }
  PointingCoefficients[0] = 0.001;
  PointingTermCount = 7;
  const AlignStarRecord before = NStarStars()[1];
  EXPECT_EQ(ComputeNStarCorrection(1), -1);
  EXPECT_TRUE(Said("No correction could be fitted: the stars are too alike."));
  EXPECT_EQ(PointingCoefficients[0], 0.001);
  EXPECT_EQ(PointingTermCount, 7);
  EXPECT_EQ(std::memcmp(&before, &NStarStars()[1], sizeof before), 0);
}

TEST_F(AlignmentFormsTest, WithExternalEverySyncRefits) {
  Preferences.AlignMethod = 1;
  AddStars(2);
  ClearPointingModel();
  NStarSelectedRow = 1;
  NStarSync();
  EXPECT_NEAR(PointingCoefficients[0] / kD2R, 0.2, 1e-9);
  EXPECT_NEAR(PointingCoefficients[1] / kD2R, -0.1, 1e-9);
}

TEST_F(AlignmentFormsTest, SyncRefusesWithoutStarsOrMark) {
  struct Case {
    int count, mark, method;
    const char* message;
  } const cases[] = {{0, -1, 1, "Please add at least one stars."},
                     {2, -1, 1, "Please select one stars."},
                     {2, 2, 1, "Please select one stars."},
                     {2, 0, 0, "Please do 2 stars alignment first"}};
  Preferences.AlignMethod = 1;
  AddStars(2);
  const AlignStarRecord before = NStarStars()[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    info_->clear();
    Preferences.AlignMethod = c.method;
    NStarCount = c.count;
    NStarSelectedRow = c.mark;
    NStarSync();
    EXPECT_TRUE(Said(c.message));
    EXPECT_EQ(std::memcmp(&before, &NStarStars()[0], sizeof before), 0);
  }
}

// A mount that cannot be read leaves the star as it was.
TEST_F(AlignmentFormsTest, AFailedMountReadChangesNoStar) {
  Preferences.AlignMethod = 1;
  AddStars(2);
  const AlignStarRecord before = NStarStars()[1];
  Preferences.ScopeDrive = 5;  // the fake line stays silent
  clock_.Advance(60000);
  NStarSelectedRow = 1;
  NStarSync();
  EXPECT_EQ(std::memcmp(&before, &NStarStars()[1], sizeof before), 0);

  WorkingStar1 = Chosen(80, 20);
  WorkingStar1.Hor = 81, WorkingStar1.Elv = 21;
  ReadStar1Scope();
  EXPECT_EQ(WorkingStar1.Hor, 81);
  EXPECT_EQ(WorkingStar1.Elv, 21);
}

TEST_F(AlignmentFormsTest, DeleteMovesTheMarkAndRefusesWithoutOne) {
  struct Case {
    int count, mark;
    int countAfter, markAfter;
    double firstRaAfter;  // Ra of row 0 afterwards
    const char* message;
  } const cases[] = {
      {3, 2, 2, 1, 10, nullptr},
      {3, 0, 2, 0, 40, nullptr},
      {3, 1, 2, 1, 10, nullptr},
      {3, -1, 3, -1, 10, "Please select one stars."},
      {0, -1, 0, -1, 10, "Sorry, there is no more star to delete."},
  };
  Preferences.AlignMethod = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.mark));
    info_->clear();
    NStarCount = 0;
    AddStars(3);
    NStarCount = c.count;
    NStarSelectedRow = c.mark;
    NStarDelete();
    EXPECT_EQ(NStarCount, c.countAfter);
    EXPECT_EQ(NStarSelectedRow, c.markAfter);
    EXPECT_EQ(NStarStars()[0].Ra, c.firstRaAfter);
    if (c.message) EXPECT_TRUE(Said(c.message));
    else EXPECT_TRUE(info_->messages().empty());
  }
}

TEST_F(AlignmentFormsTest, SavedListLoadsBackAfterARestart) {
  plat::SetUserFolder(dir_.string());
  Preferences.AlignMethod = 1;
  AddStars(3);
  std::snprintf(NStarStars()[1].name, sizeof NStarStars()[1].name, "Al;ya");
  AlignStarRecord saved[3];
  std::memcpy(static_cast<void*>(saved), NStarStars(), sizeof saved);
  ASSERT_TRUE(NStarSaveList());
  const std::string text = plat::ReadWholeFile(NStarFilePath()).value_or("");
  EXPECT_EQ(text.rfind("orvinelle-nstar 1\n-1;0;;315;10;-30;10.2;-30.1;", 0), 0u) << text;
  // A restart: the list is gone and comes back from the file.
  NStarCount = 0;
  std::memset(static_cast<void*>(NStarStars()), 0, sizeof saved);
  ASSERT_TRUE(NStarLoadList());
  ASSERT_EQ(NStarCount, 3);
  for (int i = 0; i < 3; ++i) {
    const AlignStarRecord& a = saved[i];
    const AlignStarRecord& b = NStarStars()[i];
    EXPECT_EQ(b.Ra, a.Ra);
    EXPECT_EQ(b.Dec, a.Dec);
    EXPECT_EQ(b.MHor, a.MHor);
    EXPECT_EQ(b.MElv, a.MElv);
    EXPECT_EQ(b.Time, a.Time);
    EXPECT_EQ(b.Lst, a.Lst);
    EXPECT_EQ(b.source, a.source);
    EXPECT_EQ(b.CHor, a.Ra);  // predicted again (External, equatorial)
    EXPECT_EQ(b.CorrElv, a.Dec);
  }
  EXPECT_STREQ(NStarStars()[1].name, "Al ya");
  plat::SetUserFolder("");
}

TEST_F(AlignmentFormsTest, ADamagedListFileIsRefusedWholeAndKeptAside) {
  plat::SetUserFolder(dir_.string());
  const std::string good = "orvinelle-nstar 1\n1;28;Vega;300;279.2;38.7;279;38;18.5\n";
  std::string many = "orvinelle-nstar 1\n";
  for (int i = 0; i < 21; ++i) many += std::to_string(i) + ";0;S;300;" + std::to_string(i * 10) + ";0;0;0;1\n";
  struct Case {
    std::string text;
    int badLine;  // 0: said otherwise
  } const cases[] = {
      {"orvinelle-nstar 2\n", 0},
      {"", 0},
      {good + "2;0;Deneb;300;nan;45;0;0;1\n", 3},
      {good + "2;0;Deneb;300;400;45;0;0;1\n", 3},
      {good + "2;0;Deneb;300;10;95;0;0;1\n", 3},
      {good + "2;0;Deneb;300;10;45;0;0;25\n", 3},
      {good + "2;0;Deneb;300;10;45;0;0\n", 3},
      {good + "2;0;Deneb;300;10;45;0;0;1;7\n", 3},
      {good + "2;0;TenLetters;300;10;45;0;0;1\n", 3},
      {good + "2;0;Deneb;300;10,5;45;0;0;1\n", 3},
      {good + "x;0;Deneb;300;10;45;0;0;1\n", 3},
      {good + "2;0;Deneb;300;10;45;999;0;1\n", 3},
      {good + "\n2;0;Deneb;300;10;45;0;0;1\n", 3},
      {many, 22},
      // Cut short: a last line without its end may have lost digits.
      {good + "2;0;Deneb;300;10;45;0;0;1", 3},
      {"orvinelle-nstar 1", 0},
  };
  Preferences.AlignMethod = 1;
  AddStars(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    info_->clear();
    std::filesystem::remove(NStarFilePath() + ".bad");
    { std::ofstream(NStarFilePath(), std::ios::binary) << c.text; }
    EXPECT_FALSE(NStarLoadList());
    EXPECT_EQ(NStarCount, 2);
    ASSERT_FALSE(info_->messages().empty());
    const std::string said = c.text.empty()         ? "The file is empty."
                             : c.badLine == 0       ? "Line 1 is not the star list's header."
                                                    : "Line " + std::to_string(c.badLine) + " is not a star.";
    EXPECT_EQ(info_->messages().back().text2.rfind(said, 0), 0u) << info_->messages().back().text2;
    EXPECT_FALSE(std::filesystem::exists(NStarFilePath()));
    EXPECT_EQ(plat::ReadWholeFile(NStarFilePath() + ".bad").value_or("?"), c.text);
  }
  // The good line alone loads.
  { std::ofstream(NStarFilePath(), std::ios::binary) << good; }
  EXPECT_TRUE(NStarLoadList());
  EXPECT_EQ(NStarCount, 1);
  EXPECT_STREQ(NStarStars()[0].name, "Vega");
  EXPECT_EQ(NStarStars()[0].catalogCode, 28);
  plat::SetUserFolder("");
}

// A list file that is no regular file is said as what it is, never as a bad
// line, and is kept aside like a damaged one.
TEST_F(AlignmentFormsTest, AListFileThatIsNoFileSaysSo) {
  plat::SetUserFolder(dir_.string());
  Preferences.AlignMethod = 1;
  AddStars(2);
  std::filesystem::remove_all(NStarFilePath() + ".bad");
  std::filesystem::create_directory(NStarFilePath());
  info_->clear();
  EXPECT_FALSE(NStarLoadList());
  EXPECT_EQ(NStarCount, 2);
  ASSERT_FALSE(info_->messages().empty());
  const std::string said = info_->messages().back().text2;
  EXPECT_EQ(said.rfind("The file cannot be read: ", 0), 0u) << said;
  EXPECT_EQ(said.find("Line 1"), std::string::npos) << said;
  EXPECT_TRUE(std::filesystem::is_directory(NStarFilePath() + ".bad"));
  plat::SetUserFolder("");
}

// A file too large for a list is said to be so, and a second damaged file
// goes aside beside the first instead of over it.
TEST_F(AlignmentFormsTest, AnOversizedListFileIsSaidSoAndEarlierDamagedFilesStay) {
  plat::SetUserFolder(dir_.string());
  Preferences.AlignMethod = 1;
  AddStars(2);
  const std::string huge = "orvinelle-nstar 1\n" + std::string(70 * 1024, 'x') + "\n";
  const std::string broken = "orvinelle-nstar 1\n1;28;Vega;300;279.2;38.7;279;38\n";
  std::filesystem::remove(NStarFilePath() + ".bad");
  std::filesystem::remove(NStarFilePath() + ".bad2");
  for (const std::string* text : {&huge, &broken}) {
    info_->clear();
    { std::ofstream(NStarFilePath(), std::ios::binary) << *text; }
    EXPECT_FALSE(NStarLoadList());
    EXPECT_EQ(NStarCount, 2);
    ASSERT_FALSE(info_->messages().empty());
    const std::string said = info_->messages().back().text2;
    EXPECT_EQ(said.find("too large") != std::string::npos, text == &huge) << said;
  }
  EXPECT_TRUE(plat::ReadWholeFile(NStarFilePath() + ".bad").value_or("?") == huge);
  EXPECT_EQ(plat::ReadWholeFile(NStarFilePath() + ".bad2").value_or("?"), broken);
  plat::SetUserFolder("");
}

// Align with two identical stars: one box, the readings' own; the kept
// pair stays as it was.
TEST_F(AlignmentFormsTest, AlignWithIdenticalStarsSaysSoOnce) {
  AlignIdealMount();
  const double savedJd = Preferences.SavedAlignJD = 5;
  WorkingStar2 = WorkingStar1;
  EXPECT_EQ(ComputeTwoStarAlignment(), 0);
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages()[0].text1, "Both scope readings are the same place.");
  EXPECT_EQ(IsAlignDone(), 0);
  EXPECT_EQ(Preferences.SavedAlignJD, savedJd);
}

TEST_F(AlignmentFormsTest, AlignKeepsThePairAndClearForgetsIt) {
  AlignIdealMount();
  ClearAlignDone();
  ASSERT_EQ(ComputeTwoStarAlignment(), 1);
  EXPECT_EQ(IsAlignDone(), 1);
  EXPECT_NEAR(Preferences.SavedAlignJD, DateTimeToJD(2007, 3, 26, 21, 0, 0, 60), 1e-9);
  EXPECT_EQ(std::memcmp(&Preferences.SavedAlignStars[0], &WorkingStar1, sizeof WorkingStar1), 0);
  EXPECT_EQ(std::memcmp(&Preferences.SavedAlignStars[32], &WorkingStar2, sizeof WorkingStar2), 0);
  ClearTwoStarForm();
  EXPECT_EQ(IsAlignDone(), 0);
  for (const AlignStarRecord* s : {&WorkingStar1, &WorkingStar2}) {
    EXPECT_EQ(s->Ra, 0);
    EXPECT_EQ(s->Hor, 0);
    EXPECT_EQ(s->Time, 0);
    EXPECT_EQ(s->source, -1);
  }
  EXPECT_STREQ(WorkingStar1.name, "Vega");
  EXPECT_STREQ(ReferenceTimeText, "21:00:00");
}

// Without a drive the star's own position stands in for the telescope.
TEST_F(AlignmentFormsTest, ReadWithoutADriveCopiesTheStarsPosition) {
  SetCurrentDateTime(2007, 3, 26, 21, 0, 0);
  for (int mountType : {0, 1}) {
    SCOPED_TRACE(mountType);
    Preferences.MountType = mountType;
    WorkingStar1 = Chosen(150, 30);
    WorkingStar1.Time = (20 + 30 / 60.0) * 15;
    const double lst = LocalSiderealTime(2007, 3, 26, 20, 30, 0, -5, 60);
    ReadStar1Scope();
    EXPECT_NEAR(WorkingStar1.Hor, mountType == 0 ? 150 : AzimuthDeg(lst, 10, 30, 45), 1e-9);
    EXPECT_NEAR(WorkingStar1.Elv, mountType == 0 ? 30 : AltitudeDeg(lst, 10, 30, 45), 1e-9);
    EXPECT_DOUBLE_EQ(WorkingStar1.Time, 21 * 15);  // the reading's own time
  }
}

// The kept pair is offered back within half a day, also from the settings
// file of an earlier run, and only once a run. Headless, the answer is No.
TEST_F(AlignmentFormsTest, TheRestoreQuestionComesWithinHalfADayOncePerRun) {
  const double now = DateTimeToJD(2007, 3, 26, 21, 0, 0, 60);
  struct Case {
    double ageDays;
    bool asked;
  } const cases[] = {{0.1, true}, {0.49, true}, {0.5, false}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ageDays);
    RestorePending = 1;
    ClearAlignDone();
    Preferences.SavedAlignJD = now - c.ageDays;
    Preferences.EncoderAltOffset = 7;
    // Through the settings file, as after a restart.
    const std::vector<uint8_t> image = EncodeSettings(Preferences, ObserverSite);
    Preferences = {};
    ASSERT_TRUE(DecodeSettings(image.data(), image.size(), Preferences, ObserverSite));
    AskRestoreAlignment();
    EXPECT_EQ(Preferences.SavedAlignJD == 0, c.asked);
    EXPECT_EQ(Preferences.EncoderAltOffset == 0, c.asked);
    EXPECT_EQ(RestorePending, 0);
  }
  // Once a run.
  Preferences.SavedAlignJD = now - 0.1;
  AskRestoreAlignment();
  EXPECT_EQ(Preferences.SavedAlignJD, now - 0.1);
}

TEST_F(AlignmentFormsTest, RestoreRebuildsTheMatrixFromTheKeptPair) {
  AlignIdealMount();
  WorkingStar1.Time = (21 + 27 / 60.0 + 56 / 3600.0) * 15;
  IdealReadings(&WorkingStar1, 300);
  std::memcpy(&Preferences.SavedAlignStars[0], &WorkingStar1, sizeof WorkingStar1);
  std::memcpy(&Preferences.SavedAlignStars[32], &WorkingStar2, sizeof WorkingStar2);
  WorkingStar1 = WorkingStar2 = {};
  ClearAlignDone();
  EXPECT_EQ(RestoreTwoStarAlignment(), 1);
  EXPECT_EQ(IsAlignDone(), 1);
  EXPECT_STREQ(ReferenceTimeText, "21:27:56");
  EXPECT_STREQ(WorkingStar2.name, "Betelgeuse");
  EXPECT_EQ(RestorePending, 0);
  // A kept pair that gives no matrix: its readings of one place, said once.
  std::memcpy(&Preferences.SavedAlignStars[32], &Preferences.SavedAlignStars[0], sizeof WorkingStar1);
  info_->clear();
  EXPECT_EQ(RestoreTwoStarAlignment(), 0);
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages()[0].text1, "Both scope readings are the same place.");
  EXPECT_EQ(IsAlignDone(), 0);
  // One whose sky positions coincide: the matrix fails without a word.
  std::memcpy(static_cast<void*>(&WorkingStar2), &Preferences.SavedAlignStars[0], sizeof WorkingStar2);
  WorkingStar2.Hor += 40;
  std::memcpy(&Preferences.SavedAlignStars[32], &WorkingStar2, sizeof WorkingStar2);
  info_->clear();
  EXPECT_EQ(RestoreTwoStarAlignment(), 0);
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages()[0].text1, "Fail to compute align matrix");
  EXPECT_EQ(IsAlignDone(), 0);
}

// The chart's choice taken at the form's next fill: a new star 1 starts the
// alignment again; a target that is not a star is refused.
TEST_F(AlignmentFormsTest, ChoosingStarOneAgainClearsTheRest) {
  AlignIdealMount();
  EncoderState.AltOffset = 12;
  EncoderState.Initialised = 1;
  SelectionList.currentRow = -1;
  struct Case {
    int32_t type;
    bool taken;
  } const cases[] = {{12, false}, {30, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    info_->clear();
    ObjectRecord target{};
    target.Type = c.type;
    target.Ra = 10, target.Dec = 20;
    SetChartTarget(&target);
    PickTargetField = 1307;
    StarPickPending = 1;
    TwoStarFormFill();
    EXPECT_EQ(StarPickPending, -1);
    EXPECT_EQ(Said("Please select a star or an object."), !c.taken);
    EXPECT_EQ(IsAlignDone(), c.taken ? 0 : 1);
    EXPECT_EQ(WorkingStar2.Ra, c.taken ? 0 : 88.79);
    EXPECT_EQ(EncoderState.AltOffset, c.taken ? 0 : 12);
    if (c.taken) {
      EXPECT_NEAR(WorkingStar1.Ra, 150, 1);  // the apparent place, degrees
      EXPECT_EQ(WorkingStar1.source, -1);
      EXPECT_STREQ(ReferenceTimeText, "21:00:00");
    }
  }
}

// Star 1 taken thins tonight's list to good second stars; a class filter
// that shows other rows (the galaxies) shows them still, counted as shown.
TEST_F(AlignmentFormsTest, ThinningTheStarsKeepsTheRowsAFilterShows) {
  Preferences.MaxSelectedItems = 1;
  ASSERT_EQ(AllocSelectionList(), 1);
  SelectionList.shownCount = 0;
  struct Entry {
    int type;
    float ra, dec;
  } const entries[] = {{30, 2, 80}, {16, 0.7f, 41}, {30, 14, -70}, {16, 13.5f, 47}, {30, 6, -89}};
  for (int i = 0; i < 5; ++i) {
    ObjectRecord rec{};
    rec.Catalog = 63, rec.Number = i, rec.Type = entries[i].type;
    rec.Ra = entries[i].ra, rec.Dec = entries[i].dec;
    ASSERT_EQ(AddSelectionEntry(i, kListUser, SelectionList.entries.data(), rec), 1);
    ++SelectionList.shownCount;
  }
  SelectionList.entryCount = 5;
  SelectionList.classFilter = 4;  // galaxies
  SelectionList.shownCount = FilterSelectionList(4, SelectionList.entries.data(), 5);
  ASSERT_EQ(SelectionList.shownCount, 2);
  SelectionList.currentRow = -1;
  ObjectRecord target{};
  target.Type = 30;
  target.Ra = 10, target.Dec = 20;
  SetChartTarget(&target);
  PickTargetField = 1307;
  StarPickPending = 1;
  TwoStarFormFill();
  ASSERT_EQ(StarPickPending, -1);
  ASSERT_LT(SelectionList.entryCount, 5);  // stars too low were taken out
  EXPECT_EQ(SelectionList.shownCount, 2);
  for (int row = 0; row < 2; ++row) EXPECT_EQ(SelectionList.entries[size_t(ShownSelectionEntry(row))].TypeIndex(), 16);
  FreeSelectionList();
}

// Star 1 picked from the list stays in it through the thinning; a star of
// another catalogue under the same number is a star like any other, taken
// out when it stands too low.
TEST_F(AlignmentFormsTest, TheFirstStarsOwnEntryStaysThroughTheThinning) {
  Preferences.MaxSelectedItems = 1;
  ASSERT_EQ(AllocSelectionList(), 1);
  SelectionList.shownCount = 0;
  const struct {
    int catalog;
    float ra, dec;
  } stars[] = {{54, 2, 80}, {28, 6, -89}};
  for (int i = 0; i < 2; ++i) {
    ObjectRecord rec{};
    rec.Catalog = uint32_t(stars[i].catalog), rec.Number = 5, rec.Type = 30;
    rec.Ra = stars[i].ra, rec.Dec = stars[i].dec;
    ASSERT_EQ(AddSelectionEntry(i, kListStar, SelectionList.entries.data(), rec), 1);
    ++SelectionList.shownCount;
  }
  SelectionList.entryCount = 2;
  SelectionList.classFilter = 0;
  SelectionList.shownCount = FilterSelectionList(0, SelectionList.entries.data(), 2);
  SelectionList.currentRow = 0;
  PickTargetField = 1307;
  StarPickPending = 1;
  TwoStarFormFill();
  ASSERT_EQ(StarPickPending, -1);
  ASSERT_EQ(SelectionList.entryCount, 1);
  EXPECT_EQ(SelectionList.entries[0].CatalogCode(), 54);
  FreeSelectionList();
}
