// Where every chart mode draws a list entry that holds a place of date (the
// Moon, Jupiter) and one that holds a J2000 place (a star), against ERFA's
// observed place without refraction (tests/reference/chart_bodies_of_date.py
// and chart_place_of_date_erfa.py, tests/chart/data): Sky Map and Horizon View
// through their chart planes, Whole Sky, Visible Sky and Equatorial Sky
// through the entry's vector, its pixel and the Az/Alt read back there; the
// planet assistant's Sky View with its J2000 markers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assistants/planet_assistant_views.h"
#include "catalog/object_tables.h"
#include "catalog/selection_list.h"
#include "chart/chart_draw.h"
#include "platform/core/clock.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "skyview/chart_choice.h"
#include "skyview/chart_projection.h"
#include "skyview/chart_state.h"
#include "skyview/chart_time.h"
#include "skyview/projection_engine.h"
#include "skyview/star_field.h"
#include "skyview/star_field_pick.h"
#include "skyview/star_field_view.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"
#include "tests/support/drawn_texts.h"

namespace {

constexpr double kBodRad = 57.29577951308232;
constexpr double kBodQ24 = 16777216.0;

// One place to draw: ra/dec as a list entry holds it, ERFA's observed place.
struct BodPlace {
  std::string name;
  bool ofDate = false;
  double ra = 0, dec = 0, lat = 48.8566, lonW = -2.3522;
  int offset = 60, y = 0, mo = 0, d = 0, h = 0, mi = 0;
  double alt = 0, az = 0;
  std::string Label() const {
    return name + " " + std::to_string(y) + "-" + std::to_string(mo) + "-" + std::to_string(d) + " " +
           std::to_string(h) + ":" + std::to_string(mi);
  }
};

std::vector<std::string> BodLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    for (char& c : line)
      if (c == ',') c = ' ';
    lines.push_back(line);
  }
  return lines;
}

// The Moon and Jupiter (places of date) of chart_bodies_of_date.csv.
std::vector<BodPlace> BodBodies() {
  std::vector<BodPlace> out;
  for (const std::string& line : BodLines(std::string(ORV_TEST_DATA) + "/chart_bodies_of_date.csv")) {
    std::istringstream s(line);
    std::string kind;
    BodPlace p;
    int hip = 0;
    double pmA = 0, pmD = 0;
    s >> kind >> p.name >> hip >> p.ra >> p.dec >> pmA >> pmD >> p.y >> p.mo >> p.d >> p.h >> p.mi >> p.alt >> p.az;
    if (kind != "body") continue;
    p.ofDate = true;
    out.push_back(p);
  }
  return out;
}

// Betelgeuse and Polaris at Paris (J2000 places) of chart_place_of_date.csv.
std::vector<BodPlace> BodStars() {
  std::vector<BodPlace> out;
  for (const std::string& line : BodLines(std::string(ORV_TEST_DATA) + "/chart_place_of_date.csv")) {
    std::istringstream s(line);
    std::string site;
    BodPlace p;
    double raApp = 0, decApp = 0;
    s >> site >> p.name >> p.ra >> p.dec >> p.lat >> p.lonW >> p.offset >> p.y >> p.mo >> p.d >> p.h >> p.mi >>
        p.alt >> p.az >> raApp >> decApp;
    if (site == "Paris" && (p.name == "Betelgeuse" || p.name == "Polaris")) out.push_back(p);
  }
  return out;
}

double BodAzDiff(double a, double b) { return std::remainder(a - b, 360.0); }

// The tolerance in azimuth for one in altitude at that altitude.
double BodAzTol(double tol, double alt) { return tol / std::cos(alt / kBodRad); }

