// The object information without a form: the tab a caller's list code
// opens, index validation and stepping, the picture names, the goto's
// refusals and the field help box.
#include "catalog/object_info.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/catalog_lookup.h"
#include "catalog/list_build.h"
#include "catalog/object_info_services.h"
#include "catalog/object_pictures.h"
#include "catalog/selected_object.h"
#include "compute/calendar.h"
#include "platform/core/files.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "tests/support/info_recorder.h"
#include "tests/support/device_clock.h"

namespace {

struct InfoGotoCall {
  double ra, dec;
  int mode;
};
std::vector<InfoGotoCall> infoGotoCalls;
void InfoRecordGoto(double ra, double dec, int mode) { infoGotoCalls.push_back({ra, dec, mode}); }

class ObjectInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    ObjectInfoState = {};
    SelectedObject = {};
    SelectionList = {};
    savedSite_ = ObserverSite;
    ObserverSite.Latitude = 48.85f;
    ObserverSite.Longitude = -2.35f;
    ObserverSite.GmtOffset = 60;
    Preferences.TimeUpdate = 1;
    SetCurrentDateTime(2026, 3, 10, 21, 0, 0);
    infoGotoCalls.clear();
    ObjectInfoServices services;
    services.scopeGoto = InfoRecordGoto;
    SetObjectInfoServices(services);
  }
  void TearDown() override {
    SetObjectInfoServices({});
    ObjectInfoState = {};
    SelectedObject = {};
    ObserverSite = savedSite_;
    Preferences = {};
  }
  ObserverSiteRecord savedSite_{};
  InfoRecorder info_;
};

TEST_F(ObjectInfo, ListCodesChooseTheTab) {
  const struct {
    int listCode;
    uint32_t catalog;
    int tab;  // -1: handed over as the selected object, tab kept
  } cases[] = {{kListBody, 45, kInfoTabPlanets},        {kListMessier, 40, kInfoTabMessier},
               {kListCaldwell, 9, kInfoTabCaldwell},    {kListHerschel, 25, kInfoTabHerschel},
               {kListBestNgc, 49, kInfoTabBestNgc},     {kListComet, 12, kInfoTabComets},
               {kListConstellation, 13, kInfoTabConstellations}, {kListMeteorShower, 41, kInfoTabMeteorShowers},
               {15, 63, kInfoTabUser},                  {kListStar, 54, kInfoTabBrightStars},
               {kListStar, 28, -1},                     {kListUser, 63, -1}};
  for (const auto& c : cases) {
    ObjectInfoState = {};
    SelectedObject = {};
    ObjectRecord rec{};
    rec.Catalog = c.catalog;
    rec.Number = 12;
    SetObjectInfoTarget(&rec, c.listCode);
    const ObjectInfoStateRecord& s = ObjectInfoState;
    EXPECT_EQ(s.objectValid, 1) << c.listCode;
    EXPECT_EQ(s.currentIndex, 12) << c.listCode;
    if (c.tab >= 0) {
      EXPECT_EQ(s.tab, c.tab) << c.listCode;
      EXPECT_FALSE(HasSelectedObject()) << c.listCode;
      // A bright star's number is its row, the index one more.
      EXPECT_EQ(s.lastIndex, c.tab == kInfoTabBrightStars ? 11 : 12) << c.listCode;
    } else {
      EXPECT_EQ(s.tab, kInfoTabMessier) << c.listCode;
      EXPECT_TRUE(HasSelectedObject()) << c.listCode;
    }
  }
}

