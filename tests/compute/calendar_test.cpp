// Calendar arithmetic: worked values and boundary cases. Reference tables
// against ERFA and Meeus are in time_reference_test.cpp.
#include <gtest/gtest.h>

#include "compute/calendar.h"

namespace {

struct Ymd { int y, m, d; };
// Serves date-only checks as well, with the time fields set to zero, so that one comparison and
// one printer are enough.
struct Ymdhms { int y, mo, d, h, mi, s; };

bool operator==(const Ymdhms& a, const Ymdhms& b) {
  return a.y == b.y && a.mo == b.mo && a.d == b.d && a.h == b.h && a.mi == b.mi && a.s == b.s;
}
// Lets a failed check print the date instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Ymdhms& t) {
  return os << t.y << '-' << t.mo << '-' << t.d << ' ' << t.h << ':' << t.mi << ':' << t.s;
}

// JDToDate cuts the seconds, whereas JDToDateTime below rounds them and carries. Tests choose
// between these two wrappers for that reason.
Ymdhms ToDate(double jd) {
  Ymdhms t{};
  JDToDate(jd, &t.y, &t.mo, &t.d, &t.h, &t.mi, &t.s);
  return t;
}
Ymdhms ToDateTime(double jd) {
  Ymdhms t{};
  JDToDateTime(jd, &t.y, &t.mo, &t.d, &t.h, &t.mi, &t.s);
  return t;
}

TEST(Calendar, DateToJDAroundTheGregorianReform) {
  struct Case { Ymd date; double jd; };
  // A civil day starts at midnight, so the Julian dates end in .5, which a double holds exactly
  // and which allows plain equality.
  const Case cases[] = {
      {{2000, 1, 1}, 2451544.5},
      {{1582, 10, 4}, 2299159.5},   // last Julian day
      {{1582, 10, 15}, 2299160.5},  // first Gregorian day, the next day
      {{1583, 6, 1}, 2299389.5},
      {{1584, 2, 29}, 2299662.5},   // Gregorian already: no step back at March 1584
      {{1584, 3, 1}, 2299663.5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateToJD(c.date.y, c.date.m, c.date.d), c.jd) << c.date.y << '-' << c.date.m;
  }
}

TEST(Calendar, DatesOfTheReformYearsComeBackUnchanged) {
  // 1582-10-15 to 1584-03-01 once came back ten days late.
  for (Ymd d : {Ymd{1582, 10, 15}, Ymd{1582, 12, 31}, Ymd{1583, 6, 1}, Ymd{1584, 2, 29},
                Ymd{1584, 3, 1}, Ymd{1582, 10, 4}, Ymd{1500, 2, 29}}) {
    // 29 February 1500 exists only in the Julian calendar, so it comes back only if both
    // directions switch calendars at the same day.
    EXPECT_EQ(ToDate(DateToJD(d.y, d.m, d.d)), (Ymdhms{d.y, d.m, d.d, 0, 0, 0}));
  }
  EXPECT_EQ(ToDate(2299160.5), (Ymdhms{1582, 10, 15, 0, 0, 0}));
  EXPECT_EQ(ToDate(2299159.5), (Ymdhms{1582, 10, 4, 0, 0, 0}));
}

TEST(Calendar, TruncatedAndRoundedSeconds) {
  const double oneSecond = 1.0 / 86400.0;
  EXPECT_EQ(ToDate(2451545.0), (Ymdhms{2000, 1, 1, 12, 0, 0}));
  // A double holds such a date in steps of about 40 microseconds, so a whole second may come out a
  // hair short. Cutting then reads 0 where rounding reads 1.
  EXPECT_EQ(ToDate(2451545.0 + oneSecond), (Ymdhms{2000, 1, 1, 12, 0, 0}));
  EXPECT_EQ(ToDateTime(2451545.0 + oneSecond), (Ymdhms{2000, 1, 1, 12, 0, 1}));
  // 00:03:59.535: truncated to :59, rounded with a carry instead of :60.
  EXPECT_EQ(ToDate(2454185.5027724), (Ymdhms{2007, 3, 26, 0, 3, 59}));
  EXPECT_EQ(ToDateTime(2454185.5027724), (Ymdhms{2007, 3, 26, 0, 4, 0}));
  // 59.7 s past 23:59 carries through day, month and year, and across the
  // reform from 1582-10-04 to 1582-10-15.
  const double late = (86400.0 - 0.3) * oneSecond;
  EXPECT_EQ(ToDateTime(DateToJD(2007, 12, 31) + late), (Ymdhms{2008, 1, 1, 0, 0, 0}));
  EXPECT_EQ(ToDateTime(DateToJD(2008, 2, 28) + late), (Ymdhms{2008, 2, 29, 0, 0, 0}));
  EXPECT_EQ(ToDateTime(DateToJD(1582, 10, 4) + late), (Ymdhms{1582, 10, 15, 0, 0, 0}));
  // Here the carry stops at the hour: 09:59:59.7 becomes 10:00:00 of the same day.
  EXPECT_EQ(ToDateTime(DateToJD(2007, 5, 6) + 10.0 / 24 - 0.3 * oneSecond),
            (Ymdhms{2007, 5, 6, 10, 0, 0}));
}

