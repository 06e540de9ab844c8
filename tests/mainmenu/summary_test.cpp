// The main menu's summary as texts and places: line layout, the site line,
// the UT marker, the Moon picture and the times against PyEphem.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compute/calendar.h"
#include "records/preferences.h"
#include "app/main_menu_form.h"
#include "app/settings_defaults.h"
#include "shell/display_scale.h"

namespace {

class Summary : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences = {};
    ObserverSite = {};
    InitPreferences();
    InitDisplayScaleFromDpi(96, 96);
    SetCurrentDateTime(2007, 3, 26, 21, 0, 0);
  }
  void TearDown() override { InitDisplayScaleFromDpi(96, 96); }
};

// The item whose text or bitmap is the n-th label of that name, and the value beside it.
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

TEST_F(Summary, LinesStandInAColumnPlacedForTheScreen) {
  struct Case {
    double dpi;
    int width, height;
    int x, y;  // the site line
  };
  const Case cases[] = {
      {96, 240, 320, 70, 114},   // design screen
      {192, 480, 640, 140, 228}, // the same at twice the density
      {96, 480, 640, 190, 274},  // a larger screen: centred
      {96, 320, 240, 110, 74},   // landscape
  };
  for (const Case& c : cases) {
    InitDisplayScaleFromDpi(c.dpi, c.dpi);
    const int s = static_cast<int>(c.dpi / 96);
    const std::vector<SummaryItem> items = ComposeHomeSummary(c.width, c.height);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].x, c.x) << c.width << "x" << c.height;
    EXPECT_EQ(items[0].y, c.y) << c.width << "x" << c.height;
    // Nine lines below the first, 13 apart; labels 20 and values 55 to the right.
    const char* labels[] = {"Local", "UT", "LST", "Rise", "Set", "Night", "Rise", "Set", "Phase"};
    int occurrence[2] = {0, 0};
    for (int line = 1; line <= 9; ++line) {
      const std::string label = labels[line - 1];
      const int n = label == "Rise" ? occurrence[0]++ : label == "Set" ? occurrence[1]++ : 0;
      const Pair p = FindPair(items, label, n);
      ASSERT_NE(p.label, nullptr) << label;
      EXPECT_EQ(p.label->y, c.y + 13 * s * line) << label;
      EXPECT_EQ(p.label->x, c.x + 20 * s) << label;
      EXPECT_EQ(p.value->x, c.x + 55 * s) << label;
      EXPECT_EQ(p.value->y, p.label->y) << label;
    }
    // The Sun beside its rise, the Moon beside its own.
    std::vector<const SummaryItem*> pictures;
    for (const SummaryItem& item : items)
      if (item.bitmap) pictures.push_back(&item);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->bitmap, 4049);
    EXPECT_EQ(pictures[0]->x, c.x);
    EXPECT_EQ(pictures[0]->y, c.y + 13 * s * 4);
    EXPECT_EQ(pictures[1]->y, c.y + 13 * s * 7);
  }
}

TEST_F(Summary, SiteLineNamesTheSiteAndTheDate) {
  std::vector<SummaryItem> items = ComposeHomeSummary(240, 320);
  EXPECT_EQ(items[0].text, "None, 03/26/2007");
  ObserverSite.Name[0] = '\0';
  items = ComposeHomeSummary(240, 320);
  EXPECT_EQ(items[0].text, "No Location, 03/26/2007");
}

TEST_F(Summary, UtLineMarksTheDayBeforeAndAfter) {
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

  // The same through the summary of the default site (GMT offset +60).
  SetCurrentDateTime(2007, 3, 26, 0, 30, 0);
  const std::vector<SummaryItem> items = ComposeHomeSummary(240, 320);
  EXPECT_EQ(FindPair(items, "Local").value->text, ": 00h30");
  EXPECT_EQ(FindPair(items, "UT").value->text, ": 23h30 <");
}

