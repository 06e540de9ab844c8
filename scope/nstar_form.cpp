/*
 * Runs the form that gathers up to twenty stars, sets the mount's reading of each against its
 * predicted place and fits a pointing correction to the differences. The list lives in the shared
 * AlignStarBuffer, reached through NStarStars, with NStarCount and NStarSelectedRow beside it. A
 * star comes in by way of the chart: NStarAdd opens it, and a later NStarRefresh finds
 * NStarAddPending set and takes the pick. NStarFormProc sends the buttons to the list functions
 * and then redraws through NstarRedraw. The list functions also work with the form closed, since
 * field output is skipped unless FormOpen holds.
 */
#include "scope/nstar_form.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <new>
#include <tuple>

#include "catalog/default_stars.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "catalog/selection_list.h"
#include "skyview/chart_choice.h"
#include "skyview/chart_labels.h"
#include "skyview/chart_time.h"
#include "compute/altaz.h"
#include "compute/angle_format.h"
#include "platform/color.h"
#include "platform/core/files.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/nesting.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/alignment_templates.h"
#include "resources/ids.h"
#include "scope/align_pick.h"
#include "scope/dispatcher.h"
#include "scope/field_table.h"
#include "scope/nstar_file.h"
#include "scope/pointing_model.h"
#include "scope/scope_star_field.h"
#include "scope/two_star_form.h"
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
#include "shell/modal_dialogs.h"
#include "shell/popups.h"
#include "shell/rect.h"
#include "shell/shared_buffers.h"
#include "shell/title.h"

int32_t NStarCount = 0;
// Row of the selected star, -1 while the list is empty; NStarRefresh brings a row outside the list
// back to 0 or -1.
int32_t NStarSelectedRow = -1;
// Above 0 while a star picked on the chart waits to be added; NStarRefresh sets it back to -1 once
// the pick is taken or dropped.
int32_t NStarAddPending = -1;
// Indexes into kScaleRows and kScaleFactors for the left and the right diagram; 0 is 10°.
int32_t NStarScaleRows[2] = {0, 0};

