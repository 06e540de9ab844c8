/*
 * Runs the Moon assistant's form: a month calendar, three day-by-day tables, a feature finder and
 * a list of features near the terminator. MoonAssistantState holds the date, the view, the
 * selected rows and the cached picture, and nearly every function here works on it.
 * MoonAssistantDraw sets the date and the cell sizes and must run before the calendar is drawn or
 * tapped. Key and command handlers change the state and then call MoonAssistantShowView, which
 * picks the controls and calls the view's drawing. A negative terminatorRow asks for the
 * terminator list to be built again.
 */
#include "assistants/moon_assistant.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "assistants/moon_map.h"
#include "assistants/moon_physics.h"
#include "assistants/moon_state.h"
#include "assistants/moon_views.h"
#include "catalog/catalog_files.h"
#include "catalog/feature_records.h"
#include "skyview/chart_moon.h"
#include "skyview/chart_symbols.h"
#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "compute/site.h"
#include "compute/sky_brightness.h"
#include "ephemeris/delta_t.h"
#include "ephemeris/moon_phase.h"
#include "ephemeris/quick_sunmoon.h"
#include "ephemeris/rise_set.h"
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
#include "shell/title.h"

namespace {
constexpr double kDeg = 0.0174532925199433;

// Zero while no dialog is attached. Code that touches controls tests it first, so the views can
// also be drawn on a target with no controls, using the counts kept in the state.
plat::WindowId formDialog = 0;

// Layout numbers are in unscaled units. The product is truncated, so at a scale of 1.5 an offset
// of 13 becomes 19; scaling two parts separately can differ by a pixel from scaling their sum.
int MoonAssistantSx(double n) { return static_cast<int>(n * DisplayScaleX); }
int MoonAssistantSy(double n) { return static_cast<int>(n * DisplayScaleY); }

void Show(int id, bool show) {
  if (formDialog != 0) ShowControl(formDialog, id, show ? 1 : 0);
}
plat::WindowId Item(int id) { return formDialog != 0 ? plat::GetDialogItem(formDialog, id) : 0; }

void ClockDate() {
  MoonAssistantStateRecord& st = MoonAssistantState;
  GetLocalDateTime(&st.year, &st.month, &st.day, &st.hour, &st.minute, &st.second);
}

// Every control a view may show; the view popup and help always stay.
constexpr int kViewControls[] = {kCtlMoonType,     kCtlMoonFeature,  kCtlMoonSize,    kCtlMoonSortName,
                                 kCtlMoonSortSize, kCtlMoonSortLat,  kCtlMoonTerminatorList, kCtlMoonPicture,
                                 kCtlMoonBack,     kCtlMoonDate,     kCtlMoonTime,    kCtlMoonToday};

// Hides whatever is not listed. No view lists kCtlMoonPicture, so the picture button starts hidden
// and the feature drawings show it again once they find a picture file. The drop-down lists are
// closed as well.
void ShowOnly(std::initializer_list<int> shown) {
  for (int id : kViewControls) Show(id, std::find(shown.begin(), shown.end(), id) != shown.end());
  Show(kCtlMoonBackHidden, false);
  Show(kCtlMoonTypeList, false);
  Show(kCtlMoonFeatureList, false);
  Show(kCtlMoonSizeList, false);
}

void ShowAssistantDate() {
  const MoonAssistantStateRecord& st = MoonAssistantState;
  char text[32];
  DateToStr(text, st.day, st.month, st.year, sizeof text);
  if (formDialog != 0) SetField(kCtlMoonDate, text);
}

void ShowAssistantDateTime() {
  const MoonAssistantStateRecord& st = MoonAssistantState;
  ShowAssistantDate();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", st.hour, st.minute);
  if (formDialog != 0) SetField(kCtlMoonTime, text);
}

// The picture of a feature lives in the `moon` picture folder, named after
// it; a name that is not a safe file name has none.
bool FeaturePictureExists(const char* name) {
  if (!plat::IsSafeFileName(name)) return false;
  const std::string path = plat::JoinName(plat::ProgramFolderPath() + "moon/", std::string(name) + ".jpg");
  return !path.empty() && plat::FileExists(path);
}

// "12.3°" with one decimal.
void DegreesText(double value, char* out, size_t size) {
  char n[32];
  DoubleToStr(n, value, 1, sizeof n);
  // \xB0 is the degree sign in Windows-1252, a single byte.
  std::snprintf(out, size, "%s\xB0", n);
}

void DrawText(const char* text, int x, int y) { DrawTextAt(text, static_cast<int>(std::strlen(text)), x, y); }

void Fill(const Rect& r, uint32_t colour) {
  const uint32_t old = SetForeColor(colour);
  FillRectangle(&r, 0);
  SetForeColor(old);
}

// The feature's place on a picture of side `half` x 2 (detail: 480 scaled,
// whole Moon: 160), less half the rectangle.
void FeatureOffset(const MoonFeatureRecord& r, double half, const Rect& area, int* px, int* py) {
  // The record's latitude grows southward, hence the minus. The globe is then projected as seen
  // from far away: with half = 160, longitude 30 on the equator falls at 160 * 1.5 = 240, and a
  // rectangle 300 wide starts 150 to the left of that, at 90.
  const double lat = -static_cast<double>(r.Latitude) * kDeg, lon = r.Longitude * kDeg;
  *px = static_cast<int>((1 + std::sin(lon) * std::cos(lat)) * half - area.width / 2);
  *py = static_cast<int>((1 - std::sin(lat)) * half - area.height / 2);
}

// The centre of the rectangle is where FeatureOffset has put the feature, so no position is
// needed. Small features still get a circle of radius 10.
void YellowCircle(const Rect& area, int radius) {
  const uint32_t old = SetForeColor(NightFilterColor(plat::Rgb(255, 255, 0), NightLevel()));
  DrawCircle(area.x + area.width / 2, area.y + area.height / 2, std::max(radius, 10));
  SetForeColor(old);
}

// The nine tiles of the mosaic with the rectangle's origin at (px, py) of it.
void DrawTiles(const Rect& area, int px, int py, int step) {
  // Tiles are numbered row by row: t = 5 is column 2, row 1. All nine are drawn whatever the
  // offset, so the caller must set the clip to the rectangle first.
  for (int t = 0; t < 9; ++t)
    DrawBitmap(kMoonTileFirst + t, area.x - px + step * (t % 3), area.y - py + step * (t / 3));
}

// The position and diameter texts of a feature at (x, y0) with values at vx.
void DrawFeatureFacts(const MoonFeatureRecord& r, int x, int vx, int y0) {
  // x and vx are unscaled columns for labels and values, and the three lines stand 13 units apart.
  // The latitude is negated as in FeatureOffset, so north reads positive.
  char text[48];
  DrawText("Latitude", MoonAssistantSx(x), MoonAssistantSy(y0));
  DrawText("Longitude", MoonAssistantSx(x), MoonAssistantSy(y0 + 13));
  DrawText("Diameter", MoonAssistantSx(x), MoonAssistantSy(y0 + 26));
  DegreesText(-static_cast<double>(r.Latitude), text, sizeof text);
  DrawText(text, MoonAssistantSx(vx), MoonAssistantSy(y0));
  DegreesText(r.Longitude, text, sizeof text);
  DrawText(text, MoonAssistantSx(vx), MoonAssistantSy(y0 + 13));
  char n[32];
  DoubleToStr(n, r.DiameterKm, 0, sizeof n);
  std::snprintf(text, sizeof text, "%s km", n);
  DrawText(text, MoonAssistantSx(vx), MoonAssistantSy(y0 + 26));
}

// True means the view can't be shown. The view is then already set back to the calendar, and
// MoonAssistantShowView leaves its switch to draw that instead.
bool RefuseWithoutFeatures() {
  if (MoonFeatureCount() >= 1) return false;
  // Once per file and reason, naming them, until the files are opened again.
  if (!TellSlotFault(MoonSlot, "Moon database not found.", "This module can't be used."))
    ShowInfo("Moon database not found.\nPlease install orvinelle_moon.ppc", "This module can't be used.");
  MoonAssistantState.view = kMoonViewCalendar;
  return true;
}

// The assistant's date and time in UT as a Julian date.
double AssistantJD() {
  const MoonAssistantStateRecord& st = MoonAssistantState;
  // The seconds are passed as 0, so every moment within a minute gives the same Julian date.
  return DateTimeToJD(st.year, st.month, st.day, st.hour, st.minute, 0, ObserverSite.GmtOffset);
}

// Rows start below the title (24) and the line of weekday letters (13). At scale 1 with cells 40
// high, row 2 begins at 80 + 24 + 13 = 117.
int CellRowY(int r) { return r * MoonAssistantState.cellHeight + MoonAssistantSy(24) + MoonAssistantSy(13); }

// A day's set as the table's days hold it (MoonTableDay): 23.99 for a body
// up all day, the end its visibility window runs to.
double TableSet(const RiseTransitSetTimes& t) { return t.course == DayCourse::kUpAllDay ? kNeverSetsEnd : t.set; }

}  // namespace

