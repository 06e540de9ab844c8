// The satellites form's rules without drawing: the timer steps, the pass
// list (windows, minimum elevation, order, zero-time answers), the pass
// table's texts, the Info page's map point, track pieces and figures, the
// globe's place and walk bound, and the memo cutting of the export.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "compute/calendar.h"
#include "skyevents/satellite_export.h"
#include "skyevents/satellite_pages.h"
#include "skyevents/satellite_passes.h"
#include "skyevents/satellites_form.h"
#include "tests/skyevents/fixture_sets.h"

namespace {

SatelliteFormDateRecord Date(int y, int mo, int d, int h, int mi, int s) { return {y, mo, d, h, mi, s}; }

void ExpectDate(const SatelliteFormDateRecord& got, const SatelliteFormDateRecord& want, const std::string& what) {
  EXPECT_EQ(got.year, want.year) << what;
  EXPECT_EQ(got.month, want.month) << what;
  EXPECT_EQ(got.day, want.day) << what;
  EXPECT_EQ(got.hour, want.hour) << what;
  EXPECT_EQ(got.minute, want.minute) << what;
  EXPECT_EQ(got.second, want.second) << what;
}

TEST(SatelliteTimer, StepsOfEveryRow) {
  const plat::DateTime device{2024, 4, 10, 12, 34, 17};
  struct Case {
    const char* what;
    int row;
    SatelliteFormDateRecord before, after;
    int result;
  };
  const Case cases[] = {
      {"Clock stands still", 0, Date(2024, 4, 10, 9, 0, 0), Date(2024, 4, 10, 9, 0, 0), 0},
      {"Track counts seconds", 1, Date(2024, 4, 10, 9, 0, 58), Date(2024, 4, 10, 9, 0, 59), 1},
      {"Track at 60 takes the device plus one minute", 1, Date(2024, 4, 10, 9, 0, 59),
       Date(2024, 4, 10, 12, 35, 17), 1},
      {"+1'", 2, Date(2024, 4, 10, 9, 59, 30), Date(2024, 4, 10, 10, 0, 30), 1},
      {"+2'", 3, Date(2024, 2, 29, 23, 59, 5), Date(2024, 3, 1, 0, 1, 5), 1},
      {"+5'", 4, Date(2024, 4, 10, 9, 0, 0), Date(2024, 4, 10, 9, 5, 0), 1},
      {"+10' across the year's end", 5, Date(2024, 12, 31, 23, 55, 20), Date(2025, 1, 1, 0, 5, 20), 1},
  };
  for (const Case& c : cases) {
    SatelliteFormDateRecord d = c.before;
    EXPECT_EQ(AdvanceSatelliteTime(c.row, 1, &d, device), c.result) << c.what;
    ExpectDate(d, c.after, c.what);
  }
}

TEST(SatelliteTimer, TrackRunsAMinuteAheadOfTheDeviceAndCountsBetween) {
  SatelliteFormDateRecord d = Date(2024, 4, 10, 9, 0, 0);
  plat::DateTime device{2024, 4, 10, 21, 14, 3};
  for (int tick = 1; tick < 60; ++tick) AdvanceSatelliteTime(1, 1, &d, device);
  ExpectDate(d, Date(2024, 4, 10, 9, 0, 59), "59 ticks");
  AdvanceSatelliteTime(1, 1, &d, device);
  ExpectDate(d, Date(2024, 4, 10, 21, 15, 3), "the 60th tick");
  device.second = 4;
  AdvanceSatelliteTime(1, 1, &d, device);
  ExpectDate(d, Date(2024, 4, 10, 21, 15, 4), "one more second, the minute stays");
}

SatellitePass PassAt(double aos, int elevation, int satellite = 0) {
  SatellitePass p;
  p.aos = aos;
  p.los = aos + 0.004;
  p.maxElevation = elevation;
  p.satellite = satellite;
  return p;
}

TEST(SatellitePassList, NextPassesByAosThenRisingElevationAboveTheMinimum) {
  SatellitePassList list;
  const double t = 2460410.5;
  EXPECT_EQ(AddNextPass(PassAt(t + 0.02, 50, 0), 10, &list), 1);
  EXPECT_EQ(AddNextPass(PassAt(t + 0.01, 30, 1), 10, &list), 1);
  EXPECT_EQ(AddNextPass(PassAt(t + 0.01, 12, 2), 10, &list), 1);
  EXPECT_EQ(AddNextPass(PassAt(t + 0.005, 9, 3), 10, &list), 0) << "below the minimum";
  ASSERT_EQ(list.count, 3);
  EXPECT_EQ(list.kind, PassListKind::kNext);
  const int order[] = {2, 1, 0};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.passes[i].satellite, order[i]) << i;
  EXPECT_LT(ComparePasses(list.passes[0], list.passes[1]), 0);
  EXPECT_GT(ComparePasses(list.passes[2], list.passes[1]), 0);
}

