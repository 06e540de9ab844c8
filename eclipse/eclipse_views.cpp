/*
 * Draws the eclipse form's views and computes the eclipse picked in the list. Each view first
 * shows its own controls and hides the others, then draws from the shared EclipseFormState and the
 * selected record. Lunar eclipses (kind 0) mostly go to routines of their own. The List view runs
 * EclipseComputeSelected, which fills the circumstances and the Besselian fit that the Diagram
 * view reads later, so a row has to be computed before its diagram is drawn.
 */
#include "eclipse/eclipse_views.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "services/globe.h"
#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "ephemeris/delta_t.h"
#include "eclipse/eclipse_engine.h"
#include "eclipse/eclipse_info.h"
#include "eclipse/eclipse_lunar.h"
#include "eclipse/eclipse_map.h"
#include "eclipse/eclipse_path.h"
#include "eclipse/eclipse_state.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "shell/angle_draw.h"
#include "shell/color_scheme.h"
#include "shell/compat.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"

namespace {

int EclipseViewsTr(double v) { return EclipseTruncToInt(v); }
void EclipseViewsText(const char* text, int x, int y) { DrawChars(text, static_cast<int>(std::strlen(text)), x, y); }

constexpr int kAllControls[] = {kCtlEclipseList,     kCtlEclipseToInfo,   kCtlEclipseYear,       kCtlEclipseClock,
                                kCtlEclipseToMap,    kCtlEclipseTimeLabel, kCtlEclipseTime,      kCtlEclipseSetTime,
                                kCtlEclipsePlaceLabel, kCtlEclipseLongitude, kCtlEclipseLatitude, kCtlEclipseSetPlace,
                                kCtlEclipseToList,   kCtlEclipseMapToInfo};

// Shows `shown` and hides the rest of the view controls (the globe button
// stays as it is unless listed or `globe` says otherwise).
void ShowOnly(plat::WindowId dialog, std::initializer_list<int> shown, bool keepGlobe) {
  for (int id : kAllControls) {
    // Skipped here, the globe button keeps its present state, which GlobeButtonByKind then settles
    // in the views that call it.
    if (keepGlobe && id == kCtlEclipseToMap) continue;
    bool show = false;
    for (int s : shown) show = show || s == id;
    if (show)
      ShowObject(dialog, id);
    else
      HideObject(dialog, id);
  }
  // A device context leaves out the children visible when it was taken:
  // take a new one so that the view draws where hidden controls were.
  const OffscreenWindow* target = GetDrawTarget();
  // Only a target that draws straight on this dialog is renewed; one with a bitmap, or owned by
  // another window, stays as it is.
  if (dialog && target && !target->bitmap && target->owner == dialog) SetDrawWindow(dialog, plat::GetDC(dialog));
}

// Only a selected lunar eclipse hides the button; with no selection it is shown.
void GlobeButtonByKind(plat::WindowId dialog) {
  const EclipseRecord* r = EclipseSelectedRecord();
  if (!r || r->kind != 0)
    ShowObject(dialog, kCtlEclipseToMap);
  else
    HideObject(dialog, kCtlEclipseToMap);
}

// Draws the globe for the instant stored in the record, not for the time of interest in the form's
// state. A lunar eclipse leaves halfway through with its own diagram; the rest is for solar ones.
void DiagramView(plat::WindowId dialog) {
  EclipseFormStateRecord& s = EclipseFormState;
  const EclipseRecord* r = EclipseSelectedRecord();
  if (!r) return;
  const double sX = DisplayScaleX, sY = DisplayScaleY;
  const int W = s.screenWidth, H = s.screenHeight;
  const int density = GetScreenDensity();
  const double deltaT = DeltaT(r->year, r->month, r->day);
  // Delta T is added to the seconds without a carry: 30 s and a Delta T of 69.2 s pass 99 as the
  // seconds.
  const double jd = DateTimeToJD(r->year, r->month, r->day, r->hour, r->minute, EclipseViewsTr(r->second + deltaT), 0);
  const double T = (jd - 2451545.0) / 36525.0;
  const EclipseDiagramGeometry g = DiagramGeometry(W, H, sX, sY);
  s.globeRadius = g.radius, s.globeTop = g.top, s.globeLeft = g.left;
  // The controls are settled before anything is drawn, because ShowOnly may take a new device
  // context and the colours and the erase below must go to the one in use.
  ShowOnly(dialog, {kCtlEclipseToList}, true);
  GlobeButtonByKind(dialog);
  Rect area{0, ScaledY(24), W, H - ScaledY(22) - ScaledY(24)};
  SetDrawTextColor(GetForeColor());
  SetBackColor(GetBackColor());
  EraseRect(&area, 0);
  // A text line's height, negative: adding k moves up a line and subtracting it moves down. At a
  // scale of 1, k is -13, so ScaledY(24) - 3 * k is row 63 and b + 4 * k lies 52 rows above b.
  const int k = EclipseViewsTr(-13.0 * sY);
  int b = H + EclipseViewsTr(-22.0 * sY);
  // The last line (b + k, text below it) stays above the bottom-row buttons.
  if (dialog) {
    Rect button{};
    GetObjectBounds(dialog, kCtlEclipseBack, &button);
    if (button.height > 0 && b > button.y) b = button.y;
  }
  DrawSymbolChar(68, W - ScaledX(65), ScaledY(24) - 3 * k);
  FontSet(density > 1 ? 4 : 0);
  char text[96];
  std::snprintf(text, sizeof text, "T=%d.%02ds", EclipseViewsTr(deltaT), EclipseViewsTr(std::fmod(100.0 * deltaT + 0.5, 100.0)));
  EclipseViewsText(text, W + ScaledX(8) - ScaledX(65), ScaledY(24) - 3 * k);
  // The fast ephemeris is off just for these two positions. It is switched on again afterwards
  // whatever it was before, so a caller cannot count on its own setting surviving this view.
  EclipseSetFastEphemeris(0);
  EclipsePrepareInstant(r->year, r->month, r->day, r->hour, r->minute, r->second);
  double sunRa, sunDec, sunDist, moonRa, moonDec, moonDist;
  SunApparentPosition(T, &sunRa, &sunDec, &sunDist);
  MoonApparentPosition(T, &moonRa, &moonDec, &moonDist);
  EclipseSetFastEphemeris(1);
  // The Sun's and the Moon's places in the lower corners, drawn after the
  // globe so that it does not cover them.
  const auto sunAndMoon = [&] {
    // A low-density screen gets neither the Sun's nor the Moon's place.
    if (density <= 1) return;
    const int fontWas = FontSet(5);
    EclipseViewsText("Sun", 1, b + 4 * k);
    EclipseViewsText("Moon", W - ScaledX(30), b + 4 * k);
    FontSet(0);
    EclipseViewsText("(Geocentric)", 1, b + 3 * k);
    // The Moon's column, each text moved left when it would run off the screen.
    const auto moonText = [&](const char* t, int x, int y) {
      EclipseViewsText(t, std::min(x, W - CharsWidth(t, static_cast<int>(std::strlen(t))) - 1), y);
    };
    moonText("(Geocentric)", W - ScaledX(50), b + 3 * k);
    char angle[32], line[64];
    const double toDeg = 57.29577951308232;
    // The position is in radians: it becomes degrees, then hours at 15 degrees each.
    std::snprintf(line, sizeof line, "RA=%s", HMSToStr(angle, sunRa * toDeg / 15.0, sizeof angle));
    EclipseViewsText(line, 1, b + 2 * k);
    std::snprintf(line, sizeof line, "Dec=%s", DMSToStr(angle, sunDec * toDeg, sizeof angle));
    EclipseViewsText(line, 1, b + k);
    std::snprintf(line, sizeof line, "RA=%s", HMSToStr(angle, moonRa * toDeg / 15.0, sizeof angle));
    moonText(line, W - ScaledX(73), b + 2 * k);
    std::snprintf(line, sizeof line, "Dec=%s", DMSToStr(angle, moonDec * toDeg, sizeof angle));
    moonText(line, W - ScaledX(73), b + k);
    FontSet(fontWas);
  };
  if (r->kind == 0) {
    // The returned value serves as the column that the heading must stay clear of.
    const int greatest = DrawLunarEclipseDiagram(&EclipseFormList, s.rememberedRow, EclipseFormCircumstances.latitude,
                                                 EclipseFormCircumstances.longitude, W, H);
    // The heading in its longest form that ends before the note beside it.
    if (density > 1) FontSet(5);
    for (const char* form : {"%s Lunar Eclipse", "%s Lunar", "%s"}) {
      std::snprintf(text, sizeof text, form, EclipseTypeName(r->type));
      // The bare "%s" is the one form that ends at index 2, so it is accepted even when it is too
      // wide, and text always holds a heading after the loop.
      if (form[2] == '\0' || CharsWidth(text, static_cast<int>(std::strlen(text))) + ScaledX(3) <= greatest) break;
    }
    EclipseViewsText(text, 0, ScaledY(24));
    sunAndMoon();
    FontSet(0);
    return;
  }
  const bool night = NightLevel() > 0;
  // Red is in the low byte: 0x996666 has 0x66 = 102 for red and green and 0x99 = 153 for blue.
  const uint32_t fill = night ? 0x000014 : 0x996666;  // (20, 0, 0) or (102, 102, 153)
  // Works on a copy, so that moving the circumstances to the record's instant leaves the form's
  // shared ones alone.
  EclipseCircumstances c = EclipseFormCircumstances;
  EclipseCircumstancesAt(&c, r->year, r->month, r->day, r->hour, r->minute, r->second);
  if (night) SetDrawTextColor(1);
  DrawMapOnSphere(density > 1 ? 6042 : 6044, 6044, g.centreX, g.centreY, density > 1 ? 1 : 0,
                  static_cast<float>(s.globeLongitude), 0.0f, static_cast<float>(s.globeTilt),
                  static_cast<float>(g.radius), 0, fill);
  // Night mode set another text colour for the globe; the scheme's colours return before the
  // labels are written.
  SetDrawTextColor(GetForeColor());
  SetBackColor(GetBackColor());
  FontSet(5);
  char date[24];
  DateToStr(date, r->day, r->month, r->year, sizeof date);
  std::snprintf(text, sizeof text, "%s Solar Eclipse %s", EclipseTypeName(r->type), date);
  EclipseViewsText(text, EclipseViewsTr(sX), ScaledY(24));
  FontSet(4);
  std::snprintf(text, sizeof text, "Greatest at %02dh%02dm%02dUT", r->hour, r->minute, r->second);
  // The rows of text are 13 apart: at a scale of 1 the heading is at 24, line1 at 13 + 24 = 37,
  // line2 at 50 and line3 at 63.
  const int line1 = ScaledY(13) - EclipseViewsTr(-24.0 * sY);
  EclipseViewsText(text, EclipseViewsTr(sX), line1);
  EclipseViewsText("Long=", W - ScaledX(85), line1);
  DrawAngleWithHemisphere(c.longitude, 'W', 'E', W - ScaledX(55), line1);
  const int line2 = ScaledY(24) - 2 * k;
  EclipseViewsText("Lat=", W - ScaledX(75), line2);
  DrawAngleWithHemisphere(c.latitude, 'N', 'S', W - ScaledX(47), line2);
  // Short screens leave out both durations.
  if (H > 160) {
    // Hours of UT as a fraction. The call takes its address, so a local is used and the record
    // cannot be changed through it.
    double t = r->hour + r->minute / 60.0 + r->second / 3600.0;
    BesselianLocal out;
    BesselianLocalCircumstances(EclipseFormFit, 0, c.latitude, c.longitude, 0.0, deltaT, &t, &out);
    EclipseViewsText("Partial Duration:", EclipseViewsTr(sX), line2);
    DiagramPartialText(text, sizeof text, out.partialDuration);
    EclipseViewsText(text, ScaledX(85), line2);
    const int line3 = ScaledY(24) - 3 * k;
    EclipseViewsText("Central Duration:", EclipseViewsTr(sX), line3);
    DiagramCentralText(text, sizeof text, c.centralDuration);
    EclipseViewsText(text, ScaledX(85), line3);
  }
  if (density > 1) FontSet(0);
  // The path shares the textured globe's centre.
  DrawEclipsePathMap(EclipseFormFit, g.centreX, g.centreY, 1, s.globeLongitude, 0, s.globeTilt, g.radius, deltaT);
  SetDrawTextColor(GetForeColor());
  SetBackColor(GetBackColor());
  sunAndMoon();
  FontSet(0);
}

}  // namespace