void SetMoonAssistantDialog(plat::WindowId dialog) { formDialog = dialog; }

void MoonAssistantHelp(int view, const char** first, const char** second) {
  static const char* const texts[7][2] = {
      {"\x95 Please click on the date field to change it or use Up and Down PDA keys.",
       "\x95 Tap on a Moon image to get more information."},
      {"", ""},
      {"\x95 This assistant displays Rise and Set time (local time) of the moon for the next month.",
       "\x95 Hyphens on a particular day mean there is no rise or set during this day."},
      {"\x95 This assistant displays Start and End times (local time) of the darkest period (sun below -18\xB0) of "
       "each night and when the moon is not up.",
       "\x95  Hyphens on a particular day mean there is not dark period."},
      {"\x95 This assistant helps you to determine the best date and time to observe a moon feature i.e. when the "
       "terminator pass close to this feature.",
       "\x95 Use the popup lists to select and filter the feature."},
      {"\x95 This assistant selects the list of the visible moon features close to the terminator.",
       "\x95 The list can be sorted (by Size, Name or Feature Latitude) and filtered (by Size)."},
      {"\x95 This assistant displays  Start and End times (local time) when the moon is visible (sun below -18\xB0 "
       "and moon over 20\xB0 above the horizon).",
       "\x95  Hyphens on a particular day mean there is no time frame."},
  };
  // Rows follow the view numbers; the map's row is empty because that view leaves for a form of
  // its own. The returned pointers are to static text and must not be freed.
  const int v = std::clamp(view, 0, 6);
  *first = texts[v][0];
  *second = texts[v][1];
}

void MoonAssistantDraw() {
  MoonAssistantStateRecord& st = MoonAssistantState;
  // With TimeUpdate at 0 the clock replaces the assistant's date on each opening. Otherwise the
  // date last used is kept, and the program's current date fills in only while the year is still
  // -1.
  if (Preferences.TimeUpdate == 0) {
    ClockDate();
  } else if (st.year == -1) {
    st.year = CurrentYear;
    st.month = CurrentMonth;
    st.day = CurrentDay;
    st.hour = CurrentHour;
    st.minute = CurrentMinute;
    st.second = 0;
  }
  PushFormHistory(kFormMoonAssistant);
  GetScreenSize(&st.screenWidth, &st.screenHeight);
  // Type row 0 stands for every feature, so the run must cover the whole catalogue; the three
  // values have to change together.
  st.typeRow = 0;
  st.runStart = 0;
  st.runCount = MoonFeatureCount();
  st.cellWidth = st.screenWidth / 7;
  // Six rows share what is left below the title and the letters and above the bottom strip: a
  // height of 320 at scale 1 gives (320 - 22 - 24 - 13) / 6 = 43. The floor of 18 keeps rows from
  // collapsing on a low screen.
  st.cellHeight = std::max(18, (st.screenHeight - MoonAssistantSy(22) - MoonAssistantSy(24) - MoonAssistantSy(13)) / 6);
  MoonAssistantShowView();
}

// Controls follow the edge they belong to: Back the bottom, the date fields the bottom right, Help
// and Picture the right, while the terminator list grows in height. The calendar's cell sizes are
// not touched; MoonAssistantDraw computes them. Returns 0 when LayoutOffset reports nothing to do.
int MoonAssistantRelayout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  if (!LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy)) return 0;
  GetScreenSize(&MoonAssistantState.screenWidth, &MoonAssistantState.screenHeight);
  MoveControlBy(dialog, kCtlMoonBack, 0, dy, 0, 0);
  for (int id : {kCtlMoonDate, kCtlMoonTime, kCtlMoonToday}) MoveControlBy(dialog, id, dx, dy, 0, 0);
  for (int id : {kCtlMoonHelp, kCtlMoonPicture}) MoveControlBy(dialog, id, dx, 0, 0, 0);
  MoveControlBy(dialog, kCtlMoonTerminatorList, 0, 0, 0, dy);
  return 1;
}

