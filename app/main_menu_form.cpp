/*
 * Runs the main menu form: a board of icon buttons around a text summary of the site, the date and
 * time, sidereal time, and the sun and moon of the day. HomeFormProc receives the window messages;
 * painting goes through HomeFormDraw to DrawHomeSummary, and button commands go through
 * HomeCommand. The summary is built from the program's current date and time, so that must be set
 * before any values are computed. The drawing functions share HomeSummaryState, whose y moves down
 * as each block is drawn. A timer set for the next minute keeps the summary in step with the
 * device clock.
 */
#include "app/main_menu_form.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "assistants/planet_forms.h"
#include "catalog/catalog_forms.h"
#include "catalog/catalog_set.h"
#include "catalog/default_stars.h"
#include "catalog/object_record_codec.h"
#include "catalog/selection_list.h"
#include "records/selection_criteria.h"
#include "skyview/chart_time.h"
#include "catalog/object_selection.h"
#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "ephemeris/moon_phase.h"
#include "ephemeris/rise_set.h"
#include "platform/color.h"
#include "platform/core/info.h"
#include "platform/system.h"
#include "platform/window.h"
#include "scope/two_star_form.h"
#include "scope/dispatcher.h"
#include "records/preferences.h"
#include "services/datetime_form.h"
#include "app/main_window_id.h"
#include "resources/ids.h"
#include "resources/main_menu_board.h"
#include "settings/settings_forms.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/icon_buttons.h"
#include "shell/title.h"

// x and y are a running position: DrawHomeSummary sets them to the start of the summary, then each
// block of lines leaves y where the next one begins.
HomeSummaryStateRecord HomeSummaryState;
// Non-zero until the first paint of the menu, which asks once about restoring the alignment;
// opening the form again does not set it.
int32_t HomeRestoreAlignmentFlag = 1;

namespace {

constexpr char kTitle[] = "Orvinelle Menu";
constexpr plat::Color kInfoKey = plat::Rgb(0, 255, 0);  // the help button's transparent colour

// The open menu's window, 0 when there is none. Cleanup clears it after comparing it with the
// window that is closing, so a late message of an old window does not drop a newer one.
plat::WindowId homeDialog = 0;
// While this is non-zero a paint lays the buttons out first. It is set again when the controls are
// freed, so the next opening starts the same way.
int justOpened = 1;
// Fires at each change of the device clock's minute while the menu is open.
constexpr uint32_t kMinuteTimer = 1;
ShellActivationRecord activation;

bool IsHelp(const BoardButton& b) { return b.action == BoardAction::kHelp; }

// An item with a bitmap id is drawn as a picture and its text is ignored; an id of 0 means text.
void DrawItems(const std::vector<SummaryItem>& items) {
  for (const SummaryItem& item : items) {
    if (item.bitmap)
      DrawBitmap(item.bitmap, item.x, item.y);
    else
      DrawTextAt(item.text.c_str(), static_cast<int>(item.text.size()), item.x, item.y);
  }
}

void ReadDeviceDateTime() {
  int year, month, day, hour, minute, second;
  GetLocalDateTime(&year, &month, &day, &hour, &minute, &second);
  SetCurrentDateTime(year, month, day, hour, minute, second);
}

// (x, y) with the summary's steps at the display scale.
SummaryPosition ScaledPosition(int x, int y) { return {x, y, ScaledY(13), ScaledX(20), ScaledX(55)}; }

SummaryPosition StatePosition() { return ScaledPosition(HomeSummaryState.x, HomeSummaryState.y); }

void ShowHelp() {
  ShowInfo(
      "\x95 The Information button will give you help on each page.\n"
      "\x95 To reach the menus, please click on the title of the page.\n"
      "\x95 First set your location (right most menu). Then try other Wizard icons.",
      "\x95 To change the dates or hours, please click on the clock icon or on the fields that contain dates or "
      "hours.");
}

// The dialog works on copies, so a refused choice leaves the program's time as it was. An accepted
// one starts at the full minute: 21:14:37 is stored as 21:14:00. The summary is redrawn in both
// cases.
void EnterDateTime() {
  int year = CurrentYear, month = CurrentMonth, day = CurrentDay;
  int hour = CurrentHour, minute = CurrentMinute, second = CurrentSecond;
  if (SelectDateTime(&year, &month, &day, &hour, &minute, &second)) {
    SetCurrentDateTime(year, month, day, hour, minute, 0);
    UpdateCurrentTime(1);
  }
  DrawHomeSummary();
  SaveFormOffscreen();
}

// The next change of the device clock's minute.
void ArmMinuteTimer(plat::WindowId dialog) {
  int y, mo, d, h, mi, s;
  GetLocalDateTime(&y, &mo, &d, &h, &mi, &s);
  // Milliseconds left in this minute: at second 45 the wait is 15000, at second 0 a whole 60000.
  plat::SetClockTimer(dialog, kMinuteTimer, static_cast<uint32_t>(60 - s) * 1000u);
}

// With the program's time following the device clock, the summary follows
// it too: a new minute redraws the times, a new date the whole summary
// (rise, set and night of the new date). A time the user set stands.
void FollowDeviceClock(plat::WindowId dialog) {
  // Armed again before the tests below, so the ticks go on even while the user's own time stands
  // and nothing is redrawn.
  ArmMinuteTimer(dialog);
  if (Preferences.TimeUpdate != 0 || CurrentYear == 0) return;
  int y, mo, d, h, mi, s;
  GetLocalDateTime(&y, &mo, &d, &h, &mi, &s);
  // Seconds are left out: a tick that comes within the minute already shown redraws nothing.
  if (y == CurrentYear && mo == CurrentMonth && d == CurrentDay && h == CurrentHour && mi == CurrentMinute) return;
  SetCurrentDateTime(y, mo, d, h, mi, s);
  // This runs from a timer, outside a paint, so the drawing functions must be given the window and
  // its DC first.
  const plat::DC dc = plat::GetDC(dialog);
  SetDrawWindow(dialog, dc);
  DrawHomeSummary();
  SaveFormOffscreen();
}

void OpenScopeControlWithDrive() {
  if (Preferences.ScopeDrive != 0)
    OpenScopeControl(1);
  else
    ShowInfo("Please chose a Telescope Drive in Preference 1/6.", "");
}

}  // namespace