// The larger globe is used when the height exceeds 240 scaled units. At scales of 1, a 240 x 320
// screen gives radius 100, top 55 + 24 = 79, left 20 and centre (123, 182); a 240 x 240 one fails
// the test and gives radius 80, top 59, left 40 and centre (123, 142). The radius follows sX
// alone, so the globe stays round when the two scales differ.
EclipseDiagramGeometry DiagramGeometry(int W, int H, double sX, double sY) {
  EclipseDiagramGeometry g{};
  if (EclipseViewsTr(240.0 * sX) < H) {
    g.radius = EclipseViewsTr(100.0 * sX);
    g.top = EclipseViewsTr(55.0 * sY) - EclipseViewsTr(-24.0 * sY);
  } else {
    g.radius = EclipseViewsTr(80.0 * sX);
    g.top = EclipseViewsTr(35.0 * sY) - EclipseViewsTr(-24.0 * sY);
  }
  g.left = (W - 2 * g.radius) / 2;
  g.centreX = g.left + g.radius - EclipseViewsTr(-3.0 * sX);
  g.centreY = g.top + g.radius - EclipseViewsTr(-3.0 * sY);
  return g;
}

void DiagramPartialText(char* out, size_t size, double seconds) {
  // Rounding comes before the split into hours, so the minutes cannot show 60: 7170 s gives 7200 /
  // 60 = 120, "2h00m", while 7169 s gives 119, "1h59m".
  const int M = (EclipseViewsTr(seconds) + 30) / 60;
  std::snprintf(out, size, "%dh%02dm", M / 60, M % 60);
}

