/*
 * Runs a dialog of four pages about one comet or minor planet record: an ephemeris, a turnable 3D
 * picture, a star chart and the orbital elements. OrbitAssistantFormProc receives the messages and
 * passes keys, pen moves and popup choices through OrbitRedraw to handlers. These change the
 * shared OrbitFormState, OrbitPage or OrbitCometIndex and mostly end in OrbitDrawPage, which shows
 * the controls of the page and calls its drawing function from kPages. The form keeps a moment of
 * its own, started from the program's. OrbitAssistantInit borrows several program preferences and
 * OrbitClose gives them back, so the two must run in pairs.
 */
#include "skyevents/orbit_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "catalog/catalog_files.h"
#include "catalog/catalog_set.h"
#include "catalog/object_info.h"
#include "catalog/selection_list.h"
#include "skyview/chart_symbols.h"
#include "skyview/projection_engine.h"
#include "skyview/star_field.h"
#include "skyview/star_field_pick.h"
#include "skyview/star_layers.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/orbit_template.h"
#include "services/datetime_form.h"
#include "shell/color_scheme.h"
#include "shell/compat.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/icon_buttons.h"
#include "shell/key_repeat.h"
#include "shell/paged_form.h"
#include "shell/popups.h"
#include "shell/title.h"
#include "skyevents/orbit_pages.h"
#include "skyevents/skyevents_forms.h"

namespace {

constexpr char kTitle[] = "OrbitAssistant";
constexpr int kBmpBack = 5074;
constexpr int kBmpNow = 120;
constexpr int kBmpObjectInfo = 5125;
constexpr int kKeyPageUp = 33, kKeyPageDown = 34, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
constexpr double kOrbitDegPerRad = 57.29577951308232;
// The field of view's rows by renderer zoom, the date step's by OrbitStepDays.
const char* const kFovRows[] = {"180\xB0", "150\xB0", "120\xB0", "90\xB0", "60\xB0", "45\xB0", "30\xB0",
                                "20\xB0",  "10\xB0",  "5\xB0",   "2.5\xB0", "1\xB0",  "0.5\xB0"};
// The row chosen here becomes stepIndex, which also indexes OrbitStepDays. InitRowsPopup is told
// to take kOrbitStepCount rows, so the texts, the day counts and that constant have to change
// together.
const char* const kStepRows[] = {"1d", "2d", "5d", "7d", "10d", "14d", "30d", "60d", "90d"};

// A short name for the one shared state record. There is a single instance, so the functions below
// see each other's changes at once.
OrbitFormStateRecord& S() { return OrbitFormState; }

// Turns design pixels into screen pixels. The cast drops the fraction: 22 at a scale of 1.25 gives
// 27, not 28. Sums of separately scaled parts can therefore differ by a pixel from the scaled sum.
int OrbitSx(double v) { return static_cast<int>(v * DisplayScaleX); }
int OrbitSy(double v) { return static_cast<int>(v * DisplayScaleY); }

void DrawEphemerisPage(int32_t index);
void Draw3DPage(int32_t index);
void DrawSkyPage(int32_t index);
void DrawDataPage(int32_t index);
int Turn3D(int x, int y);
int DragSky(int x, int y);
int LiftOnSky(int x, int y);

// The row's place is the page number: the chosen list row is stored in OrbitPage and compared with
// kOrbit3DView, kOrbitData and the others, so the order must match those constants. After the
// title come the drawing function, the drag handler and the pen-lift handler.
const PagedFormPage kPages[] = {
    {"Ephemeris", DrawEphemerisPage, nullptr, nullptr},
    {"3D View", Draw3DPage, Turn3D, nullptr},
    {"Sky View", DrawSkyPage, DragSky, LiftOnSky},
    {"Data", DrawDataPage, nullptr, nullptr},
};

int Layout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  OrbitFormResize(dialog, clientWidth, clientHeight);
  return 0;
}

void CloseDialog(plat::WindowId dialog) {
  OrbitClose();
  OrbitAssistantFreeControls(dialog);
}

// Zero until the dialog is initialised. The drawing functions test it before they touch controls,
// so the state can be computed without a window.
plat::WindowId orbitFormDialog = 0;
// Holds the addresses of justOpened and orbitFormDialog, so the shared paged-form code and this
// file work on the same values. CloseDialog is its way to release the form's resources.
PagedForm form{kFormOrbitAssistant, kCtlOrbitPage, kCtlOrbitPageList, kPages, PageCount(kPages), Layout, OrbitAssistantInit,
               CloseDialog, &OrbitFormState.justOpened, &orbitFormDialog};

// Draws on the form's context, erasing and underlining as asked, and keeps
// the picture for the next repaint.
template <typename F>
int OrbitRedraw(bool erase, bool underline, F handler) {
  PagedRedrawStyle style;
  style.erase = erase;
  if (underline) style.underline = PagedRedrawStyle::Underline::kBefore;
  return PagedRedraw(form, style, handler);
}

// Controls hidden since the drawing context was taken: their places are
// clipped out of it and keep their pictures until a new context erases them.
std::vector<int> hiddenNow;

// Only a control that is visible now goes into hiddenNow. One that was hidden already left no
// picture behind, and erasing its place could wipe something drawn there since.
void Show(int id, bool show) {
  if (!orbitFormDialog) return;
  if (!show && plat::IsWindowVisible(plat::GetDialogItem(orbitFormDialog, id))) hiddenNow.push_back(id);
  ShowControl(orbitFormDialog, id, show ? 1 : 0);
}

// Takes a new drawing context first, because the old one still has the hidden places clipped out.
// With nothing hidden it returns early and the current context stays in use. The list is emptied
// at the end so that the next page does not erase these places again.
void EraseHiddenControls() {
  if (!orbitFormDialog || hiddenNow.empty()) return;
  SetDrawWindow(orbitFormDialog, plat::GetDC(orbitFormDialog));
  for (int id : hiddenNow) {
    Rect r{};
    GetObjectBounds(orbitFormDialog, id, &r);
    EraseRect(&r, 0);
  }
  hiddenNow.clear();
}

