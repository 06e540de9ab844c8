// The object the user chose on the sky chart is the one the program shows,
// points the telescope at and keeps, whatever the user does in between: a
// pan by a held key or a drag, a zoom, a view switch, the Position input left
// without Ok, a return from the object information, the compass chart or the
// scope control, the list's filter switched between picks. Roads through the
// running program over the built catalogue files, at 240 x 320 and 480 x 640,
// on a fresh and on the filled user folder (tests/monkey/home), with an LX200
// served by mountsim on a pseudo-terminal. What each road is checked by: the
// object information's name and place, the goto's target bytes, the compass
// chart's object and altitude, the popup's row, and the list entry the chart
// added, byte for byte after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "catalog/catalog_lookup.h"
#include "catalog/constellations.h"
#include "catalog/default_stars.h"
#include "catalog/feature_records.h"
#include "catalog/list_files.h"
#include "catalog/list_manager_form.h"
#include "catalog/object_info_state.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "skyview/chart_state.h"
#include "skyview/chart_view.h"
#include "skyview/star_field_labels.h"
#include "chart/compass_chart_form.h"
#include "compute/calendar.h"
#include "platform/controls.h"
#include "platform/core/files.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/compass_chart_template.h"
#include "resources/finder_template.h"
#include "resources/ids.h"
#include "resources/list_manager_template.h"
#include "resources/memo_template.h"
#include "resources/night_tripper_template.h"
#include "resources/object_info_template.h"
#include "resources/scope_control_template.h"
#include "resources/sky_chart_template.h"
#include "shell/color_scheme.h"
#include "shell/control_blocks.h"
#include "shell/display_scale.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/field_value.h"
#include "tests/support/program_fixture.h"
#include "tests/support/screen_pixels.h"
#include "tools/mountsim/mountsim.h"

namespace fs = std::filesystem;

namespace {

// J2000 places, hours and degrees: stars of the Bright Star Catalogue (5th
// revised edition), objects of OpenNGC.
struct Reference {
  const char* name;
  double ra, dec;
  const char* designation = "";  // a bright star's HR number, as the information may name it
};
constexpr Reference k1Lac{"1 Lac", 22.2662, 37.7489, "HR8498"};
constexpr Reference k6Lac{"6 Lac", 22.5081, 43.1233, "HR8579"};
constexpr Reference kM13{"M13", 250.42346 / 15, 36.46131};   // NGC 6205
constexpr Reference kM9{"M9", 259.79908 / 15, -18.51625};    // NGC 6333
constexpr Reference kM21{"M21", 271.05604 / 15, -22.49006};  // NGC 6531
constexpr Reference kM15{"M15", 322.49325 / 15, 12.16683};   // NGC 7078

struct Size {
  const char* name;
  int width, height, dpi;
};
constexpr Size k240{"240x320", 240, 320, 96};
constexpr Size k480{"480x640", 480, 640, 192};

// Bytes of a list entry that a list file keeps as the chart added them: the
// name, number, codes and place, sizes and magnitude (the direction and the
// screen fields are the chart's own).
std::string KeptBytes(const SelectionEntry& e) {
  return std::string(reinterpret_cast<const char*>(e.bytes), 36) +
         std::string(reinterpret_cast<const char*>(e.bytes) + 48, 12);
}

int EntryNamed(const char* name) {
  const SelectionListRecord& l = SelectionList;
  for (int i = 0; i < l.entryCount; ++i)
    if (std::strncmp(l.entries[size_t(i)].Name(), name, 14) == 0) return i;
  return -1;
}

// A J2000 place precessed to the start of `year` (Meeus, Astronomical
// Algorithms, 21.2 and 21.4): hours and degrees.
Reference OfDate(const Reference& r, int year) {
  constexpr double d = 0.017453292519943295, s = d / 3600;
  const double t = (year - 2000) / 100.0;
  const double zeta = (2306.2181 * t + 0.30188 * t * t + 0.017998 * t * t * t) * s;
  const double z = (2306.2181 * t + 1.09468 * t * t + 0.018203 * t * t * t) * s;
  const double theta = (2004.3109 * t - 0.42665 * t * t - 0.041833 * t * t * t) * s;
  const double ra = r.ra * 15 * d, dec = r.dec * d;
  const double a = std::cos(dec) * std::sin(ra + zeta);
  const double b = std::cos(theta) * std::cos(dec) * std::cos(ra + zeta) - std::sin(theta) * std::sin(dec);
  const double c = std::sin(theta) * std::cos(dec) * std::cos(ra + zeta) + std::cos(theta) * std::sin(dec);
  const double ra2 = std::remainder(std::atan2(a, b) + z, 2 * M_PI);
  return {r.name, (ra2 < 0 ? ra2 + 2 * M_PI : ra2) / d / 15, std::asin(c) / d, r.designation};
}

// Degrees between two places given in hours and degrees.
double Separation(double ra1, double dec1, double ra2, double dec2) {
  constexpr double d = 0.017453292519943295;
  const double c = std::sin(dec1 * d) * std::sin(dec2 * d) +
                   std::cos(dec1 * d) * std::cos(dec2 * d) * std::cos((ra1 - ra2) * 15 * d);
  return std::acos(std::fmax(-1.0, std::fmin(1.0, c))) / d;
}

// The last place an LX200 was sent: ":Sr HH:MM:SS#" and ":Sd sDD*MM:SS#".
bool LastGotoPlace(const std::string& bytes, double* ra, double* dec) {
  const size_t r = bytes.rfind(":Sr"), d = bytes.rfind(":Sd");
  if (r == std::string::npos || d == std::string::npos) return false;
  *ra = SexagesimalFieldValue(bytes.substr(r + 3, bytes.find('#', r) - r - 3));
  *dec = SexagesimalFieldValue(bytes.substr(d + 3, bytes.find('#', d) - d - 3));
  return true;
}

// Mars's and Jupiter's places of the user-line roads' moment (PyEphem's,
// tests/data/data/user_line_bodies.csv: name, hours, degrees), by name.
std::map<std::string, std::pair<double, double>> UserLineBodies() {
  std::map<std::string, std::pair<double, double>> bodies;
  std::ifstream in(std::string(ORV_TEST_DATA) + "/user_line_bodies.csv");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t a = line.find(','), b = line.find(',', a + 1);
    bodies[line.substr(0, a)] = {std::stod(line.substr(a + 1, b - a - 1)), std::stod(line.substr(b + 1))};
  }
  return bodies;
}

// The object information's name up to a comma ("M13, NGC6205"), the blank
// prefix of the bodies' catalogue left out.
std::string InformationName() {
  std::string name = ObjectInfoState.name;
  name = name.substr(0, name.find(','));
  return name.substr(std::min(name.find_first_not_of(' '), name.size()));
}

class ChosenObjectRoad : public ProgramTest {
 protected:
  void TearDown() override {
    ::unsetenv("ORVINELLE_SERIAL");
    ProgramTest::TearDown();
  }

