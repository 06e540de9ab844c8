// The eclipse form's computations without drawing: typed fields, the globe
// and map arithmetic, the texts of durations, the Map track, the flat path
// and the lunar horizon curves, against published eclipse figures and the
// altitude formula.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>
#include <algorithm>
#include <numbers>
#include <string>

#include "compute/calendar.h"
#include "ephemeris/delta_t.h"
#include "eclipse/eclipse_form.h"
#include "eclipse/eclipse_info.h"
#include "eclipse/eclipse_local.h"
#include "eclipse/eclipse_lunar.h"
#include "eclipse/eclipse_map.h"
#include "eclipse/eclipse_path.h"
#include "eclipse/eclipse_views.h"
#include "tests/eclipse/eclipse_support.h"

namespace {

constexpr double kFormDeg = std::numbers::pi / 180.0;

// The row of the list whose eclipse falls on that date and kind.
int RowOf(const EclipseList& list, int kind, int year, int month, int day) {
  for (int i = 0; i < list.count; ++i) {
    const EclipseRecord& r = list.records[i];
    if (r.kind == kind && r.year == year && r.month == month && r.day == day) return i;
  }
  return -1;
}

struct Selected {
  EclipseList list;
  EclipseCircumstances c;
  BesselianFit fit;
  EclipseSelection sel;
  int row = -1;
  double deltaT = 0.0;
  const EclipseRecord& r() const { return list.records[row]; }
};

// Lists from the start of the eclipse's year and computes its row as the form does.
void Select(Selected* s, int kind, int year, int month, int day) {
  ResetEclipseEngine();
  ListYearEclipses(&s->list, 6, year, month > 6 ? 7 : 1, 1);
  s->row = RowOf(s->list, kind, year, month, day);
  ASSERT_GE(s->row, 0) << year << "-" << month << "-" << day;
  ASSERT_EQ(ComputeSelectedEclipse(&s->list, s->row, &s->c, &s->fit, &s->sel), 1);
  s->deltaT = DeltaT(year, month, day);
}

TEST(EclipseFormFields, PlacesReadWithTheirHemisphere) {
  struct Case {
    const char* text;
    bool latitude;
    bool ok;
    double degrees;
  } cases[] = {
      {"123\xB0" "45.5 E", false, true, -123.758333},
      {"123\xC2\xB0" "45.5 E", false, true, -123.758333},  // the degree sign in UTF-8
      {"12\xB0" "30.0 W", false, true, 12.5},
      {"12:30:00 w", false, true, 12.5},
      {"45 S", true, true, -45.0},
      {"-33.5", true, true, -33.5},
      {"", true, true, 0.0},
      {"90 N", true, true, 90.0},
      {"180 E", false, true, -180.0},
      {"91 N", true, false, 0.0},
      {"180:00:01 W", false, false, 0.0},
      {"12:60 N", true, false, 0.0},
      {"12:30:75", true, false, 0.0},
      {"abc", true, false, 0.0},
      {"1:2:3:4", false, false, 0.0},
      {"12-30", false, false, 0.0},
      // Digit runs past 32 bits are large values, never wrapped into range.
      {"4294967296:30 N", true, false, 0.0},
      {"4294967306 E", false, false, 0.0},
      {"0:4294967296 N", true, false, 0.0},
      {"-12:30", true, true, -12.5},
  };
  for (const Case& c : cases) {
    double v = 999.0;
    const bool ok = c.latitude ? ParseEclipseLatitude(c.text, &v) : ParseEclipseLongitude(c.text, &v);
    EXPECT_EQ(ok, c.ok) << c.text;
    if (c.ok)
      EXPECT_NEAR(v, c.degrees, 1e-5) << c.text;
    else
      EXPECT_EQ(v, 999.0) << c.text << ": the place must stay as it was";
  }
}

TEST(EclipseFormFields, TimesWithinTheClock) {
  struct Case {
    const char* text;
    bool ok;
    int h, m, s;
  } cases[] = {{"18:17:18", true, 18, 17, 18}, {"7", true, 7, 0, 0},     {"", true, 0, 0, 0},
               {"23:59:59", true, 23, 59, 59}, {"24:00", false, 0, 0, 0}, {"12:60", false, 0, 0, 0},
               {"12:30:60", false, 0, 0, 0},   {"12.5", false, 0, 0, 0},  {"1:2:3:4", false, 0, 0, 0},
               {"12:", false, 0, 0, 0},        {"-1:00", false, 0, 0, 0}, {"99999", false, 0, 0, 0}};
  for (const Case& c : cases) {
    int h = -7, m = -7, s = -7;
    EXPECT_EQ(ParseEclipseTime(c.text, &h, &m, &s), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(h * 10000 + m * 100 + s, c.h * 10000 + c.m * 100 + c.s) << c.text;
    } else {
      EXPECT_EQ(h, -7) << c.text;
    }
  }
}

// The local greatest eclipse is rounded once to the second: 12.999 h is
// 12:59:56, never 12:60:56.
TEST(EclipseFormFields, LocalGreatestRoundsOnceToTheSecond) {
  struct Case {
    double t;
    int h, m, s;
  } cases[] = {{12.999, 12, 59, 56}, {12.9999999, 13, 0, 0}, {18.2883, 18, 17, 18}, {0.0, 0, 0, 0}};
  for (const Case& c : cases) {
    int h, m, s;
    SplitLocalGreatest(c.t, &h, &m, &s);
    EXPECT_EQ(h * 10000 + m * 100 + s, c.h * 10000 + c.m * 100 + c.s) << c.t;
  }
}

TEST(EclipseFormPen, DragsTurnsAndTaps) {
  // 3 pixels is a tap, 4 a drag.
  EXPECT_FALSE(IsEclipseDrag(3, -3, 3));
  EXPECT_TRUE(IsEclipseDrag(4, 0, 3));
  EXPECT_TRUE(IsEclipseDrag(0, -4, 3));
  // One pixel turns the globe by a degree, kept in 0..359.
  EXPECT_EQ(TurnGlobeAngle(350, 20), 10);
  EXPECT_EQ(TurnGlobeAngle(10, -30), 340);
  EXPECT_EQ(TurnGlobeAngle(0, 30), 30);
  // The inverse of the map's projection; left of the map's own edge the
  // longitude passes 180.
  double lon, lat;
  EclipseMapTapPlace(100 + EclipseMapColumn(104.1), 24 + EclipseMapRow(25.3) - 50, 100, -50, 24, &lon, &lat);
  EXPECT_NEAR(lon, 104.1, 0.2);
  EXPECT_NEAR(lat, 25.3, 0.2);
  EclipseMapTapPlace(90, 100, 100, 0, 24, &lon, &lat);
  EXPECT_GT(lon, 180.0);
  EXPECT_NEAR(lon - 360.0, -(180.0 - 10 * 360.0 / 2415.0), 1e-9);
}

TEST(EclipseDiagram, GlobeSquareByScreen) {
  struct Case {
    int W, H;
    double s;
    int radius, top, left;
  } cases[] = {{240, 320, 1.0, 100, 79, 20}, {320, 240, 1.0, 80, 59, 80}, {480, 640, 2.0, 200, 158, 40}};
  for (const Case& c : cases) {
    const EclipseDiagramGeometry g = DiagramGeometry(c.W, c.H, c.s, c.s);
    EXPECT_EQ(g.radius, c.radius) << c.W << "x" << c.H;
    EXPECT_EQ(g.top, c.top) << c.W << "x" << c.H;
    EXPECT_EQ(g.left, c.left) << c.W << "x" << c.H;
  }
}

TEST(EclipseTexts, Durations) {
  char t[32];
  DiagramPartialText(t, sizeof t, 7830.0);  // 130.5 minutes to the nearest minute
  EXPECT_STREQ(t, "2h11m");
  DiagramCentralText(t, sizeof t, 250.4);
  EXPECT_STREQ(t, "4m10");
  DiagramCentralText(t, sizeof t, 3725.0);
  EXPECT_STREQ(t, "1h02");
  SummaryDurationText(t, sizeof t, 3599);
  EXPECT_STREQ(t, "59m59s");
  SummaryDurationText(t, sizeof t, 3600);
  EXPECT_STREQ(t, "01h00m");
  DegreesAndTenths(t, sizeof t, 61.96);
  EXPECT_STREQ(t, "62.0");
  DegreesAndTenths(t, sizeof t, -0.04);
  EXPECT_STREQ(t, "0.0");
  EXPECT_DOUBLE_EQ(SubLunarLongitude(200.0), -160.0);
  EXPECT_DOUBLE_EQ(SubLunarLongitude(180.0), 180.0);
  EXPECT_STREQ(EclipseTypeName(4.0), "Total");
  EXPECT_STREQ(EclipseTypeName(1.0), "Penumbral");
}

// The horizon curve: the altitude of the Moon is 0 at the latitude of each
// column's row, for the column's own hour angle; at declination 0 the
// columns fall wholly on one side, with no division by zero.
TEST(LunarVisibility, HorizonRowsLieOnTheHorizon) {
  const int w = 2415, h = 1207;
  for (double dec : {23.0, -18.5, 5.0}) {
    const double gha = 200.0;
    for (int i = 0; i < w; i += 97) {
      const int row = LunarHorizonRow(i, w, h, dec, gha);
      const double latitude = 90.0 - row * 180.0 / h;
      const double lonWest = 180.0 - i * 360.0 / w;
      const double H = (gha - lonWest) * kFormDeg;
      const double sinAlt = std::sin(latitude * kFormDeg) * std::sin(dec * kFormDeg) +
                            std::cos(latitude * kFormDeg) * std::cos(dec * kFormDeg) * std::cos(H);
      EXPECT_NEAR(std::asin(sinAlt) / kFormDeg, 0.0, 0.4) << "dec " << dec << " column " << i;
    }
  }
  for (int i = 0; i < w; i += 151) {
    const int row = LunarHorizonRow(i, w, h, 0.0, 30.0);
    EXPECT_TRUE(row == 0 || row == h) << i << " " << row;
    const double lonWest = 180.0 - i * 360.0 / w;
    // Below the horizon (rows from the bottom edge up to the curve) where the
    // Moon is more than 90 degrees from the meridian.
    const bool moonDown = std::cos((30.0 - lonWest) * kFormDeg) < 0.0;
    EXPECT_EQ(row == 0, moonDown) << i;
  }
}

TEST(EclipseTrack, TheSolarEclipseOf2024) {
  Selected s;
  Select(&s, 1, 2024, 4, 8);
  EclipseTrack track;
  track.points = new EclipseTrackPoint[kEclipseTrackCapacity]();
  const EclipseRecord before = s.r();
  ComputeEclipseTrack(&track, &s.c, s.fit, s.r(), s.r().hour, s.deltaT);
  EXPECT_GT(track.count, 20);
  EXPECT_LE(track.count, kEclipseTrackCapacity);
  int starts = 0;
  for (int i = 0; i < track.count; ++i) {
    const EclipseTrackPoint& p = track.points[i];
    if (p.hour == before.hour && p.minute == 0) ++starts;
    EXPECT_TRUE(std::isfinite(p.latitude) && std::isfinite(p.longitude)) << i;
    // The partial limits lie outside the central ones (rows grow southward).
    EXPECT_GE(p.curveRows[0], p.curveRows[8]) << i;
    EXPECT_LE(p.curveRows[1], p.curveRows[9]) << i;
  }
  EXPECT_EQ(starts, 2) << "the start is held once per pass";
  // Mexico to Texas: between its 18:15 and 18:20 points the track passes
  // NASA's point of greatest eclipse at 18:17:16 UT, 25.3 N 104.1 W.
  const EclipseTrackPoint* a = nullptr;
  const EclipseTrackPoint* b = nullptr;
  for (int i = 0; i < track.count; ++i) {
    if (track.points[i].hour == 18 && track.points[i].minute == 15) a = &track.points[i];
    if (track.points[i].hour == 18 && track.points[i].minute == 20) b = &track.points[i];
  }
  ASSERT_TRUE(a && b);
  const double f = (2.0 + 16.0 / 60.0) / 5.0;
  EXPECT_NEAR(a->latitude + f * (b->latitude - a->latitude), 25.3, 0.5);
  EXPECT_NEAR(a->longitude + f * (b->longitude - a->longitude), 104.1, 0.5);
  EXPECT_EQ(s.r().year * 10000 + s.r().month * 100 + s.r().day, 20240408);
  delete[] track.points;
}

// The annular eclipse of 2012 May 20 runs past 0 h UT into May 21: the
// track carries into the next day on its own copy of the date.
TEST(EclipseTrack, CrossesMidnightOnACopyOfTheDate) {
  Selected s;
  Select(&s, 1, 2012, 5, 20);
  EclipseTrack track;
  track.points = new EclipseTrackPoint[kEclipseTrackCapacity]();
  ComputeEclipseTrack(&track, &s.c, s.fit, s.r(), 23, s.deltaT);
  int afterMidnight = 0;
  for (int i = 1; i < track.count; ++i) {
    const EclipseTrackPoint& p = track.points[i];
    if (p.hour != 0) continue;
    ++afterMidnight;
    // Continuous with the step before it.
    const EclipseTrackPoint& q = track.points[i - 1];
    EXPECT_LT(std::fabs(std::remainder(p.longitude - q.longitude, 360.0)), 10.0) << i;
  }
  EXPECT_GT(afterMidnight, 3);
  EXPECT_EQ(s.r().year * 10000 + s.r().month * 100 + s.r().day, 20120520);
  EXPECT_FALSE(EclipseTrackJoined(100, 20));
  EXPECT_FALSE(EclipseTrackJoined(20, 100));
  EXPECT_TRUE(EclipseTrackJoined(20, 99));
  delete[] track.points;
}

// The annular eclipse of 2024-10-02 (greatest 18:45 UT): the track from 18 h,
// back and forth in 5-minute steps. In time order, each instant once, every
// 10-minute mark carries its own time (mended: the forward pass's labels
// went to the points between the marks, 18:20 and 18:40 went missing and
// the later ones read 10 minutes late).
TEST(EclipseTrack, LabelsFallOnTheirTimes) {
  Selected s;
  Select(&s, 1, 2024, 10, 2);
  EclipseTrack track;
  track.points = new EclipseTrackPoint[kEclipseTrackCapacity]();
  ComputeEclipseTrack(&track, &s.c, s.fit, s.r(), 18, s.deltaT);
  const std::vector<int> order = EclipseTrackTimeOrder(track);
  EXPECT_EQ(static_cast<int>(order.size()), track.count - 1) << "the start once";
  std::vector<std::string> labels;
  int previous = -1;
  for (const int i : order) {
    const EclipseTrackPoint& p = track.points[i];
    const int minutes = p.hour * 60 + p.minute;
    if (previous >= 0) {
      EXPECT_EQ(minutes - previous, 5) << i;
    }
    previous = minutes;
    char text[8];
    const bool labelled = EclipseTrackLabelText(p, text, sizeof text);
    EXPECT_EQ(labelled, p.minute % 10 == 0) << p.hour << ":" << p.minute;
    if (!labelled) continue;
    char want[8];
    std::snprintf(want, sizeof want, "%02d:%02d", p.hour, p.minute);
    EXPECT_STREQ(text, want);
    labels.push_back(text);
  }
  for (const char* want : {"17:00", "18:00", "18:20", "18:40", "19:00", "19:10"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), want), labels.end()) << want;
  // Past midnight the steps' hours restart at 0: 2012-05-20 from 23 h.
  Select(&s, 1, 2012, 5, 20);
  track.count = 0;
  ComputeEclipseTrack(&track, &s.c, s.fit, s.r(), 23, s.deltaT);
  const std::vector<int> late = EclipseTrackTimeOrder(track);
  ASSERT_GT(late.size(), 3u);
  for (size_t k = 1; k < late.size(); ++k) {
    const EclipseTrackPoint &a = track.points[late[k - 1]], &b = track.points[late[k]];
    EXPECT_EQ(((b.hour * 60 + b.minute) - (a.hour * 60 + a.minute) + 1440) % 1440, 5) << k;
  }
  EXPECT_LE(track.points[late.back()].hour, 2);
  EXPECT_GE(track.points[late.front()].hour, 21);
  delete[] track.points;
}

