#include "assistants/jupiter_events.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "assistants/galilean_phenomena.h"
#include "assistants/jupiter_moons.h"
#include "assistants/planet_form_state.h"
#include "assistants/planet_views.h"
#include "catalog/rise_set_bar.h"
#include "compute/calendar.h"
#include "ephemeris/body_position.h"
#include "ephemeris/civil_time.h"
#include "ephemeris/rise_set.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "shell/color_scheme.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/fonts.h"

namespace {
JupiterEvent cached[kJupiterEventSlots];
int cachedYear = 0, cachedMonth = 0, cachedDay = 0;
bool cacheValid = false;
int computations = 0;

int Sx(double n) { return static_cast<int>(n * DisplayScaleX); }
int Sy(double n) { return static_cast<int>(n * DisplayScaleY); }

bool Empty(const JupiterEvent& e) { return e.startDay == 0; }

int32_t CodeOf(GalileanCodesFunc codes, int year, int month, int day, int hour, int minute, int gmt, int sat) {
  int32_t c[4] = {};
  codes(year, month, day, hour, minute, gmt, c);
  return c[sat];
}
}  // namespace

void GalileanCodesAt(int year, int month, int day, int hour, int minute, int gmtOffset, int32_t codes[4]) {
  double X[5] = {}, Y[5] = {};
  int32_t code[5] = {};
  const double jd = CivilTimeToJdUt({year, month, day, hour, minute, 0}, gmtOffset);
  GalileanConfigurationAt(jd, X, Y, code, 1, 1);
  for (int i = 0; i < 4; ++i) codes[i] = code[i + 1];
}

void RecordJupiterEvent(JupiterEvent* record, int satellite, int kind, int day, int hour, int minute) {
  if (Empty(*record)) {
    record->satellite = satellite;
    record->kind = kind;
    record->startDay = day;
    record->startHour = hour;
    record->startMinute = minute;
  }
  record->endDay = day;
  record->endHour = hour;
  record->endMinute = minute;
}

int CompareJupiterEvents(const JupiterEvent* a, const JupiterEvent* b) {
  const int32_t pairs[4][2] = {{a->startHour, b->startHour},
                               {a->startMinute, b->startMinute},
                               {a->endHour, b->endHour},
                               {a->endMinute, b->endMinute}};
  for (const auto& p : pairs) {
    const int16_t d = static_cast<int16_t>(p[0] - p[1]);
    if (d != 0) return d;
  }
  return 0;
}

namespace {

int FloorDiv(int a, int b) { return a / b - (a % b < 0 ? 1 : 0); }

// Minutes after the table's local midnight as the local hour (below 0 the day
// before, from 24 the day after) and minute, with the day of month.
void SetEventTime(int year, int month, int day, int minutes, int32_t* outDay, int32_t* hour, int32_t* minute) {
  *hour = FloorDiv(minutes, 60);
  *minute = minutes - 60 * *hour;
  AddDays(&year, &month, &day, FloorDiv(minutes, 1440));
  *outDay = day;
}

}  // namespace

void RefineJupiterEvents(JupiterEvent table[kJupiterEventSlots], int year, int month, int day, int gmtOffset,
                         GalileanCodesFunc codes) {
  const auto holds = [&](const JupiterEvent& e, int minutes) {
    const int hour = FloorDiv(minutes, 60);
    return CodeOf(codes, year, month, day, hour, minutes - 60 * hour, gmtOffset, e.satellite) == e.kind;
  };
  for (int k = 0; k < kJupiterEventSlots; ++k) {
    JupiterEvent& e = table[k];
    if (Empty(e)) continue;
    // Minutes after the table's midnight; the search runs on across
    // midnight either way, at most a day (an event lasts hours).
    const int first = e.startHour * 60 + e.startMinute, last = e.endHour * 60 + e.endMinute;
    int start = first, end = last;
    while (first - start < kEventSearchMinutes && holds(e, start - 1)) --start;
    while (end - last < kEventSearchMinutes && holds(e, end + 1)) ++end;
    SetEventTime(year, month, day, start, &e.startDay, &e.startHour, &e.startMinute);
    SetEventTime(year, month, day, end, &e.endDay, &e.endHour, &e.endMinute);
  }
  std::stable_sort(table, table + kJupiterEventSlots, [](const JupiterEvent& a, const JupiterEvent& b) {
    return CompareJupiterEvents(&a, &b) < 0;
  });
}

