/*
 * Runs the eclipse assistant form: a list of eclipses and four views of the selected one, with
 * fields for time, place and year. EclipseAssistantFormProc offers each message to the shared
 * paged-form code first, then turns control messages into EclipseFormCommand calls. Handlers
 * change the shared EclipseFormState, EclipseFormCircumstances and EclipseFormList, and
 * EclipseFormRedraw then rebuilds a dropped list and draws the current view. Pen moves and lifts
 * go through the page table to the map and globe handlers. The state and circumstances outlive the
 * window, so EclipseFormInit decides what a later opening keeps.
 */
#include "eclipse/eclipse_form.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "compute/sidereal.h"
#include "compute/altaz.h"
#include "eclipse/eclipse_engine.h"
#include "eclipse/eclipse_info.h"
#include "eclipse/eclipse_local.h"
#include "eclipse/eclipse_map.h"
#include "eclipse/eclipse_views.h"
#include "ephemeris/body_position.h"
#include "platform/color.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "services/globe.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/compat.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/angle_draw.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/icon_buttons.h"
#include "shell/modal_dialogs.h"
#include "shell/paged_form.h"
#include "shell/popups.h"
#include "shell/title.h"

namespace {

constexpr char kTitle[] = "EclipseAssistant";
constexpr plat::Color kInfoKey = plat::Rgb(0, 255, 0);
constexpr int kBmpList = 2252;
constexpr int kBmpGlobe = 2725;
constexpr int kBmpHelp = 5125;
constexpr int kBmpBack = 5074;
constexpr int kYearFieldLength = 5;  // the entry takes one less: four digits

EclipseFormStateRecord& S() { return EclipseFormState; }

// Declared ahead because the page table below needs their addresses.
int DragMap(int x, int y);
int LiftOnMap(int x, int y);
int TurnGlobe(int x, int y);
int LiftOnGlobe(int x, int y);

// The views in the popup's order (the eclipse view numbers).
const PagedFormPage kPages[] = {
    {"List", DrawEclipseListView, nullptr, nullptr},
    {"Info", DrawEclipseInfoView, nullptr, nullptr},
    {"Path", DrawEclipsePathView, nullptr, nullptr},
    {"Map", DrawEclipseMapView, DragMap, LiftOnMap},
    {"Diagram", DrawEclipseDiagramView, TurnGlobe, LiftOnGlobe},
};

void CloseDialog(plat::WindowId dialog) {
  EclipseFormClose();
  EclipseAssistantFreeControls(dialog);
}

// The form keeps pointers to justOpened and EclipseFormWindow, so the paged-form code shares these
// two with the handlers here.
PagedForm form{kFormEclipseAssistant, kCtlEclipseView, kCtlEclipseViewList, kPages, PageCount(kPages), EclipseFormResize,
               EclipseFormInit, CloseDialog, &EclipseFormState.justOpened, &EclipseFormWindow};

// A pen's drawing, kept when the page reports a change.
constexpr PagedRedrawStyle kOnChange{.saveAlways = false};

// Runs `draw` on the form's window (already invalidated) and keeps the
// picture.
void DrawOnForm(const std::function<int()>& draw) {
  PagedRedraw(form, {.invalidate = false}, draw);
}

// Text of a field whose characters we check: digits, separators, signs.
bool AngleCharsOnly(const std::string& t) {
  // The degree sign is accepted as the single byte 0xB0 or as the UTF-8 pair 0xC2 0xB0. Reading
  // unsigned bytes keeps isdigit defined for them.
  for (unsigned char c : t)
    if (!(std::isdigit(c) || c == ':' || c == '.' || c == ' ' || c == '-' || c == '+' || c == '\'' ||
          c == '"' || c == 0xB0 || c == 0xC2))
      return false;
  return true;
}

// A typed angle read through its canonical form ("-D:M.f:S"), or false when
// it has more than three numbers, minutes or seconds of 60 or more.
bool ParseAngle(const char* text, char positive, char negative, double limit, double* degrees) {
  // "12:30:36 E" with W positive: the final letter sets negate and is removed, the pieces are 12,
  // 30 and 36, their value is 12.51 and the result is -12.51. On failure the output is left as it
  // was.
  std::string t = text ? text : "";
  while (!t.empty() && t.back() == ' ') t.pop_back();
  bool negate = false;
  if (!t.empty()) {
    const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(t.back())));
    if (last == negative || last == positive) {
      negate = last == negative;
      t.pop_back();
    }
  }
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  while (!t.empty() && t.back() == ' ') t.pop_back();
  // An empty field, or a hemisphere letter alone, counts as 0.
  if (t.empty()) {
    *degrees = 0.0;
    return true;
  }
  if (!AngleCharsOnly(t)) return false;
  // Numbers separated by runs of anything else.
  std::string canonical;
  int numbers = 0;
  bool inNumber = false;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    // A sign belongs to a number only as the very first character; a later one is refused below.
    // Runs of other characters act as one separator, so "48 51' 24.5" becomes "48:51:24.5".
    const bool part = std::isdigit(static_cast<unsigned char>(c)) || c == '.' ||
                      ((c == '-' || c == '+') && canonical.empty() && !inNumber);
    if (part) {
      if (!inNumber) {
        if (numbers == 3) return false;
        if (numbers > 0) canonical += ':';
        ++numbers;
        inNumber = true;
      }
      canonical += c;
    } else {
      if (c == '-' || c == '+') return false;
      inNumber = false;
    }
  }
  if (numbers == 0) return false;
  // Each piece: at most one point; minutes and seconds below 60.
  double pieces[3] = {0, 0, 0};
  size_t start = 0;
  for (int k = 0; k < numbers; ++k) {
    const size_t end = canonical.find(':', start);
    const std::string piece = canonical.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (std::count(piece.begin(), piece.end(), '.') > 1) return false;
    // Only the last number may carry a fraction: "12:30.5" is 12.508333 degrees, while "12.5:30"
    // is refused.
    if (k < numbers - 1 && piece.find('.') != std::string::npos) return false;
    std::string digits = piece;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.erase(0, 1);
    // A sign must touch its digits: in "- 5" the sign alone becomes the first piece and is refused
    // here.
    if (digits.empty() || digits == ".") return false;
    // Pieces are taken without sign so that minutes and seconds add to the size of the angle; the
    // sign is applied once to the whole.
    pieces[k] = std::fabs(std::atof(piece.c_str()));
    start = end == std::string::npos ? canonical.size() : end + 1;
  }
  if (numbers >= 2 && pieces[1] >= 60.0) return false;
  if (numbers == 3 && pieces[2] >= 60.0) return false;
  // From the pieces read whole: a long digit run is a large value, refused
  // below, never one wrapped into range.
  double value = pieces[0] + pieces[1] / 60.0 + pieces[2] / 3600.0;
  // The sign is read from the text because the number would lose it: "-0:30" has a first piece of
  // 0 but must give -0.5.
  if (canonical[0] == '-') value = -value;
  // The limit itself is allowed: with 90, "90" passes and "90:00:01" does not.
  if (!std::isfinite(value) || std::fabs(value) > limit) return false;
  // The letter works on top of a typed sign, so "-10 S" gives +10.
  if (negate) value = -value;
  *degrees = value;
  return true;
}

