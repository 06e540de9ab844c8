// Form 2350 "FinderAssistant" in the running program, on the fixture's
// object files: the keypad, the two popups, "Find", "Sky" and the chart
// mode question, the panel, the description page and the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_set.h"
#include "catalog/constellations.h"
#include "catalog/default_stars.h"
#include "catalog/catalog_files.h"
#include "catalog/finder_form.h"
#include "catalog/named_lists.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "skyview/chart_time.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/surface.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "scope/lx200.h"
#include "services/scope_seam.h"
#include "resources/finder_template.h"
#include "resources/ids.h"
#include "shell/color_scheme.h"
#include "shell/control_blocks.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/catalog/deepsky_fixture.h"
#include "tests/support/fake_mount.h"
#include "tests/support/program_fixture.h"
#include "tools/ppcbuild/body_builder.h"
#include "tools/ppcbuild/ppc_writer.h"
#include "tests/support/reference_table.h"

namespace fs = std::filesystem;

namespace {

constexpr char kNoObjects[] =
    "Sorry, there is no object available from this catalog using your current object database.";

class FinderForm : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    const fs::path program = home_ / "program";
    ASSERT_EQ(BuildObjectFixture(program.string()), "");
    std::string log, error;
    ASSERT_TRUE(ppc::BuildDescriptionFile(std::string(ORV_TEST_DATA) + "/bodies/descriptions.txt",
                                          (program / "data").string(), log, error))
        << error;
    fs::create_directories(program / "img");
    fs::copy_file(std::string(ORV_SOURCE_DIR) + "/tests/app/data/obslog_shot.jpg", program / "img" / "M31.jpg");
    ResetObjectCatalogs(program.string());
  }
  void TearDown() override {
    Preferences.NightMode = 0;
    ApplyNightColors(0);
    ClearNamedLists();
    ProgramTest::TearDown();
  }

  // Starts the program and opens the finder as a caller does.
  void OpenOn(uint32_t caller, int code, plat::HarnessOptions options = {}) {
    StartQuietly(options);
    ASSERT_FALSE(HasFatalFailure());
    OpenFinder(caller, code);
    ASSERT_TRUE(RunUntilForm(kFormFinder));
    Settle();
    info_->clear();
  }
  bool Shown(int id) const { return plat::IsWindowVisible(Control(id)); }
  std::string Field(int id) const {
    char text[64] = "";
    ::GetField(id, text, sizeof text);
    return text;
  }
  void Digits(const char* digits) {
    for (const char* d = digits; *d; ++d) Tap(kCtlFinderDigit0 + (*d - '0'));
  }
  // A row chosen in a popup's list, as the popup reports it.
  void Choose(int trigger, int list, int row) {
    SelectListRow(Control(list), row);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(trigger, list));
    Settle();
  }
  int CatalogRow(int code) const {
    const plat::WindowId list = Control(kCtlFinderCatalogList);
    for (int row = 0; row < GetListRowCount(list); ++row)
      if (NarrowText(plat::ListViewText(list, row)) == CatalogCodeTable[code].LongName) return row;
    return -1;
  }
  // Pixels of the screen's rectangle that differ from the background.
  static int Drawn(const plat::Rect& r) {
    const plat::Surface& screen = plat::Screen();
    const plat::Pixel back = plat::ToPixel(GetBackColor());
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += screen.get(x, y) != back;
    return n;
  }
  std::string Shot(const std::string& name) const {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "finder";
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(harness_->SaveScreenshot(path)) << path;
    return path;
  }
};

