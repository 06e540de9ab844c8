#include "skyevents/satellites_form.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "catalog/catalog_files.h"
#include "catalog/selection_list.h"
#include "chart/projection_engine.h"
#include "chart/star_field.h"
#include "chart/star_field_pick.h"
#include "assistants/globe.h"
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
#include "settings/datetime_form.h"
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
#include "shell/modal_dialogs.h"
#include "shell/popups.h"
#include "shell/title.h"
#include "skyevents/satellite_export.h"
#include "skyevents/satellite_pages.h"
#include "skyevents/satellite_passes.h"

SatelliteFormDateRecord SatelliteFormDate;
SatelliteFormStateRecord SatelliteFormState;

namespace {

constexpr char kTitle[] = "SatellitesAssistant";
constexpr uint32_t kTimerId = 1;
constexpr uint32_t kTickMs = 1000;
constexpr plat::Color kInfoKey = plat::Rgb(0, 255, 0);
constexpr int kBmpBack = 5074;
constexpr int kBmpNow = 120;
constexpr int kKeyPageUp = 33, kKeyPageDown = 34, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;

plat::WindowId formDialog = 0;
ShellActivationRecord activation;
bool timerRunning = false;
// The text of the loaded record: CurrentSatelliteRecord points into it.
SatelliteRecord loadedText;

SatelliteFormStateRecord& S() { return SatelliteFormState; }

// Invalidate, draw on the form's context, erase and underline as asked,
// keep the picture.
template <typename F>
int Redraw(bool erase, bool underline, bool save, F handler) {
  if (!formDialog) return handler();
  plat::InvalidateRect(formDialog, nullptr, false);
  SetDrawWindow(formDialog, plat::GetDC(formDialog));
  if (erase) EraseWindow(formDialog);
  const int result = handler();
  if (underline) DrawTitleUnderline(formDialog, *GetDrawDC());
  if (save || result) SaveFormOffscreen();
  return result;
}

void DeleteMarker() {
  if (S().marker) DeleteOffscreen(S().marker);
  S().marker = nullptr;
}

}  // namespace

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
  if (stepRow >= 2 && stepRow <= 5) {
    AddMinutes(&d->year, &d->month, &d->day, &d->hour, &d->minute, kStepMinutes[stepRow - 2]);
    return 1;
  }
  return 0;
}

int PeekSatelliteRecord(int32_t index, SatelliteRecord* out) {
  RecordFile* f = SatelliteSlot.File.get();
  if (!f || f->RecordSize < sizeof(SatelliteRecord) || index < 0 || index >= SatelliteCount()) return 0;
  const uint8_t* r = ReadRecord(*f, index);
  if (!r) return 0;
  DecodeSatelliteRecord(r, out);
  return 1;
}

int LoadSatelliteRecord(int32_t index, bool announce) {
  SatelliteFormStateRecord& s = S();
  s.recordUsable = false;
  if (!s.record) s.record = std::make_unique<SatelliteRecord>();
  if (!s.elements) s.elements = std::make_unique<TLEElements>();
  if (!GetSatelliteRecord(index, s.record.get())) return -1;
  loadedText = *s.record;
  CurrentSatelliteRecord = {TLEFieldText(loadedText.Name), TLEFieldText(loadedText.Line1),
                            TLEFieldText(loadedText.Line2)};
  std::string reason;
  if (!CheckTLE(CurrentSatelliteRecord.line1, CurrentSatelliteRecord.line2, &reason)) {
    if (announce) ShowInfo(std::string(CurrentSatelliteRecord.name) + ": damaged element set", reason);
    *s.elements = TLEElements{};
    return 0;
  }
  DecodeTLE(CurrentSatelliteRecord.line1, CurrentSatelliteRecord.line2, s.elements.get());
  s.recordUsable = true;
  return 1;
}

double SatelliteFormJDUT() {
  const SatelliteFormDateRecord& d = SatelliteFormDate;
  return DateTimeToJD(d.year, d.month, d.day, d.hour, d.minute, d.second, ObserverSite.GmtOffset);
}

