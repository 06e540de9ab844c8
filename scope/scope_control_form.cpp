#include "scope/scope_control_form.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "skyview/chart_scope.h"
#include "compute/altaz.h"
#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "platform/color.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/scope_control_template.h"
#include "scope/dispatcher.h"
#include "scope/encoder_panel.h"
#include "scope/encoders.h"
#include "scope/poll_guard.h"
#include "scope/scope_forms.h"
#include "scope/scope_star_field.h"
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
#include "shell/popups.h"
#include "shell/title.h"

ScopeControlStateRecord ScopeControlState;

namespace {

constexpr char kScopeControlTitle[] = "ScopeControl";
constexpr uint32_t kScopeControlTimerId = 1;
constexpr uint32_t kTimerMs = 600;
// Wakes the follow loop, which waits for messages between polls, four times
// a second: the position and the goto's progress are seen as they change.
constexpr uint32_t kFollowTimerId = 2;
constexpr uint32_t kFollowWakeMs = 250;
constexpr int kTakahashiDrive = 14;
constexpr const char* kRateRows[] = {"Fast", "Find", "Center", "Guide"};
constexpr const char* kRefreshRows[] = {"Real Time", " 1/4s", " 1/2s", " 1s", " 2s", " 3s", " 4s"};
// By MoveDirection: north, south, east, west.
constexpr int kPressedPad[] = {kBmpScopePadNorth, kBmpScopePadSouth, kBmpScopePadEast, kBmpScopePadWest};
// The pad's pictures leave their white background out, so that the night
// filter does not turn it into a red block.
constexpr plat::Color kPadKey = plat::Rgb(255, 255, 255);
// The follow loop ends once the position has stayed put this long, over two
// polls at least: a slow axis or a coarse reading can repeat one position
// between two polls in the middle of a slew.
constexpr uint32_t kSettledMs = 1000;
// Posted by the first paint: the follow loop starts once the form is drawn,
// never inside a paint.
constexpr uint32_t kMsgFollow = plat::msg::kUser + 1;

plat::WindowId scopeControlFormDialog = 0;
int scopeControlJustOpened = 1;
ShellActivationRecord scopeControlActivation;
bool moveByKey = false;
bool following = false;    // WatchScopeMotion runs
bool okAfterLoop = false;  // the shell's OK came while it ran
// A held key's move failed and was said while the key was down: its
// repeats start nothing until the key is seen up.
bool keyHeldAfterFailure = false;
OffscreenWindow* statusSurface = nullptr;  // the star field's, until the form closes
// The goto the follow loop watches, shown beside the position meanwhile.
GotoTargetRecord followedTarget;

ScopeControlStateRecord& ScopeControlS() { return ScopeControlState; }

bool Stopped() { return plat::QuitPosted() || !plat::RunFailure().empty(); }

// The program is ending, or its window's close (a signal, the window
// manager) waits in the queue.
bool EndRequested() {
  plat::Message m;
  return Stopped() || plat::PeekMessage(m, 0, plat::msg::kClose, plat::msg::kClose, false);
}

void MeasureScreen() {
  if (ScopeControlS().ScreenWidth <= 0 || ScopeControlS().ScreenHeight <= 0) GetScreenSize(&ScopeControlS().ScreenWidth, &ScopeControlS().ScreenHeight);
}

// The bottom of the status area: the screen less the menu-bar allowance, so
// that the rows and the pad stay clear of the Ok and Stop row.
int StatusBottom() { return ScopeControlS().ScreenHeight - MenuBarAllowance(); }

void DrawPad(int bitmap) {
  const int x = ScopeControlS().ScreenWidth - ScaledX(85);
  const int y = StatusBottom() + ScaledY(24) - ScaledY(105);
  const Rect r{x, y, ScaledX(80), ScaledY(52)};
  EraseRect(&r, 0);
  DrawBitmapTransparent(bitmap, x, y, kPadKey);
}

void DrawToWindow(plat::WindowId w) {
  if (w) SetDrawWindow(w, plat::GetDC(w));
}

// Shows or hides a button at once, also inside the loops, which paint
// nothing themselves; drawing then goes on on the form.
void ShowButton(int id, bool show) {
  const plat::WindowId c = plat::GetDialogItem(scopeControlFormDialog, id);
  if (!c) return;
  if (show) {
    plat::ShowWindow(c, true);
    plat::UpdateWindow(c);
  } else if (plat::ShowWindow(c, false)) {
    const plat::Rect r = plat::GetWindowRect(c);
    const plat::Point p = plat::ScreenToClient(scopeControlFormDialog, {r.left, r.top});
    plat::DC dc = plat::GetDC(scopeControlFormDialog);
    dc.FillRect(plat::Rect::FromSize(p.x, p.y, r.width(), r.height()), GetBackColor());
  }
  DrawToWindow(scopeControlFormDialog);
}

// The controls the layout showed, painted now: the loop takes their paint
// messages without dispatching them.
void PaintShownControls() {
  for (int id : {kCtlScopeSlewLabel, kCtlScopeRate, kCtlScopeRefresh}) {
    const plat::WindowId c = plat::GetDialogItem(scopeControlFormDialog, id);
    if (c && plat::IsWindowVisible(c)) RedrawControl(scopeControlFormDialog, id);
  }
  DrawToWindow(scopeControlFormDialog);
}

bool OnStop(int x, int y) {
  const plat::WindowId c = plat::GetDialogItem(scopeControlFormDialog, kCtlScopeStop);
  if (!c || !plat::IsWindowVisible(c)) return false;
  const plat::Rect r = plat::GetWindowRect(c);
  const plat::Point p = plat::ScreenToClient(scopeControlFormDialog, {r.left, r.top});
  return plat::Rect::FromSize(p.x, p.y, r.width(), r.height()).contains({x, y});
}

bool PollDue(uint32_t now) { return ScopeControlS().NextPoll == 0 || static_cast<int32_t>(now - ScopeControlS().NextPoll) >= 0; }

void ScopeControlText(const char* text, int x, int y) {
  DrawTextAtCurrentFont(text, static_cast<int>(std::strlen(text)), ScaledX(x), y);
}

// A box over the form (a failed poll, a failing encoder box): the form is
// kept as it stands first, and once the box is answered it is drawn again
// whole from what was kept, before anything draws on it or keeps it again:
// nothing of the box stays behind.
template <typename Say>
void SayOverForm(Say say) {
  if (!scopeControlFormDialog) {
    say();
    return;
  }
  DrawToWindow(scopeControlFormDialog);
  SaveFormOffscreen();
  say();
  // The box's loop may have closed the form (the program's Quit).
  if (!scopeControlFormDialog) return;
  plat::InvalidateRect(scopeControlFormDialog, nullptr, false);
  plat::UpdateWindow(scopeControlFormDialog);
  DrawToWindow(scopeControlFormDialog);
}

void SayPollFailure() { SayOverForm(ReportScopePollFailure); }

void SayEncoderPanelFailure() {
  if (EncoderPanelFailureWaits()) SayOverForm(ReportEncoderPanelFailure);
}

// The move of a direction while held: an arrow or page key (byKey), else the
// stylus. Every path out stops the move, also when every poll fails. On this
// form the pad shows the pressed arrow and the rows each position read; for
// the chart (onChart) nothing of the form is drawn: each position read goes
// to show, and a failure ends the chart's following, left for the chart to
// say (ReportScopePollFailure).
void HeldMove(int direction, int pressedPad, bool byKey, bool onChart = false, ScopeMoveView show = nullptr) {
  MeasureScreen();
  if (!onChart) DrawPad(pressedPad);
  // A move the mount did not take ends here: nothing is polled or sent
  // again for this hold.
  bool gaveUp = !ScopeStartMove(direction);
  ScopeControlS().NextPoll = 0;
  const auto held = [byKey] { return byKey ? ArrowKeyDown() : (plat::IsKeyDown(plat::key::kLeftButton) ? 1 : 0); };
  const int noted = held();
  const bool resend = Preferences.ScopeDrive == kTakahashiDrive;
  while (!gaveUp && noted && !Stopped() && held() == noted) {
    const uint32_t now = GetTicks();
    if (PollDue(now)) {
      ScopeControlS().NextPoll = now + static_cast<uint32_t>(ScopeControlS().PollPeriodMs);
      double ra = 0, dec = 0;
      const int read = ScopePollPosition(&ra, &dec);
      if (read == 1) {
        ScopeControlS().ScopeRa = ra;
        ScopeControlS().ScopeDec = dec;
      }
      if (!onChart) {
        DrawScopeStatus(ScopeControlS().ScopeRa, ScopeControlS().ScopeDec, read == 1);
        DrawPad(pressedPad);
      } else if (read == 1 && show) {
        show(ScopeReading{ra, dec, ScopeReadingFrame()});
      }
      gaveUp = read == 0 && ScopePollGivesUp();
      if (gaveUp) break;
      // The Takahashi mount stops a move that is not repeated.
      if (resend && !ScopeStartMove(direction)) {
        gaveUp = true;
        break;
      }
    }
    // Input and time reach the key state only while messages are looked at;
    // what comes meanwhile has no effect.
    plat::Message m;
    plat::PeekMessage(m, 0, plat::msg::kKeyFirst, plat::msg::kKeyLast, true);
    plat::PeekMessage(m, 0, plat::msg::kMouseFirst, plat::msg::kMouseLast, true);
    plat::PeekMessage(m, 0, plat::msg::kTimer, plat::msg::kTimer, true);
    plat::PeekMessage(m, 0, plat::msg::kPaint, plat::msg::kPaint, true);
  }
  // After a failure, or when the program is asked to end (the key reads up
  // then), the stop asks for no reply and nothing is said. Otherwise a stop
  // the mount does not take is a failure too.
  if (gaveUp || EndRequested())
    ScopeStopWithoutWaiting();
  else
    gaveUp = !ScopeStopMove(direction);
  if (!onChart) DrawPad(kBmpScopePad);
  FlushKeyEvents();
  if (!gaveUp || EndRequested()) return;
  if (onChart) {
    // As the chart's own tick: the following ends; the chart says why once
    // its drawing is over.
    ScopeTracking = 0;
    ScopeDisconnect();
    return;
  }
  SayPollFailure();
  // The key may still be down once the box is answered: its repeats are the
  // same hold, not a new try.
  if (byKey) keyHeldAfterFailure = ArrowKeyDown() != 0;
}

void ChartMove(int direction, ScopeMoveView show) {
  const bool byKey = moveByKey;
  moveByKey = false;
  // The user acts: the mount is polled again.
  ResumeScopePolling();
  DrawToWindow(GetActiveForm());
  HeldMove(direction, kPressedPad[direction], byKey, /*onChart=*/true, show);
}

// The line at the bottom of the star field, just above the position rows,
// where the follow loop shows the goto's target.
Rect TargetLine() {
  const int fieldBottom = ScaledY(24) + StatusBottom() - ScaledY(107);
  return Rect{0, fieldBottom - ScaledY(14), ScopeControlS().ScreenWidth, ScaledY(14)};
}

// While the follow loop watches a goto: "Target" and the goto's place.
void DrawGotoTarget() {
  char ra[32], dec[32], text[96];
  HMSToStr(ra, followedTarget.ra, sizeof ra);
  DMSToStr(dec, followedTarget.dec, sizeof dec);
  std::snprintf(text, sizeof text, "Target %s %s", ra, dec);
  DrawColoursScope colours(GetForeColor(), GetBackColor());
  const int previous = FontSet(0);
  const Rect line = TargetLine();
  EraseRect(&line, 0);
  ScopeControlText(text, 5, line.y);
  if (*followedTarget.note) {
    // The line above: the goto is to the place now, not at the time shown.
    const Rect above{line.x, line.y - line.height, line.width, line.height};
    EraseRect(&above, 0);
    ScopeControlText(followedTarget.note, 5, above.y);
  }
  FontSet(previous);
}

// A popup's choice: the form is erased, the handler runs, and the picture
// is saved again.
template <typename Handler>
void PopupChosen(Handler handler) {
  if (!scopeControlFormDialog) return;
  DrawToWindow(scopeControlFormDialog);
  EraseWindow(scopeControlFormDialog);
  handler();
  DrawToWindow(scopeControlFormDialog);
  if (!IsEncoderDrive()) DrawPad(kBmpScopePad);
  plat::DC dc = plat::GetDC(scopeControlFormDialog);
  DrawTitleUnderline(scopeControlFormDialog, dc);
  SaveFormOffscreen();
}

}  // namespace