// From the object information's meteor tab (a catalogue the popup does not
// offer): the first row, no objects, and the keypad says so until a
// catalogue is chosen.
TEST_F(FinderForm, FromTheMeteorTabTheFirstRowAndNoObjects) {
  OpenOn(kFormObjectInfo, kCatMeteorShower);
  EXPECT_EQ(Title(), "FinderAssistant");
  EXPECT_EQ(FinderState.catalogCode, 0);
  EXPECT_EQ(GetListSelection(kCtlFinderCatalogList), 0);
  EXPECT_EQ(GetListRowCount(Control(kCtlFinderObjectList)), 0);
  Tap(kCtlFinderDigit0 + 7);
  EXPECT_TRUE(Said(kNoObjects));
  EXPECT_EQ(FinderState.numberText, std::string());
  // Messier chosen: the digits are taken.
  Choose(kCtlFinderCatalog, kCtlFinderCatalogList, CatalogRow(kCatMessier));
  info_->clear();
  Digits("31");
  EXPECT_FALSE(Said(kNoObjects));
  EXPECT_EQ(Field(kCtlFinderNumber), "M31");
  EXPECT_EQ(Quit(), 0);
}

// The same catalogue chosen again keeps the entry; another one empties it
// and shows its prefix.
TEST_F(FinderForm, ChoosingACatalogue) {
  OpenOn(kFormMainMenu, kCatMessier);
  Digits("31");
  Tap(kCtlFinderFind);
  ASSERT_EQ(FinderState.found, 1);
  Choose(kCtlFinderCatalog, kCtlFinderCatalogList, CatalogRow(kCatMessier));
  EXPECT_EQ(FinderState.found, 1);
  EXPECT_STREQ(FinderState.numberText, "31");
  EXPECT_STREQ(SelectedObject.name, "M31");

  Choose(kCtlFinderCatalog, kCtlFinderCatalogList, CatalogRow(kCatCaldwell));
  EXPECT_EQ(FinderState.catalogCode, kCatCaldwell);
  EXPECT_EQ(FinderState.found, 0);
  EXPECT_STREQ(FinderState.numberText, "");
  EXPECT_STREQ(SelectedObject.name, "");
  EXPECT_EQ(SelectedObject.sourceIndex, -1);
  EXPECT_EQ(Field(kCtlFinderNumber), "C");
  EXPECT_EQ(GetListSelection(kCtlFinderObjectList), 0);  // the list starts over at its first row
  EXPECT_EQ(GetListRowCount(Control(kCtlFinderObjectList)), 109);
  EXPECT_FALSE(Shown(kCtlFinderCamera));
  // The star catalogues are typed into the number field.
  EXPECT_TRUE(Shown(kCtlFinderObject));
  EXPECT_FALSE(Shown(kCtlFinderNumber));
  EXPECT_EQ(Quit(), 0);
}

// A digit after a found object starts a new number.
TEST_F(FinderForm, ADigitAfterAFoundObjectStartsOver) {
  OpenOn(kFormMainMenu, kCatMessier);
  Digits("31");
  Tap(kCtlFinderFind);
  ASSERT_EQ(FinderState.found, 1);
  EXPECT_TRUE(Shown(kCtlFinderCamera));  // img/M31.jpg
  Digits("4");
  EXPECT_EQ(FinderState.found, 0);
  EXPECT_STREQ(FinderState.numberText, "4");
  EXPECT_EQ(Field(kCtlFinderNumber), "M4");
  EXPECT_FALSE(Shown(kCtlFinderCamera));
  EXPECT_EQ(Quit(), 0);
}

