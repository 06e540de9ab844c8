/*
 * Runs the satellites form, from its window messages to the drawing of its six pages.
 * SatellitesAssistantFormProc passes most input through SatellitesRedraw to SatellitesButton, the
 * key, pen and timer handlers; these change SatelliteFormState and SatelliteFormDate and then
 * draw, mostly through ShowSatellitePage and the page table. SatellitesInit overrides some
 * preferences and allocates the buffers, and SatellitesClose puts the preferences back and frees
 * them, so the two belong in pairs. What a page has computed (pass list, track, map, marker) is
 * dropped by whichever handler makes it out of date.
 */
#include "skyevents/satellites_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "catalog/catalog_files.h"
#include "catalog/selection_list.h"
#include "skyview/projection_engine.h"
#include "skyview/star_field.h"
#include "skyview/star_field_pick.h"
#include "services/globe.h"
#include "catalog/catalog_set.h"
#include "catalog/record_file.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/satellites_template.h"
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
#include "shell/modal_dialogs.h"
#include "shell/paged_form.h"
#include "shell/popups.h"
#include "shell/title.h"
#include "skyevents/satellite_export.h"
#include "skyevents/satellite_pages.h"
#include "skyevents/satellite_passes.h"

namespace {

constexpr char kSatellitesTitle[] = "SatellitesAssistant";
constexpr uint32_t kTimerId = 1;
constexpr uint32_t kTickMs = 1000;
constexpr plat::Color kSatellitesInfoKey = plat::Rgb(0, 255, 0);
constexpr int kSatellitesBmpBack = 5074;
constexpr int kSatellitesBmpNow = 120;
constexpr int kSatellitesKeyPageUp = 33, kSatellitesKeyPageDown = 34, kSatellitesKeyUp = 38, kSatellitesKeyDown = 40;

// An alias and not a copy: setting it in kInitDialog also sets the window that
// ShowSatelliteControls and satellitesForm read.
plat::WindowId& satellitesFormDialog = SatelliteFormDialog;
// Follows the Stop and Restart calls rather than the platform's timer: with no window open,
// RestartSatelliteTimer still sets it.
bool timerRunning = false;
SatelliteFormStateRecord& SatellitesS() { return SatelliteFormState; }

void DrawInfoPage(int32_t index);
void DrawGlobePage(int32_t index);
// The Sky page draws from trackTime and not from the form's date, so a track started from a pass
// keeps that pass's time.
void SatellitesDrawSkyPage(int32_t index) { DrawSatelliteSkyTrack(index, SatellitesS().trackTime, SatellitesS().trackMinutes); }
void DrawPassPage(int32_t index) { FindNextVisiblePass(index); }
void DrawNextPage(int32_t) { ListVisiblePasses(); }
int SatellitesDragSky(int x, int y);
int DragGlobe(int x, int y);
int SatellitesLiftOnSky(int x, int y);
int LiftOnGlobe(int x, int y);

// The rows stand in the order of SatellitePage, because a page's number is also its row in the
// page popup: ChangePage stores the chosen row as s.page.
const PagedFormPage kSatellitesPages[] = {
    {"Info", DrawInfoPage, nullptr, nullptr},
    {"Sky", SatellitesDrawSkyPage, SatellitesDragSky, SatellitesLiftOnSky},
    {"Pass", DrawPassPage, nullptr, nullptr},
    {"Next", DrawNextPage, nullptr, nullptr},
    {"Globe", DrawGlobePage, DragGlobe, LiftOnGlobe},
    {"Data", ShowSatelliteData, nullptr, nullptr},
};

// The state is closed before the controls are freed; SatellitesFreeControls also stops the timer,
// so it has to run even when SatellitesClose finds nothing open.
void SatellitesCloseDialog(plat::WindowId dialog) {
  SatellitesClose();
  SatellitesFreeControls(dialog);
}

PagedForm satellitesForm{kFormSatellites, kCtlSatPage, kCtlSatPageList, kSatellitesPages, PageCount(kSatellitesPages), SatellitesLayout, SatellitesInit,
               SatellitesCloseDialog, &SatelliteFormState.justOpened, &SatelliteFormDialog};

// Invalidate, draw on the form's context, erase as asked, underline after,
// keep the picture (without save: only when the handler drew).
template <typename F>
int SatellitesRedraw(bool erase, bool underline, bool save, F handler) {
  PagedRedrawStyle style;
  style.erase = erase;
  if (underline) style.underline = PagedRedrawStyle::Underline::kAfter;
  style.saveAlways = save;
  return PagedRedraw(satellitesForm, style, handler);
}

// The rows of the popups, top first: minimum elevation by MinElevationTable,
// field of view by renderer zoom, time step by AdvanceSatelliteTime's row.
const char* const kMinElevationRows[] = {"Visible", ">5\xB0",  ">10\xB0", ">15\xB0", ">20\xB0",
                                         ">25\xB0", ">30\xB0", ">35\xB0", ">40\xB0", ">45\xB0"};
// The row counts of these three tables are repeated as plain numbers in kInitDialog (10, 12 and 6)
// and in the handlers' range checks (0 to 9, 0 to 11, 0 to 5), so a row added here needs both
// changed.
const char* const kSatellitesFovRows[] = {"180\xB0", "150\xB0", "120\xB0", "90\xB0", "60\xB0", "45\xB0",
                                "30\xB0",  "20\xB0",  "10\xB0",  "5\xB0",  "2.5\xB0", "1\xB0"};
// Row 0 keeps the timer off, row 1 counts seconds, and rows 2 to 5 jump by their minutes at each
// tick.
const char* const kSatellitesStepRows[] = {"Clock", "Track", "+1'", "+2'", "+5'", "+10'"};

void SatellitesDeleteMarker() {
  if (SatellitesS().marker) DeleteOffscreen(SatellitesS().marker);
  // Null marks it as gone, so a second call deletes nothing.
  SatellitesS().marker = nullptr;
}

}  // namespace