// The Messier tab takes 110 and falls back from 111 to the last index; the
// constellations wrap at both ends (tables built in, no files needed).
TEST_F(ObjectInfo, IndexesAreValidatedAndWrap) {
  ObjectInfoState.tab = kInfoTabConstellations;
  ObjectInfoState.currentIndex = 89;
  NextInfoObject();
  EXPECT_EQ(ObjectInfoState.currentIndex, 1);
  EXPECT_STREQ(ObjectInfoState.infoObject.Name, "");
  EXPECT_EQ(ObjectInfoState.infoObject.Catalog, 13u);
  EXPECT_EQ(ObjectInfoState.infoObject.Number, 0);
  PreviousInfoObject();
  EXPECT_EQ(ObjectInfoState.currentIndex, 89);
  EXPECT_EQ(ObjectInfoState.lastIndex, 89);
  // Out of range: the last composed index is shown again.
  ObjectInfoState.currentIndex = 90;
  LoadInfoObject();
  EXPECT_EQ(ObjectInfoState.currentIndex, 89);
  EXPECT_EQ(ObjectInfoState.objectValid, 1);
  // Neither valid: nothing is shown.
  ObjectInfoState.currentIndex = 0;
  ObjectInfoState.lastIndex = 200;
  LoadInfoObject();
  EXPECT_EQ(ObjectInfoState.objectValid, 0);
  // The Finder tab steps to nothing.
  ObjectInfoState.tab = kInfoTabFinder;
  ObjectInfoState.currentIndex = 5;
  NextInfoObject();
  EXPECT_EQ(ObjectInfoState.currentIndex, 0);
  EXPECT_EQ(InfoTabRowCount(kInfoTabMessier), 110);
  EXPECT_EQ(InfoTabRowCount(kInfoTabFinder), 0);
  EXPECT_EQ(InfoTabRowCount(11), 0);
}

// With the time set by hand and no program date, the information takes the
// date of tonight's list while the list holds entries, whatever rows its
// filter shows; the device clock's only for an empty list.
TEST_F(ObjectInfo, TheDateRuleTakesTheListsDateWhileItHoldsEntries) {
  const DeviceClockAt clock({2026, 3, 10, 22, 15, 0});
  SelectionCriteria.Year = 2025, SelectionCriteria.Month = 8, SelectionCriteria.Day = 12;
  SelectionCriteria.Hour = 23, SelectionCriteria.Minute = 40;
  const struct {
    int entries, shown, year;
  } cases[] = {{25, 25, 2025}, {25, 0, 2025}, {0, 0, 2026}};
  for (const auto& c : cases) {
    SelectionList.entryCount = c.entries;
    SelectionList.shownCount = c.shown;
    SetCurrentDateTime(0, 0, 0, 0, 0, 0);
    ApplyInfoDateRule();
    EXPECT_EQ(CurrentYear, c.year) << c.entries << " entries, " << c.shown << " shown";
  }
  SelectionCriteria = {};
}

TEST_F(ObjectInfo, PlanetTabLoadsTheBodies) {
  ObjectInfoState.tab = kInfoTabPlanets;
  const struct {
    int index;
    const char* name;
  } cases[] = {{1, "Sun"}, {7, "Saturn"}, {10, "Pluto"}};
  for (const auto& c : cases) {
    ObjectInfoState.currentIndex = c.index;
    LoadInfoObject();
    EXPECT_EQ(ObjectInfoState.objectValid, 1) << c.name;
    EXPECT_STREQ(ObjectInfoState.name, c.name);
    EXPECT_EQ(ObjectInfoState.infoObject.Type, 27) << c.name;
    EXPECT_EQ(ObjectInfoState.infoObject.Number, c.index - 1) << c.name;
    EXPECT_EQ(InfoPictureName(kInfoTabPlanets, c.index, ObjectInfoState.infoObject), c.name);
  }
}

// A bright star offers the picture of its own name, the one the button shows.
TEST_F(ObjectInfo, PictureNames) {
  ObjectRecord rec{};
  rec.Catalog = 42;  // NGC
  rec.Number = 224;
  std::snprintf(rec.Name, sizeof rec.Name, "Sirius");
  EXPECT_EQ(InfoPictureName(kInfoTabBrightStars, 3, rec), "Sirius");
  EXPECT_EQ(InfoPictureName(kInfoTabMessier, 31, rec), "M31");
  EXPECT_EQ(InfoPictureName(kInfoTabPlanets, 1, rec), "Sun");
  EXPECT_EQ(InfoPictureName(kInfoTabPlanets, 11, rec), "");
  EXPECT_EQ(InfoPictureName(kInfoTabCaldwell, 5, rec), "NGC224");
}

