// The object panels' values and texts: difficulty words, the hour spans of the
// rise-and-set bar, the best-period months (against PyEphem transits), the
// field help texts, the composed field texts and the index stepping.
#include "catalog/info_panels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "catalog/list_build.h"
#include "catalog/object_pictures.h"
#include "catalog/object_tables.h"
#include "records/preferences.h"
#include "tests/support/observer_site.h"
#include "tests/support/reference_table.h"

namespace {

TEST(InfoPanels, DifficultyWordsAndIconsByRating) {
  const struct {
    double v;
    const char* word;
    int day, night;
  } cases[] = {
      {-1, "Too faint", 5000, 5005},     {0.5, "Too faint", 5000, 5005},   {0.51, "Very difficult", 5001, 5006},
      {1.0, "Very difficult", 5001, 5006}, {1.2, "Difficult", 5002, 5007}, {2.0, "Easy", 5003, 5008},
      {2.01, "Very easy", 5004, 5009},
  };
  for (const auto& c : cases) {
    const int level = DifficultyLevel(c.v);
    EXPECT_STREQ(DifficultyWord(level), c.word) << c.v;
    EXPECT_EQ(DifficultyBitmap(level, false), c.day) << c.v;
    EXPECT_EQ(DifficultyBitmap(level, true), c.night) << c.v;
  }
  const int nan = DifficultyLevel(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(nan, -1);
  EXPECT_STREQ(DifficultyWord(nan), "");
  EXPECT_EQ(DifficultyBitmap(nan, false), 0);
}

TEST(InfoPanels, RiseSetSpansReduceEachHour) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr DayCourse crosses = DayCourse::kCrosses, up = DayCourse::kUpAllDay, down = DayCourse::kDownAllDay;
  const struct {
    const char* what;
    double rise, transit, set;
    DayCourse course;
    int count;
    HourSpan spans[4];
  } cases[] = {
      {"up across midnight", 22, 2, 6, crosses, 3, {{2, 6}, {0, 2}, {22, 24}}},
      {"plain day", 6, 12, 18, crosses, 2, {{12, 18}, {6, 12}}},
      {"set 25.5 h at 1.5 h", 20, 23, 25.5, crosses, 3, {{23, 24}, {0, 1.5}, {20, 23}}},
      {"rise -3 h at 21 h", -3, 2, 7, crosses, 3, {{2, 7}, {0, 2}, {21, 24}}},
      {"equal times add nothing", 5, 5, 5, crosses, 0, {}},
      {"down all day: rise and set 0", 0, 11.7, 0, down, 0, {}},
      {"down all day, whatever the times", 6, 12, 18, down, 0, {}},
      // Up all day: the whole day, whatever the times (the stand-in set of
      // 23.99 once left the day's last 36 seconds out).
      {"up all day", 0, 11.7, 0, up, 1, {{0, 24}}},
      {"up all day, whatever the times", 0, 11.7, 23.99, up, 1, {{0, 24}}},
      // The course decides, not the hours: rise and set at midnight are a crossing.
      {"rise and set both at 0 h", 0, 11.7, 0, crosses, 2, {{11.7, 24}, {0, 11.7}}},
      {"huge hour ends", 1e30, 2, 6, crosses, 0, {}},  // checked below only for ending
      {"non-finite adds no span", inf, 2, 6, crosses, 0, {}},
      {"not a number adds no span", 3, nan, 6, crosses, 0, {}},
  };
  for (const auto& c : cases) {
    std::array<HourSpan, 4> spans{};
    const int n = RiseSetSpans(c.rise, c.transit, c.set, c.course, &spans);
    if (std::strcmp(c.what, "huge hour ends") == 0) {
      EXPECT_LE(n, 4);
      for (int i = 0; i < n; ++i) {
        EXPECT_GE(spans[i].from, 0.0);
        EXPECT_LE(spans[i].to, 24.0);
      }
      continue;
    }
    ASSERT_EQ(n, c.count) << c.what;
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(spans[i].from, c.spans[i].from, 1e-9) << c.what << " " << i;
      EXPECT_NEAR(spans[i].to, c.spans[i].to, 1e-9) << c.what << " " << i;
    }
  }
  double h = -1;
  EXPECT_TRUE(ReduceHour24(-1e-18, &h));
  EXPECT_GE(h, 0.0);
  EXPECT_LT(h, 24.0);
}