namespace {

constexpr char kNstarTitle[] = "   N-Star   ";
constexpr plat::Color kNstarInfoKey = plat::Rgb(0, 255, 0);
constexpr double kNstarRadianToDeg = 57.29577951308232;
constexpr int kHrCatalog = 28;
// Posted by the first paint: the star picked on the chart is taken after it.
constexpr uint32_t kMsgTakePickedStar = plat::msg::kUser + 1;
constexpr size_t kNstarNameMax = 9;
// Windows-1252 texts, as every text of the form layer.
constexpr const char* kScaleRows[] = {"10\xB0", "5\xB0", "3\xB0", "1\xB0", "30'", "15'", "7'"};
constexpr double kScaleFactors[] = {0.1, 0.2, 0.33333334, 1.0, 2.0, 4.0, 8.0};
constexpr int kScaleRowCount = 7;

constexpr FieldTableEntry kNstarEntries[] = {
    {kCtlNStarObsRa, "Ra", 12},    {kCtlNStarObsDec, "Dec", 12},  {kCtlNStarTrueHor, "Ra", 12},
    {kCtlNStarTrueElv, "Dec", 12}, {kCtlNStarCalcHor, "Ra", 12}, {kCtlNStarCalcElv, "Dec", 12},
};

plat::WindowId nstarFormDialog = 0;
int nstarJustOpened = 1;
ShellActivationRecord nstarActivation;
OffscreenWindow* fieldSurface = nullptr;  // the star field's, until the form closes

// The form must be the active one as well as exist, so nothing is written into another form's
// fields.
bool FormOpen() { return nstarFormDialog != 0 && GetActiveForm() == nstarFormDialog; }
void NstarShow(int id, const char* text) {
  if (FormOpen()) SetField(id, text);
}

bool OwnAlignment() { return Preferences.AlignMethod == 0; }

// Time and Lst of the device clock.
void StampTime(AlignStarRecord& s) {
  // One clock reading serves both values, so that they belong to the same moment.
  const AlignClock c = ReadAlignClock();
  s.Time = AlignTimeOfDayDeg(c);
  s.Lst = AlignClockLst(c);
}

// CHor and CElv in degrees for the alignment method; false when the own
// alignment is not done.
bool Predict(AlignStarRecord& s) {
  // Lst must be set before this runs, as the alt-azimuth branch computes from it. A refusal comes
  // before the record is touched.
  if (OwnAlignment()) {
    if (!IsAlignDone()) return false;
    // EquatorialToTelescope leaves radians, while the measured angles are kept in degrees.
    EquatorialToTelescope(&s);
    s.CHor *= kNstarRadianToDeg;
    s.CElv *= kNstarRadianToDeg;
  } else if (Preferences.MountType == 1) {
    // Ra is held in degrees and wanted in hours here: 90 / 15 = 6 h.
    s.CHor = AzimuthDeg(s.Lst, s.Ra / 15, s.Dec, ObserverSite.Latitude);
    s.CElv = AltitudeDeg(s.Lst, s.Ra / 15, s.Dec, ObserverSite.Latitude);
  } else {
    s.CHor = s.Ra;
    s.CElv = s.Dec;
  }
  // Until a fit runs, the corrected place equals the prediction; calling this again therefore
  // drops the star's earlier corrected values.
  s.CorrHor = s.Hor = s.CHor;
  s.CorrElv = s.Elv = s.CElv;
  return true;
}

void ShowHorizontal(int id, double deg) { ShowAlignHorizontal(nstarFormDialog, id, deg); }
void ShowAngle(int id, double deg) { ShowAlignAngle(nstarFormDialog, id, deg); }

// The "Calc" fields show the corrected place, which is the plain prediction until a correction has
// been fitted. Without a valid selection the fields are blanked, so that no deleted star's numbers
// stay on view.
void ShowSelectedStar() {
  if (NStarCount < 1 || NStarSelectedRow < 0 || NStarSelectedRow >= NStarCount) {
    for (const FieldTableEntry& e : kNstarEntries) NstarShow(e.id, "");
    return;
  }
  const AlignStarRecord& s = NStarStars()[NStarSelectedRow];
  char text[64];
  HMSToStr(text, s.Ra / 15, sizeof text);
  NstarShow(kCtlNStarObsRa, text);
  ShowAngle(kCtlNStarObsDec, s.Dec);
  ShowHorizontal(kCtlNStarTrueHor, s.MHor);
  ShowAngle(kCtlNStarTrueElv, s.MElv);
  ShowHorizontal(kCtlNStarCalcHor, s.CorrHor);
  ShowAngle(kCtlNStarCalcElv, s.CorrElv);
}

// A list row: an HR star by its Bayer or Flamsteed name, else the stored
// name.
void DrawStarRow(int16_t row, Rect* bounds, int /*selected*/) {
  // The list may ask for a row that the star count no longer covers; such a row is left undrawn.
  if (!bounds || row < 0 || row >= NStarCount) return;
  const AlignStarRecord& s = NStarStars()[row];
  // The flag is shared by the drawing code, so its former value is put back after the row.
  const int transparent = TransparentTextFlag;
  SetTransparentText(1);
  if (s.catalogCode == kHrCatalog)
    BrightStarName(s.source, bounds->x + 2, bounds->y, 0);
  else
    DrawTextAtCurrentFont(s.name, static_cast<int>(strnlen(s.name, kNstarNameMax)), bounds->x + 2, bounds->y);
  SetTransparentText(transparent);
}

void FillList() {
  if (!FormOpen()) return;
  const plat::WindowId list = plat::GetDialogItem(nstarFormDialog, kCtlNStarList);
  SetListItemCount(list, NStarCount);
  if (NStarSelectedRow >= 0) SelectListRow(list, NStarSelectedRow);
  // Repainted in turn, not now: a row's drawing moves the drawing context
  // to the list.
  plat::InvalidateRect(list, nullptr, true);
  SetPopupList(kCtlNStarScale1, kCtlNStarScale1List, NStarScaleRows[0]);
  SetPopupList(kCtlNStarScale2, kCtlNStarScale2List, NStarScaleRows[1]);
}

// Two target diagrams side by side: the left plots predicted minus measured place for each star,
// the right corrected minus measured, so a good fit draws the right-hand dots to the centre.
// Differences are in degrees, scaled by the row chosen for that box.
void DrawDiagrams() {
  if (!FormOpen()) return;
  const int x = ScaledX(73), y = ScaledX(130), s = ScaledX(83);
  const bool night = Preferences.NightMode != 0;
  const uint32_t red = plat::Rgb(night ? GetNightRedLevel() * 2 / 3 : 200, 0, 0);
  // The selected star's dot: black by day; at night black would vanish on
  // the black ground, so it takes the full night red, brighter than the rest.
  const uint32_t selected = night ? plat::Rgb(GetNightRedLevel(), 0, 0) : plat::Rgb(0, 0, 0);
  const AlignStarRecord* stars = NStarStars();
  for (int box = 0; box < 2; ++box) {
    const int bx = x + box * s;
    const Rect area{bx, y, s, s + 2};
    EraseRect(&area, 0);
    SetForeColor(red);
    const int cx = bx + s / 2, cy = y + s / 2;
    DrawCircle(cx, cy, s / 2);
    DrawCircle(cx, cy, s / 4);
    DrawLine(cx, y, cx, y + s);
    DrawLine(bx, cy, bx + s, cy);
    const int row = NStarScaleRows[box] >= 0 && NStarScaleRows[box] < kScaleRowCount ? NStarScaleRows[box] : 0;
    // Pixels per degree. In a box 83 wide at scale 1°, f is 41 * 1.0, so a difference of 0.5° lies
    // 20.5 pixels from the centre, about on the inner circle of radius 20.
    const double f = (s / 2) * kScaleFactors[row];
    for (int i = 0; i < NStarCount; ++i) {
      const AlignStarRecord& st = stars[i];
      const double dx = ((box == 0 ? st.Hor : st.CorrHor) - st.MHor) * f;
      const double dy = ((box == 0 ? st.Elv : st.CorrElv) - st.MElv) * f;
      // Written as a negated "inside" test, so that a NaN difference is skipped too and never
      // reaches the casts to int below.
      if (!(dx > -s && dx < s && dy > -s && dy < s)) continue;
      SetForeColor(i == NStarSelectedRow ? selected : red);
      const Rect dot{static_cast<int>(cx + dx - 1), static_cast<int>(cy + dy), 2, 2};
      FillRectangle(&dot, 0);
    }
  }
}

// The star field around the selected star, below the diagrams; erased while
// the list is empty.
void DrawStarFieldArea() {
  if (!FormOpen()) return;
  int width = 0, height = 0;
  GetScreenSize(&width, &height);
  // The form is the screen less the menu bar; the field ends above the
  // button row along its bottom.
  const Rect area{3, ScaledY(215), width - 6, height - MenuBarAllowance() - ScaledY(22 + 215)};
  if (area.width <= 0 || area.height <= 0) return;
  bool drawn = false;
  if (NStarSelectedRow >= 0 && NStarSelectedRow < NStarCount) {
    const AlignStarRecord& star = NStarStars()[NStarSelectedRow];
    ScopeStarFieldRequest field;
    field.raHours = star.Ra / 15;
    field.decDeg = star.Dec;
    field.typeIndex = 30;
    field.hideCompass = 1;
    field.zoom = 4;
    field.rect = area;
    drawn = DrawScopeStarField(field, &fieldSurface);
  }
  // Also reached when the star field could not be drawn, so that no earlier field stays under a
  // new selection.
  if (!drawn) EraseRect(&area, 0);
}

// For redraws outside a paint message: the drawing window has to be set before NStarRefresh draws
// the diagrams, and the offscreen copy is saved last so that it holds the finished picture.
void NstarRedraw() {
  if (!FormOpen()) return;
  plat::DC dc = plat::GetDC(nstarFormDialog);
  SetDrawWindow(nstarFormDialog, dc);
  NStarRefresh();
  SaveFormOffscreen();
}

// The chart's target (or the list entry under its cursor) with the
// telescope's reading; false when the mount could not be read.
void AddChartChoice() {
  const int entry = CursorSelectionEntry();
  ObjectRecord target{};
  GetChartTarget(&target);
  const AlignClock c = ReadAlignClock();
  // Starts from the catalogue place; AlignApparentPlace then gives the place for the clock reading
  // c, with altitude and azimuth for the case without a drive.
  double ra = target.Ra, dec = target.Dec, altitude = 0, azimuth = 0;
  AlignApparentPlace(c, target.Ra, target.Dec, &ra, &dec, &altitude, &azimuth);
  AlignStarRecord star{};
  // Hours to degrees, the unit of Ra in the star records: 6 h is stored as 90.
  star.Ra = ra * 15;
  star.Dec = dec;
  double hor = 0, elv = 0;
  if (Preferences.ScopeDrive != 0) {
    // A mount that cannot be read adds nothing; the dispatcher said why.
    if (!ReadMountDegrees(&hor, &elv)) return;
  } else if (Preferences.MountType == 1) {
    // With no drive there is no reading, so the computed place stands in for it and the star
    // starts with no difference. The observer's own values come in later through the fields and
    // Sync.
    hor = azimuth, elv = altitude;
  } else {
    hor = star.Ra, elv = star.Dec;
  }
  if (entry >= 0) {
    const SelectionEntry& e = SelectionList.entries[entry];
    star.source = e.ObjectNumber();
    star.catalogCode = e.CatalogCode();
    std::snprintf(star.name, sizeof star.name, "%.9s", e.Name());
  } else {
    star.source = target.Number;
    star.catalogCode = static_cast<int32_t>(target.Catalog);
    // Bounds the index into CatalogCodeTable. A higher code leaves the name empty, and
    // NStarRefresh then names the star by its row.
    if (target.Catalog <= 62) {
      char name[48];
      std::snprintf(name, sizeof name, "%.12s%ld", CatalogCodeTable[target.Catalog].Prefix,
                    static_cast<long>(target.Number));
      // Copies at most nine characters without a terminator; the record was zeroed above.
      std::memcpy(star.name, name, strnlen(name, kNstarNameMax));
    }
  }
  if (NStarAddChosenStar(&star, hor, elv)) {
    char text[64];
    HMSToStr(text, ra, sizeof text);
    NstarShow(kCtlNStarObsRa, text);
    ShowAngle(kCtlNStarObsDec, dec);
  }
}

void NstarFirstPaint() {
  PushFormHistory(kFormNStar);
  // For the HR rows' names and the brightest-star list that Add builds.
  LoadDefaultStars(0);
  NStarRefresh();
}

// Fits the controls to the real client size: the info button moves sideways, the bottom button row
// moves down. It is called only while nstarJustOpened is set, before the form is painted.
void Relayout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  if (!LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy)) return;
  if (dx) MoveControlBy(dialog, kCtlNStarInfo, dx, 0, 0, 0);
  if (dy) {
    for (int id : {kCtlNStarOk, kCtlNStarSync, kCtlNStarCalc, kCtlNStarSave, kCtlNStarLoad})
      MoveControlBy(dialog, id, 0, dy, 0, 0);
  }
}

