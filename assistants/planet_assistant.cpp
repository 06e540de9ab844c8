/*
 * Runs the planet assistant's form: it sets up the controls, routes window messages to handlers
 * and draws one of eight views for a shared date. PlanetAssistantFormProc receives the messages;
 * the first paint leads to PlanetAssistantInit, and later commands, keys and pen events change the
 * PlanetAssistant record and then call PlanetAssistantRedraw or DrawPlanetSkyField. Init borrows
 * several global preferences and allocates buffers that PlanetAssistantClose restores and frees,
 * so the two must stay paired. The chosen date is saved separately so that a later opening can
 * start from it.
 */
#include "assistants/planet_assistant.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "assistants/form_routes.h"
#include "services/night_graph.h"
#include "assistants/planet_assistant_state.h"
#include "assistants/planet_assistant_views.h"
#include "assistants/planet_charts.h"
#include "assistants/planet_events.h"
#include "assistants/planet_events_view.h"
#include "catalog/catalog_files.h"
#include "catalog/object_selection.h"
#include "catalog/selection_list.h"
#include "skyview/chart_time.h"
#include "skyview/projection_engine.h"
#include "skyview/star_field.h"
#include "skyview/star_field_pick.h"
#include "skyview/star_layers.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "platform/color.h"
#include "platform/controls.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/planet_assistant_template.h"
#include "services/datetime_form.h"
#include "shell/compat.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/icon_buttons.h"
#include "shell/key_repeat.h"
#include "shell/popups.h"
#include "shell/title.h"

namespace {
constexpr char kTitle[] = "PlanetAssistant";
constexpr plat::Color kPlanetAssistantInfoKey = plat::Rgb(0, 255, 0);
constexpr int kSkyEntries = 60;

// 0 while no form is open. The drawing code tests it before touching controls.
plat::WindowId planetAssistantFormDialog = 0;
// While set, a paint still lays out the controls; PaintForm gets its address together with the
// initialiser.
int justOpened = 1;
int penTracking = 0;
ShellActivationRecord activation;

// The row number is stored unchanged as st.view and also picks the help text, so the order here
// must follow the view codes.
const char* const kPlanetAssistantViewRows[] = {"Ecliptic", "Sun View", "Position", "Sky View", "Info", "Rise&Set", "Charts", "Events"};
// The row is stored as st.chartQuantity and handed to PlanetChartsView.
const char* const kChartRows[] = {"Elongation", "Apparent Diameter", "Magnitude", "Phase", "Altitude"};
const char* const kSpanRows[] = {"1 month", "3 months", "6 months", "1 year"};
const char* const kFilterRows[] = {"All", "Conj.", "Moon", "Opp.", "Eclipse"};
// The row is the zoom level st.skyField, which also goes to GetZoomFovDeg and
// SetStarSizeThresholds. The command handler accepts rows 0 to 12, so a change in length has to be
// made there and in InitControls too.
const char* const kFieldRows[] = {"180\xB0", "150\xB0", "120\xB0", "90\xB0", "60\xB0", "45\xB0", "30\xB0",
                                  "20\xB0",  "10\xB0",  "5\xB0",   "2.5\xB0", "1\xB0",  "0.5\xB0"};
const char* const kPeriodRows[] = {"1d", "2d", "5d", "7d", "10d", "14d", "30d", "60d", "90d"};

int PlanetAssistantSx(double n) { return static_cast<int>(n * DisplayScaleX); }
int PlanetAssistantSy(double n) { return static_cast<int>(n * DisplayScaleY); }

void PlanetAssistantShow(int id, bool show) {
  if (planetAssistantFormDialog != 0) ShowControl(planetAssistantFormDialog, id, show ? 1 : 0);
}

// Degrees the Sky View turns for one held-key step.
float SkyStep() { return GetZoomFovDeg(PlanetAssistant.skyField) / (25.0f * GetScreenDensity()); }

// Keeps the date without the time: PlanetAssistantInit takes the hour and minute from the current
// time instead.
void SaveDate() {
  PlanetAssistantState& st = PlanetAssistant;
  st.savedYear = st.year;
  st.savedMonth = st.month;
  st.savedDay = st.day;
}

// Leaves the saved date alone; a caller that wants it remembered calls SaveDate next. The seconds
// are dropped.
void PlanetAssistantClockDate() {
  PlanetAssistantState& st = PlanetAssistant;
  int second = 0;
  GetLocalDateTime(&st.year, &st.month, &st.day, &st.hour, &st.minute, &second);
}

// The controls that only some views show.
constexpr int kPlanetAssistantViewControls[] = {kCtlPlanetPeriodLabel, kCtlPlanetEvents,   kCtlPlanetSpan,     kCtlPlanetFilter,
                                 kCtlPlanetFilterLabel, kCtlPlanetChart,    kCtlPlanetSkyField, kCtlPlanetSkyPeriod};

}  // namespace