// Returns 1 when the date has moved and 0 for row 0 or a row outside the table, which tells
// SatellitesTimer whether there is anything to draw. It works on the record it is given and on a
// passed-in device time, and touches no form state.
int AdvanceSatelliteTime(int stepRow, int seconds, SatelliteFormDateRecord* d, const plat::DateTime& device) {
  static constexpr int kStepMinutes[4] = {1, 2, 5, 10};
  if (stepRow == 1) {
    d->second += seconds;
    if (d->second >= 60) {
      d->year = device.year;
      d->month = device.month;
      d->day = device.day;
      d->hour = device.hour;
      d->minute = device.minute;
      d->second = device.second % 60;
      AddMinutes(&d->year, &d->month, &d->day, &d->hour, &d->minute, 1);
    }
    return 1;
  }
  // A tick is worth whole minutes here, whatever `seconds` says: row 4 reads kStepMinutes[2] and
  // adds 5 minutes, and the second stays as it was.
  if (stepRow >= 2 && stepRow <= 5) {
    AddMinutes(&d->year, &d->month, &d->day, &d->hour, &d->minute, kStepMinutes[stepRow - 2]);
    return 1;
  }
  return 0;
}

// ChangePage, EnterDateTime and ChangeStep stop the timer before they change anything and restart
// it at the end, so no tick moves the date or draws while they are halfway.
void StopSatelliteTimer() {
  if (satellitesFormDialog) plat::KillTimer(satellitesFormDialog, kTimerId);
  timerRunning = false;
}

void RestartSatelliteTimer() {
  // After a stop this leaves the timer off, which is how choosing row 0 halts the form's time.
  if (SatellitesS().stepRow == 0) return;
  if (satellitesFormDialog) plat::SetTimer(satellitesFormDialog, kTimerId, kTickMs);
  timerRunning = true;
}

int SatelliteTimerRunning() { return timerRunning ? 1 : 0; }

void ShowSatellitePage(int32_t index) { DrawPagedPage(satellitesForm, SatellitesS().page, index); }

namespace {

// The Info and Globe pages start a new sky track at the form's time.
void DrawInfoPage(int32_t index) {
  SatelliteFormStateRecord& s = SatellitesS();
  ShowSatelliteControls(s.page);
  DrawSatelliteInfoPage(index);
  // SatellitesTimer draws this page through DrawSatelliteInfoPage and not through here, so ticks
  // leave trackTime at the last full drawing of the page.
  s.trackTime = SatelliteFormJDLocal();
  s.trackMinutes = -1;
}

void DrawGlobePage(int32_t) {
  SatelliteFormStateRecord& s = SatellitesS();
  ShowSatelliteControls(s.page);
  DrawSatelliteGlobePage();
  s.trackTime = SatelliteFormJDLocal();
  s.trackMinutes = -1;
}

}  // namespace

// Vectors and records that already have the right size are kept, but the elements go back to their
// defaults. A satellite therefore has to be loaded after this call, not before it.
void AllocSatelliteBuffers() {
  SatelliteFormStateRecord& s = SatellitesS();
  if (!s.record) s.record = std::make_unique<SatelliteRecord>();
  // The vector keeps all its slots and passList.count says how many are filled, so code must go by
  // the count and never by the vector's size.
  if (s.passList.passes.size() != kMaxSatellitePasses) s.passList.passes.assign(kMaxSatellitePasses, SatellitePass{});
  if (!s.elements) s.elements = std::make_unique<TLEElements>();
  *s.elements = TLEElements{};
  if (s.track.size() != kSkyTrackEntries) s.track.assign(kSkyTrackEntries, SelectionEntry{});
  int w = 240, h = 320;
  GetScreenSize(&w, &h);
  s.screenWidth = w;
  s.screenHeight = h;
  // Made anew at each call, since its size follows the screen's, which may have changed.
  if (s.offscreen) DeleteOffscreen(s.offscreen);
  s.offscreen = CreateOffscreenDIB(w, h, 16, 0);
  // The failure is reported but does not stop the opening: s.offscreen stays null from here on.
  if (!s.offscreen) ShowInfo("Not enough memory to draw this view.", "");
}

void FreeSatelliteBuffers() {
  SatelliteFormStateRecord& s = SatellitesS();
  s.record.reset();
  s.elements.reset();
  // The flag has to fall together with the record and the elements, or it would vouch for buffers
  // that are gone.
  s.recordUsable = false;
  s.passList.passes.clear();
  // clear() alone would keep the memory; the shrink asks for it back. SatellitesClose zeroes
  // passList.count and trackCount before this runs, so no count outlives its slots.
  s.passList.passes.shrink_to_fit();
  s.track.clear();
  s.track.shrink_to_fit();
  SatellitesDeleteMarker();
  if (s.offscreen) DeleteOffscreen(s.offscreen);
  s.offscreen = nullptr;
}