double SatelliteFormJDLocal() {
  const SatelliteFormDateRecord& d = SatelliteFormDate;
  return DateTimeToJD(d.year, d.month, d.day, d.hour, d.minute, d.second, 0);
}

void WriteSatelliteDateFields() {
  const SatelliteFormDateRecord& d = SatelliteFormDate;
  char text[32];
  DateToStr(text, d.day, d.month, d.year, sizeof text);
  SetField(kCtlSatDate, text);
  std::snprintf(text, sizeof text, "%02d:%02d", d.hour, d.minute);
  SetField(kCtlSatTime, text);
}

void StopSatelliteTimer() {
  if (formDialog) plat::KillTimer(formDialog, kTimerId);
  timerRunning = false;
}

void RestartSatelliteTimer() {
  if (S().stepRow == 0) return;
  if (formDialog) plat::SetTimer(formDialog, kTimerId, kTickMs);
  timerRunning = true;
}

int SatelliteTimerRunning() { return timerRunning ? 1 : 0; }

void ShowSatelliteControls(int page) {
  if (!formDialog) return;
  static constexpr int kAll[] = {kCtlSatName, kCtlSatStep, kCtlSatFov, kCtlSatMinElevation, kCtlSatPasses,
                                 kCtlSatSkyTrack, kCtlSatNow, kCtlSatDate, kCtlSatTime, kCtlSatLine1,
                                 kCtlSatLine2, kCtlSatExport};
  auto shown = [page](int id) {
    switch (page) {
      case kSatInfo:
      case kSatGlobe:
        return id == kCtlSatName || id == kCtlSatStep || id == kCtlSatNow || id == kCtlSatDate || id == kCtlSatTime;
      case kSatSky:
        return id == kCtlSatName || id == kCtlSatFov || id == kCtlSatNow || id == kCtlSatDate || id == kCtlSatTime;
      case kSatPass:
      case kSatNext:
        return (id == kCtlSatName && page == kSatPass) || id == kCtlSatMinElevation || id == kCtlSatPasses ||
               id == kCtlSatSkyTrack || id == kCtlSatNow || id == kCtlSatDate || id == kCtlSatTime;
      case kSatData:
        return id == kCtlSatName || id == kCtlSatLine1 || id == kCtlSatLine2 || id == kCtlSatExport;
    }
    return false;
  };
  bool hidden = false;
  for (int id : kAll) {
    const bool show = shown(id);
    const bool was = plat::IsWindowVisible(plat::GetDialogItem(formDialog, id));
    ShowControl(formDialog, id, show ? 1 : 0);
    hidden = hidden || (was && !show);
  }
  // The form's context clipped the controls away: a new one reaches the
  // places the hidden ones leave, which are erased.
  if (!hidden) return;
  SetDrawWindow(formDialog, plat::GetDC(formDialog));
  for (int id : kAll) {
    if (shown(id)) continue;
    Rect r{};
    GetObjectBounds(formDialog, id, &r);
    EraseRect(&r, 0);
  }
}

void ShowSatellitePage(int32_t index) {
  SatelliteFormStateRecord& s = S();
  switch (s.page) {
    case kSatInfo:
    case kSatGlobe:
      ShowSatelliteControls(s.page);
      if (s.page == kSatInfo)
        DrawSatelliteInfoPage(index);
      else
        DrawSatelliteGlobePage();
      s.trackTime = SatelliteFormJDLocal();
      s.trackMinutes = -1;
      return;
    case kSatSky: DrawSatelliteSkyTrack(index, s.trackTime, s.trackMinutes); return;
    case kSatPass: FindNextVisiblePass(index); return;
    case kSatNext: ListVisiblePasses(); return;
    case kSatData: ShowSatelliteData(index); return;
    default: return;
  }
}

