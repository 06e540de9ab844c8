/*
 * Runs the Moon map form on MoonMapState and the current date and time. Opening goes from
 * MoonMapOpen through UpdateMoonMap, which has the picture made, to MoonMapRedraw, which settles
 * the visible part, and ShowMoonFeature, which copies it to the screen with the caption and the
 * circle. Changes of zoom or hour repeat that path from UpdateMoonMap, while a drag or glide only
 * copies another part of the finished picture through ScrollMoonMap. SetMoonMapDialog has to come
 * first, since MoonMapShow and the popup updates do nothing while the dialog is 0.
 */
#include "assistants/moon_map_form.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assistants/moon_map.h"
#include "assistants/moon_state.h"
#include "catalog/feature_records.h"
#include "services/mode_icon.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "platform/color.h"
#include "platform/core/files.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/moon_templates.h"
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
#include "shell/popups.h"

namespace {
plat::WindowId moonMapFormDialog = 0;
// The feature popup's label while no feature is chosen.
constexpr char kNoFeatureLabel[] = "Pick a feature";

int MoonMapSx(double n) { return static_cast<int>(n * DisplayScaleX); }
int MoonMapSy(double n) { return static_cast<int>(n * DisplayScaleY); }
void MoonMapShow(int id, bool show) {
  if (moonMapFormDialog != 0) ShowControl(moonMapFormDialog, id, show ? 1 : 0);
}

// The bar of s.band pixels at the bottom is left out, so touching it neither starts a drag nor
// picks a feature.
bool InMapArea(int x, int y) {
  const MoonMapStateRecord& s = MoonMapState;
  return x >= 0 && y >= 0 && x < s.screenWidth && y < s.screenHeight - s.band;
}

void CopyVisible() {
  MoonMapStateRecord& s = MoonMapState;
  if (s.surface == nullptr) return;
  const Rect visible{s.scrollX, s.scrollY, s.viewWidth, s.viewHeight};
  CopyOffscreenRect(s.surface, GetDrawTarget(), &visible, 0, 0, 0);
}

bool MoonMapPictureExists(const char* name) {
  // The feature name doubles as the file name; a name the check rejects counts as having no
  // picture, and no path is built from it.
  if (!plat::IsSafeFileName(name)) return false;
  const std::string path = plat::JoinName(plat::ProgramFolderPath() + "moon/", std::string(name) + ".jpg");
  return !path.empty() && plat::FileExists(path);
}

// Remakes the picture after a zoom change or a time step; the form opens
// again when it cannot be made.
void UpdateAndRedraw() {
  if (UpdateMoonMap()) {
    MoonMapRedraw();
  } else {
    GotoForm(kFormMoonMap);
  }
}
}  // namespace

void SetMoonMapDialog(plat::WindowId dialog) { moonMapFormDialog = dialog; }

namespace {
bool zoomOneFallback = false;  // the next opening is the zoom-1 retry
}  // namespace

int UpdateMoonMap() {
  MoonMapStateRecord& s = MoonMapState;
  s.penDown = 0;
  if (s.zoom == 1) {
    MoonMapShow(kCtlMoonMapZoomOut, false);
    MoonMapShow(kCtlMoonMapZoomIn, true);
  } else if (static_cast<int>(DisplayScaleX) != 2) {
    MoonMapShow(kCtlMoonMapZoomOut, true);
    MoonMapShow(kCtlMoonMapZoomIn, false);
  }
  DrawMoonMap(s.zoom, CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, s.mirrorX, s.mirrorY);
  return s.surface != nullptr ? 1 : 0;
}