// The texts are static, so the returned pointers stay valid. A view outside 0 to 7 gets the
// nearest one's text.
void PlanetAssistantHelp(int view, const char** first, const char** second) {
  static const char* const texts[8][2] = {
      {"\x95 Display the relatives planet position among the sky",
       "\x95 Use the Left and Right keys to change date."},
      {"\x95 Display heliocentric planet position among the sky to let you visualy determine date of conjonction, "
       "opposition of planets visible from earth",
       "\x95 Use the Left and Right keys to change date."},
      {"\x95 Display all the planet position information.", "\x95 Use the Left and Right keys to change date."},
      {"\x95 Display a virtual sky with the planets path drawn.", "\x95 Move your stylus on the chart to animate it."},
      {"\x95 Display the planet information.", "\x95 Use the Left and Right keys to change date."},
      {"\x95 Display the planet rise and set.",
       "\x95 Use the Left and Right keys to change date and visualy find the best period to observe them."},
      {"\x95 Display evolution among the year of the main planet information.",
       "\x95 Tap any key to stop the chart refresh.\n\x95 Use your stylus to determine key date."},
      {"\x95 Determine the most interresting planet events for a specific time frame.",
       "\x95 Once computed, the list can be filtered to let you work on a specific type of event.\n\x95 Displayed "
       "times are UT ones."},
  };
  const int v = std::clamp(view, 0, 7);
  *first = texts[v][0];
  *second = texts[v][1];
}

void PlanetAssistantShowDateTime() {
  const PlanetAssistantState& st = PlanetAssistant;
  char text[24];
  DateToStr(text, st.day, st.month, st.year, sizeof text);
  SetField(kCtlPlanetDate, text);
  std::snprintf(text, sizeof text, "%02d:%02d", st.hour, st.minute);
  SetField(kCtlPlanetTime, text);
}

// Handed to the events view as a callback, because PlanetAssistantRedraw itself brings back just
// the filter popup of these controls.
void PlanetAssistantShowEventControls() {
  const PlanetAssistantState& st = PlanetAssistant;
  for (int id : {kCtlPlanetPeriodLabel, kCtlPlanetFilterLabel, kCtlPlanetSpan, kCtlPlanetFilter, kCtlPlanetEvents})
    PlanetAssistantShow(id, true);
  if (planetAssistantFormDialog != 0) {
    SetPopupList(kCtlPlanetSpan, kCtlPlanetSpanList, st.eventSpan);
    SetPopupList(kCtlPlanetFilter, kCtlPlanetFilterList, st.eventFilter);
  }
}

namespace {
// What the Events view calls back on this form.
const PlanetEventsFormHooks kEventsHooks{PlanetAssistantShowDateTime, PlanetAssistantShowEventControls};
}  // namespace

// Runs through PaintForm. The preferences are saved before they are overwritten; a second run
// without PlanetAssistantClose between would save the borrowed values and lose the user's own.
void PlanetAssistantInit() {
  PlanetAssistantState& st = PlanetAssistant;
  // The views' area starts under the title; viewRect is the rectangle that redraws copy and pen
  // tests use.
  st.top = PlanetAssistantSy(24);
  GraphView.viewRect = {0, st.top, PlanetAssistantSx(240), PlanetAssistantSy(65)};
  st.penMoved = 1;
  SetStarFieldDefaultMode(0);
  FreePlanetOffscreen();
  st.savedChartMode = Preferences.ChartType;
  Preferences.ChartType = 2;
  st.savedObjectNames = Preferences.ObjNames;
  Preferences.ObjNames = 0;
  st.savedChartOrientation = Preferences.ChartKeyFlip;
  Preferences.ChartKeyFlip = 0;
  PushFormHistory(kFormPlanetAssistant);
  SetStarSizeThresholds(st.skyField);
  SetStarFieldTrackLines(1);
  st.skyCentreAz = st.skyCentreAlt = 0;

  // The clock is used when there is neither a date in the state nor a current one. Otherwise the
  // time comes from the current time and the date from the last saved one, if its year is not
  // negative.
  if (st.day < 0 && CurrentYear == 0) {
    PlanetAssistantClockDate();
  } else {
    st.hour = CurrentHour;
    st.minute = CurrentMinute;
    if (st.savedYear >= 0) {
      st.year = st.savedYear;
      st.month = st.savedMonth;
      st.day = st.savedDay;
    } else {
      st.year = CurrentYear;
      st.month = CurrentMonth;
      st.day = CurrentDay;
    }
    // In this branch the date is saved at once, so the next opening finds it even if the user
    // changes nothing.
    SaveDate();
  }
  GetScreenSize(&GraphView.screenWidth, &GraphView.screenHeight);
  // Kept until PlanetAssistantClose; the empty parentheses zero the entries.
  if (st.skyEntries == nullptr) {
    st.skyEntries = new SelectionEntry[kSkyEntries]();
  }
  PlanetAssistantShowDateTime();
  // A surface left from before is freed first, since the pointer is about to be replaced.
  if (st.drawSurface != nullptr) DeleteOffscreen(st.drawSurface);
  st.drawSurface = CreateOffscreenDIB(GraphView.screenWidth, GraphView.screenHeight, 16, 0);
  // Without it the views draw on the screen, also while a key steps.
  if (st.drawSurface == nullptr) {
    ShowInfo("Not enough memory to draw this view.", "");
  }
  PlanetAssistantRedraw();
}

