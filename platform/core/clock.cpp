/*
 * Supplies the program's time: calendar arithmetic, the clocks built on it, and the one
 * replaceable clock that GetClock hands out. Times pass as DateTime, a civil date without a zone.
 * AddSeconds turns one into a count of seconds through DaysFromCivil and back, so the set and fake
 * clocks only add elapsed ticks to a fixed start. The system clock asks the C library for local
 * time.
 */
#include "platform/core/clock.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <thread>

namespace plat {

namespace {

// A function-local static is ready even when another file's static initialiser installs a clock.
Clock*& Installed() {
  static Clock* clock = nullptr;
  return clock;
}

// The digits are checked first because from_chars would accept a leading minus, as in "-123".
bool ReadInt(std::string_view s, size_t pos, size_t len, int& out) {
  if (pos + len > s.size()) return false;
  for (size_t i = pos; i < pos + len; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return std::from_chars(s.data() + pos, s.data() + pos + len, out).ec == std::errc();
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<DateTime> ParseDateTime(std::string_view s) {
  DateTime t;
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':')
    return std::nullopt;
  if (!ReadInt(s, 0, 4, t.year) || !ReadInt(s, 5, 2, t.month) || !ReadInt(s, 8, 2, t.day) ||
      !ReadInt(s, 11, 2, t.hour) || !ReadInt(s, 14, 2, t.minute) || !ReadInt(s, 17, 2, t.second))
    return std::nullopt;
  // The month is tested before DaysInMonth uses it as a table index. The time fields need no lower
  // bound, since ReadInt admits digits only.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 ||
      t.minute > 59 || t.second > 59)
    return std::nullopt;
  return t;
}

// Days of the proleptic Gregorian calendar counted in 400-year eras.
int64_t DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, which puts the leap day at a year's end: January 1970 belongs to
  // year 1969.
  int64_t y = year - (month <= 2 ? 1 : 0);
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  // With March as month 0, (153 * m + 2) / 5 is the number of days before month m; January has m =
  // 10, so 306.
  int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

DateTime AddSeconds(const DateTime& t, int64_t seconds) {
  int64_t total = DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second +
                  seconds;
  // Rounds towards minus infinity to keep rest within 0 to 86399: a total of -1 gives day -1 at
  // 23:59:59.
  int64_t days = total >= 0 ? total / 86400 : (total - 86399) / 86400;
  int64_t rest = total - days * 86400;
  // Back from days to a civil date.
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. On an era's last day, doe 146096, this is
  // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would reach 400.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  DateTime out;
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2 ? 1 : 0));
  out.hour = static_cast<int>(rest / 3600);
  out.minute = static_cast<int>(rest / 60 % 60);
  out.second = static_cast<int>(rest % 60);
  return out;
}

ZoneOffset SystemZoneOffset(const DateTime& local) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  tm.tm_isdst = -1;  // the zone's rules decide
  const std::time_t t = std::mktime(&tm);
  std::tm zone{};
  // A failed conversion gives the default: zero minutes, no daylight saving.
  if (t == static_cast<std::time_t>(-1) || !localtime_r(&t, &zone)) return {};
  return {static_cast<int>(zone.tm_gmtoff / 60), zone.tm_isdst > 0};
}

uint64_t SystemClock::Ticks() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

DateTime SystemClock::LocalTime() {
  // The conversion to local time is dear and the answer changes once a
  // second: computations that ask on every call (Delta T) reuse it.
  thread_local std::time_t last = -1;
  thread_local DateTime local;
  const std::time_t now = std::time(nullptr);
  if (now == last) return local;
  std::tm tm{};
  localtime_r(&now, &tm);
  last = now;
  // A leap second may come as 60; DateTime holds 59 at most.
  local = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59)};
  return local;
}

DateTime SystemUniversalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59)};
}

DateTime SystemClock::SiteTime(int offsetMinutes) {
  return AddSeconds(SystemUniversalTime(), static_cast<int64_t>(offsetMinutes) * 60);
}

void SystemClock::Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

DateTime FakeClock::LocalTime() {
  // Whole seconds only: 1999 ms after the start reads as one second later.
  return AddSeconds(start_, static_cast<int64_t>((ticks_ - startTicks_) / 1000));
}

DateTime FakeClock::SiteTime(int offsetMinutes) {
  const DateTime t = LocalTime();
  return reading_ == Reading::kUniversal ? AddSeconds(t, static_cast<int64_t>(offsetMinutes) * 60) : t;
}

DateTime SetTimeClock::LocalTime() {
  return AddSeconds(start_, static_cast<int64_t>((system_.Ticks() - startTicks_) / 1000));
}

Clock& GetClock() {
  static SystemClock system;
  Clock* c = Installed();
  return c ? *c : system;
}

void SetClock(Clock* clock) { Installed() = clock; }

}  // namespace plat