// "Sky" for an object below the horizon asks only where the chart would not
// show it; No keeps the finder and the mode, Yes turns to Whole Sky.
TEST_F(FinderForm, SkyBelowTheHorizon) {
  const struct {
    int mode;
    int answer;  // 0: not asked
    int modeAfter;
    uint32_t formAfter;
  } cases[] = {
      {1, plat::kIdNo, 1, kFormFinder},  {0, plat::kIdYes, 2, kFormSkyChart}, {3, plat::kIdNo, 3, kFormFinder},
      {2, 0, 2, kFormSkyChart},             {4, 0, 4, kFormSkyChart},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ResetProgramState();
    ResetObjectCatalogs((home_ / "program").string());
    OpenOn(kFormMainMenu, kCatMessier);
    ASSERT_FALSE(HasFatalFailure());
    Preferences.ChartType = c.mode;
    Digits("73");  // M73, at dec -12.6, is down at 21:00 in March
    Tap(kCtlFinderFind);
    ASSERT_EQ(FinderState.found, 1);
    ASSERT_LT(FinderPanel.altitude, 0);
    int asked = 0;
    auto previous = plat::SetMessageBoxScript([&](std::string_view text, std::string_view, uint32_t type) {
      asked += type == plat::mb::kYesNo && text.find("below horizon") != std::string_view::npos;
      return c.answer ? c.answer : plat::kIdYes;
    });
    Tap(kCtlFinderSky);
    plat::SetMessageBoxScript(previous);
    EXPECT_EQ(asked, c.answer ? 1 : 0);
    EXPECT_EQ(Preferences.ChartType, c.modeAfter);
    EXPECT_EQ(GetCurrentFormId(), c.formAfter);
    EXPECT_EQ(Quit(), 0);
  }
}

// "Goto" sends the object found to the simulated LX200, which slews to it;
// the finder stays open. Nothing typed and an object below the horizon are
// refused with a message, and the mount is left where it was.
TEST_F(FinderForm, GotoSlewsTheSimulatedMountToTheFoundObject) {
  OpenOn(kFormMainMenu, kCatMessier);
  const ProgramScopeServices services;
  Preferences.ScopeDrive = 5;  // LX200
  const int32_t simulationWas = SimulationFlag;
  SimulationFlag = 1;
  SimulatedMount = {};
  SimulatedMount.Ra = SimulatedMount.TargetRa = 3.0;
  SimulatedMount.Dec = SimulatedMount.TargetDec = 20.0;
  const auto mountAt = [](double* ra, double* dec) { return ScopeSeam.ScopeGetRaDec(ra, dec); };

  // Nothing typed: no object, no slew.
  Tap(kCtlFinderClear);
  info_->clear();
  Tap(kCtlFinderGoto);
  EXPECT_TRUE(Said("Sorry, no object was found."));
  EXPECT_EQ(SimulatedMount.TargetRa, 3.0);
  // M73 is down at this hour: refused.
  Digits("73");
  info_->clear();
  Tap(kCtlFinderGoto);
  EXPECT_TRUE(Said("This object is below the horizon"));
  EXPECT_EQ(SimulatedMount.TargetRa, 3.0);
  EXPECT_EQ(SimulatedMount.TargetDec, 20.0);

  // M31 (J2000 00h42m44s +41 16'): the target is its place of date, then the
  // mount reaches it as the clock runs.
  Tap(kCtlFinderClear);
  Digits("31");
  info_->clear();
  Tap(kCtlFinderGoto);
  // The scope control form follows the slew, as after the chart's goto (its
  // star field needs the whole star files, which this folder lacks).
  ASSERT_EQ(GetCurrentFormId(), kFormScopeControl);
  for (const auto& m : info_->messages())
    if (m.text1 != "Could not find orvinelle_constellation.ppc" && m.text1 != "Could not retrieve star record!")
      ADD_FAILURE() << m.text1 << " | " << m.text2;
  ASSERT_EQ(FinderState.found, 1);
  EXPECT_STREQ(SelectedObject.name, "M31");
  EXPECT_NEAR(SimulatedMount.TargetRa, 0.7123, 0.05);
  EXPECT_NEAR(SimulatedMount.TargetDec, 41.269, 0.5);
  double ra = 0, dec = 0;
  harness_->clock().Advance(30000);
  Settle();
  ASSERT_TRUE(mountAt(&ra, &dec));
  EXPECT_NEAR(ra, SimulatedMount.TargetRa, 1e-3);
  EXPECT_NEAR(dec, SimulatedMount.TargetDec, 1e-2);
  // Back from the scope control: the finder with M31 still found.
  plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCmdOk));
  ASSERT_TRUE(RunUntilForm(kFormFinder));
  Settle();
  EXPECT_EQ(FinderState.found, 1);
  EXPECT_STREQ(SelectedObject.name, "M31");

  SimulationFlag = simulationWas;
  SimulatedMount = {};
  Preferences.ScopeDrive = 0;
  EXPECT_EQ(Quit(), 0);
}