TEST(Calendar, DateTimeToJDAppliesTheOffset) {
  EXPECT_DOUBLE_EQ(DateTimeToJD(2000, 1, 1, 12, 0, 0, 0), 2451545.0);
  // The offset is in minutes, positive to the east, and is subtracted from local time: 13:00 less
  // 60 minutes is 12:00 UT. At -360, 06:00 local becomes 12:00 in the same way.
  EXPECT_DOUBLE_EQ(DateTimeToJD(2000, 1, 1, 13, 0, 0, 60), 2451545.0);  // UT+1 local
  EXPECT_DOUBLE_EQ(DateTimeToJD(2000, 1, 1, 0, 30, 0, 60), DateTimeToJD(1999, 12, 31, 23, 30, 0, 0));
  EXPECT_DOUBLE_EQ(DateTimeToJD(2000, 1, 1, 6, 0, 0, -360), 2451545.0);
}

TEST(Calendar, LocalDateTimeOfJdUndoesDateTimeToJD) {
  // Local times at zones east and west, across midnight, a leap day, the
  // year's end and the calendar reform.
  const struct {
    Ymdhms local;
    int offset;
  } cases[] = {
      {{2027, 1, 1, 0, 30, 0}, 780},   {{2026, 12, 31, 23, 59, 59}, -300}, {{2024, 2, 29, 0, 0, 0}, 345},
      {{2024, 3, 1, 0, 0, 1}, -720},   {{2000, 1, 1, 12, 0, 0}, 0},        {{1582, 10, 15, 0, 0, 0}, 60},
      {{1582, 10, 4, 23, 59, 59}, 60}, {{2100, 12, 15, 21, 30, 0}, 60},
  };
  for (const auto& c : cases) {
    const Ymdhms& t = c.local;
    Ymdhms back{};
    LocalDateTimeOfJd(DateTimeToJD(t.y, t.mo, t.d, t.h, t.mi, t.s, c.offset), c.offset, &back.y, &back.mo, &back.d,
                      &back.h, &back.mi, &back.s);
    EXPECT_EQ(back, t) << "at " << c.offset << " min";
  }
}

TEST(Calendar, FractionalYear) {
  // The day of the year counts from 1, so 1 January at 0h is already 1/365 into the year and 31
  // December reads as the next whole year. In 2008, 1 March is day 31 + 29 + 1 = 61 of 366.
  EXPECT_DOUBLE_EQ(DateToFractionalYear(2007, 1, 1, 0, 0, 0), 2007 + 1.0 / 365);
  EXPECT_DOUBLE_EQ(DateToFractionalYear(2008, 12, 31, 0, 0, 0), 2009.0);
  EXPECT_DOUBLE_EQ(DateToFractionalYear(2007, 12, 31, 0, 0, 0), 2008.0);
  EXPECT_DOUBLE_EQ(DateToFractionalYear(2007, 1, 1, 12, 0, 0), 2007 + 1.5 / 365);
  EXPECT_DOUBLE_EQ(DateToFractionalYear(2008, 1, 1, 12, 0, 0), 2008 + 1.5 / 366);
  EXPECT_DOUBLE_EQ(DateToFractionalYear(2008, 3, 1, 0, 0, 0), 2008 + 61.0 / 366);
}

TEST(Calendar, LeapYearsAndMonthLengths) {
  struct Case { int year, leap; };
  // Up to the reform every fourth year is a leap year, 1500 and -100 included; afterwards 1700,
  // 1900 and 2100 are not. Years count through 0, which is itself a leap year.
  for (Case c : {Case{2000, 1}, Case{1900, 0}, Case{2100, 0}, Case{1600, 1}, Case{1700, 0},
                 Case{1500, 1}, Case{1582, 0}, Case{1584, 1}, Case{2008, 1}, Case{2007, 0},
                 Case{0, 1}, Case{-4, 1}, Case{-1, 0}, Case{-100, 1}}) {
    EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
  }
  struct Month { int year, month, days; };
  // A month outside 1 to 12 has 0 days, so a caller that divides or loops by the length must check
  // for that.
  for (Month c : {Month{2000, 2, 29}, Month{1900, 2, 28}, Month{1500, 2, 29}, Month{2007, 13, 0},
                  Month{2007, 0, 0}, Month{2007, 4, 30}, Month{2007, 12, 31}, Month{2007, 1, 31}}) {
    EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << '-' << c.month;
  }
}

