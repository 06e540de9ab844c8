/*
 * Turns a moment, a site name and computed sky values into text and picture items at pixel
 * positions. Each Compose function returns its items with the position of its last line.
 * ComposeTimeLines and ComposeSunMoonLines step down before every line they write, so the end of
 * one part can serve as the start of the next without overlap. The value texts begin with ": " and
 * stand in a column of their own beside the labels.
 */
#include "app/main_menu_summary.h"

#include <cmath>
#include <cstdio>

#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "ephemeris/rise_set.h"
#include "resources/ids.h"

namespace {

SummaryItem Text(int x, int y, std::string text) { return {x, y, 0, std::move(text)}; }

// Composes line by line below a position.
class Lines {
 public:
  explicit Lines(const SummaryPosition& at) { result_.end = at; }
  void Next() { result_.end.y += result_.end.lineStep; }
  // A label and its value on the current line.
  void Pair(const char* label, std::string value) {
    const SummaryPosition& p = result_.end;
    result_.items.push_back(Text(p.x + p.labelOffset, p.y, label));
    result_.items.push_back(Text(p.x + p.valueOffset, p.y, std::move(value)));
  }
  // Leaves the current line where it is, so a Pair that follows lands beside the picture.
  void Picture(int bitmap) { result_.items.push_back({result_.end.x, result_.end.y, bitmap, ""}); }
  // Moves the result out, so the object is finished after this call.
  SummaryLines Done() { return std::move(result_); }

 private:
  SummaryLines result_;
};

}  // namespace

// --- texts

std::string HomeTimeText(double hours) {
  int days = 0;
  // Rounding can carry into the next day: 23.995 hours is 1439.7 minutes, rounds to 1440 and reads
  // ": 00h00 >".
  const int minutes = MinuteOfDay(hours, &days);
  char text[32];
  std::snprintf(text, sizeof text, ": %02dh%02d%s", minutes / 60, minutes % 60, days > 0 ? " >" : "");
  return text;
}

std::string HomeEventText(double hours, DayEventKind kind, int line, SecondCrossing again) {
  if (kind == DayEventKind::kTime && again) {
    // substr(1) drops the second time's colon but keeps its space, which gives ": 00h12, 21h56".
    const std::string later = HomeTimeText(std::fmax(hours, *again));
    return HomeTimeText(std::fmin(hours, *again)) + "," + later.substr(1);
  }
  if (kind == DayEventKind::kTime) return HomeTimeText(hours);
  // Words by line: no such event, up all day, down all day.
  static constexpr const char* kWords[3][3] = {
      {"no rise", kUpAllDayWords, kDownAllDayWords},
      {"no set", kUpAllDayWords, kDownAllDayWords},
      {"none", "no night", "all day"},  // the Sun above -18 degrees all day, or below it
  };
  // A line number outside 0 to 2 uses the rise words, which keeps the index inside the table.
  const int row = line < 0 || line > 2 ? 0 : line;
  const int column = kind == DayEventKind::kNone ? 0 : kind == DayEventKind::kUpAllDay ? 1 : 2;
  return std::string(": ") + kWords[row][column];
}

std::string HomeUtText(int year, int month, int day, int hour, int minute, int gmtOffsetMinutes) {
  int uy = year, um = month, ud = day, uh = hour, umin = minute;
  // UT is local time minus the offset: 21h30 at -300 minutes becomes 02h30 on the next date,
  // marked " >".
  AddMinutes(&uy, &um, &ud, &uh, &umin, -gmtOffsetMinutes);
  // The whole date decides: across a month's end the day of the month alone
  // would point the wrong way.
  const long local = (static_cast<long>(year) * 13 + month) * 32 + day;
  // The factors 13 and 32 exceed the largest month and day, so the numbers sort as dates do: 1
  // February gives 2 * 32 + 1 = 65 against 63 for 31 January of the same year.
  const long ut = (static_cast<long>(uy) * 13 + um) * 32 + ud;
  const char* marker = ut < local ? " <" : ut > local ? " >" : "";
  char text[40];
  std::snprintf(text, sizeof text, ": %02dh%02d%s", uh, umin, marker);
  return text;
}

std::string HomePhaseText(double phase) {
  char text[40];
  std::snprintf(text, sizeof text, ": %d%%", NearestWhole(100.0 * phase));
  return text;
}

int MoonBitmapId(double phase, bool waxing) {
  // The two limits are tested first because a phase of 1.0 would otherwise give step 6, one past
  // the last sixth.
  if (phase > 0.996) return kBmpMoonFull;
  if (phase < 0.004) return kBmpMoonNew;
  // Sixths of the lit fraction: 6051 to 6056 while waxing, 6062 down to 6057 while waning.
  const int step = static_cast<int>(6.0 * phase);
  // Half lit is step 3: 6054 while waxing, 6059 while waning.
  return waxing ? kBmpMoonLunation + 1 + step : kBmpMoonLunation + 12 - step;
}

// --- the lines

SummaryLines ComposeSiteLine(const SummaryPosition& at, std::string_view siteName, const SummaryMoment& moment) {
  char date[16];
  DateToStr(date, moment.day, moment.month, moment.year, sizeof date);
  char line[64];
  // The name is a string_view and need not end in a zero, so its length is passed as the
  // precision; snprintf cuts a line too long for the buffer.
  if (!siteName.empty())
    std::snprintf(line, sizeof line, "%.*s, %s", static_cast<int>(siteName.size()), siteName.data(), date);
  else
    std::snprintf(line, sizeof line, "No Location, %s", date);
  return {{Text(at.x, at.y, line)}, at};
}

SummaryLines ComposeTimeLines(const SummaryPosition& at, const SummaryMoment& m, double siderealTime) {
  Lines lines(at);
  char value[32];
  lines.Next();
  std::snprintf(value, sizeof value, ": %02dh%02d", m.hour, m.minute);
  lines.Pair("Local", value);
  lines.Next();
  lines.Pair("UT", HomeUtText(m.year, m.month, m.day, m.hour, m.minute, m.gmtOffsetMinutes));
  lines.Next();
  const int h = static_cast<int>(siderealTime);
  // The minutes are cut, not rounded: 5.995 hours is 5h and 59.7 minutes, shown as 05h59.
  std::snprintf(value, sizeof value, ": %02dh%02d", h, static_cast<int>(60.0 * siderealTime - 60.0 * h));
  lines.Pair("LST", value);
  return lines.Done();
}

SummaryLines ComposeSunMoonLines(const SummaryPosition& at, const SummaryValues& v) {
  Lines lines(at);
  lines.Next();
  lines.Picture(kBmpSun);
  lines.Pair("Rise", HomeEventText(v.sunRise, v.sunRiseKind, 0, v.sunRiseAgain));
  lines.Next();
  lines.Pair("Set", HomeEventText(v.sunSet, v.sunSetKind, 1, v.sunSetAgain));
  lines.Next();
  lines.Pair("Night", HomeEventText(v.nightStart, v.nightKind, 2));
  lines.Next();
  lines.Picture(v.moonBitmap);
  lines.Pair("Rise", HomeEventText(v.moonRise, v.moonRiseKind, 0, v.moonRiseAgain));
  lines.Next();
  lines.Pair("Set", HomeEventText(v.moonSet, v.moonSetKind, 1, v.moonSetAgain));
  lines.Next();
  lines.Pair("Phase", HomePhaseText(v.moonPhase));
  return lines.Done();
}