// A scripted pass source: each call answers the next pass of the script.
struct Script {
  struct Answer {
    double aos, los, middleElevation;
  };
  std::vector<Answer> answers;
  std::vector<double> starts;
  PassSource Source() {
    PassSource s;
    s.find = [this](double start, double, double* aos, double* los) {
      starts.push_back(start);
      if (starts.size() > answers.size()) return 0;
      *aos = answers[starts.size() - 1].aos;
      *los = answers[starts.size() - 1].los;
      return 1;
    };
    // Up between the answer's AOS and LOS, down outside.
    s.elevation = [this](double jd) {
      const Answer& a = answers[starts.size() - 1];
      return jd >= a.aos && jd <= a.los ? a.middleElevation : -10.0;
    };
    return s;
  }
};

TEST(SatellitePassList, PassPageSearch) {
  const double t = 2460410.5, period = 92.0;
  {
    // ">30°": the 29° pass is searched, takes no slot, and the search goes on
    // from a minute after each LOS.
    Script script;
    script.answers = {{t + 0.1, t + 0.105, 40.2}, {t + 0.2, t + 0.205, 28.9}, {t + 0.3, t + 0.305, 35.0}};
    SatellitePassList list;
    EXPECT_EQ(SearchSatellitePasses(t, period, MinElevationTable[6], 60, 7, script.Source(), &list), 2);
    EXPECT_EQ(list.kind, PassListKind::kPass);
    EXPECT_EQ(list.passes[0].maxElevation, 40);
    EXPECT_EQ(list.passes[1].maxElevation, 35);
    EXPECT_EQ(list.passes[1].satellite, 7);
    EXPECT_NEAR(list.passes[1].aos, t + 0.3 + 60 / 1440.0, 1e-9) << "local time";
    ASSERT_EQ(script.starts.size(), 4u);
    for (int i = 1; i < 4; ++i)
      EXPECT_NEAR(script.starts[i], script.answers[i - 1].los + 1 / 1440.0, 1e-9) << i;
  }
  {
    // An answer without a LOS (or without both, as for a station keeper)
    // makes no zero-time pass and ends the search.
    for (const Script::Answer zero : {Script::Answer{t + 0.2, 0, 10}, Script::Answer{0, 0, 90}}) {
      Script script;
      script.answers = {{t + 0.1, t + 0.105, 20}, zero, {t + 0.3, t + 0.305, 20}};
      SatellitePassList list;
      EXPECT_EQ(SearchSatellitePasses(t, period, 0, 0, 0, script.Source(), &list), 1);
      EXPECT_EQ(script.starts.size(), 2u);
    }
  }
  {
    // Never more than 30 passes nor 31 windows.
    Script script;
    for (int i = 0; i < 40; ++i) script.answers.push_back({t + i * 0.1, t + i * 0.1 + 0.004, i % 2 ? 5.0 : 50.0});
    SatellitePassList list;
    EXPECT_EQ(SearchSatellitePasses(t, period, 0, 0, 0, script.Source(), &list), 30);
    SatellitePassList high;
    Script again = script;
    again.starts.clear();
    EXPECT_EQ(SearchSatellitePasses(t, period, 10, 0, 0, again.Source(), &high), 16);
    EXPECT_EQ(again.starts.size(), 31u);
  }
}