// --- what the summary is composed from

SummaryPosition PlaceHomeSummary(int screenWidth, int screenHeight) {
  // Centres a square of 240 units, hence ScaledX for the height too, and goes 70 units in and 24 +
  // 50 down from its corner. On a 480 by 320 screen at a scale of one, x is 120 + 70 = 190 and y
  // is 40 + 74 = 114.
  return ScaledPosition((screenWidth - ScaledX(240)) / 2 + ScaledX(70),
                        (screenHeight - ScaledX(240)) / 2 + ScaledY(24) + ScaledY(50));
}

SummaryMoment CurrentSummaryMoment() {
  return {CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, ObserverSite.GmtOffset};
}

std::string_view ObserverSiteName() {
  // The length is bounded by the array, so a name that fills it without a closing null is read no
  // further. The view points into ObserverSite and must not outlive a change of the name.
  return {ObserverSite.Name, strnlen(ObserverSite.Name, sizeof ObserverSite.Name)};
}

double HomeSiderealTime() {
  return LocalSiderealTime(CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond,
                           ObserverSite.Longitude, ObserverSite.GmtOffset);
}

namespace {

// A rise (or set) of the day as the summary shows it: its time when the day
// holds it, and a second one of the day into *again; a crossing found only
// just outside the day belongs to the day before or after.
DayEventKind EventOfDay(const RiseTransitSetTimes& t, bool rise, double* hours, SecondCrossing* again) {
  *again = std::nullopt;
  // The all-day cases come first, as they have no crossing to report. Whenever the result is not
  // kTime, *hours is left untouched and *again is empty.
  if (t.course == DayCourse::kUpAllDay) return DayEventKind::kUpAllDay;
  if (t.course == DayCourse::kDownAllDay) return DayEventKind::kDownAllDay;
  const bool happens = rise ? t.rises : t.sets;
  const double h = rise ? t.rise : t.set;
  // The day runs from 0.0 up to but not including 24.0: a set at 23.98 is shown, one at 24.0 or at
  // -0.1 is not.
  if (!happens || h < 0.0 || h >= 24.0) return DayEventKind::kNone;
  *hours = h;
  *again = rise ? t.otherRise : t.otherSet;
  return DayEventKind::kTime;
}

}  // namespace

SummaryValues ComputeHomeValues() {
  SummaryValues v;
  v.siderealTime = HomeSiderealTime();
  RiseTransitSetTimes sun, moon;
  SunTimesOfDay(CurrentYear, CurrentMonth, CurrentDay, &sun, nullptr);
  v.sunRiseKind = EventOfDay(sun, true, &v.sunRise, &v.sunRiseAgain);
  v.sunSetKind = EventOfDay(sun, false, &v.sunSet, &v.sunSetAgain);
  const NightStart night = TonightsNightStart(CurrentYear, CurrentMonth, CurrentDay);
  // Here "up" and "down" are the course of the night's start calculation; the hours copied below
  // have a meaning as a time only with kTime.
  v.nightKind = night.course == DayCourse::kUpAllDay     ? DayEventKind::kUpAllDay
                : night.course == DayCourse::kDownAllDay ? DayEventKind::kDownAllDay
                                                         : DayEventKind::kTime;
  v.nightStart = night.hours;
  v.moonBitmap = HomeMoonBitmap(CurrentYear, CurrentMonth, CurrentDay, CurrentHour, &v.moonPhase);
  MoonTimesOfDay(CurrentYear, CurrentMonth, CurrentDay, &moon);
  v.moonRiseKind = EventOfDay(moon, true, &v.moonRise, &v.moonRiseAgain);
  v.moonSetKind = EventOfDay(moon, false, &v.moonSet, &v.moonSetAgain);
  return v;
}

