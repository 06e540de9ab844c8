/*
 * Shows the world map with the night side darkened for the program's date and time, and lets the
 * user move that time by pen or key. Input changes the current date and time first, then redraws
 * through DayNightOnForm, which calls DayNightDrawInfo. That draws the map, which also works out
 * the Sun values in DayNightState, then fills the fields from them and adds the day block where
 * the screen is tall enough. The dragging flag in the same record links pen down, move and lift
 * and selects how the shadow is drawn.
 */
#include "skyevents/day_night.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "compute/sidereal.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/day_night_templates.h"
#include "resources/ids.h"
#include "services/datetime_form.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/compat.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/icon_buttons.h"
#include "shell/key_repeat.h"
#include "shell/title.h"
#include "skyevents/day_night_sun.h"
#include "skyevents/skyevents_forms.h"

// Shared by drawing and pen handling: the Sun values of the last map drawn, the map's place, the
// screen size and the drag in progress.
DayNightStateRecord DayNightState;

namespace {
constexpr plat::Color kInfoKey = plat::Rgb(0, 255, 0);
constexpr uint32_t kBlack = 0;
// Under a missing world picture: the day side still shows against the night.
constexpr uint32_t kOceanColour = 0x00A05028;  // 0x00BBGGRR

// The open dialog, or 0 when there is none; DayNightOnForm then runs its step without setting a
// draw window.
plat::WindowId formDialog = 0;
// Nonzero from the dialog's start; while it is, a paint lays the controls out before drawing.
int justOpened = 1;
ShellActivationRecord activation;

// The controls that CloseControls frees. One added in InitControls belongs here too.
constexpr int kControls[] = {kCtlDayNightTitle, kCtlDayNightHelp,  kCtlDayNightSite,     kCtlDayNightLatitude,
                             kCtlDayNightLongitude, kCtlDayNightDate, kCtlDayNightGmt,  kCtlDayNightTime,
                             kCtlDayNightClock, kCtlDayNightUt,    kCtlDayNightLst,      kCtlDayNightEquation,
                             kCtlDayNightSunDec, kCtlDayNightBack};

// Scales a design coordinate and drops the fraction: at a scale of 1.5, Sx(5) is 7.
int Sx(double v) { return static_cast<int>(v * DisplayScaleX); }
int Sy(double v) { return static_cast<int>(v * DisplayScaleY); }

// Tests against the map's area in scaled design units, from mapX and 24 units down, 240 wide and
// 120 high.
bool InMap(int x, int y) {
  const Rect map{DayNightState.mapX, Sy(24), Sx(240), Sy(120)};
  return PointInRect(x, y, &map) != 0;
}

// Draws on the form outside its paint and keeps the picture; a full redraw
// erases the window first and draws the title rule again.
template <typename F>
void DayNightOnForm(F step, bool erase) {
  if (formDialog == 0) {
    step();
    return;
  }
  plat::DC dc = plat::GetDC(formDialog);
  // The draw window is set before the erase and the step, so both land on the form. The title rule
  // comes after the step because the erase removed it, and the picture is saved last to hold the
  // finished form.
  SetDrawWindow(formDialog, dc);
  if (erase) EraseWindow(formDialog);
  step();
  if (erase) DrawTitleUnderline(formDialog, dc);
  SaveFormOffscreen();
}

void Text(const char* text, int x, int y) { DrawChars(text, static_cast<int>(std::strlen(text)), x, y); }

void SetDateTimeFields() {
  char text[32];
  DateToStr(text, CurrentDay, CurrentMonth, CurrentYear, sizeof text);
  SetField(kCtlDayNightDate, text);
  std::snprintf(text, sizeof text, "%02d:%02d", CurrentHour, CurrentMinute);
  SetField(kCtlDayNightTime, text);
}

// The day length, its change and the three twilights under the fields.
void DrawDayBlock() {
  SunDayTimes t{};
  ComputeSunDayTimes(CurrentYear, CurrentMonth, CurrentDay, &t);
  const int x0 = Sx(5), y0 = Sy(213);
  const int c1 = x0 + Sx(100), c2 = x0 + Sx(180);
  const Rect block{0, y0, DayNightState.screenWidth, Sy(80)};
  // A drag redraws without erasing the form, so the old texts must be wiped here or the new ones
  // would overprint them.
  EraseRect(&block, 0);
  // The slightly smaller font: the change of the day length fits the last column.
  const int font = FontSet(2);
  const uint32_t text = SetDrawTextColor(GetForeColor());
  const uint32_t back = SetBackColor(GetBackColor());
  char v[48], w[32];
  Text("Day length", x0, y0);
  HoursMinutesText(w, sizeof w, t.dayLength);
  std::snprintf(v, sizeof v, ": %s", w);
  Text(v, c1, y0);
  DayLengthChangeText(v, sizeof v, t.lengthChange);
  Text(v, c2, y0);
  Text("Night length", x0, y0 + Sy(13));
  // The night is the rest of 24 hours: a day of 15.5 hours leaves 8.5.
  HoursMinutesText(w, sizeof w, 24.0 - t.dayLength);
  std::snprintf(v, sizeof v, ": %s", w);
  Text(v, c1, y0 + Sy(13));
  Text("Rise", x0 + Sx(115), y0 + Sy(27));
  Text("Set", x0 + Sx(192), y0 + Sy(27));
  const char* const rows[3] = {"Civil", "Nautical", "Astronomical"};
  for (int i = 0; i < 3; ++i) {
    // The three rows stand 40, 53 and 66 units below the block's top, inside its 80 units.
    const int y = y0 + Sy(40 + 13 * i);
    Text(rows[i], x0, y);
    const char* words = TwilightWords(t.twilightRise[i], t.twilightSet[i]);
    // Words stand in for both times of a row, so the set column is left empty.
    if (words) {
      std::snprintf(v, sizeof v, ": %s", words);
      Text(v, c1, y);
      continue;
    }
    TwilightTimeText(w, sizeof w, t.twilightRise[i]);
    std::snprintf(v, sizeof v, ": %s", w);
    Text(v, c1, y);
    TwilightTimeText(v, sizeof v, t.twilightSet[i]);
    Text(v, c2, y);
  }
  SetDrawTextColor(text);
  SetBackColor(back);
  FontSet(font);
}

// The program's date and time moved by whole minutes, then the form redrawn.
void StepMinutes(int minutes) {
  int y = CurrentYear, mo = CurrentMonth, d = CurrentDay, h = CurrentHour, mi = CurrentMinute;
  AddMinutes(&y, &mo, &d, &h, &mi, minutes);
  SetCurrentDateTime(y, mo, d, h, mi, CurrentSecond);
  // The time chosen here is the program's: the other forms no longer take the
  // device clock's.
  Preferences.TimeUpdate = 1;
}

void ShowHelp() {
  ShowInfo("Display Day and Night shadow on earth.",
           "\x95 Use the Up and Down keys to change the date,\n"
           "\x95 Use the Left and Right keys to change the time or drag across the map.");
}

// InitTitle goes first: it closes a form still recorded open and makes this dialog the active one
// before the other controls are set up.
void InitControls(plat::WindowId dialog) {
  InitTitle(dialog, kCtlDayNightTitle, "Day&Night");  // the tab shows the text as it is
  InitButtonIcon(dialog, kCtlDayNightHelp, kBmpInfo, 1, kInfoKey);
  InitButtonIcon(dialog, kCtlDayNightClock, kBmpClock, 0, 0);
  InitButtonIcon(dialog, kCtlDayNightBack, kBmpDayNightBack, 0, 0);
  for (int id : {kCtlDayNightSite, kCtlDayNightLatitude, kCtlDayNightLongitude, kCtlDayNightDate, kCtlDayNightGmt,
                 kCtlDayNightTime, kCtlDayNightUt, kCtlDayNightLst, kCtlDayNightEquation, kCtlDayNightSunDec})
    InitField(dialog, id, 0);
}

// Must run while the dialog still has its controls. It also ends a drag and clears formDialog, so
// a later opening starts afresh.
void CloseControls(plat::WindowId dialog) {
  justOpened = 1;
  DayNightState.dragging = 0;
  for (int id : kControls) FreeControl(dialog, id);
  formDialog = 0;
}
}  // namespace