class ChartBodiesOfDate : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences = {};
    ResetChartState();
    ProjectionState = {};
    StarFieldView = {};
  }
  void TearDown() override {
    SelectionList.entries.clear();
    SelectionList.entryCount = 0;
    plat::SetClock(nullptr);
    Preferences = {};
    ObserverSite = {};
    ProjectionState = {};
    StarFieldView = {};
    ResetChartState();
  }
  void Prepare(const BodPlace& p) {
    ObserverSite = {};
    ObserverSite.Latitude = static_cast<float>(p.lat);
    ObserverSite.Longitude = static_cast<float>(p.lonW);
    ObserverSite.GmtOffset = static_cast<int16_t>(p.offset);
    ObserverSite.SinLatitude = static_cast<float>(std::sin(p.lat / kBodRad));
    ObserverSite.CosLatitude = static_cast<float>(std::cos(p.lat / kBodRad));
    clock_ = std::make_unique<plat::FakeClock>(plat::DateTime{p.y, p.mo, p.d, p.h, p.mi, 0}, 1000);
    plat::SetClock(clock_.get());
    SetChartTimeAndTarget(nullptr, p.y, p.mo, p.d, p.h, p.mi);
  }
  // A one-entry list of the place, marked with its frame as its writer marks it.
  static SelectionEntry& OneEntry(const BodPlace& p) {
    SelectionListRecord& l = SelectionList;
    l.entries.assign(2, SelectionEntry{});
    l.entryCount = 1;
    SelectionEntry& e = l.entries[0];
    e.SetTypeIndex(p.ofDate ? 27 : 30);
    e.SetFrame(p.ofDate ? kFrameOfDate : kFrameJ2000);
    e.SetPosition(static_cast<float>(p.ra), static_cast<float>(p.dec));
    return e;
  }
  // Star-field modes: the entry's altitude and azimuth from its vector, and
  // from the pixel it is drawn at (a view of 2^20 pixels a radian a little
  // off the entry) read back as the Position input does.
  static void StarFieldAltAz(const SelectionEntry& e, double* alt, double* az, double* tapAlt, double* tapAz) {
    const double x = e.Direction(0) / kBodQ24, y = e.Direction(1) / kBodQ24, z = e.Direction(2) / kBodQ24;
    FixAngle a = 0, b = 0;
    const double lat = std::atan2(z, std::hypot(x, y));  // well conditioned near the pole
    if (ProjectionState.rotate != 0) {
      *alt = lat * kBodRad;
      *az = std::atan2(-x, y) * kBodRad;
    } else {
      FrameToHorizon(static_cast<FixAngle>(std::atan2(x, y) * kBodQ24), static_cast<FixAngle>(lat * kBodQ24), &a, &b);
      *alt = b / kBodQ24 * kBodRad;
      *az = a / kBodQ24 * kBodRad;
    }
    StarFieldView.centreX = StarFieldView.centreY = 1000;
    StarFieldView.centreRa = static_cast<FixAngle>((std::atan2(x, y) + 0.05) * kBodQ24);
    StarFieldView.centreDec = static_cast<FixAngle>((lat - 0.05) * kBodQ24);
    StarFieldView.scaleX = StarFieldView.scaleY = 1 << 20;
    int32_t X = 0, Y = 0;
    ASSERT_TRUE(StarFieldPlace(StarFieldView, e.Direction(0), e.Direction(1), e.Direction(2), &X, &Y));
    const int px = StarFieldView.centreX - FixedMul24(StarFieldView.scaleX, X);
    const int py = StarFieldView.centreY - FixedMul24(StarFieldView.scaleY, Y);
    ASSERT_EQ(ScreenToHorizon(0, 0, px, py, &a, &b), 1);
    *tapAlt = b / kBodQ24 * kBodRad;
    *tapAz = a / kBodQ24 * kBodRad;
  }
  std::unique_ptr<plat::FakeClock> clock_;
};

// Places of date: the program's models and the fixed point stay within
// 0.005 degree of ERFA; reduced a second time Jupiter stood 22' off in 2026
// and 1.4 degrees in 2100.
constexpr double kBodTol = 0.005;
// J2000 places in the star-field modes: within 4"; without the annual
// aberration (up to 20") they were up to 0.006 degree off.
constexpr double kBodStarTol = 0.0011;