// Starts the list at today's date. The time of day is read along with it but not stored, so the
// hour set on the form stays.
void TakeDeviceDate() {
  int y, mo, d, h, mi, s;
  GetLocalDateTime(&y, &mo, &d, &h, &mi, &s);
  S().year = y;
  S().listMonth = mo;
  S().listDay = d;
}

// Marks the list for rebuilding and returns to the List view without drawing; the new rows appear
// at the caller's next EclipseFormRedraw.
void RestartList() {
  EclipseFormList.count = 0;
  EclipseFormListHeld = false;
  S().rememberedRow = -2;
  SetListSelection(kCtlEclipseList, 0);
  S().view = kEclipseViewList;
}

void EditYear(plat::WindowId dialog) {
  char before[kGetFieldMaxSize] = "";
  GetField(kCtlEclipseYear, before, sizeof before);
  EditFieldDialog(dialog, kCtlEclipseYear, "Year:", kYearFieldLength);
  char after[kGetFieldMaxSize] = "";
  GetField(kCtlEclipseYear, after, sizeof after);
  // Comparing the texts before and after the dialog treats a cancelled entry and an unchanged one
  // alike: the list and selection stay.
  if (std::strcmp(before, after) == 0) return;
  bool digits = std::strlen(after) == 4;
  for (const char* p = after; *p && digits; ++p) digits = std::isdigit(static_cast<unsigned char>(*p));
  if (!digits || !EclipseChooseYear(StrToInt(after))) {
    // The dialog has already written the new text into the field, so a refused year must be
    // replaced by the old one. The range in the message is fixed text and has to follow
    // kEclipseFirstYear and kEclipseLastYear.
    SetField(kCtlEclipseYear, before);
    ShowInfo("Year: 1600 to 2199.", "");
    return;
  }
  // DrawOnForm does not invalidate, so this must come first.
  plat::InvalidateRect(dialog, nullptr, true);
  DrawOnForm(EclipseFormRedraw);
}