void AllocSatelliteBuffers() {
  SatelliteFormStateRecord& s = S();
  if (!s.record) s.record = std::make_unique<SatelliteRecord>();
  if (s.passList.passes.size() != kMaxSatellitePasses) s.passList.passes.assign(kMaxSatellitePasses, SatellitePass{});
  if (!s.elements) s.elements = std::make_unique<TLEElements>();
  *s.elements = TLEElements{};
  if (s.track.size() != kSkyTrackEntries) s.track.assign(kSkyTrackEntries, SelectionEntry{});
  int w = 240, h = 320;
  GetScreenSize(&w, &h);
  s.screenWidth = w;
  s.screenHeight = h;
  if (s.offscreen) DeleteOffscreen(s.offscreen);
  s.offscreen = CreateOffscreenDIB(w, h, 16, 0);
  if (!s.offscreen) ShowInfo("Can't allocate offscreen window", "");
}

void FreeSatelliteBuffers() {
  SatelliteFormStateRecord& s = S();
  s.record.reset();
  s.elements.reset();
  s.recordUsable = false;
  s.passList.passes.clear();
  s.passList.passes.shrink_to_fit();
  s.track.clear();
  s.track.shrink_to_fit();
  DeleteMarker();
  if (s.offscreen) DeleteOffscreen(s.offscreen);
  s.offscreen = nullptr;
}

void SatellitesStaticInit() { S().globeTop = 22 + 24 + 15; }

void SatellitesInit() {
  SatelliteFormStateRecord& s = S();
  s.dragged = 1;
  s.savedChartType = Preferences.ChartType;
  Preferences.ChartType = 2;
  SetStarFieldTrackLines(1);
  SetStarFieldDefaultMode(0);
  PushFormHistory(kFormSatellites);
  s.mapDrawn = 0;
  const int32_t count = SatelliteCount();
  if (s.current == -1 && count > 0) {
    const int32_t saved = Preferences.SatelliteFormState;
    s.current = saved >= 0 && saved < count ? saved : 0;
  }
  s.passList.count = 0;
  s.passList.kind = PassListKind::kNone;
  AllocSatelliteBuffers();
  s.savedObjectNames = Preferences.ObjNames;
  Preferences.ObjNames = 0;
  s.open = true;
  if (s.current >= 0) LoadSatelliteRecord(s.current, true);
  if (SatelliteFormDate.year == -1) {
    SatelliteFormDateRecord& d = SatelliteFormDate;
    GetLocalDateTime(&d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second);
  }
  SatelliteFormDate.second = 0;
  if (formDialog) {
    SetListItemCount(plat::GetDialogItem(formDialog, kCtlSatNameList), count);
    if (s.current >= 0) SetPopupList(kCtlSatName, kCtlSatNameList, s.current);
    SetPopupList(kCtlSatStep, kCtlSatStepList, s.stepRow);
    SetPopupList(kCtlSatFov, kCtlSatFovList, s.fovRow);
    SetPopupList(kCtlSatMinElevation, kCtlSatMinElevationList, s.minElevationRow);
    SetPopupList(kCtlSatPage, kCtlSatPageList, s.page);
  }
  WriteSatelliteDateFields();
  ShowSatellitePage(s.current);
}