// The ends may come in either order and the larger one is left out: 5 and 2 draw rows 2, 3 and 4,
// and equal ends draw nothing.
void DrawVerticalRun(int x, int y1, int y2) {
  const int from = y1 < y2 ? y1 : y2, to = y1 < y2 ? y2 : y1;
  for (int y = from; y < to; ++y) DrawPixel(x, y);
}

// Composes the map on an offscreen surface, made and deleted within the call, then copies it to
// the target at x, y in one go, so that the half-drawn shadow is not seen. It also stores the Sun
// values that DayNightDrawInfo shows.
void DayNightDrawMap(int x, int y, int year, int month, int day, int hour, int minute, int second) {
  DayNightStateRecord& st = DayNightState;
  const int d = GetScreenDensity();
  const int width = 120 * d, height = 60 * d;
  if (st.mapSurface == nullptr) st.mapSurface = CreateOffscreenDIB(width, height, 16, 0);
  // Without a surface the Sun values are not worked out either and keep those of the previous
  // draw.
  if (st.mapSurface == nullptr) return;
  OffscreenWindow* screen = SetDrawTarget(st.mapSurface);
  const uint32_t previous = SetForeColor(NightLevel() > 0 ? NightFilterColor(kOceanColour, NightLevel()) : kOceanColour);
  const Rect all{0, 0, width, height};
  FillRectangle(&all, 0);
  DrawBitmap(d == 1 ? kBmpWorldMapSmall : kBmpWorldMap, 0, 0);

  // UT without a change of date: the Sun functions take any hour.
  st.utHours = static_cast<float>((minute - ObserverSite.GmtOffset) / 60.0 + second / 3600.0 + hour);
  st.hourAngle = static_cast<float>(SunHourAngleGreenwich(day, month, year, st.utHours));
  // The fraction is cut toward zero, so -12.7 becomes -12; the shadow, the Sun icon and the
  // declination field share this whole number.
  st.sunDeclination = static_cast<int32_t>(std::trunc(SunDeclinationLow(day, month, year, st.utHours)));
  st.equationOfTime = static_cast<float>(EquationOfTimeMinutes(day, month, year, st.utHours));
  // The Earth turns one degree in 4 minutes, so 16 minutes make 4 degrees.
  st.equationOfTimeDeg = st.equationOfTime / 4.0f;
  const int s = SubsolarColumnDegrees(st.hourAngle);

  SetForeColor(kBlack);
  // Static so that the storage can be reused from draw to draw, as a drag redraws at each move.
  static std::vector<ShadowRun> runs;
  TerminatorRuns(d, s, st.sunDeclination, st.dragging != 0, &runs);
  for (const ShadowRun& r : runs) {
    // The dragging flag goes into TerminatorRuns as well, so the runs and the way they are drawn
    // belong together. DayNightPenUp clears the flag and redraws, which leaves the resting form of
    // the shadow on the map.
    if (st.dragging) DrawLine(r.x, r.top, r.x, r.end);
    else DrawVerticalRun(r.x, r.top, r.end);
  }
  // The colour is put back while the surface is still the target, since that is where it was
  // changed.
  SetForeColor(previous);
  SetDrawTarget(screen);
  CopyOffscreenRect(st.mapSurface, screen, &all, x, y, 0);
  // Drawn after the copy, which would otherwise cover it. The map is 120 * d pixels for 360
  // degrees and 60 * d for 180, so a degree is d / 3 pixels either way and the equator lies at 30
  // * d. With d = 2, s = 90 and declination 23 the icon goes to column 60, row 60 - 15 = 45.
  DrawIconStrip(0, 0, x + s * d / 3, y + 30 * d - static_cast<int>(std::trunc(st.sunDeclination * d / 3.0 + 0.5)));
  DeleteOffscreen(st.mapSurface);
  st.mapSurface = nullptr;
}