void ShowHelp() {
  switch (S().view) {
    case kEclipseViewList:
      // The space after \x95 is needed: a hex escape takes every hex digit that follows, and the D
      // of "Display" is one.
      ShowInfo("\x95 Display the list of the next 12 ecplises.\n\x95 Tap on one to get its best location and "
               "greastest time.",
               "\x95 Type on the year field to select an other range.");
      break;
    case kEclipseViewInfo:
      ShowInfo("\x95 Display the local circumtance information.",
               "\x95 Set Time or Location and then press the linked Set button.");
      break;
    case kEclipseViewMap:
      ShowInfo("\x95 Display the path of the eclipse on a world map.",
               "\x95 Tap on the map to get local circumstance information.");
      break;
    case kEclipseViewDiagram:
      ShowInfo("\x95 Display the path of the eclipse on the globe.",
               "\x95 Rotate the globe using your stylus to adjust the view.");
      break;
    default:
      break;  // the Path view has no help
  }
}

void ApplyTime() {
  char text[kGetFieldMaxSize] = "";
  GetField(kCtlEclipseTime, text, sizeof text);
  int h = 0, m = 0, s = 0;
  if (!ParseEclipseTime(text, &h, &m, &s)) {
    ShowInfo("Time: hours 0 to 23, minutes and seconds 0 to 59.", "");
    return;
  }
  // The new time is stored before the computation, so it stays in the state even when the call
  // below finds no central eclipse and the form is not redrawn.
  EclipseFormCircumstances.partialBegins = kEclipseNoTime;
  S().hour = h, S().minute = m, S().second = s;
  const EclipseRecord* r = EclipseSelectedRecord();
  // Kind 0 is a lunar eclipse: it has no central line to compute, so its time is just stored and
  // the view redrawn.
  if (r && r->kind != 0) {
    if (!EclipseCircumstancesAt(&EclipseFormCircumstances, r->year, r->month, r->day, h, m, s)) {
      char message[256];
      std::snprintf(message, sizeof message,
                    "The maximum of this eclipse is at %02d:%02d UT, so please select a time closer to this time or "
                    "check with the Path module the start and the end of the central eclipse.",
                    r->hour, r->minute);
      ShowInfo("No central eclipse at this time", message);
      return;
    }
    // Setting a time moves the place to the point of the central line at that instant.
    EclipseFormCircumstances.placeLatitude = EclipseFormCircumstances.latitude;
    EclipseFormCircumstances.placeLongitude = EclipseFormCircumstances.longitude;
  }
  EclipseFormRedraw();
}

// Both fields are parsed before anything is stored, so a wrong longitude does not leave a new
// latitude behind. For a solar eclipse the greatest instant at the place is found first, becomes
// the form's time, and the circumstances are then computed for that time.
void ApplyPlace() {
  char latText[kGetFieldMaxSize] = "", lonText[kGetFieldMaxSize] = "";
  GetField(kCtlEclipseLatitude, latText, sizeof latText);
  GetField(kCtlEclipseLongitude, lonText, sizeof lonText);
  double latitude = 0.0, longitude = 0.0;
  if (!ParseEclipseLatitude(latText, &latitude)) {
    ShowInfo("Latitude: 90 S to 90 N.", "");
    return;
  }
  if (!ParseEclipseLongitude(lonText, &longitude)) {
    ShowInfo("Longitude: 180 W to 180 E.", "");
    return;
  }
  EclipseCircumstances& c = EclipseFormCircumstances;
  c.placeLatitude = c.latitude = latitude;
  c.placeLongitude = c.longitude = longitude;
  const EclipseRecord* r = EclipseSelectedRecord();
  if (r && r->kind != 0) {
    EclipseGreatestLocal(&c, r->year, r->month, r->day, r->hour, r->minute, latitude, longitude);
    SplitLocalGreatest(c.greatest, &S().hour, &S().minute, &S().second);
    // The instant's computation writes the axis point's magnitude; the Info
    // view shows the place's own.
    const double magnitude = c.magnitude;
    // Copies are needed because the same record c receives the next computation.
    const int32_t obscuration = c.obscuration;
    const double altitude = c.altitude, azimuth = c.azimuth;
    EclipseCircumstancesAt(&c, r->year, r->month, r->day, S().hour, S().minute, S().second);
    c.magnitude = magnitude;
    c.obscuration = obscuration;
    c.altitude = altitude;
    c.azimuth = azimuth;
    // Stores the typed place again after the computation, so the form keeps what the user entered.
    c.placeLatitude = latitude;
    c.placeLongitude = longitude;
  }
  EclipseFormRedraw();
}