int HomeMoonBitmap(int year, int month, int day, int hour, double* phase) {
  int age = 0;
  // The picture depends on the phase and on whether it is growing, found by comparing with a
  // neighbouring hour. Hour 21 is compared with 22, but hour 22 with 21. If 21 gives 0.50 and 22
  // gives 0.51, the moon is waxing; equal values count as waning.
  const double p = MoonPhase(year, month, day, static_cast<double>(hour), &age);
  // Late in the day the hour before decides, so the comparison stays in the date.
  const bool waxing = hour >= 22 ? MoonPhase(year, month, day, hour - 1.0, &age) < p
                                 : MoonPhase(year, month, day, hour + 1.0, &age) > p;
  // The phase is optional: a caller that wants just the bitmap id passes null.
  if (phase) *phase = p;
  return MoonBitmapId(p, waxing);
}

// --- the summary

void DrawHomeTimes() {
  HomeSummaryStateRecord& s = HomeSummaryState;
  const double lst = HomeSiderealTime();
  s.siderealTime = static_cast<float>(lst);
  // Starts at the stored position and then stores the end of its lines, where the sun and moon
  // lines go on.
  const SummaryLines lines = ComposeTimeLines(StatePosition(), CurrentSummaryMoment(), lst);
  s.y = lines.end.y;
  DrawColoursScope colours(s.textColor ? s.textColor : 1, s.backColor);
  DrawItems(lines.items);
}

void DrawHomeSummary() {
  // Year 0 means that no time has been set yet; without this the values below would be computed
  // for no real date.
  if (CurrentYear == 0) ReadDeviceDateTime();
  HomeSummaryStateRecord& s = HomeSummaryState;
  s.textColor = BoardTextColor();
  s.backColor = plat::kBlack;
  int width = 0, height = 0;
  GetScreenSize(&width, &height);
  const SummaryPosition at = PlaceHomeSummary(width, height);
  s.screenWidth = width;
  s.screenHeight = height;
  s.x = at.x;
  // Put back to the start at each full draw; otherwise every redraw would begin below the one
  // before.
  s.y = at.y;

  DrawColoursScope colours(s.textColor, s.backColor);
  // The strip above ScaledY(24) is not cleared, so what is drawn there stays.
  const Rect board{0, ScaledY(24), width, height};
  FillRectangle(&board, 0);
  DrawItems(ComposeSiteLine(at, ObserverSiteName(), CurrentSummaryMoment()).items);
  DrawHomeTimes();
  const SummaryValues values = ComputeHomeValues();
  // StatePosition must be read after DrawHomeTimes, which has moved y past the time lines; read
  // earlier, the two blocks would overlap.
  const SummaryLines sunMoon = ComposeSunMoonLines(StatePosition(), values);
  s.moonPhase = static_cast<float>(values.moonPhase);
  s.y = sunMoon.end.y;
  DrawItems(sunMoon.items);
}

// --- the form

int HomeCommand(int controlId) {
  // Returns 0 for an id that is not on the board and 1 for one that was handled, even if the
  // action just showed a message.
  const BoardButton* b = FindBoardButton(controlId);
  if (!b) return 0;
  const BoardSelection& select = b->select;
  switch (b->action) {
    case BoardAction::kHelp: ShowHelp(); break;
    case BoardAction::kDateTime: EnterDateTime(); break;
    // With entries in the list this goes straight to the form. With an empty one it falls through
    // two cases: the default stars are loaded, then the button's own selection is run.
    case BoardAction::kSky:
      // Tonight's list, whatever rows its filter shows.
      if (SelectionList.entryCount >= 1) {
        GotoForm(b->form);
        break;
      }
      [[fallthrough]];
    case BoardAction::kSelectStars:
      LoadDefaultStars(0);
      [[fallthrough]];
    case BoardAction::kSelect: SelectVisibleObjects(select.classFilter, select.catalogCode, select.typeIndex); break;
    case BoardAction::kForm: GotoForm(b->form); break;
    case BoardAction::kJupiter:
      SelectJupiterForm();
      GotoForm(b->form);
      break;
    case BoardAction::kSaturn:
      SelectSaturnForm();
      GotoForm(b->form);
      break;
    case BoardAction::kScope: OpenScopeControlWithDrive(); break;
    case BoardAction::kFinder: OpenFinder(kFormMainMenu, -1); break;
  }
  return 1;
}