// A day that holds a second rise or set (the Moon near a pole) is up between
// its crossings in time order, whichever of the two the day's set or rise
// holds and wherever its transit stands: Alert, 2027-06-11, set 0.2 h, rise
// 11.7 h, set 21.93 h; 2027-06-25, rise 0.57 h, set 8.16 h, rise 22.37 h.
TEST(InfoPanels, RiseSetSpansOfADayWithTwoSets) {
  const struct {
    const char* what;
    double rise, transit, set;
    SecondCrossing otherRise, otherSet;
    int count;
    HourSpan spans[2];
  } cases[] = {
      {"sets twice, the first held", 11.7, 17.5, 0.2, std::nullopt, 21.93, 2, {{0, 0.2}, {11.7, 21.93}}},
      {"sets twice, the second held", 11.7, 17.5, 21.93, std::nullopt, 0.2, 2, {{0, 0.2}, {11.7, 21.93}}},
      {"rises twice", 0.57, 4.3, 8.16, 22.37, std::nullopt, 2, {{0.57, 8.16}, {22.37, 24}}},
  };
  for (const auto& c : cases) {
    std::array<HourSpan, 4> spans{};
    ASSERT_EQ(RiseSetSpans(c.rise, c.transit, c.set, DayCourse::kCrosses, &spans, c.otherRise, c.otherSet), c.count)
        << c.what;
    for (int i = 0; i < c.count; ++i) {
      EXPECT_NEAR(spans[i].from, c.spans[i].from, 1e-9) << c.what << " " << i;
      EXPECT_NEAR(spans[i].to, c.spans[i].to, 1e-9) << c.what << " " << i;
    }
  }
}

