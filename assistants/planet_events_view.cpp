/*
 * Draws the event list and its detail band for the planet assistant, and decides when the list
 * must be searched again. PlanetEventsSearch refills the shared PlanetEvents array if the date,
 * span or GMT offset no longer match it, then sorts it, sets the row count and draws the band.
 * Rows and the band both turn a list row into an array index by adding the first index that passes
 * the filter, so the array has to be sorted for the current filter first. Choosing an event also
 * moves the assistant's own date and time to that event.
 */
#include "assistants/planet_events_view.h"

#include <cstdio>
#include <cstring>

#include "services/night_graph.h"
#include "assistants/planet_assistant_state.h"
#include "assistants/planet_events.h"
#include "catalog/object_tables.h"
#include "catalog/rise_set_bar.h"
#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "ephemeris/body_position.h"
#include "ephemeris/rise_set.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "records/preferences.h"
#include "resources/planet_assistant_template.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/popups.h"

namespace {
int PlanetEventsViewSx(double n) { return static_cast<int>(n * DisplayScaleX); }
int PlanetEventsViewSy(double n) { return static_cast<int>(n * DisplayScaleY); }
void PlanetEventsViewText(const char* text, int x, int y) { DrawTextAt(text, static_cast<int>(std::strlen(text)), x, y); }
// Whether the full-list notice was already given for the present list; a new search clears it.
bool truncationShown = false;

// Events are kept in UT, so the local date can differ: 23:30 UT at an offset of 60 minutes is
// 00:30 on the next day.
void EventLocalTime(const PlanetEvent& e, int* year, int* month, int* day, int* hour, int* minute) {
  PlanetEventLocalTime(e, ObserverSite.GmtOffset, year, month, day, hour, minute);
}

// Passes the list control a row count with no texts; without an open form or the control it does
// nothing.
void SetRowCount(int rows) {
  if (ActiveForm == 0) return;
  const plat::WindowId list = plat::GetDialogItem(ActiveForm, kCtlPlanetEvents);
  if (list != 0) SetListChoices(list, nullptr, rows);
}

// One line of the detail band: icon, name and the day's rise, transit, set.
void DetailLine(int body, int y, const PlanetAssistantState& st) {
  DrawIconStrip(body, 0, PlanetEventsViewSx(10), y + PlanetEventsViewSy(6));
  PlanetEventsViewText(BodyNames[body], PlanetEventsViewSx(20), y);
  // The Sun, the Moon and the planets for the site's horizon, one rule for all.
  const RiseTransitSetTimes t = BodyRiseSetAtHorizon(static_cast<BodyId>(body), st.year, st.month, st.day,
                                                     GetHorizonAltitude());
  // Shifts by one day at most: -0.5 becomes 23.5 and 25.5 becomes 1.5. The transit is passed on as
  // it comes.
  const auto inDay = [](double hours) { return hours < 0 ? hours + 24 : hours >= 24 ? hours - 24 : hours; };
  const double rise = inDay(t.rise), transit = t.transit, set = inDay(t.set);
  int W = 0, H = 0;
  GetScreenSize(&W, &H);
  // The time goes in as decimal hours, so 21:30 is 21.5.
  DrawRiseSetBar(PlanetEventsViewSx(80), y, W - PlanetEventsViewSx(90), 4 + PlanetEventsViewSy(13), static_cast<float>(st.hour + st.minute / 60.0),
                 static_cast<float>(rise), static_cast<float>(transit), static_cast<float>(set), t.course,
                 t.otherRise, t.otherSet);
}
}  // namespace

