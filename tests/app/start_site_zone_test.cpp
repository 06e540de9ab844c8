// The start-up site keeps the system's time: its GMT offset is the system
// time zone's at the device clock's time, so the summary's UT and sidereal
// time are right on any machine. References: tests/reference/gen_start_site_zone.py
// (PyEphem and the tz database).
#include <gtest/gtest.h>

#include "app/main_menu_form.h"
#include "app/main_menu_summary.h"
#include "records/preferences.h"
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

}  // namespace