// A box raised by "Goto" (an object below the horizon; a mount whose port
// cannot be opened), once answered, leaves the finder as it stood: the
// screen is the same pixel for pixel, nothing of the box on the panel.
TEST_F(FinderForm, AGotoBoxLeavesTheFinderWhole) {
  const struct {
    const char* digits;
    const char* said;
  } cases[] = {
      {"83", "This object is below the horizon"},
      {"31", "Fail to open serial connection"},
  };
  const struct {
    const char* name;
    plat::HarnessOptions options;
  } sizes[] = {{"240x320", {240, 320, 96}}, {"480x640", {480, 640, 192}}};
  for (const auto& size : sizes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(size.name) + " M" + c.digits);
      ResetProgramState();
      ResetObjectCatalogs((home_ / "program").string());
      ::setenv("ORVINELLE_SERIAL", (home_ / "ttyUSB9").c_str(), 1);
      OpenOn(kFormMainMenu, kCatMessier, size.options);
      ASSERT_FALSE(HasFatalFailure());
      const int32_t simulationWas = SimulationFlag;
      SimulationFlag = 0;
      Preferences.ScopeDrive = 5;  // LX200
      Preferences.ScopePort = 1;
      Digits(c.digits);
      Tap(kCtlFinderFind);
      ASSERT_EQ(FinderState.found, 1);
      const plat::Surface before = plat::Screen();
      AnswerRealBoxes();
      Tap(kCtlFinderGoto);
      Settle();
      ASSERT_EQ(boxes_.size(), 1u);
      EXPECT_EQ(boxes_[0].text1, c.said);
      boxes_.clear();
      EXPECT_EQ(GetCurrentFormId(), kFormFinder);
      const plat::Surface& after = plat::Screen();
      // Every pixel but the two buttons pressed (the pen moves the focus).
      const plat::Rect find = plat::GetWindowRect(Control(kCtlFinderFind));
      const plat::Rect go = plat::GetWindowRect(Control(kCtlFinderGoto));
      const auto in = [](const plat::Rect& r, int x, int y) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      };
      int changed = 0;
      for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
          changed += !in(find, x, y) && !in(go, x, y) && after.get(x, y) != before.get(x, y);
      if (changed) Shot(std::string("goto_box_left_") + size.name + "_M" + c.digits + ".png");
      EXPECT_EQ(changed, 0);
      SimulationFlag = simulationWas;
      Preferences.ScopeDrive = 0;
      ::unsetenv("ORVINELLE_SERIAL");
      EXPECT_EQ(Quit(), 0);
    }
  }
}

// A pick from the object popup is shown on the panel and "Sky" finds it
// again: by the number the pick wrote (numbered lists) or by the row.
TEST_F(FinderForm, APopupPickThenSky) {
  const struct {
    int code, row;
    const char* name;
    double ra;  // hours, J2000.0
  } cases[] = {
      {kCatMessier, 30, "M31", 10.6848 / 15},
      {kCatConstellation, 0, "Andromedae", ConstellationTable[0].LabelRa / 1000.0},  // its label point
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgramState();
    ResetObjectCatalogs((home_ / "program").string());
    OpenOn(kFormMainMenu, c.code);
    ASSERT_FALSE(HasFatalFailure());
    Preferences.ChartType = 2;
    Choose(kCtlFinderObject, kCtlFinderObjectList, c.row);
    EXPECT_EQ(FinderState.found, 1);
    EXPECT_STREQ(SelectedObject.name, c.name);
    EXPECT_GT(Drawn(plat::Rect::FromSize(160, 91, 70, 12)), 0);  // the RA on the panel
    const ObjectRecord picked = SelectedObject.record;
    SelectedObject.record = ObjectRecord{};  // "Sky" searches again
    Tap(kCtlFinderSky);
    ASSERT_EQ(GetCurrentFormId(), kFormSkyChart);
    // The chart is centred on it and its list's current row is it.
    EXPECT_EQ(ChartTarget.Catalog, picked.Catalog);
    EXPECT_EQ(ChartTarget.Number, picked.Number);
    EXPECT_NEAR(ChartTarget.Ra, c.ra, 0.01);
    const SelectionListRecord& list = SelectionList;
    ASSERT_GE(list.currentRow, 0);
    ASSERT_LT(list.currentRow, list.shownCount);
    EXPECT_EQ(list.shownEntries[size_t(list.currentRow)]->ObjectNumber(), picked.Number);
    EXPECT_EQ(Quit(), 0);
  }
}

