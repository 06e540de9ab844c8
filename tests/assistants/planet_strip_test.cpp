// The time strips' geometry and time arithmetic: the strip and band sizes of
// each span, and the cursor row and the drawn rows agreeing on the time.
#include <gtest/gtest.h>

#include "assistants/planet_form_state.h"
#include "assistants/planet_strip.h"

namespace {

TEST(PlanetStrip, GeometryOfTheSpans) {
  const struct {
    int planet, page, span, w, h;
    double scale;
    int stripH, unit, bands;
  } cases[] = {
      {kPlanetJupiter, 0, 0, 240, 320, 1.0, 188, 188, 1},
      {kPlanetJupiter, 0, 1, 240, 320, 1.0, 188, 94, 2},
      {kPlanetSaturn, 1, 2, 240, 320, 1.0, 188, 47, 4},
      {kPlanetJupiter, 0, 3, 240, 320, 1.0, 188, 14, 13},
      {kPlanetMars, 3, 0, 240, 320, 1.0, 165, 165, 1},
      {kPlanetMars, 3, 3, 240, 320, 1.0, 165, 14, 11},
      {kPlanetJupiter, 0, 3, 480, 640, 2.0, 376, 28, 13},
      {kPlanetSaturn, 0, 0, 360, 480, 1.5, 282, 282, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.planet << "/" << c.page << " span " << c.span << " " << c.w);
    const StripGeometry g = PlanetStripGeometry(c.planet, c.page, c.span, c.w, c.h, c.scale, c.scale);
    EXPECT_EQ(g.strip.y, static_cast<int>(24 * c.scale));
    EXPECT_EQ(g.strip.height, c.stripH);
    EXPECT_EQ(g.unit, c.unit);
    EXPECT_EQ(g.bands, c.bands);
    EXPECT_EQ(g.viewTop, g.strip.y + c.stripH);
  }
}

TEST(PlanetStrip, OneDayBandRowsAreAboutAQuarterHour) {
  EXPECT_EQ(StripRowMinutes(2, 188), 15);
  EXPECT_EQ(StripRowMinutes(188, 188), 1440);
}

// On every unit the cursor row of a time shows that time to within one row,
// never later: the cursor's date is the traces' date at its row. Year bands
// are 366 days both ways, so the last row of a band is December's.
TEST(PlanetStrip, CursorRowAndDrawnRowAgree) {
  for (int unit : {14, 28, 47, 94, 165, 188, 376}) {
    SCOPED_TRACE(unit);
    const int dayRow = 366 / unit + 1, minuteRow = 1440 / unit + 1;
    for (int days = 0; days < 366; ++days) {
      const int shown = StripRowDays(StripDaysRow(days, unit), unit);
      ASSERT_LE(shown, days);
      ASSERT_LE(days - shown, dayRow);
    }
    for (int minutes = 0; minutes < 1440; ++minutes) {
      const int shown = StripRowMinutes(StripMinutesRow(minutes, unit), unit);
      ASSERT_LE(shown, minutes);
      ASSERT_LE(minutes - shown, minuteRow);
    }
    EXPECT_EQ(StripRowDays(unit, unit), 366);
    EXPECT_GE(StripRowDays(unit - 1, unit), 366 - dayRow);
  }
}

TEST(PlanetStrip, PagesWithStrips) {
  const struct {
    int planet, page;
    bool strip, year;
  } cases[] = {
      {kPlanetJupiter, 0, true, false}, {kPlanetJupiter, 1, false, false}, {kPlanetJupiter, 2, false, false},
      {kPlanetSaturn, 0, true, false},  {kPlanetSaturn, 1, true, true},    {kPlanetMars, 0, true, false},
      {kPlanetMars, 1, false, false},   {kPlanetMars, 2, false, false},    {kPlanetMars, 3, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsStripPage(c.planet, c.page), c.strip) << c.planet << "/" << c.page;
    EXPECT_EQ(IsYearStrip(c.planet, c.page), c.year) << c.planet << "/" << c.page;
  }
}

}  // namespace