// Must run while nstarFormDialog is still set, because FormOpen guards the emptying of the list;
// the callers clear the handle afterwards. The stars themselves stay in the buffer for the next
// opening.
void NStarFormClose(plat::WindowId dialog) {
  if (FormOpen()) SetListItemCount(plat::GetDialogItem(dialog, kCtlNStarList), 0);
  FreeScopeStarFieldSurface(&fieldSurface);
  for (int id : {kCtlNStarTitle, kCtlNStarInfo, kCtlNStarScale1, kCtlNStarScale2, kCtlNStarList}) FreeControl(dialog, id);
  FreeFieldTable(dialog, kNstarEntries);
  FreeControl(dialog, kCtlNStarMeanError);
  FreeControl(dialog, kCtlNStarLabel);
  nstarJustOpened = 1;
}

void SayNoFit() { ShowInfo("No correction could be fitted: the stars are too alike.", "The previous one is kept."); }

}  // namespace

AlignStarRecord* NStarStars() {
  if (!AlignStarBuffer) {
    AlignStarBuffer = std::make_unique<uint8_t[]>(static_cast<size_t>(kAlignStarRecordBytes) * kAlignStarCount);
    std::memset(AlignStarBuffer.get(), 0, static_cast<size_t>(kAlignStarRecordBytes) * kAlignStarCount);
  }
  // The buffer is raw bytes of kAlignStarCount records, so a changed record size or capacity has
  // to stop the build here.
  static_assert(sizeof(AlignStarRecord) == kAlignStarRecordBytes && kNStarCapacity == kAlignStarCount);
  // The records are plain data living in the buffer for the whole run.
  return std::launder(reinterpret_cast<AlignStarRecord*>(AlignStarBuffer.get()));
}