void MoonMapOpen() {
  MoonMapStateRecord& s = MoonMapState;
  if (Preferences.NightMode != 0) ApplyNightColors(Preferences.NightMode);
  if (CurrentYear == 0) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    GetLocalDateTime(&y, &mo, &d, &h, &mi, &sec);
    SetCurrentDateTime(y, mo, d, h, mi, sec);
  }
  PushFormHistory(kFormMoonMap);
  GetScreenSize(&s.screenWidth, &s.screenHeight);
  if (s.orientationRow < 0) s.orientationRow = 0;
  MoonOrientationMirror(s.orientationRow, &s.mirrorX, &s.mirrorY);
  // A double screen opens at zoom 2, except when reopened at zoom 1 after
  // zoom 2 failed: forcing zoom 2 again would reopen the form for ever.
  if (static_cast<int>(DisplayScaleX) == 2 && !zoomOneFallback) s.zoom = 2;
  zoomOneFallback = false;
  if (s.zoom == 2 && static_cast<int>(DisplayScaleX) == 2) {
    // Hidden from the start on such a screen.
    MoonMapShow(kCtlMoonMapZoomOut, false);
    MoonMapShow(kCtlMoonMapZoomIn, false);
  }
  // A failure at zoom 2 reopens the form at zoom 1, whose picture has a ninth of the pixels (320 x
  // 320 against 960 x 960); a failure at zoom 1 goes to the assistant.
  if (!UpdateMoonMap()) {
    if (s.zoom == 2) {
      s.zoom = 1;
      zoomOneFallback = true;
      GotoForm(kFormMoonMap);
    } else {
      GotoForm(kFormMoonAssistant);
    }
    return;
  }
  if (moonMapFormDialog != 0) {
    SelectListRow(plat::GetDialogItem(moonMapFormDialog, kCtlMoonMapOrientationList), s.orientationRow);
    SetPopupIcon(moonMapFormDialog, kCtlMoonMapOrientation, ModeIconBitmap(s.orientationRow), 1, plat::kWhite);
  }
  const Rect area{0, 15, s.screenWidth, s.screenHeight - 30};
  EraseRect(&area, 0);
  MoonMapRedraw();
}

int MoonMapRelayout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  if (!LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy)) return 0;
  for (int id : {kCtlMoonMapBack, kCtlMoonMapFeature, kCtlMoonMapOrientation, kCtlMoonMapInfo, kCtlMoonMapPicture})
    MoveControlBy(dialog, id, 0, dy, 0, 0);
  for (int id : {kCtlMoonMapDate, kCtlMoonMapZoomOut, kCtlMoonMapZoomIn}) MoveControlBy(dialog, id, dx, dy, 0, 0);
  return 1;
}

void MoonMapRedraw() {
  MoonMapStateRecord& s = MoonMapState;
  if (moonMapFormDialog != 0) {
    plat::WindowId list = plat::GetDialogItem(moonMapFormDialog, kCtlMoonMapFeatureList);
    SetListChoices(list, nullptr, MoonFeatureCount());
    const int32_t n = MoonFeatureCount();
    // selected may be a list row, 0 to n - 1, or a record picked on the map, n to 2n - 1. The
    // remainder brings both into the list's range: with n = 100, record 134 gives row 34.
    if (s.selected >= 0 && n > 0) {
      MakeListRowVisible(list, s.selected % n);
      SelectListRow(list, s.selected % n);
    }
  }
  if (GetScreenDensity() != 1 || s.band == 0) s.band = MoonMapSy(22);
  s.viewWidth = s.screenWidth;
  s.viewHeight = s.screenHeight - s.band;
  // Any lastX but -12345 means the map has been placed, and the saved scroll is taken up again.
  // Otherwise zoom 1 starts at the corner and zoom 2 at 120 scaled pixels from the left.
  if (s.lastX != -12345) {
    s.scrollX = s.savedScrollX;
    s.scrollY = s.savedScrollY;
  } else {
    s.scrollX = s.zoom == 1 ? 0 : MoonMapSx(120);
    s.scrollY = 0;
    s.savedScrollX = s.scrollX;
    s.savedScrollY = s.scrollY;
  }
  ShowMoonFeature(s.selected);
}