// A star's class code is its spectral class: it never picks a galaxy's
// picture; stars have none unless their type has one (the double star).
TEST_F(ObjectInfo, ThumbnailsOfStarsAreNoGalaxies) {
  const struct {
    const char* what;
    int type, classCode, picture;
  } cases[] = {
      {"star, class code of a galaxy class with a picture", 30, 15, 0},
      {"star without class", 30, 0, 0},
      {"variable star, class code of a galaxy class", 38, 15, 0},
      {"double star", 31, 15, 2999 + 40},
      {"galaxy of a class with a picture", 16, 15, 2999 + 65},
      {"galaxy without class", 16, 0, 2999 + 33},
      {"planetary nebula", 25, 0, 0},
  };
  for (const auto& c : cases) {
    ObjectRecord rec{};
    rec.Type = c.type;
    rec.ClassCode = c.classCode;
    EXPECT_EQ(ClassOrTypePicture(rec), c.picture) << c.what;
  }
}

// Meteor showers: dates from the built-in table, the rating from the class.
TEST_F(ObjectInfo, MeteorTabShowsThePerseids) {
  ObjectInfoState.tab = kInfoTabMeteorShowers;
  ObjectInfoState.currentIndex = 41;
  LoadInfoObject();
  ASSERT_EQ(ObjectInfoState.objectValid, 1);
  EXPECT_EQ(ObjectInfoState.infoObject.Type, 29);
  EXPECT_STREQ(ObjectInfoState.infoObject.Name, "Perseids");
  // A major shower (class 1) is very easy: its rate of 90 an hour is no
  // magnitude to hold against the telescope's limit.
  EXPECT_DOUBLE_EQ(ObjectInfoState.rating, 3.0);
}

// The Sun is refused above 2 degrees only; below, the horizon message comes
// first. Bodies go as their topocentric place of date (-1), other objects
// topocentric with refraction (3). Paris, 10 March 2026: the Sun at 13:00 is
// 37 degrees up, at 23:00 below; Saturn at 13:00 at 0h14m, -0 47' (PyEphem's
// apparent place at 20:00 UT: 0h14m04.6s -0 47'27"); Sirius at 21:00 is 24
// degrees up.
TEST_F(ObjectInfo, GotoRefusesTheSunAndObjectsBelowTheHorizon) {
  const struct {
    int tab, index, hour;
    float ra, dec;
    int type;
    const char* message;
    int mode;  // of the goto sent; 0 none
  } cases[] = {
      {kInfoTabPlanets, 1, 13, 23.39f, -4.2f, 27, "Sorry, GoTo to Sun is disabled.", 0},
      {kInfoTabPlanets, 1, 23, 23.39f, -4.2f, 27, "This object is below the horizon", 0},
      // Saturn: PyEphem's topocentric place at Paris, 12:00 UT.
      {kInfoTabPlanets, 7, 13, 0.23213f, -0.8073f, 27, nullptr, -1},
      {kInfoTabBrightStars, 5, 21, 6.752f, -16.72f, 30, nullptr, 3},
      {kInfoTabBrightStars, 5, 9, 6.752f, -16.72f, 30, "This object is below the horizon", 0},
  };
  for (const auto& c : cases) {
    info_.clear();
    infoGotoCalls.clear();
    SetCurrentDateTime(2026, 3, 10, c.hour, 0, 0);
    const DeviceClockAt clock({2026, 3, 10, c.hour, 0, 0});  // the goto's moment
    ObjectInfoState.tab = c.tab;
    ObjectInfoState.lastIndex = ObjectInfoState.currentIndex = c.index;
    ObjectInfoState.objectValid = 1;
    ObjectInfoState.infoObject = {};
    ObjectInfoState.infoObject.Ra = c.ra;
    ObjectInfoState.infoObject.Dec = c.dec;
    ObjectInfoState.infoObject.Type = c.type;
    if (c.tab == kInfoTabPlanets) ObjectInfoState.infoObject.Number = c.index - 1;  // the body
    GotoInfoObject();
    if (c.message) {
      ASSERT_EQ(info_.messages().size(), 1u) << c.hour;
      EXPECT_EQ(info_.messages()[0].text1, c.message);
      EXPECT_TRUE(infoGotoCalls.empty());
    } else {
      EXPECT_TRUE(info_.messages().empty()) << c.hour;
      ASSERT_EQ(infoGotoCalls.size(), 1u) << c.hour;
      EXPECT_EQ(infoGotoCalls[0].mode, c.mode);
      EXPECT_NEAR(infoGotoCalls[0].ra, c.ra, 0.0006);  // 0.5'
      EXPECT_NEAR(infoGotoCalls[0].dec, c.dec, 0.0085);
    }
  }
  ObjectInfoState.objectValid = 0;
  info_.clear();
  GotoInfoObject();
  ShowInfoObjectOnChart();
  ASSERT_EQ(info_.messages().size(), 2u);
  EXPECT_EQ(info_.messages()[0].text1, "Please select at least one object.");
  EXPECT_EQ(info_.messages()[1].text1, "Please select at least one object.");
}