void WriteDateField() {
  const OrbitFormStateRecord& s = S();
  if (orbitFormDialog) WriteDateStrip(kCtlOrbitDate, 0, s.year, s.month, s.day, 0, 0);
}

// Sky angles of the view direction through a screen point: degrees, the
// first in 0..360.
void SkyCentreAt(int x, int y, float* first, float* second) {
  FixAngle ra = 0, dec = 0;
  ScreenToSky(x, y, &ra, &dec);
  int32_t c1 = 0, c2 = 0, c3 = 0;
  RaDecToVector(ra, dec, &c1, &c2, &c3);
  // The vector's parts are whole numbers with 24 fraction bits, so 16777216 stands for 1. A third
  // part of 8388608 becomes 0.5 and gives 30 degrees. That part is held within -1 and 1 before the
  // arc sine, since a rounding excess would give a NaN.
  const double q = 1.0 / 16777216.0;
  double a = std::atan2(c1 * q, c2 * q) * kOrbitDegPerRad;
  if (a > 360) a -= 360;
  // The arc tangent runs from -180 to 180 degrees, so the negative half is moved up: -90 becomes
  // 270.
  if (a < 0) a += 360;
  *first = static_cast<float>(a);
  *second = static_cast<float>(std::asin(std::fmax(-1.0, std::fmin(1.0, c3 * q))) * kOrbitDegPerRad);
}

// Hands the shown comet to the object information, which shows it instead of
// the row last chosen in tonight's list.
void HandToObjectInfo(int32_t number) {
  ObjectRecord r{};
  r.Catalog = 12;  // comets and minor planets
  r.Number = number;
  r.Type = kCometTypeComet;
  SetObjectInfoTarget(&r, kListComet);
  // The row last chosen in tonight's list would be shown in its place.
  SelectionList.currentRow = -1;
}

void HelpTexts(int page) {
  switch (page) {
    case kOrbitEphemeris:
      ShowInfo("\x95 Select a comet in the list to display its ephemeris,\n\x95 Use Up and Down keys to change comet,",
               "\x95 Select date step and use left/right keys to change the start date.");
      return;
    case kOrbit3DView:
      ShowInfo("\x95 Drag your stylus on the screen to change 3D view,\n\x95 Use + and - button to zoom in and out,",
               "\x95 Select date step and use left/right keys to animate the chart.");
      return;
    case kOrbitSkyView:
      ShowInfo("\x95 Drag your stylus on the screen to rotate the view,\n\x95 Use + and - button to zoom in and out.",
               "");
      return;
    default: ShowInfo("\x95 Select a comet in the list to display its orbital information.", ""); return;
  }
}

// Paints the model that OrbitDraw3DView built, without computing it again. A turn changes only the
// angles, so Turn3D can call this alone; a new date, comet or zoom needs OrbitDraw3DView first.
// Before the first build, and after OrbitClose, the model is empty and nothing is drawn.
void Redraw3D() {
  OrbitFormStateRecord& s = S();
  if (s.model.empty()) return;
  DrawOrbitView(s.surface, &s.page, s.model.data(), s.bodyCount, s.angles[0], s.angles[1], s.angles[2], s.zoom3d);
}

// The date and time form on a moment of the form's own. The form takes a
// moment equal to the program's for the program's (and its Now button
// switches the program to the device's clock): the program's time setting
// (word 23, automatic or manual) is kept as it was.
void SelectOwnDateTime(int* y, int* mo, int* d, int* h, int* mi, int* sec) {
  const int32_t timeUpdate = Preferences.TimeUpdate;
  SelectDateTime(y, mo, d, h, mi, sec);
  Preferences.TimeUpdate = timeUpdate;
}

// The date and time form on the perihelion (or epoch) fields; only the
// fields change.
void EnterPerihelion() {
  OrbitFormStateRecord& s = S();
  const CometRecord& r = s.record;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  if (r.Type == kCometTypeComet) {
    y = r.PerihelionYear;
    mo = r.PerihelionMonth;
    const double day = r.PerihelionDay;
    d = static_cast<int>(day);
    // The day carries the time as its fraction. For 12.8 the rest of 0.8 gives 19 hours, and what
    // remains beyond 19/24 gives 12 minutes after rounding. Writing back 12 + 19/24 + 12/1440
    // yields 12.8000 again.
    const double fraction = day - d;
    h = static_cast<int>(fraction * 24);
    mi = static_cast<int>((fraction - h / 24.0) * 1440 + 0.5);
  } else {
    // The whole day goes through the calendar and the fraction is added to the Julian date
    // afterwards, so the conversion back returns a regular date with hours and minutes.
    const double epoch = DateTimeToJD(r.PerihelionYear, r.PerihelionMonth, static_cast<int>(r.PerihelionDay), 0, 0,
                                      0, 0) +
                         (r.PerihelionDay - static_cast<int>(r.PerihelionDay));
    JDToDateTime(epoch, &y, &mo, &d, &h, &mi, &sec);
  }
  SelectOwnDateTime(&y, &mo, &d, &h, &mi, &sec);
  char text[32];
  std::snprintf(text, sizeof text, "%04d", y);
  SetField(kCtlOrbitYear, text);
  std::snprintf(text, sizeof text, "%02d", mo);
  SetField(kCtlOrbitMonth, text);
  // Seconds are not part of the sum: the field is exact to the minute, and one minute is about
  // 0.0007 day, which four decimals can still tell apart.
  DoubleToStr(text, d + h / 24.0 + mi / 1440.0, 4, sizeof text);
  SetField(kCtlOrbitDay, text);
}

// A tap on the date or time field: the date and time form on the form's
// own moment (never the program's), then the page again.
void EnterFormDate() {
  OrbitFormStateRecord& s = S();
  // The date form works on copies, and the state is written only after it returns. Seconds are set
  // to 0 because the moment is chosen to the minute.
  int y = s.year, mo = s.month, d = s.day, h = s.hour, mi = s.minute, sec = s.second;
  SelectOwnDateTime(&y, &mo, &d, &h, &mi, &sec);
  s.year = y;
  s.month = mo;
  s.day = d;
  s.hour = h;
  s.minute = mi;
  s.second = 0;
  // A view direction found for the old moment is dropped, as in OrbitStepDate and on a change of
  // comet.
  s.skyCentre[0] = s.skyCentre[1] = 0;
  WriteDateField();
  OrbitDrawPage(OrbitCometIndex);
}

}  // namespace