// The one place that turns st.view into controls and a drawing. A case that succeeds returns; a
// case that breaks out, like an unknown view number, ends in the calendar below.
void MoonAssistantShowView() {
  MoonAssistantStateRecord& st = MoonAssistantState;
  if (formDialog != 0) SetPopupList(kCtlMoonView, kCtlMoonViewList, st.view);
  // The views' texts in the scheme's ink (the night red at night), whatever
  // colour the last drawing left.
  SetDrawTextColor(GetForeColor());
  switch (st.view) {
    case kMoonViewMap:
      // Reset before leaving, so that coming back to this form opens the calendar and does not
      // jump straight to the map again.
      st.view = kMoonViewCalendar;
      GotoForm(kFormMoonMap);
      return;
    case kMoonViewRiseSet:
    case kMoonViewDarkHours:
    case kMoonViewVisibility:
      ShowOnly({kCtlMoonToday, kCtlMoonDate, kCtlMoonBack});
      // The table's mode is not the view number: rise and set is 0, dark hours 1, visibility 2.
      DrawMoonTable(st.view == kMoonViewRiseSet ? 0 : st.view == kMoonViewDarkHours ? 1 : 2);
      return;
    case kMoonViewFeatures:
      if (RefuseWithoutFeatures()) break;
      ShowOnly({kCtlMoonDate, kCtlMoonTime, kCtlMoonToday, kCtlMoonBack, kCtlMoonType, kCtlMoonFeature});
      // DrawTerminatorView frees this index, so it is asked for here, before the drawing fetches
      // the selected feature.
      BuildMoonFeatureIndex();
      if (formDialog != 0) EraseWindow(formDialog);
      DrawMoonFeaturesView();
      return;
    case kMoonViewTerminator:
      if (RefuseWithoutFeatures()) break;
      ShowOnly({kCtlMoonTerminatorList, kCtlMoonDate, kCtlMoonToday, kCtlMoonTime, kCtlMoonBack, kCtlMoonSize,
                kCtlMoonSortName, kCtlMoonSortSize, kCtlMoonSortLat});
      if (formDialog != 0) EraseWindow(formDialog);
      // The row doubles as a request: a negative one rebuilds the list for the current date and
      // size filter, any other draws that row of the existing list.
      DrawTerminatorView(st.terminatorRow);
      return;
    default: break;
  }
  // The calendar, also after a refused view.
  st.view = kMoonViewCalendar;
  if (formDialog != 0) SetPopupList(kCtlMoonView, kCtlMoonViewList, st.view);
  ShowOnly({kCtlMoonToday, kCtlMoonDate, kCtlMoonBack});
  // A one-shot flag set when another view is picked. Stepping through the months leaves it clear,
  // so the new month is painted over the old one without blanking the window.
  if (st.eraseOnCalendar) {
    if (formDialog != 0) EraseWindow(formDialog);
    st.eraseOnCalendar = 0;
  }
  DrawMoonCalendar();
}

int MoonAssistantKey(int virtualKey) {
  MoonAssistantStateRecord& st = MoonAssistantState;
  namespace key = plat::key;
  // -1 is the previous month in the calendar but the next row in the lists, as the branches below
  // show.
  int step = 0;
  if (virtualKey == key::kPageUp || virtualKey == key::kDown) step = -1;
  if (virtualKey == key::kPageDown || virtualKey == key::kUp) step = +1;
  if (step == 0) return 0;
  if (st.view == kMoonViewCalendar) {
    // A month a press; held, at the pace of every held key.
    KeyRepeat repeat(virtualKey);
    do {
      st.month += step;
      // The month moves by one at a time, so one carry is enough: December plus one becomes
      // January of the next year.
      if (st.month < 1) {
        st.month = 12;
        --st.year;
      } else if (st.month > 12) {
        st.month = 1;
        ++st.year;
      }
      MoonAssistantShowView();
    } while (repeat.Again());
    return 1;
  }
  if (st.view == kMoonViewFeatures) {
    // Page up and down arrow step forward through the list.
    const int count = formDialog != 0 ? GetListRowCount(Item(kCtlMoonFeatureList)) : st.runCount;
    st.featureRow = step < 0 ? std::min(st.featureRow + 1, count - 1) : std::max(st.featureRow - 1, 0);
    // With an empty list count - 1 is -1, which this brings back to 0.
    st.featureRow = std::max(st.featureRow, 0);
  } else if (st.view == kMoonViewTerminator) {
    const int count = formDialog != 0 ? GetListRowCount(Item(kCtlMoonTerminatorList)) : st.terminatorCount;
    if (step < 0) {
      // The row moves first and is selected only while inside the list; past the end it falls back
      // to the last row. With an empty list that is -1, which makes the redraw build the list
      // again.
      ++st.terminatorRow;
      if (st.terminatorRow < count) {
        if (formDialog != 0) SelectListRow(Item(kCtlMoonTerminatorList), st.terminatorRow);
      } else {
        st.terminatorRow = count - 1;
      }
    } else {
      --st.terminatorRow;
      if (st.terminatorRow >= 0) {
        if (formDialog != 0) SelectListRow(Item(kCtlMoonTerminatorList), st.terminatorRow);
      } else {
        st.terminatorRow = 0;
      }
    }
  }
  // The table views have no row to move, so there the key only redraws the view; it still counts
  // as handled.
  MoonAssistantShowView();
  return 1;
}

int MoonAssistantPenDown(int x, int y) {
  MoonAssistantStateRecord& st = MoonAssistantState;
  // Taps matter only in the calendar; 0 tells the caller the tap was not used.
  if (st.view != kMoonViewCalendar) return 0;
  const int top = MoonAssistantSy(22) + MoonAssistantSy(24);
  const Rect area{0, top, st.screenWidth, st.screenHeight - MoonAssistantSy(24) - 2 * MoonAssistantSy(22)};
  if (x < area.x || y < area.y || x >= area.x + area.width || y >= area.y + area.height) return 0;
  // Both sizes are divisors below, and a tap that comes before they are set must not divide by
  // zero.
  if (st.cellWidth <= 0 || st.cellHeight <= 0) return 0;
  st.tapColumn = (x - 3) / st.cellWidth;
  st.tapRow = (y - top) / st.cellHeight;
  // A month needs at most 6 empty cells and 31 days, 37 in all: five full rows of 7 and two cells
  // in the sixth.
  if (st.tapRow < 6 && (st.tapRow != 5 || st.tapColumn < 2)) {
    MoonCalendarTap();
    return 1;
  }
  return 0;
}

void MoonAssistantBack() { ReturnToPreviousForm(); }