// Scrolls so that the feature stands 120 scaled pixels from the left and top, as far as the map's
// edges allow, then draws. A negative or unreadable record leaves the scroll as it is.
void ShowMoonFeature(int32_t record) {
  MoonMapStateRecord& s = MoonMapState;
  MoonFeatureRecord r{};
  if (record < 0 || !GetMoonFeatureRecord(record, &r)) {
    // No feature chosen (the first opening, a new hour): the bar says how
    // to choose one and has its buttons from the start.
    if (moonMapFormDialog != 0) SetPopupLabel(kCtlMoonMapFeature, kNoFeatureLabel);
    CopyVisible();
    DrawMapDateLabel();
    ShowMapButtons();
    return;
  }
  int mx = r.X, my = r.Y;
  // Mirrored in map units first, then scaled, the reverse of MoonMapTapToUnits: X = 300 gives
  // pixel 100 at zoom 1, or 220 when mirrored.
  if (s.mirrorX) mx = kMoonMapUnits - mx;
  if (s.mirrorY) my = kMoonMapUnits - my;
  const int px = mx * s.mapSize / kMoonMapUnits, py = my * s.mapSize / kMoonMapUnits;
  const int off = MoonMapSx(120);
  // With a 960 map, a 320-pixel screen and scale 1, px = 500 gives 380, and px = 900 gives 780,
  // held to 640. The outer max wins when the screen is larger than the map and the limit is
  // negative.
  s.scrollX = std::max(0, std::min(px - off, s.mapSize - s.screenWidth));
  s.scrollY = std::max(0, std::min(py - off, s.mapSize - (s.screenHeight - s.band)));
  s.savedScrollX = s.scrollX;
  s.savedScrollY = s.scrollY;
  char label[32];
  MoonMapFeatureLabel(r, label, sizeof label);
  const int32_t n = MoonFeatureCount();
  if (moonMapFormDialog != 0) {
    SetPopupLabel(kCtlMoonMapFeature, label);
    if (n > 0) SelectListRow(plat::GetDialogItem(moonMapFormDialog, kCtlMoonMapFeatureList), record % n);
  }
  if (MoonMapPictureExists(r.Name)) {
    MoonMapShow(kCtlMoonMapPicture, true);
  } else {
    MoonMapShow(kCtlMoonMapPicture, false);
    const Rect gap{50, s.screenHeight - MoonMapSy(22), 20, 20};
    EraseRect(&gap, 0);
  }
  CopyVisible();
  DrawMapDateLabel();
  const Rect area{0, 0, s.screenWidth, s.screenHeight - s.band};
  // The clip keeps a circle near the lower edge off the bar. The circle goes on the draw target
  // and not into the surface, so scrolling, which copies the surface again, does not bring it
  // back.
  SetClip(&area);
  const uint32_t old = SetForeColor(NightFilterColor(plat::Rgb(255, 255, 0), NightLevel()));
  DrawCircle(px - s.scrollX, py - s.scrollY, MoonMapCircleRadius(r.Radius, s.zoom));
  SetForeColor(old);
  ResetClip();
  ShowMapButtons();
}

void DrawMapDateLabel() {
  char date[32], text[48];
  DateToStr(date, CurrentDay, CurrentMonth, CurrentYear, sizeof date);
  std::snprintf(text, sizeof text, "%s %02d:%02d", date, CurrentHour, CurrentMinute);
  // White over the map by day; the night red at night.
  const uint32_t oldText =
      SetDrawTextColor(Preferences.NightMode != 0 ? plat::Rgb(GetNightRedLevel(), 0, 0) : plat::kWhite);
  const uint32_t oldBack = SetBackColor(plat::kBlack);
  const int density = GetScreenDensity();
  const int oldFont = GetCurrentFont();
  if (density > 1) FontSet(5);
  // On a black box of its own: readable over the map's lightest parts.
  const int transparent = TransparentTextFlag;
  SetTransparentText(0);
  DrawTextAt(text, static_cast<int>(std::strlen(text)), 0, 0);
  SetTransparentText(transparent);
  if (density > 1) FontSet(0);
  else FontSet(oldFont);
  SetDrawTextColor(oldText);
  SetBackColor(oldBack);
}

void ShowMapButtons() {
  MoonMapShow(kCtlMoonMapInfo, true);
  MoonMapShow(kCtlMoonMapDate, true);
}

void FindNearestMoonFeature(int x, int y) {
  int mx = 0, my = 0;
  MoonMapTapToUnits(x, y, &mx, &my);
  const int32_t choice = FindNearestFeatureAt(mx, my);
  if (choice == -2) return;  // a record could not be read: the selection stays
  // -1 is stored too: a tap with no feature near enough clears the selection and brings back the
  // prompt in the popup.
  MoonMapState.selected = choice;
  ShowMoonFeature(choice);
}

int MoonMapPenDown(int x, int y) {
  MoonMapStateRecord& s = MoonMapState;
  if (!InMapArea(x, y)) {
    s.penDown = 0;
    return 0;
  }
  s.downX = s.lastX = x;
  s.downY = s.lastY = y;
  s.penDown = 1;
  s.moved = 0;
  return 1;
}