// Arcturus from the bright stars on 2026-12-15 21:00 UT, its default-star
// record carrying the Hipparcos proper motion: the place of date on the
// panel is ERFA's apparent place of the star moved to the date, within 1"
// (mended: the J2000 place was reduced unmoved, 54" north of it).
TEST_F(FinderForm, ArcturusAtItsPlaceOfDate) {
  const fs::path data = home_ / "program" / "data";
  ppc::RecordWriter star;
  star.I16(5340);  // HR
  star.I16(10);    // Bootes
  star.F32(14.261020f);
  star.F32(19.182408f);
  star.I16(-1);
  star.I16(12);
  star.I8(16);
  star.U8('a');
  star.I8(0);
  star.U8(0);
  star.F32(-1093.39f);
  star.F32(-2000.06f);
  star.I32(69673);
  star.Zeros(12);
  std::string error;
  ASSERT_TRUE(ppc::WriteCatalogFile((data / kDefaultStarFileName).string(), 44, star.bytes(), error)) << error;
  std::vector<uint8_t> names(40, 0);
  std::memcpy(names.data(), "Arcturus", 8);  // the first half of the file is read
  ASSERT_TRUE(ppc::WriteCatalogFile((data / kBrightStarFileName).string(), 20, names, error)) << error;
  ResetObjectCatalogs((home_ / "program").string());
  ForgetDefaultStars();
  OpenOn(kFormMainMenu, kCatBrightStars, {.start = {2026, 12, 15, 21, 0, 0}});
  ASSERT_FALSE(HasFatalFailure());
  ObserverSite.GmtOffset = 0;
  Preferences.Correction = kGeocentric;
  Choose(kCtlFinderObject, kCtlFinderObjectList, 0);
  ASSERT_EQ(FinderState.found, 1);
  EXPECT_STREQ(SelectedObject.name, "Arcturus");
  const ReferenceTable table("star_proper_motion.csv");
  const ReferenceTable::Row* ref = nullptr;
  for (const ReferenceTable::Row& r : table)
    if (r.text("star") == "Arcturus" && r("jd") == 2461390.375) ref = &r;
  ASSERT_NE(ref, nullptr);
  const double dRa = (FinderPanel.ra - (*ref)("app_ra_h")) * 15 * 3600 * std::cos((*ref)("app_dec_deg") * M_PI / 180);
  const double dDec = (FinderPanel.dec - (*ref)("app_dec_deg")) * 3600;
  EXPECT_LT(std::hypot(dRa, dDec), 1.0) << dRa << " " << dDec;
  Shot("arcturus_2026.png");
  EXPECT_EQ(Quit(), 0);
}

// The description page: none on a 240 x 320 screen; below y 240 (design) on
// a taller one.
TEST_F(FinderForm, TheDescriptionPageOnTallScreensOnly) {
  const struct {
    int w, h, dpi;
    bool described;
  } screens[] = {{240, 320, 96, false}, {480, 640, 192, true}, {240, 400, 96, true}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.h);
    ResetProgramState();
    ResetObjectCatalogs((home_ / "program").string());
    OpenOn(kFormMainMenu, kCatMessier, {s.w, s.h, s.dpi});
    ASSERT_FALSE(HasFatalFailure());
    Digits("31");
    Tap(kCtlFinderFind);
    ASSERT_EQ(FinderState.found, 1);
    const int top = 240 * s.dpi / 96;
    const int drawn = Drawn(plat::Rect::FromSize(0, top, s.w, s.h - top));
    if (s.described) {
      EXPECT_GT(drawn, 100);
    } else {
      EXPECT_EQ(drawn, 0);
    }
    EXPECT_EQ(Quit(), 0);
  }
}

