// The main menu's summary as texts and places: its placement on the screen,
// the line layout, the site line, the UT marker, the Moon picture and the
// times against PyEphem.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_menu_form.h"
#include "app/main_menu_summary.h"
#include "app/settings_defaults.h"
#include "catalog/object_selection.h"
#include "compute/calendar.h"
#include "records/preferences.h"
#include "shell/display_scale.h"
#include "tests/support/observer_site.h"
#include "tests/support/reference_table.h"
#include "tests/mainmenu/summary_lines.h"

namespace {

// Values with every text distinct from the others, for the layout.
SummaryValues SomeValues() {
  SummaryValues v;
  v.siderealTime = 8.5;
  v.sunRise = 6.25;
  v.sunSet = 19.5;
  v.nightStart = 21.25;
  v.moonRise = 11.5;
  v.moonSet = 4.0;
  v.moonPhase = 0.61;
  v.moonBitmap = 6054;
  return v;
}

constexpr SummaryMoment kMarch26{2007, 3, 26, 21, 0, 60};

// The item whose text is the n-th label of that name, and the value beside it.
struct Pair {
  const SummaryItem* label = nullptr;
  const SummaryItem* value = nullptr;
};
Pair FindPair(const std::vector<SummaryItem>& items, const std::string& label, int occurrence = 0) {
  for (size_t i = 0; i + 1 < items.size(); ++i) {
    if (items[i].bitmap == 0 && items[i].text == label && occurrence-- == 0) return {&items[i], &items[i + 1]};
  }
  return {};
}

// Hours of a ": HHhMM" value.
double ValueHours(const std::string& text) {
  int h = 0, m = 0;
  EXPECT_EQ(std::sscanf(text.c_str(), ": %dh%d", &h, &m), 2) << text;
  return h + m / 60.0;
}

// The program's globals for the tests that compute the summary's values.
class Summary : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences = {};
    ObserverSite = {};
    InitPreferences();
    ObserverSite.GmtOffset = 60;  // the reference's site: local time is UT + 60 min all year
    InitDisplayScaleFromDpi(96, 96);
    SetCurrentDateTime(2007, 3, 26, 21, 0, 0);
  }
  void TearDown() override { InitDisplayScaleFromDpi(96, 96); }

  // The summary as the form composes it for the program's date at the site.
  static std::vector<SummaryItem> Compose() {
    return ComposeTenLines(PlaceHomeSummary(240, 320), ObserverSiteName(), CurrentSummaryMoment(), ComputeHomeValues())
        .items;
  }
};

TEST_F(Summary, ColumnIsPlacedForTheScreen) {
  struct Case {
    double dpi;
    int width, height;
    int x, y;  // the site line
  };
  const Case cases[] = {
      {96, 240, 320, 70, 114},    // design screen
      {192, 480, 640, 140, 228},  // the same at twice the density
      {96, 480, 640, 190, 274},   // a larger screen: centred
      {96, 320, 240, 110, 74},    // landscape
  };
  for (const Case& c : cases) {
    InitDisplayScaleFromDpi(c.dpi, c.dpi);
    const int s = static_cast<int>(c.dpi / 96);
    const SummaryPosition p = PlaceHomeSummary(c.width, c.height);
    EXPECT_EQ(p.x, c.x) << c.width << "x" << c.height << "@" << c.dpi;
    EXPECT_EQ(p.y, c.y) << c.width << "x" << c.height << "@" << c.dpi;
    EXPECT_EQ(p.lineStep, 13 * s);
    EXPECT_EQ(p.labelOffset, 20 * s);
    EXPECT_EQ(p.valueOffset, 55 * s);
  }
}

