/*
 * Runs the night graph form: its window procedure turns messages into changes of TwilightState,
 * then redraws the graph or moves its cursor. The first paint goes through TwilightFormOpen, which
 * settles the start month and the object before TwilightRedraw; later choices change the state and
 * call RedrawWithRule. TwilightState outlives the window, while the dialog id, the pen fields and
 * the just-opened flag serve one opening. Drawing outside a paint needs SetDrawWindow first and
 * SaveFormOffscreen last, so that the kept picture matches the screen.
 */
#include "skyevents/twilight_form.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "services/night_graph.h"
#include "catalog/named_lists.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "catalog/selected_object.h"
#include "compute/number_text.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/day_night_templates.h"
#include "resources/ids.h"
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
#include "skyevents/skyevents_forms.h"

TwilightStateRecord TwilightState;

namespace {
constexpr plat::Color kTwilightInfoKey = plat::Rgb(0, 255, 0);
constexpr int kCursorRow = 80;   // pixels: the row the key cursor moves along
constexpr int kFirstPlanet = 2;  // BodyId of the popup's row 0, Mercury
constexpr const char* kTimeRows[3] = {"Local Time (LT)", "LT&DayLight", "Universal Time (UT)"};
constexpr const char* kPlanetRows[8] = {"Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"};
constexpr int kTwilightControls[] = {kCtlTwilightTitle,  kCtlTwilightTime,   kCtlTwilightHelp, kCtlTwilightBack,
                             kCtlTwilightFinder, kCtlTwilightPlanet, kCtlTwilightDate, kCtlTwilightClock};

plat::WindowId twilightFormDialog = 0;
// Nonzero makes the next paint lay out the controls before drawing. It is set at init and again at
// close, and PaintForm gets its address.
int twilightJustOpened = 1;
int penFlag = 0;  // 1 from pen-down until the cursor has been placed
plat::Point penDownAt;  // where the pen went down, for the drag's dead zone
ShellActivationRecord twilightActivation;

// Draws on the form outside its paint and keeps the picture.
template <typename F>
void TwilightOnForm(F step) {
  // Without a window there is no DC to aim at and no picture to keep, so the step runs alone.
  if (twilightFormDialog == 0) {
    step();
    return;
  }
  plat::DC dc = plat::GetDC(twilightFormDialog);
  SetDrawWindow(twilightFormDialog, dc);
  step();
  SaveFormOffscreen();
}

// For changes that alter the whole chart. The title underline comes after the redraw and before
// the save, so the kept picture holds both.
void RedrawWithRule() {
  if (twilightFormDialog == 0) {
    TwilightRedraw();
    return;
  }
  plat::DC dc = plat::GetDC(twilightFormDialog);
  SetDrawWindow(twilightFormDialog, dc);
  TwilightRedraw();
  DrawTitleUnderline(twilightFormDialog, dc);
  SaveFormOffscreen();
}

// The finder's selection, when one came back, becomes the object.
void TakeFinderSelection() {
  TwilightStateRecord& st = TwilightState;
  // finderPending ties the selection to this form: one made while another form had the finder open
  // is left alone. The caller clears the flag afterwards.
  if (!st.finderPending || !HasSelectedObject()) return;
  ObjectRecord record{};
  int32_t index = 0;
  const int kind = GetSelectedObject(&record, &index);
  // Chosen by number in the Caldwell or Messier list: the list's own record.
  if (kind == kInfoTabCaldwell) GetCaldwellObject(index - 1, &record);
  else if (kind == kInfoTabMessier) GetMessierObject(index - 1, &record);
  TwilightObjectName(kind, index, record, st.name);
  st.raHours = record.Ra;
  st.decDeg = record.Dec;
  // Drops an earlier planet, so the popup shows no row and the graph gets -1 with the object's own
  // coordinates.
  st.planet = -1;
  st.objectChosen = 1;
}

void TwilightShowHelp() {
  ShowInfo("\x95 Display the sky darkness among the year and let you see the best period to observe an object "
           "(when the area between rise and set curves cross the darkest part of the chart).",
           "\x95 Tap on the graph or use navigation keys to find a particular date.");
}

// The chart's first year and month from the date and time form (day 1, 00:00).
void ChooseStartMonth() {
  TwilightStateRecord& st = TwilightState;
  int y = st.year, mo = st.month, d = 1, h = 0, mi = 0, scratch = 0;
  // The form works on local copies. Only year and month go back to the state; day, hour and minute
  // are discarded, and the redraw follows whatever the form answered.
  SelectDateTime(&y, &mo, &d, &h, &mi, &scratch);
  st.year = y;
  st.month = mo;
  RedrawWithRule();
}

void TwilightInitControls(plat::WindowId dialog) {
  const TwilightStateRecord& st = TwilightState;
  InitTitle(dialog, kCtlTwilightTitle, "Twilight");
  // AddListItem puts each row first: the rows go in from the last.
  for (int r = 2; r >= 0; --r) AddListItem(dialog, kCtlTwilightTimeList, kTimeRows[r]);
  // The row given here is just a start: TwilightRedraw selects the stored time scale at the first
  // paint.
  InitPopup(dialog, kCtlTwilightTime, kCtlTwilightTimeList, -1, 0, 0);
  for (int r = 7; r >= 0; --r) AddListItem(dialog, kCtlTwilightPlanetList, kPlanetRows[r]);
  // The planet shown, when one is; else no row.
  const int planetRow = st.planet >= kFirstPlanet && st.planet < kFirstPlanet + 8 ? st.planet - kFirstPlanet : -1;
  InitPopup(dialog, kCtlTwilightPlanet, kCtlTwilightPlanetList, -1, 0, planetRow);
  SetPopupIcon(dialog, kCtlTwilightPlanet, kBmpGlobePopup, 1, plat::kWhite);
  InitButtonIcon(dialog, kCtlTwilightHelp, kBmpInfo, 1, kTwilightInfoKey);
  InitButtonIcon(dialog, kCtlTwilightBack, kBmpDayNightBack, 0, 0);
  if (Preferences.NightMode != 0) InitButtonIcon(dialog, kCtlTwilightFinder, kBmpFinderNight, 0, 0);
  else InitButtonIcon(dialog, kCtlTwilightFinder, kBmpFinderDay, 1, plat::kWhite);
  InitButtonIcon(dialog, kCtlTwilightClock, kBmpClock, 0, 0);
  InitField(dialog, kCtlTwilightDate, 0);
}

// Ends one opening, for both the close command and the close message. TwilightState is left as it
// is, so the next opening shows the same chart and object.
void TwilightCloseControls(plat::WindowId dialog) {
  twilightJustOpened = 1;
  penFlag = 0;
  for (int id : kTwilightControls) FreeControl(dialog, id);
  twilightFormDialog = 0;
}

// Popup choices and buttons.
void Command(int id, int listId) {
  TwilightStateRecord& st = TwilightState;
  switch (id) {
    case kCmdOk:
    case kCtlTwilightBack: ReturnToPreviousForm(); return;
    case kCtlTwilightHelp: TwilightShowHelp(); return;
    case kCtlTwilightClock: {
      int d = 0, h = 0, mi = 0, s = 0;
      // Year and month go straight into the state, so the chart starts at the current month; the
      // day and time are dropped.
      GetLocalDateTime(&st.year, &st.month, &d, &h, &mi, &s);
      RedrawWithRule();
      return;
    }
    case kCtlTwilightFinder:
      // Set before the finder opens, because TwilightFormOpen reads it when this form comes back.
      st.finderPending = 1;
      OpenFinder(kFormTwilight, -1);
      return;
    case kCtlTwilightTime:
      if (listId != kCtlTwilightTimeList) return;
      // A row outside the list keeps the old scale, though the chart is still redrawn.
      if (const int row = GetListSelection(kCtlTwilightTimeList); row >= 0 && row < 3) st.timeScale = row;
      RedrawWithRule();
      return;
    case kCtlTwilightPlanet:
      if (listId != kCtlTwilightPlanetList) return;
      if (const int row = GetListSelection(kCtlTwilightPlanetList); row >= 0 && row < 8) {
        TwilightChoosePlanet(row);
        RedrawWithRule();
      }
      return;
  }
}
}  // namespace