// Moves controls by the amount the window differs from its template: some follow the right edge,
// some the bottom edge and some the corner, while the event list stretches both ways. The shifts
// are relative, so a second call with the same offset would add to the first.
int PlanetAssistantLayout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  if (!LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy)) return 0;
  for (int id : {kCtlPlanetInfo, kCtlPlanetSkyFieldList, kCtlPlanetSkyPeriodList}) MoveControlBy(dialog, id, dx, 0, 0, 0);
  for (int id : {kCtlPlanetBack, kCtlPlanetSkyChart, kCtlPlanetPeriodLabel, kCtlPlanetFilterLabel, kCtlPlanetSpan,
                 kCtlPlanetFilter})
    MoveControlBy(dialog, id, 0, dy, 0, 0);
  for (int id : {kCtlPlanetNow, kCtlPlanetDate, kCtlPlanetTime, kCtlPlanetSkyField, kCtlPlanetSkyPeriod})
    MoveControlBy(dialog, id, dx, dy, 0, 0);
  MoveControlBy(dialog, kCtlPlanetEvents, 0, 0, dx, dy);
  return 1;
}

// Redraws the current view and sets which controls show. While a key is held, the picture is built
// on drawSurface and copied in one go, so the steps do not flicker. Charts draw straight to the
// screen.
void PlanetAssistantRedraw() {
  PlanetAssistantState& st = PlanetAssistant;
  FreePlanetOffscreen();
  if (planetAssistantFormDialog != 0) SetPopupList(kCtlPlanetView, kCtlPlanetViewList, st.view);
  PlanetAssistantShowDateTime();
  OffscreenWindow* previous = nullptr;
  const bool diverted = st.stepping == 1 && st.drawSurface != nullptr && st.view != kPlanetViewCharts;
  // The old target is kept because it has to be back in place before the copy below, which draws
  // to GetDrawTarget().
  if (diverted) previous = SetDrawTarget(st.drawSurface);

  const bool sky = st.view == kPlanetViewSky;
  PlanetAssistantShow(kCtlPlanetSkyChart, !sky);
  PlanetAssistantShow(kCtlPlanetTime, !sky);
  PlanetAssistantShow(kCtlPlanetSkyPeriod, sky);
  PlanetAssistantShow(kCtlPlanetSkyField, sky);
  if (sky && planetAssistantFormDialog != 0) SetPopupList(kCtlPlanetSkyField, kCtlPlanetSkyFieldList, st.skyField);
  PlanetAssistantShow(kCtlPlanetFilterList, false);
  // The other views work in local time; Events switches to UT in its own case, so this call has to
  // precede the switch.
  SetDateTimeLocal();

  switch (st.view) {
    case kPlanetViewEcliptic: PlanetEclipticView(); break;
    case kPlanetViewSun: PlanetSunView(); break;
    case kPlanetViewSky:
      // The period popup is filled in before the drawing starts, like the field popup above.
      if (planetAssistantFormDialog != 0) SetPopupList(kCtlPlanetSkyPeriod, kCtlPlanetSkyPeriodList, st.skyPeriod);
      PlanetSkyView();
      break;
    case kPlanetViewCharts:
      // The time field was shown above for all views but the sky; a chart spans many days, so it
      // goes away again.
      PlanetAssistantShow(kCtlPlanetTime, false);
      PlanetAssistantShow(kCtlPlanetChart, true);
      if (planetAssistantFormDialog != 0) SetPopupList(kCtlPlanetChart, kCtlPlanetChartList, st.chartQuantity);
      PlanetChartsView(st.year, st.month, st.chartQuantity);
      break;
    case kPlanetViewEvents:
      SetDateTimeUT();
      PlanetAssistantShow(kCtlPlanetFilter, true);
      PlanetEventsSearch(kEventsHooks);
      break;
    // Views without a case of their own share PlanetInfoView.
    default: PlanetInfoView(); break;
  }

  if (diverted) {
    // Restoring first makes GetDrawTarget() return the screen; otherwise the surface would be
    // copied onto itself.
    SetDrawTarget(previous);
    const Rect r{GraphView.viewRect.x, GraphView.viewRect.y, GraphView.viewRect.w, GraphView.viewRect.h};
    CopyOffscreenRect(st.drawSurface, GetDrawTarget(), &r, r.x, r.y, 0);
  }
}