// Brings an angle into 0..360 with both ends allowed: 360 stays 360, and 720 becomes 360 too. The
// division rounds the number of turns up, so any distance is covered in one step: -1 gives 359,
// -725 adds three turns and gives 355, and 375 gives 15.
int OrbitWrapAngle(int angle) {
  if (angle < 0) angle += 360 * ((-angle + 359) / 360);
  if (angle > 360) angle -= 360 * ((angle - 360 + 359) / 360);
  return angle;
}

// The record shown for a negative index, the "<New>" entry. An eccentricity of 1 makes the orbit a
// parabola, for which the perihelion distance is defined while a semi-major axis is not.
CometRecord OrbitNewComet() {
  CometRecord r{};
  r.Type = kCometTypeComet;
  std::snprintf(r.Name, sizeof r.Name, "%s", "New comet");
  r.PerihelionYear = 2005;
  r.PerihelionMonth = 1;
  r.PerihelionDay = 0.0f;
  r.PerihelionDistance = 1.0f;
  r.Eccentricity = 1.0f;
  return r;
}

// Makes the texts of the Data page without touching a control, so it can be used with no dialog
// open. The name is printed with the length of its field as the limit, since a full field need not
// end in a zero.
OrbitDataTexts OrbitDataFor(const CometRecord& r) {
  OrbitDataTexts t{};
  t.comet = r.Type == kCometTypeComet;
  std::snprintf(t.name, sizeof t.name, "%.*s", static_cast<int>(sizeof r.Name), r.Name);
  if (t.comet) {
    std::snprintf(t.year, sizeof t.year, "%04d", r.PerihelionYear);
    std::snprintf(t.month, sizeof t.month, "%02d", r.PerihelionMonth);
    DoubleToStr(t.day, r.PerihelionDay, 4, sizeof t.day);
    DoubleToStr(t.distance, r.PerihelionDistance, 5, sizeof t.distance);
  } else {
    // The comet file writes a minor planet's perihelion time and distance
    // from its elements: the epoch shown is that time, where M = 0.
    const double whole = std::floor(static_cast<double>(r.PerihelionDay));
    const double epoch =
        DateTimeToJD(r.PerihelionYear, r.PerihelionMonth, static_cast<int>(whole), 0, 0, 0, 0) + (r.PerihelionDay - whole);
    // Going through the Julian date turns a day outside the month into a regular date. Hours and
    // minutes are then put back as a fraction of the day, and the seconds are left out.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    JDToDateTime(epoch, &y, &mo, &d, &h, &mi, &sec);
    std::snprintf(t.year, sizeof t.year, "%04d", y);
    std::snprintf(t.month, sizeof t.month, "%02d", mo);
    DoubleToStr(t.day, d + h / 24.0 + mi / 1440.0, 4, sizeof t.day);
    // With a perihelion distance of 1.5 and an eccentricity of 0.25 the semi-major axis is 1.5 /
    // 0.75 = 2. At an eccentricity of 1 the division would be by zero, and above 1 the result
    // would be negative, so "--" is shown for both.
    const double e = r.Eccentricity;
    // a = q / (1 - e) has a meaning for ellipses only.
    if (e >= 0 && e < 1 && std::isfinite(r.PerihelionDistance))
      DoubleToStr(t.distance, r.PerihelionDistance / (1.0 - e), 5, sizeof t.distance);
    else
      std::snprintf(t.distance, sizeof t.distance, "--");
    DoubleToStr(t.meanAnomaly, 0.0, 5, sizeof t.meanAnomaly);
  }
  DoubleToStr(t.e, r.Eccentricity, 5, sizeof t.e);
  DoubleToStr(t.peri, r.ArgPerihelion, 5, sizeof t.peri);
  DoubleToStr(t.node, r.AscendingNode, 5, sizeof t.node);
  DoubleToStr(t.incl, r.Inclination, 5, sizeof t.incl);
  DoubleToStr(t.magnitude, r.AbsoluteMagnitude, 2, sizeof t.magnitude);
  return t;
}

// Switches the Data page between the two sets of elements. The distance and date fields serve both
// kinds, and only their labels change; the mean anomaly with its labels belongs to minor planets
// alone. The kind is stored even without a dialog, because DrawDataPage reads it at the next
// drawing.
void OrbitShowElementKind(int isComet) {
  OrbitFormStateRecord& s = S();
  s.isComet = isComet ? 1 : 0;
  if (!orbitFormDialog) return;
  plat::SetDialogItemText(orbitFormDialog, 139, isComet ? "q" : "a");
  plat::SetDialogItemText(orbitFormDialog, 140, isComet ? "Perihelion Distance" : "Semi Major Axis");
  plat::SetDialogItemText(orbitFormDialog, 138, isComet ? "Time of perihelion" : "Epoch");
  for (int id : {142, 143, 144, kCtlOrbitMeanAnomaly}) Show(id, !isComet);
  Show(kCtlOrbitIsComet, isComet);
  Show(kCtlOrbitIsAsteroid, !isComet);
  // The controls just hidden are erased here, before OrbitDrawData writes the fields, so that no
  // leftover of the other kind stays beside them.
  EraseHiddenControls();
}

