#include "compute/calendar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

int32_t CurrentYear = 0;
int32_t CurrentMonth = 0;
int32_t CurrentDay = 0;
int32_t CurrentHour = 0;
int32_t CurrentMinute = 0;
int32_t CurrentSecond = 0;

namespace {

DateTimeHook g_dateTimeHook = nullptr;

// Month lengths indexed by month (index 0 unused); February from IsLeapYear.
constexpr int kMonthDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// First Julian day number (JD + 0.5, whole) of the Gregorian calendar:
// 1582-10-15, the day after Julian 1582-10-04.
constexpr int64_t kFirstGregorianDay = 2299161;

bool IsGregorianDate(int year, int month, int day) {
  if (year != 1582) return year > 1582;
  if (month != 10) return month > 10;
  return day >= 15;
}

// The number of the month's last day (31 for October 1582, which has only
// 21 days).
int LastDayOfMonth(int year, int month) {
  return (month == 2 && IsLeapYear(year)) ? 29 : kMonthDays[month];
}

// October 1582 went from the 4th (Julian) straight to the 15th (Gregorian).
bool IsReformMonth(int year, int month) { return year == 1582 && month == 10; }

// One day on or back; the missing days of the reform are stepped over (a
// date given inside them leaves them too).
void NextDay(int* year, int* month, int* day) {
  if (IsReformMonth(*year, *month) && *day >= 4 && *day < 15) {
    *day = 15;
    return;
  }
  if (++*day <= LastDayOfMonth(*year, *month)) return;
  *day = 1;
  if (++*month <= 12) return;
  *month = 1;
  ++*year;
}

void PreviousDay(int* year, int* month, int* day) {
  if (IsReformMonth(*year, *month) && *day > 4 && *day <= 15) {
    *day = 4;
    return;
  }
  if (--*day >= 1) return;
  if (--*month < 1) {
    *month = 12;
    --*year;
  }
  *day = LastDayOfMonth(*year, *month);
}

// Calendar date of the Julian day number z (= whole part of JD + 0.5), after
// Meeus, Astronomical Algorithms, chapter 7.
void DayNumberToDate(int64_t z, int* year, int* month, int* day) {
  int64_t a = z;
  if (z >= kFirstGregorianDay) {
    const auto alpha = static_cast<int64_t>((static_cast<double>(z) - 1867216.25) / 36524.25);
    a = z + 1 + alpha - alpha / 4;
  }
  const int64_t b = a + 1524;
  const auto c = static_cast<int64_t>((static_cast<double>(b) - 122.1) / 365.25);
  const auto d = static_cast<int64_t>(365.25 * static_cast<double>(c));
  const auto e = static_cast<int64_t>(static_cast<double>(b - d) / 30.6001);
  *day = static_cast<int>(b - d - static_cast<int64_t>(30.6001 * static_cast<double>(e)));
  *month = static_cast<int>(e < 14 ? e - 1 : e - 13);
  *year = static_cast<int>(*month > 2 ? c - 4716 : c - 4715);
}

// Shared by JDToDate and JDToDateTime: the date, the truncated hour and
// minute, and the seconds left over within the minute (not truncated).
void SplitJD(double jd, int64_t* z, int* year, int* month, int* day, int* hour, int* minute,
             double* seconds) {
  const double shifted = jd + 0.5;
  *z = static_cast<int64_t>(shifted);
  const double f = shifted - static_cast<double>(*z);
  DayNumberToDate(*z, year, month, day);
  *hour = static_cast<int>(f * 24.0);
  *minute = static_cast<int>((f - *hour / 24.0) * 1440.0);
  *seconds = (f - *hour / 24.0 - *minute / 1440.0) * 86400.0;
}

}  // namespace

double GregorianDayToJD(int year, int month, int day) {
  if (month < 3) {
    year -= 1;
    month += 12;
  }
  const double a = std::floor(year / 100.0);
  const double b = 2 - a + std::floor(a / 4);
  return std::floor(365.25 * year) + std::floor(30.6001 * (month + 1)) + day + b + 1720994.5;
}

double DateToJD(int year, int month, int day) {
  const bool gregorian = IsGregorianDate(year, month, day);
  if (month <= 2) {
    year -= 1;
    month += 12;
  }
  int b = 0;
  if (gregorian) {
    const int a = year / 100;  // year > 1581 here, so truncation is floor
    b = 2 - a + a / 4;
  }
  return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b -
         1524.5;
}