// Handles a control's command. The return value becomes the message result when the route carries
// kStepAnswerIsResult; an unknown id gives 0.
int PlanetAssistantCommand(int id) {
  PlanetAssistantState& st = PlanetAssistant;
  switch (id) {
    case kCtlPlanetViewList: {
      const int row = GetListSelection(kCtlPlanetViewList);
      // A list without a selection can give a row outside the range; the view then stays and is
      // drawn again.
      if (row >= 0 && row < 8) st.view = row;
      // These belong to the Charts and Events views. PlanetAssistantRedraw shows what the new view
      // needs but does not hide all of them, so they are hidden here first.
      for (int c : {kCtlPlanetPeriodLabel, kCtlPlanetEvents, kCtlPlanetSpan, kCtlPlanetFilter, kCtlPlanetFilterLabel,
                    kCtlPlanetChart})
        PlanetAssistantShow(c, false);
      PlanetAssistantRedraw();
      return 1;
    }
    case kCtlPlanetChartList: {
      const int row = GetListSelection(kCtlPlanetChartList);
      if (row >= 0 && row < 5 && row != st.chartQuantity) {
        st.chartQuantity = row;
      }
      // Redraws even when the row is unchanged, because opening the popup erased the form.
      PlanetAssistantRedraw();
      return 1;
    }
    case kCtlPlanetFilterList: {
      const int row = GetListSelection(kCtlPlanetFilterList);
      if (row >= 0 && row < 5 && row != st.eventFilter) st.eventFilter = row;
      PlanetAssistantRedraw();
      return 1;
    }
    case kCtlPlanetSpanList: {
      const int row = GetListSelection(kCtlPlanetSpanList);
      if (row >= 0 && row < 4) st.eventSpan = row;
      PlanetAssistantRedraw();
      return 1;
    }
    case kCtlPlanetSkyPeriodList: {
      const int row = GetListSelection(kCtlPlanetSkyPeriodList);
      if (row >= 0 && row < 9) st.skyPeriod = row;
      // The old centre belonged to the path of the previous period, so the view starts from a zero
      // centre.
      st.skyCentreAz = st.skyCentreAlt = 0;
      PlanetAssistantRedraw();
      return 0;
    }
    case kCtlPlanetSkyFieldList: {
      const int row = GetListSelection(kCtlPlanetSkyFieldList);
      if (row < 0 || row > 12 || row == st.skyField) {
        // The view stays where it is; the popup's route erased the form.
        if (st.view == kPlanetViewSky) {
          PlanetAssistantShow(kCtlPlanetSkyField, true);
          PlanetAssistantShow(kCtlPlanetSkyPeriod, true);
          DrawPlanetSkyField(1);
        } else {
          PlanetAssistantRedraw();
        }
        return 1;
      }
      // The new field is centred on the last tap (else the view's centre).
      FixAngle ra = 0, dec = 0;
      // The tap is a pixel of the picture drawn with the old field, so it is turned into a sky
      // direction before st.skyField takes the new row.
      ScreenToSky(st.tapX, st.tapY, &ra, &dec);
      int32_t x = 0, y = 0, z = 0;
      // From right ascension and declination to a vector, and from that to the azimuth and
      // altitude of the view's centre.
      RaDecToVector(ra, dec, &x, &y, &z);
      planet_views::VectorToCentre(x, y, z, &st.skyCentreAz, &st.skyCentreAlt);
      st.skyField = row;
      if (planetAssistantFormDialog != 0) SetPopupList(kCtlPlanetSkyField, kCtlPlanetSkyFieldList, st.skyField);
      // The thresholds depend on the field, so they follow it before the stars are drawn.
      SetStarSizeThresholds(st.skyField);
      if (st.view == kPlanetViewSky) {
        // The form hid the view's controls before the command.
        PlanetAssistantShow(kCtlPlanetSkyField, true);
        PlanetAssistantShow(kCtlPlanetSkyPeriod, true);
        // The star file is chosen by field and has to be opened before the drawing below.
        if (Preferences.CardCatalog != 0) OpenStarFile(st.skyField);
        DrawPlanetSkyField(1);
      } else {
        PlanetAssistantRedraw();
      }
      // The tap is used up: the next change of field keeps this centre unless the user taps
      // somewhere else first.
      st.tapX = GraphView.viewRect.x + GraphView.viewRect.w / 2;
      st.tapY = GraphView.viewRect.y + GraphView.viewRect.h / 2;
      return 1;
    }
    case kCtlPlanetSkyChart:
      // Saved before leaving, so that the assistant comes back on this date. The date and time are
      // then made the current ones, and the chart receives them before its form opens.
      SaveDate();
      SetCurrentDateTime(st.year, st.month, st.day, st.hour, st.minute, 0);
      Preferences.TimeUpdate = 1;
      SelectChartObjects(7, 0, 27);
      SetChartTimeAndTarget(nullptr, st.year, st.month, st.day, st.hour, st.minute);
      GotoForm(kFormSkyChart);
      return 1;
    case kCtlPlanetEvents:
      PlanetEventDetail(kEventsHooks);
      return 1;
    case kCtlPlanetBack:
    case kCmdOk:
      ReturnToPreviousForm();
      return 1;
    case kCtlPlanetInfo: {
      const char* first = nullptr;
      const char* second = nullptr;
      PlanetAssistantHelp(st.view, &first, &second);
      ShowInfo(first, second);
      return 1;
    }
    case kCtlPlanetNow:
      PlanetAssistantClockDate();
      // Overwrites the remembered date, so the next opening starts from this one and not from the
      // date chosen before.
      SaveDate();
      PlanetAssistantShowDateTime();
      PlanetAssistantRedraw();
      return 1;
    case kCtlPlanetDate:
    case kCtlPlanetTime: {
      int second = 0;
      // Both fields open the same picker, which changes the date and time in place.
      SelectDateTime(&st.year, &st.month, &st.day, &st.hour, &st.minute, &second);
      SaveDate();
      PlanetAssistantShowDateTime();
      PlanetAssistantRedraw();
      return 1;
    }
  }
  return 0;
}