void SatellitesStaticInit() { SatellitesS().globeTop = 22 + 24 + 15; }

void SatellitesInit() {
  SatelliteFormStateRecord& s = SatellitesS();
  s.dragged = 1;
  // Saved before the override in the next line; SatellitesClose writes it back. ObjNames further
  // down goes the same way.
  s.savedChartType = Preferences.ChartType;
  Preferences.ChartType = 2;
  SetStarFieldTrackLines(1);
  SetStarFieldDefaultMode(0);
  PushFormHistory(kFormSatellites);
  s.mapDrawn = 0;
  const int32_t count = SatelliteCount();
  // -1 holds until a satellite has been chosen in this run, and a later opening keeps the last
  // one. A saved index that no longer fits the file falls back to the first record: 120 saved with
  // 80 records gives 0.
  if (s.current == -1 && count > 0) {
    const int32_t saved = Preferences.SatelliteFormState;
    s.current = saved >= 0 && saved < count ? saved : 0;
  }
  s.passList.count = 0;
  s.passList.kind = PassListKind::kNone;
  AllocSatelliteBuffers();
  s.savedObjectNames = Preferences.ObjNames;
  Preferences.ObjNames = 0;
  // From here on SatellitesClose has something to undo; it does nothing while this is false.
  s.open = true;
  // Comes after AllocSatelliteBuffers, which would wipe the decoded elements if the order were
  // turned round.
  if (s.current >= 0) LoadSatelliteRecord(s.current, true);
  // The clock is read at the first opening of a run; later openings keep the date the form was
  // left with. The second starts at 0 in both cases.
  if (SatelliteFormDate.year == -1) {
    SatelliteFormDateRecord& d = SatelliteFormDate;
    GetLocalDateTime(&d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second);
  }
  SatelliteFormDate.second = 0;
  // The state above is set up without a window too; just the popups and lists need one.
  if (satellitesFormDialog) {
    SetListItemCount(plat::GetDialogItem(satellitesFormDialog, kCtlSatNameList), count);
    if (s.current >= 0) SetPopupList(kCtlSatName, kCtlSatNameList, s.current);
    SetPopupList(kCtlSatStep, kCtlSatStepList, s.stepRow);
    SetPopupList(kCtlSatFov, kCtlSatFovList, s.fovRow);
    SetPopupList(kCtlSatMinElevation, kCtlSatMinElevationList, s.minElevationRow);
    SetPopupList(kCtlSatPage, kCtlSatPageList, s.page);
  }
  WriteSatelliteDateFields();
  // Without the satellite file (missing or damaged) that is said once, naming it.
  if (count < 1) TellSlotFault(SatelliteSlot, "Satellites can't be shown.");
  ShowSatellitePage(s.current);
}