TEST_F(ChartBodiesOfDate, SkyMapAndHorizonViewDrawTheObservedPlace) {
  std::vector<BodPlace> places = BodBodies();
  for (const BodPlace& s : BodStars()) places.push_back(s);
  int checked = 0;
  for (const BodPlace& p : places) {
    if (p.alt < 1.0 || p.alt > 88.0) continue;
    SCOPED_TRACE(p.Label());
    for (int mode = 0; mode <= 1; ++mode) {
      Preferences.ChartType = mode;
      Prepare(p);
      SetChartRotation(0);
      SelectionEntry& e = OneEntry(p);
      for (int fixed = 0; fixed <= 1; ++fixed) {
        Preferences.Rendering = fixed ? 0 : 1;
        int32_t listProjected = 0;
        ProjectChartCaches(ChartLst.hours, &listProjected, nullptr, nullptr);
        ASSERT_EQ(e.ScreenMark(), 0) << mode;
        const double v = e.Direction(0) / kBodQ24, u = e.Direction(1) / kBodQ24;
        double alt = v * 64, az = u * 64;  // Horizon View: degrees x 2^18
        if (mode == 0) {  // stereographic, turned 0: v = r cos A, u = r sin A
          alt = 90.0 - 2.0 * std::atan(std::hypot(u, v)) * kBodRad;
          az = std::atan2(u, v) * kBodRad;
        }
        EXPECT_NEAR(alt, p.alt, kBodTol) << "mode " << mode << " fixed " << fixed;
        EXPECT_NEAR(BodAzDiff(az, p.az), 0.0, BodAzTol(kBodTol, p.alt)) << "mode " << mode << " fixed " << fixed;
      }
    }
    ++checked;
  }
  EXPECT_GE(checked, 10);
}

TEST_F(ChartBodiesOfDate, StarFieldModesDrawAndReadBackTheObservedPlace) {
  std::vector<BodPlace> places = BodBodies();
  for (const BodPlace& s : BodStars()) places.push_back(s);
  int checked = 0;
  for (const BodPlace& p : places) {
    SCOPED_TRACE(p.Label());
    const double tol = p.ofDate ? kBodTol : kBodStarTol;
    for (int mode = 2; mode <= 4; ++mode) {
      Preferences.ChartType = mode;
      Prepare(p);
      SetSkyProjection(mode != 4, p.y, p.mo, p.d, p.h, p.mi, 0, 1);
      SelectionEntry& e = OneEntry(p);
      TransformObjectArray(&e, 1);
      double alt = 0, az = 0, tapAlt = 0, tapAz = 0;
      StarFieldAltAz(e, &alt, &az, &tapAlt, &tapAz);
      EXPECT_NEAR(alt, p.alt, tol) << "mode " << mode;
      EXPECT_NEAR(tapAlt, p.alt, tol) << "mode " << mode;
      if (std::fabs(p.alt) < 88.0) {
        EXPECT_NEAR(BodAzDiff(az, p.az), 0.0, BodAzTol(tol, p.alt)) << "mode " << mode;
        EXPECT_NEAR(BodAzDiff(tapAz, p.az), 0.0, BodAzTol(tol, p.alt)) << "mode " << mode;
      }
      // The chosen object's mark stands where its entry is drawn.
      ChartTarget = {};
      ChartTarget.Type = e.TypeIndex();
      ChartTarget.Ra = static_cast<float>(p.ra);
      ChartTarget.Dec = static_cast<float>(p.dec);
      const StarFieldMark* mark = ChosenObjectMark();
      ASSERT_NE(mark, nullptr);
      int32_t v[3];
      RaDecToVector(mark->ra, mark->dec, &v[0], &v[1], &v[2], mark->ofDate);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], e.Direction(i), 64) << "mode " << mode;
    }
    ++checked;
  }
  EXPECT_GE(checked, 15);
}