void ComputeJupiterEvents(JupiterEvent table[kJupiterEventSlots], int year, int month, int day, int gmtOffset,
                          GalileanCodesFunc codes) {
  std::memset(table, 0, sizeof(JupiterEvent) * kJupiterEventSlots);
  // The codes of each minute from a day before the date to a day after it,
  // computed once.
  constexpr int kFirst = -kEventSearchMinutes, kLast = 24 * 60 + kEventSearchMinutes;
  std::vector<std::array<int32_t, 4>> memo(kLast - kFirst + 1);
  std::vector<bool> known(memo.size(), false);
  const auto code = [&](int minutes, int satellite) {
    const size_t k = static_cast<size_t>(minutes - kFirst);
    if (!known[k]) {
      const int hour = FloorDiv(minutes, 60);
      codes(year, month, day, hour, minutes - 60 * hour, gmtOffset, memo[k].data());
      known[k] = true;
    }
    return memo[k][satellite];
  };
  // Samples every 12 minutes from 00:00 to 24:00. A satellite met in some
  // state is followed a minute at a time, back and on, for as long as it is
  // in one state or another: an event under way at midnight is the date's
  // too, with its real start, and so are the states that run on from one
  // under way at 24:00 without a break (a shadow left on the disc once its
  // satellite is off it, an eclipse after an occultation). A state that ends
  // before 00:00 is the day before's, though it leads into one of the date's,
  // unless it is part of a transit or a shadow transit under way at 00:00
  // ("Transit" then "Transit+Shadow" make one transit).
  const auto record = [&](int s, int32_t c, int m) {
    const int hour = FloorDiv(m, 60);
    RecordJupiterEvent(&table[5 * s + c - 1], s, c, day, hour, m - 60 * hour);
  };
  // The codes of each event: transit, shadow transit, eclipse, occultation.
  constexpr int kEventCodes[4] = {1 << 1 | 1 << 2, 1 << 2 | 1 << 3, 1 << 4, 1 << 5};
  const auto underWayAtMidnight = [&](int s, int32_t c, int last, int to) {
    for (const int kinds : kEventCodes) {
      if ((kinds >> c & 1) == 0) continue;
      int m = last;
      while (m < 0 && m < to && (kinds >> code(m + 1, s) & 1) != 0) ++m;
      if (m >= 0) return true;
    }
    return false;
  };
  for (int s = 0; s < 4; ++s) {
    int followedTo = kFirst - 1;
    for (int minutes = 0; minutes <= 24 * 60; minutes += 12) {
      if (minutes <= followedTo || code(minutes, s) == kPhenomenonNone) continue;
      int from = minutes, to = minutes;
      while (from > kFirst && code(from - 1, s) != kPhenomenonNone) --from;
      while (to < kLast && code(to + 1, s) != kPhenomenonNone) ++to;
      for (int m = from; m <= to;) {
        const int32_t c = code(m, s);
        int last = m;
        while (last < to && code(last + 1, s) == c) ++last;
        if (c >= 1 && c <= 5 && (last >= 0 || underWayAtMidnight(s, c, last, to))) {
          record(s, c, m);
          record(s, c, last);
        }
        m = last + 1;
      }
      followedTo = to;
    }
  }
  RefineJupiterEvents(table, year, month, day, gmtOffset, codes);
}

const JupiterEvent* JupiterEventsFor(int year, int month, int day) {
  if (!cacheValid || year != cachedYear || month != cachedMonth || day != cachedDay) {
    ShowWaitCursor(1);
    ComputeJupiterEvents(cached, year, month, day, ObserverSite.GmtOffset);
    HideWaitCursor(0);
    cachedYear = year;
    cachedMonth = month;
    cachedDay = day;
    cacheValid = true;
    ++computations;
  }
  return cached;
}

int JupiterEventComputations() { return computations; }

void ForgetJupiterEvents() { cacheValid = false; }

const char* JupiterSatelliteName(int satellite) {
  static const char* const kNames[4] = {"Io", "Europa", "Ganymede", "Callisto"};
  return satellite >= 0 && satellite < 4 ? kNames[satellite] : "";
}

const char* JupiterEventText(int kind) {
  static const char* const kTexts[5] = {"Transit", "Transit+Shadow", "Shadow", "Eclipse", "Occultation"};
  return kind >= 1 && kind <= 5 ? kTexts[kind - 1] : "";
}

void FormatEventTime(int hour, int minute, char* out, int size) {
  const char* mark = hour < 0 ? "-1" : hour >= 24 ? "+1" : "";
  std::snprintf(out, static_cast<size_t>(size), "%02dh%02d%s", ((hour % 24) + 24) % 24, minute, mark);
}