namespace {

// After a successful read of the current satellite: everything it drew is
// drawn again.
void SatelliteChanged() {
  SatelliteFormStateRecord& s = S();
  if (LoadSatelliteRecord(s.current, true) < 0) return;
  s.passList.count = 0;
  s.passList.kind = PassListKind::kNone;
  s.mapDrawn = 0;
  s.trackMinutes = -1;
  s.trackCount = 0;
  DeleteMarker();
  ShowSatellitePage(s.current);
}

void ChangePage(int row) {
  SatelliteFormStateRecord& s = S();
  if (row < 0 || row > 5) return;
  if (row == s.page) {
    // The popup's command erased the form: the same page is drawn again.
    s.mapDrawn = 0;
    DeleteMarker();
    ShowSatellitePage(s.current);
    return;
  }
  StopSatelliteTimer();
  s.passList.count = 0;
  s.passList.kind = PassListKind::kNone;
  s.dragged = 1;
  s.mapDrawn = 0;
  DeleteMarker();
  s.page = row;
  SetPopupList(kCtlSatPage, kCtlSatPageList, s.page);
  ShowSatellitePage(s.current);
  RestartSatelliteTimer();
}

void EnterDateTime() {
  SatelliteFormStateRecord& s = S();
  StopSatelliteTimer();
  SatelliteFormDateRecord& d = SatelliteFormDate;
  const SatelliteFormDateRecord before = d;
  SelectDateTime(&d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second);
  const bool changed = before.year != d.year || before.month != d.month || before.day != d.day ||
                       before.hour != d.hour || before.minute != d.minute || before.second != d.second;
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

void TakeNow() {
  SatelliteFormStateRecord& s = S();
  SatelliteFormDateRecord& d = SatelliteFormDate;
  GetLocalDateTime(&d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second);
  WriteSatelliteDateFields();
  s.passList.count = 0;
  s.passList.kind = PassListKind::kNone;
  s.mapDrawn = 0;
  if (s.page == kSatSky) {
    s.trackTime = SatelliteFormJDLocal();
    s.trackCount = 0;
  }
  ShowSatellitePage(s.current);
}

void ChangeStep() {
  SatelliteFormStateRecord& s = S();
  StopSatelliteTimer();
  const int row = GetListSelection(kCtlSatStepList);
  if (row >= 0 && row <= 5 && row != s.stepRow) {
    s.stepRow = row;
    SetPopupList(kCtlSatStep, kCtlSatStepList, row);
  }
  RestartSatelliteTimer();
}

void SkyTrackOfPass() {
  SatelliteFormStateRecord& s = S();
  if (s.passRow < 0 || s.passRow >= s.passList.count) return;
  const SatellitePass& p = s.passList.passes[s.passRow];
  s.trackTime = p.aos;
  s.trackCount = 0;
  s.trackMinutes = PassTrackMinutes(p);
  DrawSatelliteSkyTrack(p.satellite, s.trackTime, s.trackMinutes);
}

void ChangeFieldOfView() {
  SatelliteFormStateRecord& s = S();
  const int row = GetListSelection(kCtlSatFovList);
  if (row < 0 || row > 11 || row == s.fovRow) return;
  // The zoom centre taken to the sky becomes the new view's centre.
  FixAngle ra = 0, dec = 0;
  ScreenToSky(s.zoomX, s.zoomY, &ra, &dec);
  int32_t vx = 0, vy = 0, vz = 0;
  RaDecToVector(ra, dec, &vx, &vy, &vz);
  const double q = 1.0 / 16777216.0;
  double az = std::atan2(vx * q, vy * q) * 57.29577951308232;
  if (az > 360) az -= 360;
  if (az < 0) az += 360;
  s.viewAzimuth = static_cast<float>(az);
  s.viewAltitude = static_cast<float>(std::asin(std::fmax(-1.0, std::fmin(1.0, vz * q))) * 57.29577951308232);
  s.fovRow = row;
  if (Preferences.CardCatalog != 0) OpenStarFile(row);
  SetPopupList(kCtlSatFov, kCtlSatFovList, row);
  ShowSatellitePage(s.current);
  s.zoomX = s.view.x + s.view.width / 2;
  s.zoomY = s.view.y + s.view.height / 2;
}

}  // namespace

void ChooseSatellite(int32_t row) {
  SatelliteFormStateRecord& s = S();
  if (row < 0 || row >= SatelliteCount()) return;
  if (row == s.current) {
    SatelliteRecord r;
    if (PeekSatelliteRecord(row, &r)) SetPopupLabel(kCtlSatName, r.Name);
    return;
  }
  s.trackCount = 0;
  s.current = row;
  SetListSelection(kCtlSatNameList, row);
  SatelliteChanged();
}

int SelectSatellite(int key) {
  SatelliteFormStateRecord& s = S();
  const int32_t count = SatelliteCount();
  if (count <= 0) return 0;
  int row = formDialog ? GetListSelection(kCtlSatNameList) : s.current;
  if (row < 0) row = s.current < 0 ? 0 : s.current;
  switch (key) {
    case kKeyPageUp:
    case kKeyDown: row = row + 1 > count - 1 ? count - 1 : row + 1; break;
    case kKeyPageDown:
    case kKeyUp: row = row - 1 < 0 ? 0 : row - 1; break;
    case kKeyLeft:
    case kKeyRight: return 0;
    default: return 0;
  }
  if (row == s.current) return 1;  // at the end of the list: nothing changes
  s.current = row;
  if (formDialog) SetListSelection(kCtlSatNameList, row);
  s.trackCount = 0;
  SatelliteChanged();
  return 1;
}

int SatellitesButton(int id) {
  SatelliteFormStateRecord& s = S();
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
  SatelliteFormStateRecord& s = S();
  const plat::DateTime device = plat::GetClock().SiteTime(ObserverSite.GmtOffset);
  if (!AdvanceSatelliteTime(s.stepRow, seconds, &SatelliteFormDate, device)) return 0;
  WriteSatelliteDateFields();
  if (s.page == kSatInfo) DrawSatelliteInfoPage(s.current);
  if (s.page == kSatGlobe) DrawSatelliteGlobePage();
  return 1;
}

int SatellitesPenDown(int x, int y) {
  SatelliteFormStateRecord& s = S();
  s.penX = s.lastX = x;
  s.penY = s.lastY = y;
  if ((s.page == kSatSky || s.page == kSatGlobe) && x >= s.view.x && x < s.view.x + s.view.width &&
      y >= s.view.y && y < s.view.y + s.view.height) {
    s.zoomX = s.view.x + s.view.width / 2;
    s.zoomY = s.view.y + s.view.height / 2;
  }
  s.dragged = 0;
  return 1;
}

namespace {

int TurnedAngle(int angle, int by) {
  int a = angle + by;
  if (a < 0) a += 360 * (1 + (-a) / 360);
  return a % 360;
}

}  // namespace

int SatellitesPenDrag(int x, int y) {
  SatelliteFormStateRecord& s = S();
  if (s.page == kSatSky) {
    const double fov = GetZoomFovDeg(s.fovRow);
    // Below a display scale of 1 the integer part would be 0.
    const int unitsX = std::max(1, static_cast<int>(DisplayScaleX)) * 50;
    const int unitsY = std::max(1, static_cast<int>(DisplayScaleY)) * 50;
    const double kx = fov / unitsX, ky = fov / unitsY;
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
      alt = std::fmax(-90.0, std::fmin(90.0, alt));
      s.viewAzimuth = static_cast<float>(az);
      s.viewAltitude = static_cast<float>(alt);
      DrawStarField(s.track.data(), s.trackCount, s.view, s.offscreen, s.fovRow, s.viewAzimuth,
                             s.viewAltitude, 0);
      lastX = px;
      lastY = py;
      GetPenState(&px, &py, &down);
      FlushPenEvents();
      if (!down) break;
    }
    FlushPenEvents();
    s.lastX = lastX;
    s.lastY = lastY;
    DrawStarField(s.track.data(), s.trackCount, s.view, s.offscreen, s.fovRow, s.viewAzimuth,
                           s.viewAltitude, 1);
    s.dragged = 1;
    return 1;
  }
  if (s.page == kSatGlobe) {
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
    s.globeLongitude = TurnedAngle(s.globeLongitude, x - s.lastX);
    s.globeLatitude = TurnedAngle(s.globeLatitude, y - s.lastY);
    s.lastX = x;
    s.lastY = y;
    return 1;
  }
  return 0;
}