// After a pass the next search starts a minute after its LOS, or at the first
// whole minute after it at which the satellite is down, never later than one
// period.
TEST(SatellitePassList, NextSearchStartsOnceTheSatelliteIsDown) {
  const double los = 2461390.75, minute = 1 / 1440.0;
  const auto downFrom = [](double jd) { return [jd](double t) { return t < jd ? 0.02 : -0.5; }; };
  EXPECT_NEAR(NextSearchStart(los, 718.0, downFrom(los)), los + minute, 1e-9);
  EXPECT_NEAR(NextSearchStart(los, 718.0, downFrom(los + 2.5 * minute)), los + 3 * minute, 1e-9);
  EXPECT_NEAR(NextSearchStart(los, 92.0, [](double) { return 5.0; }), los + 92 * minute, 1e-9);
}

TEST(SatellitePassTable, Texts) {
  struct Az {
    double azimuth;
    const char *figure, *point;
  };
  // The nearest of the eight points: 351 is N, 263 W, 79 E; the halves
  // between two points (22.5, 67.5, ...) go to the one clockwise.
  for (const Az& c : {Az{359.6, "360\xB0", "N"}, Az{351.0, "351\xB0", "N"}, Az{337.4, "337\xB0", "NW"},
                      Az{337.6, "338\xB0", "N"}, Az{22.4, "22\xB0", "N"}, Az{22.5, "23\xB0", "NE"},
                      Az{44.6, "45\xB0", "NE"}, Az{79.0, "79\xB0", "E"}, Az{90.0, "90\xB0", "E"},
                      Az{202.4, "202\xB0", "S"}, Az{202.6, "203\xB0", "SW"}, Az{181.0, "181\xB0", "S"}, Az{263.0, "263\xB0", "W"},
                      Az{292.4, "292\xB0", "W"}, Az{0.2, "0\xB0", "N"}}) {
    EXPECT_EQ(AzimuthFigure(c.azimuth), c.figure) << c.azimuth;
    EXPECT_STREQ(CompassPoint(c.azimuth), c.point) << c.azimuth;
  }
  EXPECT_FALSE(ShowsPassAltitude(1.0));
  EXPECT_FALSE(ShowsPassAltitude(-3.0));
  EXPECT_TRUE(ShowsPassAltitude(1.01));

  // 21:05:10 to 21:11:40 local time on 14 March, from UT times of a site
  // one hour east.
  const double aosUT = DateTimeToJD(2024, 3, 14, 21, 5, 10, 60);
  const double losUT = DateTimeToJD(2024, 3, 14, 21, 11, 40, 60);
  const SatellitePass p = MakeSatellitePass(aosUT, losUT, {aosUT + 100 / 86400.0, 37.5}, 60, 3);
  EXPECT_EQ(p.duration, 390);
  EXPECT_EQ(p.maxElevation, 38);
  EXPECT_NEAR(p.culmination, DateTimeToJD(2024, 3, 14, 21, 6, 50, 0), 1e-8);
  const PassRowTexts t = FormatPassRow(p);
  EXPECT_EQ(t.date, "03/14");  // month/day
  EXPECT_EQ(t.aos, "21:05:10");
  EXPECT_EQ(t.los, "21:11:40");
  EXPECT_EQ(t.elevation, "38\xB0");
  EXPECT_EQ(t.duration, "6m30");
  SatellitePass seconds = p;
  seconds.duration = 6 * 60 + 3;
  EXPECT_EQ(FormatPassRow(seconds).duration, "6m03");

  SatellitePass shortPass = p;
  shortPass.duration = 5 * 60 + 31;
  EXPECT_EQ(PassTrackMinutes(shortPass), 6);
  shortPass.duration = 5 * 60 + 29;
  EXPECT_EQ(PassTrackMinutes(shortPass), 5);
  EXPECT_EQ(TrackEntryName(DateTimeToJD(2024, 3, 14, 21, 5, 10, 0)), "14 21:05:10");
}