// Paris (48.85 N, 2.35 E, UT+1), 2026: PyEphem's transits on day 15 of each
// month with the darkness hours give the months; M42's March transit (18.9 h)
// lies just before the evening hour 19.
TEST(InfoPanels, BestPeriodMonthsAgainstPyEphemTransits) {
  const struct {
    const char* name;
    double ra, dec;
    std::array<bool, 12> months;
  } cases[] = {
      {"M31", 0.7123, 41.269, {1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}},
      {"M42", 5.588, -5.39, {1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}},
      {"never 15 degrees up", 12.0, -60.0, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BestPeriodMonths(2026, c.ra, c.dec, 48.85, -2.35, 60, 0), c.months) << c.name;
}

// Paris (48.85 N, 2.35 E, UT+1, sea level), 10 March 2026, local hours.
// PyEphem without refraction, the horizon lowered by the 0.61 degree the
// routine allows for refraction and semi-diameter (the Sun: centre at
// -0:50), the fixed bodies' places taken as of the date.
TEST(InfoPanels, RiseTransitSetAgainstPyEphem) {
  const ObserverSiteRecord savedSite = ObserverSite;
  const int32_t savedHorizon = Preferences.Horizon;
  PlaceObserverSite(48.85, 2.35, 60);  // Paris
  const struct {
    const char* name;
    int type, number;
    float ra, dec;
    int horizonRow;
    double rise, transit, set;
  } cases[] = {
      {"M42, 4 degree horizon", 4, 42, 5.588f, -5.39f, 2, 13.9791, 19.2025, 0.4915},
      {"Regulus", 30, 0, 10.1395f, 11.967f, 0, 16.7602, 23.742, 6.7893},
      {"Sun", 27, 0, 0, 0, 0, 7.2428, 13.0137, 18.7991},
  };
  for (const auto& c : cases) {
    ObjectRecord rec{};
    rec.Type = c.type;
    rec.Number = c.number;
    rec.Ra = c.ra;
    rec.Dec = c.dec;
    // The Sun's record is its catalogue's and names it.
    if (c.type == 27) {
      rec.Catalog = kCatPlanet;
      std::snprintf(rec.Name, sizeof rec.Name, "%s", c.name);
    }
    Preferences.Horizon = c.horizonRow;
    const InfoRiseSetTimes t = InfoRiseSet(rec, 2026, 3, 10);
    const double minute = 1.0 / 60;
    EXPECT_NEAR(t.rise, c.rise, minute) << c.name;
    EXPECT_NEAR(t.transit, c.transit, minute) << c.name;
    EXPECT_NEAR(t.set, c.set, minute) << c.name;
  }
  ObserverSite = savedSite;
  Preferences.Horizon = savedHorizon;
}

// Whether a record crosses the horizon comes with its times: at Paris
// (48.85 N) Polaris (Dec +89.26) never sets and Canopus (Dec -52.70) never
// rises, the course alone saying so (rise and set hold no time: 0); Regulus
// and the Sun cross.
TEST(InfoPanels, RiseSetSaysWhetherTheRecordCrosses) {
  const ObserverSiteRecord savedSite = ObserverSite;
  const int32_t savedHorizon = Preferences.Horizon;
  PlaceObserverSite(48.85, 2.35, 60);  // Paris
  Preferences.Horizon = 0;
  const struct {
    const char* name;
    int type, number;
    float ra, dec;
    DayCourse course;
  } cases[] = {
      {"Polaris", 30, 0, 2.53f, 89.26f, DayCourse::kUpAllDay},
      {"Canopus", 30, 0, 6.40f, -52.70f, DayCourse::kDownAllDay},
      {"Regulus", 30, 0, 10.1395f, 11.967f, DayCourse::kCrosses},
      {"Sun", 27, 0, 0, 0, DayCourse::kCrosses},
  };
  for (const auto& c : cases) {
    ObjectRecord rec{};
    rec.Type = c.type;
    rec.Number = c.number;
    rec.Ra = c.ra;
    rec.Dec = c.dec;
    for (const InfoRiseSetTimes& t : {InfoRiseSet(rec, 2026, 3, 10), PanelRiseSet(rec, 2026, 3, 10)}) {
      EXPECT_EQ(t.course, c.course) << c.name;
      if (c.course == DayCourse::kCrosses) continue;
      EXPECT_EQ(t.rise, 0.0) << c.name;
      EXPECT_EQ(t.set, 0.0) << c.name;
    }
  }
  ObserverSite = savedSite;
  Preferences.Horizon = savedHorizon;
}

TEST(InfoPanels, FieldHelpTexts) {
  ObjectRecord rec{};
  rec.Constellation = 0;
  std::string a, b;
  ASSERT_TRUE(FieldHelpTexts(0, rec, &a, &b));
  EXPECT_EQ(a, "Constellation (And)");
  EXPECT_EQ(b, "Andromedae");
  rec.Constellation = -1;
  EXPECT_FALSE(FieldHelpTexts(0, rec, &a, &b));
  // "an" before a vowel of either case, "a" otherwise.
  for (int type = 0; type < kObjectTypes; ++type) {
    rec.Type = type;
    ASSERT_TRUE(FieldHelpTexts(1, rec, &a, &b));
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(ObjectTypeTable[type].LongName[0])));
    const bool vowel = std::strchr("AEIOU", c) != nullptr && c != 0;
    EXPECT_EQ(a, vowel ? "The current object is an" : "The current object is a") << type;
    EXPECT_EQ(b, ObjectTypeTable[type].LongName);
  }
  ASSERT_TRUE(FieldHelpTexts(16, rec, &a, &b));
  EXPECT_EQ(a, "Best Eyepiece computed to observe the object considering:\n\x95 Object Magnitude\n\x95 Object Dimensions");
  EXPECT_EQ(b, "\x95 Sky Brightness\n\x95 Scope Diameter\n\x95 Scope Focal Length");
  ASSERT_TRUE(FieldHelpTexts(17, rec, &a, &b));
  EXPECT_EQ(a, "Object size in arc minutes.");
  EXPECT_EQ(b, "");
  EXPECT_FALSE(FieldHelpTexts(19, rec, &a, &b));
  EXPECT_FALSE(FieldHelpTexts(-1, rec, &a, &b));
}