// Returns 1 when the star was appended and selected. It returns 0 and leaves the list as it was
// when the list is full, a star close by is already there, or no prediction can be made. Only the
// identity, name and place are taken from the given record; readings, time and predictions are
// filled in here.
int NStarAddChosenStar(AlignStarRecord* star, double measuredHor, double measuredElv) {
  if (!star || NStarCount >= kNStarCapacity) return 0;
  AlignStarRecord* stars = NStarStars();
  for (int i = 0; i < NStarCount; ++i) {
    // Both limits are in degrees and both must hold: 0.5 in Ra is two minutes of time. Stars at Ra
    // 90.0 and 90.3 with the same Dec clash; with Dec 2 apart they do not.
    if (std::fabs(stars[i].Ra - star->Ra) < 0.5 && std::fabs(stars[i].Dec - star->Dec) < 1.0) {
      ShowInfo("There is already a star selected at this position", "");
      return 0;
    }
  }
  AlignStarRecord s{};
  s.source = star->source;
  s.catalogCode = star->catalogCode;
  std::memcpy(s.name, star->name, strnlen(star->name, kNstarNameMax));
  s.Ra = star->Ra;
  s.Dec = star->Dec;
  s.MHor = measuredHor;
  s.MElv = measuredElv;
  // The time goes in first, since Predict works from Lst.
  StampTime(s);
  if (!Predict(s)) {
    ShowInfo("Please do 2 stars alignment first.", "");
    return 0;
  }
  // Written only after every check has passed, so the slot past the end needs no undoing.
  stars[NStarCount] = s;
  NStarSelectedRow = NStarCount;
  ++NStarCount;
  return 1;
}