void PlanetEventRowText(const PlanetEvent& e, char* out, int size) {
  const size_t n = static_cast<size_t>(size);
  // The local date, as the Moon calendar and the assistant's date are.
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  EventLocalTime(e, &y, &mo, &d, &h, &mi);
  char date[16];
  std::snprintf(date, sizeof date, "%04d/%02d/%02d", y, mo, d);
  // Only the eclipse cases use this as a kind; for the other types the value is an angle or a moon
  // phase mark.
  const int kind = static_cast<int>(e.value);
  switch (e.type) {
    case kPlanetEventOpposition:
      std::snprintf(out, n, "%s %s", date, e.body1 >= kBodyMars ? "Opp. " : "Inf. Conj.");
      break;
    case kPlanetEventConjunction: {
      char sep[32];
      DMSToStr(sep, e.value, sizeof sep);
      std::snprintf(out, n, "%s Conj. %s", date, sep);
      break;
    }
    case kPlanetEventMoonPhase:
      // The value is 100 for full and 0 for new, so any threshold between them would do.
      std::snprintf(out, n, "%s %s", date, e.value > 0.9f ? "Full Moon" : "New Moon");
      break;
    case kPlanetEventLunarEclipse:
    case kPlanetEventSolarEclipse:
      std::snprintf(out, n, "%s %s %s eclipse", date, kind >= 1 && kind <= 4 ? EclipseKindNames[kind] : "",
                    e.type == kPlanetEventLunarEclipse ? "lunar" : "solar");
      break;
    default: std::snprintf(out, n, "Unknown event"); break;
  }
}

void SortPlanetEvents() { SetRowCount(SortPlanetEventsFor(PlanetAssistant.eventFilter)); }

void DrawPlanetEventRow(int16_t row, Rect* rect, int /*selected*/) {
  if (rect == nullptr || PlanetEventCount == 0) return;
  // Sorting by type puts the events that pass a filter side by side. With 3 oppositions and 5
  // conjunctions ahead of the moon phases, filter 2 starts at index 8 and row 4 is index 12. When
  // none passes, the first index equals the count and the next test returns.
  const int index = FirstPlanetEventOfFilter(PlanetAssistant.eventFilter) + row;
  if (row < 0 || index >= PlanetEventCount) return;
  const PlanetEvent& e = PlanetEvents[index];
  const int x = rect->x, y = rect->y;
  int W = 0, H = 0;
  GetScreenSize(&W, &H);
  const int icons = x + W - PlanetEventsViewSx(50);
  char text[96];
  PlanetEventRowText(e, text, sizeof text);
  PlanetEventsViewText(text, x, y);
  switch (e.type) {
    case kPlanetEventOpposition: DrawIconStrip(e.body1, 0, icons + PlanetEventsViewSx(6), y + PlanetEventsViewSy(9)); break;
    case kPlanetEventConjunction:
      DrawIconStrip(e.body1, 0, icons, y + PlanetEventsViewSy(9));
      // A body2 of 0 stands for the Sun here, so a planet's conjunction with the Sun still gets
      // two icons.
      DrawIconStrip(e.body2, 0, icons + PlanetEventsViewSx(15), y + PlanetEventsViewSy(9));
      break;
    case kPlanetEventMoonPhase:
      DrawBitmapTransparent(e.value > 0.9f ? kBmpFullMoon : kBmpNewMoon, icons, y + PlanetEventsViewSy(2), 0);
      break;
    case kPlanetEventLunarEclipse:
      // The eclipse kind, 1 to 4, is added to the base to select the bitmap.
      DrawBitmapTransparent(kBmpLunarEclipseBase + static_cast<int>(e.value), icons, y + PlanetEventsViewSy(2), 0);
      break;
    case kPlanetEventSolarEclipse:
      DrawBitmapTransparent(kBmpSolarEclipseBase + static_cast<int>(e.value), icons, y + PlanetEventsViewSy(2), 0);
      break;
  }
}

void PlanetEventDetail(const PlanetEventsFormHooks& form) {
  PlanetAssistantState& st = PlanetAssistant;
  int W = 0, H = 0;
  GetScreenSize(&W, &H);
  // At scale 1 and a height of 320 this is 320 - 22 - 3 * 18 = 244. PlanetEventsSearch works out
  // the same top to place the span text above the band, so change both together.
  const int top = H - PlanetEventsViewSy(22) - 3 * (PlanetEventsViewSy(13) + PlanetEventsViewSy(5));
  const Rect band{0, top, W, PlanetEventsViewSy(90)};
  SetDrawTextColor(GetForeColor());
  SetBackColor(GetBackColor());
  EraseRect(&band, 0);
  const int selected = ActiveForm != 0 ? GetListSelection(kCtlPlanetEvents) : -1;
  if (selected < 0) return;
  const int index = FirstPlanetEventOfFilter(st.eventFilter) + selected;
  if (index >= PlanetEventCount) return;
  const PlanetEvent& e = PlanetEvents[index];
  // Writes straight into the assistant's date and time, which showDateTime and the three bars
  // below then use.
  EventLocalTime(e, &st.year, &st.month, &st.day, &st.hour, &st.minute);
  // Remembered so that PlanetEventsSearch can tell this date from one set elsewhere and keep the
  // list.
  st.chosenYear = st.year;
  st.chosenMonth = st.month;
  st.chosenDay = st.day;
  form.showDateTime();
  // Last line first: each bar covers the hour labels that the bar under it
  // writes over its lower edge.
  const int step = PlanetEventsViewSy(13) + 5;
  // Moon phases, eclipses and conjunctions with the Sun have a body2 of 0 and leave this line
  // empty; the Sun has its own line in any case.
  if (e.body2 != 0) DetailLine(e.body2, top + 2 * step, st);
  // A body1 of 0 marks a moon phase or an eclipse, so the Moon's times are shown.
  DetailLine(e.body1 == 0 ? kBodyMoon : e.body1, top + step, st);
  DetailLine(kBodySun, top, st);
}