TEST(SatelliteInfoPage, MapPointTrackPiecesAndFigures) {
  struct Point {
    int mx, my, W, H;
    double lonWest, lat;
    int x, y;
  };
  // x = mx + trunc(W (180 - lonWest) / 360), y = my + trunc(H (90 - lat) / 180).
  for (const Point& c : {Point{0, 46, 240, 120, -10.5, 20, 127, 92}, Point{0, 92, 480, 240, -10.5, 20, 254, 185},
                         Point{0, 46, 240, 120, 180, -90, 0, 166}, Point{120, 46, 240, 120, 0, 0, 240, 106}}) {
    int x = 0, y = 0;
    SatelliteMapPoint(c.mx, c.my, c.W, c.H, c.lonWest, c.lat, &x, &y);
    EXPECT_EQ(x, c.x) << c.W << " " << c.lonWest;
    EXPECT_EQ(y, c.y) << c.H << " " << c.lat;
  }

  // Eastward over 180: the new point at the left, the old one at the right.
  TrackLine lines[2];
  ASSERT_EQ(SplitTrackSegment(0, 240, 236, 50, 4, 60, lines), 2);
  EXPECT_EQ(lines[0].x1, 4);
  EXPECT_EQ(lines[0].x2, 0) << "to the left edge";
  EXPECT_EQ(lines[1].x1, 240) << "from the right edge";
  EXPECT_EQ(lines[1].x2, 236);
  // The other way round.
  ASSERT_EQ(SplitTrackSegment(0, 240, 4, 50, 236, 60, lines), 2);
  EXPECT_EQ(lines[0].x1, 0);
  EXPECT_EQ(lines[0].x2, 4);
  EXPECT_EQ(lines[1].x1, 236);
  EXPECT_EQ(lines[1].x2, 240);
  EXPECT_EQ(SplitTrackSegment(0, 240, 100, 50, 140, 60, lines), 1);

  EXPECT_EQ(InfoTrackStepMinutes(92.7), 3);
  EXPECT_EQ(InfoTrackStepMinutes(20.0), 1) << "a period under 25 minutes still steps";

  EXPECT_EQ(LongitudeFigure(-10.5), "10.5\xB0" "E");
  EXPECT_EQ(LongitudeFigure(10.5), "10.5\xB0" "W");
  EXPECT_EQ(LatitudeFigure(0.0), "0.0\xB0" "N");
  EXPECT_EQ(LatitudeFigure(-3.5), "3.5\xB0" "S");

  // The ISS-like epoch is day 100.5 of 2024: 9 April 12h UT. At 14h local
  // time two hours east of Greenwich the set is one day old, whatever the zone.
  const TLEElements el = DecodedFixture("iss_like.tle");
  EXPECT_NEAR(TLEAgeDays(Date(2024, 4, 10, 14, 0, 0), 120, el.epochJD), 1.0, 1e-9);
  EXPECT_NEAR(TLEAgeDays(Date(2024, 4, 10, 12, 0, 0), 0, el.epochJD), 1.0, 1e-9);
  EXPECT_NEAR(TLEAgeDays(Date(2024, 4, 11, 14, 0, 0), 120, el.epochJD), 2.0, 1e-9);
}

TEST(SatelliteGlobePage, PlaceAndWalkBound) {
  struct Case {
    int width, height;
    double scale;
    int radius, left, top;
  };
  for (const Case& c : {Case{240, 240, 1.0, 80, 40, 46}, Case{240, 320, 1.0, 100, 40, 61},
                        Case{480, 640, 2.0, 200, 80, 122}}) {
    const GlobePlace g = SatelliteGlobePlace(c.width, c.height, c.scale, c.scale);
    EXPECT_EQ(g.radius, c.radius) << c.width << "x" << c.height;
    EXPECT_EQ(g.left, c.left) << c.width << "x" << c.height;
    EXPECT_EQ(g.top, c.top) << c.width << "x" << c.height;
  }
  EXPECT_EQ(GlobeWalkLimit(DecodedFixture("geostationary.tle").periodMin), 288) << "one day of 5-minute steps";
  EXPECT_EQ(GlobeWalkLimit(92.0), 19);
  EXPECT_EQ(GlobeWalkLimit(0.0), 300);
  EXPECT_EQ(GlobeWalkLimit(1e9), 300);
}