// Returns 1 for a fit, 0 for too few stars and -1 when the fit failed and the user has been told.
// The own alignment fits the five mount error terms and needs four stars; the other methods, or a
// nonzero fromChart, fit the pointing model and need only one.
int ComputeNStarCorrection(int fromChart) {
  AlignStarRecord* stars = NStarStars();
  const int n = NStarCount;
  if (OwnAlignment() && !fromChart) {
    if (n < 4) return 0;
    double saved[5];
    // FitMountErrors overwrites the terms in use, so they are set aside first.
    std::memcpy(saved, MountErrorTerms, sizeof saved);
    FitMountErrors(ReferenceTimeText, &WorkingStar1, &WorkingStar2, stars, n);
    if (!IsAlignDone()) {
      // The two stars no longer give a matrix: the old terms stay.
      std::memcpy(MountErrorTerms, saved, sizeof saved);
      SayNoFit();
      return -1;
    }
    for (int i = 0; i < n; ++i) {
      // The work is done on a copy in radians; the stored CHor and CElv stay the uncorrected
      // prediction in degrees.
      AlignStarRecord copy = stars[i];
      EquatorialToTelescope(&copy);
      // Only an alt-azimuth angle is mirrored around the error model.
      copy.CHor = MirrorHorizontalRad(copy.CHor);
      ApplyMountErrors(&copy.CElv, &copy.CHor);
      // An alt-azimuth angle is turned round on its way back to degrees: 30° from the model is
      // stored as 330°.
      stars[i].CorrHor = Preferences.MountType == 1 ? 360 - copy.CHor * kNstarRadianToDeg : copy.CHor * kNstarRadianToDeg;
      stars[i].CorrElv = copy.CElv * kNstarRadianToDeg;
    }
    return 1;
  }
  if (n < 1) return 0;
  // The fit works directly on the shared coefficients, the term count and the star records. All
  // three are copied beforehand and put back together on failure, so they never come from
  // different fits.
  double coefficients[kPointingSlots];
  std::memcpy(coefficients, PointingCoefficients, sizeof coefficients);
  const int32_t terms = PointingTermCount;
  AlignStarRecord before[kNStarCapacity];
  std::memcpy(static_cast<void*>(before), stars, sizeof(AlignStarRecord) * n);
  if (FitPointingModel(stars, n) != 0) {
    std::memcpy(PointingCoefficients, coefficients, sizeof coefficients);
    PointingTermCount = terms;
    std::memcpy(static_cast<void*>(stars), before, sizeof(AlignStarRecord) * n);
    SayNoFit();
    return -1;
  }
  return 1;
}

void NStarAdd() {
  if (OwnAlignment() && !IsAlignDone()) {
    ShowInfo("Please do 2 stars alignment first", "");
    return;
  }
  // The pick is begun before the selection list is touched, and the chart is opened last, when its
  // first target is already in place.
  BeginAlignStarPick();
  // A list with entries is kept, whatever rows its filter shows; an empty
  // one becomes the bright stars.
  if (SelectionList.entryCount > 0) {
    HandChartEntry(0);
  } else if (SelectAlignStars()) {
    TargetFirstSelectionEntry(ReadAlignClock());
  }
  // The address of the flag goes along, so that the chosen star can be announced there;
  // NStarRefresh reads it when this form draws again.
  OpenChartToPick(&NStarAddPending);
}