void TwilightObjectName(int kind, int32_t index, const ObjectRecord& record, char (&out)[15]) {
  // A catalogue code at or past the table's end gives an empty prefix instead of an index outside
  // the table.
  const char* prefix = record.Catalog < static_cast<uint32_t>(kCatalogCodes) ? CatalogCodeTable[record.Catalog].Prefix : "";
  const long number = record.Number;
  // Formatted whole, then cut to what the state keeps.
  char text[64];
  if (kind == kInfoTabCaldwell) std::snprintf(text, sizeof text, "C%d, %s%ld", static_cast<int>(index), prefix, number);
  else if (kind == kInfoTabMessier) std::snprintf(text, sizeof text, "M%d, %s%ld", static_cast<int>(index), prefix, number);
  else std::snprintf(text, sizeof text, "%s%ld", prefix, number);
  // The cut leaves room for the terminator in 15 bytes. "M104, " with a four-character prefix and
  // 4594 makes 6 + 4 + 4 = 14 characters and just fits; a longer text loses its tail.
  std::snprintf(out, sizeof out, "%.14s", text);
}

// The row is not checked here; it must be 0 to 7, as Command makes sure.
void TwilightChoosePlanet(int row) {
  TwilightStateRecord& st = TwilightState;
  const int body = kFirstPlanet + row;
  std::snprintf(st.name, sizeof st.name, "%.14s", BodyNames[body]);
  // Zero and not -1, which would mean that there is no object; the body id tells the graph what to
  // show.
  st.raHours = 0.0f;
  st.decDeg = 0.0f;
  st.planet = body;
  st.objectChosen = 1;
}