namespace {

// After a successful read of the current satellite: everything it drew is
// drawn again.
void SatelliteChanged() {
  SatelliteFormStateRecord& s = SatellitesS();
  // A failed read (-1) stops here and leaves the picture as it is. A damaged set (0) goes on,
  // because the old satellite's passes and track must not stay under the new name.
  if (LoadSatelliteRecord(s.current, true) < 0) return;
  s.passList.count = 0;
  s.passList.kind = PassListKind::kNone;
  s.mapDrawn = 0;
  // Drops the length taken over from a pass, so the next track covers one orbital period.
  s.trackMinutes = -1;
  s.trackCount = 0;
  SatellitesDeleteMarker();
  ShowSatellitePage(s.current);
}

void ChangePage(int row) {
  SatelliteFormStateRecord& s = SatellitesS();
  const PageChoice choice = ChoosePage(satellitesForm, row, s.page);
  if (choice == PageChoice::kNone) return;
  if (choice == PageChoice::kSame) {
    // The popup's command erased the form: the same page is drawn again.
    s.mapDrawn = 0;
    SatellitesDeleteMarker();
    ShowSatellitePage(s.current);
    return;
  }
  StopSatelliteTimer();
  // The Pass and Next pages share this one list, so it is emptied before the other page can find
  // it.
  s.passList.count = 0;
  s.passList.kind = PassListKind::kNone;
  // While this is 1 SatellitesLiftOnSky ignores a lift; the next pen-down on the form clears it.
  s.dragged = 1;
  s.mapDrawn = 0;
  SatellitesDeleteMarker();
  s.page = row;
  SetPopupList(kCtlSatPage, kCtlSatPageList, s.page);
  ShowSatellitePage(s.current);
  RestartSatelliteTimer();
}

void EnterDateTime() {
  SatelliteFormStateRecord& s = SatellitesS();
  StopSatelliteTimer();
  SatelliteFormDateRecord& d = SatelliteFormDate;
  // SelectDateTime writes straight into the global record through d, so a copy taken beforehand is
  // the one way to tell whether anything changed.
  const SatelliteFormDateRecord before = d;
  SelectDateTime(&d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second);
  const bool changed = before.year != d.year || before.month != d.month || before.day != d.day ||
                       before.hour != d.hour || before.minute != d.minute || before.second != d.second;
  // An unchanged date keeps the pass list, the map and the track as they are, and nothing is
  // drawn.
  if (changed) {
    WriteSatelliteDateFields();
    s.passList.count = 0;
    s.passList.kind = PassListKind::kNone;
    s.mapDrawn = 0;
    // On the Sky page the entered time starts a new track.
    if (s.page == kSatSky) {
      s.trackTime = SatelliteFormJDLocal();
      s.trackCount = 0;
    }
    ShowSatellitePage(s.current);
  }
  RestartSatelliteTimer();
}

// Unlike EnterDateTime this makes no comparison: the lists are dropped and the page is drawn even
// if the time is the same.
void TakeNow() {
  SatelliteFormStateRecord& s = SatellitesS();
  SatelliteFormDateRecord& d = SatelliteFormDate;
  GetLocalDateTime(&d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second);
  WriteSatelliteDateFields();
  s.passList.count = 0;
  s.passList.kind = PassListKind::kNone;
  s.mapDrawn = 0;
  // Info and Globe set trackTime themselves when they are drawn through ShowSatellitePage; on the
  // Sky page it has to be done here.
  if (s.page == kSatSky) {
    s.trackTime = SatelliteFormJDLocal();
    s.trackCount = 0;
  }
  ShowSatellitePage(s.current);
}

void ChangeStep() {
  SatelliteFormStateRecord& s = SatellitesS();
  StopSatelliteTimer();
  const int row = GetListSelection(kCtlSatStepList);
  // The step is used at the next tick, so nothing but the popup's label needs changing.
  if (row >= 0 && row <= 5 && row != s.stepRow) {
    s.stepRow = row;
    SetPopupList(kCtlSatStep, kCtlSatStepList, row);
  }
  RestartSatelliteTimer();
}

void SkyTrackOfPass() {
  SatelliteFormStateRecord& s = SatellitesS();
  // passRow is -1 when no pass is chosen, and it can also be left over from a longer list, so both
  // ends are checked before the slot is read.
  if (s.passRow < 0 || s.passRow >= s.passList.count) return;
  const SatellitePass& p = s.passList.passes[s.passRow];
  s.trackTime = p.aos;
  s.trackCount = 0;
  // Rounded to the nearest minute: 400 seconds give 430 / 60 = 7, and a pass shorter than 30
  // seconds gives 0.
  s.trackMinutes = PassTrackMinutes(p);
  // The record index comes from the pass itself, which need not be the form's current satellite.
  DrawSatelliteSkyTrack(p.satellite, s.trackTime, s.trackMinutes);
}

void ChangeFieldOfView() {
  SatelliteFormStateRecord& s = SatellitesS();
  const int row = GetListSelection(kCtlSatFovList);
  // Choosing the same row again keeps the view, its centre included.
  if (row < 0 || row > 11 || row == s.fovRow) return;
  // The zoom centre taken to the sky becomes the new view's centre.
  FixAngle ra = 0, dec = 0;
  ScreenToSky(s.zoomX, s.zoomY, &ra, &dec);
  int32_t vx = 0, vy = 0, vz = 0;
  RaDecToVector(ra, dec, &vx, &vy, &vz);
  const double q = 1.0 / 16777216.0;
  // atan2 with x first counts from north through east and gives -180 to 180: a vector pointing due
  // west comes out as -90 and is turned into 270 below.
  double az = std::atan2(vx * q, vy * q) * 57.29577951308232;
  if (az > 360) az -= 360;
  if (az < 0) az += 360;
  s.viewAzimuth = static_cast<float>(az);
  // Fixed-point rounding can bring vz * q slightly past 1, where asin gives no number; the clamp
  // prevents that.
  s.viewAltitude = static_cast<float>(std::asin(std::fmax(-1.0, std::fmin(1.0, vz * q))) * 57.29577951308232);
  s.fovRow = row;
  if (Preferences.CardCatalog != 0) OpenStarFile(row);
  SetPopupList(kCtlSatFov, kCtlSatFovList, row);
  ShowSatellitePage(s.current);
  // The chosen spot is the middle of the new view, so the zoom centre goes there. Left at the old
  // pixel, the next change of field would move the view again.
  s.zoomX = s.view.x + s.view.width / 2;
  s.zoomY = s.view.y + s.view.height / 2;
}

}  // namespace

void ChooseSatellite(int32_t row) {
  SatelliteFormStateRecord& s = SatellitesS();
  // Also turns away -1, a list without a selection.
  if (row < 0 || row >= SatelliteCount()) return;
  if (row == s.current) {
    // The popup's list erased the form: the page is drawn again as it was,
    // its track kept.
    SatelliteRecord r;
    if (PeekSatelliteRecord(row, &r)) SetPopupLabel(kCtlSatName, r.Name);
    s.mapDrawn = 0;
    SatellitesDeleteMarker();
    ShowSatellitePage(s.current);
    return;
  }
  // The old track belongs to the satellite being left, and SatelliteChanged clears it only after a
  // successful read, so it is dropped here already.
  s.trackCount = 0;
  s.current = row;
  SetListSelection(kCtlSatNameList, row);
  SatelliteChanged();
}