int SatellitesPenUp(int x, int y) {
  SatelliteFormStateRecord& s = S();
  if (s.page == kSatSky) {
    if (s.dragged) return 0;
    IdentifyStarAt(s.track.data(), s.trackCount, s.view, x, y);
    s.zoomX = x;
    s.zoomY = y;
    return 1;
  }
  if (s.page == kSatGlobe && s.dragged) {
    s.dragged = 0;
    DrawSatelliteGlobe();
    DrawSatelliteGlobePage();
    return 1;
  }
  return 0;
}

void SatellitesClose() {
  SatelliteFormStateRecord& s = S();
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
  s.page = kSatInfo;
  Preferences.SatelliteFormState = s.current;
  FreeSatelliteBuffers();
  FilterSelectionList(SelectionList.classFilter, SelectionList.entries.data(), SelectionList.entryCount);
}

void SatellitesFreeControls(plat::WindowId dialog) {
  for (int id : {kCtlSatTitle, kCtlSatPage, kCtlSatName, kCtlSatInfo, kCtlSatBack, kCtlSatMinElevation, kCtlSatNow,
                 kCtlSatSkyTrack, kCtlSatFov, kCtlSatStep, kCtlSatDate, kCtlSatTime, kCtlSatLine1, kCtlSatLine2,
                 kCtlSatPasses})
    FreeControl(dialog, id);
  StopSatelliteTimer();
  S().justOpened = 1;
  S().passListShrink = 0;  // the next opening makes the list afresh
}