void ScopeControlLayout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  if (LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy)) {
    if (dy)
      for (int id : {kCtlScopeOk, kCtlScopeStop}) MoveControlBy(dialog, id, 0, dy, 0, 0);
    if (dx || dy)
      for (int id : {kCtlScopeSlewLabel, kCtlScopeRate}) MoveControlBy(dialog, id, dx, dy, 0, 0);
  }
  ShowControl(dialog, kCtlScopeOk, 1);
  ShowControl(dialog, kCtlScopeStop, 1);
  if (IsEncoderDrive()) {
    ShowControl(dialog, kCtlScopeRefresh, 1);
  } else {
    ShowControl(dialog, kCtlScopeSlewLabel, 1);
    ShowControl(dialog, kCtlScopeRate, 1);
  }
}

void ScopeControlInit() {
  PushFormHistory(kFormScopeControl);
  ScopeTracking = 1;
  GetScreenSize(&ScopeControlS().ScreenWidth, &ScopeControlS().ScreenHeight);
  // An encoder box: the timer draws its panel.
  if (IsEncoderDrive()) return;
  ScopeControlS().PollPeriodMs = Preferences.ScopeDrive == kTakahashiDrive ? TickRate() * 2 : TickRate() / 8;
  ScopeSetSlewRate(ScopeControlS().RateRow);
  SetPopupList(kCtlScopeRate, kCtlScopeRateList, ScopeControlS().RateRow);
  DrawPad(kBmpScopePad);
  if (scopeControlFormDialog) plat::PostMessage(scopeControlFormDialog, kMsgFollow);
}

