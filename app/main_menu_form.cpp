#include "app/main_menu_form.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "assistants/planet_forms.h"
#include "catalog/catalog_forms.h"
#include "catalog/catalog_set.h"
#include "catalog/default_stars.h"
#include "catalog/object_record_codec.h"
#include "catalog/selection_list.h"
#include "records/selection_criteria.h"
#include "chart/chart_time.h"
#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "ephemeris/moon_phase.h"
#include "ephemeris/rise_set.h"
#include "platform/color.h"
#include "platform/core/info.h"
#include "platform/window.h"
#include "scope/alignment.h"
#include "scope/scope_forms.h"
#include "records/preferences.h"
#include "settings/date_time_dialog.h"
#include "app/app.h"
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
#include "compute/number_text.h"
#include "shell/title.h"

HomeSummaryStateRecord HomeSummaryState;
int32_t HomeRestoreAlignmentFlag = 1;

namespace {

constexpr uint32_t kFormId = 1950;
constexpr char kTitle[] = "Orvinelle Menu";
constexpr int kCmdQuit = 1035;
constexpr int kSunBitmap = 4049;
constexpr plat::Color kInfoKey = plat::Rgb(0, 255, 0);
constexpr plat::Color kDayText = plat::Rgb(250, 220, 0);

struct BoardButton {
  int id;
  int bitmap;
};

// The help and clock buttons, then the board.
constexpr std::array<BoardButton, 21> kButtons{{
    {kMainMenuInfoButton, 5076}, {kMainMenuDateButton, 120},
    {5023, 5037}, {5024, 5031}, {5025, 5035}, {5027, 5033}, {5018, 5019}, {5028, 5039},
    {5081, 5082}, {5051, 5101}, {5052, 5102}, {5050, 5106},
    {5080, 5078}, {5053, 5104}, {5054, 5100}, {5115, 5114}, {5049, 5105},
    {5111, 5110}, {5060, 5066}, {5058, 5062}, {5059, 5064},
}};

plat::WindowId homeDialog = 0;
int justOpened = 1;
ShellActivationRecord activation;

bool IsBoardButton(int id) {
  for (const BoardButton& b : kButtons)
    if (b.id == id) return true;
  return false;
}

int TruncX(double v) { return static_cast<int>(v * DisplayScaleX); }
int TruncY(double v) { return static_cast<int>(v * DisplayScaleY); }
int LineStep() { return TruncY(13); }

SummaryItem Text(int x, int y, std::string text) { return {x, y, 0, std::move(text)}; }

// A label and its value on the current line.
void AddPair(std::vector<SummaryItem>& items, const char* label, std::string value) {
  const HomeSummaryStateRecord& s = HomeSummaryState;
  items.push_back(Text(s.x + TruncX(20), s.y, label));
  items.push_back(Text(s.x + TruncX(55), s.y, std::move(value)));
}

void NextLine() { HomeSummaryState.y += LineStep(); }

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

// Places the column: centred on a wider screen, below the title on a taller one.
void PlaceSummary(int screenWidth, int screenHeight) {
  HomeSummaryStateRecord& s = HomeSummaryState;
  s.screenWidth = screenWidth;
  s.screenHeight = screenHeight;
  s.x = (screenWidth - TruncX(240)) / 2 + TruncX(70);
  s.y = (screenHeight - TruncX(240)) / 2 + TruncY(24) + TruncY(50);
}

SummaryItem ComposeSiteLine() {
  char date[16];
  DateToStr(date, CurrentDay, CurrentMonth, CurrentYear, sizeof date);
  char line[64];
  if (ObserverSite.Name[0])
    std::snprintf(line, sizeof line, "%.*s, %s", static_cast<int>(sizeof ObserverSite.Name), ObserverSite.Name, date);
  else
    std::snprintf(line, sizeof line, "No Location, %s", date);
  return Text(HomeSummaryState.x, HomeSummaryState.y, line);
}

// The Sun's and the Moon's lines below the time lines.
std::vector<SummaryItem> ComposeSunMoonLines() {
  std::vector<SummaryItem> items;
  HomeSummaryStateRecord& s = HomeSummaryState;
  double rise = 0, transit = 0, set = 0, night = 0;
  SunRiseSet(CurrentYear, CurrentMonth, CurrentDay, &rise, &transit, &set, &night);
  NextLine();
  items.push_back({s.x, s.y, kSunBitmap, ""});
  // The iteration can carry a time a little past either midnight.
  AddPair(items, "Rise", HomeTimeText(WrapDayHours(rise)));
  NextLine();
  AddPair(items, "Set", HomeTimeText(WrapDayHours(set)));
  NextLine();
  AddPair(items, "Night", HomeTimeText(WrapDayHours(night)));

  double phase = 0;
  const int moon = HomeMoonBitmap(CurrentYear, CurrentMonth, CurrentDay, CurrentHour, &phase);
  s.moonPhase = static_cast<float>(phase);
  double moonRise = 0, moonTransit = 0, moonSet = 0;
  MoonRiseSet(CurrentYear, CurrentMonth, CurrentDay, &moonRise, &moonTransit, &moonSet);
  NextLine();
  items.push_back({s.x, s.y, moon, ""});
  AddPair(items, "Rise", HomeTimeText(WrapDayHours(moonRise)));
  NextLine();
  AddPair(items, "Set", HomeTimeText(WrapDayHours(moonSet)));
  NextLine();
  AddPair(items, "Phase", HomePhaseText(phase));
  return items;
}

// Text and background colours of the summary; restored by the destructor.
class SummaryColours {
 public:
  SummaryColours(uint32_t text, uint32_t back)
      : text_(SetDrawTextColor(text)), back_(SetBackColor(back)), fore_(SetForeColor(back)) {}
  ~SummaryColours() {
    SetDrawTextColor(text_);
    SetBackColor(back_);
    SetForeColor(fore_);
  }
  SummaryColours(const SummaryColours&) = delete;
  SummaryColours& operator=(const SummaryColours&) = delete;