int MoonAssistantCommand(int id) {
  MoonAssistantStateRecord& st = MoonAssistantState;
  // A new control needs an id inside this range as well as a case below, or its command never
  // reaches the switch.
  if (id < 5984 || id > 6019) return 0;
  switch (id) {
    case kCtlMoonPicture: {
      MoonFeatureRecord r{};
      bool read = false;
      if (st.view == kMoonViewFeatures) {
        read = GetFilteredFeature(st.featureRow, &r) != 0;
      } else if (st.view == kMoonViewTerminator && st.terminatorList != nullptr && st.terminatorRow >= 0 &&
                 st.terminatorRow < st.terminatorCount) {
        read = GetMoonFeatureRecord(static_cast<int32_t>(st.terminatorList->records[st.terminatorRow]), &r) != 0;
      }
      // The full-screen picture viewer comes with the object pictures; the
      // button only shows when the picture exists.
      (void)read;
      return 1;
    }
    case kCtlMoonToday:
      ClockDate();
      // Features near the terminator depend on the date, so the list has to be built again.
      st.terminatorRow = -1;
      MoonAssistantShowView();
      return 1;
    case kCtlMoonBack:
    case kCtlMoonBackHidden:
      MoonAssistantBack();
      return 1;
    case kCtlMoonSizeList: {
      const int row = GetListSelection(kCtlMoonSizeList);
      // A negative row means nothing is selected, and picking the current size again would only
      // repeat the same search.
      if (row < 0 || row == st.sizeRow) return 1;
      st.sizeRow = row;
      st.terminatorRow = -1;
      MoonAssistantShowView();
      return 1;
    }
    case kCtlMoonSortName:
    case kCtlMoonSortSize:
    case kCtlMoonSortLat:
      // The sort keys are 0 for size, 1 for name and 2 for latitude. terminatorRow keeps its
      // value, so a list already built is redrawn in its new order, not built again.
      SortTerminatorList(id == kCtlMoonSortName ? 1 : id == kCtlMoonSortSize ? 0 : 2);
      MoonAssistantShowView();
      return 1;
    case kCtlMoonTypeList: {
      const int row = GetListSelection(kCtlMoonTypeList);
      if (row < 0 || row == st.typeRow) return 1;
      st.typeRow = row;
      if (formDialog != 0) SetPopupList(kCtlMoonType, kCtlMoonTypeList, row);
      // The old row may lie beyond the end of the new type's shorter run.
      st.featureRow = 0;
      if (row == 0) {
        SortMoonFeatureIndex(0);
        st.runCount = MoonFeatureCount();
        st.runStart = 0;
      } else {
        // Order 1 must come before the search: the lookup returns one start and one count, which
        // can describe a type only if its features stand together.
        SortMoonFeatureIndex(1);
        int32_t count = 0;
        st.runStart = FindFeatureTypeRun(MoonTypeOfRow(row), &count);
        st.runCount = count;
      }
      MoonAssistantShowView();
      return 1;
    }
    case kCtlMoonFeatureList: {
      const int row = GetListSelection(kCtlMoonFeatureList);
      if (row >= 0) st.featureRow = row;
      MoonAssistantShowView();
      return 1;
    }
    case kCtlMoonHelp: {
      const char* first = nullptr;
      const char* second = nullptr;
      MoonAssistantHelp(st.view, &first, &second);
      ShowInfo(first, second);
      return 1;
    }
    case kCtlMoonTerminatorList: {
      const int row = GetListSelection(kCtlMoonTerminatorList);
      if (row < 0 || row == st.terminatorRow) return 1;
      // The row is not negative here, so the list stays as it is and only the facts and the
      // picture change.
      st.terminatorRow = row;
      MoonAssistantShowView();
      return 1;
    }
    case kCtlMoonViewList: {
      const int row = GetListSelection(kCtlMoonViewList);
      if (row < 0 || row > 6 || row == st.view) return 1;
      // The pointer is cleared along with the surface it came from. The Features view draws its
      // picture at scale 1 and the Terminator view at 2, so one must not be carried over to the
      // other.
      st.shadedPicture = nullptr;
      FreeMoonMapSurface();
      st.view = row;
      st.eraseOnCalendar = 1;
      MoonAssistantShowView();
      return 1;
    }
    case kCtlMoonDate:
    case kCtlMoonTime:
      // The date or time field: the assistant's own date through the date
      // and time form.
      SelectDateTime(&st.year, &st.month, &st.day, &st.hour, &st.minute, &st.second);
      st.terminatorRow = -1;
      st.shadedPicture = nullptr;
      FreeMoonMapSurface();
      MoonAssistantShowView();
      return 1;
  }
  return 0;
}

void MoonAssistantClose() {
  // The cached pointer is cleared before the surface is freed, so nothing is left pointing at it.
  // The list and the index are freed too, and are built again when a view needs them.
  MoonAssistantState.shadedPicture = nullptr;
  FreeMoonMapSurface();
  FreeTerminatorList();
  FreeMoonFeatureIndex();
}

void DrawFeatureListRow(int16_t row, Rect* bounds, int) {
  MoonFeatureRecord r{};
  // A row that can't be read is left blank.
  if (!GetFilteredFeature(row, &r)) return;
  DrawText(FeatureTypeAbbrev(r.Type), bounds->x + MoonAssistantSx(2), bounds->y);
  DrawText(r.Name, bounds->x + MoonAssistantSx(20), bounds->y);
}

std::string FeatureListRowName(int row) {
  MoonFeatureRecord r{};
  if (row < 0 || !GetFilteredFeature(row, &r)) return {};
  // The length stops at the field's size, so a name that fills the field is still copied
  // correctly.
  return std::string(r.Name, strnlen(r.Name, sizeof r.Name));
}

std::string TerminatorListRowName(int row) {
  const MoonAssistantStateRecord& st = MoonAssistantState;
  MoonFeatureRecord r{};
  // The bound is the array's capacity. It guards the read of records[row] when the control asks
  // for a row the list can't hold.
  if (st.terminatorList == nullptr || row < 0 || row >= kTerminatorListCapacity ||
      !GetMoonFeatureRecord(static_cast<int32_t>(st.terminatorList->records[row]), &r))
    return {};
  return std::string(r.Name, strnlen(r.Name, sizeof r.Name));
}