void WatchScopeMotion() {
  const plat::WindowId dialog = scopeControlFormDialog;
  if (!dialog) return;
  following = true;
  okAfterLoop = false;
  ShowButton(kCtlScopeOk, false);
  ShowButton(kCtlScopeStop, true);
  PaintShownControls();
  FlushKeyEvents();
  ScopeControlS().NextPoll = 0;
  followedTarget = LastGotoTarget;
  LastGotoTarget.pending = false;
  plat::SetTimer(dialog, kFollowTimerId, std::max(kFollowWakeMs, static_cast<uint32_t>(ScopeControlS().PollPeriodMs)));
  // Stylus messages come to the form, in its coordinates: a tap on Stop is
  // seen here, since nothing is dispatched while the loop runs.
  plat::SetCapture(dialog);
  bool polled = false;
  bool failed = false;
  int stillPolls = 0;
  uint32_t stillSince = 0;
  while (!Stopped() && scopeControlFormDialog == dialog && !okAfterLoop) {
    const uint32_t now = GetTicks();
    if (PollDue(now)) {
      ScopeControlS().NextPoll = now + static_cast<uint32_t>(ScopeControlS().PollPeriodMs);
      double ra = 0, dec = 0;
      const int read = ScopePollPosition(&ra, &dec);
      if (read != 1) {
        failed = read == 0;
        break;
      }
      if (polled && ra == ScopeControlS().ScopeRa && dec == ScopeControlS().ScopeDec) {
        ++stillPolls;
      } else {
        stillPolls = 1;
        stillSince = now;
      }
      polled = true;
      ScopeControlS().ScopeRa = ra;
      ScopeControlS().ScopeDec = dec;
      DrawScopeStatus(ra, dec);
      DrawPad(kBmpScopePad);
      if (stillPolls >= 2 && now - stillSince >= kSettledMs) break;
    }
    PenEvent event;
    GetNextEvent(&event);
    const bool stop = event.type == kPenEventKey ||
                      (event.type == kPenEventCommand && event.commandId == kCtlScopeStop &&
                       GetCurrentFormId() == kFormScopeControl) ||
                      (event.type == kPenEventDown && OnStop(event.x, event.y));
    if (stop) {
      ScopeStopAll();
      break;
    }
    // The program's Quit is handed back
    // to the main window; the loop ends.
    if (event.type == kPenEventCommand && event.commandId == kCmdQuit && plat::GetMainWindow()) {
      plat::PostMessage(plat::GetMainWindow(), plat::msg::kCommand, plat::MakeCommandParam(event.commandId));
      ScopeStopWithoutWaiting();
      break;
    }
  }
  if (okAfterLoop) ScopeStopWithoutWaiting();
  if (plat::GetCapture() == dialog) plat::ReleaseCapture();
  plat::KillTimer(dialog, kFollowTimerId);
  following = false;
  const bool showedTarget = followedTarget.pending, showedNote = *followedTarget.note != 0;
  followedTarget = {};
  if (scopeControlFormDialog != dialog) return;
  // The target leaves with the loop.
  if (showedTarget) {
    const Rect line = TargetLine();
    const Rect lines{line.x, showedNote ? line.y - line.height : line.y, line.width,
                     showedNote ? 2 * line.height : line.height};
    EraseRect(&lines, 0);
    if (polled) DrawScopeStatus(ScopeControlS().ScopeRa, ScopeControlS().ScopeDec);
  }
  ShowButton(kCtlScopeOk, true);
  ShowButton(kCtlScopeStop, false);
  PaintShownControls();
  // A failed poll ends the loop and is said once; the form stays usable.
  if (failed) {
    DrawScopeStatus(ScopeControlS().ScopeRa, ScopeControlS().ScopeDec, 0);
    SayPollFailure();
  }
}

