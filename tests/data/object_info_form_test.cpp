// The object information form 112 in the running program on the built
// catalogues: M31 with its sky view, Saturn, Hale-Bopp, Sirius, the Perseids
// and a user-catalogue object at 240 x 320, 480 x 640 and 320 x 240, by day
// and at night (screenshots/object_info/ to be looked at); rise,
// transit and set against PyEphem; the keys, the details button and the
// chart button's horizon question.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalog/catalog_files.h"
#include "catalog/catalog_set.h"
#include "catalog/default_stars.h"
#include "catalog/dreyer.h"
#include "catalog/feature_records.h"
#include "catalog/object_info.h"
#include "catalog/object_info_services.h"
#include "catalog/selected_object.h"
#include "catalog/user_catalog.h"
#include "compute/calendar.h"
#include "platform/core/files.h"
#include "platform/dialog.h"
#include "platform/text.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/object_info_template.h"
#include "resources/preference_pages.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/support/field_value.h"
#include "tests/support/built_bitmaps.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/program_fixture.h"
#include "tools/ppcbuild/ppc_writer.h"
#include "tests/support/observer_site.h"

namespace fs = std::filesystem;

namespace {

class ObjectInfoForm : public ProgramTest {
 protected:
  void TearDown() override {
    plat::SetMessageBoxScript({});
    SetBitmapFolder("");
    ObjectInfoState = {};
    SelectedObject = {};
    ForgetUserCatalog();
    ProgramTest::TearDown();
  }
  // Paris, 10 March 2026 at 21:00 local time, the time kept as set.
  void StartAt(int w, int h, int dpi, int night) {
    // A folder of its own: the tests of this file run side by side.
    const std::string folder =
        std::string("object_info_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(UseBuiltBitmaps(ORV_BUILD_DIR, folder, "6010.png"), "");
    plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
    const fs::path users = home_ / "usercatalogs";
    fs::create_directories(users);
    std::ofstream(users / "mine.txt") << "U;1;Garden;GALXY;Sb;05:35:00;+22:00:00;9;8;4;0\n";
    StartQuietly({.width = w, .height = h, .dpi = dpi});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(BrightStarCount(), 0) << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
    std::snprintf(Preferences.UserCatalogName, sizeof Preferences.UserCatalogName, "mine.txt");
    ForgetUserCatalog();
    PlaceObserverSite(48.85, 2.35, 60);  // Paris
    Preferences.Horizon = 0;
    Preferences.TimeUpdate = 1;
    Preferences.NightMode = night;
    ApplyNightColors(night);
    SetCurrentDateTime(2026, 3, 10, 21, 0, 0);
  }
  void Show(int tab, int index) {
    ObjectInfoState.tab = tab;
    ObjectInfoState.currentIndex = ObjectInfoState.lastIndex = index;
    ClearSelectedObject();
    GotoForm(kFormObjectInfo);
    ASSERT_TRUE(RunUntilForm(kFormObjectInfo));
    Settle();
  }
  std::string Field(int id) const {
    const plat::WindowId c = plat::FindChild(OpenFormWindow, id);
    return c ? plat::GetWindowText(c) : "";
  }
  void Key(int key) {
    plat::PostMessage(OpenFormWindow, plat::msg::kKeyDown, static_cast<uintptr_t>(key), 0);
    Settle();
  }
  std::string Shot(const std::string& name) const {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "object_info";
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(harness_->SaveScreenshot(path)) << path;
    return path;
  }
  static int CometIndex(const char* part) {
    for (int32_t i = 0; i < CometCount(); ++i) {
      CometRecord c{};
      if (GetCometRecord(i, &c) && std::strstr(c.Name, part)) return i + 1;
    }
    return 0;
  }
  static int BrightStarIndex(const char* name) {
    for (int32_t i = 0; i < BrightStarCount(); ++i) {
      BrightStarRecord r{};
      if (GetBrightStarRecord(i, &r) && std::strcmp(r.Name, name) == 0) return i + 1;
    }
    return 0;
  }
};

TEST_F(ObjectInfoForm, ObjectsAtThreeSizesByDayAndNight) {
  const struct {
    int w, h, dpi;
  } screens[] = {{240, 320, 96}, {480, 640, 192}, {320, 240, 96}};
  for (const auto& s : screens)
    for (int night : {0, 2}) {
      const std::string tag = std::to_string(s.w) + "x" + std::to_string(s.h) + (night ? "_night" : "_day");
      SCOPED_TRACE(tag);
      StartAt(s.w, s.h, s.dpi, night);
      ASSERT_FALSE(HasFatalFailure());
      const int haleBopp = CometIndex("Hale-Bopp"), sirius = BrightStarIndex("Sirius");
      const struct {
        const char* name;
        int tab, index;
        const char* label;
      } objects[] = {{"m31", kInfoTabMessier, 31, "M31, NGC224"}, {"saturn", kInfoTabPlanets, 7, "Saturn"},
                     {"hale_bopp", kInfoTabComets, haleBopp, nullptr}, {"sirius", kInfoTabBrightStars, sirius, "Sirius"},
                     {"perseids", kInfoTabMeteorShowers, 41, nullptr}, {"user", kInfoTabUser, 1, "Garden"}};
      for (const auto& o : objects) {
        if (o.index == 0) {
          ADD_FAILURE() << o.name << " is not in the built catalogues";
          continue;
        }
        Show(o.tab, o.index);
        EXPECT_EQ(ObjectInfoState.objectValid, 1) << o.name;
        if (o.label) {
          EXPECT_STREQ(ObjectInfoState.name, o.label) << o.name;
        }
        EXPECT_NE(Field(kCtlInfoRa), "") << o.name;
        Shot(std::string(o.name) + "_" + tag + ".png");
      }
      ApplyNightColors(0);
      Quit();
    }
}

// A bright star's name longer than a list entry holds, drawn beside it in the
// sky view, lies whole inside the view, at both sizes by day and at night:
// Rigil Kentaurus, whose label would reach past the right edge at 480 x 640.
TEST_F(ObjectInfoForm, SkyViewNamesStayWholeInTheView) {
  const struct {
    int w, h, dpi;
  } screens[] = {{240, 320, 96}, {480, 640, 192}};
  for (const auto& s : screens)
    for (int night : {0, 2}) {
      const std::string tag = std::to_string(s.w) + "x" + std::to_string(s.h) + (night ? "_night" : "_day");
      SCOPED_TRACE(tag);
      StartAt(s.w, s.h, s.dpi, night);
      ASSERT_FALSE(HasFatalFailure());
      const int star = BrightStarIndex("Rigil Kentaurus");
      ASSERT_GT(star, 0);
      DrawnTexts texts;
      Show(kInfoTabBrightStars, star);
      Shot("rigil_kentaurus_" + tag + ".png");
      const Rect view = ObjectInfoState.starFieldRect;
      ASSERT_GT(view.width, 0);
      int labels = 0;
      for (const plat::TextDraw& t : texts.draws()) {
        if (plat::U32ToUtf8(t.text).rfind("Rigil Kentaur", 0) != 0 || t.surface.width != view.width ||
            t.surface.height != view.height)
          continue;
        ++labels;
        EXPECT_EQ(plat::U32ToUtf8(t.text), "Rigil Kentaurus");
        EXPECT_GE(t.ink.left, 0);
        EXPECT_LE(t.ink.right, view.width);
        EXPECT_GE(t.ink.top, 0);
        EXPECT_LE(t.ink.bottom, view.height);
      }
      EXPECT_GT(labels, 0);
      ApplyNightColors(0);
      Quit();
    }
}

// Paris, 10 March 2026, horizon 0: PyEphem without refraction, the horizon at
// -0.61 degree, fixed places taken as of the date (/tmp generator in the
// report): Sirius rises 15.6484, transits 20.3639, sets 1.1449; M31 never
// sets (up all day: no rise or set) and transits 14.3396; Saturn rises
// 7.8763, transits 13.8614, sets 19.8484.
TEST_F(ObjectInfoForm, RiseTransitSetAgainstPyEphem) {
  StartAt(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    const char* name;
    int tab, index;
    double rise, transit, set;
    DayCourse course;
  } cases[] = {{"Sirius", kInfoTabBrightStars, BrightStarIndex("Sirius"), 15.6484, 20.3639, 1.1449,
                DayCourse::kCrosses},
               {"M31", kInfoTabMessier, 31, 0, 14.3396, 0, DayCourse::kUpAllDay},
               {"Saturn", kInfoTabPlanets, 7, 7.8763, 13.8614, 19.8484, DayCourse::kCrosses}};
  for (const auto& c : cases) {
    Show(c.tab, c.index);
    const double minute = 1.0 / 60;
    EXPECT_EQ(ObjectInfoState.course, c.course) << c.name;
    EXPECT_NEAR(ObjectInfoState.transit, c.transit, minute) << c.name;
    if (c.course != DayCourse::kCrosses) continue;
    EXPECT_NEAR(ObjectInfoState.rise, c.rise, minute) << c.name;
    EXPECT_NEAR(ObjectInfoState.set, c.set, minute) << c.name;
  }
  Quit();
}

TEST_F(ObjectInfoForm, KeysStepAndDetailsExplain) {
  StartAt(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  Show(kInfoTabMessier, 31);
  const struct {
    int key, index;
  } keys[] = {{33, 32}, {40, 33}, {39, 34}, {34, 33}, {38, 32}, {37, 31}};
  for (const auto& k : keys) {
    Key(k.key);
    EXPECT_EQ(ObjectInfoState.currentIndex, k.index) << k.key;
  }
  EXPECT_STREQ(ObjectInfoState.name, "M31, NGC224");
  // A fixture description file holding NGC 224, then none.
  const fs::path fixture = fs::path(ORV_BUILD_DIR) / "test_files" / "object_info_descriptions";
  fs::create_directories(fixture / "data");
  ppc::RecordWriter w;
  w.Zeros(kDescriptionRecordSize);
  w.U32(42);
  w.U32(224);
  w.Text("!!!eeB,vvL,vF", kDescriptionTextField);
  std::string error;
  ASSERT_TRUE(ppc::WriteCatalogFile((fixture / "data" / kDescriptionFile).string(), kDescriptionRecordSize,
                                    w.bytes(), error))
      << error;
  plat::SetProgramFolder(fixture.string() + "/");
  ASSERT_EQ(OpenCatalogFile(DescriptionSlot, kDataFolder, kDescriptionFile), 1);
  plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
  Press(kCtlInfoDetails);
  ASSERT_FALSE(info_->messages().empty());
  EXPECT_EQ(info_->messages().back().text1.rfind("Dreyer code:\n", 0), 0u) << info_->messages().back().text1;
  EXPECT_NE(info_->messages().back().text2, "");
  // An object the file does not describe.
  Key(37);
  EXPECT_EQ(ObjectInfoState.currentIndex, 30);
  info_->clear();
  Press(kCtlInfoDetails);
  EXPECT_TRUE(Said("No description available."));
  // No file: which one is missing and how to build it.
  CloseCatalogFile(DescriptionSlot);
  info_->clear();
  Press(kCtlInfoDetails);
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages()[0].text1, "The Dreyer descriptions (orvinelle_obj_18k_desc.ppc) are not installed.");
  EXPECT_NE(info_->messages()[0].text2.find(std::string(ORV_BUILD_DIR) + "/data/orvinelle_obj_18k_desc.ppc"),
            std::string::npos)
      << info_->messages()[0].text2;
  EXPECT_NE(info_->messages()[0].text2.find("ppcbuild --descriptions"), std::string::npos);
  Shot("details_none_240x320_day.png");
  Quit();
}

// Down, Right and Page Up show the next object of the tab, Up, Left and Page
// Down the one before, an object a press and, held, at the one held-key pace:
// the first repeat at the 46th read of the key (450 ms, a read every 10 ms of
// the program's clock), then one every 100 ms, 11 reads (a step's tick is
// read again as the next wait begins); they stepped at the keyboard's own
// repeat rate, once for a headless hold. Each object's constellation shows
// in its field while the key is down: M31 and M32 lie in Andromeda, M33 in
// Triangulum, M34 in Perseus, M35 in Gemini.
TEST_F(ObjectInfoForm, HeldKeysStepTheObjectAtTheRepeatPace) {
  StartAt(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  const char* const constellation[] = {"And", "And", "Tri", "Per", "Gem"};  // M31 to M35
  const struct {
    int key, from, reads, to;
  } cases[] = {{40, 31, 0, 32}, {40, 31, 45, 32}, {39, 31, 46, 33}, {33, 31, 57, 34}, {38, 35, 57, 32}};
  for (const auto& c : cases) {
    Show(kInfoTabMessier, c.from);
    DrawnTexts drawn;
    const std::string what = HoldKey(c.key, c.reads) + " from M" + std::to_string(c.from);
    EXPECT_EQ(ObjectInfoState.currentIndex, c.to) << what;
    EXPECT_EQ(std::string(ObjectInfoState.name).rfind("M" + std::to_string(c.to) + ",", 0), 0u)
        << what << ": " << ObjectInfoState.name;
    std::vector<std::string> expected;
    for (int m = c.from; m != c.to;) {
      m += c.to > c.from ? 1 : -1;
      if (expected.empty() || expected.back() != constellation[m - 31]) expected.push_back(constellation[m - 31]);
    }
    EXPECT_EQ(drawn.Over(plat::GetWindowRect(Control(kCtlInfoConstellation))), expected) << what;
  }
  Quit();
}

// With the topocentric correction Saturn's place is shown as computed, of
// date: PyEphem's apparent place on 10 March 2026 at 20:00 UT is 0h14m04.6s
// -0 47'27" (a second reduction, treating it as J2000, would move it by some
// 20 arcminutes). The place is geometric: some 20" from the apparent one,
// and the fields show whole seconds.
TEST_F(ObjectInfoForm, PlanetsStayUnreduced) {
  StartAt(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  Preferences.Correction = 3;
  Show(kInfoTabPlanets, 7);
  EXPECT_NEAR(SexagesimalFieldValue(Field(kCtlInfoRa)), 0 + 14 / 60.0 + 4.6 / 3600, 2.5 / 3600.0) << Field(kCtlInfoRa);
  EXPECT_NEAR(SexagesimalFieldValue(Field(kCtlInfoDec)), -(47 / 60.0 + 27 / 3600.0), 0.5 / 60.0) << Field(kCtlInfoDec);
  Quit();
}

// The details of a comet, the Moon and Saturn are their assistants' forms.
TEST_F(ObjectInfoForm, DetailsOpenTheAssistants) {
  StartAt(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    int tab, index;
    uint32_t form;
  } cases[] = {{kInfoTabPlanets, 2, kFormMoonAssistant},
               {kInfoTabPlanets, 7, kFormPlanet},
               {kInfoTabComets, CometIndex("Hale-Bopp"), kFormOrbitAssistant}};
  for (const auto& c : cases) {
    Show(c.tab, c.index);
    ASSERT_EQ(ObjectInfoState.objectValid, 1) << c.form;
    Press(kCtlInfoDetails);
    EXPECT_EQ(static_cast<uint32_t>(plat::GetControlId(OpenFormWindow)), c.form);
  }
  Quit();
}

// Sirius at 09:00 is below the horizon: the chart button asks unless the
// chart shows the whole or the equatorial sky; No stays on the form.
TEST_F(ObjectInfoForm, ChartButtonAsksAboutTheHorizon) {
  const struct {
    int chartMode, answer;
    bool asked;
    uint32_t form;
    int modeAfter;
  } cases[] = {{0, plat::kIdNo, true, kFormObjectInfo, 0},
               {0, plat::kIdYes, true, kFormSkyChart, 2},
               {4, plat::kIdNo, false, kFormSkyChart, 4},
               {2, plat::kIdNo, false, kFormSkyChart, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chartMode);
    StartAt(240, 320, 96, 0);
    ASSERT_FALSE(HasFatalFailure());
    SetCurrentDateTime(2026, 3, 10, 9, 0, 0);
    Preferences.ChartType = c.chartMode;
    Show(kInfoTabBrightStars, BrightStarIndex("Sirius"));
    bool asked = false;
    plat::SetMessageBoxScript([&](std::string_view text, std::string_view, uint32_t) {
      asked = text.find("below horizon") != std::string_view::npos;
      return c.answer;
    });
    Press(kCtlInfoChart);
    plat::SetMessageBoxScript({});
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(static_cast<uint32_t>(plat::GetControlId(OpenFormWindow)), c.form);
    EXPECT_EQ(Preferences.ChartType, c.modeAfter);
    Quit();
  }
}

// The planet views through recording wrappers around the program's own
// services: what was asked, for which band and moment.
struct InfoPlanetViewCalls {
  int jupiter = 0, saturn = 0, transits = 0, sky = 0;
  int width = 0, y = 0, height = 0, year = 0, month = 0, day = 0, hour = 0, minute = 0;
};
InfoPlanetViewCalls infoPlanetViewCalls;
ObjectInfoServices infoPlanetViewReal;

void InfoPlanetViewTransits(int32_t year, int32_t month, int32_t day, int32_t hours[3], int32_t minutes[3]) {
  ++infoPlanetViewCalls.transits;
  infoPlanetViewReal.redSpotTransitTimes(year, month, day, hours, minutes);
}
void InfoPlanetViewJupiter(int width, int y, int year, int month, int day, int hour, int minute) {
  InfoPlanetViewCalls& c = infoPlanetViewCalls;
  ++c.jupiter;
  c.width = width, c.y = y, c.height = 0, c.year = year, c.month = month, c.day = day, c.hour = hour, c.minute = minute;
  infoPlanetViewReal.drawGalileanMoons(width, y, year, month, day, hour, minute);
}
void InfoPlanetViewSaturn(int year, int month, int day, int hour, int minute, int x, int y, int w, int h) {
  InfoPlanetViewCalls& c = infoPlanetViewCalls;
  ++c.saturn;
  c.width = x == 0 ? w : -1, c.y = y, c.height = h, c.year = year, c.month = month, c.day = day, c.hour = hour,
  c.minute = minute;
  infoPlanetViewReal.drawSaturnMoons(year, month, day, hour, minute, x, y, w, h);
}
bool InfoPlanetViewSky(const InfoStarFieldRequest& request) {
  ++infoPlanetViewCalls.sky;
  return infoPlanetViewReal.drawStarField(request);
}

// On a portrait screen Jupiter shows its satellites under the day's Red Spot
// transits and Saturn its satellites, across the screen below the fields, for
// the shown date and time; on a landscape screen both get the sky view.
TEST_F(ObjectInfoForm, JupiterAndSaturnShowTheirSatellitesOnPortraitScreens) {
  const struct {
    int w, h, dpi, s;
    bool portrait;
  } screens[] = {{240, 320, 96, 1, true}, {480, 640, 192, 2, true}, {320, 240, 96, 1, false}};
  for (const auto& sc : screens)
    for (int night : {0, 2}) {
      const std::string tag = std::to_string(sc.w) + "x" + std::to_string(sc.h) + (night ? "_night" : "_day");
      SCOPED_TRACE(tag);
      StartAt(sc.w, sc.h, sc.dpi, night);
      ASSERT_FALSE(HasFatalFailure());
      infoPlanetViewReal = InfoServices();
      ASSERT_TRUE(infoPlanetViewReal.drawGalileanMoons && infoPlanetViewReal.drawSaturnMoons &&
                  infoPlanetViewReal.redSpotTransitTimes && infoPlanetViewReal.drawStarField)
          << "bound at start";
      ObjectInfoServices wrapped = infoPlanetViewReal;
      wrapped.redSpotTransitTimes = InfoPlanetViewTransits;
      wrapped.drawGalileanMoons = InfoPlanetViewJupiter;
      wrapped.drawSaturnMoons = InfoPlanetViewSaturn;
      wrapped.drawStarField = InfoPlanetViewSky;
      SetObjectInfoServices(wrapped);
      const struct {
        const char* name;
        int index, bandY, bandHeight;
      } planets[] = {{"jupiter", 6, 213, 0}, {"saturn", 7, 204, 88}};
      for (const auto& p : planets) {
        infoPlanetViewCalls = {};
        Show(kInfoTabPlanets, p.index);
        const InfoPlanetViewCalls& c = infoPlanetViewCalls;
        if (!sc.portrait) {
          EXPECT_EQ(c.jupiter + c.saturn + c.transits, 0) << p.name;
          EXPECT_GT(c.sky, 0) << p.name;
          continue;
        }
        EXPECT_EQ(c.sky, 0) << p.name;
        EXPECT_GT(p.index == 6 ? c.jupiter : c.saturn, 0) << p.name;
        EXPECT_EQ(p.index == 6 ? c.saturn : c.jupiter, 0) << p.name;
        EXPECT_EQ(c.transits > 0, p.index == 6) << p.name;
        EXPECT_EQ(c.width, sc.w) << p.name;
        EXPECT_EQ(c.y, p.bandY * sc.s) << p.name;
        EXPECT_EQ(c.height, p.bandHeight * sc.s) << p.name;
        EXPECT_EQ(c.year * 10000 + c.month * 100 + c.day, 20260310) << p.name;
        EXPECT_EQ(c.hour * 100 + c.minute, 2100) << p.name;
        Shot(std::string(p.name) + "_" + tag + ".png");
      }
      SetObjectInfoServices(infoPlanetViewReal);
      ApplyNightColors(0);
      Quit();
    }
}

// A row of the object list shows that object; the row already shown changes
// nothing (the fields are not composed again).
TEST_F(ObjectInfoForm, ObjectListRowChoice) {
  StartAt(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  Show(kInfoTabMessier, 31);
  const auto choose = [&](int row) {
    SetActiveForm(OpenFormWindow);
    SetListSelection(kCtlInfoObjectList, row);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlInfoObject, kCtlInfoObjectList));
    Settle();
  };
  choose(44);
  EXPECT_EQ(ObjectInfoState.currentIndex, 45);
  EXPECT_EQ(std::string(ObjectInfoState.name).rfind("M45", 0), 0u) << ObjectInfoState.name;
  plat::SetDialogItemText(OpenFormWindow, kCtlInfoRa, "untouched");
  choose(44);
  EXPECT_EQ(ObjectInfoState.currentIndex, 45);
  EXPECT_EQ(Field(kCtlInfoRa), "untouched");
  choose(0);
  EXPECT_EQ(ObjectInfoState.currentIndex, 1);
  EXPECT_NE(Field(kCtlInfoRa), "untouched");
  Quit();
}

// A tap on the date or the time field runs the date form over form 112: Ok
// on another day composes the object for it, Cancel keeps everything.
TEST_F(ObjectInfoForm, DateAndTimeTapsRunTheDateForm) {
  StartAt(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  Show(kInfoTabMessier, 31);
  const struct {
    int field, finish, dayRow, day;
  } cases[] = {{kCtlInfoDate, kCtlDateOk, 19, 20}, {kCtlInfoTime, kCtlDateCancel, 19, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const std::string date = Field(kCtlInfoDate), altitude = Field(kCtlInfoAlt);
    int step = 0;
    const auto dateForm = [] {
      for (plat::WindowId w : plat::GetTopLevelWindows())
        if (w != OpenFormWindow && plat::GetDialogItem(w, kCtlDateZone)) return w;
      return plat::WindowId{0};
    };
    harness_->OnIdle([&] {
      const plat::WindowId form = dateForm();
      if (!form || step > 1 || harness_->input().pendingSteps() > 0) return false;
      if (step++ == 0) {
        SetActiveForm(form);
        SetListSelection(kCtlDateDayList, c.dayRow);
        plat::PostMessage(form, plat::msg::kCommand, plat::MakeCommandParam(kCtlDateDay, kCtlDateDayList));
      } else {
        plat::PostMessage(form, plat::msg::kCommand, plat::MakeCommandParam(c.finish));
      }
      return true;
    });
    plat::PostMessage(OpenFormWindow, kMsgFieldTapped, static_cast<uintptr_t>(c.field));
    harness_->RunUntil([&] { return step == 2 && !plat::IsModalDialogRunning(); });
    harness_->OnIdle({});
    Settle();
    EXPECT_EQ(step, 2) << "the date form ran and was finished";
    EXPECT_EQ(static_cast<uint32_t>(plat::GetControlId(OpenFormWindow)), kFormObjectInfo);
    EXPECT_EQ(CurrentDay, c.day);
    EXPECT_EQ(Field(kCtlInfoDate) == date, c.finish == kCtlDateCancel) << Field(kCtlInfoDate);
    EXPECT_EQ(Field(kCtlInfoAlt) == altitude, c.finish == kCtlDateCancel) << Field(kCtlInfoAlt);
    EXPECT_NE(Field(kCtlInfoDate).find(std::to_string(c.day)), std::string::npos) << Field(kCtlInfoDate);
  }
  Quit();
}

// On a taller screen the object list grows by what the screen gives beyond
// the design height; at the design size it keeps its height.
TEST_F(ObjectInfoForm, ObjectListGrowsOnTallerScreens) {
  int heights[2] = {};
  const struct {
    int h;
  } screens[] = {{320}, {400}};
  for (int i = 0; i < 2; ++i) {
    StartAt(240, screens[i].h, 96, 0);
    ASSERT_FALSE(HasFatalFailure());
    Show(kInfoTabMessier, 31);
    const plat::WindowId list = plat::GetDialogItem(OpenFormWindow, kCtlInfoObjectList);
    ASSERT_NE(list, plat::WindowId{0});
    const plat::Rect r = plat::GetWindowRect(list);
    heights[i] = r.height();
    EXPECT_LE(r.bottom, screens[i].h) << screens[i].h;
    Quit();
  }
  EXPECT_EQ(heights[1] - heights[0], 160);
}

}  // namespace

// A tab chosen in its popup opens on its first object: the Planets tab shows
// a planet at once, its name on the object popup and its place in the fields.
TEST_F(ObjectInfoForm, ATabOpensOnItsFirstObject) {
  StartAt(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  Show(kInfoTabMessier, 31);
  for (int tab : {kInfoTabPlanets, kInfoTabMessier}) {
    SCOPED_TRACE(tab);
    // The tab popup opened with the pen and its row chosen with the keys.
    const plat::WindowId trigger = Control(kCtlInfoTab);
    const plat::Rect r = plat::GetWindowRect(trigger);
    harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    bool chosen = false;
    Settle([&] {
      if (chosen || !PopupIsOpen(trigger) || harness_->input().pendingSteps() > 0) return;
      chosen = true;
      SetActiveForm(OpenFormWindow);
      const int from = GetListSelection(kCtlInfoTabList);
      for (int i = from; i < tab; ++i) harness_->input().Key(plat::key::kDown);
      for (int i = from; i > tab; --i) harness_->input().Key(plat::key::kUp);
      harness_->input().Key(plat::key::kReturn);
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(ObjectInfoState.tab, tab);
    EXPECT_EQ(ObjectInfoState.currentIndex, 1);
    EXPECT_EQ(ObjectInfoState.objectValid, 1);
    EXPECT_NE(Field(kCtlInfoRa), "");
    EXPECT_NE(std::string(ObjectInfoState.name), "");
  }
  Shot("planet_tab_first_object.png");
  Quit();
}

// Opened with no object chosen (the Finder tab before a find): empty fields
// and no picture, thumbnail or rating arrow; the next object shows them again.
TEST_F(ObjectInfoForm, NoObjectShowsNoPicture) {
  const struct {
    int w, h, dpi;
  } sizes[] = {{240, 320, 96}, {480, 640, 192}};
  for (const auto& sz : sizes)
    for (int night : {0, 1}) {
      SCOPED_TRACE(std::to_string(sz.w) + (night ? " night" : " day"));
      StartAt(sz.w, sz.h, sz.dpi, night);
      ASSERT_FALSE(HasFatalFailure());
      Show(kInfoTabFinder, 0);
      EXPECT_EQ(ObjectInfoState.objectValid, 0);
      EXPECT_EQ(Field(kCtlInfoRa), "");
      for (int id : {kCtlInfoThumbnail, kCtlInfoRating, kCtlInfoPicture})
        EXPECT_FALSE(plat::IsWindowVisible(Control(id))) << id;
      Shot("no_object_" + std::to_string(sz.w) + (night ? "_night" : "_day") + ".png");
      Show(kInfoTabMessier, 31);
      EXPECT_EQ(ObjectInfoState.objectValid, 1);
      for (int id : {kCtlInfoThumbnail, kCtlInfoRating}) EXPECT_TRUE(plat::IsWindowVisible(Control(id))) << id;
      Quit();
    }
}

// The Bright Stars tab's object list walks from the keys: a typed letter moves
// to the next star whose name starts with it, Return takes it.
TEST_F(ObjectInfoForm, TypedLetterFindsAStarInTheList) {
  StartAt(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  Show(kInfoTabBrightStars, 1);
  const plat::WindowId trigger = Control(kCtlInfoObject);
  const int vega = BrightStarIndex("Vega") - 1;
  ASSERT_GE(vega, 0);
  const plat::Rect r = plat::GetWindowRect(trigger);
  harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  int step = 0, marked = -1;
  Settle([&] {
    if (!PopupIsOpen(trigger) || harness_->input().pendingSteps() > 0 || step > 1) return;
    SetActiveForm(OpenFormWindow);
    if (step++ == 0) {
      // From the first row, "v" as often as names before Vega start with V.
      int before = 0;
      for (int i = 0; i < vega; ++i) {
        BrightStarRecord s{};
        if (GetBrightStarRecord(i, &s) && (s.Name[0] == 'V' || s.Name[0] == 'v')) ++before;
      }
      std::string typed(static_cast<size_t>(before + 1), 'v');
      harness_->input().Type(typed);
    } else {
      marked = GetListSelection(kCtlInfoObjectList);
      harness_->input().Key(plat::key::kReturn);
    }
  });
  EXPECT_EQ(marked, vega);
  EXPECT_EQ(ObjectInfoState.currentIndex, vega + 1);
  EXPECT_EQ(std::string(ObjectInfoState.name).rfind("Vega", 0), 0u) << ObjectInfoState.name;
  Quit();
}