TEST(InfoPanels, ComposedFieldTexts) {
  const struct {
    const char* what;
    int type;
    float size1, size2;
    int16_t classCode;
    const char* text;
  } sizes[] = {
      {"galaxy 17.5 x 5", 3, 17.5f, 5.0f, 0, "17'30x5'0"},
      {"star B-V -0.3", 30, 0, 0, -3, "-0.3"},
      {"star B-V 1.2", 30, 0, 0, 12, "1.2"},
      {"planet disc", 27, 0.75f, 0.75f, 0, "0'45"},
      {"comet", 13, 3, 3, 0, ""},
      {"constellation", 14, 0, 0, 0, ""},
      // A user catalogue may hold any number: the minutes stay in range.
      {"user object of a huge size", 3, 1e20f, -1e20f, 0, "10000000'0x-10000000'0"},
  };
  for (const auto& c : sizes) {
    ObjectRecord rec{};
    rec.Type = c.type;
    rec.Size1 = c.size1;
    rec.Size2 = c.size2;
    rec.ClassCode = c.classCode;
    EXPECT_EQ(InfoSizeText(rec), c.text) << c.what;
  }
  EXPECT_EQ(EyepieceText(1000, 40), "25mm");
  EXPECT_EQ(EyepieceText(1000, 0), "none");
  EXPECT_EQ(DayMonthText(7, 2), "07-Fev");
  EXPECT_EQ(DayMonthText(12, 8), "12-Aug");
  EXPECT_DOUBLE_EQ(WrapMoonHour(-1.5), 22.5);
  EXPECT_DOUBLE_EQ(WrapMoonHour(25.0), 1.0);
  EXPECT_DOUBLE_EQ(WrapMoonHour(13.0), 13.0);
}

TEST(InfoPanels, IndexSteppingAndValidation) {
  EXPECT_EQ(NextInfoIndex(89, 89), 1);
  EXPECT_EQ(PreviousInfoIndex(1, 89), 89);
  EXPECT_EQ(NextInfoIndex(5, 89), 6);
  EXPECT_EQ(PreviousInfoIndex(0, 110), 110);
  EXPECT_EQ(NextInfoIndex(1, 0), 0);
  EXPECT_EQ(ValidInfoIndex(110, 7, 110), 110);  // Messier 110 valid
  EXPECT_EQ(ValidInfoIndex(111, 7, 110), 7);    // 111 falls back to the last
  EXPECT_EQ(ValidInfoIndex(111, -1, 110), 0);
  EXPECT_EQ(ValidInfoIndex(1, 1, 0), 0);        // an empty tab has none
}

TEST(InfoPanels, PictureNamesAreFileNames) {
  const std::string m31 = PictureFilePath("M31, Andromeda", kPictureImg);
  ASSERT_GE(m31.size(), 8u);
  EXPECT_EQ(m31.substr(m31.size() - 8), "/M31.jpg");
  for (const char* bad : {"../M31", "a/b", "a\\b", "..", "", ",Andromeda"})
    EXPECT_EQ(PictureFilePath(bad, kPictureImg), "") << bad;
  const std::string longName(40, 'x');
  const std::string cut = PictureFilePath(longName.c_str(), kPictureImg);
  EXPECT_EQ(cut.substr(cut.size() - 36), "/" + std::string(31, 'x') + ".jpg");
  EXPECT_EQ(PictureFilePath("M31", 2), "");
}

}  // namespace

namespace {

// Rows of a shown list of 12 with pictures at 3, 5 and 8 (or none).
TEST(ObjectPictures, ViewerStepsThroughRowsWithPictures) {
  const auto at358 = [](int row) { return row == 3 || row == 5 || row == 8; };
  const auto none = [](int) { return false; };
  const auto notHeld = [] { return false; };
  const struct {
    const char* what;
    int index;
    bool next;
    bool pictures;
    int shownRow, indexAfter;
  } cases[] = {
      {"opened on 5, Right goes to 8", 6, true, true, 8, 9},
      {"opened on 5, Left goes to 3", 6, false, true, 3, 4},
      {"first Right from index 0 starts at row 1", 0, true, true, 3, 4},
      {"Right past the last picture keeps the position", 9, true, true, -1, 9},
      {"Left before the first picture stops at 0", 4, false, true, -1, 0},
      {"no pictures at all", 0, true, false, -1, 0},
  };
  for (const auto& c : cases) {
    const PictureStep step = c.pictures ? StepListPicture(c.index, 12, c.next, at358, notHeld)
                                        : StepListPicture(c.index, 12, c.next, none, notHeld);
    EXPECT_EQ(step.shownRow, c.shownRow) << c.what;
    EXPECT_EQ(step.pictureIndex, c.indexAfter) << c.what;
  }
  // A picture on the last row: the index stays on the list.
  const PictureStep last = StepListPicture(6, 12, true, [](int row) { return row == 11; }, notHeld);
  EXPECT_EQ(last.shownRow, 11);
  EXPECT_EQ(last.pictureIndex, 11);

  // A held key stops a long search after more than 10 rows without a picture.
  int tried = 0;
  const PictureStep held = StepListPicture(
      1, 500, true,
      [&](int) {
        ++tried;
        return false;
      },
      [] { return true; });
  EXPECT_EQ(held.shownRow, -1);
  EXPECT_EQ(tried, 11);
  tried = 0;
  StepListPicture(
      400, 500, false,
      [&](int) {
        ++tried;
        return false;
      },
      [] { return true; });
  EXPECT_EQ(tried, 11);
}

}  // namespace