// Moves by delta for as long as the key is held: azimuth in the sky, the cursor in a chart, days
// elsewhere. The loop tests at its end, so a short press still gives one step.
void PlanetAssistantStep(int delta, int key) {
  PlanetAssistantState& st = PlanetAssistant;
  st.stepping = 1;
  KeyRepeat repeat(key);
  do {
    switch (st.view) {
      case kPlanetViewSky:
        // Adding 360 before fmod keeps the azimuth from going negative: centre 1 with a step of 4
        // to the left gives 357.
        st.skyCentreAz = std::fmod(st.skyCentreAz + delta * SkyStep() + 360.0f, 360.0f);
        DrawPlanetSkyField(0);
        break;
      case kPlanetViewCharts:
        GraphView.chartCursorX += delta;
        // The charted period does not move; the cursor is tracked over the same month and year,
        // with the date field as its target.
        TrackGraphCursor(GraphView.chartCursorX, 50, kCtlPlanetDate, 0, st.year, st.month);
        break;
      case kPlanetViewEvents:
        // The date field follows the key; the list is searched once it is
        // let go.
        AddDays(&st.year, &st.month, &st.day, delta);
        PlanetAssistantShowDateTime();
        break;
      default:
        // AddDays carries over month and year ends; the stepping flag sends this redraw through
        // drawSurface.
        AddDays(&st.year, &st.month, &st.day, delta);
        PlanetAssistantRedraw();
        break;
    }
  } while (repeat.Again());
  // Cleared before the final redraw, so that it draws directly to the screen instead of through
  // the surface.
  st.stepping = 0;
  if (st.view == kPlanetViewEcliptic || st.view == kPlanetViewSun || st.view == kPlanetViewEvents)
    PlanetAssistantRedraw();
  // The quick star field has no paths: the whole picture once more.
  if (st.view == kPlanetViewSky) DrawPlanetSkyField(1);
}