// The Map view's tap: the local circumstances at the tapped place in a box.
int MapTap(int x, int y) {
  EclipseFormStateRecord& s = S();
  const Rect& v = s.viewRect;
  // The right and bottom edges are exclusive. A tap outside returns 0, which reports no change to
  // the redraw around it.
  if (x < v.x || y < v.y || x >= v.x + v.width || y >= v.y + v.height) return 0;
  double lambda = 0.0, phi = 0.0;
  EclipseMapTapPlace(x, y, s.mapX, s.mapY, ScaledY(24), &lambda, &phi);
  EclipseMapTapBox(x, y, lambda, phi, SetEclipseLocationFields);
  return 1;
}

// Until the pen has moved far enough the gesture may still be a tap, so nothing shifts. The move
// that passes the threshold only sets the flag and leaves penX and penY at the press point; the
// next move then shifts the map by the whole distance, and none of it is lost.
int DragMap(int x, int y) {
  EclipseFormStateRecord& s = S();
  if (!s.mapDragged) {
    if (IsEclipseDrag(x - s.penX, y - s.penY, 3)) s.mapDragged = 1;
    return 1;
  }
  s.mapX += x - s.penX;
  s.mapY += y - s.penY;
  s.penX = x;
  s.penY = y;
  EclipseMapView(0, &s.viewRect);
  return 1;
}

// A lift without a drag is a tap. The flag is cleared last because it decides between the two.
int LiftOnMap(int x, int y) {
  EclipseFormStateRecord& s = S();
  int result = 1;
  if (s.mapDragged)
    EclipseMapView(1, &s.viewRect);
  else
    result = MapTap(x, y);
  s.mapDragged = 0;
  return result;
}

int TurnGlobe(int x, int y) {
  EclipseFormStateRecord& s = S();
  const EclipseRecord* r = EclipseSelectedRecord();
  // Without a selected solar eclipse there is no globe to turn, and 0 reports no change.
  if (!r || r->kind == 0) return 0;
  if (!s.globeDragged) {
    const int dx = x - s.penX, dy = y - s.penY;
    if (std::abs(dx) > ScaledX(3) || std::abs(dy) > ScaledY(3)) s.globeDragged = 1;
    if (!s.globeDragged) return 1;
  }
  // Follow the stylus until it is lifted, drawing the quick grid globe.
  uint8_t down = 1;
  uint16_t px = static_cast<uint16_t>(x), py = static_cast<uint16_t>(y);
  // The whole turn happens inside one mouse-move message, polling the pen until it lifts. Each
  // pass draws first and applies the movement afterwards, so the last movement is not drawn here;
  // globeDragged stays set to make LiftOnGlobe redraw the view in full.
  while (true) {
    // Truncation is toward zero, so at a scale of 1.5 the inset is 4. The radius passed below is
    // reduced and negated: radius 100 at scale 1 gives -98.
    const int d = -EclipseTruncToInt(-3.0 * DisplayScaleY);
    DrawPlanetOrientation(s.globeLeft + d, s.globeTop + d, 2 * s.globeRadius, 2 * s.globeRadius,
                          static_cast<float>(s.globeLongitude), 0.0f, static_cast<float>(s.globeTilt),
                          static_cast<float>(-(s.globeRadius + EclipseTruncToInt(-2.0 * DisplayScaleX))), 1);
    // The unsigned coordinate is promoted to int before subtracting, so a move to the left gives a
    // negative turn.
    s.globeLongitude = TurnGlobeAngle(s.globeLongitude, px - s.penX);
    s.globeTilt = TurnGlobeAngle(s.globeTilt, py - s.penY);
    s.penX = px;
    s.penY = py;
    GetPenState(&px, &py, &down);
    FlushPenEvents();
    if (!down) break;
  }
  return 1;
}

int LiftOnGlobe(int, int) {
  EclipseFormStateRecord& s = S();
  if (s.globeDragged) {
    s.globeDragged = 0;
    EclipseFormRedraw();
  }
  return 1;
}

}  // namespace