TEST(EclipsePath, FlatMapPieces) {
  const int W = 240, H = 120;
  {  // 2012 May 20 crosses 180 degrees: two pieces.
    Selected s;
    Select(&s, 1, 2012, 5, 20);
    const auto path = EclipseFlatPath(s.fit, s.deltaT, s.c.latitude, W, H);
    ASSERT_GT(path.size(), 5u);
    int breaks = 0;
    for (size_t i = 1; i < path.size(); ++i) breaks += path[i].joined ? 0 : 1;
    EXPECT_EQ(breaks, 1);
    EXPECT_LT(path.back().longitude, -180);
  }
  {  // 2021 December 4, over Antarctica: all longitudes.
    Selected s;
    Select(&s, 1, 2021, 12, 4);
    ASSERT_LT(s.c.latitude, -60.0);
    const auto path = EclipseFlatPath(s.fit, s.deltaT, s.c.latitude, W, H);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front().longitude, 180);
    EXPECT_LE(path.back().longitude, -176);
  }
  {  // 2014 April 29: the axis misses the Earth; no point is made up.
    Selected s;
    Select(&s, 1, 2014, 4, 29);
    EXPECT_FALSE(s.sel.central);
    for (const FlatPathPoint& p : EclipseFlatPath(s.fit, s.deltaT, s.c.latitude, W, H)) {
      EXPECT_TRUE(p.southPartial >= 0 && p.southPartial <= H);
      EXPECT_TRUE(p.northPartial >= 0 && p.northPartial <= H);
    }
  }
}