void DrawTerminatorListRow(int16_t row, Rect* bounds, int) {
  const MoonAssistantStateRecord& st = MoonAssistantState;
  if (st.terminatorList == nullptr || row < 0 || row >= kTerminatorListCapacity) return;
  MoonFeatureRecord r{};
  if (!GetMoonFeatureRecord(static_cast<int32_t>(st.terminatorList->records[row]), &r)) return;
  // The clip keeps a long name inside its own row; it has to be lifted again, or later drawing
  // would be cut to this rectangle.
  SetClip(bounds);
  DrawText(FeatureTypeAbbrev(r.Type), bounds->x + MoonAssistantSx(2), bounds->y);
  DrawText(r.Name, bounds->x + MoonAssistantSx(20), bounds->y);
  ResetClip();
}

// ---- the calendar

void DrawMoonCalendar() {
  MoonAssistantStateRecord& st = MoonAssistantState;
  // Today's date, used only to frame one cell; the month drawn comes from the state and may be
  // another one.
  int ty = CurrentYear, tm = CurrentMonth, td = CurrentDay;
  if (Preferences.TimeUpdate == 0) {
    int h = 0, mi = 0, s = 0;
    GetLocalDateTime(&ty, &tm, &td, &h, &mi, &s);
  }
  if (formDialog != 0) SetPopupList(kCtlMoonView, kCtlMoonViewList, 0);
  {
    char text[32];
    // The field shows the first of the month, as the calendar stands for the whole month; st.day
    // is left alone.
    DateToStr(text, 1, st.month, st.year, sizeof text);
    if (formDialog != 0) SetField(kCtlMoonDate, text);
  }
  const int days = DaysInMonth(st.year, st.month);
  const int first = MoonCalendarFirstColumn(st.year, st.month);
  const int cw = st.cellWidth, ch = st.cellHeight;
  // Centres a picture with its percentage, taken as 23 by 32 units, in the cell. The vertical
  // offset stops at 0, so in a low cell the content starts at the top edge.
  const int xOffset = (cw - MoonAssistantSx(23)) / 2;
  const int yOffset = std::max(0, (ch - MoonAssistantSy(32)) / 2);

  const Rect header{0, MoonAssistantSy(24), st.screenWidth, MoonAssistantSy(13)};
  EraseRect(&header, 0);
  const int oldFont = GetCurrentFont();
  FontSet(1);
  static const char kLetters[] = "MTWTFSS";
  // In the scheme's colours, not what the last drawing left (white boxes at night).
  const uint32_t letterText = SetDrawTextColor(GetForeColor());
  const uint32_t letterBack = SetBackColor(GetBackColor());
  for (int i = 0; i < 7; ++i) DrawChars(&kLetters[i], 1, i * cw + cw / 2 - CharsWidth(&kLetters[i], 1) / 2, MoonAssistantSy(24));
  SetDrawTextColor(letterText);
  SetBackColor(letterBack);
  FontSet(oldFont);

  const bool night = Preferences.NightMode != 0;
  const uint32_t rowColours[2] = {night ? plat::Rgb(25, 0, 0) : plat::Rgb(180, 180, 250),
                                  night ? plat::Rgb(0, 0, 0) : plat::Rgb(130, 130, 250)};
  const uint32_t oldBack = SetBackColor(rowColours[0]);
  double phases[31] = {};
  int bitmaps[31] = {};
  MoonCalendarDays(st.year, st.month, phases, bitmaps);
  int d = 1;
  for (int r = 0; r < 6; ++r) {
    const int y = CellRowY(r);
    // The sixth row holds two days at most, so its band is that wide plus a small margin.
    const Rect band{0, y, r == 5 ? 2 * cw + MoonAssistantSx(6) : st.screenWidth, ch};
    Fill(band, rowColours[r % 2]);
    SetBackColor(rowColours[r % 2]);
    if (d > days) break;
    // Only the first row starts at the weekday of the 1st. The day number runs on from row to row
    // and ends the loop at the end of the month.
    for (int j = r == 0 ? first : 0; j < 7 && d <= days; ++j, ++d) {
      const int x = j * cw;
      const double phase = phases[d - 1];
      const int bitmap = bitmaps[d - 1];
      if (bitmap != kBmpMoonCalendarFull && bitmap != kBmpMoonCalendarNew) {
        char percent[8];
        // Truncated, not rounded: 0.578 is written 57%. The full and new Moon pictures go without
        // a number.
        std::snprintf(percent, sizeof percent, "%02d%%", static_cast<int>(phase * 100));
        DrawText(percent, x - 3 + xOffset, y + MoonAssistantSy(21) + yOffset);
      }
      DrawBitmapTransparent(bitmap, x + 2 + xOffset, y + yOffset, 0);
      char number[8];
      std::snprintf(number, sizeof number, "%02d", d);
      DrawText(number, x, y);
      // Year, month and day must all match, so leafing to another month shows no frame.
      if (st.year == ty && st.month == tm && d == td) {
        const uint32_t old = SetForeColor(NightFilterColor(plat::Rgb(255, 0, 0), NightLevel()));
        // The lower edge is pulled up by about a pixel because the next row's band is painted
        // later from y + ch and would cover a line there.
        const int bottom = y + ch - static_cast<int>(DisplayScaleX);
        DrawLine(x, y, x + cw, y);
        DrawLine(x, y, x, bottom);
        DrawLine(x + cw, y, x + cw, bottom);
        DrawLine(x, bottom, x + cw, bottom);
        SetForeColor(old);
      }
    }
  }
  SetBackColor(oldBack);
}

void MoonDayInfoText(int year, int month, int d, char* out, size_t outSize) {
  RiseTransitSetTimes t;
  MoonTimesOfDay(year, month, d, &t);
  // As MoonRiseSet gives them: a day up all day sets at 23.99.
  const double rise = t.rise, transit = t.transit, set = t.course == DayCourse::kUpAllDay ? kNeverSetsEnd : t.set;
  SkyBrightnessRecord sky{};
  // The hour is the transit cut to a whole number, so a transit at 21.93 is judged at 21:00.
  SkyBrightness(&sky, year, month, d, static_cast<int>(transit), 0);
  char atTransit[32];
  DoubleToStr(atTransit, sky.skyMagnitude, 2, sizeof atTransit);
  SkyBrightnessRecord late{};
  SkyBrightness(&late, year, month, d, 23, 0);
  char limit[32];
  DoubleToStr(limit, late.limitingMagnitude, 2, sizeof limit);
  const double phase = MoonPhase(year, month, d, 12.0, nullptr);
  // Each time to six characters ("21h56m"); a day that rises or sets twice
  // gives both, the earlier first.
  const auto time = [](char* text, size_t size, double hours, SecondCrossing other) {
    char first[32], second[32];
    // With no second crossing value_or returns the same time, so one code path serves both cases.
    // Crossings at 23.9 and 0.4 are sorted into 0.4 first, then 23.9.
    HMSToStr(first, std::fmin(hours, other.value_or(hours)), sizeof first);
    first[std::min<size_t>(6, std::strlen(first))] = '\0';
    if (!other) {
      std::snprintf(text, size, "%s", first);
      return;
    }
    HMSToStr(second, std::fmax(hours, *other), sizeof second);
    second[std::min<size_t>(6, std::strlen(second))] = '\0';
    std::snprintf(text, size, "%s, %s", first, second);
  };
  char riseText[32], transitText[32], setText[32], date[32];
  time(riseText, sizeof riseText, rise, t.otherRise);
  time(transitText, sizeof transitText, transit, std::nullopt);
  time(setText, sizeof setText, set, t.otherSet);
  DateToStr(date, d, month, year, sizeof date);
  std::snprintf(out, outSize,
                "%s:\n\x95 Rise         %s\n\x95 Transit %s\n\x95 Set           %s\n\x95 Phase     %d%% at 12h\n\n"
                "Magnitude\n\x95 Moon at transit %s\n\x95 Visual limit (23h) %s",
                date, riseText, transitText, setText, static_cast<int>(phase * 100), atTransit, limit);
}