void OrbitDrawData(int32_t index) {
  OrbitFormStateRecord& s = S();
  // A negative index stands for a new comet and needs no file access. When a record cannot be
  // read, the function stops before it changes the labels or the fields.
  if (index < 0) {
    s.record = OrbitNewComet();
  } else if (!GetCometRecord(index, &s.record)) {
    return;
  }
  // The kind comes first because it decides which controls are visible; the texts that follow are
  // written into fields already in place.
  OrbitShowElementKind(s.record.Type == kCometTypeComet);
  const OrbitDataTexts t = OrbitDataFor(s.record);
  if (!orbitFormDialog) return;
  SetField(kCtlOrbitName, t.name);
  SetField(kCtlOrbitYear, t.year);
  SetField(kCtlOrbitMonth, t.month);
  SetField(kCtlOrbitDay, t.day);
  SetField(kCtlOrbitDistance, t.distance);
  if (!t.comet) SetField(kCtlOrbitMeanAnomaly, t.meanAnomaly);
  SetField(kCtlOrbitEccentricity, t.e);
  SetField(kCtlOrbitArgPerihelion, t.peri);
  SetField(kCtlOrbitNode, t.node);
  SetField(kCtlOrbitInclination, t.incl);
  SetField(kCtlOrbitMagnitude, t.magnitude);
  // The symbols of the argument of perihelion and of the node, beside their
  // rows' labels.
  const int oldFont = FontSet(6);
  // The text colour and the font are shared by all drawing on this context, so both are put back
  // after the two symbols.
  const uint32_t oldText = SetDrawTextColor(GetForeColor());
  DrawSymbolChar(121, OrbitSx(4), OrbitSy(135));
  DrawSymbolChar(89, OrbitSx(4), OrbitSy(153));
  SetDrawTextColor(oldText);
  FontSet(oldFont);
}

// Computes the picture but does not paint it; Redraw3D has to follow. A negative index or an
// unreadable record passes no comet, and the model is still built. The date is the form's local
// time, which is why the site's GMT offset goes with it.
void OrbitDraw3DView(int zoom) {
  OrbitFormStateRecord& s = S();
  CometRecord record{};
  const bool have = OrbitCometIndex >= 0 && GetCometRecord(OrbitCometIndex, &record);
  s.zoom3d = zoom;
  // BuildOrbitModel writes through a bare pointer, so the vector must have its full size
  // beforehand. It is empty at the first call and after OrbitClose has released it.
  if (s.model.size() != static_cast<size_t>(s.bodyCount)) s.model.assign(s.bodyCount, OrbitBody{});
  BuildOrbitModel(have ? &record : nullptr, s.year, s.month, s.day, s.hour, s.minute, ObserverSite.GmtOffset, zoom,
                  s.model.data());
}

// The common way to show any page after a change: it refreshes the popups and the date, sets the
// page's rectangle, shows the right controls and then calls the page's own drawing function.
// Callers change the state first and call this last.
void OrbitDrawPage(int32_t index) {
  OrbitFormStateRecord& s = S();
  if (orbitFormDialog) {
    // The count is taken anew at each drawing, so that the list agrees with the comet file before
    // a row is selected in it.
    SetListChoices(plat::GetDialogItem(orbitFormDialog, kCtlOrbitCometList), nullptr, CometCount());
    if (index < 0) {
      SetPopupLabel(kCtlOrbitComet, "<New>");
    } else if (GetCometRecord(index, &s.record)) {
      SetListSelection(kCtlOrbitCometList, index);
      SetPopupLabel(kCtlOrbitComet, s.record.Name);
    }
    SetPopupList(kCtlOrbitPage, kCtlOrbitPageList, OrbitPage);
  }
  WriteDateField();
  int w = 240, h = 320;
  GetScreenSize(&w, &h);
  s.screenWidth = w;
  s.screenHeight = h;
  s.page.x = 0;
  // The page lies between two rows of controls above and one below. On a 240 by 320 screen at
  // scale 1 it starts at 22 + 24 = 46 and is 320 - 22 - 46 = 252 high.
  s.page.y = OrbitSy(22) + OrbitSy(24);
  s.page.width = w;
  s.page.height = h - OrbitSy(22) - s.page.y;

  const int page = OrbitPage;
  const bool data = page == kOrbitData;
  // The labels are hidden for every page at first, and DrawDataPage shows them again. Their places
  // are thus erased when another page takes over.
  for (int id = kCtlOrbitLabelFirst; id <= kCtlOrbitLabelLast; ++id) Show(id, false);
  for (int id : {kCtlOrbitName, kCtlOrbitYear, kCtlOrbitMonth, kCtlOrbitDay, kCtlOrbitDistance, kCtlOrbitEccentricity,
                 kCtlOrbitArgPerihelion, kCtlOrbitNode, kCtlOrbitInclination, kCtlOrbitMagnitude})
    Show(id, data);
  // These three are only hidden here. On the Data page OrbitShowElementKind decides about them,
  // because they depend on the kind of record.
  if (!data)
    for (int id : {kCtlOrbitMeanAnomaly, kCtlOrbitIsComet, kCtlOrbitIsAsteroid}) Show(id, false);
  for (int id : {kCtlOrbitDate, kCtlOrbitNow, kCtlOrbitStep}) Show(id, !data);
  if (page != kOrbit3DView) Show(kCtlOrbitTime, page == kOrbitEphemeris);
  Show(kCtlOrbitZoomIn, page == kOrbit3DView);
  Show(kCtlOrbitZoomOut, page == kOrbit3DView);
  Show(kCtlOrbitFov, page == kOrbitSkyView);
  // Must come before the page is drawn: the erased places lie in the window, and erasing them
  // later would cut holes into the new picture.
  EraseHiddenControls();

  DrawPagedPage(form, page, index);
}