void ScopeControlKey(int key) {
  int direction = -1;
  switch (key) {
    case plat::key::kUp:
    case plat::key::kPageDown: direction = 0; break;
    case plat::key::kDown:
    case plat::key::kPageUp: direction = 1; break;
    case plat::key::kRight: direction = 2; break;
    case plat::key::kLeft: direction = 3; break;
    default: return;
  }
  if (!scopeControlFormDialog) return;
  if (keyHeldAfterFailure && ArrowKeyDown()) return;
  keyHeldAfterFailure = false;
  ResumeScopePolling();
  DrawToWindow(scopeControlFormDialog);
  MoveWhileKeyHeld(direction, kPressedPad[direction]);
  SaveFormOffscreen();
}

void MoveWhileKeyHeld(int direction, int pressedPad) { HeldMove(direction, pressedPad, true); }

void ScopeControlButton(int controlId, int /*list*/) {
  switch (controlId) {
    case kCtlScopeOk: ScopeControlOk(); break;
    case kCtlScopeStop:
      ScopeStopAll();
      ResumeScopePolling();
      break;
    case kCmdOk: ScopeControlOk(); break;
    case kCtlScopeRate:
      PopupChosen([] {
        const int row = GetListSelection(kCtlScopeRateList);
        if (row < 0 || row > 3) return;
        ScopeControlS().RateRow = row;
        SetPopupList(kCtlScopeRate, kCtlScopeRateList, row);
        ScopeSetSlewRate(row);
        ResumeScopePolling();
      });
      break;
    case kCtlScopeRefresh:
      PopupChosen([] {
        SetEncoderRefreshRate();
        DrawColoursScope colours(GetForeColor(), GetBackColor());
        if (IsEncoderDrive()) DrawEncoderPanel();
      });
      SayEncoderPanelFailure();
      break;
  }
}