TEST(SummaryLines, TenLinesStandInTheColumn) {
  for (int s : {1, 2}) {
    const SummaryPosition at{70 * s, 114 * s, 13 * s, 20 * s, 55 * s};
    const SummaryLines lines = ComposeTenLines(at, "None", kMarch26, SomeValues());
    const std::vector<SummaryItem>& items = lines.items;
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].x, at.x);
    EXPECT_EQ(items[0].y, at.y);
    // Nine lines below the first, 13 apart; labels 20 and values 55 to the right.
    const char* labels[] = {"Local", "UT", "LST", "Rise", "Set", "Night", "Rise", "Set", "Phase"};
    int occurrence[2] = {0, 0};
    for (int line = 1; line <= 9; ++line) {
      const std::string label = labels[line - 1];
      const int n = label == "Rise" ? occurrence[0]++ : label == "Set" ? occurrence[1]++ : 0;
      const Pair p = FindPair(items, label, n);
      ASSERT_NE(p.label, nullptr) << label;
      EXPECT_EQ(p.label->y, at.y + 13 * s * line) << label;
      EXPECT_EQ(p.label->x, at.x + 20 * s) << label;
      EXPECT_EQ(p.value->x, at.x + 55 * s) << label;
      EXPECT_EQ(p.value->y, p.label->y) << label;
    }
    // The position comes out on the last line, as it went in otherwise.
    EXPECT_EQ(lines.end.y, at.y + 13 * s * 9);
    EXPECT_EQ(lines.end.x, at.x);
    EXPECT_EQ(lines.end.lineStep, at.lineStep);
    // The Sun beside its rise, the Moon beside its own.
    std::vector<const SummaryItem*> pictures;
    for (const SummaryItem& item : items)
      if (item.bitmap) pictures.push_back(&item);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->bitmap, 4049);
    EXPECT_EQ(pictures[0]->x, at.x);
    EXPECT_EQ(pictures[0]->y, at.y + 13 * s * 4);
    EXPECT_EQ(pictures[1]->bitmap, 6054);
    EXPECT_EQ(pictures[1]->y, at.y + 13 * s * 7);
  }
}

TEST(SummaryLines, PartsFollowOnFromTheirPosition) {
  // The time lines start one line below wherever the last part ended.
  const SummaryPosition at{10, 100, 13, 20, 55};
  const SummaryLines times = ComposeTimeLines(at, kMarch26, 8.5);
  ASSERT_EQ(times.items.size(), 6u);
  EXPECT_EQ(times.items[0].y, 113);
  EXPECT_EQ(times.end.y, 139);
  const SummaryLines sunMoon = ComposeSunMoonLines(times.end, SomeValues());
  ASSERT_EQ(sunMoon.items.size(), 14u);
  EXPECT_EQ(sunMoon.items[0].y, 152);
  EXPECT_EQ(sunMoon.end.y, 217);
  EXPECT_EQ(ComposeSiteLine(at, "None", kMarch26).end.y, 100);
}

TEST(SummaryLines, ValuesAreShownInTheDay) {
  SummaryValues v = SomeValues();
  v.siderealTime = 23.999;
  const std::vector<SummaryItem> items = ComposeTenLines({}, "None", kMarch26, v).items;
  EXPECT_EQ(FindPair(items, "Rise").value->text, ": 06h15");
  EXPECT_EQ(FindPair(items, "Set", 1).value->text, ": 04h00");
  EXPECT_EQ(FindPair(items, "LST").value->text, ": 23h59");
  EXPECT_EQ(FindPair(items, "Night").value->text, ": 21h15");
  EXPECT_EQ(FindPair(items, "Phase").value->text, ": 61%");
}