namespace {

void DrawEphemerisPage(int32_t) {
  if (orbitFormDialog) SetPopupList(kCtlOrbitStep, kCtlOrbitStepList, S().stepIndex);
  OrbitDrawEphemeris();
}

void Draw3DPage(int32_t) {
  OrbitFormStateRecord& s = S();
  if (orbitFormDialog) SetPopupList(kCtlOrbitStep, kCtlOrbitStepList, s.stepIndex);
  // The model is built on each full drawing, since the date or the comet may have changed, and
  // then painted from it.
  OrbitDraw3DView(s.zoom3d);
  Redraw3D();
}

void DrawSkyPage(int32_t index) {
  OrbitFormStateRecord& s = S();
  // Sets the projection for the form's own moment, not the program's, and has to come before
  // OrbitDrawSkyView draws with it. OrbitAssistantInit sets ChartType to 2, so the first argument
  // is 1 while that value stands.
  SetSkyProjection(Preferences.ChartType > 1 ? 1 : 0, s.year, s.month, s.day, s.hour, s.minute, s.second, 0);
  if (orbitFormDialog) {
    SetPopupList(kCtlOrbitStep, kCtlOrbitStepList, s.stepIndex);
    SetPopupList(kCtlOrbitFov, kCtlOrbitFovList, s.skyZoom);
  }
  OrbitDrawSkyView(index);
}

void DrawDataPage(int32_t index) {
  OrbitFormStateRecord& s = S();
  // The labels shown first, then those of the record's kind.
  for (int id = kCtlOrbitLabelFirst; id <= kCtlOrbitLabelLast; ++id) Show(id, id < 142 || id > 144);
  // Uses the kind of the record shown last, to settle the controls before the page is erased.
  // OrbitDrawData then calls it again with the kind of the record it has read.
  OrbitShowElementKind(s.isComet);
  if (orbitFormDialog) EraseWindow(orbitFormDialog);
  EraseRect(&s.page, 0);
  OrbitDrawData(index);
}

}  // namespace

// Draws one row both for the comet popup and for the opened list, which reach it through
// SetPopupDrawFunc and DrawListItem. The symbol and the name are placed from the corner of the
// given rectangle.
void OrbitDrawCometRow(int16_t row, Rect* bounds, int /*selected*/) {
  CometRecord r;
  // Rows past the end of the file draw nothing.
  // A damaged row is left blank: a message here would come at every repaint.
  if (row < 0 || row >= CometCount()) return;
  if (!PeekCometRecord(row, &r)) return;
  DrawObjectSymbol(r.Type, row, 0, bounds->x + OrbitSx(8), bounds->y + OrbitSy(8));
  DrawChars(r.Name, static_cast<int>(strnlen(r.Name, sizeof r.Name)), bounds->x + OrbitSx(18), bounds->y);
}

// Moves the form's date by the given days, backwards when negative, at least once and again while
// the key is held. AddDays works on the state's own year, month and day, so each repeat starts
// from the date reached before.
void OrbitStepDate(int days, int key) {
  OrbitFormStateRecord& s = S();
  KeyRepeat repeat(key);
  do {
    AddDays(&s.year, &s.month, &s.day, days);
    WriteDateField();
    s.skyCentre[0] = s.skyCentre[1] = 0;
    OrbitDrawPage(OrbitCometIndex);
  } while (repeat.Again());
}

int OrbitKey(int key) {
  OrbitFormStateRecord& s = S();
  int delta = 0;
  switch (key) {
    case kKeyPageUp:
    case kKeyDown: delta = 1; break;
    case kKeyPageDown:
    case kKeyUp: delta = -1; break;
    case kKeyLeft:
    case kKeyRight:
      s.skyCentre[0] = s.skyCentre[1] = 0;
      // The step's sign comes from the key: with the row "7d" chosen, Left passes -7 and Right
      // passes 7.
      OrbitStepDate(key == kKeyLeft ? -OrbitStepDays[s.stepIndex] : OrbitStepDays[s.stepIndex], key);
      return 1;
    default: return 0;
  }
  // The next or the previous record, one a step, as long as the key is held.
  KeyRepeat repeat(key);
  do {
    const int32_t count = CometCount();
    // Both directions stop at the ends of the list instead of going round. From the new comet,
    // index -1, either key leads to row 0 when the file has records. The count is read at each
    // step.
    OrbitCometIndex = delta > 0 ? (OrbitCometIndex + 1 >= count ? count - 1 : OrbitCometIndex + 1)
                                : std::max(0, OrbitCometIndex - 1);
    OrbitDrawPage(OrbitCometIndex);
  } while (repeat.Again());
  return 1;
}

// Notes where a drag starts and clears moved, which tells a tap from a drag when the pen is
// lifted. A press inside the sky rectangle also sets the zoom centre back to its middle; the right
// and lower edges no longer belong to it.
int OrbitPenDown(int x, int y) {
  OrbitFormStateRecord& s = S();
  if (OrbitPage == kOrbit3DView || OrbitPage == kOrbitSkyView) {
    s.lastX = x;
    s.lastY = y;
    if (x >= s.sky.x && x < s.sky.x + s.sky.width && y >= s.sky.y && y < s.sky.y + s.sky.height) {
      s.centreX = s.sky.x + s.sky.width / 2;
      s.centreY = s.sky.y + s.sky.height / 2;
    }
  }
  s.moved = 0;
  return 1;
}

// The handler comes from the page's row in kPages: Turn3D or DragSky for a move, LiftOnSky for a
// lift.
int OrbitPenMove(int x, int y) { return PagedDrag(form, OrbitPage, x, y); }

int OrbitPenUp(int x, int y) { return PagedLift(form, OrbitPage, x, y); }