// Brings the screen in line with the list, and first takes a waiting pick. The order matters: the
// selection is repaired and the star added before the list, the fields and the diagrams are filled
// from them.
void NStarRefresh() {
  if (NStarSelectedRow < 0 || NStarSelectedRow >= NStarCount) NStarSelectedRow = NStarCount > 0 ? 0 : -1;
  if (NStarAddPending > 0 && NStarCount < kNStarCapacity && plat::DrawingUnderWay() && nstarFormDialog) {
    // The mount is read for the star: one may ask a question on connecting,
    // and none is asked while a form draws. The star is added once the paint
    // is over.
    plat::PostMessage(nstarFormDialog, kMsgTakePickedStar);
  } else {
    if (NStarAddPending > 0 && NStarCount < kNStarCapacity) AddChartChoice();
    // Cleared whether or not the star was added, so a failed reading or a full list drops the pick
    // instead of trying again at each refresh.
    NStarAddPending = -1;
  }
  if (NStarCount > kNStarCapacity) NStarCount = kNStarCapacity;
  AlignStarRecord* stars = NStarStars();
  // Rows count from 0: a nameless star in the fourth row becomes "St 3".
  for (int i = 0; i < NStarCount; ++i)
    if (!stars[i].name[0]) std::snprintf(stars[i].name, sizeof stars[i].name, "St %d", i);
  FillList();
  ShowSelectedStar();
  if (FormOpen()) {
    ShowMeanError(stars, NStarCount);
    DrawDiagrams();
    DrawStarFieldArea();
  }
}

// Takes a new reading for the selected star, from the mount if there is a drive, else from the two
// "true" fields, and renews its time and prediction. The readings go into local values first, so
// that a failed read leaves the star unchanged.
void NStarSync() {
  if (NStarCount < 1) {
    ShowInfo("Please add at least one stars.", "");
    return;
  }
  if (NStarSelectedRow < 0 || NStarSelectedRow >= NStarCount) {
    ShowInfo("Please select one stars.", "");
    return;
  }
  if (OwnAlignment() && !IsAlignDone()) {
    ShowInfo("Please do 2 stars alignment first", "");
    return;
  }
  AlignStarRecord& s = NStarStars()[NStarSelectedRow];
  // The stored readings are the fallback for a field that GetField does not deliver.
  double hor = s.MHor, elv = s.MElv;
  if (Preferences.ScopeDrive != 0) {
    // A failed read changes nothing; the dispatcher said why.
    if (!ReadMountDegrees(&hor, &elv)) return;
  } else if (FormOpen()) {
    char text[kGetFieldMaxSize];
    // For mount type 0 the horizontal field is in hours, so it is multiplied by 15: 6 h becomes
    // 90°. Otherwise it is in degrees already.
    if (GetField(kCtlNStarTrueHor, text, 13)) hor = DMSStrToDeg(text) * (Preferences.MountType == 0 ? 15 : 1);
    if (GetField(kCtlNStarTrueElv, text, 13)) elv = DMSStrToDeg(text);
  }
  if (!std::isfinite(hor) || !std::isfinite(elv)) return;
  s.MHor = hor;
  s.MElv = elv;
  StampTime(s);
  Predict(s);
  ShowSelectedStar();
  if (FormOpen()) ShowMeanError(NStarStars(), NStarCount);
  // The other methods refit at once after each Sync; the own alignment waits for Calc.
  if (!OwnAlignment()) ComputeNStarCorrection(0);
}

void NStarCalc() {
  const int result = ComputeNStarCorrection(0);
  // Only 0 is reported here: for -1 ComputeNStarCorrection has already shown its message.
  if (result == 0) ShowInfo("Please add at least 4 stars to do correction.", "");
}