// --- pure pieces

bool ParseEclipseTime(const char* text, int* hour, int* minute, int* second) {
  // Null and blank text give 0:00:00, and missing parts are 0: "7:05" is 7 h 5 min 0 s. The
  // outputs are written on success alone.
  std::string t = text ? text : "";
  while (!t.empty() && t.back() == ' ') t.pop_back();
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  int parts[3] = {0, 0, 0};
  int n = 0;
  bool digit = false;
  for (char c : t) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      if (!digit) {
        if (n == 3) return false;
        ++n;
        digit = true;
      }
      // Checked before another digit is added, so a part cannot pass 999 and a long digit run
      // cannot overflow. Leading zeros are accepted.
      if (parts[n - 1] > 99) return false;
      parts[n - 1] = parts[n - 1] * 10 + (c - '0');
    } else if (c == ':' && digit) {
      // A colon is taken only straight after a digit, which refuses ":5" and "7::5".
      digit = false;
    } else {
      return false;
    }
  }
  if (!t.empty() && !digit) return false;  // ends on a separator
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return false;
  *hour = parts[0], *minute = parts[1], *second = parts[2];
  return true;
}

bool ParseEclipseLatitude(const char* text, double* degrees) { return ParseAngle(text, 'N', 'S', 90.0, degrees); }

// West is positive, as in the rest of the eclipse code: "30 E" gives -30.
bool ParseEclipseLongitude(const char* text, double* degrees) {
  return ParseAngle(text, 'W', 'E', 180.0, degrees);
}

// Rounding to whole seconds comes before splitting, so a carry reaches the minutes and hours and
// 60 seconds cannot appear: 12.99999 hours is 46800 s, giving 13:00:00. The hour is not reduced to
// one day.
void SplitLocalGreatest(double t, int* hour, int* minute, int* second) {
  const double total = std::floor(t * 3600.0 + 0.5);
  const double h = std::floor(total / 3600.0);
  const double rest = total - h * 3600.0;
  *hour = static_cast<int>(h);
  *minute = static_cast<int>(rest / 60.0);
  *second = static_cast<int>(rest - 60.0 * *minute);
}

// The map is 2415 by 1207 pixels for the whole globe, with 180 W at its left edge and 90 N at its
// top; mapX and mapY are the offset of that corner within the view. A tap 805 pixels from the left
// edge is 120 degrees along, at 60 W.
void EclipseMapTapPlace(int x, int y, int mapX, int mapY, int viewTop, double* longitude, double* latitude) {
  *longitude = 180.0 - (x - mapX) * 360.0 / 2415.0;
  *latitude = 90.0 - (y - viewTop - mapY) * 180.0 / 1207.0;
}

// --- the form

int EclipseFormRedraw() {
  EclipseFormStateRecord& s = S();
  const plat::WindowId dialog = EclipseFormDialog();
  // The list is built when first needed, after something has cleared EclipseFormListHeld. It must
  // come before the selected record is read, since that record is a row of it.
  if (!EclipseFormListHeld) {
    ListYearEclipses(&EclipseFormList, 6, s.year, s.listMonth, s.listDay);
    EclipseFormListHeld = true;
  }
  EclipseMapFreeSaved();
  const EclipseRecord* r = EclipseSelectedRecord();
  const bool partial = r && r->kind != 0 && EclipseTruncToInt(r->type) == 2;
  const bool noAxis = r && r->kind != 0 && EclipseSelectedHasNoCentralLine();
  const bool lunarMap = s.view == kEclipseViewMap && r && r->kind == 0;
  // A partial solar eclipse is refused in every view but the list. One without a central line can
  // still show the Info view as well.
  if (s.view != kEclipseViewList && (partial || (noAxis && s.view != kEclipseViewInfo))) {
    ShowInfo("Sorry, this function does not work for Partial Eclipse.", "Please select Annular or Total Eclipse.");
  } else {
    SetPopupList(kCtlEclipseView, kCtlEclipseViewList, s.view);
    if (!lunarMap) {
      DrawPagedPage(form, s.view, 0);
      // Recorded only after a page has been drawn, so a refused view does not become the shown
      // one.
      s.shownView = s.view;
      return 1;
    }
    ShowInfo("This module is not available for moon eclipse", "");
  }
  // Switching views erased the form and the message covered part of it.
  return EclipseBackToShownView(dialog) ? EclipseFormRedraw() : 1;
}