void ScopeControlOk() {
  ScopeStopWithoutWaiting();
  ScopeDisconnect();
  ScopeTracking = 0;
  FlushPenEvents();
  ReturnToPreviousForm();
}

void ScopeControlClose(plat::WindowId dialog) {
  FreeScopeStarFieldSurface(&statusSurface);
  FlushPenEvents();
  // Closing waits on no reply and says nothing of the mount.
  ScopeStopWithoutWaiting();
  ScopeDisconnect();
  keyHeldAfterFailure = false;
  plat::KillTimer(dialog, kScopeControlTimerId);
  scopeControlJustOpened = 1;
  for (int id : {kCtlScopeTitle, kCtlScopeRate, kCtlScopeRefresh, kCtlScopeSlewLabel}) FreeControl(dialog, id);
  if (scopeControlFormDialog == dialog) scopeControlFormDialog = 0;
}

void ScopeControlTimer() {
  // A box of a failed poll is up: its loop dispatched this tick.
  if (!scopeControlFormDialog || Preferences.ScopeDrive == 0 || PollUnderWay()) return;
  DrawToWindow(scopeControlFormDialog);
  bool giveUp = false;
  if (IsEncoderDrive()) {
    DrawColoursScope colours(GetForeColor(), GetBackColor());
    DrawEncoderPanel();
  } else {
    double ra = 0, dec = 0;
    const int read = ScopePollPosition(&ra, &dec);
    if (read < 0) return;
    if (read) {
      ScopeControlS().ScopeRa = ra;
      ScopeControlS().ScopeDec = dec;
    }
    // A failed reading shows "--"; the field stays around the last good one.
    DrawScopeStatus(ScopeControlS().ScopeRa, ScopeControlS().ScopeDec, read);
    giveUp = !read && ScopePollGivesUp();
  }
  SaveFormOffscreen();
  SayEncoderPanelFailure();
  if (giveUp) SayPollFailure();
}