// A day without the event says what the body does instead of a time.
TEST(SummaryLines, DaysWithoutAnEventSaySo) {
  struct Case {
    DayEventKind kind;
    const char *rise, *set, *night;
  };
  const Case cases[] = {
      {DayEventKind::kTime, ": 06h15", ": 19h30", ": 21h15"},
      {DayEventKind::kNone, ": no rise", ": no set", ": none"},
      {DayEventKind::kUpAllDay, ": up all day", ": up all day", ": no night"},
      {DayEventKind::kDownAllDay, ": down all day", ": down all day", ": all day"},
  };
  for (const Case& c : cases) {
    SummaryValues v = SomeValues();
    v.sunRiseKind = v.sunSetKind = v.nightKind = v.moonRiseKind = v.moonSetKind = c.kind;
    v.moonRise = 6.25;
    v.moonSet = 19.5;
    const std::vector<SummaryItem> items = ComposeTenLines({}, "None", kMarch26, v).items;
    for (int body = 0; body < 2; ++body) {
      EXPECT_EQ(FindPair(items, "Rise", body).value->text, c.rise) << body;
      EXPECT_EQ(FindPair(items, "Set", body).value->text, c.set) << body;
    }
    EXPECT_EQ(FindPair(items, "Night").value->text, c.night);
  }
}

// High latitudes in polar day and night, and a day where the Moon rises and
// does not set (or sets and does not rise), against PyEphem's places: each
// line reads as the reference's course, times within 3 min (Sun) and 6 min
// (Moon, slow to cross its limit near the pole).
TEST_F(Summary, PolarDaysAndNightsAgreeWithPyEphem) {
  const ReferenceTable table(ORV_TEST_DATA "/summary_polar.csv");
  int words = 0;
  for (const ReferenceTable::Row& row : table) {
    const double lat = row("lat");
    PlaceObserverSite(lat, row("lon_east"), static_cast<int>(row("offset")));
    SetCurrentDateTime(static_cast<int>(row("year")), static_cast<int>(row("month")), static_cast<int>(row("day")),
                       12, 0, 0);
    const std::string body = row.text("body");
    const std::string course = row.text("course");
    const bool moon = body == "moon", night = body == "night";
    const std::vector<SummaryItem> items = Compose();
    const std::string where = "row " + std::to_string(row.index()) + " " + body + " at " + std::to_string(lat);
    struct Line {
      const char* label;
      const char* column;
      const char* none;
    };
    std::vector<Line> lines;
    if (night) lines = {{"Night", "set", ": none"}};
    else lines = {{"Rise", "rise", ": no rise"}, {"Set", "set", ": no set"}};
    for (const Line& line : lines) {
      const Pair p = FindPair(items, line.label, moon ? 1 : 0);
      ASSERT_NE(p.value, nullptr) << where;
      const std::string& text = p.value->text;
      if (course == "up") {
        EXPECT_EQ(text, night ? ": no night" : ": up all day") << where;
        ++words;
      } else if (course == "down") {
        EXPECT_EQ(text, night ? ": all day" : ": down all day") << where;
        ++words;
      } else if (row(line.column) < 0) {
        EXPECT_EQ(text, line.none) << where;
        ++words;
      } else {
        double d = std::fabs(ValueHours(text) - row(line.column)) * 60.0;
        d = std::fmin(d, 1440.0 - d);
        EXPECT_LE(d, moon ? 6.0 : 3.0) << where << " " << line.label << " " << text;
      }
    }
  }
  EXPECT_EQ(table.size(), 33u);
  EXPECT_GT(words, 0);
}