 private:
  uint32_t text_, back_, fore_;
};

}  // namespace

// --- texts

std::string HomeTimeText(double hours) {
  const int h = static_cast<int>(hours);
  const int m = static_cast<int>(60.0 * hours - 60.0 * h);
  char text[32];
  std::snprintf(text, sizeof text, ": %02dh%02d", h, m);
  return text;
}

std::string HomeUtText(int year, int month, int day, int hour, int minute, int gmtOffsetMinutes) {
  int uy = year, um = month, ud = day, uh = hour, umin = minute;
  AddMinutes(&uy, &um, &ud, &uh, &umin, -gmtOffsetMinutes);
  // The whole date decides: across a month's end the day of the month alone
  // would point the wrong way.
  const long local = (static_cast<long>(year) * 13 + month) * 32 + day;
  const long ut = (static_cast<long>(uy) * 13 + um) * 32 + ud;
  const char* marker = ut < local ? " <" : ut > local ? " >" : "";
  char text[40];
  std::snprintf(text, sizeof text, ": %02dh%02d%s", uh, umin, marker);
  return text;
}

std::string HomePhaseText(double phase) {
  char percent[32];
  DoubleToStr(percent, 100.0 * phase + 0.5, 0, sizeof percent);
  char text[40];
  std::snprintf(text, sizeof text, ": %s%%", percent);
  return text;
}

int MoonBitmapId(double phase, bool waxing) {
  if (phase > 0.996) return 6064;
  if (phase < 0.004) return 6065;
  const int step = static_cast<int>(6.0 * phase);
  return waxing ? 6051 + step : 6062 - step;
}

int HomeMoonBitmap(int year, int month, int day, int hour, double* phase) {
  int age = 0;
  const double p = MoonPhase(year, month, day, static_cast<double>(hour), &age);
  // Late in the day the hour before decides, so the comparison stays in the date.
  const bool waxing = hour >= 22 ? MoonPhase(year, month, day, hour - 1.0, &age) < p
                                 : MoonPhase(year, month, day, hour + 1.0, &age) > p;
  if (phase) *phase = p;
  return MoonBitmapId(p, waxing);
}