void DayNightDrawInfo() {
  DayNightStateRecord& st = DayNightState;
  GetScreenSize(&st.screenWidth, &st.screenHeight);
  // The map comes first because it sets the equation of time and the declination that the last two
  // fields read.
  DayNightDrawMap(st.mapX, Sy(24), CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute,
                  CurrentSecond);
  char text[48], angle[32];
  SetField(kCtlDayNightSite, ObserverSite.Name);
  DMSToStr(angle, std::fabs(ObserverSite.Longitude), sizeof angle);
  // Negative longitudes are east. The letter carries the sign, so the angle itself is formatted
  // without it.
  std::snprintf(text, sizeof text, "%s%s", angle, ObserverSite.Longitude < 0 ? "E" : "W");
  SetField(kCtlDayNightLongitude, text);
  DMSToStr(angle, std::fabs(ObserverSite.Latitude), sizeof angle);
  std::snprintf(text, sizeof text, "%s%s", angle, ObserverSite.Latitude < 0 ? "S" : "N");
  SetField(kCtlDayNightLatitude, text);

  SetDateTimeFields();
  int y = CurrentYear, mo = CurrentMonth, d = CurrentDay, h = CurrentHour, mi = CurrentMinute;
  // Unlike utHours this wraps round the day: 00:30 with an offset of 60 shows 23:30. Copies are
  // moved, so the program's own date stays.
  AddMinutes(&y, &mo, &d, &h, &mi, -ObserverSite.GmtOffset);
  std::snprintf(text, sizeof text, "%02d:%02d", h, mi);
  SetField(kCtlDayNightUt, text);
  GmtOffsetText(text, sizeof text, ObserverSite.GmtOffset);
  SetField(kCtlDayNightGmt, text);
  const double lst = LocalSiderealTime(CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, 0,
                                       ObserverSite.Longitude, ObserverSite.GmtOffset);
  const int lh = static_cast<int>(std::trunc(lst));
  // Minutes are cut, not rounded: 13.75 hours give 13 and 825 - 780 = 45, shown as 13:45.
  std::snprintf(text, sizeof text, "%02d:%02d", lh, static_cast<int>(std::trunc(lst * 60.0 - lh * 60.0)));
  SetField(kCtlDayNightLst, text);

  EquationOfTimeText(text, sizeof text, st.equationOfTime);
  SetField(kCtlDayNightEquation, text);
  SunDeclinationText(text, sizeof text, st.sunDeclination);
  SetField(kCtlDayNightSunDec, text);

  // The block starts at Sy(213), so a screen no taller than Sy(240) goes without it.
  if (st.screenHeight > Sy(240)) DrawDayBlock();
}