// Left and Right work in all views, the four vertical keys in the Sky View alone. The answer is 0
// for a key not used.
int PlanetAssistantKey(int virtualKey) {
  PlanetAssistantState& st = PlanetAssistant;
  namespace key = plat::key;
  switch (virtualKey) {
    case key::kLeft:
      PlanetAssistantStep(-1, virtualKey);
      return 1;
    case key::kRight:
      PlanetAssistantStep(+1, virtualKey);
      return 1;
    case key::kPageUp:
    case key::kDown:
    case key::kPageDown:
    case key::kUp: {
      if (st.view != kPlanetViewSky) return 0;
      // Page Up and Down lower the centre, Page Down and Up raise it.
      const float sign = virtualKey == key::kPageUp || virtualKey == key::kDown ? -1.0f : 1.0f;
      KeyRepeat repeat(virtualKey);
      do {
        // Altitude stops at the zenith and nadir instead of wrapping as the azimuth does.
        st.skyCentreAlt = std::clamp(st.skyCentreAlt + sign * SkyStep(), -90.0f, 90.0f);
        DrawPlanetSkyField(0);
      } while (repeat.Again());
      // The steps drew the quick star field; this draws the full picture once the key is let go.
      DrawPlanetSkyField(1);
      return 1;
    }
  }
  return 0;
}

// Starts a tap or a drag in the sky. penMoved is cleared even for a point outside the view, so
// each press begins as a possible tap.
int PlanetAssistantPenDown(int x, int y) {
  PlanetAssistantState& st = PlanetAssistant;
  if (st.view == kPlanetViewSky) {
    st.penMoved = 0;
    st.penDownX = x;
    st.penDownY = y;
    const Rect r{GraphView.viewRect.x, GraphView.viewRect.y, GraphView.viewRect.w, GraphView.viewRect.h};
    if (!PointInRect(x, y, &r)) return 0;
    // Until the pen is lifted the tap counts as the view's centre; PlanetAssistantPenUp puts the
    // real point in.
    st.tapX = r.x + r.width / 2;
    st.tapY = r.y + r.height / 2;
    return 1;
  }
  return st.view == kPlanetViewCharts ? 1 : 0;
}

// Follows the pen in its own loop until it is lifted, so one call covers the rest of the drag.
int PlanetAssistantPenMove(int x, int y) {
  PlanetAssistantState& st = PlanetAssistant;
  if (st.view == kPlanetViewCharts) {
    int result = TrackGraphCursor(x, y, kCtlPlanetDate, 0, st.year, st.month);
    uint16_t px = static_cast<uint16_t>(x), py = static_cast<uint16_t>(y);
    uint8_t down = 1;
    while (down) {
      GetPenState(&px, &py, &down);
      // Discards the queued pen events, since their positions have already been read here and
      // would be handled twice.
      FlushPenEvents();
      if (!down) break;
      // The pen position is unsigned, yet a pen left of or above the window has negative
      // coordinates: 65533 cast to int16_t is -3 again.
      result = TrackGraphCursor(static_cast<int16_t>(px), static_cast<int16_t>(py), kCtlPlanetDate, 0, st.year,
                                st.month);
    }
    return result;
  }
  if (st.view != kPlanetViewSky) return 0;
  const int sx = std::max(1, static_cast<int>(DisplayScaleX)), sy = std::max(1, static_cast<int>(DisplayScaleY));
  const float fov = GetZoomFovDeg(st.skyField);
  // Degrees per pixel: a field of 100 degrees at scale 1 gives 2, so a drag of 10 pixels turns the
  // view by 20.
  const float stepX = fov / (50.0f * sx), stepY = fov / (50.0f * sy);
  // A movement under 4 scaled pixels both ways is taken as a shaky tap. penMoved stays 0, so
  // lifting the pen can still name a star.
  if (std::abs(x - st.penDownX) < PlanetAssistantSx(4) && std::abs(y - st.penDownY) < PlanetAssistantSy(4)) return 0;
  st.penMoved = 1;
  uint16_t px = static_cast<uint16_t>(x), py = static_cast<uint16_t>(y);
  uint8_t down = 1;
  while (true) {
    const int cx = static_cast<int16_t>(px), cy = static_cast<int16_t>(py);
    st.skyCentreAz = std::fmod(st.skyCentreAz + (cx - st.penDownX) * stepX + 360.0f, 360.0f);
    st.skyCentreAlt = std::clamp(st.skyCentreAlt + (cy - st.penDownY) * stepY, -90.0f, 90.0f);
    DrawPlanetSkyField(0);
    // The reference point moves along, so each turn adds just the movement since the last one.
    st.penDownX = cx;
    st.penDownY = cy;
    GetPenState(&px, &py, &down);
    // The position that comes with the lift is not used; the view stays where the last drawn step
    // left it.
    if (!down) break;
  }
  FlushPenEvents();
  DrawPlanetSkyField(1);
  return 1;
}