  // The program over the build folder's catalogues at `size`, its device
  // clock at `clock`, the LX200 on the mount's pseudo-terminal as its drive.
  void StartRoad(const Size& size, plat::DateTime clock, bool filledHome) {
    const fs::path built = fs::path(ORV_BUILD_DIR) / "data";
    if (!fs::exists(built / "orvinelle_default_stars.ppc")) GTEST_SKIP() << "run scripts/build-data.sh first";
    if (filledHome) fs::copy(fs::path(ORV_SOURCE_DIR) / "tests/monkey/home", home_, fs::copy_options::recursive);
    size_ = size;
    clock_ = clock;
    Restart();
  }
  // A home holding only a user catalogue of `lines` (each ending in a
  // newline), the program started on it at the user-line roads' moment.
  void StartWithUserCatalog(const Size& size, const std::string& lines) {
    ResetProgramState();
    fs::remove_all(home_);
    fs::create_directories(home_ / "usercatalogs");
    std::ofstream(home_ / "usercatalogs" / "orvinelle_user_catalog.pdb", std::ios::binary) << lines;
    StartRoad(size, {2026, 12, 15, 21, 30, 0}, false);
  }
  void Restart() {
    ::setenv("ORVINELLE_SERIAL", mount_.path().c_str(), 1);
    plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
    plat::HarnessOptions options{size_.width, size_.height, size_.dpi};
    options.start = clock_;
    Start(options, /*noSimulation=*/true);
    ASSERT_FALSE(HasFatalFailure());
    Settle();
    messages_ = info_->messages();
    info_->clear();
    Preferences.ScopeDrive = 5;  // LX200
    Preferences.ScopePort = 1;
  }
  // Script steps as the program's --script takes them, design pixels times
  // the screen's scale unless `pixels`.
  // "star HR" taps the chart where it drew that bright star.
  void Steps(const std::vector<std::string>& lines) {
    for (std::string line : lines) {
      if (line.rfind("star ", 0) == 0) line = StarTap(std::stoi(line.substr(5)));
      std::string error;
      ASSERT_TRUE(harness_->input().ParseScriptLine(line, &error)) << error;
    }
    Settle();
  }
  std::string StarTap(int hr) const {
    for (const DefaultStarRecord& s : DefaultStarList) {
      if (s.Hr != hr) continue;
      EXPECT_EQ(s.Flag, 0) << "HR " << hr << " is not on the chart";
      const ChartRect& r = ChartFrame.chartRect;
      return Preferences.ChartType >= 2 ? TapLine(s.X + r.x, s.Y + r.y) : TapLine(s.X, s.Y);
    }
    ADD_FAILURE() << "no HR " << hr;
    return "wait 0";
  }
  void ToForm(uint32_t form, const std::function<void()>& act) {
    act();
    if (GetCurrentFormId() != form) {
      ASSERT_TRUE(RunUntilForm(form)) << form;
    }
    Settle();
  }
  int Scale() const { return size_.width / 240; }
  // A tap a third into a list's row, the row scrolled into view first.
  void TapRow(int list, int row) {
    const plat::WindowId l = Control(list);
    MakeListRowVisible(l, row);
    const plat::Rect r = plat::ListViewRowRect(l, row);
    const plat::Point at = plat::ClientToScreen(l, {r.left + r.width() / 3, (r.top + r.bottom) / 2});
    harness_->input().Tap(at.x, at.y);
    Settle();
  }
  std::string Text(int id) const { return plat::GetDialogItemText(OpenFormWindow, id); }
  // What the chart's object popup shows: the text its trigger draws.
  std::string PopupLabel() const {
    DrawnTexts drawn;
    const plat::WindowId trigger = Control(kCtlChartObjects);
    plat::InvalidateRect(trigger, nullptr, true);
    plat::UpdateWindow(trigger);
    std::string text = drawn.draws().empty() ? "" : plat::U32ToUtf8(drawn.draws().back().text);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  // The object information opened from the chart's "?" and left with its
  // back arrow: its name and place must be the reference's.
  void ObjectInfoShows(const Reference& r) {
    SCOPED_TRACE("object information");
    ToForm(kFormObjectInfo, [&] { Tap(kCtlChartInfo); });
    // "M13, NGC6205": the list's name first.
    const std::string name = ObjectInfoState.name, first = name.substr(0, name.find(','));
    EXPECT_TRUE(first == r.name || first == r.designation) << name;
    const double ra = SexagesimalFieldValue(Text(kCtlInfoRa)), dec = SexagesimalFieldValue(Text(kCtlInfoDec));
    const Reference now = OfDate(r, clock_.year);
    EXPECT_LT(Separation(ra, dec, now.ra, now.dec), 0.05) << Text(kCtlInfoRa) << " " << Text(kCtlInfoDec);
    infoAltitude_ = SexagesimalFieldValue(Text(kCtlInfoAlt));
    ToForm(kFormSkyChart, [&] { Tap(kCtlInfoBack); });
  }
  // The object information from "?" on a point of the sky: its place, of
  // date; back to the chart.
  void InfoShowsThePoint(const Reference& point) {
    SCOPED_TRACE(std::string("object information of point ") + point.name);
    ToForm(kFormObjectInfo, [&] { Tap(kCtlChartInfo); });
    const Reference now = OfDate(point, clock_.year);
    EXPECT_LT(Separation(SexagesimalFieldValue(Text(kCtlInfoRa)), SexagesimalFieldValue(Text(kCtlInfoDec)), now.ra,
                         now.dec),
              0.05)
        << Text(kCtlInfoRa) << " " << Text(kCtlInfoDec) << " " << ObjectInfoState.name;
    ToForm(kFormSkyChart, [&] { Tap(kCtlInfoBack); });
  }
  // The compass chart from the chart's compass corner and back.
  void CompassShows(const Reference& r) {
    SCOPED_TRACE("compass chart");
    const int s = Scale();
    ToForm(kFormCompassChart, [&] { Steps({TapLine(10 * s, size_.height - 20 * s)}); });
    EXPECT_STREQ(CompassObject.name, r.name);
    EXPECT_LT(Separation(CompassObject.ra, CompassObject.dec, r.ra, r.dec), 0.05);
    EXPECT_NEAR(CompassPaint.altitude[2], infoAltitude_, 0.5) << "the object information said";
    ToForm(kFormSkyChart, [&] { Tap(kCtlCompassBack); });
  }
  // "Goto Object" from the chart's telescope menu, or its goto icon: the
  // place the mount was sent to, then the scope control's Ok.
  void GotoSends(const Reference& r, bool icon) {
    SCOPED_TRACE(icon ? "goto icon" : "Goto Object");
    const size_t before = mount_.received().size();
    if (icon)
      Tap(kCtlChartGoto);
    else
      ASSERT_TRUE(ChooseInPopup(kCtlChartScope, kCtlChartScopeList, 2));
    double ra = 0, dec = 0;
    for (int i = 0; i < 6000 && !LastGotoPlace(mount_.received().substr(before), &ra, &dec); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(LastGotoPlace(mount_.received().substr(before), &ra, &dec)) << mount_.received().substr(before);
    // Of date, with refraction.
    const Reference now = OfDate(r, clock_.year);
    EXPECT_LT(Separation(ra, dec, now.ra, now.dec), 0.1) << ra << " " << dec;
    // The scope control follows the slew until the mount settles.
    const uint64_t start = harness_->clock().Ticks();
    harness_->RunUntil([&] {
      return (GetCurrentFormId() == kFormScopeControl && plat::IsWindowVisible(Control(kCtlScopeOk))) ||
             harness_->clock().Ticks() - start > 60000;
    });
    ASSERT_EQ(GetCurrentFormId(), kFormScopeControl);
    ToForm(kFormSkyChart, [&] { Tap(kCtlScopeOk); });
  }
  // The place last sent to the mount since byte `before` (the simulator
  // reads on a thread of its own: waited for a minute at most): false when
  // none.
  bool SentSince(size_t before, double* ra, double* dec) {
    for (int i = 0; i < 6000 && !LastGotoPlace(mount_.received().substr(before), ra, dec); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return LastGotoPlace(mount_.received().substr(before), ra, dec);
  }
  // The scope control a goto opened, left with Ok once the mount settles.
  void CloseScopeControl() {
    const uint64_t start = harness_->clock().Ticks();
    harness_->RunUntil([&] {
      return (GetCurrentFormId() == kFormScopeControl && plat::IsWindowVisible(Control(kCtlScopeOk))) ||
             harness_->clock().Ticks() - start > 60000;
    });
    ASSERT_EQ(GetCurrentFormId(), kFormScopeControl);
    ToForm(kFormSkyChart, [&] { Tap(kCtlScopeOk); });
  }
  static std::string TapLine(int x, int y) { return "tap " + std::to_string(x) + " " + std::to_string(y); }
  // A fresh program on a fresh user folder.
  void FreshRoad(const Size& size, plat::DateTime clock) {
    ResetProgramState();
    fs::remove_all(home_);
    StartRoad(size, clock, false);
  }
  // A fresh program at `size` and `clock`: the chart in Whole Sky, back to
  // the main menu, then "M" (tonight's Messier list on the chart).
  void MessierListInWholeSky(const Size& size, plat::DateTime clock) {
    FreshRoad(size, clock);
    if (IsSkipped()) return;
    ASSERT_FALSE(HasFatalFailure());
    ToForm(kFormSkyChart, [&] { Press(kCtlMainMenuSky); });
    ASSERT_TRUE(ChooseInPopup(kCtlChartSettings, kCtlChartSettingsList, 7));
    ToForm(kFormMainMenu, [&] { Tap(kCtlChartBack); });
    ToForm(kFormSkyChart, [&] { Press(kCtlMainMenuMessier); });
  }
  // A fresh program at `size` and `clock`, the chart opened by `open`, a
  // star tapped by `star`: the chosen object must be `chosen`.
  void TapStarOnChart(const Size& size, plat::DateTime clock, const std::vector<std::string>& open,
                      const std::vector<std::string>& star, const Reference& chosen) {
    ResetProgramState();
    fs::remove_all(home_);
    StartRoad(size, clock, false);
    if (IsSkipped()) return;
    ASSERT_FALSE(HasFatalFailure());
    Steps(open);
    ASSERT_EQ(GetCurrentFormId(), kFormSkyChart);
    Steps(star);
    ASSERT_EQ(ChartTarget.Name, std::string(chosen.name));
  }
  // The popup's row showing that name, or -1.
  static int ShownRowNamed(const char* name) {
    for (int r = 0; r < SelectionList.shownCount; ++r)
      if (ShownSelectionName(r) == name) return r;
    return -1;
  }

  mountsim::PtyServer mount_{{.slewDegPerSec = 3000.0}};
  Size size_ = k240;
  plat::DateTime clock_{};
  double infoAltitude_ = 0;
  std::vector<InfoRecorder::Message> messages_;  // what the last start said
};

// A star tapped on the chart, then the chart moved away from it: the chosen
// star stays the one the user tapped, and the list keeps its last entry.
TEST_F(ChosenObjectRoad, MovingTheChartAwayKeepsTheTappedStar) {
  // The RA/Dec button's dialog left with Cancel, after ms.
  const auto positionInput = [this](int ms) {
    const plat::Rect b = plat::GetWindowRect(Control(kCtlChartInputRaDec));
    const int s = Scale();
    Steps({TapLine((b.left + b.right) / 2, (b.top + b.bottom) / 2), "wait " + std::to_string(ms),
           TapLine(219 * s, 80 * s)});
  };
  // "SkyChart Control": the chart follows the mount, which stands off the
  // chart (below the horizon, RA 12 h, Dec -30), a few of its polls.
  const auto followScope = [this] {
    mount_.WithMount([](mountsim::Lx200Mount& m) { m.SetPosition(12.0, -30.0); });
    ASSERT_TRUE(ChooseInPopup(kCtlChartScope, kCtlChartScopeList, 5));
    Steps({"wait 3000"});
    EXPECT_EQ(ChartViewCentre.panned, 1) << "the view follows the mount";
    ASSERT_TRUE(ChooseInPopup(kCtlChartScope, kCtlChartScopeList, 5));
  };
  const auto zoomAndViews = [this] {
    ASSERT_TRUE(ChooseInPopup(kCtlChartZoom, kCtlChartZoomList, 8));
    for (int row : {5, 6, 9, 7}) ASSERT_TRUE(ChooseInPopup(kCtlChartSettings, kCtlChartSettingsList, row));
  };
  struct Road {
    const char* what;
    Size size;
    plat::DateTime clock;
    bool filledHome;
    std::vector<std::string> open, star;  // to the chart, a tap on a star
    Reference chosen;
    std::function<void()> away;           // what moves the chart away from it
  };
  const plat::DateTime december{2026, 12, 15, 21, 30, 0};
  // The main menu's "C" (the Caldwell list on the chart) and a star.
  const std::vector<std::string> c480{"tap 410 494"}, c240{"tap 205 247"};
  const std::vector<std::string> star480{"tap 76 308"}, star240{"tap 47 148"};
  // A pan: the view moves away from the star.
  const auto pan = [this](const char* line) {
    Steps({line});
    EXPECT_EQ(ChartViewCentre.panned, 1) << "the view moved";
  };
  // Up held for 47 steps of the pan, five reads a step: to the view's pole.
  const auto heldPan = [&] {
    pan("hold up 235");
    EXPECT_FLOAT_EQ(ChartViewCentre.latitude, -90.0f);
  };
  const std::vector<Road> roads = {
      {"held key", k480, december, false, c480, star480, k1Lac, heldPan},
      {"held key", k240, december, false, c240, star240, k6Lac, heldPan},
      {"drag", k480, december, false, c480, star480, k1Lac, [&] { pan("drag 240 400 120 240 20"); }},
      {"drag", k240, december, false, c240, star240, k6Lac, [&] { pan("drag 120 200 60 120 20"); }},
      {"Position input", k480, december, false, c480, star480, k1Lac, [&] { positionInput(0); }},
      {"Position input", k240, december, false, c240, star240, k6Lac, [&] { positionInput(0); }},
      {"zoom and views", k480, december, false, c480, star480, k1Lac, zoomAndViews},
      {"scope followed", k480, december, false, c480, star480, k1Lac, followScope},
      {"scope followed", k240, december, false, c240, star240, k6Lac, followScope},
      {"zoom and views", k240, december, false, c240, star240, k6Lac, zoomAndViews},
      // Tools -> SkyChart on the filled folder, 61 Leo where the chart drew
      // it, then the Position input left with Cancel after a while.
      {"Position input, filled folder", k480, {1915, 5, 20, 21, 9, 44}, true, {}, {"star 4299"},
       {"61 Leo", 11.0305, -2.4847, "HR4299"}, [&] { positionInput(47115); }},
      {"Position input, filled folder", k240, {1915, 5, 20, 21, 9, 44}, true, {}, {"star 4299"},
       {"61 Leo", 11.0305, -2.4847, "HR4299"}, [&] { positionInput(47115); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(std::string(road.what) + " " + road.size.name);
    ResetProgramState();
    fs::remove_all(home_);
    StartRoad(road.size, road.clock, road.filledHome);
    if (IsSkipped()) return;
    ASSERT_FALSE(HasFatalFailure());
    if (road.open.empty())
      ToForm(kFormSkyChart, [&] { Command(kCmdSkyChart); });
    else
      Steps(road.open);
    ASSERT_EQ(GetCurrentFormId(), kFormSkyChart);
    ASSERT_GT(SelectionList.entryCount, 0);
    const std::string last = KeptBytes(SelectionList.entries[size_t(SelectionList.entryCount - 1)]);
    Steps(road.star);
    ASSERT_FALSE(HasFatalFailure());
    const int added = EntryNamed(road.chosen.name);
    ASSERT_GE(added, 0) << "the tap chose " << ChartTarget.Name;
    const std::string kept = KeptBytes(SelectionList.entries[size_t(added)]);
    road.away();
    ASSERT_EQ(GetCurrentFormId(), kFormSkyChart);
    ObjectInfoShows(road.chosen);
    CompassShows(road.chosen);
    GotoSends(road.chosen, false);
    EXPECT_EQ(Quit(), 0);

    Restart();
    ASSERT_FALSE(HasFatalFailure());
    for (const auto& m : messages_) ADD_FAILURE() << "the next start said " << m.text1 << " " << m.text2;
    const int again = EntryNamed(road.chosen.name);
    EXPECT_GE(again, 0);
    if (again >= 0) {
      EXPECT_EQ(KeptBytes(SelectionList.entries[size_t(again)]), kept);
    }
    bool lastKept = false;
    for (int i = 0; i < SelectionList.entryCount; ++i) lastKept |= KeptBytes(SelectionList.entries[size_t(i)]) == last;
    EXPECT_TRUE(lastKept) << "the list's last entry was written over";
    EXPECT_EQ(Quit(), 0);
  }
}

// The azimuth (from north through east) and altitude, degrees, of a place
// of date (hours, degrees) seen from the program's site at a local time: the
// sidereal time by the IAU 1982 GMST formula, no refraction (Meeus 13.5, 13.6).
struct Horizontal {
  double azimuth, altitude;
};
// The local sidereal time, degrees.
double LocalSiderealDegrees(const plat::DateTime& t) {
  int y = t.year, m = t.month;
  if (m <= 2) --y, m += 12;
  const int a = y / 100, b = 2 - a + a / 4;
  const double ut = t.hour + t.minute / 60.0 + t.second / 3600.0 - ObserverSite.GmtOffset / 60.0;
  const double jd = std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + t.day + b - 1524.5 + ut / 24;
  const double T = (jd - 2451545.0) / 36525;
  const double gmst = 280.46061837 + 360.98564736629 * (jd - 2451545.0) + 0.000387933 * T * T;
  return gmst - ObserverSite.Longitude;  // longitude west positive
}
Horizontal HorizontalAt(const Reference& place, const plat::DateTime& t) {
  constexpr double d = 0.017453292519943295;
  const double hourAngle = (LocalSiderealDegrees(t) - place.ra * 15) * d;
  const double lat = ObserverSite.Latitude * d, dec = place.dec * d;
  const double altitude = std::asin(std::sin(lat) * std::sin(dec) + std::cos(lat) * std::cos(dec) * std::cos(hourAngle));
  // Meeus counts the azimuth from the south, westwards.
  const double south = std::atan2(std::sin(hourAngle), std::cos(hourAngle) * std::sin(lat) - std::tan(dec) * std::cos(lat));
  return {std::fmod(south / d + 540.0, 360.0), altitude / d};
}
double AltitudeAt(const Reference& place, const plat::DateTime& t) { return HorizontalAt(place, t).altitude; }

// What the chart's bottom lines last said: the coordinates line and the
// indicator's altitude ("38\xB0" drawn before it).
struct BottomLines {
  std::string coordinates, altitude;
};
BottomLines LastBottomLines(const DrawnTexts& drawn) {
  BottomLines lines;
  const auto& draws = drawn.draws();
  size_t k = draws.size();
  while (k-- > 0) {
    const std::string t = plat::U32ToUtf8(draws[k].text);
    if (t.size() > 9 && t[2] == 'h' && t[5] == 'm') {
      lines.coordinates = t;
      break;
    }
  }
  // The indicator draws the azimuth, then the altitude, then the date line.
  for (size_t i = k; i-- > 0 && lines.altitude.empty();) {
    const std::string t = plat::U32ToUtf8(draws[i].text);
    if (t.size() > 2 && t.compare(t.size() - 2, 2, "\xC2\xB0") == 0) lines.altitude = t;
  }
  return lines;
}

// A star tapped in the Whole Sky, then the view moved: the marker stays on
// the star while it is on the field, and the bottom lines under its name
// give the star's place and altitude, on the field or off it.
TEST_F(ChosenObjectRoad, MarkAndBottomLinesStayWithTheChosenStar) {
  const plat::DateTime december{2026, 12, 15, 21, 30, 0};
  struct Road {
    Size size;
    std::vector<std::string> open, star;
    Reference chosen;
    std::string nearPan, farPan;  // the star still on the field; off it
  };
  // Held Up pans a step every five reads: 8 steps, and 47 to the view's pole.
  const std::vector<Road> roads = {
      {k480, {"tap 410 494"}, {"tap 76 308"}, k1Lac, "hold up 40", "hold up 235"},
      {k240, {"tap 205 247"}, {"tap 47 148"}, k6Lac, "hold up 40", "hold up 235"},
      {k480, {"tap 410 494"}, {"tap 76 308"}, k1Lac, "drag 240 400 250 380 4", "drag 240 400 120 240 20"},
      {k240, {"tap 205 247"}, {"tap 47 148"}, k6Lac, "drag 120 200 125 190 4", "drag 120 200 60 120 20"},
  };
  fs::create_directories(fs::path(ORV_BUILD_DIR) / "screenshots");
  for (const Road& road : roads) {
    SCOPED_TRACE(road.nearPan + " " + road.size.name);
    TapStarOnChart(road.size, december, road.open, road.star, road.chosen);
    if (IsSkipped()) return;
    ASSERT_FALSE(HasFatalFailure());
    const double altitude = AltitudeAt(OfDate(road.chosen, december.year), december);
    for (const bool onField : {true, false}) {
      SCOPED_TRACE(onField ? "on the field" : "off the field");
      DrawnTexts drawn;
      Steps({onField ? road.nearPan : road.farPan});
      ASSERT_EQ(ChartViewCentre.panned, 1) << "the view moved";
      ASSERT_EQ(ChartTarget.Name, std::string(road.chosen.name));
      const BottomLines lines = LastBottomLines(drawn);
      const size_t gap = lines.coordinates.find("  ");
      ASSERT_NE(gap, std::string::npos) << lines.coordinates;
      // The bottom lines give the place of date, as a tap on the star does
      // (the start of the next year is two weeks away; nutation and
      // aberration stay under 1').
      const Reference ofDate = OfDate(road.chosen, december.year + 1);
      EXPECT_LT(Separation(SexagesimalFieldValue(lines.coordinates.substr(0, gap)),
                           SexagesimalFieldValue(lines.coordinates.substr(gap)), ofDate.ra, ofDate.dec),
                1.0 / 60)
          << lines.coordinates;
      EXPECT_NEAR(std::atoi(lines.altitude.c_str()), altitude, 1.0) << lines.altitude;
      const int e = EntryNamed(road.chosen.name);
      ASSERT_GE(e, 0);
      const SelectionEntry& entry = SelectionList.entries[size_t(e)];
      const int slack = 2 * Scale();
      if (onField) {
        ASSERT_EQ(entry.ScreenMark(), 0) << "the pan took the star off the field";
        EXPECT_NEAR(ChartFrame.targetX, entry.ScreenX() + ChartFrame.chartRect.x, slack) << "the marker";
        EXPECT_NEAR(ChartFrame.targetY, entry.ScreenY() + ChartFrame.chartRect.y, slack) << "the marker";
      } else {
        EXPECT_EQ(entry.ScreenMark(), 1) << "the pan left the star on the field";
      }
      Steps({"screenshot " + (fs::path(ORV_BUILD_DIR) / "screenshots" /
                              (std::string("chosen_mark_") + (onField ? "near_" : "far_") + road.size.name + ".png"))
                                 .string()});
    }
    EXPECT_EQ(Quit(), 0);
  }
}

// A star tapped on the chart, then the view moved: the Position input, by
// its RA/Dec button and by its Az/Alt button, opens on the star's place while
// the star is on the field, and on the view's centre once it is off it (the
// held key took the Whole Sky's view to the nadir). Whole Sky and Sky Map,
// both sizes; the fields are read while the box is open, then Cancel.
TEST_F(ChosenObjectRoad, PositionInputOpensOnTheChosenStar) {
  const plat::DateTime december{2026, 12, 15, 21, 30, 0};
  struct Road {
    const char* what;
    Size size;
    bool skyMap;
    std::vector<std::string> open, star;  // the Caldwell list on the chart, a tap on a star
    Reference chosen;
    std::string pan;
    bool offField;
  };
  const std::vector<std::string> c480{"tap 410 494"}, c240{"tap 205 247"};
  const std::vector<Road> roads = {
      {"held key", k480, false, c480, {"tap 76 308"}, k1Lac, "hold up 40", false},
      {"held key", k240, false, c240, {"tap 47 148"}, k6Lac, "hold up 40", false},
      {"drag", k480, false, c480, {"tap 76 308"}, k1Lac, "drag 240 400 250 380 4", false},
      {"drag", k240, false, c240, {"tap 47 148"}, k6Lac, "drag 120 200 125 190 4", false},
      {"to the nadir", k480, false, c480, {"tap 76 308"}, k1Lac, "hold up 235", true},
      {"to the nadir", k240, false, c240, {"tap 47 148"}, k6Lac, "hold up 235", true},
      {"Sky Map, drag", k480, true, c480, {"tap 76 308"}, k1Lac, "drag 240 400 250 380 4", false},
      {"Sky Map, drag", k240, true, c240, {"tap 47 148"}, k6Lac, "drag 120 200 125 190 4", false},
  };
  // The box's two fields as it opens, then its Cancel: it must close.
  const auto opened = [this](int button) {
    auto fields = PositionInput(button);
    EXPECT_EQ(DialogHolding(kCtlPositionFirst), 0u) << "the Position input stayed open";
    return fields;
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(std::string(road.what) + " " + road.size.name);
    TapStarOnChart(road.size, december, road.open, road.star, road.chosen);
    if (IsSkipped()) return;
    ASSERT_FALSE(HasFatalFailure());
    if (road.skyMap) {
      // The Sky Map on the star at 30 degrees, the star tapped there.
      ASSERT_TRUE(ChooseInPopup(kCtlChartSettings, kCtlChartSettingsList, 5));
      ASSERT_TRUE(ChooseInPopup(kCtlChartZoom, kCtlChartZoomList, 6));
      Steps({"star " + std::string(road.chosen.designation).substr(2)});
      ASSERT_EQ(ChartTarget.Name, std::string(road.chosen.name));
    }
    Steps({road.pan});
    ASSERT_EQ(ChartViewCentre.panned, 1) << "the view moved";
    ASSERT_EQ(ChartTarget.Name, std::string(road.chosen.name));
    // Where it should open: the star, or the nadir.
    const double nadirRa = std::fmod(LocalSiderealDegrees(december) / 15 + 12, 24.0);
    const Reference place =
        road.offField ? Reference{"nadir", nadirRa < 0 ? nadirRa + 24 : nadirRa, -ObserverSite.Latitude}
                      : OfDate(road.chosen, december.year);
    const Horizontal seen = road.offField ? Horizontal{0.0, -90.0} : HorizontalAt(place, december);
    {
      SCOPED_TRACE("RA/Dec");
      const auto [ra, dec] = opened(kCtlChartInputRaDec);
      EXPECT_LT(Separation(SexagesimalFieldValue(ra), SexagesimalFieldValue(dec), place.ra, place.dec), 1.0)
          << ra << " " << dec;
    }
    {
      SCOPED_TRACE("Az/Alt");
      const auto [az, alt] = opened(kCtlChartInputAltAz);
      EXPECT_LT(Separation(SexagesimalFieldValue(az) / 15, SexagesimalFieldValue(alt), seen.azimuth / 15, seen.altitude),
                1.0)
          << az << " " << alt << " against " << seen.azimuth << " " << seen.altitude;
    }
    EXPECT_EQ(ChartTarget.Name, std::string(road.chosen.name)) << "a Cancel chose another object";
    EXPECT_EQ(Quit(), 0);
  }
}

// A body chosen in the chart's object popup at the chart's opening field:
// the Position input's Az/Alt opens on the body's own azimuth and altitude
// (PyEphem's, tests/data/data/position_input_altaz.csv), not on its mark's
// pixel, which was the Moon's 5' off in the Sky Map, 37' after Recentre and
// Jupiter's 16' in the Whole Sky. Both sizes.
TEST_F(ChosenObjectRoad, PositionInputOpensOnTheChosenBodysOwnAzAlt) {
  struct Expected {
    std::string body, minute;
    int second;
    double azimuth, altitude;
  };
  std::vector<Expected> table;
  {
    std::ifstream in(std::string(ORV_TEST_DATA) + "/position_input_altaz.csv");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> f;
      for (size_t at = 0;;) {
        const size_t comma = line.find(',', at);
        f.push_back(line.substr(at, comma - at));
        if (comma == std::string::npos) break;
        at = comma + 1;
      }
      ASSERT_EQ(f.size(), 5u) << line;
      table.push_back({f[0], f[1], std::stoi(f[2]), std::stod(f[3]), std::stod(f[4])});
    }
  }
  ASSERT_EQ(table.size(), 26u);
  // The body's place at a second of the table's minute, between its rows
  // 5 s apart (the Moon turns 15" a second with the sky, along a line).
  const auto at = [&](const std::string& body, int second) {
    for (size_t i = 0; i + 1 < table.size(); ++i) {
      const Expected &a = table[i], &b = table[i + 1];
      if (a.body != body || b.body != body || second < a.second || second > b.second) continue;
      const double w = (second - a.second) / 5.0;
      return Expected{body, a.minute, second, a.azimuth + (b.azimuth - a.azimuth) * w,
                      a.altitude + (b.altitude - a.altitude) * w};
    }
    return Expected{body, "", -1, 0, 0};
  };
  struct Road {
    const char* what;
    const char* body;
    int row;  // in the object popup: Sun, Moon, Mercury, Venus, Mars, Jupiter
    plat::DateTime clock;
    bool skyMap, recentre;
  };
  const Road roads[] = {
      {"Moon, Whole Sky", "Moon", 1, {2026, 12, 15, 21, 30, 0}, false, false},
      {"Moon, Sky Map", "Moon", 1, {2026, 12, 15, 21, 30, 0}, true, false},
      {"Moon, Sky Map recentred", "Moon", 1, {2026, 12, 15, 21, 30, 0}, true, true},
      {"Jupiter, Whole Sky", "Jupiter", 5, {2026, 12, 16, 3, 0, 0}, false, false},
  };
  for (const Size& size : {k240, k480}) {
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(road.what) + " " + size.name);
      ResetProgramState();
      fs::remove_all(home_);
      StartRoad(size, road.clock, false);
      if (IsSkipped()) return;
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_EQ(ObserverSite.GmtOffset, 0) << "the reference's times are UT";
      const int s = size.width / 240;
      Steps({"tap " + std::to_string(16 * s) + " " + std::to_string(77 * s), "wait 2000"});
      ASSERT_EQ(GetCurrentFormId(), kFormSkyChart);
      ASSERT_TRUE(ChooseInPopup(kCtlChartObjects, kCtlChartObjectList, road.row, true));
      ASSERT_EQ(std::string(ChartTarget.Name), road.body);
      if (road.skyMap) {
        ASSERT_TRUE(ChooseInPopup(kCtlChartSettings, kCtlChartSettingsList, 5));
        ASSERT_EQ(std::string(ChartTarget.Name), road.body);
      }
      if (road.recentre) {
        const plat::Rect b = plat::GetWindowRect(Control(kCtlChartRecentre));
        Steps({TapLine((b.left + b.right) / 2, (b.top + b.bottom) / 2)});
      }
      const plat::Rect b = plat::GetWindowRect(Control(kCtlChartInputAltAz));
      harness_->input().Tap((b.left + b.right) / 2, (b.top + b.bottom) / 2);
      std::string az, alt;
      bool read = false;
      Settle([&] {
        const plat::WindowId box = DialogHolding(kCtlPositionFirst);
        if (read || !box || harness_->input().pendingSteps() > 0) return;
        read = true;
        az = plat::GetDialogItemText(box, kCtlPositionFirst);
        alt = plat::GetDialogItemText(box, kCtlPositionSecond);
        const plat::Rect cancel = plat::GetWindowRect(plat::GetDialogItem(box, kCtlPositionCancel));
        harness_->input().Tap((cancel.left + cancel.right) / 2, (cancel.top + cancel.bottom) / 2);
      });
      ASSERT_TRUE(read) << "no Position input";
      // The program's moment, a few seconds past the clock's start.
      ASSERT_EQ(CurrentHour * 60 + CurrentMinute, road.clock.hour * 60 + road.clock.minute);
      const Expected want = at(road.body, CurrentSecond);
      ASSERT_GE(want.second, 0) << CurrentSecond;
      const double off = Separation(SexagesimalFieldValue(az) / 15, SexagesimalFieldValue(alt), want.azimuth / 15,
                                    want.altitude) * 3600;
      EXPECT_LT(off, 20.0) << az << " " << alt << " against " << want.azimuth << " " << want.altitude << " at "
                           << want.minute << ":" << want.second;
      EXPECT_EQ(Quit(), 0);
    }
  }
}

// A user-catalogue line of the blank prefix under a body's number that names
// another ("      ;5;Mars;PLANET", 5 being Jupiter) is its own object on the
// chart: the chart's place, the object information opened from it and the
// goto are the line's (3 h, +17 degrees, high in the south), not Jupiter's
// (PyEphem's, tests/data/data/user_line_bodies.csv), which stood under the
// horizon and had the goto refused; the line under Mars's own number is Mars
// where it stands. Both sizes.
TEST_F(ChosenObjectRoad, AUserLineUnderAnotherBodysNumberIsItsOwnObjectOnTheChart) {
  std::map<std::string, std::pair<double, double>> bodies = UserLineBodies();
  ASSERT_EQ(bodies.size(), 2u);
  const auto [marsRa, marsDec] = bodies["Mars"];
  const auto [jupiterRa, jupiterDec] = bodies["Jupiter"];
  constexpr double kLineRa = 3.0, kLineDec = 17.0;
  for (const Size& size : {k240, k480}) {
    SCOPED_TRACE(size.name);
    StartWithUserCatalog(size,
                         "      ;5;Mars;PLANET; ;03:00:00;+17:00:00;-1.0;0;0;0\n"
                         "      ;4;Mars;PLANET; ;03:00:00;+17:00:00;-1.0;0;0;0\n");
    if (IsSkipped()) return;
    ASSERT_FALSE(HasFatalFailure());
    ToForm(kFormSkyChart, [&] { Press(kCtlMainMenuUserObjects); });
    int own = -1, body = -1;
    for (int r = 0; r < SelectionList.shownCount; ++r) {
      const SelectionEntry& e = *SelectionList.shownEntries[size_t(r)];
      if (std::string(e.Name()) != "Mars") continue;
      (e.ListCodeValue() == kListBody ? body : own) = r;
    }
    ASSERT_GE(own, 0);
    ASSERT_GE(body, 0);

    ASSERT_TRUE(ChooseInPopup(kCtlChartObjects, kCtlChartObjectList, body, true));
    EXPECT_LT(Separation(ChartTarget.Ra, ChartTarget.Dec, marsRa, marsDec), 0.05)
        << ChartTarget.Ra << " " << ChartTarget.Dec;

    ASSERT_TRUE(ChooseInPopup(kCtlChartObjects, kCtlChartObjectList, own, true));
    ASSERT_EQ(std::string(ChartTarget.Name), "Mars");
    EXPECT_LT(Separation(ChartTarget.Ra, ChartTarget.Dec, kLineRa, kLineDec), 0.5)
        << ChartTarget.Ra << " " << ChartTarget.Dec << "; Jupiter stands at " << jupiterRa << " " << jupiterDec;
    {
      SCOPED_TRACE("object information");
      ToForm(kFormObjectInfo, [&] { Tap(kCtlChartInfo); });
      const double ra = SexagesimalFieldValue(Text(kCtlInfoRa)), dec = SexagesimalFieldValue(Text(kCtlInfoDec));
      EXPECT_LT(Separation(ra, dec, kLineRa, kLineDec), 0.5) << Text(kCtlInfoRa) << " " << Text(kCtlInfoDec);
      ToForm(kFormSkyChart, [&] { Tap(kCtlInfoBack); });
    }
    {
      // Tonight's list's panel: the line's place and its altitude at transit
      // (90 - 48.1 + 17 degrees), not Jupiter's.
      SCOPED_TRACE("tonight's list");
      ToForm(kFormMainMenu, [&] { Tap(kCtlChartBack); });
      ToForm(kFormNightTripper, [&] { Press(kCtlMainMenuTonight); });
      int row = -1;
      for (int r = 0; r < SelectionList.shownCount; ++r)
        if (SelectionList.shownEntries[size_t(r)]->ListCodeValue() == kListMemo) row = r;
      ASSERT_GE(row, 0);
      TapRow(kCtlTripList, row);
      ASSERT_EQ(GetListSelection(kCtlTripList), row);
      const std::string ra = plat::GetDialogItemText(OpenFormWindow, kCtlTripRa),
                        dec = plat::GetDialogItemText(OpenFormWindow, kCtlTripDec),
                        transit = plat::GetDialogItemText(OpenFormWindow, kCtlTripTransit);
      EXPECT_LT(Separation(SexagesimalFieldValue(ra), SexagesimalFieldValue(dec), kLineRa, kLineDec), 0.5)
          << ra << " " << dec;
      EXPECT_EQ(transit, "59\xC2\xB0");
      ToForm(kFormMainMenu, [&] { Tap(kCtlTripBack); });
      ToForm(kFormSkyChart, [&] { Press(kCtlMainMenuUserObjects); });
      ASSERT_TRUE(ChooseInPopup(kCtlChartObjects, kCtlChartObjectList, own, true));
    }
    {
      SCOPED_TRACE("goto");
      const size_t before = mount_.received().size();
      info_->clear();
      ASSERT_TRUE(ChooseInPopup(kCtlChartScope, kCtlChartScopeList, 2));
      Settle();
      ASSERT_TRUE(mount_.WaitIdle());
      for (const auto& m : info_->messages()) EXPECT_NE(m.text1, "This object is below the horizon");
      double ra = 0, dec = 0;
      ASSERT_TRUE(LastGotoPlace(mount_.received().substr(before), &ra, &dec)) << "no goto was sent";
      EXPECT_LT(Separation(ra, dec, kLineRa, kLineDec), 0.5) << ra << " " << dec;
    }
    EXPECT_EQ(Quit(), 0);
  }
}

// The apparent places of date, altitudes and constellations of the
// user-line roads' own places (ERFA's and astropy's, tests/data/data/
// user_line_places.csv: J2000 hours and degrees, then of date, the altitude
// and the constellation), by J2000 place.
struct UserLinePlace {
  double ra, dec, altitude;
  std::string constellation;
};
std::map<std::pair<double, double>, UserLinePlace> UserLinePlaces() {
  std::map<std::pair<double, double>, UserLinePlace> places;
  std::ifstream in(std::string(ORV_TEST_DATA) + "/user_line_places.csv");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    double v[5] = {};
    size_t pos = 0;
    for (double& x : v) {
      const size_t next = line.find(',', pos);
      x = std::stod(line.substr(pos, next - pos));
      pos = next + 1;
    }
    places[{v[0], v[1]}] = {v[2], v[3], v[4], line.substr(pos)};
  }
  return places;
}

// Each line of a user catalogue is one object on every road: the line's own
// (its name, place, magnitude and constellation, its numbers J2000.0 whatever
// its type) or wholly the program's object, when its number names what its
// name names. One row for each kind of catalogue a prefix or a type names:
// the bodies' (an unnamed line and "Mars" under Jupiter's number, "Mars"
// under Mars's own number: PyEphem's place, tests/data/data/
// user_line_bodies.csv, in Leo), the bright stars' ("Achernar" under its own
// row: the Bright Star Catalogue's place, V 0.46, in Eridanus, never up at
// the start-up site), the user's own prefix (a galaxy at the unnamed planet
// line's numbers: both stand at ERFA's one place of date), the comets'
// ("Halley" and an unnamed line under comet records 1 and 0), the Messier
// list's ("Foo" and an unnamed line under 42 and 43; "M31" under 31, wholly
// M31 at NGC 224's place of OpenNGC), the constellations' ("Ori" and an
// unnamed line under rows 5 and 7), the meteor showers' ("Qux" under shower
// 1) and the star files' ("Quux" under HR 424). An unnamed line has one name
// on every road, its prefix and number ("5", "Comet0", "M43", "7"), and
// comes back from a memo as its own object under it.
// Own places of date and altitudes: ERFA's (tests/data/data/
// user_line_places.csv). Followed from the user-objects list to the chart's
// target, the object information opened from the chart, the goto, tonight's
// list's panel with its altitude at transit, the object information opened
// from there by Tools, the object information's own "User Catalog" page,
// which draws Jupiter's moons only for Jupiter, and a memo export imported
// again. Both sizes.
TEST_F(ChosenObjectRoad, AUserLineIsWhollyItsOwnObjectOrWhollyTheProgramsOnEveryRoad) {
  std::map<std::string, std::pair<double, double>> bodies = UserLineBodies();
  ASSERT_EQ(bodies.size(), 2u);
  const std::map<std::pair<double, double>, UserLinePlace> places = UserLinePlaces();
  ASSERT_EQ(places.size(), 9u);
  constexpr Reference kAchernar{"Achernar", 1.0 + 37.0 / 60 + 42.85 / 3600, -(57.0 + 14.0 / 60 + 12.3 / 3600),
                                "HR472"};
  constexpr Reference kM31{"M31", 10.6847929 / 15, 41.2690650};         // NGC 224
  constexpr Reference kNgc7662{"NGC7662", 351.4732 / 15, 42.535};       // OpenNGC
  // The comet file's record 1 and its place, magnitude and constellation as
  // the program computes them at the road's moment (the comet's orbit is
  // checked against PyEphem elsewhere): a line under its number and name is
  // wholly it on every road.
  StartWithUserCatalog(k240, "");
  if (IsSkipped()) return;
  ASSERT_FALSE(HasFatalFailure());
  CometRecord comet1{};
  ASSERT_TRUE(PeekCometRecord(1, &comet1));
  const std::string cometName(comet1.Name, strnlen(comet1.Name, 18));
  ObjectRecord cometNow{};
  {
    char name[64] = "", second[64] = "";
    ASSERT_TRUE(GetCatalogObject(kCatComet, 1, &cometNow, name, second, 1, nullptr));
  }
  EXPECT_EQ(Quit(), 0);
  enum class Is { kOwn, kBody, kStar, kListed, kComet };
  struct Line {
    std::string text;
    std::string name;     // as the list names its entry
    std::string shown;    // as the object information names it (its beginning for a comet)
    int listCode;
    Is is;
    double ra, dec;       // the place the line or the catalogue gives (J2000 but for a body or comet)
    std::string constellation;
    double magnitude, magnitudeWithin;  // within 99: not compared
    bool up;              // above the horizon at the road's moment
  };
  const std::vector<Line> lines = {
      {"      ;5;;PLANET; ;03:00:00;+17:00:00;9.2;0;0;0", "5", "5", kListMemo, Is::kOwn, 3.0, 17.0, "Ari", 9.2, 0.01,
       true},
      {"      ;5;Mars;PLANET; ;04:00:00;+50:00:00;9.1;0;0;0", "Mars", "Mars", kListMemo, Is::kOwn, 4.0, 50.0, "Per",
       9.1, 0.01, true},
      {"      ;4;Mars;PLANET; ;03:00:00;+60:00:00;9.0;0;0;0", "Mars", "Mars", kListBody, Is::kBody,
       bodies["Mars"].first, bodies["Mars"].second, "Leo", -0.5, 1.5, false},
      {"      ;1;Achernar;1STAR; ;18:36:56;+38:47:01;7.7;0;0;0", "Achernar", "Achernar", kListStar, Is::kStar,
       kAchernar.ra, kAchernar.dec, "Eri", 0.46, 0.1, false},
      {"U;21;SamePlace;GALXY; ;03:00:00;+17:00:00;9.3;0;0;0", "SamePlace", "SamePlace", kListMemo, Is::kOwn, 3.0, 17.0,
       "Ari", 9.3, 0.01, true},
      {"Comet;1;Halley;COMET; ;08:00:00;+20:00:00;11.0;0;0;0", "Halley", "Halley", kListMemo, Is::kOwn, 8.0, 20.0, "Gem",
       11.0, 0.01, true},
      {"Comet;0;;COMET; ;10:00:00;+30:00:00;11.1;0;0;0", "Comet0", "Comet0", kListMemo, Is::kOwn, 10.0, 30.0, "Leo",
       11.1, 0.01, true},
      {"Comet;1;" + cometName + ";COMET; ;10:00:00;+30:00:00;12.3;0;0;0", cometName.substr(0, 14),
       cometName.substr(0, 14), kListComet, Is::kComet, cometNow.Ra, cometNow.Dec,
       ConstellationTable[cometNow.Constellation].Abbreviation, cometNow.Magnitude, 0.1, true},
      {"Comet;3;Bar;MINOR; ;05:00:00;+30:00:00;12.0;0;0;0", "Bar", "Bar", kListMemo, Is::kOwn, 5.0, 30.0, "Aur", 12.0,
       0.01, true},
      {"M;42;Foo;GALXY; ;06:00:00;+40:00:00;9.4;0;0;0", "Foo", "Foo", kListMemo, Is::kOwn, 6.0, 40.0, "Aur", 9.4, 0.01,
       true},
      {"M;43;;GALXY; ;06:00:00;+40:00:00;9.6;0;0;0", "M43", "M43", kListMemo, Is::kOwn, 6.0, 40.0, "Aur", 9.6, 0.01,
       true},
      {"M;31;M31;GALXY; ;01:00:00;+25:00:00;9.5;0;0;0", "M31", "M31", kListMessier, Is::kListed, kM31.ra, kM31.dec,
       "And", 3.4, 0.11, true},
      {"NGC;7662;NGC7662;PLNNB; ;05:00:00;+30:00:00;1.0;0;0;0", "NGC7662", "NGC7662", 8, Is::kListed, kNgc7662.ra,
       kNgc7662.dec, "And", 0, 99, true},
      {"      ;5;Ori;CONST; ;02:00:00;+60:00:00;8.0;0;0;0", "Ori", "Ori", kListMemo, Is::kOwn, 2.0, 60.0, "Cas", 8.0, 0.01,
       true},
      {"      ;7;;CONST; ;02:00:00;+60:00:00;8.1;0;0;0", "7", "7", kListMemo, Is::kOwn, 2.0, 60.0, "Cas", 8.1, 0.01,
       true},
      {"Meteor;1;Qux;METEOR; ;23:00:00;+10:00:00;7.0;0;0;0", "Qux", "Qux", kListMemo, Is::kOwn, 23.0, 10.0, "Peg", 7.0,
       0.01, true},
      {"HR;424;Quux;1STAR; ;01:00:00;+25:00:00;6.5;0;0;0", "Quux", "Quux", kListMemo, Is::kOwn, 1.0, 25.0, "Psc",
       6.5, 0.01, true},
  };
  const size_t kLines = lines.size();
  // The place a road of date gives for a line, and how close it must be.
  const auto placeOfDate = [&](const Line& l) {
    if (l.is == Is::kStar) return OfDate(kAchernar, 2026);
    if (l.is == Is::kListed) return OfDate(Reference{l.name.c_str(), l.ra, l.dec}, 2026);
    if (l.is == Is::kBody || l.is == Is::kComet) return Reference{l.name.c_str(), l.ra, l.dec};
    const auto p = places.find({l.ra, l.dec});
    EXPECT_NE(p, places.end()) << l.text;
    return p == places.end() ? Reference{l.name.c_str(), 0, 0}
                             : Reference{l.name.c_str(), p->second.ra, p->second.dec};
  };
  const auto within = [](const Line& l) { return l.is == Is::kOwn ? 0.01 : 0.1; };
  // Each own line's constellation is the one its place lies in.
  for (const Line& l : lines) {
    const auto p = places.find({l.ra, l.dec});
    if (l.is == Is::kOwn && p != places.end()) {
      EXPECT_EQ(p->second.constellation, l.constellation) << l.text;
    }
  }
  const auto magnitudeOf = [](const std::string& text) { return std::stod(text); };
  const auto expectMagnitude = [&](const Line& l, const std::string& text) {
    if (l.magnitudeWithin < 90) {
      EXPECT_NEAR(magnitudeOf(text), l.magnitude, l.magnitudeWithin + 0.05);
    }
  };
  // The object information's name (the beginning of a comet's), place,
  // magnitude and constellation are the line's, or its object's.
  const auto expectInformationOf = [&](const Line& l) {
    const Reference now = placeOfDate(l);
    EXPECT_LT(Separation(SexagesimalFieldValue(Text(kCtlInfoRa)), SexagesimalFieldValue(Text(kCtlInfoDec)), now.ra,
                         now.dec),
              within(l))
        << Text(kCtlInfoRa) << " " << Text(kCtlInfoDec) << " " << ObjectInfoState.name;
    expectMagnitude(l, Text(kCtlInfoMagnitude));
    EXPECT_EQ(Text(kCtlInfoConstellation), l.constellation);
  };
  const auto expectInformationName = [&](const Line& l) {
    if (l.is == Is::kComet) {
      EXPECT_EQ(std::string(ObjectInfoState.name).rfind(l.shown, 0), 0u) << ObjectInfoState.name;
    } else {
      EXPECT_EQ(InformationName(), l.shown);
    }
  };
  std::string catalogue;
  for (const Line& l : lines) catalogue += l.text + "\n";
  for (const Size& size : {k240, k480}) {
    SCOPED_TRACE(size.name);
    StartWithUserCatalog(size, catalogue);
    if (IsSkipped()) return;
    ASSERT_FALSE(HasFatalFailure());
    BrightStarRecord row1{};
    ASSERT_TRUE(GetBrightStarRecord(1, &row1));
    ASSERT_EQ(std::string(row1.Name, strnlen(row1.Name, sizeof row1.Name)), "Achernar");
    ToForm(kFormSkyChart, [&] { Press(kCtlMainMenuUserObjects); });
    ASSERT_EQ(SelectionList.shownCount, int(kLines));
    std::vector<int> rows(kLines, -1);
    // Each line's row: its name and list code, and an own line's entry holds
    // the line's J2000.0 numbers (two unnamed lines are told apart so).
    for (int r = 0; r < SelectionList.shownCount; ++r) {
      const SelectionEntry& e = *SelectionList.shownEntries[size_t(r)];
      for (size_t k = 0; k < kLines; ++k) {
        const Line& l = lines[k];
        if (std::string(e.Name()) == l.name && int(e.ListCodeValue()) == l.listCode &&
            (l.is != Is::kOwn || Separation(e.Ra(), e.Dec(), l.ra, l.dec) < 1e-4))
          rows[k] = r;
      }
    }
    for (size_t k = 0; k < kLines; ++k) ASSERT_GE(rows[k], 0) << lines[k].text;

    for (size_t k = 0; k < kLines; ++k) {
      const Line& l = lines[k];
      SCOPED_TRACE(std::string("chart: ") + l.text);
      ASSERT_TRUE(ChooseInPopup(kCtlChartObjects, kCtlChartObjectList, rows[k], true));
      // The popup shows the line's name, or its object's (an own line under
      // an HR number is no HR star's); an unnamed line's is the one every
      // road gives it.
      {
        // A name too long for the trigger ends in an ellipsis.
        std::string label = PopupLabel();
        const std::string ellipsis = "\xE2\x80\xA6";
        const bool cut = label.size() > ellipsis.size() && label.compare(label.size() - ellipsis.size(), std::string::npos,
                                                                         ellipsis) == 0;
        if (cut) label.resize(label.size() - ellipsis.size());
        EXPECT_EQ(cut ? l.name.substr(0, label.size()) : l.name, label) << PopupLabel();
      }
      // The chart holds a body's place of date, any other J2000.0 place.
      const Reference target =
          l.is == Is::kBody || l.is == Is::kComet ? placeOfDate(l) : Reference{l.name.c_str(), l.ra, l.dec};
      EXPECT_LT(Separation(ChartTarget.Ra, ChartTarget.Dec, target.ra, target.dec), within(l))
          << ChartTarget.Ra << " " << ChartTarget.Dec;
      {
        SCOPED_TRACE("object information from the chart");
        ToForm(kFormObjectInfo, [&] { Tap(kCtlChartInfo); });
        expectInformationOf(l);
        expectInformationName(l);
        // An own line has no picture of the object its number names
        // ("M;42;Foo" none of the Orion Nebula).
        if (l.is == Is::kOwn) {
          EXPECT_FALSE(plat::IsWindowVisible(Control(kCtlInfoPicture)));
        }
        ToForm(kFormSkyChart, [&] { Tap(kCtlInfoBack); });
      }
      {
        SCOPED_TRACE("goto");
        const size_t before = mount_.received().size();
        info_->clear();
        ASSERT_TRUE(ChooseInPopup(kCtlChartScope, kCtlChartScopeList, 2));
        bool refused = false;
        for (const auto& m : info_->messages()) refused |= m.text1 == "This object is below the horizon";
        EXPECT_EQ(refused, !l.up);
        if (l.up) {
          double ra = 0, dec = 0;
          ASSERT_TRUE(SentSince(before, &ra, &dec)) << "no goto was sent";
          // Of date, with refraction.
          const Reference now = placeOfDate(l);
          EXPECT_LT(Separation(ra, dec, now.ra, now.dec), 0.1) << ra << " " << dec;
          CloseScopeControl();
        } else {
          Settle();
          ASSERT_TRUE(mount_.WaitIdle());
          EXPECT_EQ(mount_.received().substr(before).find(":Sr"), std::string::npos) << "a goto was sent";
        }
      }
    }

    ToForm(kFormMainMenu, [&] { Tap(kCtlChartBack); });
    ToForm(kFormNightTripper, [&] { Press(kCtlMainMenuTonight); });
    for (size_t k = 0; k < kLines; ++k) {
      const Line& l = lines[k];
      SCOPED_TRACE(std::string("tonight's list: ") + l.text);
      TapRow(kCtlTripList, rows[k]);
      ASSERT_EQ(GetListSelection(kCtlTripList), rows[k]);
      {
        // The row's text: the line's name, or its object's.
        DrawnTexts drawn;
        const plat::WindowId list = Control(kCtlTripList);
        plat::InvalidateRect(list, nullptr, true);
        plat::UpdateWindow(list);
        const plat::Rect r = plat::ListViewRowRect(list, rows[k]);
        const plat::Point a = plat::ClientToScreen(list, {r.left, r.top}),
                          b = plat::ClientToScreen(list, {r.right, r.bottom});
        const std::vector<std::string> texts = drawn.Over({a.x, a.y, b.x, b.y});
        EXPECT_NE(std::find(texts.begin(), texts.end(), l.name), texts.end())
            << (texts.empty() ? std::string("no text") : texts.front());
      }
      {
        const fs::path shots = fs::path(ORV_BUILD_DIR) / "screenshots" / "user_lines";
        fs::create_directories(shots);
        EXPECT_TRUE(harness_->SaveScreenshot(
            (shots / ("tonight_" + std::to_string(k) + "_" + size.name + ".png")).string()));
      }
      const Reference now = placeOfDate(l);
      EXPECT_LT(Separation(SexagesimalFieldValue(Text(kCtlTripRa)), SexagesimalFieldValue(Text(kCtlTripDec)), now.ra,
                           now.dec),
                within(l))
          << Text(kCtlTripRa) << " " << Text(kCtlTripDec);
      expectMagnitude(l, Text(kCtlTripMag));
      EXPECT_EQ(Text(kCtlTripConstellation), l.constellation);
      // The altitude at transit, 90 - |48.1 - Dec| degrees (below the
      // horizon for Achernar).
      const double transit = std::stod(Text(kCtlTripTransit));
      EXPECT_NEAR(transit, 90.0 - std::fabs(48.1 - now.dec), l.is == Is::kBody ? 1.0 : 0.6) << Text(kCtlTripTransit);
      // Tools -> ObjectInfo opens on the row's object, whatever its list.
      {
        SCOPED_TRACE("object information by Tools");
        ToForm(kFormObjectInfo, [&] { Command(kCmdObjectInfo); });
        expectInformationOf(l);
        expectInformationName(l);
        ToForm(kFormNightTripper, [&] { Tap(kCtlInfoBack); });
      }
    }

    {
      // Tonight's list at night: the own lines under an HR number and a
      // shower's number, as their rows and panels show them.
      SCOPED_TRACE("tonight's list at night");
      const int32_t night = Preferences.NightMode, background = Preferences.Background;
      Preferences.NightMode = 1;
      Preferences.Background = 0;
      ApplyNightColors(1);
      GotoForm(kFormNightTripper);  // the form drawn anew in the night's colours
      Settle();
      ASSERT_EQ(GetCurrentFormId(), kFormNightTripper);
      const fs::path shots = fs::path(ORV_BUILD_DIR) / "screenshots" / "user_lines";
      for (size_t k = 0; k < kLines; ++k) {
        if (lines[k].text.rfind("HR;", 0) != 0 && lines[k].text.rfind("Meteor;", 0) != 0) continue;
        TapRow(kCtlTripList, rows[k]);
        EXPECT_TRUE(harness_->SaveScreenshot(
            (shots / ("tonight_night_" + std::to_string(k) + "_" + size.name + ".png")).string()));
      }
      Preferences.NightMode = night;
      Preferences.Background = background;
      ApplyNightColors(night);
      GotoForm(kFormNightTripper);
      Settle();
    }
    {
      SCOPED_TRACE("the object information's User Catalog page");
      ToForm(kFormObjectInfo, [&] { Command(kCmdObjectInfo); });
      ASSERT_TRUE(ChooseInPopup(kCtlInfoTab, kCtlInfoTabList, kInfoTabUser));
      for (size_t k = 0; k < kLines; ++k) {
        const Line& l = lines[k];
        SCOPED_TRACE(l.text);
        DrawnTexts drawn;
        ASSERT_TRUE(ChooseInPopup(kCtlInfoObject, kCtlInfoObjectList, int(k), true));
        expectInformationOf(l);
        expectInformationName(l);
        bool redSpot = false;
        for (const plat::TextDraw& t : drawn.draws()) redSpot |= plat::U32ToUtf8(t.text).find("Red Spot") != std::string::npos;
        EXPECT_FALSE(redSpot) << "Jupiter's Red Spot drawn for a line that is not Jupiter";
        const fs::path shots = fs::path(ORV_BUILD_DIR) / "screenshots" / "user_lines";
        fs::create_directories(shots);
        EXPECT_TRUE(harness_->SaveScreenshot(
            (shots / ("user_catalog_page_" + std::to_string(k) + "_" + size.name + ".png")).string()));
      }
    }
    {
      // The list's memo imported again: every line the same object, wholly
      // its own or wholly the program's, at the same place.
      SCOPED_TRACE("memo round trip");
      std::vector<SelectionEntry> before(SelectionList.entries.begin(),
                                         SelectionList.entries.begin() + SelectionList.entryCount);
      const std::string memo = ListMemoText();
      ASSERT_EQ(ImportListText(memo, "memo"), 1) << memo;
      ASSERT_EQ(SelectionList.entryCount, int(before.size())) << memo;
      for (size_t k = 0; k < before.size(); ++k) {
        const SelectionEntry& a = before[k];
        const SelectionEntry& b = SelectionList.entries[k];
        SCOPED_TRACE(a.Name());
        // An unnamed line comes back under the same name, its own object.
        const auto trimmed = [](const char* n) {
          std::string t(n);
          return t.substr(0, t.find_last_not_of(' ') + 1);
        };
        EXPECT_EQ(trimmed(b.Name()), trimmed(a.Name())) << memo;
        EXPECT_EQ(b.ListCodeValue() == kListMemo || b.CatalogCode() == kCatUser,
                  a.ListCodeValue() == kListMemo || a.CatalogCode() == kCatUser);
        EXPECT_EQ(b.PlaceOfDate(), a.PlaceOfDate());
        EXPECT_LT(Separation(a.Ra(), a.Dec(), b.Ra(), b.Dec()), 0.001) << memo;
      }
    }
    EXPECT_EQ(Quit(), 0);
  }
}

// A tonight's list kept by an older version (its last_list.lst) holds each
// own user line as that version listed it: under its type's class code
// (a galaxy's, a star's, none for a comet, a shower or a constellation),
// its written catalogue and number, its position in the user catalogue as
// its record index, and no frame byte. Loaded again, each such entry is
// still the line's own object: the panel and ObjectInfo by Tools give the
// line's name and its J2000.0 place of date (ERFA's,
// tests/data/data/user_line_places.csv), as do the chart's target and the
// goto, never a record of its number or of its position in the file; a
// line under comet record 1's number and name is wholly that comet. The
// list keeps its rows, and its memo brings back the same objects.
TEST_F(ChosenObjectRoad, AnOlderListsOwnUserLinesStayTheirOwnObjects) {
  const std::map<std::pair<double, double>, UserLinePlace> places = UserLinePlaces();
  // The comet file's record 1 and its place at the road's moment: a line
  // under its number and name is wholly it, in an older list too.
  StartWithUserCatalog(k480, "");
  if (IsSkipped()) return;
  ASSERT_FALSE(HasFatalFailure());
  CometRecord comet1{};
  ASSERT_TRUE(PeekCometRecord(1, &comet1));
  const std::string cometName(comet1.Name, strnlen(comet1.Name, 14));
  ObjectRecord cometNow{};
  {
    char name[64] = "", second[64] = "";
    ASSERT_TRUE(GetCatalogObject(kCatComet, 1, &cometNow, name, second, 1, nullptr));
  }
  EXPECT_EQ(Quit(), 0);
  struct OldLine {
    std::string text;
    std::string name;
    double ra, dec;
    bool comet = false;  // the program's comet record 1
  };
  const std::vector<OldLine> lines = {
      {"Comet;1;Halley;COMET; ;08:00:00;+20:00:00;11.0;0;0;0", "Halley", 8.0, 20.0},
      {"HR;424;Quux;1STAR; ;01:00:00;+25:00:00;6.5;0;0;0", "Quux", 1.0, 25.0},
      {"M;42;Foo;GALXY; ;06:00:00;+40:00:00;9.4;0;0;0", "Foo", 6.0, 40.0},
      {"Meteor;1;Qux;METEOR; ;23:00:00;+10:00:00;7.0;0;0;0", "Qux", 23.0, 10.0},
      {"      ;5;Ori;CONST; ;02:00:00;+60:00:00;8.0;0;0;0", "Ori", 2.0, 60.0},
      {"Comet;3;Bar;MINOR; ;05:00:00;+30:00:00;12.0;0;0;0", "Bar", 5.0, 30.0},
      {"U;21;SamePlace;GALXY; ;03:00:00;+17:00:00;9.3;0;0;0", "SamePlace", 3.0, 17.0},
      {"      ;5;Mars;PLANET; ;04:00:00;+50:00:00;9.1;0;0;0", "Mars", 4.0, 50.0},
      {"Comet;1;" + cometName + ";COMET; ;10:00:00;+30:00:00;12.3;0;0;0", cometName, 10.0, 30.0, true},
  };
  std::string catalogue;
  for (const OldLine& l : lines) catalogue += l.text + "\n";
  StartWithUserCatalog(k480, catalogue);
  if (IsSkipped()) return;
  ASSERT_FALSE(HasFatalFailure());
  ToForm(kFormSkyChart, [&] { Press(kCtlMainMenuUserObjects); });
  ASSERT_EQ(SelectionList.entryCount, int(lines.size()));
  EXPECT_EQ(Quit(), 0);
  // The entries as the older version wrote them.
  const fs::path kept = home_ / "userlists" / "last_list.lst";
  std::string bytes;
  {
    std::ifstream in(kept, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  constexpr size_t kHeader = 68;
  ASSERT_EQ(bytes.size(), kHeader + lines.size() * sizeof(SelectionEntry));
  for (size_t i = 0; i < lines.size(); ++i) {
    SelectionEntry e{};
    std::memcpy(e.bytes, bytes.data() + kHeader + i * sizeof e, sizeof e);
    size_t row = 0;
    while (row < lines.size() && lines[row].name != e.Name()) ++row;
    ASSERT_LT(row, lines.size()) << e.Name();
    const int cat = e.CatalogCode();
    if (cat != kCatPlanet && cat != kCatBrightStars) e.SetListCode(uint16_t(ObjectTypeClass(e.TypeIndex())));
    e.SetRecordIndex(int16_t(row));
    e.SetFrame(kFrameByType);
    std::memcpy(bytes.data() + kHeader + i * sizeof e, e.bytes, sizeof e);
  }
  std::ofstream(kept, std::ios::binary | std::ios::trunc) << bytes;

  ResetProgramState();
  Restart();
  ASSERT_FALSE(HasFatalFailure());
  ToForm(kFormNightTripper, [&] { Press(kCtlMainMenuTonight); });
  ASSERT_EQ(SelectionList.shownCount, int(lines.size()));
  for (int r = 0; r < SelectionList.shownCount; ++r) {
    const std::string listed = SelectionList.shownEntries[size_t(r)]->Name();
    size_t k = 0;
    while (k < lines.size() && lines[k].name != listed) ++k;
    ASSERT_LT(k, lines.size()) << listed;
    const OldLine& l = lines[k];
    SCOPED_TRACE(l.text);
    const auto p = places.find({l.ra, l.dec});
    ASSERT_NE(p, places.end());
    const double ra = l.comet ? cometNow.Ra : p->second.ra, dec = l.comet ? cometNow.Dec : p->second.dec;
    const double within = l.comet ? 0.1 : 0.01;
    TapRow(kCtlTripList, r);
    EXPECT_EQ(Text(kCtlTripName), l.name);
    EXPECT_LT(Separation(SexagesimalFieldValue(Text(kCtlTripRa)), SexagesimalFieldValue(Text(kCtlTripDec)),
                         ra, dec),
              within)
        << "the panel: " << Text(kCtlTripRa) << " " << Text(kCtlTripDec);
    ToForm(kFormObjectInfo, [&] { Command(kCmdObjectInfo); });
    EXPECT_EQ(InformationName().substr(0, l.name.size()), l.name);
    EXPECT_LT(Separation(SexagesimalFieldValue(Text(kCtlInfoRa)), SexagesimalFieldValue(Text(kCtlInfoDec)), ra, dec),
              within)
        << "ObjectInfo: " << Text(kCtlInfoRa) << " " << Text(kCtlInfoDec);
    ToForm(kFormNightTripper, [&] { Tap(kCtlInfoBack); });
    EXPECT_EQ(SelectionList.entryCount, int(lines.size())) << "a row was added";
  }
  // The chart's target is the line's J2000.0 place, and the goto sends its
  // place of date (with refraction: within 0.1 degree).
  ToForm(kFormSkyChart, [&] { Tap(kCtlTripChart); });
  for (int r = 0; r < SelectionList.shownCount; ++r) {
    const std::string listed = SelectionList.shownEntries[size_t(r)]->Name();
    size_t k = 0;
    while (k < lines.size() && lines[k].name != listed) ++k;
    ASSERT_LT(k, lines.size()) << listed;
    const OldLine& l = lines[k];
    SCOPED_TRACE(std::string("chart: ") + l.text);
    const auto p = places.find({l.ra, l.dec});
    ASSERT_NE(p, places.end());
    ASSERT_TRUE(ChooseInPopup(kCtlChartObjects, kCtlChartObjectList, r, true));
    EXPECT_LT(Separation(ChartTarget.Ra, ChartTarget.Dec, l.comet ? cometNow.Ra : l.ra, l.comet ? cometNow.Dec : l.dec),
              l.comet ? 0.1 : 0.01)
        << ChartTarget.Ra << " " << ChartTarget.Dec;
    const size_t before = mount_.received().size();
    ASSERT_TRUE(ChooseInPopup(kCtlChartScope, kCtlChartScopeList, 2));
    double ra = 0, dec = 0;
    ASSERT_TRUE(SentSince(before, &ra, &dec)) << "no goto was sent";
    EXPECT_LT(Separation(ra, dec, l.comet ? cometNow.Ra : p->second.ra, l.comet ? cometNow.Dec : p->second.dec), 0.1)
        << ra << " " << dec;
    CloseScopeControl();
  }
  EXPECT_EQ(SelectionList.entryCount, int(lines.size()));
  {
    // Its memo imported again: the same names at the same places, each line
    // its own object.
    SCOPED_TRACE("memo round trip");
    const std::vector<SelectionEntry> before(SelectionList.entries.begin(),
                                             SelectionList.entries.begin() + SelectionList.entryCount);
    const std::string memo = ListMemoText();
    ASSERT_EQ(ImportListText(memo, "memo"), 1) << memo;
    ASSERT_EQ(SelectionList.entryCount, int(before.size())) << memo;
    for (size_t k = 0; k < before.size(); ++k) {
      const SelectionEntry& a = before[k];
      const SelectionEntry& b = SelectionList.entries[k];
      EXPECT_STREQ(b.Name(), a.Name()) << memo;
      EXPECT_EQ(EntryIsOwnLine(b), std::string(b.Name()) != cometName) << b.Name();
      EXPECT_LT(Separation(a.Ra(), a.Dec(), b.Ra(), b.Dec()), 0.001) << memo;
    }
  }
  EXPECT_EQ(Quit(), 0);
}

// A row chosen in the chart's object popup is what Tools -> ObjectInfo then
// shows, as a row tapped in tonight's list is: each line of a user catalogue
// (its own object, or wholly the body or bright star its number and name
// name), and a Messier object after the information last showed a user's
// line on another page. Places: the lines' own, J2000.0 whatever their type
// (ERFA's places of date, tests/data/data/user_line_places.csv, for the
// planet-type lines), Mars's from PyEphem (tests/data/data/
// user_line_bodies.csv), Achernar's from the Bright Star Catalogue. Both
// sizes.
TEST_F(ChosenObjectRoad, ObjectInfoByToolsShowsThePopupsChoice) {
  std::map<std::string, std::pair<double, double>> bodies = UserLineBodies();
  ASSERT_EQ(bodies.size(), 2u);
  std::map<std::pair<double, double>, UserLinePlace> places = UserLinePlaces();
  const UserLinePlace at3h = places[{3.0, 17.0}], at4h = places[{4.0, 50.0}];
  ASSERT_FALSE(at3h.constellation.empty());
  ASSERT_FALSE(at4h.constellation.empty());
  constexpr Reference kAchernar{"Achernar", 1.0 + 37.0 / 60 + 42.85 / 3600, -(57.0 + 14.0 / 60 + 12.3 / 3600)};
  struct Line {
    const char* text;
    const char* name;    // as the list names its entry
    const char* shown;   // as the object information names it
    bool program;        // the program's body or bright star
    Reference place;     // of date at the road's moment
    double within;       // degrees
  };
  const Line lines[] = {
      {"      ;5;;PLANET; ;03:00:00;+17:00:00;9.2;0;0;0", "5", "5", false, {"", at3h.ra, at3h.dec}, 0.01},
      {"      ;5;Mars;PLANET; ;04:00:00;+50:00:00;9.1;0;0;0", "Mars", "Mars", false, {"", at4h.ra, at4h.dec}, 0.01},
      {"      ;4;Mars;PLANET; ;03:00:00;+60:00:00;9.0;0;0;0", "Mars", "Mars", true,
       {"", bodies["Mars"].first, bodies["Mars"].second}, 0.1},
      {"      ;1;Achernar;1STAR; ;18:36:56;+38:47:01;7.7;0;0;0", "Achernar", "Achernar", true, OfDate(kAchernar, 2026),
       0.1},
      {"      ;1;Vega;1STAR; ;18:36:56;+38:47:01;0.0;0;0;0", "Vega", "Vega", false,
       OfDate({"", 18.0 + 36.0 / 60 + 56.0 / 3600, 38.0 + 47.0 / 60 + 1.0 / 3600}, 2026), 0.05},
      {"U;21;My galaxy;GALXY;Sb;12:00:00;+30:00:00;11.5;5;3;40", "My galaxy", "My galaxy", false,
       OfDate({"", 12.0, 30.0}, 2026), 0.05},
  };
  constexpr size_t kLines = std::size(lines);
  std::string catalogue;
  for (const Line& l : lines) catalogue += std::string(l.text) + "\n";
  for (const Size& size : {k240, k480}) {
    SCOPED_TRACE(size.name);
    StartWithUserCatalog(size, catalogue);
    if (IsSkipped()) return;
    ASSERT_FALSE(HasFatalFailure());
    for (size_t k = 0; k < kLines; ++k) {
      const Line& l = lines[k];
      SCOPED_TRACE(l.text);
      ToForm(kFormSkyChart, [&] { Press(kCtlMainMenuUserObjects); });
      ASSERT_EQ(SelectionList.shownCount, int(kLines));
      int row = -1;
      for (int r = 0; r < SelectionList.shownCount; ++r) {
        const SelectionEntry& e = *SelectionList.shownEntries[size_t(r)];
        const bool program = e.ListCodeValue() == kListBody || e.ListCodeValue() == kListStar;
        if (std::string(e.Name()) == l.name && program == l.program) row = r;
      }
      ASSERT_GE(row, 0);
      ASSERT_TRUE(ChooseInPopup(kCtlChartObjects, kCtlChartObjectList, row, true));
      ToForm(kFormMainMenu, [&] { Tap(kCtlChartBack); });
      ToForm(kFormObjectInfo, [&] { Command(kCmdObjectInfo); });
      EXPECT_EQ(InformationName(), l.shown);
      EXPECT_LT(Separation(SexagesimalFieldValue(Text(kCtlInfoRa)), SexagesimalFieldValue(Text(kCtlInfoDec)),
                           l.place.ra, l.place.dec),
                l.within)
          << Text(kCtlInfoRa) << " " << Text(kCtlInfoDec) << " " << ObjectInfoState.name;
      ToForm(kFormMainMenu, [&] { Tap(kCtlInfoBack); });
    }
    {
      SCOPED_TRACE("a Messier object after a user's line");
      ToForm(kFormSkyChart, [&] { Press(kCtlMainMenuMessier); });
      ASSERT_GE(SelectionList.shownCount, 3);
      const std::string name = SelectionList.shownEntries[2]->Name();
      ASSERT_EQ(name.rfind("M", 0), 0u) << name;
      ASSERT_TRUE(ChooseInPopup(kCtlChartObjects, kCtlChartObjectList, 2, true));
      ToForm(kFormMainMenu, [&] { Tap(kCtlChartBack); });
      ToForm(kFormObjectInfo, [&] { Command(kCmdObjectInfo); });
      EXPECT_EQ(InformationName(), name);
    }
    EXPECT_EQ(Quit(), 0);
  }
}

// The object information's "User Catalog" page stepped from a line that is
// Mars (its disc as thumbnail) to one that is Achernar (no thumbnail) leaves
// no disc behind: the thumbnail's place is bare, one colour. Both sizes.
TEST_F(ChosenObjectRoad, AUserCatalogRowWithoutAPictureLeavesNoneOfTheRowBefore) {
  const auto bare = [](const std::vector<plat::Pixel>& px) {
    return !px.empty() && std::all_of(px.begin(), px.end(), [&](plat::Pixel p) { return p == px[0]; });
  };
  for (const Size& size : {k240, k480}) {
    SCOPED_TRACE(size.name);
    StartWithUserCatalog(size,
                         "      ;4;Mars;PLANET; ;03:00:00;+60:00:00;9.0;0;0;0\n"
                         "      ;1;Achernar;1STAR; ;18:36:56;+38:47:01;7.7;0;0;0\n");
    if (IsSkipped()) return;
    ASSERT_FALSE(HasFatalFailure());
    ToForm(kFormObjectInfo, [&] { Command(kCmdObjectInfo); });
    ASSERT_TRUE(ChooseInPopup(kCtlInfoTab, kCtlInfoTabList, kInfoTabUser));
    const plat::Rect thumbnail = plat::GetWindowRect(Control(kCtlInfoThumbnail));
    ASSERT_TRUE(ChooseInPopup(kCtlInfoObject, kCtlInfoObjectList, 0));
    EXPECT_FALSE(bare(ScreenPixelsIn(thumbnail))) << "Mars's disc is not drawn";
    ASSERT_TRUE(ChooseInPopup(kCtlInfoObject, kCtlInfoObjectList, 1));
    EXPECT_EQ(ObjectInfoState.name, std::string("Achernar"));
    EXPECT_TRUE(bare(ScreenPixelsIn(thumbnail))) << "Mars's disc is left beside Achernar";
    EXPECT_EQ(Quit(), 0);
  }
}

// The object information's "User Catalog" page stepped from a galaxy of the
// user's (its class's picture, 40 x 40 design pixels) to a line that is Mars
// (its disc, 20 x 20): the larger picture leaves nothing around the smaller
// one, its whole place is bare but for the new picture. Both sizes, day and
// night.
TEST_F(ChosenObjectRoad, AUserCatalogRowWithASmallerPictureLeavesNoneOfTheLargerAroundIt) {
  for (const Size& size : {k240, k480}) {
    for (const bool night : {false, true}) {
      SCOPED_TRACE(std::string(size.name) + (night ? " night" : " day"));
      StartWithUserCatalog(size,
                           "U;21;My galaxy;GALXY;Sb;12:00:00;+30:00:00;11.5;5;3;40\n"
                           "      ;4;Mars;PLANET; ;03:00:00;+60:00:00;9.0;0;0;0\n");
      if (IsSkipped()) return;
      ASSERT_FALSE(HasFatalFailure());
      Preferences.NightMode = night ? 2 : 0;
      ApplyNightColors(Preferences.NightMode);
      ToForm(kFormObjectInfo, [&] { Command(kCmdObjectInfo); });
      ASSERT_TRUE(ChooseInPopup(kCtlInfoTab, kCtlInfoTabList, kInfoTabUser));
      ASSERT_TRUE(ChooseInPopup(kCtlInfoObject, kCtlInfoObjectList, 0));
      ASSERT_EQ(ObjectInfoState.name, std::string("My galaxy"));
      ASSERT_TRUE(plat::IsWindowVisible(Control(kCtlInfoThumbnail)));
      const plat::Rect larger = plat::GetWindowRect(Control(kCtlInfoThumbnail));
      ASSERT_TRUE(ChooseInPopup(kCtlInfoObject, kCtlInfoObjectList, 1));
      ASSERT_EQ(ObjectInfoState.name, std::string("Mars"));
      ASSERT_TRUE(plat::IsWindowVisible(Control(kCtlInfoThumbnail)));
      const plat::Rect smaller = plat::GetWindowRect(Control(kCtlInfoThumbnail));
      ASSERT_LT(smaller.width(), larger.width());
      // The pixels of the larger picture's place outside the smaller one's.
      const std::vector<plat::Pixel> place = ScreenPixelsIn(larger);
      std::vector<plat::Pixel> around;
      for (int y = larger.top; y < larger.bottom; ++y)
        for (int x = larger.left; x < larger.right; ++x)
          if (x < smaller.left || x >= smaller.right || y < smaller.top || y >= smaller.bottom)
            around.push_back(place[size_t((y - larger.top) * larger.width() + (x - larger.left))]);
      ASSERT_FALSE(around.empty());
      const bool bare = std::all_of(around.begin(), around.end(), [&](plat::Pixel p) { return p == around[0]; });
      EXPECT_TRUE(bare) << "the galaxy's picture is left around Mars's";
      const fs::path shots = fs::path(ORV_BUILD_DIR) / "screenshots" / "user_lines";
      fs::create_directories(shots);
      EXPECT_TRUE(harness_->SaveScreenshot(
          (shots / (std::string("smaller_picture_") + size.name + (night ? "_night" : "_day") + ".png")).string()));
      EXPECT_EQ(Quit(), 0);
    }
  }
}

// The Caldwell list on the chart, drawn for its first object: the object's
// name stands next to it, within 14 layout pixels right and below, at every
// zoom and both sizes.
TEST_F(ChosenObjectRoad, TheChosenNameStandsByItsObject) {
  for (const Size& size : {k240, k480}) {
    ResetProgramState();
    fs::remove_all(home_);
    StartRoad(size, {2026, 12, 15, 21, 30, 0}, false);
    if (IsSkipped()) return;
    ASSERT_FALSE(HasFatalFailure());
    const int s = Scale();
    Steps({TapLine(205 * s, 247 * s)});
    ASSERT_EQ(ChartTarget.Name, std::string("C1"));
    for (const int zoom : {0, 2, 4}) {
      SCOPED_TRACE(std::string(size.name) + " zoom row " + std::to_string(zoom));
      DrawnTexts drawn;
      ASSERT_TRUE(ChooseInPopup(kCtlChartZoom, kCtlChartZoomList, zoom));
      const int e = EntryNamed("C1");
      ASSERT_GE(e, 0);
      const SelectionEntry& entry = SelectionList.entries[size_t(e)];
      ASSERT_EQ(entry.ScreenMark(), 0);
      const int x = entry.ScreenX() + ChartFrame.chartRect.x, y = entry.ScreenY() + ChartFrame.chartRect.y;
      const plat::TextDraw* name = nullptr;
      for (const plat::TextDraw& t : drawn.draws())
        if (plat::U32ToUtf8(t.text) == "C1" && t.ink.top > ChartFrame.chartRect.y) name = &t;
      ASSERT_NE(name, nullptr) << "no name drawn on the chart";
      EXPECT_GE(name->ink.left, x);
      EXPECT_LE(name->ink.left - x, 14 * s) << "name at " << name->ink.left << " " << name->ink.top;
      EXPECT_LE(name->ink.top - y, 14 * s) << "name at " << name->ink.left << " " << name->ink.top;
    }
    EXPECT_EQ(Quit(), 0);
  }
}

// The chart's goto to an object under the horizon (M9 on a December
// evening, from the Messier list in Whole Sky): the mount is sent nothing and
// the box says why, from the telescope menu and from the goto icon alike.
TEST_F(ChosenObjectRoad, GotoUnderTheHorizonSendsNothing) {
  for (const Size& size : {k240, k480}) {
    for (const bool icon : {false, true}) {
      SCOPED_TRACE(std::string(icon ? "goto icon " : "Goto Object ") + size.name);
      MessierListInWholeSky(size, {2026, 12, 15, 21, 30, 0});
      if (IsSkipped()) return;
      ASSERT_FALSE(HasFatalFailure());
      const int row = ShownRowNamed(kM9.name);
      ASSERT_GE(row, 0) << "M9 is not shown";
      ASSERT_TRUE(ChooseInPopup(kCtlChartObjects, kCtlChartObjectList, row, true));
      ObjectInfoShows(kM9);
      ASSERT_LT(infoAltitude_, 2.0) << "M9 stands above the horizon";
      const size_t before = mount_.received().size();
      info_->clear();
      if (icon)
        Tap(kCtlChartGoto);
      else
        ASSERT_TRUE(ChooseInPopup(kCtlChartScope, kCtlChartScopeList, 2));
      Settle();
      ASSERT_TRUE(mount_.WaitIdle());
      const std::string sent = mount_.received().substr(before);
      for (const char* command : {":Sr", ":Sd", ":MS"})
        EXPECT_EQ(sent.find(command), std::string::npos) << command << " sent: " << sent;
      bool said = false;
      for (const auto& m : info_->messages()) said |= m.text1 == "This object is below the horizon";
      EXPECT_TRUE(said);
      EXPECT_EQ(GetCurrentFormId(), kFormSkyChart);
      EXPECT_EQ(PopupLabel(), kM9.name);
      EXPECT_EQ(Quit(), 0);
    }
  }
}

// Tonight's Messier list on the chart, some of it below the horizon, shown
// in Visible Sky: an object picked in the list popup stays the chart's object
// on the way back from the object information, from a goto by the telescope
// menu or by the goto icon, and through the horizon modes switched between
// picks; the popup keeps the shown rows only.
TEST_F(ChosenObjectRoad, ReturnsToTheChartKeepThePickedObject) {
  const auto popup = [this] {
    const int rows = GetListRowCount(Control(kCtlChartObjectList));
    EXPECT_EQ(rows, SelectionList.shownCount);
    for (int r = 0; r < rows; ++r) {
      const std::string name = ShownSelectionName(r);
      EXPECT_EQ(name.substr(0, 1), "M") << "row " << r << ": " << name;
    }
  };
  const auto infoTwice = [&](const Reference& r) {
    for (int i = 0; i < 2; ++i) {
      ObjectInfoShows(r);
      EXPECT_EQ(PopupLabel(), r.name);
      popup();
    }
  };
  const auto gotoTwice = [&](const Reference& r, bool icon) {
    for (int i = 0; i < 2; ++i) {
      GotoSends(r, icon);
      EXPECT_EQ(PopupLabel(), r.name);
    }
    ObjectInfoShows(r);
  };
  const auto modesBetween = [&](const Reference& r) {
    for (int row : {7, 8, 7, 8}) {
      ASSERT_TRUE(ChooseInPopup(kCtlChartSettings, kCtlChartSettingsList, row));
      popup();
    }
    ObjectInfoShows(r);
    EXPECT_EQ(PopupLabel(), r.name);
    GotoSends(r, true);
  };
  struct Road {
    const char* what;
    plat::DateTime clock;
    Reference picked;
    std::function<void(const Reference&)> then;
  };
  const plat::DateTime june{2026, 6, 20, 23, 30, 0}, december{2026, 12, 15, 21, 30, 0};
  const std::vector<Road> roads = {
      {"object information", june, kM13, infoTwice},
      {"object information, three rows shown", december, kM15, infoTwice},
      {"Goto Object", june, kM9, [&](const Reference& r) { gotoTwice(r, false); }},
      {"goto icon", june, kM21, [&](const Reference& r) { gotoTwice(r, true); }},
      {"horizon modes", june, kM13, modesBetween},
  };
  for (const Size& size : {k240, k480}) {
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(road.what) + " " + size.name);
      // The Messier list on the chart, then Visible Sky.
      MessierListInWholeSky(size, road.clock);
      if (IsSkipped()) return;
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_TRUE(ChooseInPopup(kCtlChartSettings, kCtlChartSettingsList, 8));
      const int row = ShownRowNamed(road.picked.name);
      ASSERT_GE(row, 0) << road.picked.name << " is not shown";
      ASSERT_LT(FindShownSelectionRow(EntryNamed(road.picked.name)), EntryNamed(road.picked.name))
          << "no row before it is hidden";
      // By the keys: the row may lie below the popup's visible rows.
      ASSERT_TRUE(ChooseInPopup(kCtlChartObjects, kCtlChartObjectList, row, true));
      EXPECT_EQ(PopupLabel(), road.picked.name);
      road.then(road.picked);
      EXPECT_EQ(Quit(), 0);
    }
  }
}

// Two points of empty sky, each opened in the object information: the second
// is the chart's object, not the first. The marker, the bottom lines, the
// object information, the compass chart and the goto take the second point,
// and each point keeps its own list entry across a restart.
TEST_F(ChosenObjectRoad, EachSkyPointIsItsOwnObject) {
  for (const Size& size : {k480, k240}) {
    SCOPED_TRACE(size.name);
    FreshRoad(size, {2026, 12, 15, 21, 30, 0});
    if (IsSkipped()) return;
    ASSERT_FALSE(HasFatalFailure());
    const int s = Scale();
    // "C", the Sky Map at a 2.5 degree field: empty sky around the pole.
    Steps({TapLine(205 * s, 247 * s)});
    ASSERT_EQ(GetCurrentFormId(), kFormSkyChart);
    ASSERT_TRUE(ChooseInPopup(kCtlChartSettings, kCtlChartSettingsList, 5));
    ASSERT_TRUE(ChooseInPopup(kCtlChartZoom, kCtlChartZoomList, 8));
    const int entries = SelectionList.entryCount;
    Reference points[2] = {{"A", 0, 0}, {"B", 0, 0}};
    const int taps[2][2] = {{150, 125}, {75, 225}};
    for (int k = 0; k < 2; ++k) {
      Steps({TapLine(taps[k][0] * s, taps[k][1] * s)});
      ASSERT_EQ(ChartTarget.Catalog, 0u) << "the tap chose " << ChartTarget.Name;
      points[k].ra = ChartTarget.Ra;
      points[k].dec = ChartTarget.Dec;
      InfoShowsThePoint(points[k]);
    }
    const Reference& b = points[1];
    ASSERT_GT(Separation(points[0].ra, points[0].dec, b.ra, b.dec), 0.5) << "two distinct points";
    // The chart's object: B, which the next drawing centres and whose place
    // its bottom lines give.
    EXPECT_LT(Separation(ChartTarget.Ra, ChartTarget.Dec, b.ra, b.dec), 1e-4);
    {
      DrawnTexts drawn;
      ASSERT_TRUE(ChooseInPopup(kCtlChartZoom, kCtlChartZoomList, 8));
      const BottomLines lines = LastBottomLines(drawn);
      const size_t gap = lines.coordinates.find(' ');
      ASSERT_NE(gap, std::string::npos) << lines.coordinates;
      // The Sky Map's bottom lines give the place of date.
      const Reference now = OfDate(b, clock_.year);
      EXPECT_LT(Separation(SexagesimalFieldValue(lines.coordinates.substr(0, gap)),
                           SexagesimalFieldValue(lines.coordinates.substr(gap)), now.ra, now.dec),
                2.0 / 60)
          << lines.coordinates;
    }
    {
      SCOPED_TRACE("compass chart");
      ToForm(kFormCompassChart, [&] { Steps({TapLine(10 * s, size_.height - 20 * s)}); });
      EXPECT_LT(Separation(CompassObject.ra, CompassObject.dec, b.ra, b.dec), 0.01);
      ToForm(kFormSkyChart, [&] { Tap(kCtlCompassBack); });
    }
    {
      SCOPED_TRACE("goto");
      const size_t before = mount_.received().size();
      ASSERT_TRUE(ChooseInPopup(kCtlChartScope, kCtlChartScopeList, 2));
      double ra = 0, dec = 0;
      ASSERT_TRUE(SentSince(before, &ra, &dec)) << mount_.received().substr(before);
      const Reference now = OfDate(b, clock_.year);
      EXPECT_LT(Separation(ra, dec, now.ra, now.dec), 0.1) << ra << " " << dec;
      CloseScopeControl();
    }
    EXPECT_EQ(Quit(), 0);
    Restart();
    ASSERT_FALSE(HasFatalFailure());
    // One entry a point, each at its own place.
    EXPECT_EQ(SelectionList.entryCount, entries + 2);
    for (const Reference& p : points) {
      int found = 0;
      for (int i = 0; i < SelectionList.entryCount; ++i) {
        const SelectionEntry& e = SelectionList.entries[size_t(i)];
        found += e.CatalogCode() == 0 && Separation(e.Ra(), e.Dec(), p.ra, p.dec) < 1e-3;
      }
      EXPECT_EQ(found, 1) << "point " << p.name;
    }
    EXPECT_EQ(Quit(), 0);
  }
}

// A tap on empty sky in the Whole Sky and the Visible Sky, then "?": the
// object information shows the tapped point, not the object chosen before.
TEST_F(ChosenObjectRoad, TheInformationOfAStarFieldSkyPointIsThePoint) {
  for (const Size& size : {k480, k240}) {
    for (const int mode : {7, 8}) {
      SCOPED_TRACE(std::string(size.name) + (mode == 7 ? " Whole Sky" : " Visible Sky"));
      FreshRoad(size, {2026, 12, 15, 21, 30, 0});
      if (IsSkipped()) return;
      ASSERT_FALSE(HasFatalFailure());
      const int s = Scale();
      Steps({TapLine(205 * s, 247 * s)});  // "C": C1 is the chart's object
      ASSERT_TRUE(ChooseInPopup(kCtlChartSettings, kCtlChartSettingsList, mode));
      ToForm(kFormObjectInfo, [&] { Tap(kCtlChartInfo); });
      ASSERT_EQ(std::string(ObjectInfoState.name).substr(0, 3), "C1,");
      ToForm(kFormSkyChart, [&] { Tap(kCtlInfoBack); });
      // Empty sky within the horizon's circle: the first spot no star or
      // list object claims.
      bool point = false;
      for (int y = 110; y <= 200 && !point; y += 7) {
        for (int x = 60; x <= 180 && !point; x += 7) {
          Steps({TapLine(x * s, y * s)});
          point = ChartTarget.Number == -1;
        }
      }
      ASSERT_TRUE(point) << "no empty sky tapped";
      const Reference tapped{"point", ChartTarget.Ra, ChartTarget.Dec};
      InfoShowsThePoint(tapped);
      EXPECT_EQ(Quit(), 0);
    }
  }
}

// M13 of tonight's Messier list, opened in the object information, then its
// Chart button: the chart takes the list's own M13 (NGC 6205), the list gains
// no second entry, and the list kept at the end is the same after a restart.
TEST_F(ChosenObjectRoad, TheInformationsChartButtonHandsTheSameObject) {
  for (const Size& size : {k480, k240}) {
    SCOPED_TRACE(size.name);
    MessierListInWholeSky(size, {2026, 6, 20, 23, 30, 0});
    if (IsSkipped()) return;
    ASSERT_FALSE(HasFatalFailure());
    const int entries = SelectionList.entryCount;
    const int row = ShownRowNamed(kM13.name);
    ASSERT_GE(row, 0);
    ASSERT_TRUE(ChooseInPopup(kCtlChartObjects, kCtlChartObjectList, row, true));
    const int m13 = EntryNamed(kM13.name);
    ASSERT_GE(m13, 0);
    const std::string kept = KeptBytes(SelectionList.entries[size_t(m13)]);
    ToForm(kFormObjectInfo, [&] { Tap(kCtlChartInfo); });
    ToForm(kFormSkyChart, [&] { Tap(kCtlInfoChart); });
    EXPECT_EQ(ChartTarget.Catalog, 42u);
    EXPECT_EQ(ChartTarget.Number, 6205);
    EXPECT_EQ(SelectionList.entryCount, entries) << "a second entry";
    EXPECT_EQ(PopupLabel(), kM13.name);
    fs::create_directories(fs::path(ORV_BUILD_DIR) / "screenshots");
    Steps({"screenshot " +
           (fs::path(ORV_BUILD_DIR) / "screenshots" / (std::string("info_chart_m13_") + size.name + ".png")).string()});
    ObjectInfoShows(kM13);
    GotoSends(kM13, true);
    EXPECT_EQ(Quit(), 0);
    Restart();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(SelectionList.entryCount, entries);
    const int again = EntryNamed(kM13.name);
    ASSERT_GE(again, 0);
    EXPECT_EQ(KeptBytes(SelectionList.entries[size_t(again)]), kept);
    EXPECT_EQ(Quit(), 0);
  }
}

// The program's date and time set by hand to another night than the device
// clock's: the goto is judged at the moment the mount moves. M9 under the
// horizon now but up at the program's time is refused; M13 up now but under
// the horizon at the program's time is sent.
TEST_F(ChosenObjectRoad, AGotoIsJudgedWhenTheMountMoves) {
  struct Road {
    plat::DateTime device, program;
    Reference object;
    bool sent;
  };
  const plat::DateTime december{2026, 12, 15, 21, 30, 0}, june{2026, 6, 20, 23, 30, 0};
  const std::vector<Road> roads = {{december, june, kM9, false}, {june, {2026, 12, 15, 23, 15, 0}, kM13, true}};
  for (const Road& road : roads) {
    SCOPED_TRACE(road.object.name);
    MessierListInWholeSky(k480, road.device);
    if (IsSkipped()) return;
    ASSERT_FALSE(HasFatalFailure());
    const int row = ShownRowNamed(road.object.name);
    ASSERT_GE(row, 0);
    ASSERT_TRUE(ChooseInPopup(kCtlChartObjects, kCtlChartObjectList, row, true));
    // What the Date & Time form's Ok leaves: the program's own time.
    SetCurrentDateTime(road.program.year, road.program.month, road.program.day, road.program.hour,
                       road.program.minute, road.program.second);
    Preferences.TimeUpdate = 1;
    Settle();
    ObjectInfoShows(road.object);
    EXPECT_EQ(infoAltitude_ > 2.0, !road.sent) << "the program's time puts it on the other side";
    const size_t before = mount_.received().size();
    info_->clear();
    ASSERT_TRUE(ChooseInPopup(kCtlChartScope, kCtlChartScopeList, 2));
    Settle();
    ASSERT_TRUE(mount_.WaitIdle());
    double ra = 0, dec = 0;
    if (road.sent) {
      ASSERT_TRUE(SentSince(before, &ra, &dec)) << mount_.received().substr(before);
      const Reference now = OfDate(road.object, road.device.year);
      EXPECT_LT(Separation(ra, dec, now.ra, now.dec), 0.1) << ra << " " << dec;
      CloseScopeControl();
    } else {
      const std::string sent = mount_.received().substr(before);
      for (const char* command : {":Sr", ":Sd", ":MS"})
        EXPECT_EQ(sent.find(command), std::string::npos) << command << " sent: " << sent;
      bool said = false;
      for (const auto& m : info_->messages()) said |= m.text1 == "This object is below the horizon";
      EXPECT_TRUE(said);
    }
    EXPECT_EQ(Quit(), 0);
  }
}

// "Sync Coord" on 1 Lac, then "Goto Object" to it: the mount is synchronised
// to the very place the goto then sends, ERFA's observed place of date with
// refraction (atco13, 48.1 N 1.8 W, 0 m, 2026-12-15 21:30 UT, 1013.25 hPa,
// 10 C, 50 %, 0.55 um): 22h17m13.5s +37d53m57s.
TEST_F(ChosenObjectRoad, ASyncSendsThePlaceTheGotoSends) {
  FreshRoad(k480, {2026, 12, 15, 21, 30, 0});
  if (IsSkipped()) return;
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(ObserverSite.GmtOffset, 0) << "the reference is for UT";
  Steps({"tap 410 494", "tap 76 308"});  // "C", then 1 Lac
  ASSERT_EQ(ChartTarget.Name, std::string(k1Lac.name));
  const double refRa = 22 + 17 / 60.0 + 13.52 / 3600, refDec = 37 + 53 / 60.0 + 57.2 / 3600;
  size_t before = mount_.received().size();
  ASSERT_TRUE(ChooseInPopup(kCtlChartScope, kCtlChartScopeList, 8));
  double syncRa = 0, syncDec = 0;
  ASSERT_TRUE(SentSince(before, &syncRa, &syncDec)) << mount_.received().substr(before);
  EXPECT_NE(mount_.received().find(":CM#", before), std::string::npos);
  EXPECT_LT(Separation(syncRa, syncDec, refRa, refDec), 1.0 / 60) << syncRa << " " << syncDec;
  before = mount_.received().size();
  ASSERT_TRUE(ChooseInPopup(kCtlChartScope, kCtlChartScopeList, 2));
  double ra = 0, dec = 0;
  ASSERT_TRUE(SentSince(before, &ra, &dec)) << mount_.received().substr(before);
  EXPECT_LT(Separation(syncRa, syncDec, ra, dec) * 3600, 10.0) << "the goto moves the mount from the synced place";
  CloseScopeControl();
  EXPECT_EQ(Quit(), 0);
}

}  // namespace