namespace {

// Two degrees for each pixel: up and down change the first angle, left and right the third. With
// the third angle at 355, a move of 10 pixels to the right gives 375, wrapped to 15. The last
// position is updated each time, so only the new part of the movement counts.
int Turn3D(int x, int y) {
  OrbitFormStateRecord& s = S();
  s.angles[0] = OrbitWrapAngle(s.angles[0] + 2 * (y - s.lastY));
  s.angles[2] = OrbitWrapAngle(s.angles[2] + 2 * (x - s.lastX));
  s.lastX = x;
  s.lastY = y;
  Redraw3D();
  return 1;
}

int DragSky(int x, int y) {
  OrbitFormStateRecord& s = S();
  // Fifty design pixels turn the view by one whole field of view, so a narrow field turns more
  // slowly. With a field of 60 degrees at scale 1 a pixel is 1.2 degrees, and a drag of 10 pixels
  // turns 12.
  const double fov = GetZoomFovDeg(s.skyZoom);
  // Below a display scale of 1 the whole part would be 0.
  const float kx = static_cast<float>(fov / (std::max(1, static_cast<int>(DisplayScaleX)) * 50));
  const float ky = static_cast<float>(fov / (std::max(1, static_cast<int>(DisplayScaleY)) * 50));
  // A shaking pen must not turn a tap into a drag. Until the pen is 4 scaled pixels away in one
  // direction, moved stays 0 and lifting it still identifies a star.
  if (std::abs(s.lastX - x) < OrbitSx(4) && std::abs(s.lastY - y) < OrbitSy(4)) return 0;
  int px = x, py = y;
  uint8_t down = 1;
  // The whole drag is handled inside this one message: the loop reads the pen itself and redraws
  // until it is lifted. The position read together with the lift is not used to turn the view.
  while (true) {
    // A pen that jumped far turns the view by whole turns too: only the
    // remainder counts.
    float first = std::fmod(s.skyCentre[0] + (px - s.lastX) * kx, 360.0f);
    float second = s.skyCentre[1] + (py - s.lastY) * ky;
    if (first < 0) first += 360;
    // A very small negative remainder plus 360 rounds to exactly 360 in a float, so the upper end
    // is tested after the addition and becomes 0.
    if (first >= 360) first -= 360;
    second = std::fmax(-90.0f, std::fmin(90.0f, second));
    s.skyCentre[0] = first;
    s.skyCentre[1] = second;
    DrawStarField(s.track.data(), s.trackCount, s.sky, s.surface, s.skyZoom, first, second, 0);
    s.lastX = px;
    s.lastY = py;
    uint16_t penX = static_cast<uint16_t>(px), penY = static_cast<uint16_t>(py);
    GetPenState(&penX, &penY, &down);
    // Signed as in the pen messages: left of or above the window is negative.
    px = static_cast<int16_t>(penX);
    py = static_cast<int16_t>(penY);
    FlushPenEvents();
    if (!down) break;
  }
  FlushPenEvents();
  // The loop passes 0 as the last argument while the pen is down; this closing drawing at the
  // final centre passes 1. Setting moved afterwards keeps LiftOnSky from treating the end of the
  // drag as a tap.
  DrawStarField(s.track.data(), s.trackCount, s.sky, s.surface, s.skyZoom, s.skyCentre[0], s.skyCentre[1], 1);
  s.moved = 1;
  return 1;
}

int LiftOnSky(int x, int y) {
  OrbitFormStateRecord& s = S();
  if (s.moved) return 0;
  IdentifyStarAt(s.track.data(), s.trackCount, s.sky, x, y);
  // The tapped point is kept as the centre for the next choice of field of view, so one can tap an
  // object and then zoom in on it.
  s.centreX = x;
  s.centreY = y;
  return 1;
}

}  // namespace

// Carries out the action of one control and returns 1 when it knows the id, else 0. Popups arrive
// under the id of their list, whose selection is read here. Most actions draw the page, so the
// form procedure calls them through OrbitRedraw.
int OrbitHandleControl(int id) {
  OrbitFormStateRecord& s = S();
  switch (id) {
    case kCtlOrbitFovList: {
      const int row = GetListSelection(kCtlOrbitFovList);
      if (row < 0 || row > 12) return 1;
      // The same row changes nothing, but the popup's command erased the page.
      if (row == s.skyZoom) {
        OrbitDrawPage(OrbitCometIndex);
        return 1;
      }
      // The direction under the chosen point must be read before the page is drawn with the new
      // field, because the point belongs to the picture now on the screen. After the drawing the
      // centre returns to the middle of the sky rectangle.
      SkyCentreAt(s.centreX, s.centreY, &s.skyCentre[0], &s.skyCentre[1]);
      s.skyZoom = row;
      // The star sizes and the index file go by the zoom row, so they are changed before the page
      // is drawn again.
      SetStarSizeThresholds(row);
      if (Preferences.CardCatalog != 0) OpenStarFile(row);
      OpenObjectIndexFile(row);
      OrbitDrawPage(OrbitCometIndex);
      s.centreX = s.sky.x + s.sky.width / 2;
      s.centreY = s.sky.y + s.sky.height / 2;
      return 1;
    }
    case kCtlOrbitPageList: {
      const int row = GetListSelection(kCtlOrbitPageList);
      const PageChoice choice = ChoosePage(form, row, OrbitPage);
      if (choice == PageChoice::kNone) return 1;
      if (choice == PageChoice::kSame) {
        OrbitDrawPage(OrbitCometIndex);
        return 1;
      }
      OrbitPage = row;
      SetPopupList(kCtlOrbitPage, kCtlOrbitPageList, row);
      OrbitDrawPage(OrbitCometIndex);
      return 1;
    }
    case kCtlOrbitHelp: HelpTexts(OrbitPage); return 1;
    case kCtlOrbitBack: ReturnToPreviousForm(); return 1;
    case kCtlOrbitZoomIn:
    case kCtlOrbitZoomOut: {
      if (OrbitPage != kOrbit3DView) return 1;
      // The zoom stays within 1 to 7: at 7, zooming in gives 7 again and the same picture is
      // rebuilt. The model is built for a zoom, so a new one needs OrbitDraw3DView and not just a
      // repaint.
      const int zoom = std::clamp(s.zoom3d + (id == kCtlOrbitZoomIn ? 1 : -1), 1, 7);
      OrbitDraw3DView(zoom);
      Redraw3D();
      return 1;
    }
    case kCtlOrbitNow:
      // Only the form's moment takes the device's time, seconds included; the program's own date
      // is left as it is.
      GetLocalDateTime(&s.year, &s.month, &s.day, &s.hour, &s.minute, &s.second);
      SetSkyProjection(Preferences.ChartType, s.year, s.month, s.day, s.hour, s.minute, s.second, 1);
      WriteDateField();
      OrbitDrawPage(OrbitCometIndex);
      return 1;
    case kCtlOrbitCometList: {
      const int row = GetListSelection(kCtlOrbitCometList);
      if (row < 0) {
        OrbitDrawPage(OrbitCometIndex);
        return 1;
      }
      OrbitCometIndex = row;
      if (!GetCometRecord(row, &s.record)) return 1;
      s.skyCentre[0] = s.skyCentre[1] = 0;
      SetPopupLabel(kCtlOrbitComet, s.record.Name);
      OrbitDrawPage(OrbitCometIndex);
      return 1;
    }
    case kCtlOrbitYear:
    case kCtlOrbitMonth:
    case kCtlOrbitDay: EnterPerihelion(); return 1;
    case kCtlOrbitStepList: {
      const int row = GetListSelection(kCtlOrbitStepList);
      // stepIndex is used as an index into OrbitStepDays without a further test, so a row outside
      // the table must not be stored. The page is still drawn, because the popup's command has
      // erased it.
      if (row < 0 || row >= kOrbitStepCount) {
        OrbitDrawPage(OrbitCometIndex);
        return 1;
      }
      s.stepIndex = row;
      SetPopupList(kCtlOrbitStep, kCtlOrbitStepList, row);
      s.skyCentre[0] = s.skyCentre[1] = 0;
      OrbitDrawPage(OrbitCometIndex);
      return 1;
    }
    case kCtlOrbitInfo:
      // The number handed over counts from 1 while the list counts from 0: row 0 passes 1.
      HandToObjectInfo(OrbitCometIndex + 1);
      GotoForm(kFormObjectInfo);
      return 1;
    case kCtlOrbitDate:
    case kCtlOrbitTime: EnterFormDate(); return 1;
    default: return 0;
  }
}