// Returns 1 when the key was one of the four and there are satellites, even if the list was
// already at its end. With a window it goes on for as long as `repeat` says so; without one it
// makes a single step.
int SelectSatellite(int key) {
  SatelliteFormStateRecord& s = SatellitesS();
  if (SatelliteCount() <= 0) return 0;
  int delta = 0;
  switch (key) {
    // Page Up goes the same way as Down, one row forward, and Page Down the same way as Up.
    case kSatellitesKeyPageUp:
    case kSatellitesKeyDown: delta = 1; break;
    case kSatellitesKeyPageDown:
    case kSatellitesKeyUp: delta = -1; break;
    default: return 0;
  }
  KeyRepeat repeat(key);
  do {
    // Counted anew for each step, so the clamp below never works with an old count.
    const int32_t count = SatelliteCount();
    if (count <= 0) break;
    // With a window the list's own selection is the starting point; without one, or with nothing
    // selected, the current satellite is.
    int row = satellitesFormDialog ? GetListSelection(kCtlSatNameList) : s.current;
    if (row < 0) row = s.current < 0 ? 0 : s.current;
    row = std::clamp(row + delta, 0, count - 1);
    // In a do-while loop `continue` jumps to the condition, so the key's repeat is still asked and
    // the loop can end. With 5 records, row 4 and a step of 1 the clamp gives 4 again and ends up
    // here.
    if (row == s.current) continue;  // at the end of the list: nothing changes
    s.current = row;
    if (satellitesFormDialog) SetListSelection(kCtlSatNameList, row);
    s.trackCount = 0;
    SatelliteChanged();
  } while (satellitesFormDialog && repeat.Again());
  return 1;
}

// Popups are handled under the id of their list, not of the popup; the form procedure translates
// before it calls. 0 means that the id is not one of the form's buttons.
int SatellitesButton(int id) {
  SatelliteFormStateRecord& s = SatellitesS();
  switch (id) {
    case kCtlSatInfo:
      ShowInfo("\x95 Display the position and the path of the selected satellite on the earth.\n",
               "All displayed times are local times.");
      return 1;
    case kCtlSatPageList: ChangePage(GetListSelection(kCtlSatPageList)); return 1;
    case kCtlSatBack: ReturnToPreviousForm(); return 1;
    case kCtlSatNameList: ChooseSatellite(GetListSelection(kCtlSatNameList)); return 1;
    case kCtlSatTime:
    case kCtlSatDate: EnterDateTime(); return 1;
    case kCtlSatNow: TakeNow(); return 1;
    case kCtlSatStepList: ChangeStep(); return 1;
    case kCtlSatPasses: {
      const int row = GetListSelection(kCtlSatPasses);
      // The row is held against the count because the vector has 30 slots whatever is filled; a
      // slot beyond the count could hold an earlier search's pass.
      if (row != s.passRow && row >= 0 && row < s.passList.count) {
        s.passRow = row;
        DrawPassTable(s.passRow);
      }
      return 1;
    }
    case kCtlSatSkyTrack: SkyTrackOfPass(); return 1;
    case kCtlSatFovList: ChangeFieldOfView(); return 1;
    case kCtlSatMinElevationList: {
      const int row = GetListSelection(kCtlSatMinElevationList);
      if (row >= 0 && row <= 9 && row != s.minElevationRow) {
        s.minElevationRow = row;
        SetPopupList(kCtlSatMinElevation, kCtlSatMinElevationList, row);
        // The list was filtered by the old minimum, so it is emptied before the page is drawn.
        s.passList.count = 0;
        s.passList.kind = PassListKind::kNone;
        ShowSatellitePage(s.current);
      }
      return 1;
    }
    case kCtlSatExport: return ExportSatellitesToMemo();
    default: return 0;
  }
}

int SatellitesTimer(int seconds) {
  SatelliteFormStateRecord& s = SatellitesS();
  const plat::DateTime device = plat::GetClock().SiteTime(ObserverSite.GmtOffset);
  // With step row 0 nothing moves, and the 0 returned tells SatellitesRedraw that nothing was
  // drawn.
  if (!AdvanceSatelliteTime(s.stepRow, seconds, &SatelliteFormDate, device)) return 0;
  WriteSatelliteDateFields();
  // Info and Globe are drawn again at each tick. On the other pages just the date fields move on,
  // and their list or track stays at the time it was made for.
  if (s.page == kSatInfo) DrawSatelliteInfoPage(s.current);
  if (s.page == kSatGlobe) DrawSatelliteGlobePage();
  return 1;
}

int SatellitesPenDown(int x, int y) {
  SatelliteFormStateRecord& s = SatellitesS();
  s.penX = s.lastX = x;
  s.penY = s.lastY = y;
  // A press inside the view first puts the zoom centre in the middle. SatellitesLiftOnSky moves it
  // to the tapped point if no drag came between, so after a drag the middle remains.
  if ((s.page == kSatSky || s.page == kSatGlobe) && x >= s.view.x && x < s.view.x + s.view.width &&
      y >= s.view.y && y < s.view.y + s.view.height) {
    s.zoomX = s.view.x + s.view.width / 2;
    s.zoomY = s.view.y + s.view.height / 2;
  }
  // Each press starts out as a tap; the drag handlers set this to 1 once the pen has gone far
  // enough.
  s.dragged = 0;
  return 1;
}