void MoonCalendarTap() {
  MoonAssistantStateRecord& st = MoonAssistantState;
  const int d = MoonCalendarDayAt(st.year, st.month, st.tapColumn, st.tapRow);
  // The tap is used up here, so a later call can't act on an old cell.
  st.tapColumn = st.tapRow = -1;
  if (d <= 0) {
    ShowInfo("Please click on one Moon.", "");
    return;
  }
  char text[512];
  MoonDayInfoText(st.year, st.month, d, text, sizeof text);
  ShowDayInfoBox(text);
}

int ShowDayInfoBox(const char* text) {
  int w = 0, h = 0;
  GetScreenSize(&w, &h);
  const Rect all{0, 0, w, h};
  // The pixels under the message are kept and put back afterwards. If they can't be saved, the
  // message is still shown and only the restoring is skipped.
  OffscreenWindow* saved = SaveBits(&all);
  ShowInfo(text, "");
  if (saved != nullptr) RestoreBits(saved, 0, 0);
  return 0;
}

// ---- the day-by-day tables

void FillMoonTableDays(int mode, int year, int month, int day, int count, MoonTableDay* days) {
  const Site site = SiteOf(ObserverSite);
  // Visibility's rise and set are interpolated on the places of three
  // midnights, slid on a day at a time; the other tables find their own.
  const bool visibility = mode == kMoonTableVisibility;
  // Index 0 is the midnight before, 1 the day itself and 2 the midnight after.
  double sra[3], sdec[3], mra[3], mdec[3];
  auto place = [&](int k, double* ra1, double* dec1, double* ra2, double* dec2) {
    // day + k is passed on without carrying into the next month, so it can be 0 or more than the
    // month has; the position functions must accept that.
    QuickSunPosition(ra1, dec1, year, month, day + k, 0, 0, 0);
    QuickMoonPosition(ra2, dec2, year, month, day + k, 0, 0, 0);
  };
  if (visibility) {
    // The first two midnights are found before the loop. Each pass then adds only the third, so
    // the places are computed once per midnight and not three times.
    place(-1, &sra[0], &sdec[0], &mra[0], &mdec[0]);
    place(0, &sra[1], &sdec[1], &mra[1], &mdec[1]);
  }
  for (int k = 0; k < count; ++k) {
    if (visibility) place(k + 1, &sra[2], &sdec[2], &mra[2], &mdec[2]);
    int y = year, m = month, d = day;
    // Works on copies, so the starting date stays fixed and k is always counted from it, across
    // the ends of months and years.
    AddDays(&y, &m, &d, k);
    const double deltaT = DeltaT(y, m, d);
    const CivilTime midnight{y, m, d, 0, 0, 0};
    RiseTransitSetTimes t;
    days[k] = MoonTableDay{};
    if (mode == kMoonTableDarkHours) {
      days[k].dark = MoonlessDarkAt(site, deltaT, y, m, d);
    } else {
      if (visibility) {
        // The Sun goes first and its results are copied out at once, because t is used again for
        // the Moon.
        RiseTransitSetAt(site, deltaT, midnight, sra, sdec, kSunRiseAltitude, &t);
        days[k].sunRise = t.rise;
        days[k].sunSet = TableSet(t);
        days[k].sunCourse = t.course;
        // Here the Moon's rise and set are its crossings of 20 degrees, not of the horizon.
        RiseTransitSetAt(site, deltaT, midnight, mra, mdec, 20.0, &t);
      } else {
        // The Moon's rise and set at their own moments' places.
        const double deltaTs[3] = {deltaT, deltaT, deltaT};
        MoonRiseSetAt(site, deltaTs, y, m, d, &t);
      }
      days[k].moonRise = t.rise;
      days[k].moonSet = TableSet(t);
      days[k].moonCourse = t.course;
      days[k].moonRises = t.rises;
      days[k].moonSets = t.sets;
      days[k].moonOtherRise = t.otherRise;
      days[k].moonOtherSet = t.otherSet;
    }
    if (!visibility) continue;
    for (int i = 0; i < 2; ++i) {
      // Today's midnight becomes yesterday's and tomorrow's becomes today's, leaving index 2 for
      // the next pass to fill.
      sra[i] = sra[i + 1];
      sdec[i] = sdec[i + 1];
      mra[i] = mra[i + 1];
      mdec[i] = mdec[i + 1];
    }
  }
}