double WrapDayHours(double hours) {
  if (hours < 0) return hours + 24.0;
  if (hours >= 24.0) return hours - 24.0;
  return hours;
}

const char* SelectionNoticeLine(int classFilter, int catalogCode) {
  constexpr const char* kWait = "Please wait, selecting";
  switch (classFilter) {
    case 0:
      switch (catalogCode) {
        case 9: return "visible Caldwells.";
        case 12: return "visible comets.";
        case 25: return "visible Herschels.";
        case 40: return "visible Messiers.";
        case 49: return "visible best SAC Objects.";
        case 54: return "visible bright stars.";
        case 63: return "visible personnal objects.";
        default: return "all visible objects.";
      }
    case 1: return "visible Globular Clusters.";
    case 3: return "visible Galaxies.";
    case 4: return "visible Nebulae.";
    case 6: return "visible Multiple Stars.";
    case 7: return "visible Planets.";
    default: return kWait;
  }
}

// --- the summary

std::vector<SummaryItem> ComposeHomeTimes() {
  std::vector<SummaryItem> items;
  HomeSummaryStateRecord& s = HomeSummaryState;
  const double lst = LocalSiderealTime(CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute,
                                       CurrentSecond, ObserverSite.Longitude, ObserverSite.GmtOffset);
  s.siderealTime = static_cast<float>(lst);
  char value[32];
  NextLine();
  std::snprintf(value, sizeof value, ": %02dh%02d", CurrentHour, CurrentMinute);
  AddPair(items, "Local", value);
  NextLine();
  AddPair(items, "UT",
          HomeUtText(CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, ObserverSite.GmtOffset));
  NextLine();
  const int h = static_cast<int>(lst);
  std::snprintf(value, sizeof value, ": %02dh%02d", h, static_cast<int>(60.0 * lst - 60.0 * h));
  AddPair(items, "LST", value);
  return items;
}

std::vector<SummaryItem> ComposeHomeSummary(int screenWidth, int screenHeight) {
  PlaceSummary(screenWidth, screenHeight);
  std::vector<SummaryItem> items{ComposeSiteLine()};
  for (auto* part : {ComposeHomeTimes, ComposeSunMoonLines}) {
    std::vector<SummaryItem> more = part();
    items.insert(items.end(), more.begin(), more.end());
  }
  return items;
}

void DrawHomeTimes() {
  const HomeSummaryStateRecord& s = HomeSummaryState;
  SummaryColours colours(s.textColor ? s.textColor : 1, s.backColor);
  DrawItems(ComposeHomeTimes());
}

void DrawHomeSummary() {
  EnsureCatalogsOpen(0);
  if (CurrentYear == 0) ReadDeviceDateTime();
  HomeSummaryStateRecord& s = HomeSummaryState;
  s.textColor = Preferences.NightMode ? plat::Rgb(GetNightRedLevel(), 0, 0) : kDayText;
  s.backColor = plat::kBlack;
  int width = 0, height = 0;
  GetScreenSize(&width, &height);
  PlaceSummary(width, height);

  SummaryColours colours(s.textColor, s.backColor);
  const Rect board{0, TruncY(24), width, height};
  FillRectangle(&board, 0);
  DrawItems({ComposeSiteLine()});
  DrawHomeTimes();
  DrawItems(ComposeSunMoonLines());
}

// --- selections