namespace {

int TurnedAngle(int angle, int by) {
  int a = angle + by;
  // C++'s % keeps the sign, so negative angles are lifted first: -370 gets 360 * (1 + 1) = 720 and
  // ends as 350, and -360 ends as 0.
  if (a < 0) a += 360 * (1 + (-a) / 360);
  return a % 360;
}

}  // namespace

int SatellitesPenDrag(int x, int y) { return PagedDrag(satellitesForm, SatellitesS().page, x, y); }

int SatellitesPenUp(int x, int y) { return PagedLift(satellitesForm, SatellitesS().page, x, y); }

namespace {

// Follows the pen in a loop of its own until it is lifted, so one call covers the whole drag
// instead of one call for each mouse message.
int SatellitesDragSky(int x, int y) {
  SatelliteFormStateRecord& s = SatellitesS();
  const double fov = GetZoomFovDeg(s.fovRow);
  // Below a display scale of 1 the integer part would be 0.
  const int unitsX = std::max(1, static_cast<int>(DisplayScaleX)) * 50;
  const int unitsY = std::max(1, static_cast<int>(DisplayScaleY)) * 50;
  // Fifty scaled pixels turn the view by one whole field: at a scale of 1 and a field of 60
  // degrees, a pixel is worth 1.2 degrees.
  const double kx = fov / unitsX, ky = fov / unitsY;
  // Up to 4 scaled pixels in both directions still count as a tap: `dragged` stays 0 and the lift
  // will name the object under the pen.
  if (std::abs(x - s.penX) <= static_cast<int>(4 * DisplayScaleX) &&
      std::abs(y - s.penY) <= static_cast<int>(4 * DisplayScaleY))
    return 0;
  uint16_t px = static_cast<uint16_t>(x), py = static_cast<uint16_t>(y);
  uint8_t down = 1;
  int lastX = s.lastX, lastY = s.lastY;
  while (true) {
    double az = s.viewAzimuth + (px - lastX) * kx;
    double alt = s.viewAltitude + (py - lastY) * ky;
    if (az >= 360) az -= 360;
    if (az < 0) az += 360;
    // Azimuth goes round, but altitude stops at the zenith and the nadir.
    alt = std::fmax(-90.0, std::fmin(90.0, alt));
    s.viewAzimuth = static_cast<float>(az);
    s.viewAltitude = static_cast<float>(alt);
    // Drawn with detail 0 while the pen moves; the drawing after the loop uses 1 for the final
    // view.
    DrawStarField(s.track.data(), s.trackCount, s.view, s.offscreen, s.fovRow, s.viewAzimuth, s.viewAltitude, 0);
    lastX = px;
    lastY = py;
    GetPenState(&px, &py, &down);
    FlushPenEvents();
    if (!down) break;
  }
  FlushPenEvents();
  s.lastX = lastX;
  s.lastY = lastY;
  DrawStarField(s.track.data(), s.trackCount, s.view, s.offscreen, s.fovRow, s.viewAzimuth, s.viewAltitude, 1);
  // Keeps the lift that ends this drag from being taken as a tap on an object.
  s.dragged = 1;
  return 1;
}

int DragGlobe(int x, int y) {
  SatelliteFormStateRecord& s = SatellitesS();
  // The move that passes 3 scaled pixels just arms the drag. lastX and lastY still hold the
  // pen-down point, so the next move turns the globe by the whole way since then and nothing is
  // lost.
  if (!s.dragged) {
    if (std::abs(x - s.penX) > static_cast<int>(3 * DisplayScaleX) ||
        std::abs(y - s.penY) > static_cast<int>(3 * DisplayScaleY))
      s.dragged = 1;
    return 0;
  }
  const int r = s.globeRadius;
  DrawPlanetOrientation(s.globeLeft - 2, s.globeTop - 2, 2 * (r + 2), 2 * (r + 2),
                        static_cast<float>(s.globeLongitude), 0.0f, static_cast<float>(s.globeLatitude),
                        static_cast<float>(static_cast<int>(4 * DisplayScaleX) - r), 1);
  // One pixel is one degree: a longitude of 350 moved by 15 pixels becomes 5.
  s.globeLongitude = TurnedAngle(s.globeLongitude, x - s.lastX);
  s.globeLatitude = TurnedAngle(s.globeLatitude, y - s.lastY);
  s.lastX = x;
  s.lastY = y;
  return 1;
}

int SatellitesLiftOnSky(int x, int y) {
  SatelliteFormStateRecord& s = SatellitesS();
  if (s.dragged) return 0;
  IdentifyStarAt(s.track.data(), s.trackCount, s.view, x, y);
  // Remembered for ChangeFieldOfView, which centres its new view on the tapped point.
  s.zoomX = x;
  s.zoomY = y;
  return 1;
}

int LiftOnGlobe(int, int) {
  SatelliteFormStateRecord& s = SatellitesS();
  // The opposite of the Sky page: a plain tap does nothing here, and a lift after a drag draws the
  // globe in its new position.
  if (!s.dragged) return 0;
  s.dragged = 0;
  DrawSatelliteGlobe();
  DrawSatelliteGlobePage();
  return 1;
}

}  // namespace