// NASA (Espenak): 2024 April 8, greatest eclipse 18:17:16 UT at 25.3 N,
// 104.1 W, central duration 4m28s.
TEST(EclipseInfo, TotalPhaseAtTheCentralPoint2024) {
  Selected s;
  Select(&s, 1, 2024, 4, 8);
  ASSERT_TRUE(s.sel.central);
  EXPECT_NEAR(s.c.placeLatitude, 25.3, 0.3);
  EXPECT_NEAR(s.c.placeLongitude, 104.1, 0.3);
  EXPECT_NEAR(s.c.centralDuration, 268.0, 268.0 * 0.04);
  EclipseCircumstances local = s.c;
  EclipseGreatestLocal(&local, 2024, 4, 8, s.r().hour, s.r().minute, s.c.placeLatitude, s.c.placeLongitude);
  const double nasa = 18.0 + 17.0 / 60.0 + 18.0 / 3600.0;
  ASSERT_GE(local.centralBegins, 0.0);
  EXPECT_LT(local.centralBegins, nasa);
  EXPECT_GT(local.centralEnds, nasa);
  EXPECT_NEAR((local.centralEnds - local.centralBegins) * 3600.0, 268.0, 268.0 * 0.04);
  EXPECT_GT(local.magnitude, 1.0);
}