// Names the star under a tap that did not become a drag. The point is kept in either case, as the
// centre for the next change of field.
int PlanetAssistantPenUp(int x, int y) {
  PlanetAssistantState& st = PlanetAssistant;
  if (st.view == kPlanetViewSky) {
    int named = 0;
    if (st.penMoved == 0 && st.skyEntries != nullptr) {
      const Rect r{GraphView.viewRect.x, GraphView.viewRect.y, GraphView.viewRect.w, GraphView.viewRect.h};
      // skyEntryCount is -1 when no list has been built, hence the lower bound of 0.
      named = IdentifyStarAt(st.skyEntries, std::max(0, st.skyEntryCount), r, x, y);
    }
    st.tapX = x;
    st.tapY = y;
    return named;
  }
  if (st.view == kPlanetViewCharts) {
    TrackGraphCursor(x, y, kCtlPlanetDate, 0, st.year, st.month);
    return 1;
  }
  return 0;
}

// Undoes PlanetAssistantInit: star field modes, preferences, entries and surface. The pointers are
// nulled so that the next opening allocates again.
void PlanetAssistantClose() {
  PlanetAssistantState& st = PlanetAssistant;
  SetStarFieldTrackLines(0);
  SetStarFieldDefaultMode(1);
  Preferences.ChartType = st.savedChartMode;
  Preferences.ObjNames = st.savedObjectNames;
  Preferences.ChartKeyFlip = st.savedChartOrientation;
  delete[] st.skyEntries;
  st.skyEntries = nullptr;
  st.skyEntryCount = -1;
  FreePlanetOffscreen();
  if (st.drawSurface != nullptr) {
    DeleteOffscreen(st.drawSurface);
    st.drawSurface = nullptr;
  }
  // The Sky View's drawing used the renderer the sky chart shares: the
  // list's shown rows are its own again.
  SelectionListRecord& list = SelectionList;
  // The count is taken again with the list's own class filter, since the shared renderer had
  // changed which rows are shown.
  list.shownCount = FilterSelectionList(list.classFilter, list.entries.data(), list.entryCount);
}

void PlanetAssistantFreeControls(plat::WindowId dialog) {
  // Makes the next opening lay out its controls and run the initialiser again.
  justOpened = 1;
  for (int id : {kCtlPlanetView, kCtlPlanetChart, kCtlPlanetTitle, kCtlPlanetInfo, kCtlPlanetNow, kCtlPlanetBack,
                 kCtlPlanetSkyChart, kCtlPlanetSkyField, kCtlPlanetSkyPeriod, kCtlPlanetSpan, kCtlPlanetFilter,
                 kCtlPlanetEvents, kCtlPlanetDate, kCtlPlanetTime, kCtlPlanetPeriodLabel, kCtlPlanetFilterLabel})
    FreeControl(dialog, id);
}

namespace {
// Fills and sets up the controls, with each popup starting on the row kept in the state, so the
// form reopens as it was left.
void InitControls(plat::WindowId dialog) {
  const PlanetAssistantState& st = PlanetAssistant;
  InitTitle(dialog, kCtlPlanetTitle, kTitle);
  struct Popup {
    int trigger, list;
    const char* const* rows;
    int count, remembered;
  };
  // The choices go into the list before InitPopup, which receives the same count and the row to
  // select.
  auto init = [dialog](const Popup& p) {
    SetListChoices(plat::GetDialogItem(dialog, p.list), p.rows, p.count);
    InitPopup(dialog, p.trigger, p.list, p.count, p.count, p.remembered);
  };
  init({kCtlPlanetView, kCtlPlanetViewList, kPlanetAssistantViewRows, 8, st.view});
  init({kCtlPlanetChart, kCtlPlanetChartList, kChartRows, 5, st.chartQuantity});
  InitButtonIcon(dialog, kCtlPlanetInfo, kBmpInfo, 1, kPlanetAssistantInfoKey);
  InitButtonIcon(dialog, kCtlPlanetNow, kBmpClock, 1, plat::kBlack);
  InitButtonIcon(dialog, kCtlPlanetBack, kBmpPlanetBack, 1, plat::kBlack);
  if (Preferences.NightMode != 0) {
    InitButtonIcon(dialog, kCtlPlanetSkyChart, kBmpSkyChartNight, 0, 0);
  } else {
    InitButtonIcon(dialog, kCtlPlanetSkyChart, kBmpSkyChartDay, 1, plat::kWhite);
  }
  init({kCtlPlanetSpan, kCtlPlanetSpanList, kSpanRows, 4, st.eventSpan});
  init({kCtlPlanetFilter, kCtlPlanetFilterList, kFilterRows, 5, st.eventFilter});
  init({kCtlPlanetSkyField, kCtlPlanetSkyFieldList, kFieldRows, 13, st.skyField});
  init({kCtlPlanetSkyPeriod, kCtlPlanetSkyPeriodList, kPeriodRows, 9, st.skyPeriod});
  InitField(dialog, kCtlPlanetDate, 0);
  InitField(dialog, kCtlPlanetTime, 0);
  InitLabel(dialog, kCtlPlanetPeriodLabel);
  InitLabel(dialog, kCtlPlanetFilterLabel);
  InitList(dialog, kCtlPlanetEvents, 0, -1, 1);
  // Event rows hold an icon and the detail text: 18 scaled pixels each.
  plat::ListViewSetRowHeight(plat::GetDialogItem(dialog, kCtlPlanetEvents), static_cast<int>(18 * DisplayScaleY));
  // A line under the list for the span it holds (PlanetEventsSearch).
  MoveControlBy(dialog, kCtlPlanetEvents, 0, 0, 0, -PlanetAssistantSy(18));
  for (int id : {kCtlPlanetChart, kCtlPlanetEvents, kCtlPlanetPeriodLabel, kCtlPlanetSpan, kCtlPlanetFilterLabel,
                 kCtlPlanetFilter, kCtlPlanetSkyField, kCtlPlanetSkyPeriod})
    ShowControl(dialog, id, 0);
}

}  // namespace