void NStarDelete() {
  if (NStarCount < 1) {
    ShowInfo("Sorry, there is no more star to delete.", "");
    NStarCount = 0;
    return;
  }
  const int row = NStarSelectedRow;
  if (row < 0 || row >= NStarCount) {
    ShowInfo("Please select one stars.", "");
    return;
  }
  AlignStarRecord* stars = NStarStars();
  for (int i = row; i + 1 < NStarCount; ++i) stars[i] = stars[i + 1];
  // Otherwise the selection keeps its row and so falls on the star that moved up. With three
  // stars, deleting row 2 selects row 1, while deleting row 0 leaves row 0 on the former second
  // star.
  if (row == NStarCount - 1) NStarSelectedRow = row - 1;
  --NStarCount;
  if (NStarCount == 0) NStarSelectedRow = -1;
}

std::string NStarFilePath() { return plat::UserFolderPath() + kNStarFileName; }

bool NStarSaveList() {
  // An empty list would replace the saved one with nothing.
  if (NStarCount <= 0) {
    ShowInfo("Please, fill all values", "There is no star in the list to save.");
    return false;
  }
  std::string error;
  if (!plat::WriteWholeFile(NStarFilePath(), FormatNStarFile(NStarStars(), NStarCount), &error)) {
    ShowInfo("The star list could not be saved.", error.c_str());
    return false;
  }
  return true;
}

// Replaces the whole list with the saved one, or leaves it alone and returns false. The file is
// parsed into a local array, so a bad line cannot spoil the stars in use.
bool NStarLoadList() {
  const std::string path = NStarFilePath();
  const plat::FileContent file = plat::ReadRegularFile(path, 64 * 1024);
  if (file.failure == plat::ReadFailure::Missing) {
    ShowInfo("There is no saved star list.", path.c_str());
    return false;
  }
  AlignStarRecord read[kNStarCapacity];
  int count = 0;
  const int bad = file.failure == plat::ReadFailure::None ? ParseNStarFile(file.data, read, &count) : 1;
  if (bad) {
    // Kept aside, so that a later Save cannot write over what is left of it;
    // an earlier one kept aside stays (".bad2" ...).
    std::string aside, why;
    char what[160];
    if (file.failure == plat::ReadFailure::TooLong)
      std::snprintf(what, sizeof what, "The file is too large for a star list.");
    else if (file.failure != plat::ReadFailure::None)
      std::snprintf(what, sizeof what, "The file cannot be read: %s.", file.reason.c_str());
    else if (file.data.empty())
      std::snprintf(what, sizeof what, "The file is empty.");
    else if (bad == 1)
      std::snprintf(what, sizeof what, "Line 1 is not the star list's header.");
    else
      std::snprintf(what, sizeof what, "Line %d is not a star.", bad);
    // Only the file name of the new path is shown. If it holds no '/', rfind gives npos, and npos
    // + 1 is 0, so the whole text is used.
    const std::string text =
        plat::MoveAside(path, &aside, &why)
            ? std::string(what) + " The list is kept; the file is now " + aside.substr(aside.rfind('/') + 1) + "."
            : std::string(what) + " The list is kept; the file stays (it cannot be moved aside: " + why + ").";
    ShowInfo("The saved star list cannot be read.", text);
    return false;
  }
  AlignStarRecord* stars = NStarStars();
  for (int i = 0; i < count; ++i) {
    // The file carries readings but no predictions, so these are made anew from the stored Lst and
    // place. Corrected values start as the plain prediction until the next fit.
    stars[i] = read[i];
    // The predictions of the alignment in force.
    if (!Predict(stars[i])) {
      // Without an alignment the list is still loaded, with the predictions at 0.
      stars[i].CorrHor = stars[i].Hor = stars[i].CHor = 0;
      stars[i].CorrElv = stars[i].Elv = stars[i].CElv = 0;
    }
  }
  NStarCount = count;
  NStarSelectedRow = count > 0 ? 0 : -1;
  return true;
}