bool EclipseChooseYear(int year) {
  // Year 0 stands for the device's current date; another year starts its list at 1 January. A year
  // out of range returns false before anything is changed.
  if (year == 0) {
    TakeDeviceDate();
  } else {
    if (year < kEclipseFirstYear || year > kEclipseLastYear) return false;
    S().year = year;
    S().listMonth = 1;
    S().listDay = 1;
  }
  RestartList();
  return true;
}

void EclipseFormInit() {
  EclipseFormStateRecord& s = S();
  // Read before the view is reset to the list below, as an opening in place has to return to it.
  const int32_t keptView = s.view;
  s.viewRect.x = 0;
  s.viewRect.y = ScaledY(24);
  s.view = kEclipseViewList;
  PushFormHistory(kFormEclipseAssistant);
  // A year of -1 marks a state never opened before; such an opening gets fixed starting values and
  // restores nothing at the end.
  const bool first = s.year == -1;
  if (first) {
    s.hour = s.minute = 0;
    s.listMonth = 1;
    s.listDay = 1;
    s.year = 2006;
  }
  GetScreenSize(&s.screenWidth, &s.screenHeight);
  s.viewRect.width = s.screenWidth - s.viewRect.x;
  s.viewRect.height = s.screenHeight - ScaledY(22) - s.viewRect.y;
  // The list is built again; the first redraw computes its row 0 (a
  // remembered row of -2 never equals a selection). A later opening keeps
  // the time, the place and the globe of the one before.
  const EclipseFormStateRecord kept = s;
  // The first redraw replaces the time and place with those of row 0, so they are copied
  // beforehand.
  const EclipseCircumstances keptPlace = EclipseFormCircumstances;
  EclipseFormList.count = 0;
  EclipseFormListHeld = false;
  s.rememberedRow = -2;
  SetListSelection(kCtlEclipseList, 0);
  EclipseFormRedraw();
  // Opened again in place (the night switch): the same eclipse, view and map.
  const bool inPlace = !first && FormReopenedInPlace();
  // Row 0 needs no second computation. The upper bound is checked against the list just rebuilt,
  // which may be shorter than the one the row came from.
  if (inPlace && kept.rememberedRow > 0 && kept.rememberedRow < EclipseFormList.count) {
    SetListSelection(kCtlEclipseList, kept.rememberedRow);
    MakeListRowVisible(plat::GetDialogItem(EclipseFormDialog(), kCtlEclipseList), kept.rememberedRow);
    EclipseComputeSelected();
  }
  if (!first) {
    // Restored after EclipseComputeSelected, since computing a row would overwrite the time and
    // place again.
    s.hour = kept.hour, s.minute = kept.minute, s.second = kept.second;
    s.globeLongitude = kept.globeLongitude, s.globeTilt = kept.globeTilt;
    EclipseFormCircumstances.placeLatitude = keptPlace.placeLatitude;
    EclipseFormCircumstances.placeLongitude = keptPlace.placeLongitude;
  }
  if (inPlace) {
    // The map position is kept only for an opening in place; other openings leave what the first
    // redraw has set.
    s.mapX = kept.mapX, s.mapY = kept.mapY, s.recentre = kept.recentre;
    if (keptView != kEclipseViewList) {
      s.view = keptView;
      EclipseFormRedraw();
    }
  }
}

// Releases what can be computed again. EclipseFormState and EclipseFormCircumstances are not
// cleared, because the next EclipseFormInit takes its kept values from them.
void EclipseFormClose() {
  FreeSunTable();
  FreeMoonTable();
  EclipseMapFreeSaved();
  EclipseFormList.count = 0;
  EclipseFormListHeld = false;
  FreeEclipseTrack();
}

// The ids match the controls set up under kInitDialog; a control added there needs an entry here
// too.
void EclipseAssistantFreeControls(plat::WindowId dialog) {
  S().justOpened = 1;
  for (int id : {kCtlEclipseTitle, kCtlEclipseHelp, kCtlEclipseClock, kCtlEclipseBack, kCtlEclipseMapToInfo,
                 kCtlEclipseToInfo, kCtlEclipseToList, kCtlEclipseTime, kCtlEclipseLongitude, kCtlEclipseLatitude,
                 kCtlEclipseYear, kCtlEclipseView, kCtlEclipseList, kCtlEclipseToMap})
    FreeControl(dialog, id);
}