// A list built at one moment and a chart set to a later one (PyEphem,
// tests/reference/chart_bodies_moved.py, tests/chart/data): the Sun, the Moon,
// Venus, Mars and Jupiter of the list are drawn where the site sees them at
// the chart's moment in every mode, within 0.01 degree, and a body chosen
// from the list is marked there. Drawn at the list's
// place, Paris's Moon stood 2.3 degrees low 5 1/2 hours after the build.
TEST_F(ChartBodiesOfDate, ListBodiesStandWhereTheChartsMomentPutsThem) {
  int checked = 0;
  for (const std::string& line : BodLines(std::string(ORV_TEST_DATA) + "/chart_bodies_moved.csv")) {
    std::istringstream s(line);
    std::string site;
    BodPlace p;
    int body = 0, by = 0, bmo = 0, bd = 0, bh = 0, bmi = 0;
    s >> site >> p.lat >> p.lonW >> p.offset >> body >> by >> bmo >> bd >> bh >> bmi >> p.ra >> p.dec >> p.y >> p.mo >>
        p.d >> p.h >> p.mi >> p.alt >> p.az;
    p.name = site + " body " + std::to_string(body);
    p.ofDate = true;
    SCOPED_TRACE(p.Label());
    constexpr double tol = 0.01;
    for (int mode = 0; mode <= 4; ++mode) {
      if (mode <= 1 && (p.alt < 1.0 || p.alt > 88.0)) continue;  // the planes hold the sky above the horizon
      Preferences.ChartType = mode;
      Prepare(p);
      SelectionEntry& e = OneEntry(p);  // the place the list was built with
      e.SetCatalogCode(kCatPlanet);
      e.SetObjectNumber(body);
      e.SetName(BodyNames[body]);
      double alt = 0, az = 0;
      if (mode <= 1) {
        SetChartRotation(0);
        int32_t listProjected = 0;
        ProjectChartCaches(ChartLst.hours, &listProjected, nullptr, nullptr);
        ASSERT_EQ(e.ScreenMark(), 0) << mode;
        const double v = e.Direction(0) / kBodQ24, u = e.Direction(1) / kBodQ24;
        alt = v * 64, az = u * 64;
        if (mode == 0) {
          alt = 90.0 - 2.0 * std::atan(std::hypot(u, v)) * kBodRad;
          az = std::atan2(u, v) * kBodRad;
        }
      } else {
        SetSkyProjection(mode != 4, p.y, p.mo, p.d, p.h, p.mi, 0, 1);
        TransformObjectArray(&e, 1);
        double tapAlt = 0, tapAz = 0;
        StarFieldAltAz(e, &alt, &az, &tapAlt, &tapAz);
        EXPECT_NEAR(tapAlt, p.alt, tol) << "mode " << mode;
        // Chosen from the list, its mark stands where the entry is drawn.
        ChooseChartEntry(0);
        const StarFieldMark* mark = ChosenObjectMark();
        ASSERT_NE(mark, nullptr);
        int32_t v[3];
        RaDecToVector(mark->ra, mark->dec, &v[0], &v[1], &v[2], mark->ofDate);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], e.Direction(i), 64) << "mode " << mode;
      }
      EXPECT_NEAR(alt, p.alt, tol) << "mode " << mode;
      if (std::fabs(p.alt) < 88.0) {
        EXPECT_NEAR(BodAzDiff(az, p.az), 0.0, BodAzTol(tol, p.alt)) << "mode " << mode;
      }
    }
    ++checked;
  }
  EXPECT_EQ(checked, 30);
}

// An entry of an older list carries no frame: its type tells (a planet's place
// is of date); the chart flag set on a chosen entry leaves the frame alone.
TEST_F(ChartBodiesOfDate, FrameOfOlderEntriesAndChosenEntries) {
  SelectionEntry e{};
  e.SetTypeIndex(27);
  EXPECT_TRUE(e.PlaceOfDate());
  e.SetFrame(kFrameJ2000);
  e.SetChartFlag(1);
  EXPECT_EQ(e.Frame(), kFrameJ2000);
  EXPECT_EQ(e.ChartFlag(), 1);
  EXPECT_FALSE(e.PlaceOfDate());
  e.SetChartFlag(0);
  EXPECT_EQ(e.Frame(), kFrameJ2000);
  e.SetTypeIndex(30);
  e.SetFrame(kFrameOfDate);
  EXPECT_TRUE(e.PlaceOfDate());
  // A byte that names no frame (a damaged list) is read as an older list's 0.
  for (const int frame : {3, 0x37, 0xFF}) {
    e.SetFrame(static_cast<uint8_t>(frame));
    e.SetTypeIndex(27);
    EXPECT_TRUE(e.PlaceOfDate()) << frame;
    e.SetTypeIndex(30);
    EXPECT_FALSE(e.PlaceOfDate()) << frame;
  }
}

