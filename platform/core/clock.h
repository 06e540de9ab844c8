// The clock every part of the program reads: monotonic ticks, local date and
// time, and sleeping. The program runs on the system clock; tests and
// `--clock` runs use a fake clock whose time moves only when told, so waits
// and timers cost no wall time.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace plat {

struct DateTime {
  int year = 2000, month = 1, day = 1;   // month 1-12, day 1-31
  int hour = 0, minute = 0, second = 0;  // 0-23, 0-59, 0-59
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// "YYYY-MM-DDTHH:MM:SS"; nothing when malformed or out of range.
std::optional<DateTime> ParseDateTime(std::string_view text);
// Whole days from 1970-01-01 (proleptic Gregorian calendar), and back.
int64_t DaysFromCivil(int year, int month, int day);
DateTime AddSeconds(const DateTime& t, int64_t seconds);

// The system's time zone at a local date and time: its offset from UT in
// minutes (local minus UT, daylight saving included) and whether daylight
// saving is in force. For a time that a change of offset skips or repeats,
// the C library's choice.
struct ZoneOffset {
  int minutes = 0;
  bool daylightSaving = false;
};
ZoneOffset SystemZoneOffset(const DateTime& local);

// The system's time now, in UT.
DateTime SystemUniversalTime();

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint64_t Ticks() = 0;  // milliseconds, monotonic
  // The system clock: the system's local time; a set clock: its time.
  virtual DateTime LocalTime() = 0;
  // The local time of a site whose offset from UT is `offsetMinutes` (local
  // minus UT). A clock that knows UT (the system's) gives UT plus the offset,
  // whatever the system's zone; a set clock's time is read as the site's own
  // and comes back as it stands.
  virtual DateTime SiteTime(int offsetMinutes) {
    (void)offsetMinutes;
    return LocalTime();
  }
  virtual void Sleep(uint32_t ms) = 0;
};

class SystemClock final : public Clock {
 public:
  uint64_t Ticks() override;
  DateTime LocalTime() override;
  DateTime SiteTime(int offsetMinutes) override;
  void Sleep(uint32_t ms) override;
};

// Real ticks and sleeping; the local time starts at a given moment and runs on
// with the ticks (a set device clock in a run with a display).
class SetTimeClock final : public Clock {
 public:
  explicit SetTimeClock(DateTime start) : start_(start), startTicks_(system_.Ticks()) {}
  uint64_t Ticks() override { return system_.Ticks(); }
  DateTime LocalTime() override;
  void Sleep(uint32_t ms) override { system_.Sleep(ms); }

 private:
  SystemClock system_;
  DateTime start_;
  uint64_t startTicks_;
};

class FakeClock final : public Clock {
 public:
  // kSiteTime: the start is the site's local time (a set device clock);
  // kUniversal: the start is UT and the site's time follows its offset.
  enum class Reading { kSiteTime, kUniversal };
  explicit FakeClock(DateTime start = {2007, 3, 26, 21, 0, 0}, uint64_t startTicks = 1000,
                     Reading reading = Reading::kSiteTime)
      : start_(start), startTicks_(startTicks), ticks_(startTicks), reading_(reading) {}
  uint64_t Ticks() override { return ticks_; }
  DateTime LocalTime() override;
  DateTime SiteTime(int offsetMinutes) override;
  void Sleep(uint32_t ms) override { ticks_ += ms; }
  void Advance(uint64_t ms) { ticks_ += ms; }
  void AdvanceTo(uint64_t ticks) {
    if (ticks > ticks_) ticks_ = ticks;
  }

 private:
  DateTime start_;
  uint64_t startTicks_, ticks_;
  Reading reading_;
};

// The program's clock; the system clock until another is installed.
Clock& GetClock();
// Installs a clock (null: the system clock again); the caller keeps it alive.
void SetClock(Clock* clock);

}  // namespace plat
