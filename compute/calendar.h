// Calendar arithmetic: Julian dates from calendar dates and back, the leap-year
// rule, day of the week, month lengths, stepping a date, and the program's
// observing date and time.
//
// Conventions:
//  1. Years are astronomical (year 0 = 1 BC). Dates from 1582-10-15 on are
//     Gregorian, earlier dates Julian (the days 1582-10-05..14 never existed;
//     given anyway they are read as Julian-calendar dates).
//  2. Julian dates are doubles in days; a date at 0h has a fraction of .5.
//  3. Times are local civil time unless a function says otherwise; the GMT
//     offset is in minutes, local time minus UT.
// Mod360 is in compute/angles.h with the other angle helpers.
#pragma once

#include <cstdint>

// The program's observing date and time, local civil time. Written by the
// start-up from the device clock, by SetCurrentDateTime, and stepped in place
// with AddMinutes / AddDays by the forms that move the time.
extern int32_t CurrentYear;
extern int32_t CurrentMonth;   // 1..12
extern int32_t CurrentDay;     // 1..31
extern int32_t CurrentHour;    // 0..23
extern int32_t CurrentMinute;  // 0..59
extern int32_t CurrentSecond;  // 0..59

// Julian date of the calendar date at 0h. Days outside the month's range
// (0, or one past its end) shift the result to the neighbouring days.
double DateToJD(int year, int month, int day);

// Julian date at 0h of a date on the Gregorian calendar carried back before
// 1582 (the Gregorian term always applied), as the satellite series take it.
double GregorianDayToJD(int year, int month, int day);

// Julian date of the instant given, less offsetMinutes: pass the site's GMT
// offset to get the UT Julian date from local time, 0 when the time is UT.
// Hours and minutes out of range just shift the result.
double DateTimeToJD(int year, int month, int day, int hour, int minute, int second,
                    int offsetMinutes);

// Calendar date and time of a Julian date (valid for jd >= 0, i.e. after
// -4712-01-01 12h). Every field is truncated: an instant a few microseconds
// before a whole second reads as the second before.
void JDToDate(double jd, int* year, int* month, int* day, int* hour, int* minute, int* second);

// As JDToDate, but the second is rounded to the nearest; a second rounding up
// to 60 is carried into the minute, hour, day, month and year.
void JDToDateTime(double jd, int* year, int* month, int* day, int* hour, int* minute,
                  int* second);

// The local date and time, to the nearest second, of a UT Julian date in a
// zone offsetMinutes ahead of UT: DateTimeToJD's inverse for whole seconds.
void LocalDateTimeOfJd(double jdUT, int offsetMinutes, int* year, int* month, int* day, int* hour, int* minute,
                       int* second);

// The year plus the elapsed part of it, counting 1 January as day 1:
// 1 January 0h gives year + 1/365 (1/366), 31 December 0h gives year + 1.
double DateToFractionalYear(int year, int month, int day, int hour, int minute, int second);

// 1 for a leap year, else 0. Julian rule (every fourth year) before the
// Gregorian reform, Gregorian rule after it. Negative years follow truncating
// remainders, so -4 is a leap year and -1 is not.
int IsLeapYear(int year);

// 0 Sunday, 1 Monday .. 6 Saturday.
int DayOfWeek(int year, int month, int day);

// Length of the month in days (21 for October 1582); 0 for a month outside
// 1..12.
int DaysInMonth(int year, int month);

// A day of the calendar in years 1..9999; a time of day 00:00:00..23:59:59.
bool IsCalendarDate(int year, int month, int day);
bool IsTimeOfDay(int hour, int minute, int second);

// Steps year/month/day/hour/minute in place by a signed number of minutes.
// The month must lie in 1..12. Seconds are not involved. 1582-10-04 is
// followed by 1582-10-15, as DateToJD and JDToDate count.
void AddMinutes(int* year, int* month, int* day, int* hour, int* minute, int minutes);

// Steps year/month/day in place by a signed number of days, over the days
// 1582-10-05..14 that never existed. The month must lie in 1..12.
void AddDays(int* year, int* month, int* day, int days);

// Steps year/month/day in place by a signed number of calendar months, the
// day clamped to the new month's length (01-31 and one month: 02-28 or
// 02-29). The month must lie in 1..12.
void AddMonths(int* year, int* month, int* day, int months);

// The UT Julian date of the program's date and time at a site offsetMinutes
// ahead of UT.
double CurrentDateTimeJd(int offsetMinutes);

// Sets the observing date and time, then hands it to the date hook.
void SetCurrentDateTime(int year, int month, int day, int hour, int minute, int second);

// Told every date and time SetCurrentDateTime sets: the program installs one
// at start-up through which the catalogue's selection takes the date, so that
// lists are built for it.
using DateTimeHook = void (*)(int year, int month, int day, int hour, int minute, int second);
// Installs hook (nullptr: none) and returns the one it replaces.
DateTimeHook SetDateTimeHook(DateTimeHook hook);