TEST(Calendar, DayOfWeek) {
  struct Case { Ymd date; int dow; };
  // Sunday is 0 and Saturday 6. The week runs on through the reform, from Thursday 4 October to
  // Friday 15 October 1582. The rows in -4713 lie before Julian day zero, where a plain remainder
  // would go negative instead of staying within 0 to 6.
  for (Case c : {Case{{2000, 1, 1}, 6}, Case{{2007, 3, 26}, 1}, Case{{1954, 6, 30}, 3},
                 Case{{1582, 10, 4}, 4}, Case{{1582, 10, 15}, 5}, Case{{-4712, 1, 1}, 1},
                 Case{{-4713, 12, 31}, 0}, Case{{-4713, 12, 25}, 1}}) {
    EXPECT_EQ(DayOfWeek(c.date.y, c.date.m, c.date.d), c.dow) << c.date.y << '-' << c.date.m;
  }
}

TEST(Calendar, AddMinutesAcrossBoundaries) {
  struct Case { int y, mo, d, h, mi, step; int ey, emo, ed, eh, emi; };
  // Each row holds the start, the step in minutes and the expected end. A step may span many days:
  // 31 days back from 15 June is 15 May, because May has 31 days. Going 125 minutes on from 22:30
  // on 31 January crosses both midnight and the month's end, to 00:35.
  const Case cases[] = {
      {2007, 12, 31, 23, 59, 1, 2008, 1, 1, 0, 0},
      {2008, 3, 1, 0, 0, -1, 2008, 2, 29, 23, 59},
      {2007, 3, 1, 0, 0, -1, 2007, 2, 28, 23, 59},
      {2007, 5, 6, 7, 8, 1440, 2007, 5, 7, 7, 8},
      {2008, 2, 28, 12, 0, 1440, 2008, 2, 29, 12, 0},
      {1900, 2, 28, 12, 0, 1440, 1900, 3, 1, 12, 0},
      {2000, 1, 1, 0, 0, -1, 1999, 12, 31, 23, 59},
      {2007, 1, 31, 22, 30, 125, 2007, 2, 1, 0, 35},
      {2007, 6, 15, 0, 0, -1440 * 31, 2007, 5, 15, 0, 0},
      {2007, 6, 15, 3, 20, 0, 2007, 6, 15, 3, 20},
  };
  for (const Case& c : cases) {
    int y = c.y, mo = c.mo, d = c.d, h = c.h, mi = c.mi;
    AddMinutes(&y, &mo, &d, &h, &mi, c.step);
    EXPECT_EQ((Ymdhms{y, mo, d, h, mi, 0}), (Ymdhms{c.ey, c.emo, c.ed, c.eh, c.emi, 0}))
        << c.y << '-' << c.mo << '-' << c.d << " step " << c.step;
  }
}

TEST(Calendar, AddDaysAcrossBoundaries) {
  struct Case { Ymd from; int days; Ymd to; };
  // The steps of 366 pass a year of 365 days each way: 15 January 2007 plus 365 is 15 January
  // 2008, and one more day gives the 16th.
  const Case cases[] = {
      {{2007, 2, 28}, 1, {2007, 3, 1}},   {{2008, 2, 28}, 1, {2008, 2, 29}},
      {{2007, 1, 1}, -1, {2006, 12, 31}}, {{2008, 3, 1}, -1, {2008, 2, 29}},
      {{1900, 3, 1}, -1, {1900, 2, 28}},  {{2000, 3, 1}, -1, {2000, 2, 29}},
      {{2007, 12, 31}, 1, {2008, 1, 1}},  {{2007, 1, 15}, 366, {2008, 1, 16}},
      {{2008, 1, 15}, -366, {2007, 1, 14}}, {{2007, 6, 15}, 0, {2007, 6, 15}},
  };
  for (const Case& c : cases) {
    Ymd t = c.from;
    AddDays(&t.y, &t.m, &t.d, c.days);
    EXPECT_EQ((Ymdhms{t.y, t.m, t.d, 0, 0, 0}), (Ymdhms{c.to.y, c.to.m, c.to.d, 0, 0, 0}))
        << c.from.y << '-' << c.from.m << '-' << c.from.d << " + " << c.days;
  }
}