int EclipseFormResize(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  const int moved = LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy);
  if (!moved) return 0;
  // The bottom row of buttons follows the lower edge, year and clock also the right edge, and Help
  // the right edge alone. The list keeps its corner and takes the difference as size.
  for (int id : {kCtlEclipseBack, kCtlEclipseToList, kCtlEclipseToInfo, kCtlEclipseToMap, kCtlEclipseMapToInfo})
    MoveControlBy(dialog, id, 0, dy, 0, 0);
  MoveControlBy(dialog, kCtlEclipseYear, dx, dy, 0, 0);
  MoveControlBy(dialog, kCtlEclipseClock, dx, dy, 0, 0);
  MoveControlBy(dialog, kCtlEclipseHelp, dx, 0, 0, 0);
  MoveControlBy(dialog, kCtlEclipseList, 0, 0, dx, dy);
  return moved;
}

void EclipseListDrawItem(int16_t row, Rect* bounds, int /*selected*/) {
  // The count is 0 between RestartList and the next redraw, so a row asked for then draws nothing.
  if (EclipseFormList.count <= 0 || row < 0 || row >= EclipseFormList.count) return;
  const EclipseRecord& r = EclipseFormList.records[row];
  const int x = bounds->x, y = bounds->y;
  char text[64];
  if (r.kind != 0 && r.kind != 1) {
    DrawTextAt("Unknown event", 13, x, y);
    return;
  }
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %s", r.year, r.month, r.day, r.kind == 1 ? "Sun" : "Moon");
  DrawTextAtCurrentFont(text, static_cast<int>(std::strlen(text)), x + 2, y);
  std::snprintf(text, sizeof text, "%s", EclipseTypeName(r.type));
  DrawTextAtCurrentFont(text, static_cast<int>(std::strlen(text)), x + ScaledX(105), y);
  if (GetScreenDensity() > 1) {
    // The type selects one of consecutive bitmaps, from 4072 for the Sun and 4076 for the Moon; a
    // partial solar eclipse, type 2, uses 4074. The Sun's range has room for types 0 to 3.
    const int type = EclipseTruncToInt(r.type);
    if (r.kind == 1)
      DrawBitmapTransparent(4072 + type, x + ScaledX(200), y + 2, 0);
    else
      DrawBitmapTransparent(4076 + type, x + ScaledX(200), y + ScaledY(2), 0);
  }
}

int EclipseFormCommand(int id) {
  EclipseFormStateRecord& s = S();
  switch (id) {
    case kCtlEclipseHelp: ShowHelp(); return 1;
    case kCtlEclipseViewList: {
      const int row = GetListSelection(kCtlEclipseViewList);
      // When the popup reports no choice the view stays as it was, but the form is still redrawn.
      if (ChoosePage(form, row, s.view) != PageChoice::kNone) s.view = row;
      EclipseFormRedraw();
      return 1;
    }
    case kCtlEclipseList: EclipseComputeSelected(); return 1;
    case kCtlEclipseBack: ReturnToPreviousForm(); return 1;
    case kCtlEclipseToList:
      s.view = kEclipseViewList;
      EclipseFormRedraw();
      return 1;
    case kCtlEclipseToInfo:
    case kCtlEclipseMapToInfo:
      SetPopupList(kCtlEclipseView, kCtlEclipseViewList, kEclipseViewInfo);
      s.view = kEclipseViewInfo;
      EclipseFormRedraw();
      return 1;
    case kCtlEclipseSetTime: ApplyTime(); return 1;
    case kCtlEclipseSetPlace: ApplyPlace(); return 1;
    case kCtlEclipseToMap:
      s.view = kEclipseViewMap;
      EclipseFormRedraw();
      return 1;
    case kCtlEclipseClock:
      EclipseChooseYear(0);
      EclipseFormRedraw();
      return 1;
    default: return 0;
  }
}

// The press point is the origin for the drag thresholds and for the first shift. The returned 1
// becomes penHeld, without which later moves and lifts are ignored.
int EclipsePenDown(int x, int y) {
  S().penX = x;
  S().penY = y;
  S().mapDragged = 0;
  return 1;
}

int EclipsePenMove(int x, int y) { return PagedDrag(form, S().view, x, y); }

int EclipsePenUp(int x, int y) { return PagedLift(form, S().view, x, y); }