void SelectChartObjects(int classFilter, int catalogCode, int typeIndex) {
  PresetSelectionCriteria(classFilter, catalogCode, typeIndex);
  // No old entry may count as a duplicate while the list is rebuilt.
  const size_t capacity = static_cast<size_t>(std::max(GetCatalogCapacity(), 0));
  for (size_t i = 0; i < capacity && i < SelectionList.entries.size(); ++i)
    SelectionList.entries[i].SetObjectNumber(-1);
  SelectionCriteria.MagnitudeRow = catalogCode == 12 ? 2 : 0;
  SelectionList.shownCount = 0;
  BuildSelectionList();
  if (SelectionList.shownCount > 0 && !SelectionList.entries.empty()) {
    ObjectRecord first{};
    first.Ra = SelectionList.entries[0].Ra();
    first.Dec = SelectionList.entries[0].Dec();
    SetChartTimeAndTarget(&first, CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute);
  }
}

int SelectObjectsCount(int classFilter, int catalogCode, int typeIndex) {
  const int32_t index = SelectionList.currentIndex;
  PresetSelectionCriteria(classFilter, catalogCode, typeIndex);
  if (catalogCode == 12) SelectionCriteria.MagnitudeRow = 2;
  const int n = BuildSelectionList();
  SelectionList.currentIndex = index;
  return n;
}

void SelectVisibleObjects(int classFilter, int catalogCode, int typeIndex) {
  if (ObserverSite.Latitude == 0.0f && ObserverSite.Longitude == 0.0f) {
    ShowInfo("Please set your location first!", "");
    return;
  }
  if (homeDialog) {
    if (const plat::WindowId date = plat::FindChild(homeDialog, kMainMenuDateButton)) plat::ShowWindow(date, false);
  }
  SelectionList.classFilter = 0;

  const HomeSummaryStateRecord& s = HomeSummaryState;
  const Rect box{(s.screenWidth - TruncX(140)) / 2, TruncY(102) + TruncY(24), TruncX(140), TruncY(60)};
  {
    SummaryColours colours(s.textColor, plat::kBlack);
    FillRectangle(&box, 0);
    const char* first = "Please wait, selecting";
    const char* second = SelectionNoticeLine(classFilter, catalogCode);
    DrawChars(first, static_cast<int>(std::char_traits<char>::length(first)), box.x + TruncX(10), box.y + TruncY(5));
    DrawChars(second, static_cast<int>(std::char_traits<char>::length(second)), box.x + TruncX(10),
              box.y + TruncY(13) + TruncY(5));
  }
  SelectChartObjects(classFilter, catalogCode, typeIndex);
  GotoForm(1900);
}

// --- the form

int HomeCommand(int controlId) {
  switch (controlId) {
    case kMainMenuInfoButton:
      ShowInfo(
          "\x95 The Information button will give you help on each page.\n"
          "\x95 To reach the menus, please click on the title of the page.\n"
          "\x95 First set your location (right most menu). Then try other Wizard icons.",
          "\x95 To change the dates or hours, please click on the clock icon or on the fields that contain dates or "
          "hours.");
      break;
    case kMainMenuDateButton: {
      int year = CurrentYear, month = CurrentMonth, day = CurrentDay;
      int hour = CurrentHour, minute = CurrentMinute, second = CurrentSecond;
      if (SelectDateTime(&year, &month, &day, &hour, &minute, &second)) {
        SetCurrentDateTime(year, month, day, hour, minute, 0);
        UpdateCurrentTime(1);
      }
      DrawHomeSummary();
      SaveFormOffscreen();
      break;
    }
    case 5023: SelectVisibleObjects(7, 45, 27); break;
    case 5024: SelectVisibleObjects(3, 0, 0); break;
    case 5025: SelectVisibleObjects(4, 0, 0); break;
    case 5027: SelectVisibleObjects(1, 0, 2); break;
    case 5018: SelectVisibleObjects(0, 12, 0); break;
    case 5028:
      LoadDefaultStars(0);
      SelectVisibleObjects(0, 54, 0);
      break;
    case 5081: GotoForm(6000); break;
    case 5051:
      SelectJupiterForm();
      GotoForm(2460);
      break;
    case 5052:
      SelectSaturnForm();
      GotoForm(2460);
      break;
    case 5050: GotoForm(2450); break;
    case 5080:
      if (SelectionList.shownCount >= 1) {
        GotoForm(1900);
      } else {
        LoadDefaultStars(0);
        SelectVisibleObjects(0, 0, 0);
      }
      break;
    case 5053: GotoForm(2600); break;
    case 5054:
      if (Preferences.ScopeDrive != 0)
        OpenScopeControl(1);
      else
        ShowInfo("Please chose a Telescope Drive in Preference 1/6.", "");
      break;
    case 5115: GotoForm(5300); break;
    case 5049: OpenFinder(kFormId, -1); break;
    case 5111: SelectVisibleObjects(0, 63, 0); break;
    case 5060: GotoForm(1800); break;
    case 5058: SelectVisibleObjects(0, 40, 0); break;
    case 5059: SelectVisibleObjects(0, 9, 0); break;
    default: return 0;
  }
  return 1;
}

