/*
 * Takes a series of timed exposures by raising the handshake lines of a serial port, and shows the
 * progress on a dialog. CameraStartSeries reads the fields and begins the first shot; from then on
 * CameraTick, run by a 500 ms timer, ends each exposure, waits out the delay and begins the next.
 * CameraSeriesState holds the shots left and the shutter and running flags they share, while the
 * millisecond variables here decide when a step is due. The port is opened anew for each shot and
 * closed after it.
 */
#include "scope/camera_form.h"

#include <cstdio>

#include "compute/calendar.h"
#include "compute/number_text.h"
#include "ephemeris/civil_time.h"
#include "platform/color.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/scope_templates.h"
#include "scope/field_table.h"
#include "services/serial_port.h"
#include "services/datetime_form.h"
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
#include "shell/modal_dialogs.h"
#include "shell/popups.h"
#include "shell/title.h"

CameraSeriesStateRecord CameraSeriesState;

namespace {

constexpr char kTitle[] = "CameraControl";
constexpr plat::Color kInfoKey = plat::Rgb(0, 255, 0);
constexpr uint32_t kTimerId = 1;
constexpr uint32_t kTickMs = 500;
constexpr const char* kIsoRows[] = {"100", "200", "400", "800", "1600", "3200"};

constexpr FieldTableEntry kEntries[] = {
    {kCtlCameraShots, "Nb of Shots:", 4},        {kCtlCameraExposure, "Time in Sec:", 5},
    {kCtlCameraDelay, "Delay in Sec:", 5},       {kCtlCameraFilename, "Filename:", 32},
    {kCtlCameraDescription, "Description:", 250},
};
constexpr int kIdleButtons[] = {kCtlCameraStart, kCtlCameraOk, kCtlCameraSave, kCtlCameraDel, kCtlCameraClear};

// Zero while no dialog is open; drawing and timer calls are then skipped, but the series logic
// still works.
plat::WindowId formDialog = 0;
// Set while the dialog has not had its first paint; kPaint runs Layout only then.
int justOpened = 1;
ShellActivationRecord activation;
std::string statusText, countdownText;
bool statusDone = false;  // "All done" is shown and waits to be erased

// The shot's times in milliseconds: the exposure runs from the moment the
// lines rise, so the 3.5 s settle of the open is not counted in it.
uint32_t exposureEndMs = 0, nextShotMs = 0;
bool startTickPending = false;  // the tick that Start runs belongs to the shot just begun

CameraSeriesStateRecord& S() { return CameraSeriesState; }

// Seconds from a to b, rounded toward minus infinity.
int32_t SecondsBetween(uint32_t a, uint32_t b) {
  // From 0 to 1500 gives 1, and from 1500 to 0 gives -2. Callers that negate the result therefore
  // get the time left rounded up.
  const int64_t d = static_cast<int64_t>(b) - static_cast<int64_t>(a);
  return static_cast<int32_t>(d >= 0 ? d / 1000 : -((-d + 999) / 1000));
}

// x and width are unscaled units. The band is erased before drawing, so a shorter text leaves no
// tail of the longer one.
void DrawBand(int x, int width, const std::string& text) {
  if (!formDialog) return;
  SetDrawWindow(formDialog, plat::GetDC(formDialog));
  const Rect r{ScaledX(x), ScaledY(7), ScaledX(width), ScaledY(14)};
  DrawColoursScope colours(GetForeColor(), GetBackColor());
  EraseRect(&r, 0);
  if (!text.empty()) DrawChars(text.c_str(), static_cast<int>(text.size()), r.x, r.y);
}

void SetStatus(const std::string& text) {
  statusText = text;
  // Any other text, the empty one that erases it included, ends the wait.
  statusDone = text == "All done";
  DrawBand(100, 58, text);
}

void SetCountdown(const std::string& text) {
  countdownText = text;
  DrawBand(160, 40, text);
}

// Start, OK, Save, Del and Clear give way to Stop while a series runs.
void ShowIdleButtons(bool idle) {
  const plat::WindowId d = GetActiveForm();
  if (!d) return;
  for (int id : kIdleButtons) ShowControl(d, id, idle ? 1 : 0);
  ShowControl(d, kCtlCameraStop, idle ? 0 : 1);
}

// Writes the parsed number back, so the field shows what was understood from the typed text.
int ReadNumber(int id) {
  char text[20] = "";
  GetField(id, text, sizeof text);
  const int v = StrToInt(text);
  char out[16];
  std::snprintf(out, sizeof out, "%d", v);
  SetField(id, out);
  return v;
}

void ShowDate(const CivilTime& when, bool withSeconds) {
  char text[32];
  DateToStr(text, when.day, when.month, when.year, sizeof text);
  SetField(kCtlCameraDate, text);
  if (withSeconds)
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", when.hour, when.minute, when.second);
  else
    std::snprintf(text, sizeof text, "%02d:%02d", when.hour, when.minute);
  SetField(kCtlCameraTime, text);
}

void KillTick() {
  if (formDialog) plat::KillTimer(formDialog, kTimerId);
}

// The series stops where it stands (a shot could not be taken).
void AbandonSeries() {
  // Does not touch the port or shutterOpen: CameraStartShot calls it only where no exposure has
  // begun and any port it opened is closed again.
  KillTick();
  S().remainingShots = 0;
  S().seriesRunning = 0;
  ShowIdleButtons(true);
}

// Ends the exposure if one runs: the lines drop and the port closes, even
// while the mount keeps its connection.
void ReleaseShutter() {
  // Stop between two shots and OK with no series also come through here; without this test they
  // would close a port on which no exposure is running.
  if (!S().shutterOpen) return;
  CloseSerialPortNow();
  S().shutterOpen = 0;
}

}  // namespace

