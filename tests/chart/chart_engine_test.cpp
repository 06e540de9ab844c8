// The chart engine: chart state and time, the projection engine's vectors,
// the Sky Map / Horizon View projection and its inverse, the Moon state.
// Positions are checked against ERFA (tests/reference/gen_chart_projection.py).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalog/selection_list.h"
#include "skyview/chart_colours.h"
#include "skyview/chart_projection.h"
#include "skyview/chart_moon.h"
#include "skyview/chart_symbols.h"
#include "skyview/chart_time.h"
#include "skyview/projection_engine.h"
#include "skyview/zoom_limits.h"
#include "compute/calendar.h"
#include "compute/fixed_trig.h"
#include "compute/sidereal.h"
#include "platform/core/clock.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "tests/chart/chart_fixture.h"

namespace {

constexpr double kRad = 57.29577951308232;

double AzDiff(double a, double b) { return std::remainder(a - b, 360.0); }

class ChartEngine : public ChartTest {
 protected:
  void SetUp() override {
    plat::SetClock(&clock_);
    ChartTest::SetUp();
    SetChartSite(48.1, -11.6, 60);
  }
  plat::FakeClock clock_{plat::DateTime{2024, 1, 15, 21, 0, 0}, 1000};
};

// Horizon-frame vectors (full rotation: horizon x precession x nutation)
// against ERFA's observed place without refraction. The engine leaves out
// aberration (<= 20.5") and uses the mean sidereal time (equation of the
// equinoxes <= 1.2 s); the fixed point adds < 1". Tolerance 0.02 degree.
TEST_F(ChartEngine, HorizonVectorsMatchErfaObservedPlaces) {
  const std::vector<ProjectionRow> rows = LoadProjectionRows();
  ASSERT_GT(rows.size(), 10u);
  for (const ProjectionRow& r : rows) {
    SetChartSite(r.lat, r.lonW, r.offset);
    ComputeProjectionMatrix(r.y, r.mo, r.d, r.h, r.mi, 0);
    ProjectionState.rotate = 1;
    int32_t x, y, z;
    RaDecToVector(HoursToFix(r.ra), DegreesToFix(r.dec), &x, &y, &z);
    const double alt = std::asin(z / 16777216.0) * kRad;
    double az = std::atan2(-static_cast<double>(x), static_cast<double>(y)) * kRad;
    SCOPED_TRACE(r.name + " " + std::to_string(r.y) + " lat " + std::to_string(r.lat));
    EXPECT_NEAR(alt, r.altObs, 0.02);
    if (std::fabs(r.altObs) < 89.0) {
      EXPECT_NEAR(AzDiff(az, r.azObs), 0.0, 0.02 / std::cos(r.altObs / kRad));
    }
  }
}

// ProjectPoint (fixed point) and ProjectPointFloat in the Horizon View give
// altitude and azimuth in degrees x 2^18: against ERFA's observed place (the
// J2000 place reduced to the date first). Error below 0.005 degree.
TEST_F(ChartEngine, ProjectPointAltitudesAndAzimuthsMatchErfa) {
  Preferences.ChartType = 1;
  for (const ProjectionRow& r : LoadProjectionRows()) {
    SetChartSite(r.lat, r.lonW, r.offset);
    SetChartRotation(0);
    SetChartTimeAndTarget(nullptr, r.y, r.mo, r.d, r.h, r.mi);
    SCOPED_TRACE(r.name + " " + std::to_string(r.y) + " lat " + std::to_string(r.lat));
    int32_t v = 0, u = 0;
    const int seen = ProjectPoint(ChartLst.fix, HoursToFix(r.ra), DegreesToFix(r.dec), &v, &u);
    int32_t vf = 0, uf = 0;
    const int seenF = ProjectPointFloat(ChartLst.hours, static_cast<float>(r.ra), static_cast<float>(r.dec), &vf, &uf);
    if (r.altObs < -0.01) {
      EXPECT_EQ(seen, 0);
      EXPECT_EQ(seenF, 0);
      continue;
    }
    if (r.altObs < 0.01) continue;
    ASSERT_EQ(seen, 1);
    ASSERT_EQ(seenF, 1);
    const double q18 = 262144.0;
    EXPECT_NEAR(v / q18, r.altObs, 0.005);
    EXPECT_NEAR(vf / q18, r.altObs, 0.005);
    if (r.altObs < 89.0) {
      EXPECT_NEAR(AzDiff(u / q18, r.azObs), 0.0, 0.005 / std::cos(r.altObs / kRad));
      EXPECT_NEAR(AzDiff(uf / q18, r.azObs), 0.0, 0.005 / std::cos(r.altObs / kRad));
    }
  }
}

// Sky Map pixels from the ERFA observed place through the stereographic
// formula written out here in double precision; then the pixel back to RA
// and Dec by ScreenToRaDec within the angle of a pixel or two.
TEST_F(ChartEngine, SkyMapPixelsAndTheirInverse) {
  Preferences.ChartType = 0;
  ChartFrame.centreX = 120;
  ChartFrame.centreY = 160;
  for (const int turn : {0, 35, -120}) {
    for (const ProjectionRow& r : LoadProjectionRows()) {
      if (r.altObs < 5.0 || r.altObs > 85.0) continue;
      SetChartSite(r.lat, r.lonW, r.offset);
      SetChartRotation(turn);
      SetChartTimeAndTarget(nullptr, r.y, r.mo, r.d, r.h, r.mi);
      const int32_t scale = 306708 * 2;  // zoom 5 at density 2
      ChartFrame.pixelScaleX = scale;
      ChartFrame.pixelScaleY = scale;
      int32_t v, u, x, y;
      ASSERT_EQ(ProjectPoint(ChartLst.fix, HoursToFix(r.ra), DegreesToFix(r.dec), &v, &u), 1);
      ChartPlaneToPixel(v, u, &x, &y);
      const double rr = std::tan((90.0 - r.altObs) / 2 / kRad);
      const double a = (r.azObs - turn) / kRad;
      const double ex = 120 - rr * std::sin(a) * scale / 1024.0, ey = 160 - rr * std::cos(a) * scale / 1024.0;
      SCOPED_TRACE(r.name + " turn " + std::to_string(turn));
      EXPECT_NEAR(x, ex, 1.5);
      EXPECT_NEAR(y, ey, 1.5);
      float ra = 0, dec = 0;
      ScreenToRaDec(x, y, &ra, &dec);
      // One pixel near the zenith spans 2 / (scale / 1024) radians of zenith distance.
      const double pixelDeg = 2.0 * 1024.0 / scale * kRad * 1.5;
      EXPECT_NEAR(dec, r.dec, 2 * pixelDeg);
      EXPECT_NEAR(std::remainder(ra - r.ra, 24.0) * 15 * std::cos(r.dec / kRad), 0.0, 2 * pixelDeg);
    }
  }
}

TEST_F(ChartEngine, SkyMapOrientationAndHorizon) {
  Preferences.ChartType = 0;
  SetChartSite(48.0, 0.0, 0);
  SetChartRotation(0);
  ChartFrame.centreX = 120;
  ChartFrame.centreY = 160;
  ChartFrame.pixelScaleX = ChartFrame.pixelScaleY = 65536;
  const int32_t lst = 0;
  const int32_t lat = DegreesToFix(48.0);
  int32_t v, u, x, y;
  // Due north (on the meridian below the pole, Dec above the latitude): above the zenith.
  ASSERT_EQ(ProjectPoint(lst, 0, DegreesToFix(60.0), &v, &u), 1);
  ChartPlaneToPixel(v, u, &x, &y);
  EXPECT_LT(y, 160);
  EXPECT_NEAR(x, 120, 1);
  // Rising due east (hour angle -90 degrees, Dec 0): left of the zenith.
  ASSERT_EQ(ProjectPoint(lst, HoursToFix(6.0), DegreesToFix(10.0), &v, &u), 1);
  ChartPlaneToPixel(v, u, &x, &y);
  EXPECT_LT(x, 120);
  // Horizon View, signX -1: azimuth 90 drawn left of 180.
  Preferences.ChartType = 1;
  ChartFrame.pixelScaleX = -65536;
  int32_t xEast, xSouth;
  ASSERT_EQ(ProjectPoint(lst, HoursToFix(6.0), DegreesToFix(1.0), &v, &u), 1);
  ChartPlaneToPixel(v, u, &xEast, &y);
  ASSERT_EQ(ProjectPoint(lst, 0, DegreesToFix(0.0), &v, &u), 1);
  ChartPlaneToPixel(v, u, &xSouth, &y);
  EXPECT_LT(xEast, xSouth);
  // At the pole the celestial equator is the horizon: on it visible, just below not.
  (void)lat;
  SetChartSite(90.0, 0.0, 0);
  SetChartRotation(0);
  EXPECT_EQ(ProjectPoint(lst, HoursToFix(3.0), 0, &v, &u), 1);
  EXPECT_EQ(ProjectPoint(lst, HoursToFix(3.0), -1, &v, &u), 0);
}

TEST_F(ChartEngine, HourAngleWrapsOnlyPastPi) {
  Preferences.ChartType = 1;
  SetChartSite(0.0, 0.0, 0);
  SetChartRotation(0);
  int32_t v, u;
  ProjectPoint(kFixPi, 0, 0, &v, &u);
  EXPECT_EQ(ChartProjection.hourAngle, kFixPi);
  ProjectPoint(kFixPi + 1, 0, 0, &v, &u);
  EXPECT_EQ(ChartProjection.hourAngle, kFixPi + 1 - kFixTwoPi);
  ProjectPoint(-kFixPi - 1, 0, 0, &v, &u);
  EXPECT_EQ(ChartProjection.hourAngle, -kFixPi - 1 + kFixTwoPi);
}

TEST_F(ChartEngine, NonFiniteEntriesAreHidden) {
  int32_t v = 7, u = 7;
  EXPECT_EQ(ProjectPointFloat(3.0f, NAN, 10.0f, &v, &u), 0);
  EXPECT_EQ(ProjectPointFloat(3.0f, 1.0f, INFINITY, &v, &u), 0);
  EXPECT_EQ(v, 7);
  SelectionEntry e{};
  e.SetPosition(NAN, 20.0f);
  e.SetDirection(0, 5);
  TransformObjectArray(&e, 1);
  EXPECT_EQ(e.Direction(0), 0);
  EXPECT_EQ(e.Direction(1), 0);
  EXPECT_EQ(e.Direction(2), 0);
}

TEST_F(ChartEngine, EquatorialVectorsAndHourAngleOrigin) {
  ProjectionState.rotate = 0;
  struct Case {
    double raH, decD;
    int32_t x, y, z;
  };
  const Case cases[] = {{0, 0, 0, 16777216, 0}, {0, 90, 0, 0, 16777216}, {6, 0, 16777216, 0, 0}, {12, -90, 0, 0, -16777216}};
  for (const Case& c : cases) {
    int32_t x, y, z;
    RaDecToVector(HoursToFix(c.raH), DegreesToFix(c.decD), &x, &y, &z);
    EXPECT_NEAR(x, c.x, 64) << c.raH << " " << c.decD;
    EXPECT_NEAR(y, c.y, 64);
    EXPECT_NEAR(z, c.z, 64);
  }
  // Find a time whose LST is 12 h at longitude 0: the origin is pi - LST.
  SetChartSite(0.0, 0.0, 0);
  ComputeProjectionMatrix(2024, 3, 20, 0, 0, 0);
  const double lst = LocalSiderealTime(2024, 3, 20, 0, 0, 0, 0.0, 0);
  const int32_t expect = kFixPi - HoursToFix(lst);
  EXPECT_EQ(ProjectionState.hourAngleOrigin, expect < 0 ? expect + kFixTurn : expect);
  // Longitude chosen so that the LST is exactly 12 h: origin 0 (or one unit off).
  SetChartSite(0.0, (lst - 12.0) * 15.0, 0);
  ComputeProjectionMatrix(2024, 3, 20, 0, 0, 0);
  EXPECT_LE(std::min(ProjectionState.hourAngleOrigin, kFixTurn - ProjectionState.hourAngleOrigin), 2);
}

TEST_F(ChartEngine, SetSkyProjectionComputesOncePerMinute) {
  SetChartSite(48.1, -11.6, 60);
  EXPECT_EQ(SetSkyProjection(1, 2024, 1, 15, 21, 0, 5, 0), 60);
  EXPECT_EQ(SetSkyProjection(1, 2024, 1, 15, 21, 0, 40, 0), 0);  // same minute
  InvalidateSkyProjection();
  EXPECT_EQ(SetSkyProjection(1, 2024, 1, 15, 21, 0, 40, 0), 60);
  EXPECT_EQ(SetSkyProjection(0, 2024, 1, 15, 21, 0, 40, 0), 60);  // another frame
  EXPECT_EQ(SetSkyProjection(0, 2024, 1, 15, 21, 0, 40, 1), 60);  // forced
  // Horizon-only and full matrices can be swapped in and out.
  SelectHorizonProjection();
  EXPECT_EQ(ProjectionState.active[2], ProjectionState.horizon[2]);
  EXPECT_EQ(ProjectionState.horizon[2], 0);  // first row of the horizon matrix
  SelectFullProjection();
  EXPECT_EQ(ProjectionState.active[4], ProjectionState.full[4]);
}

TEST_F(ChartEngine, NightColoursAreRestoredExactly) {
  for (int background : {0, 1, 2}) {
    for (int line : {0, 1, 2, 3}) {
      Preferences.Background = background;
      Preferences.LineColor = line;
      Preferences.NightMode = 0;
      SetChartColours();
      const auto day = StarFieldColours;
      Preferences.NightMode = 2;
      SetChartColours();
      EXPECT_EQ(StarFieldColours[kSfMarks].red, 153 * 140 / 204);
      EXPECT_EQ(StarFieldColours[kSfConstellationNames].green, 0);
      // Reds alone, none above the level's night red (140); the star pixels'
      // white and the black of texts are never changed.
      for (int i = 0; i < kStarFieldColourCount; ++i) {
        if (i == kSfWhite || i == kSfBlack) continue;
        EXPECT_LE(StarFieldColours[i].red, 140) << background << line << i;
        EXPECT_EQ(StarFieldColours[i].green + StarFieldColours[i].blue, 0) << background << line << i;
      }
      EXPECT_EQ(StarFieldColours[kSfBackground].red, 0);
      Preferences.NightMode = 0;
      SetChartColours();
      for (int i = 0; i < kStarFieldColourCount; ++i) {
        EXPECT_EQ(StarFieldColours[i].red, day[i].red) << background << line << i;
        EXPECT_EQ(StarFieldColours[i].green, day[i].green) << background << line << i;
        EXPECT_EQ(StarFieldColours[i].blue, day[i].blue) << background << line << i;
      }
    }
  }
}

TEST_F(ChartEngine, UpdateCurrentTimeRefreshesEveryFiveMinutesOrWhenForced) {
  EXPECT_EQ(UpdateCurrentTime(0), 0);  // starts the clock only
  EXPECT_EQ(UpdateCurrentTime(1), 1);
  EXPECT_EQ(CurrentYear, 2024);
  EXPECT_EQ(CurrentHour, 21);
  ChartFrame.listProjected = ChartFrame.starsProjected = 1;
  clock_.Advance(299 * 1000);
  EXPECT_EQ(UpdateCurrentTime(0), 0);
  EXPECT_EQ(ChartFrame.listProjected, 1);
  clock_.Advance(1000);
  EXPECT_EQ(UpdateCurrentTime(0), 1);
  EXPECT_EQ(ChartFrame.listProjected, 0);
  EXPECT_EQ(ChartFrame.starsProjected, 0);
  EXPECT_EQ(ChartFrame.lastCentred, -2);
  EXPECT_EQ(UpdateCurrentTime(1), 1);
  EXPECT_NE(ChartLst.hours, 0.0f);
}

TEST_F(ChartEngine, ManualTimeRunsOnByTheElapsedTime) {
  struct Case {
    int startSecond, elapsed, minute, second;
  };
  const Case cases[] = {{0, 125, 2, 5}, {58, 125, 3, 3}, {10, 60, 1, 10}};
  for (const Case& c : cases) {
    ResetChartState();
    Preferences.TimeUpdate = 1;
    UpdateCurrentTime(1);  // first refresh: reads nothing manual yet (LST 0)
    SetCurrentDateTime(2024, 1, 15, 23, 59, c.startSecond);
    clock_.Advance(static_cast<uint64_t>(c.elapsed) * 1000);
    ASSERT_EQ(UpdateCurrentTime(1), 1);
    const int minutes = (CurrentHour - 23) * 60 + CurrentMinute - 59 + (CurrentDay - 15) * 1440;
    EXPECT_EQ(minutes, c.minute) << c.startSecond;
    EXPECT_EQ(CurrentSecond, c.second) << c.startSecond;
  }
}

TEST_F(ChartEngine, SetChartTimeAndTargetKeepsCachesAtTheSameTime) {
  SelectionList.currentRow = 4;
  ObjectRecord m42{};
  m42.Number = 42;
  m42.Ra = 5.59f;
  SetChartTimeAndTarget(&m42, 2024, 1, 15, 21, 0);
  EXPECT_EQ(ChartTarget.Number, 42);
  EXPECT_EQ(SelectionList.currentRow, 0);
  ChartFrame.listProjected = ChartFrame.starsProjected = 1;
  SelectionList.currentRow = 3;
  SetChartTimeAndTarget(nullptr, 2024, 1, 15, 21, 0);
  EXPECT_EQ(ChartFrame.listProjected, 1);
  EXPECT_EQ(ChartFrame.starsProjected, 1);
  EXPECT_EQ(ChartTarget.Number, 42);
  EXPECT_EQ(SelectionList.currentRow, 0);
  SetChartTimeAndTarget(nullptr, 2024, 1, 15, 21, 1);
  EXPECT_EQ(ChartFrame.listProjected, 0);
  ObjectRecord out{};
  GetChartTarget(&out);
  EXPECT_FLOAT_EQ(out.Ra, 5.59f);
  GetChartTarget(nullptr);
}

TEST_F(ChartEngine, ZoomTables) {
  EXPECT_EQ(GetZoomSizeFactor(13), 0.0f);
  EXPECT_EQ(GetZoomSizeFactor(-1), 0.0f);
  EXPECT_FLOAT_EQ(ZoomSizeFactorTable[0], 1.0f / 90);  // filled by the first call
  for (int z = 0; z < kZoomCount; ++z) EXPECT_FLOAT_EQ(GetZoomSizeFactor(z), 20.0f / ZoomFieldTenths[static_cast<size_t>(z)]);
  ApplyZoomScaleDensity(2);
  ApplyZoomScaleDensity(2);
  EXPECT_EQ(ZoomScaleTable[0], 131072);
  EXPECT_EQ(ZoomScaleTable[12], 33000000);
  float stars = 0, objects = 0;
  GetZoomMagLimits(-1, &stars, &objects);
  EXPECT_EQ(stars, 13.0f);
  EXPECT_EQ(objects, 100.0f);
}

// Zooms 10 to 12 have no rows of their own on the settings page: they take
// zoom 9's ("<10" .. "<12", "Scope", "Eyes" for the stars; "All", "<9" ..
// "<13", "Scope", "Eyes" for the objects).
TEST_F(ChartEngine, ZoomsAboveNineTakeTheLimitsOfNine) {
  const SelectionCriteriaRecord savedCriteria = SelectionCriteria;
  SelectionCriteria.ScopeLimit = 12.75f;
  SelectionCriteria.EyeLimit = 6.25f;
  struct Case {
    int starRow, objectRow;
    float stars, objects;
  };
  static constexpr Case kCases[] = {{0, 0, 10.0f, 100.0f}, {2, 1, 11.0f, 9.0f},   {4, 5, 12.0f, 13.0f},
                                    {5, 6, 12.75f, 12.75f}, {6, 7, 6.25f, 6.25f}};
  for (const Case& c : kCases) {
    Preferences.StarLimit[4] = c.starRow;  // zoom 9's star row
    Preferences.ObjectLimit[9] = c.objectRow;
    for (const int zoom : {9, 10, 11, 12}) {
      SCOPED_TRACE(testing::Message() << "rows " << c.starRow << "/" << c.objectRow << " zoom " << zoom);
      float stars = 0, objects = 0;
      GetZoomMagLimits(zoom, &stars, &objects);
      EXPECT_FLOAT_EQ(stars, c.stars);
      EXPECT_FLOAT_EQ(objects, c.objects);
    }
  }
  SelectionCriteria = savedCriteria;
}

// New Moon 2024-01-11 11:57 UT, first quarter 01-18, last quarter 01-04,
// full 01-25 17:54 (fraction 1 gives 6057 from either side; an hour off it
// the fraction is just below 1: 6056 waxing, 6058 waning).
TEST_F(ChartEngine, MoonIconFollowsThePhaseAndItsTrend) {
  SetChartSite(0.0, 0.0, 0);
  struct Case {
    int month, day, hour, lo, hi;
  };
  const Case cases[] = {
      {1, 11, 14, 6050, 6050},  // just after new, waxing
      {1, 18, 3, 6053, 6054},   // first quarter, waxing
      {1, 4, 4, 6059, 6061},    // last quarter, waning
      {1, 11, 10, 6063, 6063},  // just before new, waning
      {1, 18, 23, 6053, 6054},  // 23 h: trend from 22 h and 23 h
      {1, 25, 17, 6056, 6057},  // just before full, waxing
      {1, 25, 18, 6057, 6058},  // just after full, waning
  };
  for (const Case& c : cases) {
    const int icon = ComputeMoonState(2024, c.month, c.day, c.hour);
    EXPECT_GE(icon, c.lo) << c.day << " " << c.hour;
    EXPECT_LE(icon, c.hi) << c.day << " " << c.hour;
    EXPECT_EQ(MoonState.icon, icon);
  }
}

}  // namespace

// Angles beyond the fixed point's range point the same way as within it
// (a typed RA of 2147483648 h once became undefined); NaN and infinities
// give 0.
TEST(FixedAngles, LargeAndNonFiniteAnglesStayDefined) {
  EXPECT_EQ(HoursToFix(6.0), kFixHalfPi);
  EXPECT_EQ(DegreesToFix(-90.0), -kFixHalfPi);
  struct Case { double hours, within; };
  const Case hours[] = {{2147483648.0, 2147483648.0 - 24 * 89478485.0}, {-5.9e13, std::fmod(-5.9e13, 24.0)},
                        {1e300, std::fmod(1e300, 24.0)}, {-1e300, std::fmod(-1e300, 24.0)}};
  for (const Case& c : hours) EXPECT_EQ(HoursToFix(c.hours), HoursToFix(c.within)) << c.hours;
  EXPECT_EQ(DegreesToFix(3600000000.0 + 45.0), DegreesToFix(45.0));
  for (double bad : {NAN, INFINITY, -INFINITY}) {
    EXPECT_EQ(HoursToFix(bad), 0);
    EXPECT_EQ(DegreesToFix(bad), 0);
  }
}