// A month later is the same date in the next month, the day clamped to its
// length: a span of months from a 31st or a 29 February ends on the month's
// last day.
TEST(Calendar, AddMonthsClampsTheDay) {
  struct Case { Ymd from; int months; Ymd to; };
  // The clamp looks at the month where the step ends, not at those it passes: 29 February plus 12
  // months is the 28th, plus 48 the 29th again. A step back may cross more than one year's end.
  // October 1582 keeps its 30th although DaysInMonth counts 21 days there; clamping to that count
  // would give the 21st.
  const Case cases[] = {
      {{2028, 12, 1}, 1, {2029, 1, 1}},    {{2026, 5, 31}, 1, {2026, 6, 30}},
      {{2029, 1, 31}, 1, {2029, 2, 28}},   {{2028, 1, 31}, 1, {2028, 2, 29}},
      {{2028, 2, 29}, 12, {2029, 2, 28}},  {{2028, 2, 29}, 48, {2032, 2, 29}},
      {{2026, 8, 31}, 6, {2027, 2, 28}},   {{2026, 10, 31}, 3, {2027, 1, 31}},
      {{2027, 3, 31}, -1, {2027, 2, 28}},  {{2027, 1, 15}, -13, {2025, 12, 15}},
      {{2026, 6, 15}, 0, {2026, 6, 15}},   {{1582, 9, 30}, 1, {1582, 10, 30}},
  };
  for (const Case& c : cases) {
    Ymd t = c.from;
    AddMonths(&t.y, &t.m, &t.d, c.months);
    EXPECT_EQ((Ymdhms{t.y, t.m, t.d, 0, 0, 0}), (Ymdhms{c.to.y, c.to.m, c.to.d, 0, 0, 0}))
        << c.from.y << '-' << c.from.m << '-' << c.from.d << " + " << c.months << " months";
  }
}

// The steppers and the month length count the days as DateToJD and JDToDate
// do: 1582-10-04 (Julian) is followed by 1582-10-15 (Gregorian).
TEST(Calendar, SteppersSkipTheDaysTheReformDropped) {
  struct DayCase { Ymd from; int days; Ymd to; };
  // Only days that existed are counted: from 1 October three steps reach the 4th, the fourth lands
  // on the 15th and six more on the 21st. A start inside the gap, such as the 8th, moves to the
  // nearest real day on the side of the step.
  const DayCase dayCases[] = {
      {{1582, 10, 4}, 1, {1582, 10, 15}},   {{1582, 10, 15}, -1, {1582, 10, 4}},
      {{1582, 9, 30}, 5, {1582, 10, 15}},   {{1582, 10, 1}, 10, {1582, 10, 21}},
      {{1582, 10, 31}, -30, {1582, 9, 21}}, {{1582, 11, 1}, -18, {1582, 10, 4}},
      {{1582, 10, 8}, 1, {1582, 10, 15}},   {{1582, 10, 8}, -1, {1582, 10, 4}},  // given inside the gap
  };
  for (const DayCase& c : dayCases) {
    Ymd t = c.from;
    AddDays(&t.y, &t.m, &t.d, c.days);
    EXPECT_EQ((Ymdhms{t.y, t.m, t.d, 0, 0, 0}), (Ymdhms{c.to.y, c.to.m, c.to.d, 0, 0, 0}))
        << c.from.y << '-' << c.from.m << '-' << c.from.d << " + " << c.days;
  }
  struct MinuteCase { Ymdhms from; int minutes; Ymdhms to; };
  // The last row goes back 18 real days from 1 November to 4 October, and then 7 minutes from
  // 06:00 to 05:53.
  const MinuteCase minuteCases[] = {
      {{1582, 10, 4, 23, 30, 0}, 60, {1582, 10, 15, 0, 30, 0}},
      {{1582, 10, 15, 0, 10, 0}, -20, {1582, 10, 4, 23, 50, 0}},
      {{1582, 10, 1, 12, 0, 0}, 1440 * 10, {1582, 10, 21, 12, 0, 0}},
      {{1582, 11, 1, 6, 0, 0}, -1440 * 18 - 7, {1582, 10, 4, 5, 53, 0}},
  };
  for (const MinuteCase& c : minuteCases) {
    Ymdhms t = c.from;
    AddMinutes(&t.y, &t.mo, &t.d, &t.h, &t.mi, c.minutes);
    EXPECT_EQ(t, c.to) << c.from << " + " << c.minutes << " min";
  }
  // The 31 dates of that October less the ten dropped ones.
  EXPECT_EQ(DaysInMonth(1582, 10), 21);
}