// The Sun's first rise after the polar night and its last set before it at
// both poles, and Tromso's first set after the midnight Sun (PyEphem,
// tests/reference/day_night_polar_days.csv: the centre at -0.8333 degrees
// as seen from the site): the line of that crossing gives its time to the
// nearest minute, within the row's tolerance (at a pole the Sun's altitude
// moves by an arcminute an hour), and the other says the date holds none.
// Mended: the South Pole's first sunrise of 2027-09-21 read 14h26 for 14:45
// (the places of three midnights, seen from the Earth's centre).
TEST_F(Summary, SunsFirstRiseAndLastSetAtThePolesAgreeWithPyEphem) {
  const ReferenceTable table("day_night_polar_days.csv");
  WorstError worst("the Sun's polar crossing on the main menu", "s");
  for (const ReferenceTable::Row& row : table) {
    PlaceObserverSite(row("lat"), row("lon_east"), static_cast<int>(row("offset")));
    SetCurrentDateTime(static_cast<int>(row("year")), static_cast<int>(row("month")), static_cast<int>(row("day")),
                       12, 0, 0);
    const std::vector<SummaryItem> items = Compose();
    const bool rise = row.text("way") == "rise";
    SCOPED_TRACE(row.text("site") + " " + row.text("month") + "/" + row.text("day") + " " + row.text("way"));
    const std::string& shown = FindPair(items, rise ? "Rise" : "Set", 0).value->text;
    const double error = std::fabs(ValueHours(shown) - row("crossing")) * 3600.0;
    EXPECT_LE(error, row("tol_seconds") + 30.0) << shown;
    worst.Add(error, row.index());
    EXPECT_EQ(FindPair(items, rise ? "Set" : "Rise", 0).value->text, rise ? ": no set" : ": no rise");
  }
  worst.Report();
}

// The Moon's lines beside both poles in February 2027, on the days about its
// circumpolar spells (astronomy-engine, tests/reference/moon_polar_spells.csv):
// a day up or down all day says so, a day with only a rise or only a set says
// "no set" or "no rise" for the other, each time within a minute and a half.
// At 89.99 S on GMT+13 the lines once gave 22 February the rise of the 23rd
// (00h07) and the 23rd none.
TEST_F(Summary, MoonLinesBesideThePolesAgreeWithAstronomyEngine) {
  const ReferenceTable table("moon_polar_spells.csv");
  int days = 0, times = 0;
  for (const ReferenceTable::Row& row : table) {
    if (row.text("site") != "Amundsen-Scott" && row.text("site") != "North Pole") continue;
    PlaceObserverSite(row("lat"), row("lon_east"), static_cast<int>(row("offset")));
    SetCurrentDateTime(static_cast<int>(row("year")), static_cast<int>(row("month")), static_cast<int>(row("day")),
                       12, 0, 0);
    const std::vector<SummaryItem> items = Compose();
    const std::string where = row.text("site") + " " + row.text("month") + "/" + row.text("day");
    const std::string rise = row.text("rise");
    for (const char* label : {"Rise", "Set"}) {
      const Pair p = FindPair(items, label, 1);
      ASSERT_NE(p.value, nullptr) << where;
      const std::string& text = p.value->text;
      const std::string want = label[0] == 'R' ? rise : row.text("set");
      if (rise == "up" || rise == "down") {
        EXPECT_EQ(text, rise == "up" ? ": up all day" : ": down all day") << where;
      } else if (want == "none") {
        EXPECT_EQ(text, label[0] == 'R' ? ": no rise" : ": no set") << where;
      } else {
        EXPECT_LE(std::fabs(ValueHours(text) - std::stod(want)) * 60.0, 1.5) << where << " " << label << " " << text;
        ++times;
      }
    }
    ++days;
  }
  EXPECT_EQ(days, 56);
  EXPECT_EQ(times, 4);
}