TEST_F(Summary, TimesPhasesAndMoonPictures) {
  EXPECT_EQ(HomeTimeText(22.5), ": 22h30");
  EXPECT_EQ(HomeTimeText(WrapDayHours(-1.5)), ": 22h30");
  EXPECT_EQ(HomeTimeText(WrapDayHours(25.25)), ": 01h15");
  EXPECT_EQ(HomeTimeText(7.0), ": 07h00");

  struct PhaseCase {
    double phase;
    const char* text;
  };
  for (const PhaseCase& c : {PhaseCase{0.456, ": 46%"}, PhaseCase{0.0, ": 0%"}, PhaseCase{0.994, ": 99%"},
                             PhaseCase{0.996, ": 100%"}})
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
// midnight and the equation of time carries it to either side through the year.
TEST_F(Summary, SunTimesStayWithinTheDay) {
  ObserverSite.Latitude = 0.0f;
  ObserverSite.Longitude = -90.0f;
  ObserverSite.SinLatitude = 0.0f;
  ObserverSite.CosLatitude = 1.0f;
  ObserverSite.GmtOffset = 0;
  for (int month = 1; month <= 12; ++month) for (int day = 1; day <= 28; day += 3) {
    SetCurrentDateTime(2007, month, day, 12, 0, 0);
    const std::vector<SummaryItem> items = ComposeHomeSummary(240, 320);
    for (const char* label : {"Rise", "Set", "Night"}) {
      const std::string& text = FindPair(items, label).value->text;
      int h = -1, m = -1;
      char tail = 0;
      EXPECT_EQ(std::sscanf(text.c_str(), ": %2dh%2d%c", &h, &m, &tail), 2) << month << "-" << day << " " << label << " " << text;
      EXPECT_TRUE(h >= 0 && h < 24 && m >= 0 && m < 60) << month << "-" << day << " " << label << " " << text;
    }
  }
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
  std::ifstream in(ORV_TEST_DATA "/summary_reference.csv");
  ASSERT_TRUE(in) << "summary_reference.csv";
  std::string line;
  std::getline(in, line);
  double worst[4] = {0, 0, 0, 0};
  int rows = 0;
  while (std::getline(in, line)) {
    std::stringstream ss(line);
    std::vector<double> v;
    for (std::string field; std::getline(ss, field, ',');) v.push_back(std::stod(field));
    ASSERT_EQ(v.size(), 11u) << line;
    SetCurrentDateTime(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]),
                       0, 0);
    const std::vector<SummaryItem> items = ComposeHomeSummary(240, 320);
    auto minutes = [](double shown, double reference) {
      double d = std::fabs(shown - reference) * 60.0;
      return std::fmin(d, 1440.0 - d);
    };
    struct Check {
      const char* label;
      int occurrence;
      double reference, tolerance;
      int kind;
    };
    const Check checks[] = {
        {"LST", 0, v[4], 1.0, 0},  {"Rise", 0, v[5], 2.0, 1}, {"Set", 0, v[6], 2.0, 1},
        {"Night", 0, v[7], 3.0, 1}, {"Rise", 1, v[8], 3.0, 2}, {"Set", 1, v[9], 3.0, 2},
    };
    for (const Check& c : checks) {
      const Pair p = FindPair(items, c.label, c.occurrence);
      ASSERT_NE(p.value, nullptr) << c.label;
      const double error = minutes(ValueHours(p.value->text), c.reference);
      EXPECT_LE(error, c.tolerance) << line << " " << c.label << " " << p.value->text;
      worst[c.kind] = std::fmax(worst[c.kind], error);
    }
    int percent = -1;
    ASSERT_EQ(std::sscanf(FindPair(items, "Phase").value->text.c_str(), ": %d%%", &percent), 1);
    EXPECT_LE(std::abs(percent - 100.0 * v[10]), 1.0 + 0.5) << line;
    worst[3] = std::fmax(worst[3], std::abs(percent - 100.0 * v[10]));
    ++rows;
  }
  EXPECT_EQ(rows, 4);
  std::printf("worst: LST %.2f min, Sun %.2f min, Moon %.2f min, phase %.2f %%\n", worst[0], worst[1], worst[2],
              worst[3]);
}

TEST_F(Summary, SelectionNoticeNamesWhatIsSought) {
  struct Case {
    int classFilter, catalog;
    const char* text;
  };
  const Case cases[] = {
      {0, 9, "visible Caldwells."},       {0, 12, "visible comets."},
      {0, 25, "visible Herschels."},      {0, 40, "visible Messiers."},
      {0, 49, "visible best SAC Objects."}, {0, 54, "visible bright stars."},
      {0, 63, "visible personnal objects."}, {0, 0, "all visible objects."},
      {1, 0, "visible Globular Clusters."}, {3, 0, "visible Galaxies."},
      {4, 0, "visible Nebulae."},          {6, 0, "visible Multiple Stars."},
      {7, 45, "visible Planets."},         {2, 0, "Please wait, selecting"},
      {5, 0, "Please wait, selecting"},    {8, 0, "Please wait, selecting"},
  };
  for (const Case& c : cases) EXPECT_STREQ(SelectionNoticeLine(c.classFilter, c.catalog), c.text);
}

}  // namespace