// The help message and "Clear".
TEST_F(FinderForm, HelpAndClear) {
  OpenOn(kFormMainMenu, kCatMessier);
  Tap(kCtlFinderHelp);
  EXPECT_TRUE(Said("\x95 Select a catalog and type the object id,"));
  Digits("31");
  Tap(kCtlFinderFind);
  ASSERT_EQ(FinderState.found, 1);
  Tap(kCtlFinderClear);
  EXPECT_EQ(FinderState.found, 0);
  EXPECT_EQ(Field(kCtlFinderNumber), "");
  EXPECT_STREQ(FinderState.numberText, "");
  // Nothing found: "Sky" says so and stays.
  info_->clear();
  Tap(kCtlFinderSky);
  EXPECT_TRUE(Said("Sorry, no object was found."));
  EXPECT_EQ(GetCurrentFormId(), kFormFinder);
  EXPECT_EQ(Quit(), 0);
}

// "Ok" goes back to the caller; from the chart it shows the object there.
TEST_F(FinderForm, OkGoesBack) {
  OpenOn(kFormMainMenu, kCatMessier);
  Digits("31");
  Tap(kCtlFinderOk);
  EXPECT_EQ(GetCurrentFormId(), kFormMainMenu);
  EXPECT_EQ(SelectedObject.isSelected, 1);
  EXPECT_EQ(Quit(), 0);
}

TEST(MeteorShowerRating, ByActivityClass) {
  const struct {
    int activityClass;
    double rating;
  } cases[] = {{1, 3.0}, {2, 2.0}, {3, 1.5}, {4, 1.0}, {0, 0.0}, {5, 0.0}};
  for (const auto& c : cases) EXPECT_EQ(MeteorShowerRating(c.activityClass), c.rating) << c.activityClass;
}

// The finder's pictures as a user makes them: Messier, keys 3 and 1, "Find" (the panel
// of M31), then the camera opening M31.jpg over the whole screen, at three
// screen sizes by day and at night.
TEST_F(FinderForm, M31FoundAndItsPicture) {
  const struct {
    int w, h, dpi, night;
    const char* tag;
  } screens[] = {{240, 320, 96, 0, "240x320_day"},   {240, 320, 96, 2, "240x320_night"},
                 {480, 640, 192, 0, "480x640_day"},  {480, 640, 192, 2, "480x640_night"},
                 {320, 240, 96, 0, "320x240_day"},   {320, 240, 96, 2, "320x240_night"}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.tag);
    ResetProgramState();
    ResetObjectCatalogs((home_ / "program").string());
    StartQuietly({s.w, s.h, s.dpi});
    ASSERT_FALSE(HasFatalFailure());
    Preferences.NightMode = s.night;
    ApplyNightColors(s.night);
    OpenFinder(kFormMainMenu, kCatMessier);
    ASSERT_TRUE(RunUntilForm(kFormFinder));
    Settle();
    Digits("31");
    Tap(kCtlFinderFind);
    ASSERT_EQ(FinderState.found, 1);
    EXPECT_STREQ(SelectedObject.name, "M31");
    EXPECT_GT(FinderPanel.altitude, 0);
    EXPECT_TRUE(Shown(kCtlFinderCamera));
    Shot(std::string("m31_") + s.tag + ".png");

    info_->clear();
    bool pictured = false;
    const plat::Rect camera = plat::GetWindowRect(Control(kCtlFinderCamera));
    harness_->input().Tap((camera.left + camera.right) / 2, (camera.top + camera.bottom) / 2);
    harness_->OnIdle([&] {
      if (pictured || !plat::IsModalDialogRunning()) return false;
      pictured = true;
      Shot(std::string("m31_picture_") + s.tag + ".png");
      harness_->input().Tap(5, 100);
      return true;
    });
    harness_->RunUntil([&] { return pictured && !plat::IsModalDialogRunning(); });
    harness_->OnIdle({});
    Settle();
    EXPECT_TRUE(pictured);
    for (const auto& m : info_->messages()) ADD_FAILURE() << m.text1 << " | " << m.text2;
    EXPECT_EQ(GetCurrentFormId(), kFormFinder);
    EXPECT_EQ(FinderState.found, 1);
    EXPECT_EQ(Quit(), 0);
  }
}

}  // namespace