// Days the Moon sets twice or rises twice near the poles (PyEphem,
// tests/reference/moon_two_crossings.csv): the line gives both times, the
// earlier first, each within a minute and a half (or the row's tolerance),
// and the other line its one time. Mended: Alert's 2027-06-11 read "Set :
// 00h12" alone, and the next day "down all day".
TEST_F(Summary, MoonLinesGiveBothTimesOfADayThatHoldsTwo) {
  const ReferenceTable table("moon_two_crossings.csv");
  for (const ReferenceTable::Row& row : table) {
    PlaceObserverSite(row("lat"), row("lon_east"), static_cast<int>(row("offset")));
    SetCurrentDateTime(static_cast<int>(row("year")), static_cast<int>(row("month")), static_cast<int>(row("day")),
                       12, 0, 0);
    const std::string where = row.text("site") + " " + row.text("month") + "/" + row.text("day");
    const bool sets = row.text("twice") == "set";
    const std::vector<SummaryItem> items = Compose();
    const Pair twice = FindPair(items, sets ? "Set" : "Rise", 1), once = FindPair(items, sets ? "Rise" : "Set", 1);
    ASSERT_NE(twice.value, nullptr) << where;
    ASSERT_NE(once.value, nullptr) << where;
    int h1 = 0, m1 = 0, h2 = 0, m2 = 0;
    ASSERT_EQ(std::sscanf(twice.value->text.c_str(), ": %dh%d, %dh%d", &h1, &m1, &h2, &m2), 4)
        << where << ": " << twice.value->text;
    const double tol = std::fmax(row("tol_minutes"), 1.5);
    EXPECT_LE(std::fabs(h1 * 60 + m1 - row("first") * 60), tol) << where << ": " << twice.value->text;
    EXPECT_LE(std::fabs(h2 * 60 + m2 - row("second") * 60), tol) << where << ": " << twice.value->text;
    EXPECT_LE(std::fabs(ValueHours(once.value->text) - row("other")) * 60, tol) << where << ": " << once.value->text;
  }
}

TEST(SummaryLines, SiteLineNamesTheSiteAndTheDate) {
  struct Case {
    const char* name;
    const char* text;
  };
  for (const Case& c : {Case{"None", "None, 03/26/2007"}, Case{"", "No Location, 03/26/2007"},
                        Case{"Haute Savoie", "Haute Savoie, 03/26/2007"}})
    EXPECT_EQ(ComposeSiteLine({}, c.name, kMarch26).items.at(0).text, c.text) << c.name;
}

TEST_F(Summary, SiteNameIsReadUpToItsField) {
  EXPECT_EQ(ObserverSiteName(), "None");
  // A name filling the whole field, without a terminator.
  std::memcpy(ObserverSite.Name, "Pic du Midi ", sizeof ObserverSite.Name);
  EXPECT_EQ(ObserverSiteName(), "Pic du Midi ");
  ObserverSite.Name[0] = '\0';
  EXPECT_EQ(Compose()[0].text, "No Location, 03/26/2007");
}

TEST(SummaryLines, UtLineMarksTheDayBeforeAndAfter) {
  struct Case {
    int year, month, day, hour, minute, offset;
    const char* text;
  };
  const Case cases[] = {
      {2007, 3, 26, 0, 30, 60, ": 23h30 <"},
      {2007, 3, 26, 21, 0, 60, ": 20h00"},
      {2007, 3, 26, 23, 30, -60, ": 00h30 >"},
      {2007, 4, 1, 0, 30, 60, ": 23h30 <"},   // across a month's end
      {2007, 3, 31, 23, 30, -60, ": 00h30 >"},
      {2008, 1, 1, 2, 0, 300, ": 21h00 <"},   // across a year's end
  };
  for (const Case& c : cases)
    EXPECT_EQ(HomeUtText(c.year, c.month, c.day, c.hour, c.minute, c.offset), c.text)
        << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;

  // The same through the time lines of a site at GMT offset +60.
  const std::vector<SummaryItem> items = ComposeTimeLines({}, {2007, 3, 26, 0, 30, 60}, 12.0).items;
  EXPECT_EQ(FindPair(items, "Local").value->text, ": 00h30");
  EXPECT_EQ(FindPair(items, "UT").value->text, ": 23h30 <");
}