void DiagramCentralText(char* out, size_t size, double Dc) {
  // Nothing is rounded up here: 160.7 s gives "2m40", and 3725 s gives "1h02" with its 5 seconds
  // dropped.
  if (Dc < 3600.0)
    std::snprintf(out, size, "%dm%02d", EclipseViewsTr(Dc) / 60, EclipseViewsTr(std::fmod(Dc, 60.0)));
  else
    std::snprintf(out, size, "%dh%02d", EclipseViewsTr(Dc) / 3600, (EclipseViewsTr(Dc) / 60) % 60);
}

void ShowListViewControls(plat::WindowId dialog) {
  ShowOnly(dialog, {kCtlEclipseList, kCtlEclipseToInfo, kCtlEclipseYear, kCtlEclipseClock}, true);
}

void ShowPathViewControls(plat::WindowId dialog) { ShowOnly(dialog, {kCtlEclipseToList}, true); }

void ShowMapViewControls(plat::WindowId dialog) {
  // The globe button is not in the list and is not kept, so this view hides it.
  ShowOnly(dialog, {kCtlEclipseToList, kCtlEclipseMapToInfo}, false);
}

// The costly part runs just when the list's row differs from the remembered one; a repeated call
// with the same row only draws the summary again.
void EclipseComputeSelected() {
  EclipseFormStateRecord& s = EclipseFormState;
  const int row = GetListSelection(kCtlEclipseList);
  if (row != s.rememberedRow) {
    // What belonged to the former eclipse is cleared before the new one is computed, even when the
    // new row is out of range and nothing replaces it.
    EclipseFormCircumstances.partialBegins = kEclipseNoTime;
    s.recentre = -1;
    EclipseTrackState.count = 0;
    s.rememberedRow = row;
    if (row >= 0 && row < EclipseFormList.count) {
      const plat::WindowId form = EclipseFormDialog();
      EclipseSelection sel;
      // The selection carries the present place and globe position into the computation and brings
      // the globe position and the time of interest back.
      sel.placeLatitude = EclipseFormCircumstances.placeLatitude;
      sel.placeLongitude = EclipseFormCircumstances.placeLongitude;
      sel.globeLongitude = s.globeLongitude;
      sel.globeTilt = s.globeTilt;
      const bool solar = EclipseFormList.records[row].kind != 0;
      if (solar)
        ShowObject(form, kCtlEclipseToMap);
      else
        HideObject(form, kCtlEclipseToMap);
      ComputeSelectedEclipse(&EclipseFormList, row, &EclipseFormCircumstances, &EclipseFormFit, &sel);
      EclipseSelectedCentral = solar && sel.central;
      // The globe turns only to an eclipse with a central point; otherwise it stays where the user
      // left it.
      if (solar && sel.central) {
        // A turn by 0 just brings the longitude into 0..359: -75 becomes 285.
        s.globeLongitude = TurnGlobeAngle(sel.globeLongitude, 0);
        s.globeTilt = sel.globeTilt;
      }
      s.hour = sel.hour, s.minute = sel.minute, s.second = sel.second;
    }
  }
  // With nothing selected the row falls back to 0, since the summary below indexes the records
  // with it.
  if (s.rememberedRow < 0) s.rememberedRow = 0;
  if (EclipseFormList.count > 0) {
    double latitude = EclipseFormCircumstances.latitude, longitude = EclipseFormCircumstances.longitude;
    DrawSolarEclipseInfo(&EclipseFormList, s.rememberedRow, &latitude, &longitude, s.screenWidth, s.screenHeight);
    const EclipseRecord& r = EclipseFormList.records[s.rememberedRow];
    // The summary gets the place by pointer. What it leaves there is stored, as the eclipse's
    // place and the form's place alike, only for a lunar eclipse or a central solar one; for
    // others both stay unchanged.
    if (r.kind == 0 || EclipseSelectedCentral) {
      EclipseFormCircumstances.latitude = EclipseFormCircumstances.placeLatitude = latitude;
      EclipseFormCircumstances.longitude = EclipseFormCircumstances.placeLongitude = longitude;
    }
  }
}