void HomeFormLayout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy);
  if (dx == 0 && dy == 0) return;
  for (const BoardButton& b : kButtons) {
    if (b.id == kMainMenuInfoButton)
      MoveControlBy(dialog, b.id, dx, 0, 0, 0);
    else
      MoveControlBy(dialog, b.id, dx / 2, dy / 2, 0, 0);
  }
}

void HomeFormDraw() {
  PushFormHistory(kFormId);
  int width = 0, height = 0;
  GetScreenSize(&width, &height);
  HomeSummaryState.screenWidth = width;
  HomeSummaryState.screenHeight = height;
  if (CurrentYear == 0 || Preferences.TimeUpdate == 0) ReadDeviceDateTime();
  DrawHomeSummary();
  if (!homeDialog) return;
  if (const plat::WindowId title = plat::FindChild(homeDialog, kMainMenuTitleId)) plat::ShowWindow(title, true);
  for (const BoardButton& b : kButtons)
    if (const plat::WindowId button = plat::FindChild(homeDialog, b.id)) plat::ShowWindow(button, true);
}

void HomeFormFreeControls(plat::WindowId dialog) {
  FreeControl(dialog, kMainMenuTitleId);
  for (const BoardButton& b : kButtons) FreeControl(dialog, b.id);
  justOpened = 1;
}

intptr_t HomeFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      InitFormDialog(dialog);
      homeDialog = dialog;
      plat::SetWindowText(dialog, kTitle);
      InitTitle(dialog, kMainMenuTitleId, kTitle);
      for (const BoardButton& b : kButtons)
        InitButtonIcon(dialog, b.id, b.bitmap, b.id == kMainMenuInfoButton ? 1 : 0, kInfoKey);
      justOpened = 1;
      return 1;
    case msg::kPaint: {
      if (justOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        HomeFormLayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, HomeFormDraw, &justOpened, 0, 1);
      if (HomeRestoreAlignmentFlag) {
        HomeRestoreAlignmentFlag = 0;
        AskRestoreAlignment();
      }
      return 1;
    }
    case msg::kEraseBackground:
      return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &activation, justOpened);
      return 0;
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      if (IsBoardButton(id)) {
        const plat::DC dc = plat::GetDC(dialog);
        SetDrawWindow(dialog, dc);
        HomeCommand(id);
        return 1;
      }
      if (id == kCmdOk) {
        plat::PostMessage(MainWindow, msg::kCommand, plat::MakeCommandParam(kCmdQuit));
        return 1;
      }
      if (id == kCmdCloseForm) {
        HomeFormFreeControls(dialog);
        if (homeDialog == dialog) homeDialog = 0;
        CloseForm(static_cast<int>(kFormId));
        return 1;
      }
      return 0;
    }
    case msg::kClose:
      HomeFormFreeControls(dialog);
      if (homeDialog == dialog) homeDialog = 0;
      plat::DefWindowProc(dialog, message, wparam, lparam);
      return 1;
    case msg::kDestroy:
      if (homeDialog == dialog) homeDialog = 0;
      return 0;
  }
  return 0;
}