TEST(SummaryLines, TimesPhasesAndMoonPictures) {
  EXPECT_EQ(HomeTimeText(22.5), ": 22h30");
  EXPECT_EQ(HomeTimeText(7.0), ": 07h00");
  EXPECT_EQ(HomeTimeText(24.0 + 1.5 / 60), ": 00h02 >");  // a night that starts after midnight

  struct PhaseCase {
    double phase;
    const char* text;
  };
  for (const PhaseCase& c : {PhaseCase{0.456, ": 46%"}, PhaseCase{0.0, ": 0%"}, PhaseCase{0.994, ": 99%"},
                             PhaseCase{0.996, ": 100%"}, PhaseCase{0.3649, ": 36%"}, PhaseCase{0.3651, ": 37%"}})
    EXPECT_EQ(HomePhaseText(c.phase), c.text) << c.phase;

  struct MoonCase {
    double phase;
    bool waxing;
    int bitmap;
  };
  const MoonCase moons[] = {
      {0.5, true, 6054},   {0.5, false, 6059},  {0.998, true, 6064}, {0.998, false, 6064},
      {0.002, true, 6065}, {0.002, false, 6065}, {0.004, true, 6051}, {0.004, false, 6062},
      {0.99, true, 6056},  {0.99, false, 6057},
  };
  for (const MoonCase& c : moons) EXPECT_EQ(MoonBitmapId(c.phase, c.waxing), c.bitmap) << c.phase << c.waxing;
}

// On the equator at 90 degrees east, kept on UT, the Sun rises about local
// midnight and the equation of time carries it to either side through the
// year. A date the rise steps over (2007-01-01: Dec 31 23:59:35, Jan 2
// 00:00:03 UT by PyEphem) holds none and says so; its neighbours straddle it.
TEST_F(Summary, SunTimesStayWithinTheDay) {
  auto shown = [](int year, int month, int day, const char* label) {
    SetCurrentDateTime(year, month, day, 12, 0, 0);
    return FindPair(Compose(), label).value->text;
  };
  ObserverSite.Latitude = 0.0f;
  ObserverSite.Longitude = -90.0f;
  ObserverSite.SinLatitude = 0.0f;
  ObserverSite.CosLatitude = 1.0f;
  ObserverSite.GmtOffset = 0;
  EXPECT_EQ(shown(2007, 1, 1, "Rise"), ": no rise");
  const std::string lastRise = shown(2006, 12, 31, "Rise");  // 23:59:35, to the nearest minute
  EXPECT_TRUE(lastRise == ": 23h59" || lastRise == ": 00h00 >") << lastRise;
  EXPECT_EQ(shown(2007, 1, 2, "Rise"), ": 00h00");
  int twice = 0;
  for (int month = 1; month <= 12; ++month) for (int day = 2; day <= 29; day += 3) {
    SetCurrentDateTime(2007, month, day, 12, 0, 0);
    const std::vector<SummaryItem> items = Compose();
    for (const char* label : {"Rise", "Set", "Night"}) {
      std::string text = FindPair(items, label).value->text;
      // A day the rise steps over rises twice, the second in its last
      // seconds (2007-08-20: 00:00:11 and 23:59:57 UT by PyEphem), shown
      // "00h00, 00h00 >": each time as one.
      if (const size_t comma = text.find(", "); comma != std::string::npos) {
        ++twice;
        EXPECT_EQ(text.substr(comma), ", 00h00 >") << month << "-" << day << " " << label;
        text = text.substr(0, comma);
      }
      int h = -1, m = -1;
      char tail = 0;
      if (text == ": 00h00 >") continue;  // a time in the day's last half minute
      EXPECT_EQ(std::sscanf(text.c_str(), ": %2dh%2d%c", &h, &m, &tail), 2) << month << "-" << day << " " << label << " " << text;
      EXPECT_TRUE(h >= 0 && h < 24 && m >= 0 && m < 60) << month << "-" << day << " " << label << " " << text;
    }
  }
  EXPECT_LE(twice, 1);
}

TEST_F(Summary, MoonPictureFollowsTheLunation) {
  // First quarter 2007 March 25 18:16 UT, full Moon April 2 17:15 UT, last
  // quarter April 10 18:04 UT (published phase tables).
  struct Case {
    int year, month, day, hour;
    int bitmap;
  };
  const Case cases[] = {
      {2007, 3, 26, 21, 6054},  // waxing, a little over half lit
      {2007, 3, 26, 23, 6054},  // late hours compare with the hour before
      {2007, 4, 5, 21, 6057},   // waning gibbous
      {2007, 4, 2, 18, 6064},   // full
  };
  for (const Case& c : cases) {
    double phase = -1;
    EXPECT_EQ(HomeMoonBitmap(c.year, c.month, c.day, c.hour, &phase), c.bitmap) << c.month << "-" << c.day;
    EXPECT_GE(phase, 0.0);
  }
}