void ScrollMoonMap(int x, int y) {
  MoonMapStateRecord& s = MoonMapState;
  // Up to 5 pixels from the pen-down point still counts as a tap; past that the pen-up picks
  // nothing.
  if (std::abs(s.downX - x) > 5 || std::abs(s.downY - y) > 5) s.moved = 1;
  // The map follows the pen: with 100 saved and lastX 200, x = 190 gives 110. The limited value is
  // what gets saved, so a drag beyond the edge does not build up.
  s.scrollX = std::max(0, std::min(s.savedScrollX + (s.lastX - x), s.mapSize - s.screenWidth));
  s.lastX = x;
  const int dy = s.lastY - y;
  if (dy > 10) s.moved = 1;
  s.lastY = y;
  s.scrollY = std::min(std::max(0, s.savedScrollY + dy), s.mapSize - (s.screenHeight - s.band));
  // Needed when the view is taller than the map: 320 - 458 would leave scrollY at -138.
  s.scrollY = std::max(s.scrollY, 0);
  s.savedScrollX = s.scrollX;
  s.savedScrollY = s.scrollY;
  CopyVisible();
  DrawMapDateLabel();  // the caption stands over the map
}

int MoonMapPenDrag(int x, int y) {
  MoonMapStateRecord& s = MoonMapState;
  if (!s.penDown) return 0;
  // Waits for 4 scaled pixels of movement, then keeps control and polls the pen itself until it is
  // lifted.
  const int step = MoonMapSx(4);
  if (std::abs(s.lastX - x) < step && std::abs(s.lastY - y) < step) return 0;
  uint16_t px = static_cast<uint16_t>(x), py = static_cast<uint16_t>(y);
  uint8_t down = 1;
  while (true) {
    // The position is held unsigned; the signed 16-bit cast turns 65533 back into -3 when the pen
    // is left of or above the form.
    ScrollMoonMap(static_cast<int16_t>(px), static_cast<int16_t>(py));
    GetPenState(&px, &py, &down);
    FlushPenEvents();
    if (!down) break;
  }
  FlushPenEvents();
  return 1;
}

int MoonMapPenUp(int x, int y) {
  MoonMapStateRecord& s = MoonMapState;
  DrawMapDateLabel();
  if (!InMapArea(x, y)) return 0;
  if (s.moved == 0 && s.penDown == 1) FindNearestMoonFeature(x, y);
  if (s.moved) ShowMapButtons();
  s.moved = 0;
  return 1;
}

int MoonMapKey(int virtualKey) {
  MoonMapStateRecord& s = MoonMapState;
  namespace key = plat::key;
  if (virtualKey < key::kPageUp || virtualKey > key::kDown) return 0;
  // Left and Right step the hour; the others scroll the map, gliding while
  // the key is down.
  const bool steps = virtualKey == key::kLeft || virtualKey == key::kRight;
  KeyRepeat repeat(virtualKey, steps ? KeyRepeat::Steps : KeyRepeat::Glides);
  const int scroll = MoonMapSy(4);  // pixels a glide step
  do {
    switch (virtualKey) {
      // A larger y acts like a pen moving down, so Page Up and Down lower scrollY, while Page Down
      // and Up raise it. lastY moves along, which makes each step equal.
      case key::kPageUp:
      case key::kDown: ScrollMoonMap(s.lastX, s.lastY + scroll); break;
      case key::kPageDown:
      case key::kUp: ScrollMoonMap(s.lastX, s.lastY - scroll); break;
      case key::kLeft:
      case key::kRight: {
        // Without a selection the redraw does not scroll back to a feature at each step.
        s.selected = -1;
        int y = CurrentYear, mo = CurrentMonth, d = CurrentDay, h = CurrentHour, mi = CurrentMinute;
        AddMinutes(&y, &mo, &d, &h, &mi, virtualKey == key::kLeft ? -60 : 60);
        SetCurrentDateTime(y, mo, d, h, mi, CurrentSecond);
        if (!UpdateMoonMap()) {
          GotoForm(kFormMoonMap);
          return 1;
        }
        MoonMapRedraw();
        break;
      }
      default: return 0;
    }
  } while (repeat.Again());
  return 1;
}

// The form is reopened whatever SelectDateTime returned, and the opening draws the picture for the
// stored moment.
void MoonMapSelectDate() {
  int y = CurrentYear, mo = CurrentMonth, d = CurrentDay, h = CurrentHour, mi = CurrentMinute, sec = CurrentSecond;
  SelectDateTime(&y, &mo, &d, &h, &mi, &sec);
  SetCurrentDateTime(y, mo, d, h, mi, sec);
  GotoForm(kFormMoonMap);
}