bool EclipseBackToShownView(plat::WindowId dialog) {
  EclipseFormStateRecord& s = EclipseFormState;
  // The popup's label is put back even when the views agree and false is returned, as the refused
  // choice may already show there.
  SetPopupList(kCtlEclipseView, kCtlEclipseViewList, s.shownView);
  if (s.view == s.shownView) return false;
  s.view = s.shownView;
  if (dialog) {
    plat::InvalidateRect(dialog, nullptr, false);
    EraseWindow(dialog);
    // The underline is drawn again because the whole window has just been erased.
    if (const OffscreenWindow* target = GetDrawTarget(); target && target->dc) DrawTitleUnderline(dialog, *target->dc);
    // The children need their own repaint after the erase; those hidden for this view are passed
    // over.
    for (int id : kAllControls)
      if (plat::IsWindowVisible(plat::GetDialogItem(dialog, id))) plat::InvalidateRect(plat::GetDialogItem(dialog, id), nullptr, true);
  }
  return true;
}

void DrawEclipseListView(int32_t) {
  EclipseFormStateRecord& s = EclipseFormState;
  const plat::WindowId dialog = EclipseFormDialog();
  ShowListViewControls(dialog);
  GlobeButtonByKind(dialog);
  char text[16];
  std::snprintf(text, sizeof text, "%04d", s.year);
  SetField(kCtlEclipseYear, text);
  SetListItemCount(plat::GetDialogItem(dialog, kCtlEclipseList), EclipseFormList.count);
  // A new list (or an opening) selects row 0, which is then computed.
  if (s.rememberedRow == -2 && EclipseFormList.count > 0) SetListSelection(kCtlEclipseList, 0);
  EclipseComputeSelected();
  // Set a second time, since the computation may have moved the selection to an eclipse of the
  // other kind.
  GlobeButtonByKind(dialog);
}