// Tolerances, minutes: LST 1; Sun 2, end of twilight 3 (centre, no
// refraction model in either); Moon 3 (our rise is geocentric with a fixed
// altitude, PyEphem's topocentric with the upper limb and refraction).
// Moon phase 1 percent.
TEST_F(Summary, TimesAgreeWithPyEphem) {
  const ReferenceTable table(ORV_TEST_DATA "/summary_reference.csv");
  WorstError lstError("LST", "min"), sunError("Sun", "min"), moonError("Moon", "min"), phaseError("phase", "%");
  for (const ReferenceTable::Row& row : table) {
    SetCurrentDateTime(static_cast<int>(row("year")), static_cast<int>(row("month")), static_cast<int>(row("day")),
                       static_cast<int>(row("hour")), 0, 0);
    const std::vector<SummaryItem> items = Compose();
    auto minutes = [](double shown, double reference) {
      double d = std::fabs(shown - reference) * 60.0;
      return std::fmin(d, 1440.0 - d);
    };
    struct Check {
      const char* label;
      int occurrence;
      const char* column;
      double tolerance;
      WorstError* worst;
    };
    const Check checks[] = {
        {"LST", 0, "lst", 1.0, &lstError},         {"Rise", 0, "sun_rise", 2.0, &sunError},
        {"Set", 0, "sun_set", 2.0, &sunError},     {"Night", 0, "night", 3.0, &sunError},
        {"Rise", 1, "moon_rise", 3.0, &moonError}, {"Set", 1, "moon_set", 3.0, &moonError},
    };
    for (const Check& c : checks) {
      const Pair p = FindPair(items, c.label, c.occurrence);
      ASSERT_NE(p.value, nullptr) << c.label;
      const double error = minutes(ValueHours(p.value->text), row(c.column));
      EXPECT_LE(error, c.tolerance) << "row " << row.index() << " " << c.label << " " << p.value->text;
      c.worst->Add(error, row.index());
    }
    int percent = -1;
    ASSERT_EQ(std::sscanf(FindPair(items, "Phase").value->text.c_str(), ": %d%%", &percent), 1);
    const double error = std::abs(percent - 100.0 * row("moon_fraction"));
    EXPECT_LE(error, 1.0 + 0.5) << "row " << row.index();
    phaseError.Add(error, row.index());
  }
  EXPECT_EQ(table.size(), 4u);
  for (const WorstError* w : {&lstError, &sunError, &moonError, &phaseError}) w->Report();
}

TEST(SelectionNotice, NamesWhatIsSought) {
  struct Case {
    int classFilter, catalog;
    const char* text;
  };
  const Case cases[] = {
      {0, 9, "visible Caldwells."},       {0, 12, "visible comets."},
      {0, 25, "visible Herschels."},      {0, 40, "visible Messiers."},
      {0, 49, "visible best SAC Objects."}, {0, 54, "visible bright stars."},
      {0, 63, "visible personal objects."}, {0, 0, "all visible objects."},
      {1, 0, "visible Globular Clusters."}, {3, 0, "visible Galaxies."},
      {4, 0, "visible Nebulae."},          {6, 0, "visible Multiple Stars."},
      {7, 45, "visible Planets."},         {2, 0, "Please wait, selecting"},
      {5, 0, "Please wait, selecting"},    {8, 0, "Please wait, selecting"},
  };
  for (const Case& c : cases) EXPECT_STREQ(SelectionNoticeLine(c.classFilter, c.catalog), c.text);
}