void DrawMoonTable(int mode) {
  MoonAssistantStateRecord& st = MoonAssistantState;
  const Rect area{0, MoonAssistantSy(24), st.screenWidth, st.screenHeight - MoonAssistantSy(22) - MoonAssistantSy(24)};
  EraseRect(&area, 0);
  ShowAssistantDate();
  const int density = GetScreenDensity();
  const MoonTableLayout lay = MoonTableLayoutFor(st.screenWidth, st.screenHeight, DisplayScaleX, DisplayScaleY,
                                                 density);
  if (lay.cells <= 0) return;
  // One day more than is drawn, because the last cell also reads days[k + 1]. If the memory is
  // refused, the table stays empty.
  MoonTableDay* days = new (std::nothrow) MoonTableDay[lay.cells + 1]();
  if (days == nullptr) return;
  const int oldFont = GetCurrentFont();
  if (density > 1) FontSet(4);

  ShowWaitCursor(1);
  FillMoonTableDays(mode, st.year, st.month, st.day, lay.cells + 1, days);
  HideWaitCursor(0);
  AdjustMoonTableDays(days, lay.cells);

  const bool night = Preferences.NightMode != 0;
  // At night the bands stay far darker than the night red of the texts.
  const uint32_t rowColours[2] = {night ? plat::Rgb(25, 0, 0) : plat::Rgb(203, 203, 255),
                                  night ? plat::Rgb(0, 0, 0) : plat::Rgb(255, 255, 255)};
  const uint32_t oldFore = SetForeColor(GetForeColor());
  // At night the texts stand in the night red straight on the dark bands,
  // without boxes of their own.
  const int oldTransparent = TransparentTextFlag;
  uint32_t oldText = 0;
  if (night) {
    oldText = SetDrawTextColor(plat::Rgb(GetNightRedLevel(), 0, 0));
    SetTransparentText(1);
  }
  // DayOfWeek counts from Sunday, the letters from Monday: Sunday's 0 becomes 6, Monday's 1
  // becomes 0.
  const int w = (DayOfWeek(st.year, st.month, st.day) + 6) % 7;
  static const char kLetters[] = "MTWTFSS";
  const int colWidth = MoonAssistantSx(120);
  for (int k = 0; k < lay.cells; ++k) {
    // Days run down a column before the next one starts: with 15 rows, k = 20 is column 1, row 5.
    const int column = k / lay.rows, row = k % lay.rows;
    const int X = column * colWidth;
    const int y = row * lay.rowHeight + MoonAssistantSy(24) + 2;
    int bandWidth = colWidth - 4;
    if (density > 1 && lay.columns < 3) bandWidth -= 2;
    const Rect band{(density + colWidth - 2) * column + 2, y, bandWidth, lay.rowHeight};
    Fill(band, rowColours[row % 2]);
    SetBackColor(rowColours[row % 2]);
    const int weekday = (k + w) % 7;
    // Monday to Thursday take font 4, Friday to Sunday font 5.
    FontSet(weekday < 4 ? 4 : 5);  // the whole row in its day's font
    DrawChars(&kLetters[weekday], 1, X + 2, y);
    int yy = st.year, mm = st.month, dd = st.day;
    AddDays(&yy, &mm, &dd, k);
    char text[32];
    std::snprintf(text, sizeof text, "%d", dd);
    DrawText(text, X + 2 + MoonAssistantSx(10), y);  // offsets scale with the screen: no overprint at 480 pixels
    DrawBitmapTransparent(ComputeMoonState(yy, mm, dd, 12), X + 2 + MoonAssistantSx(25), y, 0);
    // Some days are described in words, which take the place of both times.
    if (const char* words = MoonTableCellWords(mode, days[k])) {
      DrawText(words, X + 2 + MoonAssistantSx(43), y);
      continue;
    }
    double first = kMoonTableNone, second = kMoonTableNone;
    // The following day is passed too, so that a span that starts in the evening can end after
    // midnight.
    MoonTableCellTimes(mode, days[k], days[k + 1], &first, &second);
    bool firstMark = false, secondMark = false;
    MoonTableCellMarks(mode, days[k], &firstMark, &secondMark);
    auto put = [&](double hours, bool shown, bool mark, int x) {
      // A missing time still fills its column, so the two columns stay aligned.
      if (!shown) {
        DrawText("  -----", x, y);
        return;
      }
      char hms[32];
      MoonTableTimeText(hours, hms, sizeof hms);
      DrawText(hms, x, y);
      if (!mark) return;
      // Another follows that day: a small "+" in the gap after the time.
      const int after = x + CharsWidth(hms, static_cast<int>(std::strlen(hms)));
      const int font = FontSet(2);
      DrawText("+", after, y - MoonAssistantSy(2));
      FontSet(font);
    };
    put(first, MoonTableShowsFirst(first), firstMark, X + 2 + MoonAssistantSx(43));
    put(second, MoonTableShowsSecond(second), secondMark, X + 2 + MoonAssistantSx(43 + 36));
  }
  delete[] days;
  if (density > 1) FontSet(0);
  else FontSet(oldFont);
  SetForeColor(oldFore);
  // These two were changed only at night, and oldText holds a real colour only then.
  if (night) {
    SetDrawTextColor(oldText);
    SetTransparentText(oldTransparent);
  }
  SetBackColor(night ? plat::kBlack : plat::kWhite);
}

// ---- the Features view