void DrawEclipseInfoView(int32_t) {
  EclipseFormStateRecord& s = EclipseFormState;
  const plat::WindowId dialog = EclipseFormDialog();
  const EclipseRecord* r = EclipseSelectedRecord();
  const int W = s.screenWidth, H = s.screenHeight;
  ShowOnly(dialog,
           {kCtlEclipseTimeLabel, kCtlEclipseTime, kCtlEclipseSetTime, kCtlEclipsePlaceLabel, kCtlEclipseLongitude,
            kCtlEclipseLatitude, kCtlEclipseSetPlace, kCtlEclipseToList},
           true);
  GlobeButtonByKind(dialog);
  // The erased band leaves the title and the bottom row of buttons: at a scale of 1 and H = 320 it
  // starts at 24, is 274 high and ends at 298.
  Rect area{0, ScaledY(24), W, H + EclipseViewsTr(-24.0 * DisplayScaleY) - ScaledY(22)};
  EraseRect(&area, 0);
  // Redrawn after the erase, so that whatever it covered of these controls comes back.
  for (int id : {kCtlEclipseTimeLabel, kCtlEclipseTime, kCtlEclipseSetTime, kCtlEclipsePlaceLabel,
                 kCtlEclipseLongitude, kCtlEclipseLatitude, kCtlEclipseSetPlace})
    RedrawControl(dialog, id);
  // A null record takes the solar branch too, so EclipseInfoView can be called with nothing
  // selected. The lunar routine gets the time of interest, not the record's instant.
  if (r && r->kind == 0)
    DrawLunarEclipseInfo(&EclipseFormList, s.rememberedRow, W, H, s.hour, s.minute, s.second,
                         EclipseFormCircumstances.placeLongitude, EclipseFormCircumstances.placeLatitude);
  else
    EclipseInfoView();
}

void DrawEclipsePathView(int32_t) {
  EclipseFormStateRecord& s = EclipseFormState;
  const plat::WindowId dialog = EclipseFormDialog();
  const EclipseRecord* r = EclipseSelectedRecord();
  ShowPathViewControls(dialog);
  GlobeButtonByKind(dialog);
  if (r && r->kind == 0)
    DrawLunarEclipsePath(&EclipseFormList, s.rememberedRow, s.screenWidth, s.screenHeight);
  else
    EclipsePathView();
}

// The one view that does not look at the eclipse's kind, so the globe button stays hidden for
// either.
void DrawEclipseMapView(int32_t) {
  ShowMapViewControls(EclipseFormDialog());
  EclipseMapView(1, &EclipseFormState.viewRect);
}

// With no selected record DiagramView returns before it touches the controls or the screen, and
// the former view's drawing remains.
void DrawEclipseDiagramView(int32_t) { DiagramView(EclipseFormDialog()); }