// Commands that may change the list or a scale break out of the inner switch to the shared
// NstarRedraw; those that leave the form or only show a text return directly.
intptr_t NStarFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, kNstarTitle);
      InitTitle(dialog, kCtlNStarTitle, kNstarTitle);
      // Set before the first paint, because FormOpen and the drawing functions depend on it.
      nstarFormDialog = dialog;
      InitButtonIcon(dialog, kCtlNStarInfo, kBmpInfo, 1, kNstarInfoKey);
      InitLabel(dialog, kCtlNStarLabel);
      for (auto [trigger, list, row] : {std::tuple{kCtlNStarScale1, kCtlNStarScale1List, NStarScaleRows[0]},
                                        std::tuple{kCtlNStarScale2, kCtlNStarScale2List, NStarScaleRows[1]}}) {
        SetListChoices(plat::GetDialogItem(dialog, list), kScaleRows, kScaleRowCount);
        InitPopup(dialog, trigger, list, kScaleRowCount, -1, row);
      }
      InitList(dialog, kCtlNStarList, 0, -1, 1);
      InitFieldTable(dialog, kNstarEntries);
      InitField(dialog, kCtlNStarMeanError, 0);
      nstarJustOpened = 1;
      return 1;
    case msg::kPaint:
      if (nstarJustOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        Relayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, NstarFirstPaint, &nstarJustOpened, ScaledY(22), 1);
      return 1;
    case msg::kEraseBackground:
      return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &nstarActivation, nstarJustOpened);
      return 0;
    case kMsgFieldTapped: {
      const int id = static_cast<int>(wparam);
      EditTappedField(dialog, id, kNstarEntries);
      return 1;
    }
    case kMsgTakePickedStar:
      // Checked again on arrival: another refresh may have taken the pick since the message was
      // posted.
      if (NStarAddPending > 0 && nstarFormDialog == dialog) NstarRedraw();
      return 1;
    case msg::kDrawItem: {
      auto* record = reinterpret_cast<plat::DrawItemRecord*>(lparam);
      if (!record || record->controlId != kCtlNStarList) return 0;
      DrawListItem(dialog, record, DrawStarRow);
      return 1;
    }
    case msg::kNotify: {
      if (AnswerRowName(lparam, kCtlNStarList, [](int row) {
            // The list can ask for a row that has just been deleted; it gets an empty name.
            if (row >= NStarCount) return std::string();
            const AlignStarRecord& s = NStarStars()[row];
            return std::string(s.name, strnlen(s.name, kNstarNameMax));
          }))
        return 1;
      const auto* record = reinterpret_cast<const plat::NotifyRecord*>(lparam);
      // A click counts only on a real row, as one on the empty part of the list has a negative
      // item.
      if (record && record->id == kCtlNStarList &&
          (record->code == plat::ctl::kNotifySelection || (record->code == plat::ctl::kNotifyClick && record->item >= 0))) {
        const int row = GetListSelection(kCtlNStarList);
        if (row >= 0 && row < NStarCount) NStarSelectedRow = row;
        NstarRedraw();
      }
      return 0;
    }
    case msg::kCommand: {
      int id = plat::CommandId(wparam);
      if (id == kCmdCloseForm) {
        // Before the handle is cleared, as NStarFormClose still asks FormOpen.
        NStarFormClose(dialog);
        if (nstarFormDialog == dialog) nstarFormDialog = 0;
        CloseForm(static_cast<int>(kFormNStar));
        return 1;
      }
      // The general OK command is treated as a tap on the form's own OK button.
      if (id == kCmdOk) id = kCtlNStarOk;
      switch (id) {
        case kCtlNStarOk: ReturnToPreviousForm(); return 1;
        case kCtlNStarAdd: NStarAdd(); return 1;
        case kCtlNStarDel: NStarDelete(); break;
        case kCtlNStarSync: NStarSync(); break;
        case kCtlNStarCalc: NStarCalc(); break;
        case kCtlNStarSave: NStarSaveList(); break;
        case kCtlNStarLoad: NStarLoadList(); break;
        case kCtlNStarScale1:
        case kCtlNStarScale2: {
          const int box = id == kCtlNStarScale1 ? 0 : 1;
          const int row = GetListSelection(box == 0 ? kCtlNStarScale1List : kCtlNStarScale2List);
          // With nothing selected in the popup the old scale stays.
          if (row >= 0 && row < kScaleRowCount) NStarScaleRows[box] = row;
          break;
        }
        case kCtlNStarInfo:
          ShowInfo("\x95 Tap Add to choose 4 or more stars. For each, center it in your reticle eyepiece. Then tap "
                   "Sync after each entry. In case of manual inputs tap Sync after.",
                   "\x95 Calc will compute the pointing correction parameters.");
          return 1;
        default: return 0;
      }
      NstarRedraw();
      return 1;
    }
    case msg::kClose:
      NStarFormClose(dialog);
      if (nstarFormDialog == dialog) nstarFormDialog = 0;
      return 0;
    case msg::kDestroy:
      if (nstarFormDialog == dialog) nstarFormDialog = 0;
      return 0;
  }
  return 0;
}