// The planet assistant's Sky View: its markers hold J2000 places of the same
// type as a planet's list entry; they are reduced to the date, so Jupiter's
// start marker (local midnight) stands at ERFA's observed place of Jupiter
// within the fast positions' accuracy. Taken as places of date they stood 22'
// away.
TEST_F(ChartBodiesOfDate, PlanetAssistantMarkersAreReducedFromJ2000) {
  int checked = 0;
  for (const BodPlace& p : BodBodies()) {
    if (p.name != "Jupiter" || p.h != 0 || p.mi != 0 || p.y > 2099) continue;
    SCOPED_TRACE(p.Label());
    Prepare(p);
    Preferences.ChartType = 2;
    std::vector<SelectionEntry> entries(80);
    ASSERT_GT(planet_views::FillSkyEntries(entries.data(), p.y, p.mo, p.d, 0), 4);
    SelectionEntry& jupiter = entries[3];  // Mercury .. Pluto from entry 0
    EXPECT_EQ(jupiter.RecordIndex(), 5);
    EXPECT_EQ(jupiter.TypeIndex(), 27);
    EXPECT_EQ(jupiter.Frame(), kFrameJ2000);
    SetSkyProjection(1, p.y, p.mo, p.d, p.h, p.mi, 0, 1);
    TransformObjectArray(&jupiter, 1);
    double alt = 0, az = 0, tapAlt = 0, tapAz = 0;
    StarFieldAltAz(jupiter, &alt, &az, &tapAlt, &tapAz);
    EXPECT_NEAR(alt, p.alt, 0.05);
    EXPECT_NEAR(BodAzDiff(az, p.az), 0.0, BodAzTol(0.05, p.alt));
    ++checked;
  }
  EXPECT_GE(checked, 1);
}

// A tap on a place of date in Whole Sky, Visible Sky or Equatorial Sky names
// it in the info bar with the Alt and Az of ERFA's observed place: the bar
// reads the entry's own frame.
// Read as a J2000 place, Jupiter's Az stood 10' to 20' off in 2026.
TEST_F(ChartBodiesOfDate, TappedPlaceOfDateShowsItsObservedAltAz) {
  InitDisplayScaleFromDpi(96, 96);
  InitColorScheme();
  OffscreenWindow* surface = CreateOffscreenDIB(240, 320, 16, 0);
  SetDrawTarget(surface);
  DrawTarget.client = plat::Rect::FromSize(0, 0, 240, 320);
  const Rect rect{0, 0, 240, 320};
  int checked = 0;
  for (const BodPlace& p : BodBodies()) {
    if (p.alt < 5.0 || p.alt > 80.0) continue;
    for (int mode = 2; mode <= 4; ++mode) {
      SCOPED_TRACE(p.Label() + " mode " + std::to_string(mode));
      Preferences.ChartType = mode;
      Preferences.AltAzGrid = 1;
      Prepare(p);
      SetSkyProjection(mode != 4, p.y, p.mo, p.d, p.h, p.mi, 0, 1);
      DrawStarField(nullptr, 0, rect, nullptr, 6, 90.0f, 0.0f, 1);  // the view and the saved marker area
      SelectionEntry& e = OneEntry(p);
      TransformObjectArray(&e, 1);
      e.SetScreen(120, 160);
      e.SetScreenMark(0);
      DrawnTexts texts;
      ASSERT_EQ(IdentifyStarAt(&e, 1, rect, 120, 160), 1);
      // Decimal degrees (the default format): "Alt  Az ".
      double alt = 0, az = 0;
      int read = 0;
      for (const plat::TextDraw& t : texts.draws())
        if (std::sscanf(plat::U32ToUtf8(t.text).c_str(), "%lf %lf", &alt, &az) == 2) ++read;
      ASSERT_EQ(read, 1) << "one Alt/Az line";
      EXPECT_NEAR(alt, p.alt, kBodTol);
      EXPECT_NEAR(BodAzDiff(az, p.az), 0.0, BodAzTol(kBodTol, p.alt));
    }
    ++checked;
  }
  SetDrawTarget(nullptr);
  DeleteOffscreen(surface);
  DeleteFonts();
  EXPECT_GE(checked, 4);
}

}  // namespace
