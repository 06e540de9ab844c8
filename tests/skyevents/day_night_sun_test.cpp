// The computation of the day and night map: the low-precision Sun against
// Meeus's worked examples and PyEphem, the terminator's shadow columns, the
// Sun's day and twilight times against PyEphem, and the form's texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "records/preferences.h"
#include "skyevents/day_night_sun.h"
#include "tests/support/reference_table.h"

namespace {

using Row = ReferenceTable::Row;

double Wrap180(double deg) { return std::remainder(deg, 360.0); }

// Meeus, Astronomical Algorithms, examples 28.a and 25.a: 1992 October 13
// at 0h TD, the equation of time 13m42.6s and the declination -7.785 degrees.
// 0h TD is 59 s after 0h UT, which moves neither by the tolerance.
TEST(DayNightSun, MeeusWorkedExamples) {
  const double h = SunHourAngleGreenwich(13, 10, 1992, 0.0);
  EXPECT_NEAR((h - 180.0) * 4.0, 13.0 + 42.6 / 60.0, 0.05) << "equation of time, minutes";
  EXPECT_NEAR(SunDeclinationLow(13, 10, 1992, 0.0), -7.785, 0.01);
}

// The subsolar longitude (from the hour angle) and the declination over
// 2000-2030 against PyEphem's apparent Sun. The short series reach 0.036
// degree in longitude and 0.011 degree in declination (measured: the printed
// worst errors); the bound is 0.05 degree for each.
TEST(DayNightSun, SubsolarPointAgainstPyEphem) {
  WorstError lon("subsolar longitude vs PyEphem", "deg"), dec("declination vs PyEphem", "deg");
  for (const Row& r : ReferenceTable("day_night_sun.csv")) {
    const int y = int(r("year")), m = int(r("month")), d = int(r("day"));
    const double ut = r("ut_hours");
    const double h = SunHourAngleGreenwich(d, m, y, ut);
    lon.Add(std::fabs(Wrap180(-h - r("subsolar_lon_east"))), r.index());
    dec.Add(std::fabs(SunDeclinationLow(d, m, y, ut) - r("dec")), r.index());
  }
  lon.Report();
  dec.Report();
  EXPECT_LT(lon.value(), 0.05);
  EXPECT_LT(dec.value(), 0.05);
}

// UT hours outside the day run on from the given date: local 00:30 at GMT
// +60 is UT -0.5 on the local date, the same instant as 23:30 UT the day
// before, across a month's end too.
TEST(DayNightSun, HoursOutsideTheDayRunOnFromTheDate) {
  const struct {
    int day, month, year, dayBefore, monthBefore, yearBefore;
  } cases[] = {{21, 6, 2024, 20, 6, 2024}, {1, 3, 2024, 29, 2, 2024}, {1, 1, 2025, 31, 12, 2024}};
  for (const auto& c : cases) {
    const double h = SunHourAngleGreenwich(c.day, c.month, c.year, -0.5);
    const double before = SunHourAngleGreenwich(c.dayBefore, c.monthBefore, c.yearBefore, 23.5);
    EXPECT_NEAR(h, before, 1e-9) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(SubsolarColumnDegrees(h), SubsolarColumnDegrees(before));
    // The declination's series counts in four-year cycles and the hour
    // separately: the two ways agree to its own accuracy.
    EXPECT_NEAR(SunDeclinationLow(c.day, c.month, c.year, -0.5),
                SunDeclinationLow(c.dayBefore, c.monthBefore, c.yearBefore, 23.5), 0.01);
  }
}

// The shadow of a map at density d as a grid, from the runs.
struct ShadowGrid {
  int width, height;
  std::vector<char> dark;
  ShadowGrid(int d, int s, int dec, bool coarse) : width(120 * d), height(60 * d), dark(size_t(width * height), 0) {
    std::vector<ShadowRun> runs;
    TerminatorRuns(d, s, dec, coarse, &runs);
    for (const ShadowRun& r : runs)
      for (int y = std::min(r.top, r.end); y < std::max(r.top, r.end); ++y)
        if (r.x >= 0 && r.x < width && y >= 0 && y < height) dark[size_t(y * width + r.x)] = 1;
  }
  bool at(int x, int y) const { return dark[size_t(y * width + x)] != 0; }
  // Degrees east of the subsolar meridian of column x's middle.
  static double Offset(int x, int d, int s) { return std::remainder((x + 0.5) * 3.0 / d - s, 360.0); }
};

// At an equinox (the declination truncated to 0) the night is the half of the
// map more than 90 degrees from the subsolar meridian; the meridians right at
// 90 degrees take the equator as their terminator (no NaN reaches a row).
TEST(DayNightSun, EquinoxDarkensTheHalfBeyondNinetyDegrees) {
  for (const int d : {2, 4}) {
    for (const int s : {0, 90, 181, 300}) {
      const ShadowGrid g(d, s, 0, false);
      int wrong = 0;
      for (int x = 0; x < g.width; ++x) {
        const double h = std::fabs(ShadowGrid::Offset(x, d, s));
        if (std::fabs(h - 90.0) < 3.0) continue;  // the terminator's own columns
        for (int y = 0; y < g.height - 3; ++y)
          if (g.at(x, y) != (h > 90.0)) ++wrong;
      }
      EXPECT_EQ(wrong, 0) << "density " << d << ", subsolar column " << s;
    }
  }
  const struct {
    int h, latitude;
  } meridians[] = {{90, 0}, {-90, 0}, {270, 0}, {-270, 0}, {0, -89}, {180, 90}, {89, -89}, {91, 90}};
  for (const auto& m : meridians) EXPECT_EQ(TerminatorLatitude(m.h, INFINITY), m.latitude) << m.h;
}

// At the June solstice the Arctic is lit all round and the Antarctic dark
// (but the map's last two rows, which the shadow never reaches); in December
// the other way round.
TEST(DayNightSun, SolsticesLightOnePoleAndDarkenTheOther) {
  for (const int d : {2, 4}) {
    for (const bool coarse : {false, true}) {
      const ShadowGrid june(d, 123, 23, coarse), december(d, 123, -23, coarse);
      // Latitudes beyond 68 degrees: rows above 22 d / 3 and below 60 d - 22 d / 3.
      const int polar = 22 * d / 3;
      int wrongJune = 0, wrongDecember = 0;
      for (int x = 0; x < june.width; ++x) {
        if (coarse && !june.at(x, june.height - 4)) continue;  // the coarse map's gaps between columns
        for (int y = 0; y < polar; ++y) wrongJune += june.at(x, y);
        for (int y = june.height - polar; y < june.height - 2; ++y) wrongJune += !june.at(x, y);
      }
      for (int x = 0; x < december.width; ++x) {
        if (coarse && !december.at(x, 0)) continue;
        for (int y = 0; y < polar; ++y) wrongDecember += !december.at(x, y);
        for (int y = december.height - polar; y < december.height; ++y) wrongDecember += december.at(x, y);
      }
      EXPECT_EQ(wrongJune, 0) << "density " << d << (coarse ? " coarse" : " fine");
      EXPECT_EQ(wrongDecember, 0) << "density " << d << (coarse ? " coarse" : " fine");
    }
  }
}

// The fine map darkens every column of the night side, the last one too;
// the coarse one (while dragging) leaves gaps.
TEST(DayNightSun, FineMapHasNoGapsAndCoarseMapSkipsColumns) {
  for (const int d : {2, 3, 4}) {
    const ShadowGrid fine(d, 200, -10, false), coarse(d, 200, -10, true);
    int fineGaps = 0, coarseGaps = 0;
    // Row 1 (latitude 88 N) is in the polar night for every column.
    for (int x = 0; x < fine.width; ++x) {
      fineGaps += !fine.at(x, 1);
      coarseGaps += !coarse.at(x, 1);
    }
    EXPECT_EQ(fineGaps, 0) << "density " << d;
    EXPECT_GT(coarseGaps, 0) << "density " << d;
  }
}

// Sunrise, sunset and the civil (-6), nautical (-12) and astronomical (-18)
// twilights against PyEphem (geometric centre of the disc, no refraction),
// at 0, 48 N and 65 N and at sites south, west and at UT+5:30 on the 2024
// equinoxes and solstices: within 2 minutes, 5 where the Sun meets the
// altitude at a grazing angle; the polar cases are said in words.
TEST(DayNightSun, SunAndTwilightTimesAgainstPyEphem) {
  const ObserverSiteRecord saved = ObserverSite;
  WorstError steep("rise and set vs PyEphem", "min"), grazing("grazing rise and set vs PyEphem", "min");
  for (const Row& r : ReferenceTable("day_night_twilight.csv")) {
    const double lat = r("lat");
    ObserverSite.Latitude = float(lat);
    ObserverSite.Longitude = float(-r("lon_east"));
    ObserverSite.SinLatitude = float(std::sin(lat * M_PI / 180));
    ObserverSite.CosLatitude = float(std::cos(lat * M_PI / 180));
    ObserverSite.GmtOffset = int16_t(r("gmt_offset"));
    ObserverSite.Elevation = 0;
    SunDayTimes t{};
    ComputeSunDayTimes(int(r("year")), int(r("month")), int(r("day")), &t);
    const double alt = r("altitude");
    SunEvent rise = t.rise, set = t.set;
    for (int i = 0; i < 3; ++i) {
      if (alt == kTwilightAltitudes[i]) {
        rise = t.twilightRise[i];
        set = t.twilightSet[i];
      }
    }
    const std::string where = r.text("lat") + "N " + r.text("month") + "/" + r.text("day") + " at " + r.text("altitude");
    if (r.text("status") != "cross") {
      const bool always = r.text("status") == "always";
      EXPECT_EQ(rise.course, always ? DayCourse::kUpAllDay : DayCourse::kDownAllDay) << where;
      EXPECT_EQ(set.course, rise.course) << where;
      EXPECT_STREQ(TwilightWords(rise, set), always ? "no dark hours" : "no twilight") << where;
      if (alt < -0.8) continue;
      EXPECT_EQ(t.dayLength, always ? 24.0 : 0.0) << where;
      continue;
    }
    ASSERT_EQ(rise.course, DayCourse::kCrosses) << where;
    ASSERT_EQ(set.course, DayCourse::kCrosses) << where;
    const double error = 60.0 * std::max(std::fabs(rise.hours - r("rise")), std::fabs(set.hours - r("set")));
    const bool slow = r("grazing") == 1;
    (slow ? grazing : steep).Add(error, r.index());
    EXPECT_LT(error, slow ? 5.0 : 2.0) << where;
    if (alt < -0.8) continue;
    EXPECT_NEAR(t.dayLength, r("set") - r("rise"), (slow ? 5.0 : 2.0) / 30.0) << where;
  }
  steep.Report();
  grazing.Report();
  ObserverSite = saved;
}

// The day length's change: the Sun's day before and the day itself at 48 N;
// in March the days grow by nearly four minutes, in June they barely change.
TEST(DayNightSun, DayLengthChangeFollowsTheSeason) {
  const ObserverSiteRecord saved = ObserverSite;
  ObserverSite.Latitude = 48.0f;
  ObserverSite.Longitude = -15.0f;
  ObserverSite.SinLatitude = float(std::sin(48.0 * M_PI / 180));
  ObserverSite.CosLatitude = float(std::cos(48.0 * M_PI / 180));
  ObserverSite.GmtOffset = 60;
  SunDayTimes march{}, june{}, september{};
  ComputeSunDayTimes(2024, 3, 20, &march);
  ComputeSunDayTimes(2024, 6, 21, &june);
  ComputeSunDayTimes(2024, 9, 22, &september);
  EXPECT_NEAR(march.lengthChange * 60, 3.6, 0.3);
  EXPECT_LT(std::fabs(june.lengthChange * 60), 0.2);
  EXPECT_NEAR(september.lengthChange * 60, -3.6, 0.3);
  ObserverSite = saved;
}

// A date with only a sunrise or only a sunset (tests/reference/
// day_night_polar_days.csv, PyEphem): the first sunrise after the polar night
// at the North Pole, its last sunset, Tromso's first sunset after the
// midnight Sun. The day length is the time the Sun is up within the date,
// its change the difference from the day before; such dates once counted no
// day at all or a whole one.
TEST(DayNightSun, DayLengthOfADateWithOneCrossingAgainstPyEphem) {
  const ObserverSiteRecord saved = ObserverSite;
  WorstError worst("day length with one crossing vs PyEphem", "s");
  for (const Row& r : ReferenceTable("day_night_polar_days.csv")) {
    const double lat = r("lat");
    ObserverSite.Latitude = float(lat);
    ObserverSite.Longitude = float(-r("lon_east"));
    ObserverSite.SinLatitude = float(std::sin(lat * M_PI / 180));
    ObserverSite.CosLatitude = float(std::cos(lat * M_PI / 180));
    ObserverSite.GmtOffset = int16_t(r("offset"));
    ObserverSite.Elevation = 0;
    SunDayTimes t{};
    ComputeSunDayTimes(int(r("year")), int(r("month")), int(r("day")), &t);
    const std::string where = r.text("site") + " " + r.text("month") + "/" + r.text("day");
    const double error = std::fabs(t.dayLength * 3600 - r("up_seconds"));
    worst.Add(error, r.index());
    EXPECT_LE(error, r("tol_seconds")) << where << ": " << t.dayLength << " h";
    EXPECT_NEAR(t.lengthChange * 3600, r("up_seconds") - r("before_seconds"), r("tol_seconds")) << where;
  }
  worst.Report();
  ObserverSite = saved;
}

TEST(DayNightSun, Texts) {
  char text[32];
  const struct {
    double minutes;
    const char* want;
  } equations[] = {{-3.5, "-3m30s"}, {-0.5, "-0m30s"}, {0.5, "00m30s"}, {13.71, "13m42s"}, {-14.25, "-14m15s"},
                   {0.0, "00m00s"}};
  for (const auto& c : equations) {
    EquationOfTimeText(text, sizeof text, c.minutes);
    EXPECT_STREQ(text, c.want) << c.minutes;
  }
  const struct {
    double seconds;
    const char* want;
  } changes[] = {{-20, " -00m20s"},         {20, " +00m20s"},       {65, " +01m05s"},  {-225, " -03m45s"},
                 {0, " +00m00s"},           {64.6, " +01m05s"},     {-0.4, " +00m00s"}, {3599.4, " +59m59s"},
                 // An hour or more (the first day after a polar night) in
                 // hours and minutes: it once overflowed as " +573m44s".
                 {9 * 3600 + 15 * 60 + 29, " +09h15m"}, {3599.6, " +01h00m"}, {-(9 * 3600 + 15 * 60 + 31), " -09h16m"}};
  for (const auto& c : changes) {
    DayLengthChangeText(text, sizeof text, c.seconds / 3600.0);
    EXPECT_STREQ(text, c.want) << c.seconds;
  }
  const struct {
    int minutes;
    const char* want;
  } offsets[] = {{60, "+1"}, {0, "+0"}, {-300, "-5"}, {330, "+5:30"}, {-210, "-3:30"}, {345, "+5:45"}, {-30, "-0:30"}};
  for (const auto& c : offsets) {
    GmtOffsetText(text, sizeof text, c.minutes);
    EXPECT_STREQ(text, c.want) << c.minutes;
  }
  const struct {
    double hours;
    const char* want;
  } times[] = {{23.99, "23h59m"},
               {0.0, "00h00m"},
               {24.0, "24h00m"},
               {6.0 + 5.0 / 60 + 29.0 / 3600, "06h05m"},
               {6.0 + 5.0 / 60 + 31.0 / 3600, "06h06m"}};
  for (const auto& c : times) {
    HoursMinutesText(text, sizeof text, c.hours);
    EXPECT_STREQ(text, c.want) << c.hours;
  }
  // A twilight's time to the nearest minute; one that rounds to midnight
  // falls on the next day.
  const struct {
    double hours;
    const char* want;
  } twilights[] = {{5.0 + 41.0 / 60 + 31.0 / 3600, "05h42m"}, {23.0 + 59.6 / 60, "00h00m >"}, {-0.25, "23h45m <"},
                   {24.5, "00h30m >"}, {-1.0 / 3600, "00h00m"}};
  for (const auto& c : twilights) {
    TwilightTimeText(text, sizeof text, SunEvent{DayCourse::kCrosses, c.hours});
    EXPECT_STREQ(text, c.want) << c.hours;
  }
  // The declination is truncated before it reaches the text: 23.44 shows 23.
  SunDeclinationText(text, sizeof text, static_cast<int>(std::trunc(23.44)));
  EXPECT_STREQ(text, "23\xB0");
  SunDeclinationText(text, sizeof text, static_cast<int>(std::trunc(-7.9)));
  EXPECT_STREQ(text, "-7\xB0");
}

}  // namespace