void DrawScopeStatus(double ra, double dec, int read) {
  MeasureScreen();
  // The mount stands where it points now: its Az/Alt at the device clock,
  // whatever date and time the program shows (a time set by hand stays).
  int year, month, day, hour, minute, second;
  GetLocalDateTime(&year, &month, &day, &hour, &minute, &second);
  const double lst =
      LocalSiderealTime(year, month, day, hour, minute, second, ObserverSite.Longitude, ObserverSite.GmtOffset);
  const double az = AzimuthDeg(lst, ra, dec, ObserverSite.Latitude);
  const double alt = AltitudeDeg(lst, ra, dec, ObserverSite.Latitude);

  DrawColoursScope colours(GetForeColor(), GetBackColor());
  const int top = StatusBottom() - ScaledY(81);
  const int previous = FontSet(0);
  // The four rows, labels and values, the last one's descenders too: text
  // drawn over itself thickens.
  const Rect rows{0, top, ScaledX(150), std::max(ScaledY(55), ScaledY(42) + CharsHeight())};
  EraseRect(&rows, 0);
  char text[64];
  struct Row {
    const char* label;
    int dy;  // design pixels below the first row
  };
  static constexpr Row kRows[] = {{"Scope RA", 0}, {"Scope Dec", 13}, {"Scope Az", 29}, {"Scope Alt", 42}};
  for (int i = 0; i < 4; ++i) {
    const int y = top + ScaledY(kRows[i].dy);
    ScopeControlText(kRows[i].label, 5, y);
    ScopeControlText(":", 75, y);
    if (!read) {
      ScopeControlText("--", 80, y);
      continue;
    }
    if (i == 0) HMSToStr(text, ra, sizeof text);
    if (i == 1) DMSToStr(text, dec, sizeof text);
    if (i == 2) DMSToStr(text, az, sizeof text);
    if (i == 3) DMSToStr(text, alt, sizeof text);
    ScopeControlText(text, 80, y);
  }
  FontSet(previous);
  // The star field above the rows: from y 24 down to 2 pixels above them,
  // centred on the position, which is marked.
  ScopeStarFieldRequest field;
  field.raHours = ra;
  field.decDeg = dec;
  field.frame = ScopeReadingFrame();  // the mount's place, not a catalogue's
  field.atDeviceClock = true;
  field.typeIndex = 1;
  field.hideCompass = 0;
  field.zoom = 4;
  field.rect = {0, ScaledY(24), ScopeControlS().ScreenWidth, StatusBottom() - ScaledY(107)};
  DrawScopeStarField(field, &statusSurface);
  if (followedTarget.pending) DrawGotoTarget();
}