RiseTransitSetTimes JupiterEventsBarTimes(int body) {
  const PlanetFormDateRecord& d = PlanetFormDate;
  // The Sun's and Jupiter's by the rules of every other screen (the main
  // menu, the Rise&Set view): each at its place at each moment, a short dip
  // below the horizon found.
  RiseTransitSetTimes t =
      BodyRiseSetAtHorizon(body != 0 ? kBodyJupiter : kBodySun, d.year, d.month, d.day, GetHorizonAltitude());
  if (t.course != DayCourse::kCrosses) {
    t.rise = 0.0;
    t.set = t.course == DayCourse::kUpAllDay ? kNeverSetsEnd : 0.0;
    t.rises = t.sets = false;
    return t;
  }
  // Up from the day's start without a rise within the day, to its end
  // without a set within it (one found just outside is the day before's or
  // after's).
  t.rises = t.rises && t.rise >= 0.0 && t.rise < 24.0;
  t.sets = t.sets && t.set >= 0.0 && t.set < 24.0;
  if (!t.rises) t.rise = 0.0;
  if (!t.sets) t.set = kNeverSetsEnd;
  return t;
}

void ListJupiterEvents() {
  const PlanetFormStateRecord& st = PlanetFormState;
  const PlanetFormDateRecord d = PlanetFormDate;
  const int W = st.width;
  const int RH = Sy(13) + Sy(3);
  const int top = Sy(24);
  const bool low = st.height <= Sy(160);
  const Rect area{0, top, W, Sy(low ? 133 : 196)};
  SetPlanetViewColors();
  EraseRect(&area, 0);
  const uint32_t oldText = SetDrawTextColor(GetForeColor());
  const uint32_t oldBack = SetBackColor(GetBackColor());
  const uint32_t oldFore = SetForeColor(GetForeColor());

  static const char* const kBars[2] = {"Sun", "Jupiter"};
  for (int b = 0; b < 2; ++b) {
    const RiseTransitSetTimes t = JupiterEventsBarTimes(b);
    DrawTextAt(kBars[b], static_cast<int>(std::strlen(kBars[b])), Sx(1), top + b * RH);
    DrawRiseSetBar(Sx(43), top + b * RH, W - Sx(55), RH, -1, static_cast<float>(t.rise), static_cast<float>(t.transit),
                   static_cast<float>(t.set), t.course, t.otherRise, t.otherSet);
  }

  const auto band = [&](int row, uint32_t colour) {
    const Rect r{0, top + row * RH, W, RH};
    const uint32_t f = SetForeColor(colour);
    FillRectangle(&r, 0);
    SetForeColor(f);
    SetBackColor(colour);
  };
  const auto text = [&](const char* s, int x, int row) {
    DrawTextAt(s, static_cast<int>(std::strlen(s)), Sx(x), top + row * RH);
  };
  const uint32_t eventText = PlanetColorTable.text;
  const bool night = Preferences.NightMode > 0;
  band(2, PlanetColorTable.lightBand);
  SetDrawTextColor(eventText);
  // The columns' left edges, design pixels: a time marked "+1" takes some
  // 37 of the 43 between the Start and the End column.
  constexpr int kColumns[4] = {1, 65, 108, 153};
  const int font = FontSet(1);
  text("Satellite", kColumns[0], 2);
  text("Start", kColumns[1], 2);
  text("End", kColumns[2], 2);
  text("Event", kColumns[3], 2);
  FontSet(font);

  const JupiterEvent* table = JupiterEventsFor(d.year, d.month, d.day);
  int written = 0;
  for (int k = 0; k < kJupiterEventSlots; ++k) {
    const JupiterEvent& e = table[k];
    if (Empty(e)) continue;
    if (written == 10 && !low) {
      ShowInfo("Too many events to display", "");
      break;
    }
    const int row = 3 + written;
    band(row, written % 2 == 0 ? (night ? 0u : PlanetColorTable.stripBackground) : PlanetColorTable.lightBand);
    char start[12], end[12];
    FormatEventTime(e.startHour, e.startMinute, start, sizeof start);
    FormatEventTime(e.endHour, e.endMinute, end, sizeof end);
    text(JupiterSatelliteName(e.satellite), kColumns[0], row);
    text(start, kColumns[1], row);
    text(end, kColumns[2], row);
    text(JupiterEventText(e.kind), kColumns[3], row);
    ++written;
  }
  SetDrawTextColor(oldText);
  SetBackColor(oldBack);
  SetForeColor(oldFore);
  PlanetFormDate = d;
}
