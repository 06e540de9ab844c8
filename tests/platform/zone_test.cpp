// The system time zone's offset at a local time, against the tz database's
// published rules for each zone.
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "tests/support/time_zone.h"

namespace {

TEST(SystemZoneOffset, FollowsTheZoneAndItsDaylightSaving) {
  struct Case {
    const char* zone;
    // Wall-clock time in the zone, not UTC, in the order year, month, day, hour, minute, second.
    plat::DateTime local;
    // Local time minus UTC, so zones west of Greenwich are negative: noon in Kolkata is 06:30 UTC,
    // which gives 330.
    int minutes;
    bool daylightSaving;
  };
  // The rows around the Los Angeles changes avoid 02:00 to 02:59 on March 10, which the clocks
  // skip, and 01:00 to 01:59 on November 3, which occurs twice and so has no single right offset.
  const Case cases[] = {
      {"UTC", {2024, 1, 15, 12, 0, 0}, 0, false},
      {"America/Los_Angeles", {2024, 3, 1, 21, 0, 0}, -480, false},
      {"America/Los_Angeles", {2024, 7, 1, 21, 0, 0}, -420, true},
      // 2024-03-10: 02:00 PST becomes 03:00 PDT; 2024-11-03: 02:00 PDT becomes 01:00 PST.
      {"America/Los_Angeles", {2024, 3, 10, 1, 59, 0}, -480, false},
      {"America/Los_Angeles", {2024, 3, 10, 3, 0, 0}, -420, true},
      {"America/Los_Angeles", {2024, 11, 3, 0, 30, 0}, -420, true},
      {"America/Los_Angeles", {2024, 11, 3, 2, 30, 0}, -480, false},
      {"Europe/Paris", {2007, 1, 26, 21, 0, 0}, 60, false},
      {"Europe/Paris", {2007, 3, 26, 21, 0, 0}, 120, true},
      {"Asia/Kolkata", {2024, 7, 1, 12, 0, 0}, 330, false},
      {"America/St_Johns", {2024, 1, 15, 12, 0, 0}, -210, false},
      {"Australia/Lord_Howe", {2024, 1, 15, 12, 0, 0}, 660, true},  // half an hour of daylight saving
      {"Australia/Lord_Howe", {2024, 7, 15, 12, 0, 0}, 630, false},
      {"Pacific/Kiritimati", {2024, 7, 1, 12, 0, 0}, 840, false},
  };
  for (const Case& c : cases) {
    // Must precede the query, which receives only the local time: noon on 2024-07-01 has to give
    // 330 for Kolkata but 840 for Kiritimati.
    ScopedTimeZone zone(c.zone);
    const plat::ZoneOffset offset = plat::SystemZoneOffset(c.local);
    EXPECT_EQ(offset.minutes, c.minutes) << c.zone << " " << c.local.month << "/" << c.local.day;
    EXPECT_EQ(offset.daylightSaving, c.daylightSaving) << c.zone << " " << c.local.month << "/" << c.local.day;
  }
}

}  // namespace