void SatellitesClose() {
  SatelliteFormStateRecord& s = SatellitesS();
  // Without this a second close would write back saved preferences that may have changed since,
  // and store the satellite again.
  if (!s.open) return;
  s.open = false;
  Preferences.ChartType = s.savedChartType;
  SetStarFieldTrackLines(0);
  SetStarFieldDefaultMode(1);
  s.passRow = -1;
  Preferences.ObjNames = s.savedObjectNames;
  s.trackCount = 0;
  s.passList.count = 0;
  s.passList.kind = PassListKind::kNone;
  // The next opening starts on the Info page.
  s.page = kSatInfo;
  // May store -1 if there was no satellite; SatellitesInit checks the range when it reads this
  // back.
  Preferences.SatelliteFormState = s.current;
  FreeSatelliteBuffers();
  FilterSelectionList(SelectionList.classFilter, SelectionList.entries.data(), SelectionList.entryCount);
}

void SatellitesFreeControls(plat::WindowId dialog) {
  for (int id : {kCtlSatTitle, kCtlSatPage, kCtlSatName, kCtlSatInfo, kCtlSatBack, kCtlSatMinElevation, kCtlSatNow,
                 kCtlSatSkyTrack, kCtlSatFov, kCtlSatStep, kCtlSatDate, kCtlSatTime, kCtlSatLine1, kCtlSatLine2,
                 kCtlSatPasses})
    FreeControl(dialog, id);
  // StopSatelliteTimer kills the timer through satellitesFormDialog, so this has to run while that
  // still holds the window.
  StopSatelliteTimer();
  SatellitesS().justOpened = 1;
  SatellitesS().passListShrink = 0;  // the next opening makes the list afresh
}

int SatellitesLayout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy);
  // What sits at the right edge moves by dx, at the bottom edge by dy, and in the bottom right
  // corner by both. The pass list and the two element lines grow by the difference instead of
  // moving.
  if (dx || dy) {
    for (int id : {kCtlSatInfo, kCtlSatMinElevation, kCtlSatMinElevationList, kCtlSatPage, kCtlSatPageList})
      MoveControlBy(dialog, id, dx, 0, 0, 0);
    for (int id : {kCtlSatBack, kCtlSatSkyTrack, kCtlSatStep, kCtlSatFov}) MoveControlBy(dialog, id, 0, dy, 0, 0);
    for (int id : {kCtlSatTime, kCtlSatDate, kCtlSatNow, kCtlSatExport}) MoveControlBy(dialog, id, dx, dy, 0, 0);
    MoveControlBy(dialog, kCtlSatPasses, 0, 0, dx, dy);
    MoveControlBy(dialog, kCtlSatLine1, 0, 0, dx, 0);
    MoveControlBy(dialog, kCtlSatLine2, 0, 0, dx, 0);
  }
  int w = 240, h = 320;
  GetScreenSize(&w, &h);
  SatellitesS().screenWidth = w;
  SatellitesS().screenHeight = h;
  // A client area under 241 pixels high gets the shorter list: 240 gives 11 rows, 241 gives 17.
  const int rows = clientHeight < 241 ? 11 : 17;
  SetListHeight(kCtlSatNameList, rows);
  return rows;
}

void DrawSatelliteNameRow(int16_t row, Rect* bounds, int /*selected*/) {
  // A record of its own, so drawing a row leaves the loaded satellite and its elements untouched.
  SatelliteRecord r;
  // The list is drawn row by row: no messages from here.
  if (!PeekSatelliteRecord(row, &r)) return;
  // strnlen keeps the read inside the field for a name that fills it without a closing zero.
  DrawChars(r.Name, static_cast<int>(strnlen(r.Name, sizeof r.Name)), bounds->x + static_cast<int>(2 * DisplayScaleX),
            bounds->y);
}