SatelliteRecord FullRecord(int i) {
  SatelliteRecord r;
  std::memset(&r, 'A' + i % 26, sizeof r);  // no terminator: each field is cut at 71
  r.Name[0] = static_cast<char>('0' + i % 10);
  return r;
}

TEST(SatelliteExport, MemoCutting) {
  struct Case {
    const char* what;
    int records;
    std::vector<std::vector<int>> memos;  // records per memo
  };
  const Case cases[] = {
      {"twenty full records", 20, {{0, 17}, {18, 19}}},
      {"one record", 1, {{0, 0}}},
      {"an empty file: one empty memo", 0, {{}}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> memos;
    int exported = -1;
    const auto read = [](int32_t i, SatelliteRecord* r) {
      *r = FullRecord(i);
      return 1;
    };
    EXPECT_EQ(CutSatelliteMemos(c.records, read,
                                [&](const std::string& text) {
                                  memos.push_back(text);
                                  return 1;
                                },
                                &exported),
              1)
        << c.what;
    EXPECT_EQ(exported, c.records) << c.what;
    ASSERT_EQ(memos.size(), c.memos.size()) << c.what;
    for (size_t m = 0; m < memos.size(); ++m) {
      if (c.memos[m].empty()) {
        EXPECT_TRUE(memos[m].empty()) << c.what;
        continue;
      }
      const int first = c.memos[m][0], last = c.memos[m][1];
      EXPECT_EQ(memos[m].size(), static_cast<size_t>(216 * (last - first + 1))) << c.what << " memo " << m;
      EXPECT_LE(memos[m].size(), 4028u);
      EXPECT_EQ(memos[m][0], static_cast<char>('0' + first % 10)) << c.what << " memo " << m;
      EXPECT_EQ(memos[m].substr(71, 1), "\n");
    }
  }
  EXPECT_EQ(std::string(216 * 18, 'x').size(), 3888u);

  // A failed read ends the export with what was read; a failed write ends it
  // at once and says so.
  std::vector<std::string> memos;
  int exported = 0;
  const auto readThree = [](int32_t i, SatelliteRecord* r) {
    *r = FullRecord(i);
    return i < 3 ? 1 : 0;
  };
  const auto keep = [&](const std::string& text) {
    memos.push_back(text);
    return 1;
  };
  EXPECT_EQ(CutSatelliteMemos(20, readThree, keep, &exported), 1);
  EXPECT_EQ(exported, 3);
  ASSERT_EQ(memos.size(), 1u);
  int writes = 0;
  const auto fail = [&](const std::string&) {
    ++writes;
    return 0;
  };
  const auto readAll = [](int32_t i, SatelliteRecord* r) {
    *r = FullRecord(i);
    return 1;
  };
  EXPECT_EQ(CutSatelliteMemos(40, readAll, fail, &exported), 0);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(exported, 18);
}

}  // namespace

namespace {

// Past 30 days the pages say how old the elements are and how to load fresh ones.
TEST(OldElements, NoticeFromThirtyDays) {
  const struct {
    double age;
    bool shown;
    const char* first;
  } cases[] = {
      {0.0, false, ""},
      {29.9, false, ""},
      {30.0, false, ""},
      {30.5, true, "Elements 30 days old: times may be off."},
      {3270.8, true, "Elements 3270 days old: times may be off."},
  };
  for (const auto& c : cases) {
    std::string first = "unchanged", second = "unchanged";
    EXPECT_EQ(OldElementsNotice(c.age, &first, &second), c.shown) << c.age;
    if (c.shown) {
      EXPECT_EQ(first, c.first);
      EXPECT_EQ(second, "Load fresh ones: see the guide's satellites page.");
    } else {
      EXPECT_EQ(first, "unchanged") << c.age;
    }
  }
}

}  // namespace