const std::string& CameraStatusText() { return statusText; }
const std::string& CameraCountdownText() { return countdownText; }

void CameraStartSeries() {
  // The series is stamped with the clock; the program's time follows it only
  // while it follows the clock: a time the user set stays.
  int y, mo, d, h, mi, sec;
  GetLocalDateTime(&y, &mo, &d, &h, &mi, &sec);
  if (Preferences.TimeUpdate == 0)
    CurrentYear = y, CurrentMonth = mo, CurrentDay = d, CurrentHour = h, CurrentMinute = mi, CurrentSecond = sec;
  ShowDate(CivilTime{y, mo, d, h, mi, sec}, false);
  CameraSeriesStateRecord& s = S();
  const int shots = ReadNumber(kCtlCameraShots);
  s.exposure = ReadNumber(kCtlCameraExposure);
  s.delay = ReadNumber(kCtlCameraDelay);
  if (s.exposure < 0) s.exposure = 0;
  if (s.delay < 0) s.delay = 0;
  if (shots < 1) return;  // starts nothing
  s.totalShots = shots;
  s.remainingShots = shots;
  CameraStartShot();
  // CameraStartShot returns nothing; a failure shows in remainingShots, which AbandonSeries sets
  // to 0.
  if (s.remainingShots < 1) return;  // the first shot could not be taken
  // The tick run here shows the countdown at once. The flag keeps it from ending the shot in the
  // same call: an exposure of 0 seconds is already due, and without the flag would not last until
  // the first timer tick.
  startTickPending = true;
  CameraTick();
  if (formDialog) plat::SetTimer(formDialog, kTimerId, kTickMs);
}

// Begins one exposure, for the first shot from CameraStartSeries and for later ones from
// CameraTick. The state is marked open and running only after the lines are up, so a failure on
// the way leaves nothing for ReleaseShutter to do.
void CameraStartShot() {
  CameraSeriesStateRecord& s = S();
  if (s.remainingShots < 1) return;
  if (Preferences.CameraPort < 0) {
    ShowInfo("No camera port selected.", "");
    AbandonSeries();
    return;
  }
  // Rows 0 and 1 both open port 1; higher rows are passed on as they are.
  const int row = Preferences.CameraPort <= 1 ? 1 : Preferences.CameraPort;
  // The open leaves DTR and RTS down through the 3.5 s settle.
  if (!OpenSerialPort(row, 9600)) {
    AbandonSeries();
    return;
  }
  if (!SetSerialFlags(0xD0) || !SerialHasModemLines()) {
    // Must be read before the close, which would make it false in every case. It separates a port
    // that lacks the lines from one that is no longer open, and only the first gets the message.
    const bool lines = IsSerialPortOpen();
    CloseSerialPortNow();
    if (lines) ShowInfo("The camera port has no handshake lines", "A camera cable needs DTR and RTS: use a serial port or a USB adapter with modem lines.");
    AbandonSeries();
    return;
  }
  const uint32_t raised = GetTicks();
  // Ticks that fell due during the open's settle are dropped: the ticks run
  // again from the moment the lines rose.
  if (formDialog) plat::SetTimer(formDialog, kTimerId, kTickMs);
  ShowIdleButtons(false);
  char text[32];
  // With 5 shots in all and 3 still to take, this is shot 5 - 3 + 1 = 3.
  std::snprintf(text, sizeof text, "Shot %d/%d", s.totalShots - s.remainingShots + 1, s.totalShots);
  SetStatus(text);
  s.shutterOpen = 1;
  s.seriesRunning = 1;
  s.shotStart = static_cast<int32_t>(raised / 1000);
  s.exposureEnd = s.shotStart + s.exposure;
  exposureEndMs = raised + static_cast<uint32_t>(s.exposure) * 1000u;
}