double DateTimeToJD(int year, int month, int day, int hour, int minute, int second,
                    int offsetMinutes) {
  return DateToJD(year, month, day) +
         ((minute - offsetMinutes) / 60.0 + second / 3600.0 + hour) / 24.0;
}

void JDToDate(double jd, int* year, int* month, int* day, int* hour, int* minute, int* second) {
  int64_t z = 0;
  double seconds = 0.0;
  SplitJD(jd, &z, year, month, day, hour, minute, &seconds);
  *second = static_cast<int>(seconds);
}

void JDToDateTime(double jd, int* year, int* month, int* day, int* hour, int* minute,
                  int* second) {
  int64_t z = 0;
  double seconds = 0.0;
  SplitJD(jd, &z, year, month, day, hour, minute, &seconds);
  *second = static_cast<int>(seconds + 0.5);
  // 59.5 s and more round to the next minute: carry instead of showing :60.
  if (*second < 60) return;
  *second -= 60;
  if (++*minute < 60) return;
  *minute = 0;
  if (++*hour < 24) return;
  *hour = 0;
  DayNumberToDate(z + 1, year, month, day);  // next day, across the reform too
}

void LocalDateTimeOfJd(double jdUT, int offsetMinutes, int* year, int* month, int* day, int* hour, int* minute,
                       int* second) {
  JDToDateTime(jdUT + offsetMinutes / 1440.0, year, month, day, hour, minute, second);
}

double DateToFractionalYear(int year, int month, int day, int hour, int minute, int second) {
  const int leap = IsLeapYear(year);
  const int k = leap ? 1 : 2;
  const int dayOfYear = 275 * month / 9 - k * ((month + 9) / 12) + day - 30;
  const double dayFraction = (hour + minute / 60.0 + second / 3600.0) / 24.0;
  return year + (dayOfYear + dayFraction) / (leap ? 366.0 : 365.0);
}

int IsLeapYear(int year) {
  if (year % 4 != 0) return 0;
  if (year > 1582 && year % 100 == 0 && year % 400 != 0) return 0;
  return 1;
}

int DayOfWeek(int year, int month, int day) {
  // JD + 0.5 at 0h is the day number; day number 0 was a Monday.
  const auto n = static_cast<int64_t>(std::floor(DateToJD(year, month, day))) + 2;
  return static_cast<int>(((n % 7) + 7) % 7);
}

int DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  return IsReformMonth(year, month) ? 21 : LastDayOfMonth(year, month);
}

bool IsCalendarDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool IsTimeOfDay(int hour, int minute, int second) {
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

void AddMinutes(int* year, int* month, int* day, int* hour, int* minute, int minutes) {
  *minute += minutes;
  while (*minute > 59) {
    *minute -= 60;
    if (++*hour <= 23) continue;
    *hour = 0;
    NextDay(year, month, day);
  }
  while (*minute < 0) {
    *minute += 60;
    if (--*hour >= 0) continue;
    *hour = 23;
    PreviousDay(year, month, day);
  }
}

void AddDays(int* year, int* month, int* day, int days) {
  for (int i = 0; i < days; ++i) NextDay(year, month, day);
  for (int i = 0; i > days; --i) PreviousDay(year, month, day);
}

void AddMonths(int* year, int* month, int* day, int months) {
  const int index = *year * 12 + (*month - 1) + months;
  *year = index >= 0 ? index / 12 : -((11 - index) / 12);
  *month = index - *year * 12 + 1;
  // October 1582 lost ten days from its middle, not its end.
  const int last = *year == 1582 && *month == 10 ? 31 : DaysInMonth(*year, *month);
  *day = std::min(*day, last);
}

double CurrentDateTimeJd(int offsetMinutes) {
  return DateTimeToJD(CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond, offsetMinutes);
}

void SetCurrentDateTime(int year, int month, int day, int hour, int minute, int second) {
  CurrentYear = year;
  CurrentMonth = month;
  CurrentDay = day;
  CurrentHour = hour;
  CurrentMinute = minute;
  CurrentSecond = second;
  if (g_dateTimeHook) g_dateTimeHook(year, month, day, hour, minute, second);
}

DateTimeHook SetDateTimeHook(DateTimeHook hook) {
  const DateTimeHook previous = g_dateTimeHook;
  g_dateTimeHook = hook;
  return previous;
}