void MoonMapBack() { ReturnToPreviousForm(); }

int MoonMapCommand(int id) {
  MoonMapStateRecord& s = MoonMapState;
  switch (id) {
    case kCtlMoonMapFeatureList: {
      const int row = GetListSelection(kCtlMoonMapFeatureList);
      if (row < 0) return 1;
      // After a map pick selected is n or more, so it equals no list row and the choice is drawn.
      // Choosing the selected row again only sets the popup's label to the uncut name.
      if (row != s.selected) {
        s.selected = row;
        ShowMoonFeature(s.selected);
      } else {
        MoonFeatureRecord r{};
        if (GetMoonFeatureRecord(row, &r) && moonMapFormDialog != 0) SetPopupLabel(kCtlMoonMapFeature, r.Name);
      }
      return 1;
    }
    case kCtlMoonMapZoomIn:
      if (s.zoom != 1) return 1;
      s.zoom = 2;
      s.band = MoonMapSy(22);
      s.lastX = s.lastY = -1;
      UpdateAndRedraw();
      return 1;
    case kCtlMoonMapZoomOut: {
      if (s.zoom != 2) return 1;
      s.zoom = 1;
      // Cleared first because the 320-pixel picture can be smaller than the area the 960 one
      // filled. The saved scroll is zeroed below, as it was measured on the larger picture.
      const Rect area{0, 0, s.screenWidth, s.screenHeight - MoonMapSx(13)};
      EraseRect(&area, 0);
      s.lastX = s.lastY = -1;
      s.savedScrollX = s.savedScrollY = 0;
      UpdateAndRedraw();
      return 1;
    }
    case kCtlMoonMapDate: MoonMapSelectDate(); return 1;
    case kCtlMoonMapBack:
    case kCmdOk: MoonMapBack(); return 1;
    case kCtlMoonMapInfo: {
      MoonFeatureRecord r{};
      if (s.selected < 0) {
        ShowInfo("Please select first a feature by clicking on the map.", "");
        return 1;
      }
      if (!GetMoonFeatureRecord(s.selected, &r)) return 1;
      char text[512];
      MoonFeatureInfoText(r, CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute,
                          ObserverSite.GmtOffset, text, sizeof text);
      ShowInfo(text, "");
      return 1;
    }
    case kCtlMoonMapPicture:
      // The full-screen picture viewer comes with the object pictures; the
      // button only shows when the picture exists.
      return 1;
    case kCtlMoonMapOrientationList: {
      const int row = GetListSelection(kCtlMoonMapOrientationList);
      if (row < 0 || row > 3) return 1;
      // Mirroring twice restores a picture, so the first call, with the old flags, undoes the
      // present orientation and the second applies the new one. The flags must change between the
      // two; no new shading is needed.
      if (s.surface != nullptr) s.surface = MirrorOffscreen(s.surface, s.mirrorX, s.mirrorY);
      MoonOrientationMirror(row, &s.mirrorX, &s.mirrorY);
      s.orientationRow = row;
      if (s.surface != nullptr) s.surface = MirrorOffscreen(s.surface, s.mirrorX, s.mirrorY);
      if (moonMapFormDialog != 0) SetPopupIcon(moonMapFormDialog, kCtlMoonMapOrientation, ModeIconBitmap(row), 1, plat::kWhite);
      MoonMapRedraw();
      return 1;
    }
  }
  return 0;
}

// Only the picture is released; selection, scroll and zoom stay in MoonMapState for the next
// opening.
void MoonMapClose() { FreeMoonMapSurface(); }

std::string MapFeatureRowName(int row) {
  MoonFeatureRecord r{};
  if (row < 0 || !GetMoonFeatureRecord(row, &r)) return {};
  // strnlen stops at the end of the field, so a name that fills it without a terminator is still
  // read within bounds.
  return std::string(r.Name, strnlen(r.Name, sizeof r.Name));
}

void DrawMapFeatureRow(int16_t row, Rect* bounds, int) {
  MoonFeatureRecord r{};
  if (!GetMoonFeatureRecord(row, &r)) return;
  const char* abbrev = FeatureTypeAbbrev(r.Type);
  DrawTextAt(abbrev, static_cast<int>(std::strlen(abbrev)), bounds->x + static_cast<int>(DisplayScaleX), bounds->y);
  DrawTextAt(r.Name, static_cast<int>(std::strlen(r.Name)), bounds->x + MoonMapSx(18), bounds->y);
}
