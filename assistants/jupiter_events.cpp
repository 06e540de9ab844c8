#include "assistants/jupiter_events.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "assistants/galilean_phenomena.h"
#include "assistants/jupiter_moons.h"
#include "assistants/planet_form_state.h"
#include "assistants/planet_views.h"
#include "catalog/rise_set_bar.h"
#include "ephemeris/body_position.h"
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
  const double jd = GregorianDayToJD(year, month, day) + hour / 24.0 + (minute - gmtOffset) / 1440.0;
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

void RefineJupiterEvents(JupiterEvent table[kJupiterEventSlots], int year, int month, int day, int gmtOffset,
                         GalileanCodesFunc codes) {
  for (int k = 0; k < kJupiterEventSlots; ++k) {
    JupiterEvent& e = table[k];
    if (Empty(e)) continue;
    int h = e.startHour, m = e.startMinute;
    while (true) {
      if (--m < 0) {
        m = 59;
        if (--h < 0) break;
      }
      if (CodeOf(codes, year, month, day, h, m, gmtOffset, e.satellite) != e.kind) break;
      e.startHour = h;
      e.startMinute = m;
    }
    h = e.endHour;
    m = e.endMinute;
    while (true) {
      if (++m > 59) {
        m = 0;
        if (++h > 23) break;
      }
      if (CodeOf(codes, year, month, day, h, m, gmtOffset, e.satellite) != e.kind) break;
      e.endHour = h;
      e.endMinute = m;
    }
  }
  std::stable_sort(table, table + kJupiterEventSlots, [](const JupiterEvent& a, const JupiterEvent& b) {
    return CompareJupiterEvents(&a, &b) < 0;
  });
}

void ComputeJupiterEvents(JupiterEvent table[kJupiterEventSlots], int year, int month, int day, int gmtOffset,
                          GalileanCodesFunc codes) {
  std::memset(table, 0, sizeof(JupiterEvent) * kJupiterEventSlots);
  int hour = 0, minute = 0;
  do {
    minute += 12;
    if (minute > 59) {
      minute = 0;
      ++hour;
    }
    int32_t c[4] = {};
    codes(year, month, day, hour, minute, gmtOffset, c);
    for (int s = 0; s < 4; ++s) {
      if (c[s] >= 1 && c[s] <= 5) RecordJupiterEvent(&table[5 * s + c[s] - 1], s, c[s], day, hour, minute);
    }
  } while (hour < 24);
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
  std::snprintf(out, static_cast<size_t>(size), "%02dh%02d", ((hour % 24) + 24) % 24, minute);
}

void JupiterEventsBarTimes(int body, double* rise, double* transit, double* set) {
  const PlanetFormDateRecord& d = PlanetFormDate;
  if (body != 0) {
    PlanetRiseSet(kBodyJupiter, d.year, d.month, d.day, GetHorizonAltitude(), rise, transit, set);
    return;
  }
  BodyPosition p{};
  ComputeBodyPosition(&p, kBodySun, d.year, d.month, d.day, 21, 0, 0);
  ObjectRiseSet(d.year, d.month, d.day, ObserverSite.Latitude, ObserverSite.Longitude, ObserverSite.GmtOffset,
                ObserverSite.Elevation, GetHorizonAltitude(), p.ra, p.dec, rise, transit, set);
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
    double rise = 0, transit = 0, set = 0;
    JupiterEventsBarTimes(b, &rise, &transit, &set);
    DrawTextAt(kBars[b], static_cast<int>(std::strlen(kBars[b])), Sx(1), top + b * RH);
    DrawRiseSetBar(Sx(43), top + b * RH, W - Sx(55), RH, -1, static_cast<float>(rise), static_cast<float>(transit),
                   static_cast<float>(set));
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
  const int font = FontSet(1);
  text("Satellite", 1, 2);
  text("Start", 65, 2);
  text("End", 105, 2);
  text("Event", 150, 2);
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
    text(JupiterSatelliteName(e.satellite), 1, row);
    text(start, 65, row);
    text(end, 105, row);
    text(JupiterEventText(e.kind), 150, row);
    ++written;
  }
  SetDrawTextColor(oldText);
  SetBackColor(oldBack);
  SetForeColor(oldFore);
  PlanetFormDate = d;
}