void HomeFormLayout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy);
  // Otherwise the help button takes the whole horizontal offset and keeps its height, while the
  // others take half of both. With offsets of 100 and 60, help moves 100 across and the rest 50
  // across and 30 down, which keeps them centred.
  if (dx == 0 && dy == 0) return;
  for (const BoardButton& b : kMainMenuBoard) {
    if (IsHelp(b))
      MoveControlBy(dialog, b.id, dx, 0, 0, 0);
    else
      MoveControlBy(dialog, b.id, dx / 2, dy / 2, 0, 0);
  }
}

void HomeFormDraw() {
  PushFormHistory(kFormMainMenu);
  int width = 0, height = 0;
  GetScreenSize(&width, &height);
  HomeSummaryState.screenWidth = width;
  HomeSummaryState.screenHeight = height;
  // With TimeUpdate at 0 each draw of the form takes the device time afresh; any other value keeps
  // the time that was set, unless there is none.
  if (CurrentYear == 0 || Preferences.TimeUpdate == 0) ReadDeviceDateTime();
  DrawHomeSummary();
  // The summary can be drawn without an open dialog; the title and buttons need one.
  if (!homeDialog) return;
  if (const plat::WindowId title = plat::FindChild(homeDialog, kCtlMainMenuTitle)) plat::ShowWindow(title, true);
  for (const BoardButton& b : kMainMenuBoard)
    if (const plat::WindowId button = plat::FindChild(homeDialog, b.id)) plat::ShowWindow(button, true);
}

void HomeFormFreeControls(plat::WindowId dialog) {
  FreeControl(dialog, kCtlMainMenuTitle);
  for (const BoardButton& b : kMainMenuBoard) FreeControl(dialog, b.id);
  justOpened = 1;
}

intptr_t HomeFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      InitFormDialog(dialog);
      homeDialog = dialog;
      // The board's selections read the catalogue files; the form table has
      // normally opened them already.
      EnsureCatalogsOpen(0);
      plat::SetWindowText(dialog, kTitle);
      InitTitle(dialog, kCtlMainMenuTitle, kTitle);
      for (const BoardButton& b : kMainMenuBoard) InitButtonIcon(dialog, b.id, b.bitmap, IsHelp(b) ? 1 : 0, kInfoKey);
      justOpened = 1;
      ArmMinuteTimer(dialog);
      return 1;
    case msg::kTimer:
      if (wparam != kMinuteTimer) return 0;
      FollowDeviceClock(dialog);
      return 1;
    case msg::kPaint: {
      if (justOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        HomeFormLayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, HomeFormDraw, &justOpened, 0, 1);
      if (HomeRestoreAlignmentFlag) {
        // Cleared before asking, so a paint that arrives while the question is open does not ask
        // it again.
        HomeRestoreAlignmentFlag = 0;
        AskRestoreAlignment();
      }
      return 1;
    }
    case msg::kEraseBackground:
      // Reports the background as erased, so that nothing is wiped before the paint draws the
      // form.
      return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &activation, justOpened);
      return 0;
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      if (FindBoardButton(id)) {
        const plat::DC dc = plat::GetDC(dialog);
        // The command may redraw the summary, as the date and time entry does, so the draw target
        // is set before it runs.
        SetDrawWindow(dialog, dc);
        HomeCommand(id);
        return 1;
      }
      if (id == kCmdOk) {
        // Posted, not called: this handler returns before the main window acts on Quit.
        plat::PostMessage(MainWindow, msg::kCommand, plat::MakeCommandParam(kCmdQuit));
        return 1;
      }
      if (id == kCmdCloseForm) {
        // The timer and the controls are released while the window still exists, before CloseForm
        // ends the form.
        plat::KillTimer(dialog, kMinuteTimer);
        HomeFormFreeControls(dialog);
        if (homeDialog == dialog) homeDialog = 0;
        CloseForm(static_cast<int>(kFormMainMenu));
        return 1;
      }
      return 0;
    }
    case msg::kClose:
      plat::KillTimer(dialog, kMinuteTimer);
      HomeFormFreeControls(dialog);
      if (homeDialog == dialog) homeDialog = 0;
      plat::DefWindowProc(dialog, message, wparam, lparam);
      return 1;
    case msg::kDestroy:
      // Repeated here for a window destroyed without a close message or command before it.
      plat::KillTimer(dialog, kMinuteTimer);
      if (homeDialog == dialog) homeDialog = 0;
      return 0;
  }
  return 0;
}
