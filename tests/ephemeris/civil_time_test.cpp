// The UT Julian date of a local civil time, against Meeus (Astronomical
// Algorithms, ex. 7.a: 1957 October 4.81 UT is JD 2436116.31; ex. 7.b: 333
// January 27 at noon is JD 1842713.0 on the Julian calendar, while the same
// date on the Gregorian calendar carried back, which the satellite series
// count in, is JD 1842712.0, a day earlier: Python's proleptic ordinal).
#include <gtest/gtest.h>

#include "compute/calendar.h"
#include "ephemeris/civil_time.h"

namespace {

TEST(CivilTimeToJdUt, ReadsTheZoneAndEveryField) {
  // 0.81 day = 19 h 26 min 24 s UT, read in UT, two hours ahead and five behind.
  const struct {
    CivilTime local;
    int gmtOffsetMinutes;
  } cases[] = {
      {{1957, 10, 4, 19, 26, 24}, 0},
      {{1957, 10, 4, 21, 26, 24}, 120},
      {{1957, 10, 4, 14, 26, 24}, -300},
      {{1957, 10, 5, 0, 26, 24}, 300},  // the next local date
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(CivilTimeToJdUt(c.local, c.gmtOffsetMinutes), 2436116.31, 1e-8)
        << c.local.hour << ':' << c.local.minute << " offset " << c.gmtOffsetMinutes;
  }
}

TEST(CivilTimeToJdUt, CountsTheGregorianCalendarBackBefore1582) {
  EXPECT_DOUBLE_EQ(DateToJD(333, 1, 27) + 0.5, 1842713.0);
  EXPECT_DOUBLE_EQ(CivilTimeToJdUt({333, 1, 27, 12, 0, 0}, 0), 1842712.0);
  // From 1582 October 15 the two calendars agree.
  EXPECT_DOUBLE_EQ(CivilTimeToJdUt({1582, 10, 15, 0, 0, 0}, 0), DateToJD(1582, 10, 15));
}

}  // namespace