void DrawMoonFeaturesView() {
  MoonAssistantStateRecord& st = MoonAssistantState;
  if (formDialog != 0) {
    // The list gets a row count and no texts; DrawFeatureListRow looks up the name for a row.
    SetListChoices(Item(kCtlMoonFeatureList), nullptr, st.runCount);
    SetPopupList(kCtlMoonFeature, kCtlMoonFeatureList, st.featureRow);
    SetPopupList(kCtlMoonType, kCtlMoonTypeList, st.typeRow);
  }
  ShowAssistantDateTime();
  MoonFeatureRecord r{};
  // Checked before anything is drawn from the record; on failure the controls stay, so another
  // feature can be picked.
  if (!GetFilteredFeature(st.featureRow, &r)) {
    ShowInfo("Can't find data", "");
    return;
  }
  if (formDialog != 0) {
    char label[40];
    std::snprintf(label, sizeof label, "%s", r.Name);
    SetPopupLabel(kCtlMoonFeature, label);
  }
  if (FeaturePictureExists(r.Name)) Show(kCtlMoonPicture, true);
  DrawFeatureFacts(r, 2, 62, 43);

  const int density = GetScreenDensity();
  const Rect detail{MoonAssistantSx(130), MoonAssistantSy(45), st.screenWidth - MoonAssistantSx(2) - MoonAssistantSx(130), MoonAssistantSy(70)};
  int px = 0, py = 0;
  // The mosaic is three tiles of 320 scaled units, 960 across, so its half is 480. This must stay
  // in step with the tile size given to DrawTiles.
  FeatureOffset(r, MoonAssistantSx(480), detail, &px, &py);
  SetClip(&detail);
  Fill(detail, plat::kBlack);
  DrawTiles(detail, px, py, MoonAssistantSx(320));
  YellowCircle(detail, 4 * density + r.Radius);
  ResetClip();

  const Rect whole{MoonAssistantSx(2), MoonAssistantSy(117), st.screenWidth - MoonAssistantSx(4), st.screenHeight - MoonAssistantSy(22) - MoonAssistantSy(117)};
  FeatureOffset(r, 160, whole, &px, &py);
  SetClip(&whole);
  Fill(whole, plat::kBlack);
  // Drawn once and kept, so picking another feature only moves the picture under the rectangle. If
  // it can't be made, the plain bitmap of the same place is used.
  if (st.shadedPicture == nullptr)
    st.shadedPicture = DrawMoonMap(1, st.year, st.month, st.day, st.hour, st.minute, 0, 0);
  if (st.shadedPicture == nullptr) {
    DrawBitmap(kMoonWholeBitmap, whole.x - px, whole.y - py);
  } else {
    const Rect all{0, 0, st.shadedPicture->width, st.shadedPicture->height};
    CopyOffscreenRect(st.shadedPicture, GetDrawTarget(), &all, whole.x - px, whole.y - py, 0);
  }
  YellowCircle(whole, r.Radius / 2);
  ResetClip();

  const double lat = -static_cast<double>(r.Latitude), lon = r.Longitude;
  const double sunrise = FeatureSunrise(AssistantJD(), lon, lat);
  // The search for sunset starts 0.05 day, 72 minutes, after the sunrise, so it finds the set that
  // follows that rise. Without a sunrise there is nothing to start from, and both lines show "--".
  const double sunset = sunrise == kNoLunarSunEvent ? kNoLunarSunEvent : FeatureSunset(sunrise + 0.05, lon, lat);
  const struct {
    const char* label;
    double jd;
    int y;
  } events[] = {{"Rise", sunrise, 84}, {"Set", sunset, 97}};
  for (const auto& e : events) {
    DrawText(e.label, MoonAssistantSx(2), MoonAssistantSy(e.y));
    if (e.jd == kNoLunarSunEvent) {
      DrawText("--", MoonAssistantSx(26), MoonAssistantSy(e.y));
      continue;
    }
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The events are in UT and the offset is in minutes, so an offset of 60 adds 60 / 1440 =
    // 0.0417 day to give local time.
    JDToDateTime(e.jd + ObserverSite.GmtOffset / 1440.0, &y, &mo, &d, &h, &mi, &s);
    char text[32];
    DateToStr(text, d, mo, y, sizeof text);
    DrawText(text, MoonAssistantSx(26), MoonAssistantSy(e.y));
    std::snprintf(text, sizeof text, "%02d:%02d", h, mi);
    DrawText(text, MoonAssistantSx(94), MoonAssistantSy(e.y));
  }
}

// ---- the Terminator view

void DrawTerminatorView(int row) {
  MoonAssistantStateRecord& st = MoonAssistantState;
  const Rect area{MoonAssistantSx(140), MoonAssistantSy(24), st.screenWidth - MoonAssistantSx(140), st.screenHeight - MoonAssistantSy(22) - MoonAssistantSy(24)};
  EraseRect(&area, 0);
  FreeMoonFeatureIndex();
  if (formDialog != 0) SetPopupList(kCtlMoonSize, kCtlMoonSizeList, st.sizeRow);
  ShowAssistantDateTime();
  // The list is built only when asked for or when there is none; moving between rows uses the one
  // at hand.
  if (row < 0 || st.terminatorList == nullptr) {
    if (st.terminatorRow < 0) st.terminatorRow = 0;
    FreeTerminatorList();
    AllocTerminatorList(kTerminatorListCapacity);
    if (st.terminatorList == nullptr) {
      ShowInfo("Not enough memory for the feature list.", "");
      return;
    }
    st.terminatorCount = CountFeaturesNearTerminator(AssistantJD(), st.terminatorList->records,
                                                     kTerminatorListCapacity, MoonMinDiameterOfRow(st.sizeRow), 5);
    if (formDialog != 0) {
      plat::WindowId list = Item(kCtlMoonTerminatorList);
      SetListChoices(list, nullptr, st.terminatorCount);
      if (st.terminatorCount > 0) {
        // The kept row may come from a longer list, so it is brought inside the new one before the
        // control selects it.
        st.terminatorRow = std::min(st.terminatorRow, st.terminatorCount - 1);
        MakeListRowVisible(list, st.terminatorRow);
        SelectListRow(list, st.terminatorRow);
      }
    }
  }
  // An empty list ends here, with the controls shown and no facts or picture.
  if (st.terminatorCount <= 0 || st.terminatorRow < 0 || st.terminatorRow >= st.terminatorCount) return;
  MoonFeatureRecord r{};
  const uint32_t record = st.terminatorList->records[st.terminatorRow];
  if (!GetMoonFeatureRecord(static_cast<int32_t>(record), &r)) return;
  st.featureRow = static_cast<int32_t>(record);
  if (FeaturePictureExists(r.Name)) Show(kCtlMoonPicture, true);
  DrawFeatureFacts(r, 140, 198, 42);

  Rect list{0, MoonAssistantSy(42), MoonAssistantSx(136), MoonAssistantSy(254)};
  if (formDialog != 0) {
    // The control's real place replaces the default, since MoonAssistantRelayout may have made the
    // list taller and the picture has to line up with its lower edge.
    const plat::Rect wr = plat::GetWindowRect(Item(kCtlMoonTerminatorList));
    const plat::Point origin = plat::ScreenToClient(formDialog, {wr.left, wr.top});
    list = {origin.x, origin.y, wr.width(), wr.height()};
  }
  const int left = list.x + list.width + 3;
  const Rect pic{left, MoonAssistantSy(81), st.screenWidth - 3 - left, list.y + list.height - MoonAssistantSy(81)};
  if (pic.width <= 0 || pic.height <= 0) return;
  int px = 0, py = 0;
  // Unscaled here, unlike in the Features view: the half of 480 goes with the plain step of 320 in
  // DrawTiles below.
  FeatureOffset(r, 480, pic, &px, &py);
  const int density = GetScreenDensity();
  SetClip(&pic);
  Fill(pic, plat::kBlack);
  bool drawn = false;
  if (density > 1) {
    if (st.shadedPicture == nullptr)
      st.shadedPicture = DrawMoonMap(2, st.year, st.month, st.day, st.hour, st.minute, 0, 0);
    if (st.shadedPicture != nullptr) {
      const Rect all{0, 0, st.shadedPicture->width, st.shadedPicture->height};
      CopyOffscreenRect(st.shadedPicture, GetDrawTarget(), &all, pic.x - px, pic.y - py, 0);
      drawn = true;
    }
  }
  // The unshaded tiles serve screens of density 1 and the case where the shaded picture could not
  // be made.
  if (!drawn) DrawTiles(pic, px, py, 320);
  YellowCircle(pic, 4 * density + r.Radius);
  ResetClip();
}