intptr_t PlanetAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (message == plat::msg::kDestroy) {
    // Compared first, so that the end of an older window does not clear the handle of a newer one.
    if (planetAssistantFormDialog == dialog) planetAssistantFormDialog = 0;
    return 0;
  }
  // lparam points to a draw record for this one message; for others it is plain data and must not
  // be dereferenced.
  const auto* item = message == plat::msg::kDrawItem ? reinterpret_cast<plat::DrawItemRecord*>(lparam) : nullptr;
  const FormRoute route = RoutePlanetAssistant(
      {message, wparam, item ? item->controlId : 0, penTracking != 0, (wparam & 1) != 0});
  const int x = plat::ParamX(lparam), y = plat::ParamY(lparam);
  // Messages dealt with completely return from this switch. Keys, pen events and commands leave it
  // through default and go on to RunFormRoute.
  switch (route.handler) {
    case FormHandler::None: return route.result;
    case FormHandler::Default: return 0;
    case FormHandler::Init:
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, kTitle);
      // Set before the first paint, since PlanetAssistantShow and the popup updates do nothing
      // without it.
      planetAssistantFormDialog = dialog;
      InitControls(dialog);
      justOpened = 1;
      penTracking = 0;
      return route.result;
    case FormHandler::Paint:
      // Layout comes before PaintForm, which runs the initialiser and with it the first drawing;
      // the controls are then already in place.
      if (justOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        PlanetAssistantLayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, PlanetAssistantInit, &justOpened, ScaledY(22), 1);
      return route.result;
    case FormHandler::Activate:
      HandleFormActivate(dialog, wparam, lparam, &activation, justOpened);
      return route.result;
    case FormHandler::DrawRow: {
      plat::DC dc = plat::GetDC(dialog);
      SetDrawWindow(dialog, dc);
      DrawListItem(dialog, const_cast<plat::DrawItemRecord*>(item), DrawPlanetEventRow);
      return route.result;
    }
    case FormHandler::CloseForm:
    case FormHandler::CloseWindow:
      // State is released while the dialog and its controls still exist; the handle is cleared
      // last.
      PlanetAssistantClose();
      PlanetAssistantFreeControls(dialog);
      planetAssistantFormDialog = 0;
      // A closing window needs no CloseForm; the other route still has to ask for it.
      if (route.handler == FormHandler::CloseWindow) return 0;
      CloseForm(static_cast<int>(kFormPlanetAssistant));
      return route.result;
    default: break;
  }
  // A full redraw hides the view's own controls first, so that the form's
  // drawing context covers their places; the view shows them again.
  if (route.steps & kStepErase)
    for (int id : kPlanetAssistantViewControls) ShowControl(dialog, id, 0);
  // RunFormRoute decides when the handler runs among the route's steps and is given penTracking,
  // which feeds the next message's routing.
  const int answer = RunFormRoute(dialog, route, &penTracking, [&]() -> int {
    switch (route.handler) {
      case FormHandler::Key: return PlanetAssistantKey(route.argument);
      case FormHandler::PenDown: return PlanetAssistantPenDown(x, y);
      case FormHandler::PenDrag: return PlanetAssistantPenMove(x, y);
      case FormHandler::PenUp: return PlanetAssistantPenUp(x, y);
      case FormHandler::Command: return PlanetAssistantCommand(route.argument);
      default: return 0;
    }
  });
  return (route.steps & kStepAnswerIsResult) ? answer : route.result;
}