void SetScopeMoveByKey() { moveByKey = true; }
void ScopeMoveNorthWhileHeld(ScopeMoveView show) { ChartMove(0, show); }
void ScopeMoveSouthWhileHeld(ScopeMoveView show) { ChartMove(1, show); }
void ScopeMoveEastWhileHeld(ScopeMoveView show) { ChartMove(2, show); }
void ScopeMoveWestWhileHeld(ScopeMoveView show) { ChartMove(3, show); }

intptr_t ScopeControlFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog: {
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, kScopeControlTitle);
      InitTitle(dialog, kCtlScopeTitle, kScopeControlTitle);
      scopeControlFormDialog = dialog;
      // Each row goes to the top: added last to first.
      for (int i = static_cast<int>(std::size(kRefreshRows)) - 1; i >= 0; --i)
        AddListItem(dialog, kCtlScopeRefreshList, kRefreshRows[i]);
      InitPopup(dialog, kCtlScopeRefresh, kCtlScopeRefreshList, -1, -1, -1);
      for (int i = static_cast<int>(std::size(kRateRows)) - 1; i >= 0; --i)
        AddListItem(dialog, kCtlScopeRateList, kRateRows[i]);
      InitPopup(dialog, kCtlScopeRate, kCtlScopeRateList, -1, -1, ScopeControlS().RateRow);
      InitLabel(dialog, kCtlScopeSlewLabel);
      ResumeScopePolling();
      ResumeEncoderPanel();
      plat::SetTimer(dialog, kScopeControlTimerId, kTimerMs);
      scopeControlJustOpened = 1;
      return 1;
    }
    case msg::kPaint:
      if (scopeControlJustOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        ScopeControlLayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, ScopeControlInit, &scopeControlJustOpened, ScaledY(22), 1);
      return 1;
    case kMsgFollow:
      if (scopeControlFormDialog != dialog || following) return 1;
      DrawToWindow(dialog);
      WatchScopeMotion();
      // The shell's OK during the follow loop: the loop stopped the mount;
      // the form leaves now that the loop is over.
      if (okAfterLoop && scopeControlFormDialog == dialog) {
        okAfterLoop = false;
        plat::PostMessage(dialog, msg::kCommand, plat::MakeCommandParam(kCmdOk));
      }
      SaveFormOffscreen();
      return 1;
    case msg::kEraseBackground:
      return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &scopeControlActivation, scopeControlJustOpened);
      return 0;
    case msg::kTimer:
      if (wparam == kScopeControlTimerId) ScopeControlTimer();
      return 1;
    case msg::kKeyDown:
      ScopeControlKey(static_cast<int>(wparam));
      return 1;
    case msg::kKeyUp:
      keyHeldAfterFailure = false;
      return 0;
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      if (id == kCmdCloseForm) {
        ScopeControlClose(dialog);
        CloseForm(static_cast<int>(kFormScopeControl));
        return 1;
      }
      if (following && id == kCmdOk) {
        okAfterLoop = true;
        return 1;
      }
      ScopeControlButton(id, plat::CommandCode(wparam));
      return 1;
    }
    case msg::kClose:
      ScopeControlClose(dialog);
      return 0;
    case msg::kDestroy:
      if (scopeControlFormDialog == dialog) {
        plat::KillTimer(dialog, kScopeControlTimerId);
        scopeControlFormDialog = 0;
      }
      return 0;
  }
  return 0;
}