// The long object lists walk from the keys: a real tap opens the list with
// a scroll bar; Page Down moves by the rows shown, a typed letter to the next
// name starting with it, Escape keeps the row the trigger showed, Return
// takes the marked one. Shot with the list open at 240 x 320 and 480 x 640.
TEST_F(FinderForm, TheStarListWalksByPagesAndLetters) {
  // The bright star list the data build makes: about 400 names.
  const fs::path built = fs::path(ORV_BUILD_DIR) / "data" / kBrightStarFileName;
  ASSERT_TRUE(fs::exists(built)) << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
  fs::copy_file(built, home_ / "program" / "data" / kBrightStarFileName, fs::copy_options::overwrite_existing);
  for (const plat::HarnessOptions size : {plat::HarnessOptions{240, 320, 96}, plat::HarnessOptions{480, 640, 192}}) {
    SCOPED_TRACE(size.width);
    ResetProgramState();
    ForgetDefaultStars();  // the star count of an earlier run
    ResetObjectCatalogs((home_ / "program").string());
    OpenOn(kFormMainMenu, kCatBrightStars, size);
    ASSERT_FALSE(HasFatalFailure());
    const plat::WindowId trigger = Control(kCtlFinderObject), list = Control(kCtlFinderObjectList);
    const int rows = GetListRowCount(list);
    std::vector<std::string> names;
    for (int row = 0; row < rows; ++row) names.push_back(plat::ListViewText(list, row));
    ASSERT_GT(rows, 40) << "the bright stars";
    // The first row whose name starts with the letter after `from`.
    const auto next = [&](int from, char letter) {
      for (int i = 1; i <= rows; ++i) {
        const int row = (from + i) % rows;
        if (!names[size_t(row)].empty() && std::toupper(static_cast<unsigned char>(names[size_t(row)][0])) == letter)
          return row;
      }
      return -1;
    };
    const int shown = GetListSelection(kCtlFinderObjectList);
    const auto open = [&](const std::vector<std::function<void()>>& steps) {
      EXPECT_EQ(InOpenPopup(trigger, steps), steps.size());
    };
    // Page Down twice, then Escape: nothing is chosen.
    int page = 0, afterPages = -1;
    bool scrollBar = false;
    open({[&] {
            page = static_cast<int>(plat::SendMessage(list, plat::ctl::kLvGetPerPage));
            scrollBar = (plat::GetStyle(list) & plat::ctl::kVScroll) && rows > page;
            harness_->input().Key(plat::key::kPageDown);
            harness_->input().Key(plat::key::kPageDown);
          },
          [&] {
            afterPages = GetListSelection(kCtlFinderObjectList);
            harness_->input().Key(plat::key::kEscape);
          }});
    EXPECT_TRUE(scrollBar);
    EXPECT_EQ(page, 17);
    EXPECT_EQ(afterPages, std::min(std::max(shown, 0) + 2 * page, rows - 1));
    EXPECT_FALSE(PopupIsOpen(trigger));
    EXPECT_EQ(GetListSelection(kCtlFinderObjectList), shown);
    EXPECT_EQ(FinderState.found, 0);
    // "v" twice then Return: the second name starting with V is found.
    const int firstV = next(std::max(shown, 0), 'V');
    ASSERT_GE(firstV, 0);
    const int secondV = next(firstV, 'V');
    int typed = -1;
    open({[&] { harness_->input().Type("vv"); },
          [&] {
            typed = GetListSelection(kCtlFinderObjectList);
            Shot("star_list_" + std::to_string(size.width) + ".png");
            harness_->input().Key(plat::key::kReturn);
          }});
    EXPECT_EQ(typed, secondV);
    EXPECT_EQ(GetListSelection(kCtlFinderObjectList), secondV);
    EXPECT_EQ(FinderState.found, 1);
    EXPECT_EQ(SelectedObject.name, NarrowText(names[size_t(secondV)])) << names[size_t(secondV)];
    EXPECT_EQ(Quit(), 0);
  }
}