int SatellitesLayout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy);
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
  S().screenWidth = w;
  S().screenHeight = h;
  const int rows = clientHeight < 241 ? 11 : 17;
  SetListHeight(kCtlSatNameList, rows);
  return rows;
}

void DrawSatelliteNameRow(int16_t row, Rect* bounds, int /*selected*/) {
  SatelliteRecord r;
  // The list is drawn row by row: no messages from here.
  if (!PeekSatelliteRecord(row, &r)) return;
  DrawChars(r.Name, static_cast<int>(strnlen(r.Name, sizeof r.Name)), bounds->x + static_cast<int>(2 * DisplayScaleX),
            bounds->y);
}

intptr_t SatellitesAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  SatelliteFormStateRecord& s = S();
  switch (message) {
    case msg::kInitDialog: {
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, kTitle);
      InitTitle(dialog, kCtlSatTitle, kTitle);
      formDialog = dialog;
      for (const char* row : {"Data", "Globe", "Next", "Pass", "Sky", "Info"}) AddListItem(dialog, kCtlSatPageList, row);
      InitPopup(dialog, kCtlSatPage, kCtlSatPageList, -1, -1, 0);
      InitButtonIcon(dialog, kCtlSatInfo, kBmpInfo, 1, kInfoKey);
      SetListItemCount(plat::GetDialogItem(dialog, kCtlSatNameList), SatelliteCount());
      InitPopup(dialog, kCtlSatName, kCtlSatNameList, SatelliteCount(), 18, 0);
      SetPopupDrawFunc(dialog, kCtlSatName, DrawSatelliteNameRow);
      for (const char* row : {">45\xB0", ">40\xB0", ">35\xB0", ">30\xB0", ">25\xB0", ">20\xB0", ">15\xB0", ">10\xB0",
                              ">5\xB0", "Visible"})
        AddListItem(dialog, kCtlSatMinElevationList, row);
      InitPopup(dialog, kCtlSatMinElevation, kCtlSatMinElevationList, -1, -1, 0);
      InitButtonIcon(dialog, kCtlSatNow, kBmpNow, 1, 0);
      InitButtonIcon(dialog, kCtlSatBack, kBmpBack, 1, 0);
      InitButtonIcon(dialog, kCtlSatSkyTrack, Preferences.NightMode > 0 ? kBmpSatSkyTrackNight : kBmpSatSkyTrack, 0,
                     0);
      for (const char* row : {"1\xB0", "2.5\xB0", "5\xB0", "10\xB0", "20\xB0", "30\xB0", "45\xB0", "60\xB0", "90\xB0",
                              "120\xB0", "150\xB0", "180\xB0"})
        AddListItem(dialog, kCtlSatFovList, row);
      InitPopup(dialog, kCtlSatFov, kCtlSatFovList, -1, -1, 0);
      for (const char* row : {"+10'", "+5'", "+2'", "+1'", "Track", "Clock"}) AddListItem(dialog, kCtlSatStepList, row);
      InitPopup(dialog, kCtlSatStep, kCtlSatStepList, -1, -1, 0);
      for (int id : {kCtlSatDate, kCtlSatTime, kCtlSatLine1, kCtlSatLine2}) InitField(dialog, id, 0);
      SetListItemCount(plat::GetDialogItem(dialog, kCtlSatPasses), 0);
      InitList(dialog, kCtlSatPasses, 0, -1, 1);
      s.justOpened = 1;
      return 1;
    }
    case msg::kPaint:
      if (s.justOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        SatellitesLayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, SatellitesInit, &s.justOpened, ScaledY(22), 1);
      return 1;
    case msg::kEraseBackground: return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &activation, s.justOpened);
      return 0;
    case msg::kKeyDown: {
      const int key = static_cast<int>(wparam);
      if (key != kKeyPageUp && key != kKeyPageDown && (key < kKeyLeft || key > kKeyDown)) return 0;
      Redraw(false, false, true, [key] { return SelectSatellite(key); });
      return 1;
    }
    case msg::kNotify:
      return AnswerRowName(lparam, kCtlSatNameList, [](int row) {
        SatelliteRecord r;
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
      SetDrawWindow(dialog, plat::GetDC(dialog));
      return 1;
    }
    case kMsgFieldTapped:
      SaveFormOffscreen();
      switch (static_cast<int>(wparam)) {
        case kCtlSatDate:
        case kCtlSatTime: {
          const int id = static_cast<int>(wparam);
          Redraw(true, false, true, [id] { return SatellitesButton(id); });
          return 1;
        }
        case kCtlSatLine1: EditFieldDialog(dialog, kCtlSatLine1, "TLE1", kTLEFieldSize); return 1;
        case kCtlSatLine2: EditFieldDialog(dialog, kCtlSatLine2, "TLE2", kTLEFieldSize); return 1;
      }
      return 0;
    case msg::kTimer:
      if (wparam != kTimerId) return 0;
      Redraw(false, false, true, [] { return SatellitesTimer(1); });
      return 0;
    case msg::kLButtonDown:
      SatellitesPenDown(plat::ParamX(lparam), plat::ParamY(lparam));
      s.penHeld = 1;
      return 1;
    case msg::kMouseMove:
      if (!(wparam & plat::kMouseLeft) || !s.penHeld) return 0;
      Redraw(false, false, false, [lparam] { return SatellitesPenDrag(plat::ParamX(lparam), plat::ParamY(lparam)); });
      return 1;
    case msg::kLButtonUp:
      if (s.penHeld)
        Redraw(false, false, false, [lparam] { return SatellitesPenUp(plat::ParamX(lparam), plat::ParamY(lparam)); });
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
          const int list = id == kCtlSatPage ? kCtlSatPageList : id == kCtlSatName ? kCtlSatNameList
                                                                                   : kCtlSatMinElevationList;
          Redraw(true, true, true, [list] { return SatellitesButton(list); });
          return 1;
        }
        case kCtlSatFov: Redraw(false, true, true, [] { return SatellitesButton(kCtlSatFovList); }); return 1;
        case kCtlSatStep: SatellitesButton(kCtlSatStepList); return 1;
        case kCtlSatPasses:
        case kCtlSatSkyTrack:
          Redraw(true, true, true, [id] { return SatellitesButton(id); });
          return 1;
        case kCtlSatNow: Redraw(true, false, true, [] { return SatellitesButton(kCtlSatNow); }); return 1;
        case kCtlSatExport: SatellitesButton(kCtlSatExport); return 1;
        case kCmdCloseForm:
          SatellitesClose();
          SatellitesFreeControls(dialog);
          if (formDialog == dialog) formDialog = 0;
          CloseForm(static_cast<int>(kFormSatellites));
          return 1;
      }
      return 0;
    }
    case msg::kClose:
      SatellitesClose();
      SatellitesFreeControls(dialog);
      if (formDialog == dialog) formDialog = 0;
      return 0;
    case msg::kDestroy:
      if (formDialog == dialog) formDialog = 0;
      return 0;
  }
  return 0;
}