intptr_t SatellitesAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  SatelliteFormStateRecord& s = SatellitesS();
  intptr_t answer = 0;
  // The paged form looks at each message first; what it answers never reaches the switch below.
  if (PagedFormMessage(satellitesForm, dialog, message, wparam, lparam, &answer)) return answer;
  switch (message) {
    case msg::kInitDialog: {
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, kSatellitesTitle);
      InitTitle(dialog, kCtlSatTitle, kSatellitesTitle);
      // Set before the popups are built; from here on the timer, the key handler and
      // ShowSatelliteControls have a window to work with.
      satellitesFormDialog = dialog;
      InitPagePopup(satellitesForm, dialog);
      InitButtonIcon(dialog, kCtlSatInfo, kBmpInfo, 1, kSatellitesInfoKey);
      SetListItemCount(plat::GetDialogItem(dialog, kCtlSatNameList), SatelliteCount());
      InitPopup(dialog, kCtlSatName, kCtlSatNameList, SatelliteCount(), 18, 0);
      SetPopupDrawFunc(dialog, kCtlSatName, DrawSatelliteNameRow);
      InitRowsPopup(dialog, kCtlSatMinElevation, kCtlSatMinElevationList, kMinElevationRows, 10);
      InitButtonIcon(dialog, kCtlSatNow, kSatellitesBmpNow, 1, 0);
      InitButtonIcon(dialog, kCtlSatBack, kSatellitesBmpBack, 1, 0);
      InitButtonIcon(dialog, kCtlSatSkyTrack, Preferences.NightMode > 0 ? kBmpSatSkyTrackNight : kBmpSatSkyTrack, 0,
                     0);
      InitRowsPopup(dialog, kCtlSatFov, kCtlSatFovList, kSatellitesFovRows, 12);
      InitRowsPopup(dialog, kCtlSatStep, kCtlSatStepList, kSatellitesStepRows, 6);
      for (int id : {kCtlSatDate, kCtlSatTime, kCtlSatLine1, kCtlSatLine2}) InitField(dialog, id, 0);
      // The pass list opens empty, in step with the passList.count of 0 set by SatellitesInit.
      SetListItemCount(plat::GetDialogItem(dialog, kCtlSatPasses), 0);
      InitList(dialog, kCtlSatPasses, 0, -1, 1);
      s.justOpened = 1;
      return 1;
    }
    case msg::kKeyDown: {
      const int key = static_cast<int>(wparam);
      if (!IsPagedFormKey(key)) return 0;
      SatellitesRedraw(false, false, true, [key] { return SelectSatellite(key); });
      return 1;
    }
    case msg::kNotify:
      return AnswerRowName(lparam, kCtlSatNameList, [](int row) {
        SatelliteRecord r;
        // An unreadable record gives an empty name and no message.
        return PeekSatelliteRecord(row, &r) ? std::string(r.Name, strnlen(r.Name, sizeof r.Name)) : std::string();
      });
    case msg::kDrawItem: {
      auto* record = reinterpret_cast<plat::DrawItemRecord*>(lparam);
      if (!record) return 0;
      if (record->controlId == kCtlSatNameList)
        DrawListItem(dialog, record, DrawSatelliteNameRow);
      else if (record->controlId == kCtlSatPasses)
        DrawListItem(dialog, record, DrawPassRow);
      else
        return 0;
      // Puts drawing back on the form's own context once the row is done, so that what follows
      // lands on the form.
      SetDrawWindow(dialog, plat::GetDC(dialog));
      return 1;
    }
    case kMsgFieldTapped:
      SaveFormOffscreen();
      switch (static_cast<int>(wparam)) {
        case kCtlSatDate:
        case kCtlSatTime: {
          const int id = static_cast<int>(wparam);
          SatellitesRedraw(true, false, true, [id] { return SatellitesButton(id); });
          return 1;
        }
        case kCtlSatLine1: EditFieldDialog(dialog, kCtlSatLine1, "TLE1", kTLEFieldSize); return 1;
        case kCtlSatLine2: EditFieldDialog(dialog, kCtlSatLine2, "TLE2", kTLEFieldSize); return 1;
      }
      return 0;
    case msg::kTimer:
      if (wparam != kTimerId) return 0;
      // The 1 is the second that a tick of kTickMs (1000 ms) stands for; the two have to change
      // together.
      SatellitesRedraw(false, false, true, [] { return SatellitesTimer(1); });
      return 0;
    case msg::kLButtonDown:
      SatellitesPenDown(plat::ParamX(lparam), plat::ParamY(lparam));
      // Marks a press that began on this form. Moves and lifts without one are ignored, such as
      // the release of a press made elsewhere.
      s.penHeld = 1;
      return 1;
    case msg::kMouseMove:
      if (!(wparam & plat::kMouseLeft) || !s.penHeld) return 0;
      // Without `save` the picture is kept only when the handler drew, so small moves before a
      // drag begins cost nothing.
      SatellitesRedraw(false, false, false, [lparam] { return SatellitesPenDrag(plat::ParamX(lparam), plat::ParamY(lparam)); });
      return 1;
    case msg::kLButtonUp:
      if (s.penHeld)
        SatellitesRedraw(false, false, false, [lparam] { return SatellitesPenUp(plat::ParamX(lparam), plat::ParamY(lparam)); });
      s.penHeld = 0;
      return 1;
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      switch (id) {
        case kCtlSatInfo: SatellitesButton(kCtlSatInfo); return 1;
        case kCmdOk:
        case kCtlSatBack: SatellitesButton(kCtlSatBack); return 1;
        case kCtlSatPage:
        case kCtlSatName:
        case kCtlSatMinElevation: {
          // The command arrives under the popup's id, but SatellitesButton and GetListSelection
          // work with the id of its list.
          const int list = id == kCtlSatPage ? kCtlSatPageList : id == kCtlSatName ? kCtlSatNameList
                                                                                   : kCtlSatMinElevationList;
          SatellitesRedraw(true, true, true, [list] { return SatellitesButton(list); });
          return 1;
        }
        case kCtlSatFov: SatellitesRedraw(false, true, true, [] { return SatellitesButton(kCtlSatFovList); }); return 1;
        // Goes without SatellitesRedraw because a new step changes no page's picture.
        case kCtlSatStep: SatellitesButton(kCtlSatStepList); return 1;
        case kCtlSatPasses:
        case kCtlSatSkyTrack:
          SatellitesRedraw(true, true, true, [id] { return SatellitesButton(id); });
          return 1;
        case kCtlSatNow: SatellitesRedraw(true, false, true, [] { return SatellitesButton(kCtlSatNow); }); return 1;
        case kCtlSatExport: SatellitesButton(kCtlSatExport); return 1;
      }
      return 0;
    }
  }
  return 0;
}