void TwilightRelayout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  // No offset means the controls stay where they are. With 40 pixels of extra width and 60 of
  // extra height, help moves by (40, 0), the finder by (0, 60) and the clock by (40, 60).
  if (!LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy)) return;
  MoveControlBy(dialog, kCtlTwilightHelp, dx, 0, 0, 0);
  for (int id : {kCtlTwilightBack, kCtlTwilightFinder, kCtlTwilightPlanet}) MoveControlBy(dialog, id, 0, dy, 0, 0);
  for (int id : {kCtlTwilightDate, kCtlTwilightClock}) MoveControlBy(dialog, id, dx, dy, 0, 0);
}

void TwilightFormOpen() {
  TwilightStateRecord& st = TwilightState;
  FreePlanetOffscreen();
  PushFormHistory(kFormTwilight);
  // Just the first opening of the run takes the device's month; later ones keep the month last
  // chosen.
  if (st.month == -1) {
    int d = 0, h = 0, mi = 0, s = 0;
    GetLocalDateTime(&st.year, &st.month, &d, &h, &mi, &s);
  }
  // Must come before the objectChosen test below, since a selection taken here sets that flag.
  // finderPending is cleared even when nothing came back, so a later opening does not pick up a
  // selection made elsewhere.
  TakeFinderSelection();
  st.finderPending = 0;
  if (!st.objectChosen) st.raHours = -1.0f;
  TwilightRedraw();
}

// Draws on the current draw target, so the caller sets it: PaintForm for the first paint,
// RedrawWithRule afterwards.
void TwilightRedraw() {
  const TwilightStateRecord& st = TwilightState;
  SetPopupList(kCtlTwilightTime, kCtlTwilightTimeList, st.timeScale);
  // The planet popup names the planet shown, and nothing for another object.
  const bool planet = st.planet >= kFirstPlanet && st.planet < kFirstPlanet + 8;
  SetPopupList(kCtlTwilightPlanet, kCtlTwilightPlanetList, planet ? st.planet - kFirstPlanet : -1);
  char text[32];
  DateToStr(text, st.day, st.month, st.year, sizeof text);
  SetField(kCtlTwilightDate, text);
  DrawNightGraph(st.name, st.raHours, st.decDeg, st.planet, st.year, st.month, st.timeScale);
}

// Called for one move message but keeps control until the pen is lifted, reading the later moves
// itself.
int TwilightDrag(int x, int y) {
  TwilightStateRecord& st = TwilightState;
  const int dead = ScaledX(3);
  // The move is ignored while both distances are below the limit: with a limit of 6, (5, 5) is
  // ignored and (6, 0) starts the drag. The 0 leaves penFlag set, so the next move tries again and
  // a lift still counts as a tap.
  if (std::abs(penDownAt.x - x) < dead && std::abs(penDownAt.y - y) < dead) return 0;
  // GetPenState fills unsigned 16-bit values. The cast back to int16_t in the loop restores
  // positions left of or above the client: -5 is held as 65531 and reads as -5 again.
  uint16_t px = static_cast<uint16_t>(x), py = static_cast<uint16_t>(y);
  // The keys step on from where the cursor is drawn: the drag's last point
  // on the graph.
  const auto track = [&](int tx, int ty) {
    const int drawn = TrackGraphCursor(tx, ty, kCtlTwilightDate, 0, st.year, st.month);
    if (drawn) {
      st.cursorX = tx;
      st.cursorY = ty;
    }
    return drawn;
  };
  int result = track(x, y);
  // GetPenState also answers "up" when the next message is not a move: the
  // stylus itself says when the drag is over. It takes every move waiting,
  // those before a lift already read too: the drag ends at the last of them,
  // and no pen message is dropped before the lift.
  while (!plat::QuitPosted() && plat::RunFailure().empty()) {
    // Read before the moves are fetched. If the lift falls between the two calls, held is still 1
    // and the loop makes another pass, so moves queued before the lift are still drawn.
    const bool held = IsKeyDown(plat::key::kLeftButton) != 0;
    uint8_t down = 0;
    GetPenState(&px, &py, &down);
    if (down)
      result = track(static_cast<int16_t>(px), static_cast<int16_t>(py));
    else if (!held)
      break;
  }
  FlushPenEvents();
  return result;
}