void PlanetEventsSearch(const PlanetEventsFormHooks& form) {
  PlanetAssistantState& st = PlanetAssistant;
  GetScreenSize(&GraphView.screenWidth, &GraphView.screenHeight);
  const int W = GraphView.screenWidth, H = GraphView.screenHeight;
  const Rect area{0, PlanetEventsViewSy(24), W, H - PlanetEventsViewSy(22) - PlanetEventsViewSy(24)};
  EraseRect(&area, 0);
  form.showEventControls();
  const int span = st.eventSpan >= 0 && st.eventSpan < 4 ? st.eventSpan : 0;
  // However the date changed (the date popup, the clock button, Left and
  // Right in any view, another site), the list is the search of the date
  // and span shown; the date the list's own chosen event gave keeps it.
  const bool chosen = st.year == st.chosenYear && st.month == st.chosenMonth && st.day == st.chosenDay;
  const bool same = st.listYear == st.year && st.listMonth == st.month && st.listDay == st.day &&
                    st.listSpan == span && st.listOffset == ObserverSite.GmtOffset;
  // With a list from 10 January, choosing an event on the 25th keeps it, while stepping on to the
  // 26th searches from there. A changed span or GMT offset always searches again, even on a chosen
  // date. A negative listYear means there is no search to reuse.
  if (st.listYear < 0 || (!same && !(chosen && st.listSpan == span && st.listOffset == ObserverSite.GmtOffset))) {
    // Must come first: the search adds to what the list holds, and this call also resets listYear,
    // which is set again below. It puts the filter back to "All" too, so a new list opens
    // unfiltered.
    FreePlanetEvents();
    ShowWaitCursor(1);
    SearchPlanetEvents(st.year, st.month, st.day, EventSpanDays(st.year, st.month, st.day, span));
    HideWaitCursor(0);
    st.listYear = st.year;
    st.listMonth = st.month;
    st.listDay = st.day;
    st.listSpan = span;
    st.listOffset = ObserverSite.GmtOffset;
    truncationShown = false;
  }
  SortPlanetEvents();
  // The span the list holds, under it: from its first date's local
  // midnight to that of the date it ends on.
  int y = st.listYear, m = st.listMonth, d = st.listDay;
  // Counted from the list's own date, since a chosen event may have moved st.year, st.month and
  // st.day. One month from 2024/01/31 is clamped to 29 days and ends on 2024/02/29.
  AddDays(&y, &m, &d, EventSpanDays(st.listYear, st.listMonth, st.listDay, st.listSpan));
  char from[16], to[16], text[48];
  DateToStr(from, st.listDay, st.listMonth, st.listYear, sizeof from);
  DateToStr(to, d, m, y, sizeof to);
  std::snprintf(text, sizeof text, "From %s to %s", from, to);
  SetDrawTextColor(GetForeColor());
  SetBackColor(GetBackColor());
  const int bandTop = H - PlanetEventsViewSy(22) - 3 * (PlanetEventsViewSy(13) + PlanetEventsViewSy(5));
  PlanetEventsViewText(text, PlanetEventsViewSx(4), bandTop - PlanetEventsViewSy(18));
  PlanetEventDetail(form);
  // Comes after the drawing and once per search, so that sorting or redrawing the same list does
  // not repeat it.
  if (PlanetEventsTruncated && !truncationShown) {
    truncationShown = true;
    ShowInfo("The list holds the first 100 events.", "");
  }
}