// Serves a finished exposure as well as Stop and OK. Those can arrive with remainingShots already
// 0, so the count goes to -1 and is set back to 0 below.
void CameraEndShot() {
  CameraSeriesStateRecord& s = S();
  s.remainingShots -= 1;
  if (s.remainingShots < 1) {
    s.remainingShots = 0;
    s.seriesRunning = 0;
    ShowIdleButtons(true);
  }
  ReleaseShutter();
}

// Takes at most one step per call: end the exposure, begin the next shot or update the wait. The
// countdown and the erasing of the last message follow whichever step was taken.
void CameraTick() {
  CameraSeriesStateRecord& s = S();
  const uint32_t nowMs = GetTicks();
  s.now = static_cast<int32_t>(nowMs / 1000);
  const bool firstTick = startTickPending;
  startTickPending = false;
  if (s.shutterOpen) {
    // Runs on every tick with the shutter open, so that a long exposure without user input does
    // not count as idle time.
    ResetIdleTimer();
    // At the first tick at or after the end: a late tick still ends it.
    if (!firstTick && static_cast<int32_t>(nowMs - exposureEndMs) >= 0) {
      CameraEndShot();
      if (s.remainingShots < 1) {
        SetStatus("All done");
      } else {
        // The delay counts from the tick that ended the shot, not from the planned end. With a
        // delay of 0 the next shot still waits for the next tick, as the other branch is not
        // entered in this one.
        nextShotMs = nowMs + static_cast<uint32_t>(s.delay) * 1000u;
        s.shotStart = s.now + s.delay;
      }
    }
  } else if (s.seriesRunning && s.remainingShots > 0) {
    if (static_cast<int32_t>(nowMs - nextShotMs) >= 0) {
      CameraStartShot();
    } else {
      char text[32];
      // With 1500 ms to go SecondsBetween gives -2, so the text is "Wait 2s".
      const int32_t wait = -SecondsBetween(nextShotMs, nowMs);  // rounded up
      std::snprintf(text, sizeof text, "Wait %ds", wait);
      SetStatus(text);
    }
  }
  // Reads the ticks again, because CameraStartShot may just have spent seconds opening the port
  // and set a new exposure end; nowMs would be too old and show too much time left.
  const int32_t left = -SecondsBetween(exposureEndMs, GetTicks());  // rounded up
  if (s.shutterOpen && left >= 0) {
    char text[16];
    std::snprintf(text, sizeof text, "%ds ", left);
    SetCountdown(text);
  } else {
    // Redraws only when there is text to remove, not on every tick.
    if (!countdownText.empty()) SetCountdown("");
    // "All done" stays about two seconds.
    if (statusDone && !s.seriesRunning && SecondsBetween(exposureEndMs, nowMs) >= 2) SetStatus("");
  }
}

void CameraHandleControl(int controlId) {
  CameraSeriesStateRecord& s = S();
  switch (controlId) {
    case kCtlCameraStart: CameraStartSeries(); break;
    case kCtlCameraStop:
      KillTick();
      // Zeroed before CameraEndShot, which then takes its last-shot path: the running flag drops
      // and the idle buttons return.
      s.remainingShots = 0;
      SetStatus("");
      CameraEndShot();
      SetStatus("");
      SetCountdown("");
      break;
    case kCtlCameraClear:
      s.remainingShots = 0;
      for (int id : {kCtlCameraShots, kCtlCameraExposure, kCtlCameraDelay, kCtlCameraDate, kCtlCameraTime,
                     kCtlCameraFilename, kCtlCameraDescription})
        SetField(id, "");
      SetPopupList(kCtlCameraIso, kCtlCameraIsoList, 0);
      break;
    case kCtlCameraOk:
    case kCmdOk:
      CameraEndShot();
      ReturnToPreviousForm();
      break;
    case kCtlCameraSave:
    case kCtlCameraDel:
      break;  // the shot log keeps no records
    case kCtlCameraInfo:
      ShowInfo("\x95 This assistant lets you control you Canon DSLR camera.\n\x95 To do this you need to build a "
               "dedicated cable",
               "\x95 The wiring plan is provided on Orvinelle web site.");
      break;
  }
}

void CameraFormClose(plat::WindowId dialog) {
  // The timer goes first, so no tick can begin a new shot while the form is taken down. KillTick
  // needs formDialog, which is why that is cleared last.
  KillTick();
  // Leaving by any way ends a running exposure and the series.
  if (S().shutterOpen) ReleaseShutter();
  S().remainingShots = 0;
  S().seriesRunning = 0;
  statusText.clear();
  countdownText.clear();
  statusDone = false;
  // These are the controls that kInitDialog sets up with the Init functions; one added there needs
  // its id here too.
  for (int id : {kCtlCameraTitle, kCtlCameraInfo, kCtlCameraSetupLabel, kCtlCameraInfoLabel, kCtlCameraShots,
                 kCtlCameraExposure, kCtlCameraDelay, kCtlCameraIso, kCtlCameraDate, kCtlCameraTime,
                 kCtlCameraFilename, kCtlCameraDescription, kCtlCameraLog})
    FreeControl(dialog, id);
  justOpened = 1;
  if (formDialog == dialog) formDialog = 0;
}