intptr_t EclipseAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  EclipseFormStateRecord& s = S();
  intptr_t answer = 0;
  // The shared code goes first; a message it answers does not reach the switch below.
  if (PagedFormMessage(form, dialog, message, wparam, lparam, &answer)) return answer;
  switch (message) {
    case msg::kInitDialog: {
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, kTitle);
      InitTitle(dialog, kCtlEclipseTitle, kTitle);
      EclipseFormWindow = dialog;
      InitButtonIcon(dialog, kCtlEclipseHelp, kBmpInfo, 1, kInfoKey);
      InitButtonIcon(dialog, kCtlEclipseClock, kBmpClock, 1, 0);
      InitButtonIcon(dialog, kCtlEclipseBack, kBmpBack, 1, 0);
      InitButtonIcon(dialog, kCtlEclipseToInfo, kBmpHelp, 1, 0);
      InitButtonIcon(dialog, kCtlEclipseMapToInfo, kBmpHelp, 1, 0);
      InitButtonIcon(dialog, kCtlEclipseToList, kBmpList, 1, 0);
      InitButtonIcon(dialog, kCtlEclipseToMap, kBmpGlobe, 1, 0);
      for (int id : {kCtlEclipseTime, kCtlEclipseLongitude, kCtlEclipseLatitude, kCtlEclipseYear})
        InitField(dialog, id, 0);
      InitPagePopup(form, dialog);
      SetListItemCount(plat::GetDialogItem(dialog, kCtlEclipseList), 0);
      InitList(dialog, kCtlEclipseList, 0, -1, 1);
      s.justOpened = 1;
      return 1;
    }
    case msg::kDrawItem: {
      auto* record = reinterpret_cast<plat::DrawItemRecord*>(lparam);
      // Drawing requests from controls other than the eclipse list are left unanswered.
      if (!record || record->controlId != kCtlEclipseList) return 0;
      DrawListItem(dialog, record, EclipseListDrawItem);
      // The row leaves its list's context as the draw target; a redraw under
      // way goes on drawing on the form.
      SetDrawWindow(dialog, plat::GetDC(dialog));
      return 1;
    }
    case kMsgFieldTapped:
      SaveFormOffscreen();
      switch (static_cast<int>(wparam)) {
        // The entry takes one character less than the length given, so 10 allows nine, enough for
        // "23:59:59".
        case kCtlEclipseTime: EditFieldDialog(dialog, kCtlEclipseTime, "Time:", 10); return 1;
        case kCtlEclipseLongitude: EditFieldDialog(dialog, kCtlEclipseLongitude, "Longitude:", 12); return 1;
        case kCtlEclipseLatitude: EditFieldDialog(dialog, kCtlEclipseLatitude, "Latitude:", 12); return 1;
        case kCtlEclipseYear: EditYear(dialog); return 1;
      }
      return 0;
    case msg::kLButtonDown:
      s.penHeld = EclipsePenDown(plat::ParamX(lparam), plat::ParamY(lparam));
      return 1;
    case msg::kMouseMove:
      // A move counts only with the left button down and a press that began on this form.
      if (!(wparam & plat::kMouseLeft) || !s.penHeld) return 0;
      PagedRedraw(form, kOnChange, [lparam] { return EclipsePenMove(plat::ParamX(lparam), plat::ParamY(lparam)); });
      return 1;
    case msg::kLButtonUp:
      // The result tells whether the picture changed, and with kOnChange the drawing is kept only
      // then. penHeld is cleared afterwards because this step still reads it.
      PagedRedraw(form, kOnChange, [&s, lparam] {
        return s.penHeld && EclipsePenUp(plat::ParamX(lparam), plat::ParamY(lparam)) ? 1 : 0;
      });
      s.penHeld = 0;
      return 1;
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      // The OK command acts as Back, so both leave the form the same way.
      if (id == kCmdOk || id == kCtlEclipseBack) {
        EclipseFormCommand(kCtlEclipseBack);
        return 1;
      }
      if (id == kCtlEclipseHelp) {
        EclipseFormCommand(id);
        return 1;
      }
      if (id == kCtlEclipseView) {
        const PagedRedrawStyle style{.erase = true, .underline = PagedRedrawStyle::Underline::kBefore};
        // The popup button reports its own id, while the chosen row is read under the list's id,
        // hence the change of id.
        PagedRedraw(form, style, [] { return EclipseFormCommand(kCtlEclipseViewList); });
        return 1;
      }
      // A button reaches EclipseFormCommand here only if its id lies in this range or is named; a
      // new control numbered outside it would do nothing.
      if (id == kCtlEclipseClock || (id >= 2701 && id <= 2724)) {
        plat::InvalidateRect(dialog, nullptr, true);
        DrawOnForm([id] { return EclipseFormCommand(id); });
        return 1;
      }
      return 0;
    }
  }
  return 0;
}