// Back follows the change in height alone and Help the change in width alone; the other controls
// stay where they are.
void DayNightRelayout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  if (!LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy)) return;
  MoveControlBy(dialog, kCtlDayNightBack, 0, dy, 0, 0);
  MoveControlBy(dialog, kCtlDayNightHelp, dx, 0, 0, 0);
}

// Handed to PaintForm as the form's first drawing. mapX is set before it draws, since both the map
// and the InMap test depend on it.
void DayNightInit() {
  PushFormHistory(kFormDayNight);
  GetScreenSize(&DayNightState.screenWidth, &DayNightState.screenHeight);
  DayNightState.mapX = 0;
  DayNightDrawInfo();
}

// Returns 1 for an id it acted on and 0 for others, which DayNightFormProc passes on as its own
// result.
int DayNightHandleControl(int id) {
  switch (id) {
    case kCtlDayNightBack:
    case kCmdOk:
      ReturnToPreviousForm();
      return 1;
    case kCtlDayNightHelp:
      ShowHelp();
      return 1;
    case kCtlDayNightClock: {
      int y = 0, mo = 0, d = 0, h = 0, mi = 0, scratch = 0;
      GetLocalDateTime(&y, &mo, &d, &h, &mi, &scratch);
      // The device's seconds land in scratch and are dropped; CurrentSecond stays.
      SetCurrentDateTime(y, mo, d, h, mi, CurrentSecond);
      Preferences.TimeUpdate = 0;  // the program follows the device clock again
      DayNightOnForm(DayNightDrawInfo, true);
      return 1;
    }
  }
  return 0;
}

// Returns 1 when a drag starts, and 0 for a press off the map, which arms nothing.
int DayNightPenDown(int x, int y) {
  // Any press ends a drag whose lift the form never saw.
  DayNightState.dragging = 0;
  if (!InMap(x, y)) return 0;
  DayNightState.lastPenX = x;
  DayNightState.lastPenY = y;
  DayNightState.dragging = 1;
  // The lift comes back to the form even over a field or a button.
  if (formDialog != 0) plat::SetCapture(formDialog);
  return 1;
}

int DayNightPenMove(int x, int y) {
  // A move off the map leaves the last point alone, so on coming back the time jumps by the whole
  // distance from there.
  if (!InMap(x, y)) return 0;
  DayNightStateRecord& st = DayNightState;
  // 5 minutes a pixel; a drag to the left moves the time forward, as the
  // night side moves west.
  StepMinutes((st.lastPenX - x) * 5);
  st.lastPenX = x;
  st.lastPenY = y;
  DayNightOnForm(DayNightDrawInfo, false);
  return 1;
}