int TwilightKey(int virtualKey) {
  namespace key = plat::key;
  if (virtualKey != key::kLeft && virtualKey != key::kRight) return 0;
  TwilightStateRecord& st = TwilightState;
  const int step = virtualKey == key::kRight ? 1 : -1;
  int result = 0;
  // The body runs before the repeat is asked, so a short press moves the cursor one pixel. From
  // 20, Right tries 21; when that is off the graph, cursorX is 20 again and the answer is 0.
  KeyRepeat repeat(virtualKey);
  do {
    st.cursorX += step;
    result = TrackGraphCursor(st.cursorX, kCursorRow, kCtlTwilightDate, 0, st.year, st.month);
    if (result == 0) st.cursorX -= step;  // the step left the graph: take it back
  } while (repeat.Again());
  return result;
}

intptr_t TwilightFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, "Twilight");
      twilightFormDialog = dialog;
      TwilightInitControls(dialog);
      twilightJustOpened = 1;
      return 1;
    case msg::kPaint:
      if (twilightJustOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        // Before PaintForm, so that the first drawing finds the controls in their final places.
        TwilightRelayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, TwilightFormOpen, &twilightJustOpened, ScaledY(22), 1);
      return 1;
    case msg::kEraseBackground:
      EraseBottomBand(dialog);
      return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &twilightActivation, twilightJustOpened);
      return 0;
    case kMsgFieldTapped:
      if (static_cast<int>(wparam) == kCtlTwilightDate) ChooseStartMonth();
      return 1;
    case msg::kKeyDown: {
      const int key = static_cast<int>(wparam);
      // End and Home lie inside this key range and are turned away. The other keys in it answer 1
      // as handled, though TwilightKey moves the cursor for Left and Right alone.
      if (key < plat::key::kPageUp || key > plat::key::kDown || key == plat::key::kEnd || key == plat::key::kHome)
        return 0;
      TwilightOnForm([key] { TwilightKey(key); });
      return 1;
    }
    case msg::kLButtonDown:
      penDownAt = {plat::ParamX(lparam), plat::ParamY(lparam)};
      penFlag = 1;
      return 1;
    case msg::kMouseMove:
      // Needs a pen-down on this form first, and the button still held, so a pointer passing over
      // does not start a drag.
      if (penFlag && (wparam & 1) != 0) {
        plat::DC dc = plat::GetDC(dialog);
        SetDrawWindow(dialog, dc);
        if (TwilightDrag(plat::ParamX(lparam), plat::ParamY(lparam))) {
          // The drag has already placed the cursor; clearing the flag keeps a following button-up
          // from placing it again.
          penFlag = 0;
          SaveFormOffscreen();
        }
      }
      return 1;
    case msg::kLButtonUp:
      // Still set when no drag took over: a tap puts the cursor where the pen was lifted, with no
      // dead zone.
      if (penFlag) {
        plat::DC dc = plat::GetDC(dialog);
        SetDrawWindow(dialog, dc);
        TwilightStateRecord& st = TwilightState;
        const int x = plat::ParamX(lparam), y = plat::ParamY(lparam);
        if (TrackGraphCursor(x, y, kCtlTwilightDate, 0, st.year, st.month)) {
          st.cursorX = x;  // the keys step on from the cursor drawn here
          st.cursorY = y;
          SaveFormOffscreen();
        }
      }
      penFlag = 0;
      return 1;
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      // Handled here and not in Command because closing needs the dialog; the controls are freed
      // before the form goes.
      if (id == kCmdCloseForm) {
        TwilightCloseControls(dialog);
        CloseForm(static_cast<int>(kFormTwilight));
        return 1;
      }
      Command(id, plat::CommandCode(wparam));
      return 1;
    }
    case msg::kClose:
      TwilightCloseControls(dialog);
      return 0;
    case msg::kDestroy:
      // Compared first, so the end of an old window does not wipe the id of one opened since.
      if (twilightFormDialog == dialog) twilightFormDialog = 0;
      return 0;
  }
  return 0;
}