namespace {

// The bars of the object information, the Finder and the NightTripper give
// the Sun, the Moon and Venus at polar sites by the Rise&Set view's rules
// (PyEphem, tests/reference/short_dips.csv): the day's first rise and first
// set within 4 minutes, and a way the day does not hold stands as its start
// (rise 0) or end (set 23.99), never a crossing of the day before or after
// wrapped into it. Mended: the Moon's rise of the next morning (24h plus)
// stood as a rise at the day's start, a short dip's missing way as a time.
TEST(InfoPanels, BodyBarsHoldTheDaysCrossingsAgainstPyEphem) {
  constexpr double kTolerance = 4.0 / 60.0;  // hours
  const ObserverSiteRecord savedSite = ObserverSite;
  const int32_t savedHorizon = Preferences.Horizon;
  Preferences.Horizon = 0;
  int rows = 0;
  for (const ReferenceTable::Row& row : ReferenceTable("short_dips.csv")) {
    const std::string body = row.text("body");
    SCOPED_TRACE(row.text("site") + " " + body + " GMT " + row.text("offset") + " " + row.text("year") + "-" +
                 row.text("month") + "-" + row.text("day") + ": " + row.text("crossings"));
    PlaceObserverSite(row("lat"), row("lon_east"), static_cast<int>(row("offset")));
    ObjectRecord rec{};
    rec.Type = 27;
    rec.Catalog = kCatPlanet;
    rec.Number = body == "sun" ? 0 : body == "moon" ? 1 : 3;
    std::snprintf(rec.Name, sizeof rec.Name, "%s", body == "sun" ? "Sun" : body == "moon" ? "Moon" : "Venus");
    double firstRise = -1, firstSet = -1;
    const std::string crossings = row.text("crossings");
    for (size_t at = 0; at < crossings.size();) {
      size_t end = crossings.find(';', at);
      if (end == std::string::npos) end = crossings.size();
      const std::string item = crossings.substr(at, end - at);
      double& slot = item.back() == 'r' ? firstRise : firstSet;
      if (slot < 0) slot = std::atof(item.c_str());
      at = end + 1;
    }
    const int y = static_cast<int>(row("year")), m = static_cast<int>(row("month")), d = static_cast<int>(row("day"));
    for (const InfoRiseSetTimes& t : {InfoRiseSet(rec, y, m, d), PanelRiseSet(rec, y, m, d)}) {
      ASSERT_EQ(static_cast<int>(t.course), static_cast<int>(DayCourse::kCrosses));
      const double rise = t.otherRise ? std::fmin(t.rise, *t.otherRise) : t.rise;
      const double set = t.otherSet ? std::fmin(t.set, *t.otherSet) : t.set;
      if (firstRise >= 0)
        EXPECT_NEAR(rise, firstRise, kTolerance) << "rise";
      else
        EXPECT_EQ(t.rise, 0.0) << "up from the day's start";
      if (firstSet >= 0)
        EXPECT_NEAR(set, firstSet, kTolerance) << "set";
      else
        EXPECT_EQ(t.set, kNeverSetsEnd) << "up to the day's end";
    }
    ++rows;
  }
  EXPECT_GE(rows, 50);
  ObserverSite = savedSite;
  Preferences.Horizon = savedHorizon;
}

}  // namespace