int DayNightPenUp(int x, int y) {
  // A lift anywhere ends the drag: left armed, a later press elsewhere and a
  // move into the map would step the time from this drag's last point.
  const bool wasDragging = DayNightState.dragging != 0;
  // Cleared before the redraw below, so the map is drawn in its resting form.
  DayNightState.dragging = 0;
  // The capture is released only if this form still holds it, so another window's is not taken
  // away.
  if (wasDragging && formDialog != 0 && plat::GetCapture() == formDialog) plat::ReleaseCapture();
  const bool inMap = InMap(x, y);
  if (inMap || wasDragging) DayNightOnForm(DayNightDrawInfo, false);
  return inMap ? 1 : 0;
}

// Up and Page Up go a day forward, Down and Page Down a day back; Right and Left move 15 minutes
// forward and back. Other keys return 0 and change nothing.
int DayNightKey(int virtualKey) {
  namespace key = plat::key;
  int days = 0, minutes = 0;
  switch (virtualKey) {
    case key::kUp:
    case key::kPageUp: days = 1; break;
    case key::kDown:
    case key::kPageDown: days = -1; break;
    case key::kRight: minutes = 15; break;
    case key::kLeft: minutes = -15; break;
    default: return 0;
  }
  KeyRepeat repeat(virtualKey);
  // The step is taken and drawn once before the repeat is asked, so even a short press moves the
  // date or time.
  do {
    if (days != 0) {
      int y = CurrentYear, mo = CurrentMonth, d = CurrentDay;
      AddDays(&y, &mo, &d, days);
      SetCurrentDateTime(y, mo, d, CurrentHour, CurrentMinute, CurrentSecond);
    } else {
      StepMinutes(minutes);
    }
    DayNightOnForm(DayNightDrawInfo, false);
  } while (repeat.Again());
  return 1;
}

intptr_t DayNightFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, "Day&&Night");
      // Set before the controls are built, so the form is already known to the drawing and pen
      // code.
      formDialog = dialog;
      InitControls(dialog);
      justOpened = 1;
      return 1;
    case msg::kPaint:
      if (justOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        // Moves the controls before PaintForm draws for the first time.
        DayNightRelayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, DayNightInit, &justOpened, ScaledY(22), 1);
      return 1;
    case msg::kEraseBackground: return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &activation, justOpened);
      return 0;
    case kMsgFieldTapped: {
      const int id = static_cast<int>(wparam);
      // Only the date and time fields open the chooser; a tap on another field is taken without
      // effect.
      if (id != kCtlDayNightDate && id != kCtlDayNightTime) return 1;
      int y = CurrentYear, mo = CurrentMonth, d = CurrentDay, h = CurrentHour, mi = CurrentMinute;
      int scratch = CurrentSecond;
      SelectDateTime(&y, &mo, &d, &h, &mi, &scratch);
      // The chooser works on copies, and its seconds are dropped in favour of CurrentSecond.
      SetCurrentDateTime(y, mo, d, h, mi, CurrentSecond);
      DayNightOnForm(
          [] {
            SetDateTimeFields();
            DayNightDrawInfo();
          },
          true);
      return 1;
    }
    case msg::kKeyDown: return DayNightKey(static_cast<int>(wparam));
    case msg::kLButtonDown: DayNightPenDown(plat::ParamX(lparam), plat::ParamY(lparam)); return 1;
    case msg::kMouseMove:
      // A move counts only in a drag that began on the map, so one that merely passes over it
      // leaves the time alone.
      if (DayNightState.dragging && (wparam & 1) != 0) DayNightPenMove(plat::ParamX(lparam), plat::ParamY(lparam));
      return 1;
    case msg::kLButtonUp:
      DayNightPenUp(plat::ParamX(lparam), plat::ParamY(lparam));
      return 1;
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      if (id == kCmdCloseForm) {
        // The controls are freed before CloseForm, while their dialog still exists.
        CloseControls(dialog);
        CloseForm(static_cast<int>(kFormDayNight));
        return 1;
      }
      return DayNightHandleControl(id);
    }
    case msg::kClose:
      CloseControls(dialog);
      return 0;
    case msg::kDestroy:
      // The late end of an earlier dialog must not clear the record of a newer one.
      if (formDialog == dialog) formDialog = 0;
      return 0;
  }
  return 0;
}