namespace {

// Fits the controls to the real client size: the bottom row moves down, Save and Del also move
// right, the log widens and the description grows both ways. The moves are relative, so kPaint
// calls this only while justOpened is set.
void Layout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  if (LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy)) {
    if (dy)
      for (int id : {kCtlCameraOk, kCtlCameraStart, kCtlCameraStop, kCtlCameraClear})
        MoveControlBy(dialog, id, 0, dy, 0, 0);
    if (dx || dy)
      for (int id : {kCtlCameraSave, kCtlCameraDel}) MoveControlBy(dialog, id, dx, dy, 0, 0);
    if (dx) {
      MoveControlBy(dialog, kCtlCameraInfo, dx, 0, 0, 0);
      MoveControlBy(dialog, kCtlCameraLog, 0, 0, dx, 0);
    }
    if (dx || dy) MoveControlBy(dialog, kCtlCameraDescription, 0, 0, dx, dy);
  }
  ShowIdleButtons(!S().seriesRunning);
  ShowControl(dialog, kCtlCameraDescription, 1);
}

void FirstPaint() { PushFormHistory(kFormCameraControl); }

void EditDateTime() {
  // A year of 0 means that the program's time has no value yet, so the picker starts from the
  // device clock.
  if (CurrentYear == 0)
    GetLocalDateTime(&CurrentYear, &CurrentMonth, &CurrentDay, &CurrentHour, &CurrentMinute, &CurrentSecond);
  SelectDateTime(&CurrentYear, &CurrentMonth, &CurrentDay, &CurrentHour, &CurrentMinute, &CurrentSecond);
  // Here the seconds are shown, while CameraStartSeries stamps the series with hours and minutes
  // only.
  ShowDate(CivilTime{CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond}, true);
}

}  // namespace

// Routes the dialog's messages: set-up and first layout, the ticks, taps on fields, buttons and
// closing. The timer and command cases pass straight on to CameraTick and CameraHandleControl,
// which hold the series logic.
intptr_t CameraControlFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, kTitle);
      InitTitle(dialog, kCtlCameraTitle, kTitle);
      formDialog = dialog;
      InitButtonIcon(dialog, kCtlCameraInfo, kBmpInfo, 1, kInfoKey);
      InitLabel(dialog, kCtlCameraSetupLabel);
      InitLabel(dialog, kCtlCameraInfoLabel);
      // The 6 here and in InitPopup is the number of entries in kIsoRows; change all three
      // together.
      SetListChoices(plat::GetDialogItem(dialog, kCtlCameraIsoList), kIsoRows, 6);
      InitPopup(dialog, kCtlCameraIso, kCtlCameraIsoList, 6, -1, 0);
      InitFieldTable(dialog, kEntries);
      InitField(dialog, kCtlCameraDate, 0);
      InitField(dialog, kCtlCameraTime, 0);
      InitList(dialog, kCtlCameraLog, 0, -1, 1);
      justOpened = 1;
      return 1;
    case msg::kPaint:
      if (justOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        Layout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, FirstPaint, &justOpened, ScaledY(22), 1);
      return 1;
    case msg::kEraseBackground:
      // Claims the erase as done, which leaves the whole surface to kPaint and avoids a flash of
      // background.
      return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &activation, justOpened);
      return 0;
    case msg::kTimer:
      if (wparam == kTimerId) CameraTick();
      return 1;
    case kMsgFieldTapped: {
      const int id = static_cast<int>(wparam);
      // Date and time open the picker, since they have no entry in kEntries; the other fields are
      // edited by that table.
      if (id == kCtlCameraDate || id == kCtlCameraTime) {
        EditDateTime();
        return 1;
      }
      EditTappedField(dialog, id, kEntries);
      return 1;
    }
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      if (id == kCmdCloseForm) {
        // Ends the exposure and frees the controls while the dialog still exists, before
        // CloseForm.
        CameraFormClose(dialog);
        CloseForm(static_cast<int>(kFormCameraControl));
        return 1;
      }
      CameraHandleControl(id);
      return 1;
    }
    case msg::kClose:
      CameraFormClose(dialog);
      return 0;
    case msg::kDestroy:
      // Only the dialog that is still current clears the variable, so a late destroy of an older
      // one cannot cut off a newer form.
      if (formDialog == dialog) {
        KillTick();
        formDialog = 0;
      }
      return 0;
  }
  return 0;
}