// Every catalogue the lookup takes by number is offered: NGC and IC on the
// keypad, HR and Hipparcos in the "ID:" field when the Card Catalog setting
// reaches their full files. NGC 7000 and HIP 32349 (Sirius, HR 2491) are
// found by their numbers.
TEST_F(FinderForm, NumberCataloguesAreOffered) {
  for (const char* file :
       {"orvinelle_hr.ppc", "orvinelle_hr_idx.ppc", "orvinelle_hip_16k.ppc", "orvinelle_hip_110k.ppc",
        "orvinelle_hip_110k_idx.ppc"}) {
    const fs::path built = fs::path(ORV_BUILD_DIR) / "data" / file;
    ASSERT_TRUE(fs::exists(built)) << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
    fs::copy_file(built, home_ / "program" / "data" / file, fs::copy_options::overwrite_existing);
  }
  const auto openWith = [&](int cardCatalog) {
    StartQuietly();
    Preferences.CardCatalog = cardCatalog;
    OpenFinder(kFormMainMenu, kCatMessier);
    ASSERT_TRUE(RunUntilForm(kFormFinder));
    Settle();
  };
  // With the Hipparcos file of 16000 stars Hipparcos numbers are not offered.
  openWith(1);
  EXPECT_GE(CatalogRow(kCatHr), 0);
  EXPECT_LT(CatalogRow(kCatHipparcos), 0);
  Quit();
  harness_.reset();
  ResetProgramState();
  ResetObjectCatalogs((home_ / "program").string());
  openWith(4);  // the full Hipparcos file
  ASSERT_FALSE(HasFatalFailure());
  for (int code : {kCatNgc, kCatIc, kCatHr, kCatHipparcos}) EXPECT_GE(CatalogRow(code), 0) << code;
  EXPECT_LT(CatalogRow(kCatTycho), 0) << "no Tycho file is set";

  Choose(kCtlFinderCatalog, kCtlFinderCatalogList, CatalogRow(kCatNgc));
  Digits("7000");
  Tap(kCtlFinderFind);
  EXPECT_EQ(FinderState.found, 1);
  EXPECT_EQ(SelectedObject.record.Catalog, static_cast<uint32_t>(kCatNgc));
  EXPECT_EQ(SelectedObject.record.Number, 7000);

  struct Star {
    int code;
    const char* number;
  };
  for (const Star& s : {Star{kCatHipparcos, "32349"}, Star{kCatHr, "2491"}}) {
    SCOPED_TRACE(s.number);
    Choose(kCtlFinderCatalog, kCtlFinderCatalogList, CatalogRow(s.code));
    EXPECT_TRUE(Shown(kCtlFinderNumber));
    Digits(s.number);
    Tap(kCtlFinderFind);
    EXPECT_EQ(FinderState.found, 1) << Field(kCtlFinderNumber) << " " << FinderState.numberText << " "
                                    << (info_->messages().empty() ? "" : info_->messages().back().text1);
    EXPECT_NEAR(SelectedObject.record.Ra, 6.752, 0.01);   // Sirius, hours
    EXPECT_NEAR(SelectedObject.record.Dec, -16.72, 0.05);  // degrees
  }
  EXPECT_EQ(Quit(), 0);
}
