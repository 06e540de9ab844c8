// The start-up site keeps the system's time: its GMT offset is the system
// time zone's at the device clock's time, so the summary's UT and sidereal
// time are right on any machine. References: tests/reference/gen_start_site_zone.py
// (PyEphem and the tz database).
#include <cstdio>

#include <gtest/gtest.h>

#include "app/main_menu_form.h"
#include "app/main_menu_summary.h"
#include "records/preferences.h"
#include "services/location_site.h"
#include "tests/app/app_fixture.h"
#include "tests/support/time_zone.h"

namespace {

TEST_F(AppTest, TheStartUpSiteTakesTheSystemTimeZone) {
  struct Case {
    const char* zone;
    plat::DateTime clock;  // the device clock's local time
    int offset;            // minutes
    bool daylightSaving;
    const char* ut;
    double siderealTime;  // local apparent, hours
  };
  const Case cases[] = {
      {"UTC", {2024, 3, 1, 21, 0, 0}, 0, false, ": 21h00", 7.556851},
      {"America/Los_Angeles", {2024, 3, 1, 21, 0, 0}, -480, false, ": 05h00 >", 15.578754},
      {"America/Los_Angeles", {2024, 7, 1, 21, 0, 0}, -420, true, ": 04h00 >", 22.592641},
      {"Asia/Tokyo", {2024, 3, 1, 8, 0, 0}, 540, false, ": 23h00 <", 9.496617},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.clock.month));
    ScopedTimeZone zone(c.zone);
    ObserverSite.Saved[0].GmtOffset = 120;  // a stored site keeps its own
    Start({240, 320, 96, c.clock});
    if (HasFatalFailure()) return;
    EXPECT_EQ(ObserverSite.GmtOffset, c.offset);
    EXPECT_EQ(ObserverSite.DayLight, c.daylightSaving ? 1 : 0);
    EXPECT_EQ(ObserverSite.Saved[0].GmtOffset, 120);
    const SummaryMoment m = CurrentSummaryMoment();
    EXPECT_EQ(HomeUtText(m.year, m.month, m.day, m.hour, m.minute, m.gmtOffsetMinutes), c.ut);
    EXPECT_NEAR(HomeSiderealTime(), c.siderealTime, 2.0 / 3600);
    EXPECT_EQ(Quit(), 0);
  }
}

// A site in another zone than the machine: on the system clock UT is the
// system's whatever the site, and the site's local time is UT plus the site's
// offset. A site near Baltimore (76.61 W, GMT -240) chosen on a machine in
// UTC once showed the machine's time as the site's (Local 18h38, UT 22h38 at
// 18:38 UT). The site is stored at Quit, taken again at the next start as the
// Location form takes a stored site, and the main menu redrawn; the set clock
// (--clock) is the site's own time and gives the same moment.
// Sidereal time: tests/reference/gen_start_site_zone.py (PyEphem).
TEST_F(AppTest, ASiteInAnotherZoneKeepsTheSystemsUt) {
  const plat::DateTime ut{2026, 12, 15, 18, 38, 0}, siteTime{2026, 12, 15, 14, 38, 0};
  {
    ScopedTimeZone zone("UTC");
    Start({240, 320, 96, ut, true});
    if (HasFatalFailure()) return;
    SavedSite& baltimore = ObserverSite.Saved[0];
    std::snprintf(baltimore.Name, sizeof baltimore.Name, "%s", "Baltimore");
    baltimore.Latitude = 39.29f;
    baltimore.Longitude = 76.61f;
    baltimore.GmtOffset = -240;
    baltimore.DayLight = 0;
    ASSERT_EQ(Quit(), 0);
  }
  struct Case {
    const char* zone;
    bool systemClock;
  };
  for (const Case& c : {Case{"UTC", true}, Case{"Asia/Tokyo", true}, Case{"America/Los_Angeles", true},
                        Case{"UTC", false}, Case{"Asia/Tokyo", false}}) {
    SCOPED_TRACE(std::string(c.zone) + (c.systemClock ? " system clock" : " set clock"));
    ScopedTimeZone zone(c.zone);
    Start({240, 320, 96, c.systemClock ? ut : siteTime, c.systemClock});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(LoadSavedSite(0));
    HomeFormDraw();
    ASSERT_EQ(ObserverSite.GmtOffset, -240);
    const SummaryMoment m = CurrentSummaryMoment();
    EXPECT_EQ(m.day, 15);
    EXPECT_EQ(m.hour, 14);
    EXPECT_EQ(m.minute, 38);
    EXPECT_EQ(HomeUtText(m.year, m.month, m.day, m.hour, m.minute, m.gmtOffsetMinutes), ": 18h38");
    EXPECT_NEAR(HomeSiderealTime(), 19.154924, 2.0 / 3600);
    EXPECT_EQ(Quit(), 0);
  }
}

}  // namespace