// Tonight's list made by the main menu's "M" (the Messier list, Whole Sky),
// then a new run: the NightTripper, its type filter and sort, a row picked by
// its name; the object goes to the chart by the main menu's chart button
// (after the NightTripper's back), by the NightTripper's chart button, by
// the object information's Chart button, or found in the finder and shown by
// its Sky. The list comes from the kept list, from the list manager's Load
// of a list file, or from a memo imported. With a filter on, a shown row is
// not the entry of the same index: the chart's title, the object popup, the
// object information's name and place and the goto's bytes must all name the
// object picked.
TEST_F(ChosenObjectRoad, AnObjectPickedInAFilteredListIsTheOneTheChartTakes) {
  enum class Source { kKept, kListManager, kMemo, kUserCatalogue };
  enum class Hand { kMainMenuChart, kTripperChart, kInfoChart, kFinderSky };
  enum Sort { kUnsorted, kByName, kByMagnitude };
  // The row tapped, reached by Down and Up, or left as the NightTripper shows it.
  enum class Pick { kTap, kKeys, kNone };
  // NightTripper filter rows; the new user's list holds M1 to M25, clusters
  // but for M1, M16, M17, M20 (nebulae) and M24.
  constexpr int kAll = 0, kCluster = 2, kNebula = 5;
  // J2000 places of OpenNGC.
  constexpr Reference kM3{"M3", 205.54842 / 15, 28.37728};    // NGC 5272
  constexpr Reference kM5{"M5", 229.63842 / 15, 2.08103};     // NGC 5904
  constexpr Reference kM7{"M7", 268.46333 / 15, -34.79278};   // NGC 6475
  constexpr Reference kM12{"M12", 251.80908 / 15, -1.94853};  // NGC 6218
  constexpr Reference kM17{"M17", 275.19583 / 15, -16.17167}; // NGC 6618
  // A user catalogue of two clusters about a galaxy, at the places of M13,
  // M51 and M11 (NGC 6705).
  constexpr char kGarden[] = "U;1;Hercules;GLOCL;V;16:41:42;+36:27:41;5.8;16;16;0\n"
                             "U;2;Whirlpool;GALXY;Sc;13:29:53;+47:11:43;8.4;11;7;0\n"
                             "U;3;Wild Duck;OPNCL;I;18:51:05;-06:16:12;5.8;14;14;0\n";
  constexpr Reference kWildDuck{"Wild Duck", 282.77083 / 15, -6.27};
  struct Road {
    const char* what;
    plat::DateTime clock;
    Source source;
    int filter;
    Sort sort;
    Hand hand;
    Reference picked;
    Pick pick = Pick::kTap;
    Sort sortAfter = kUnsorted;  // the list sorted once the row is picked
  };
  // The evening of the fault's report (M5 and M7 under the horizon: the goto
  // is not tried) and a June night that has the clusters up.
  const plat::DateTime december{2026, 12, 17, 21, 0, 0}, june{2026, 6, 20, 23, 30, 0};
  constexpr Reference kM2{"M2", 323.36258 / 15, -0.82325};    // NGC 7089
  const std::vector<Road> roads = {
      {"Cluster, no row tapped, back, chart", june, Source::kKept, kCluster, kUnsorted, Hand::kMainMenuChart, kM2,
       Pick::kNone},
      {"Cluster, by Down, back, chart", june, Source::kKept, kCluster, kUnsorted, Hand::kMainMenuChart, kM5,
       Pick::kKeys},
      {"Cluster, back, chart", december, Source::kKept, kCluster, kUnsorted, Hand::kMainMenuChart, kM5},
      {"Cluster, back, chart", december, Source::kKept, kCluster, kUnsorted, Hand::kMainMenuChart, kM7},
      {"Cluster, back, chart", june, Source::kKept, kCluster, kUnsorted, Hand::kMainMenuChart, kM13},
      {"no filter, back, chart", june, Source::kKept, kAll, kUnsorted, Hand::kMainMenuChart, kM12},
      {"Nebula, by name, back, chart", june, Source::kKept, kNebula, kByName, Hand::kMainMenuChart, kM17},
      {"Cluster, by magnitude, back, chart", june, Source::kKept, kCluster, kByMagnitude, Hand::kMainMenuChart, kM3},
      {"no filter, by magnitude, back, chart", june, Source::kKept, kAll, kByMagnitude, Hand::kMainMenuChart, kM5},
      {"Cluster, NightTripper's chart button", june, Source::kKept, kCluster, kUnsorted, Hand::kTripperChart, kM13},
      {"no filter, by magnitude, NightTripper's chart button", june, Source::kKept, kAll, kByMagnitude,
       Hand::kTripperChart, kM12},
      {"Nebula, NightTripper's chart button", june, Source::kKept, kNebula, kUnsorted, Hand::kTripperChart, kM17},
      {"Cluster, the information's Chart button", june, Source::kKept, kCluster, kUnsorted, Hand::kInfoChart, kM13},
      {"no filter, the information's Chart button", june, Source::kKept, kAll, kUnsorted, Hand::kInfoChart, kM5},
      {"Cluster, the finder's Sky", june, Source::kKept, kCluster, kUnsorted, Hand::kFinderSky, kM12},
      {"no filter, the finder's Sky", june, Source::kKept, kAll, kUnsorted, Hand::kFinderSky, kM3},
      {"list manager, Cluster, back, chart", june, Source::kListManager, kCluster, kUnsorted, Hand::kMainMenuChart,
       kM13},
      {"list manager, Cluster, by name, NightTripper's chart button", june, Source::kListManager, kCluster, kByName,
       Hand::kTripperChart, kM5},
      {"memo, Cluster, back, chart", june, Source::kMemo, kCluster, kUnsorted, Hand::kMainMenuChart, kM13},
      {"memo, Nebula, NightTripper's chart button", june, Source::kMemo, kNebula, kUnsorted, Hand::kTripperChart,
       kM17},
      {"user catalogue, Cluster, back, chart", june, Source::kUserCatalogue, kCluster, kUnsorted,
       Hand::kMainMenuChart, kWildDuck},
      {"user catalogue, Cluster, NightTripper's chart button", june, Source::kUserCatalogue, kCluster, kUnsorted,
       Hand::kTripperChart, kWildDuck},
      {"user catalogue, Cluster, by Down, back, chart", june, Source::kUserCatalogue, kCluster, kUnsorted,
       Hand::kMainMenuChart, kWildDuck, Pick::kKeys},
      {"Cluster, picked, then by magnitude, back, chart", june, Source::kKept, kCluster, kUnsorted,
       Hand::kMainMenuChart, kM2, Pick::kTap, kByMagnitude},
      {"Cluster, picked, then by name, back, chart", june, Source::kKept, kCluster, kUnsorted, Hand::kMainMenuChart,
       kM13, Pick::kTap, kByName},
  };
  const fs::path lists = home_ / "userlists";
  int gotos = 0;
  for (const Size& size : {k240, k480}) {
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(road.what) + " " + size.name + " " + road.picked.name);
      // The Messier list by "M", kept at the end of the run (and written to
      // a list file or a memo for the roads that load it).
      SetListManagerMode(0);  // lists, not catalogues, as at a program's start
      FreshRoad(size, road.clock);
      if (IsSkipped()) return;
      ASSERT_FALSE(HasFatalFailure());
      ToForm(kFormSkyChart, [&] { Press(kCtlMainMenuMessier); });
      ASSERT_EQ(Preferences.ChartType, 2) << "the Messier list opens in Whole Sky";
      if (road.source == Source::kMemo) Command(kCmdExportMemo);
      EXPECT_EQ(Quit(), 0);
      if (road.source == Source::kListManager) fs::copy_file(lists / "last_list.lst", lists / "mine.lst");
      if (road.source == Source::kUserCatalogue) {
        fs::create_directories(home_ / "usercatalogs");
        std::ofstream(home_ / "usercatalogs" / "garden.txt", std::ios::binary) << kGarden;
      }
      Restart();
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_EQ(GetCurrentFormId(), kFormMainMenu);
      ToForm(kFormNightTripper, [&] { Press(kCtlMainMenuTonight); });
      if (road.source == Source::kListManager) {
        ToForm(kFormListManager, [&] { Tap(kCtlTripListManager); });
        int row = -1;
        for (int i = 0; i < ListFileNames.count; ++i)
          if (std::string(ListedFileName(i)) == "mine.lst") row = i;
        ASSERT_GE(row, 0);
        TapRow(kCtlListManagerFiles, row);
        ToForm(kFormNightTripper, [&] { Tap(kCtlListManagerLoad); });
      } else if (road.source == Source::kUserCatalogue) {
        // The list manager's "User Catalogs": the file's row, Load.
        ToForm(kFormListManager, [&] { Tap(kCtlTripListManager); });
        ASSERT_TRUE(ChooseInPopup(kCtlListManagerMode, kCtlListManagerModeList, 1));
        int row = -1;
        for (int i = 0; i < ListFileNames.count; ++i)
          if (std::string(ListedFileName(i)) == "garden.txt") row = i;
        ASSERT_GE(row, 0);
        TapRow(kCtlListManagerFiles, row);
        ToForm(kFormNightTripper, [&] { Tap(kCtlListManagerLoad); });
        ASSERT_EQ(SelectionList.entryCount, 3);
      } else if (road.source == Source::kMemo) {
        std::vector<std::string> memos;
        for (const auto& f : fs::directory_iterator(lists))
          if (f.path().extension() == ".txt") memos.push_back(f.path().filename().string());
        ASSERT_EQ(memos.size(), 1u);
        SelectionList.entryCount = 0;  // the import must make the whole list
        bool ran = false;
        harness_->OnIdle([&] {
          const plat::WindowId form = DialogHolding(kCtlMemoList);
          if (ran || !form || harness_->input().pendingSteps() > 0) return false;
          ran = true;
          plat::UpdateWindow(form);
          SelectListRow(plat::GetDialogItem(form, kCtlMemoList), 0);
          plat::SendMessage(form, plat::msg::kCommand, plat::MakeCommandParam(kCtlMemoList));
          plat::SendMessage(form, plat::msg::kCommand, plat::MakeCommandParam(kCtlMemoImport));
          return true;
        });
        Command(kCmdImportMemo);
        harness_->RunUntil([&] { return ran && !DialogHolding(kCtlMemoList); });
        harness_->OnIdle({});
        Settle();
        ASSERT_EQ(GetCurrentFormId(), kFormNightTripper);
      }
      ASSERT_GE(EntryNamed(road.picked.name), 0) << "the list holds it";
      ASSERT_TRUE(ChooseInPopup(kCtlTripFilter, kCtlTripFilterList, road.filter));
      EXPECT_EQ(SelectionList.classFilter, road.filter);
      if (road.sort == kByName) Tap(kCtlTripSortName);
      if (road.sort == kByMagnitude) Tap(kCtlTripSortMag);
      const int row = ShownRowNamed(road.picked.name);
      ASSERT_GE(row, 0) << road.picked.name << " is not shown";
      if (road.filter != kAll) {
        ASSERT_NE(ShownSelectionEntry(row), row) << "the row and the entry agree: the road proves nothing";
      }
      if (road.pick == Pick::kTap) TapRow(kCtlTripList, row);
      if (road.pick == Pick::kKeys) {
        const int step = row - GetListSelection(kCtlTripList);
        ASSERT_NE(step, 0) << "no key to press";
        for (int i = 0; i < std::abs(step); ++i) harness_->input().Key(step > 0 ? plat::key::kDown : plat::key::kUp);
        Settle();
      }
      ASSERT_EQ(GetListSelection(kCtlTripList), row);
      EXPECT_EQ(plat::GetDialogItemText(OpenFormWindow, kCtlTripName), road.picked.name);
      if (road.sortAfter == kByName) Tap(kCtlTripSortName);
      if (road.sortAfter == kByMagnitude) Tap(kCtlTripSortMag);
      switch (road.hand) {
        case Hand::kMainMenuChart:
          ToForm(kFormMainMenu, [&] { Tap(kCtlTripBack); });
          ToForm(kFormSkyChart, [&] { Press(kCtlMainMenuSky); });
          break;
        case Hand::kTripperChart: ToForm(kFormSkyChart, [&] { Tap(kCtlTripChart); }); break;
        case Hand::kInfoChart:
          // The chart by the NightTripper, its "?", the information's Chart.
          ToForm(kFormSkyChart, [&] { Tap(kCtlTripChart); });
          ToForm(kFormObjectInfo, [&] { Tap(kCtlChartInfo); });
          ToForm(kFormSkyChart, [&] { Tap(kCtlInfoChart); });
          break;
        case Hand::kFinderSky: {
          // "Add" opens the finder; the Messier catalogue and the number.
          ToForm(kFormFinder, [&] { Tap(kCtlTripAdd); });
          const plat::WindowId catalogues = Control(kCtlFinderCatalogList);
          int messier = -1;
          for (int r = 0; r < GetListRowCount(catalogues); ++r)
            if (NarrowText(plat::ListViewText(catalogues, r)) == "Messier") messier = r;
          ASSERT_GE(messier, 0);
          ASSERT_TRUE(ChooseInPopup(kCtlFinderCatalog, kCtlFinderCatalogList, messier, true));
          for (const char* d = road.picked.name + 1; *d; ++d) Tap(kCtlFinderDigit0 + (*d - '0'));
          ToForm(kFormSkyChart, [&] { Tap(kCtlFinderSky); });
          break;
        }
      }
      ASSERT_EQ(GetCurrentFormId(), kFormSkyChart);
      // The title's object popup, and the list's current row under it.
      EXPECT_EQ(PopupLabel(), road.picked.name);
      EXPECT_EQ(ShownSelectionName(SelectionList.currentRow), road.picked.name);
      ObjectInfoShows(road.picked);
      EXPECT_EQ(PopupLabel(), road.picked.name);
      if (AltitudeAt(OfDate(road.picked, road.clock.year), road.clock) > 5) {
        GotoSends(road.picked, false);
        ++gotos;
      }
      EXPECT_EQ(Quit(), 0);
    }
  }
  SetListManagerMode(0);
  EXPECT_GE(gotos, 2 * 14) << "the June roads' objects are up";
}