// Round trips over the reform: every start from August to December 1582
// (taken from JDToDate) and every step up to 60 days either way moves the
// Julian date by the step, and the opposite step comes back.
TEST(Calendar, StepsAcrossTheReformMoveTheJulianDateByTheStep) {
  const double first = DateToJD(1582, 8, 1);
  for (double jd = first; jd < first + 150; jd += 1.0) {
    // Starts come from a Julian date and so never fall inside the gap, where a step and its
    // opposite could not lead back to the start.
    const Ymdhms start = ToDate(jd);
    for (int days = -60; days <= 60; ++days) {
      Ymdhms t = start;
      AddDays(&t.y, &t.mo, &t.d, days);
      // ASSERT stops at the first mismatch; with 150 starts and 121 steps each, one mistake would
      // otherwise flood the log.
      ASSERT_EQ(DateToJD(t.y, t.mo, t.d), jd + days) << start << " + " << days << " days";
      AddDays(&t.y, &t.mo, &t.d, -days);
      ASSERT_EQ(t, start) << days << " days and back";
    }
    // Minutes: whole days, and steps that end at another time of day.
    for (int minutes : {1440, -1440, 1440 * 20 + 75, -1440 * 20 - 75, 1440 * 45 - 1, -1440 * 45 + 1}) {
      Ymdhms t = start;
      t.h = 22;
      t.mi = 40;
      AddMinutes(&t.y, &t.mo, &t.d, &t.h, &t.mi, minutes);
      // Julian dates of this size are rounded to about 5e-10 day, so the difference of two needs a
      // small tolerance. The way back below is compared exactly, since the fields are whole
      // numbers.
      EXPECT_NEAR(DateTimeToJD(t.y, t.mo, t.d, t.h, t.mi, 0, 0) - DateTimeToJD(start.y, start.mo, start.d, 22, 40, 0, 0),
                  minutes / 1440.0, 1e-9)
          << start << " + " << minutes << " min";
      AddMinutes(&t.y, &t.mo, &t.d, &t.h, &t.mi, -minutes);
      EXPECT_EQ(t, (Ymdhms{start.y, start.mo, start.d, 22, 40, 0})) << minutes << " min and back";
    }
  }
}

// Every month's length is the Julian days from its first to the next
// month's first, Julian and Gregorian centuries and the reform included.
TEST(Calendar, MonthLengthsMatchTheJulianDates) {
  for (int year = 1400; year <= 1800; ++year) {
    for (int month = 1; month <= 12; ++month) {
      // December has to look to January of the next year, as there is no month 13 to ask for. The
      // halves in the two Julian dates cancel, leaving a whole number to compare with the length.
      const double next = month == 12 ? DateToJD(year + 1, 1, 1) : DateToJD(year, month + 1, 1);
      ASSERT_EQ(DaysInMonth(year, month), next - DateToJD(year, month, 1)) << year << '-' << month;
    }
  }
}

// What the date hook was last told, and how often.
Ymdhms hookSaw{};
int hookCalls = 0;
void RecordingHook(int year, int month, int day, int hour, int minute, int second) {
  hookSaw = {year, month, day, hour, minute, second};
  ++hookCalls;
}

TEST(Calendar, SetCurrentDateTimeSetsTheDateAndTellsTheHook) {
  // The call returns the hook that was set before. It is kept and put back at the end, because
  // tests in the same process share this setting.
  const DateTimeHook previous = SetDateTimeHook(RecordingHook);
  hookCalls = 0;
  SetCurrentDateTime(2007, 3, 26, 21, 45, 30);
  EXPECT_EQ((Ymdhms{CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond}),
            (Ymdhms{2007, 3, 26, 21, 45, 30}));
  EXPECT_EQ(hookSaw, (Ymdhms{2007, 3, 26, 21, 45, 30}));
  EXPECT_EQ(hookCalls, 1);

  // Without a hook only the observing date changes.
  EXPECT_EQ(SetDateTimeHook(nullptr), RecordingHook);
  SetCurrentDateTime(2010, 1, 2, 3, 4, 5);
  EXPECT_EQ((Ymdhms{CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond}),
            (Ymdhms{2010, 1, 2, 3, 4, 5}));
  // Still 1: the second change of date must not have reached the removed hook.
  EXPECT_EQ(hookCalls, 1);
  SetDateTimeHook(previous);
}

}  // namespace