// An object as faint as the telescope's limit L gets no rating.
TEST_F(ObjectInfo, RatingStopsAtTheTelescopesLimit) {
  const float limit = TelescopeLimitingMagnitude(GetApertureMm());
  ObjectInfoState.tab = kInfoTabMessier;
  ObjectInfoState.objectValid = 1;
  const struct {
    float magnitude;
    bool rated;
  } cases[] = {{limit, false}, {limit - 4.0f, true}};
  for (const auto& c : cases) {
    ObjectRecord rec{};
    rec.Type = 3;
    rec.Magnitude = c.magnitude;
    rec.Size1 = rec.Size2 = 1.0f;
    ComposeObjectInfo(rec);
    EXPECT_EQ(ObjectInfoState.rating > 0, c.rated) << c.magnitude;
  }
}

TEST_F(ObjectInfo, FieldHelpIsOneBoxAndNothingAbove18) {
  ObjectRecord rec{};
  rec.Constellation = 0;
  ShowFieldHelp(0, rec);
  ShowFieldHelp(19, rec);
  ShowFieldHelp(-1, rec);
  ASSERT_EQ(info_.messages().size(), 1u);
  EXPECT_EQ(info_.messages()[0].text1, "Constellation (And)");
  EXPECT_EQ(info_.messages()[0].text2, "Andromedae");
}

// Picture names come from memos, list files and user catalogues: only a plain
// file name of the picture folder is ever looked at. A file beside the
// folder stays out of reach; an unknown folder says so.
TEST_F(ObjectInfo, PictureNamesFromOutsideStayInTheFolder) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("orv_info_pictures_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "program" / "img");
  const std::string longName(31, 'x');
  for (const fs::path& file : {root / "program" / "img" / "M31.jpg", root / "program" / "img" / (longName + ".jpg"),
                               root / "program" / "secret.jpg", root / "secret.jpg"})
    std::ofstream(file) << "not a picture";
  const std::string saved = plat::ProgramFolderPath();
  plat::SetProgramFolder((root / "program").string() + "/");
  const struct {
    const char* name;
    int exists;
  } names[] = {{"M31, Andromeda", 1}, {"M31,", 1}, {"M31", 1}, {"../secret", 0}, {"..\\secret", 0},
               {"img/../../secret", 0}, {"..", 0}, {",M31", 0}, {"", 0}, {"M3\x01" "1", 0},
               {"/tmp/secret", 0}};
  for (const auto& n : names) {
    EXPECT_EQ(ImageExists(n.name, kPictureImg), n.exists) << n.name;
    if (!n.exists) {
      EXPECT_EQ(ShowImage(n.name, 0, 0, 160, 160, 1, kPictureImg), 0) << n.name;
    }
  }
  // Cut to 31 characters: a longer name finds the 31-character file.
  EXPECT_EQ(ImageExists((longName + "yyyy").c_str(), kPictureImg), 1);
  EXPECT_TRUE(info_.messages().empty());
  EXPECT_EQ(ImageExists("M31", 2), 0);
  ASSERT_EQ(info_.messages().size(), 1u);
  EXPECT_EQ(info_.messages()[0].text1, "Unknown image folder");
  plat::SetProgramFolder(saved);
  fs::remove_all(root);
}

}  // namespace