// NASA's lunar eclipse catalogue: umbral magnitude and gamma.
TEST(LunarInfo, MagnitudeAndGammaAgainstNasa) {
  struct Case {
    int year, month, day;
    double umbral, gamma;
  } cases[] = {{2022, 11, 8, 1.3589, 0.2570}, {2025, 3, 14, 1.1784, 0.3485}};
  for (const Case& c : cases) {
    EclipseList list;
    ListYearEclipses(&list, 6, c.year, c.month > 6 ? 7 : 1, 1);
    const int row = RowOf(list, 0, c.year, c.month, c.day);
    ASSERT_GE(row, 0) << c.year;
    const LunarEclipseContacts k = LunarContactsOf(list.records[row]);
    EXPECT_NEAR(k.umbralMagnitude, c.umbral, 0.01) << c.year;
    EXPECT_NEAR(std::fabs(k.gamma), c.gamma, 0.002) << c.year;
  }
}

// The lunar Info view's contact lines for 2025 March 14 against NASA's
// contacts (UT, Danjon's shadow): each within 30 s, and the greatest line at
// the record's own minute (06:58 for 06:58:48), never a minute early.
TEST(LunarInfo, ContactLinesAgainstNasaAndGreatestAtTheRecordsMinute) {
  Selected s;
  Select(&s, 0, 2025, 3, 14);
  const EclipseRecord& r = s.r();
  LunarInfoLine lines[7];
  LunarInfoLines(r, LunarContactsOf(r), lines);
  const struct {
    const char* label;
    int hour, minute, second;
  } nasa[7] = {{"Penumbra Start", 3, 57, 28}, {"Umbra Start", 5, 9, 40}, {"Total start", 6, 26, 6},
               {"Greatest", 6, 58, 43},      {"Total End", 7, 31, 26},  {"Umbra End", 8, 47, 52},
               {"Penumbra End", 9, 59, 56}};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(nasa[i].label);
    EXPECT_STREQ(lines[i].label, nasa[i].label);
    EXPECT_TRUE(lines[i].shown);
    EXPECT_EQ(lines[i].year * 10000 + lines[i].month * 100 + lines[i].day, 20250314);
    const int shown = lines[i].hour * 3600 + lines[i].minute * 60 + lines[i].second;
    // The greatest line is a minute (second 0).
    EXPECT_NEAR(shown, nasa[i].hour * 3600 + nasa[i].minute * 60 + nasa[i].second, i == 3 ? 60 : 30);
  }
  // With the observed Delta T the computed greatest eclipse (06:58:48) is
  // within 10 s of NASA's 06:58:43.
  ASSERT_NEAR(r.hour * 3600 + r.minute * 60 + r.second, 6 * 3600 + 58 * 60 + 43, 10) << "the computed greatest eclipse";
  EXPECT_EQ(lines[3].hour * 100 + lines[3].minute, r.hour * 100 + r.minute);
}

// Right-ascension offsets on the sky shrink with cos dec; a shadow near 0 h
// gives the true (short-way) offset.
TEST(LunarDiagram, SkyOffsets) {
  EXPECT_NEAR(LunarSkyOffsetArcmin(12.1, 12.0, 60.0), 0.1 * 900.0 * 0.5, 1e-9);
  EXPECT_NEAR(LunarSkyOffsetArcmin(0.05, 23.95, 0.0), 0.1 * 900.0, 1e-9);
  EXPECT_NEAR(LunarSkyOffsetArcmin(23.95, 0.05, 0.0), -0.1 * 900.0, 1e-9);
}

}  // namespace