// Short dips below the rising limit and brief rises above it (PyEphem,
// tests/reference/short_dips.csv: the Sun at polar sites near the start and
// end of the midnight sun and of the polar night at several offsets, the
// Moon near a circumpolar spell), read on the main menu's Rise and Set
// lines: every crossing of the date of that way, within 3 minutes and the
// minute's rounding, and "no rise" or "no set" where the date holds none.
// Mended: a dip shorter than the search's half hour went unseen: "up all
// day" at Ny-Alesund on 2027-08-27.
TEST_F(Summary, ShortDipsAndBriefRisesAgainstPyEphem) {
  const ReferenceTable table("short_dips.csv");
  int compared = 0;
  for (const ReferenceTable::Row& row : table) {
    const std::string body = row.text("body");
    if (body != "sun" && body != "moon") continue;
    const bool moon = body == "moon";
    SCOPED_TRACE(row.text("site") + " " + body + " GMT " + row.text("offset") + " " + row.text("month") + "/" +
                 row.text("day"));
    PlaceObserverSite(row("lat"), row("lon_east"), static_cast<int>(row("offset")));
    ObserverSite.Elevation = 0;
    SetCurrentDateTime(static_cast<int>(row("year")), static_cast<int>(row("month")), static_cast<int>(row("day")),
                       12, 0, 0);
    const std::vector<SummaryItem> items = Compose();
    for (const bool rising : {true, false}) {
      std::vector<double> want;
      std::stringstream crossings(row.text("crossings"));
      std::string item;
      while (std::getline(crossings, item, ';'))
        if ((item.back() == 'r') == rising) want.push_back(std::atof(item.c_str()));
      const Pair p = FindPair(items, rising ? "Rise" : "Set", moon ? 1 : 0);
      ASSERT_NE(p.value, nullptr);
      const std::string& text = p.value->text;
      if (want.empty()) {
        EXPECT_EQ(text, rising ? ": no rise" : ": no set");
        continue;
      }
      std::vector<double> shown;
      for (size_t at = 0; (at = text.find('h', at)) != std::string::npos; ++at) {
        if (at < 2) continue;
        shown.push_back(std::atoi(text.substr(at - 2, 2).c_str()) + std::atoi(text.substr(at + 1, 2).c_str()) / 60.0);
      }
      ASSERT_EQ(shown.size(), want.size()) << text;
      for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(shown[i], want[i], 3.5 / 60) << text;
      ++compared;
    }
  }
  EXPECT_GE(compared, 60);
}

}  // namespace

// The Sun's and the Moon's rise and set read as in the Moon's table and on
// Day & Night, to the nearest minute (a set at 18:59:24 is 18h59, at
// 18:59:36 19h00; the Sun's were cut). A time that rounds to midnight says
// it falls on the next day.
TEST(SummaryLines, TimesRoundToTheNearestMinute) {
  struct Case {
    double hours;
    const char *moon, *sun;
  };
  const Case cases[] = {
      {18.99, ": 18h59", ": 18h59"},
      {18.0 + 59.6 / 60, ": 19h00", ": 19h00"},
      {6.0 + 29.75 / 60, ": 06h30", ": 06h30"},
      {0.0 + 0.4 / 60, ": 00h00", ": 00h00"},
      {23.0 + 59.7 / 60, ": 00h00 >", ": 00h00 >"},
  };
  for (const Case& c : cases) {
    SummaryValues v = SomeValues();
    v.moonRise = v.moonSet = v.sunRise = v.sunSet = c.hours;
    const std::vector<SummaryItem> items = ComposeSunMoonLines({}, v).items;
    EXPECT_EQ(FindPair(items, "Rise", 1).value->text, c.moon) << c.hours;
    EXPECT_EQ(FindPair(items, "Set", 1).value->text, c.moon) << c.hours;
    EXPECT_EQ(FindPair(items, "Rise", 0).value->text, c.sun) << c.hours;
    EXPECT_EQ(FindPair(items, "Set", 0).value->text, c.sun) << c.hours;
  }
}