// Shifts the controls when the window differs from the size they were laid out for. One group
// follows the lower edge only, the next both edges, and the third the right edge. The comet list
// stays in place and grows in height instead.
void OrbitFormResize(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy);
  if (dx == 0 && dy == 0) return;
  for (int id : {kCtlOrbitBack, kCtlOrbitSave, kCtlOrbitNew, kCtlOrbitDelete}) MoveControlBy(dialog, id, 0, dy, 0, 0);
  for (int id : {kCtlOrbitDate, kCtlOrbitStep, kCtlOrbitFov, kCtlOrbitTime, kCtlOrbitNow, kCtlOrbitZoomIn,
                 kCtlOrbitZoomOut})
    MoveControlBy(dialog, id, dx, dy, 0, 0);
  for (int id : {kCtlOrbitStepList, kCtlOrbitFovList, kCtlOrbitHelp, kCtlOrbitInfo})
    MoveControlBy(dialog, id, dx, 0, 0, 0);
  MoveControlBy(dialog, kCtlOrbitCometList, 0, 0, 0, clientHeight - OrbitSy(240));
}

// Saves the preferences it is about to change, so it must not run twice without OrbitClose
// between: the second run would save the form's values, such as ChartType 2, as the user's own.
void OrbitAssistantInit() {
  OrbitFormStateRecord& s = S();
  s.moved = 1;
  SetStarFieldTrackLines(1);
  SetStarFieldDefaultMode(0);
  s.year = CurrentYear;
  s.month = CurrentMonth;
  s.day = CurrentDay;
  s.hour = CurrentHour;
  s.minute = CurrentMinute;
  s.second = 0;
  s.savedChartType = Preferences.ChartType;
  Preferences.ChartType = 2;
  s.savedKeyFlip = Preferences.ChartKeyFlip;
  Preferences.ChartKeyFlip = 0;
  PushFormHistory(kFormOrbitAssistant);
  s.skyCentre[0] = s.skyCentre[1] = 0;
  GetScreenSize(&s.screenWidth, &s.screenHeight);
  s.savedObjNames = Preferences.ObjNames;
  Preferences.ObjNames = 0;
  SetStarSizeThresholds(s.skyZoom);
  if (s.track.size() != kOrbitTrackPoints) s.track.assign(kOrbitTrackPoints, SelectionEntry{});
  // A surface left from an earlier opening is deleted before its pointer is overwritten. The new
  // one has the size of the screen, which GetScreenSize wrote above.
  if (s.surface) DeleteOffscreen(s.surface);
  s.surface = CreateOffscreenDIB(s.screenWidth, s.screenHeight, 16, 0);
  if (!s.surface) ShowInfo("Not enough memory to draw this view.", "");
  s.open = true;
  OrbitDrawPage(OrbitCometIndex);
}

// Undoes OrbitAssistantInit. The open flag makes a second call do nothing, and it also keeps a
// form that was never opened from writing unset saved values into the preferences.
void OrbitClose() {
  OrbitFormStateRecord& s = S();
  if (!s.open) return;
  s.open = false;
  SetStarFieldTrackLines(0);
  SetStarFieldDefaultMode(1);
  Preferences.ObjNames = s.savedObjNames;
  Preferences.ChartType = s.savedChartType;
  Preferences.ChartKeyFlip = s.savedKeyFlip;
  if (s.surface) DeleteOffscreen(s.surface);
  s.surface = nullptr;
  s.model.clear();
  // Clearing alone would keep the capacity, so the memory of the model and the track is given back
  // explicitly. Both are allocated again at the next use.
  s.model.shrink_to_fit();
  s.track.clear();
  s.track.shrink_to_fit();
  s.trackCount = 0;
  // The Sky View ran the filter over its track.
  FilterSelectionList(SelectionList.classFilter, SelectionList.entries.data(), SelectionList.entryCount);
}

// A control set up in the kInitDialog branch has to be listed here too, labels included, so that
// what was attached to it is released.
void OrbitAssistantFreeControls(plat::WindowId dialog) {
  S().justOpened = 1;
  for (int id : {kCtlOrbitPage, kCtlOrbitComet, kCtlOrbitTitle, kCtlOrbitHelp, kCtlOrbitInfo, kCtlOrbitNow,
                 kCtlOrbitBack, kCtlOrbitFov, kCtlOrbitStep, kCtlOrbitName, kCtlOrbitYear, kCtlOrbitMonth, kCtlOrbitDay,
                 kCtlOrbitDistance, kCtlOrbitEccentricity, kCtlOrbitArgPerihelion, kCtlOrbitNode,
                 kCtlOrbitInclination, kCtlOrbitMagnitude, kCtlOrbitMeanAnomaly, kCtlOrbitDate, kCtlOrbitTime})
    FreeControl(dialog, id);
  for (int id = kCtlOrbitLabelFirst; id <= kCtlOrbitLabelLast; ++id) FreeControl(dialog, id);
}

intptr_t OrbitAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  OrbitFormStateRecord& s = S();
  intptr_t answer = 0;
  // The shared paged-form code sees each message first, and what it answers does not reach the
  // switch below. The cases here are those particular to this form.
  if (PagedFormMessage(form, dialog, message, wparam, lparam, &answer)) return answer;
  switch (message) {
    case msg::kInitDialog: {
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, kTitle);
      // Set before the popups and fields are prepared, since Show and the field functions work on
      // the dialog only once this is no longer zero.
      orbitFormDialog = dialog;
      InitPagePopup(form, dialog);
      SetListItemCount(plat::GetDialogItem(dialog, kCtlOrbitCometList), CometCount());
      InitPopup(dialog, kCtlOrbitComet, kCtlOrbitCometList, CometCount(), 12, 1);
      SetPopupDrawFunc(dialog, kCtlOrbitComet, OrbitDrawCometRow);
      InitTitle(dialog, kCtlOrbitTitle, kTitle);
      InitButtonIcon(dialog, kCtlOrbitHelp, kBmpInfo, 1, plat::Rgb(0, 255, 0));
      InitButtonIcon(dialog, kCtlOrbitInfo, kBmpObjectInfo, 1, 0);
      InitButtonIcon(dialog, kCtlOrbitBack, kBmpBack, 1, 0);
      InitButtonIcon(dialog, kCtlOrbitNow, kBmpNow, 1, 0);
      InitRowsPopup(dialog, kCtlOrbitFov, kCtlOrbitFovList, kFovRows, 13);
      InitRowsPopup(dialog, kCtlOrbitStep, kCtlOrbitStepList, kStepRows, kOrbitStepCount);
      for (int id : {kCtlOrbitName, kCtlOrbitDistance, kCtlOrbitEccentricity, kCtlOrbitArgPerihelion, kCtlOrbitNode,
                     kCtlOrbitInclination, kCtlOrbitMagnitude, kCtlOrbitMeanAnomaly, kCtlOrbitYear, kCtlOrbitMonth,
                     kCtlOrbitDay, kCtlOrbitDate, kCtlOrbitTime})
        InitField(dialog, id, 0);
      for (int id = kCtlOrbitLabelFirst; id <= kCtlOrbitLabelLast; ++id) InitLabel(dialog, id);
      s.justOpened = 1;
      return 1;
    }
    case msg::kKeyDown: {
      const int key = static_cast<int>(wparam);
      if (!IsPagedFormKey(key)) return 0;
      OrbitRedraw(false, false, [key] { return OrbitKey(key); });
      return 1;
    }
    case msg::kNotify:
      return AnswerRowName(lparam, kCtlOrbitCometList, [](int row) {
        CometRecord r;
        if (row >= CometCount() || !PeekCometRecord(row, &r)) return std::string();
        // A name that fills its whole field has no closing zero, so the length is limited to the
        // field's size.
        return std::string(r.Name, strnlen(r.Name, sizeof r.Name));
      });
    case msg::kDrawItem: {
      auto* record = reinterpret_cast<plat::DrawItemRecord*>(lparam);
      if (!record || record->controlId != kCtlOrbitCometList) return 0;
      DrawListItem(dialog, record, OrbitDrawCometRow);
      // Drawing the list item works on the item's own context, so the drawing window is set back
      // to the dialog for whatever is drawn next.
      SetDrawWindow(dialog, plat::GetDC(dialog));
      return 1;
    }
    case kMsgFieldTapped: {
      const int id = static_cast<int>(wparam);
      if (id != kCtlOrbitDate && id != kCtlOrbitTime && id != kCtlOrbitYear && id != kCtlOrbitMonth &&
          id != kCtlOrbitDay)
        return 0;
      OrbitRedraw(true, false, [id] { return OrbitHandleControl(id); });
      return 1;
    }
    case msg::kLButtonDown:
      s.penDown = OrbitPenDown(plat::ParamX(lparam), plat::ParamY(lparam));
      return 1;
    case msg::kMouseMove:
      // A move counts only with the button held and after a press that this form received; a press
      // begun elsewhere has left penDown at 0.
      if (!(wparam & plat::kMouseLeft) || !s.penDown) return 0;
      OrbitRedraw(false, false, [lparam] { return OrbitPenMove(plat::ParamX(lparam), plat::ParamY(lparam)); });
      return 1;
    case msg::kLButtonUp:
      if (s.penDown) OrbitRedraw(false, false, [lparam] { return OrbitPenUp(plat::ParamX(lparam), plat::ParamY(lparam)); });
      s.penDown = 0;
      return 1;
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      switch (id) {
        case kCmdOk: OrbitHandleControl(kCtlOrbitBack); return 1;
        case kCtlOrbitPage:
        case kCtlOrbitFov:
        case kCtlOrbitComet:
        case kCtlOrbitStep: {
          // The command carries the id of the popup button, while OrbitHandleControl expects that
          // of the list belonging to it.
          const int list = id == kCtlOrbitPage ? kCtlOrbitPageList
                           : id == kCtlOrbitFov ? kCtlOrbitFovList
                           : id == kCtlOrbitComet ? kCtlOrbitCometList
                                                  : kCtlOrbitStepList;
          OrbitRedraw(true, true, [list] { return OrbitHandleControl(list); });
          return 1;
        }
        case kCtlOrbitZoomIn:
        case kCtlOrbitZoomOut: OrbitRedraw(false, true, [id] { return OrbitHandleControl(id); }); return 1;
        case kCtlOrbitHelp:
        case kCtlOrbitBack:
        // These open another form or show a text and draw nothing on the page, so they are called
        // without OrbitRedraw.
        case kCtlOrbitInfo: OrbitHandleControl(id); return 1;
        case kCtlOrbitNow: OrbitRedraw(false, false, [] { return OrbitHandleControl(kCtlOrbitNow); }); return 1;
      }
      return 0;
    }
  }
  return 0;
}
