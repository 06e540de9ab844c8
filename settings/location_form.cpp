#include "settings/location_form.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "catalog/catalog_set.h"
#include "compute/angle_format.h"
#include "skyview/chart_list.h"
#include "skyview/chart_time.h"
#include "platform/color.h"
#include "platform/controls.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/preference_pages.h"
#include "settings/city_file.h"
#include "settings/gps_reader.h"
#include "services/location_site.h"
#include "settings/world_map.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/compat.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/angle_draw.h"
#include "shell/fonts.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/icon_buttons.h"
#include "shell/modal_dialogs.h"
#include "shell/popups.h"
#include "shell/title.h"

namespace {

constexpr char kLocationTitle[] = "Location";
constexpr int kSmallMapPicture = 6010;  // 240 x 120 design pixels
constexpr plat::Color kInfoKey = plat::Rgb(0, 255, 0);

plat::WindowId locationFormDialog = 0;
int locationJustOpened = 0;
ShellActivationRecord locationActivation;
// The site and the stored sites as they were when the form was entered:
// Cancel puts them back. Kept across the city list, which returns here.
ObserverSiteRecord siteAtEntry{};
// A place tapped on the full map since it was entered: without one, the
// map's Ok leaves the site exactly where it was.
bool mapTapped = false;

LocationFormStateRecord& S() { return LocationFormState; }

int SmallMapTop() { return static_cast<int>(24 * DisplayScaleY); }

bool SmallMapShown() {
  if (S().MapMode || !locationFormDialog) return false;
  const plat::Rect client = plat::GetClientRect(locationFormDialog);
  return client.height() > static_cast<int>(260 * DisplayScaleY);
}

// The site's mark: a red cross whose arms reach 4 scaled pixels.
void DrawCross(int x, int y) {
  const int arm = static_cast<int>(4 * DisplayScaleX);
  const uint32_t previous = SetForeColor(NightLevel() ? plat::Rgb(GetNightRedLevel(), 0, 0) : plat::Rgb(200, 0, 0));
  DrawLine(x - arm, y, x + arm, y);
  DrawLine(x, y - arm, x, y + arm);
  SetForeColor(previous);
}

// The world picture with a red cross on the site.
void DrawSmallMap() {
  SetDrawWindow(locationFormDialog, plat::GetDC(locationFormDialog));
  DrawBitmap(kSmallMapPicture, 0, SmallMapTop());
  const SmallMapPoint p = SmallMapMark(ObserverSite.Longitude, ObserverSite.Latitude, DisplayScaleX, DisplayScaleY);
  DrawCross(p.x, p.y);
  SaveFormOffscreen();
}

void SetNumber(int id, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  SetField(id, text);
}

// Fields with the text-entry dialog's label and length.
struct FieldEntry {
  int id;
  const char* label;
  int length;
};
constexpr FieldEntry kFieldEntries[] = {
    {kCtlLocName, "Location:", 12},       {kCtlLocLatitude, "Latitude:", 12},
    {kCtlLocLongitude, "Longitude:", 12}, {kCtlLocElevation, "Height:", 6},
    {kCtlLocGmt, "GMT (min):", 6},        {kCtlLocTemperature, "T\xB0 (\xB0" "C):", 4},
    {kCtlLocPressure, "P (mbar):", 5},    {kCtlLocHumidity, "Humidity (%):", 4},
};

// The site rows: labels, fields, popups and the DayLight box.
constexpr int kSiteRowControls[] = {kCtlLocSite,      kCtlLocSiteList,      kCtlLocName,        kCtlLocLatitude,
                                    kCtlLocLongitude, kCtlLocCondition,     kCtlLocConditionList, kCtlLocElevation,
                                    kCtlLocGmt,       kCtlLocDayLight,      kCtlLocTemperature, kCtlLocPressure,
                                    kCtlLocHumidity};

void Layout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  if (!LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy)) return;
  // A short screen takes the rows 40 pixels higher than the bottom buttons.
  const int rowsDy = clientHeight <= static_cast<int>(240 * DisplayScaleY) ? dy - ScaledY(40) : dy;
  for (int id : kSiteRowControls) MoveControlBy(dialog, id, dx / 2, rowsDy, 0, 0);
  for (int id : kCtlLocLabels) MoveControlBy(dialog, id, dx / 2, rowsDy, 0, 0);
  MoveControlBy(dialog, kCtlLocInfo, dx, 0, 0, 0);
  for (int id : {kCtlLocOk, kCtlLocCancel, kCtlLocList}) MoveControlBy(dialog, id, 0, dy, 0, 0);
  for (int id : {kCtlLocGps, kCtlLocMap}) MoveControlBy(dialog, id, dx, dy, 0, 0);
}

Rect MapArea() {
  const int* r = S().MapRect;
  return {r[0], r[1], r[2], r[3]};
}

// The map under the title, the full width, above the bottom buttons.
void SetMapRect(plat::WindowId dialog) {
  const plat::Rect client = plat::GetClientRect(dialog);
  int* r = S().MapRect;
  r[0] = 0;
  r[1] = ScaledY(24);
  r[2] = client.width();
  r[3] = client.height() - ScaledY(22) - ScaledY(24);
}

void ShowSiteControls(int show) {
  // The popups' lists show only while their popup is open.
  for (int id : kSiteRowControls)
    if (!show || (id != kCtlLocSiteList && id != kCtlLocConditionList)) ShowControl(locationFormDialog, id, show);
  for (int id : kCtlLocLabels) ShowControl(locationFormDialog, id, show);
}

// Erases the form below the title and above the bottom buttons.
void EraseFormBody() {
  SetDrawWindow(locationFormDialog, plat::GetDC(locationFormDialog));
  const plat::Rect client = plat::GetClientRect(locationFormDialog);
  const Rect body{0, ScaledY(24), client.width(), client.height() - ScaledY(22) - ScaledY(24)};
  EraseRect(&body, 0);
}

// The map band's place, written at its top left, and its cross.
void ShowMapPlace(double longitude, double latitude, int x, int y) {
  SetDrawWindow(locationFormDialog, plat::GetDC(locationFormDialog));
  DrawWorldMap(MapArea(), static_cast<float>(longitude), static_cast<float>(latitude));
  const int font = GetScreenDensity() > 1 ? FontSet(4) : GetCurrentFont();
  {
    DrawColoursScope colours(NightLevel() ? plat::Rgb(GetNightRedLevel(), 0, 0) : plat::Rgb(0, 0, 0),
                             NightLevel() ? plat::Rgb(0, 0, 0) : plat::Rgb(153, 153, 203));
    DrawAngleWithHemisphere(longitude, 'W', 'E', ScaledX(2), SmallMapTop());
    DrawAngleWithHemisphere(latitude, 'N', 'S', ScaledX(60), SmallMapTop());
  }
  FontSet(font);
  DrawCross(x, y);  // the chart's scope marker once it exists
  SaveFormOffscreen();
}

// The map centred on the site, marked there; the fields keep the site's own
// texts until a tap.
void EnterMap() {
  LocationFormStateRecord& s = S();
  s.MapMode = 1;
  mapTapped = false;
  ShowSiteControls(0);
  EraseFormBody();
  DrawWorldMap(MapArea(), ObserverSite.Longitude, ObserverSite.Latitude);
  ShowMapPlace(ObserverSite.Longitude, ObserverSite.Latitude, s.MapRect[0] + s.MapRect[2] / 2,
               s.MapRect[1] + s.MapRect[3] / 2);
}

// Back to the fields; Ok saves them between the erasing and the showing.
void LeaveMap(bool save) {
  LocationFormStateRecord& s = S();
  s.MapMode = 0;
  s.RecentreMap = -1;
  EraseFormBody();
  ShowSiteControls(1);
  if (save) LocationSaveFields();
  if (s.SiteLoaded == 0)
    LocationLoadSite();
  else
    LocationShowSite();
  SaveFormOffscreen();
}

void FormInit() {
  // Back from the city list the form is still in the history: the site at
  // entry stays the one from before the list.
  if (std::find(FormHistory.begin(), FormHistory.end(), kFormLocation) == FormHistory.end())
    std::memcpy(&siteAtEntry, &ObserverSite, sizeof siteAtEntry);
  PushFormHistory(kFormLocation);
  S().MapMode = 0;
  SetMapRect(locationFormDialog);
  LocationLoadSite();
}

void Close(plat::WindowId dialog) {
  FreeWorldMapSurface();
  S().MapMode = 0;
  S().SiteLoaded = 0;
  S().ChosenCity = -1;
  for (int id : kSiteRowControls) FreeControl(dialog, id);
  FreeControl(dialog, kCtlLocTitle);
  FreeControl(dialog, kCtlLocInfo);
  if (locationFormDialog == dialog) locationFormDialog = 0;
}

}  // namespace

void LocationLoadSite() {
  LocationFormStateRecord& s = S();
  SetPopupList(kCtlLocSite, kCtlLocSiteList, s.SelectedSite);
  s.SiteLoaded = 1;
  EnsureCatalogsOpen(0);
  if (s.ChosenCity < 0) {
    LoadSavedSite(s.SelectedSite);  // an empty slot leaves the current site
  } else if (LocationRecord city{}; ReadLocationRecord(s.ChosenCity, &city)) {
    LoadCityIntoSite(city);
  }
  LocationShowSite();
}

void LocationShowSite() {
  if (!locationFormDialog) return;
  SetControlValue(locationFormDialog, kCtlLocDayLight, ObserverSite.DayLight);
  SetPopupList(kCtlLocCondition, kCtlLocConditionList, ObserverSite.Condition);
  char text[16];
  std::snprintf(text, sizeof text, "%.11s", ObserverSite.Name);
  SetField(kCtlLocName, text);
  SiteLatitudeText(text, 13, ObserverSite.Latitude);
  SetField(kCtlLocLatitude, text);
  SiteLongitudeText(text, 13, ObserverSite.Longitude);
  SetField(kCtlLocLongitude, text);
  LocationParseCoordinates();
  SetNumber(kCtlLocElevation, ObserverSite.Elevation);
  SetNumber(kCtlLocGmt, ObserverSite.GmtOffset - (ObserverSite.DayLight ? 60 : 0));
  SetNumber(kCtlLocTemperature, ObserverSite.Temperature);
  SetNumber(kCtlLocPressure, ObserverSite.Pressure);
  SetNumber(kCtlLocHumidity, ObserverSite.Humidity);
}

void LocationParseCoordinates() {
  if (!locationFormDialog) return;
  char text[13] = "";
  double angle = 0;
  GetField(kCtlLocLatitude, text, sizeof text);
  if (ReadSiteLatitude(text, ObserverSite.Latitude, &angle) && angle != ObserverSite.Latitude)
    SetObserverLocation(ObserverSite.Longitude, angle, ObserverSite.GmtOffset);
  GetField(kCtlLocLongitude, text, sizeof text);
  if (ReadSiteLongitude(text, ObserverSite.Longitude, &angle)) ObserverSite.Longitude = static_cast<float>(angle);
  if (SmallMapShown()) DrawSmallMap();
}

bool LocationSaveFields() {
  SiteFieldTexts t{};
  GetField(kCtlLocName, t.name, sizeof t.name);
  GetField(kCtlLocLatitude, t.latitude, sizeof t.latitude);
  GetField(kCtlLocLongitude, t.longitude, sizeof t.longitude);
  GetField(kCtlLocElevation, t.elevation, sizeof t.elevation);
  GetField(kCtlLocGmt, t.gmt, sizeof t.gmt);
  GetField(kCtlLocTemperature, t.temperature, sizeof t.temperature);
  GetField(kCtlLocPressure, t.pressure, sizeof t.pressure);
  GetField(kCtlLocHumidity, t.humidity, sizeof t.humidity);
  t.condition = GetListSelection(kCtlLocConditionList);
  const unsigned refused = SaveSiteFields(t, S().SelectedSite);
  if (refused) {
    // The first refused field, in the form's order, says what it takes.
    ShowInfo(SiteFieldMessage(refused & (~refused + 1), ObserverSite.DayLight), "The site is unchanged.");
    return false;
  }
  if (SmallMapShown()) DrawSmallMap();
  UpdateCurrentTime(1);
  InvalidateChartCache();
  return true;
}

void LocationMapTap(int x, int y) {
  LocationFormStateRecord& s = S();
  const MapPosition p = WorldMapPoint(x, y, SmallMapTop());
  s.PenX = x;
  s.PenY = y;
  mapTapped = true;
  char text[16];
  SiteLatitudeText(text, 13, p.latitude);
  SetField(kCtlLocLatitude, text);
  SiteLongitudeText(text, 13, p.longitude);
  SetField(kCtlLocLongitude, text);
  SetNumber(kCtlLocGmt, ZoneGuessMinutes(p.longitude));
  ShowMapPlace(p.longitude, p.latitude, x, y);
}

void LocationTapSmallMap(int x, int y) {
  TapSmallMap(x, y, DisplayScaleX, DisplayScaleY);
  LocationShowSite();
}

namespace {

// Cancel: the site and the stored sites as the form found them; the time and
// the chart follow when the site had moved.
void RestoreSiteAtEntry() {
  if (std::memcmp(&siteAtEntry, &ObserverSite, sizeof ObserverSite) == 0) return;
  std::memcpy(&ObserverSite, &siteAtEntry, sizeof ObserverSite);
  UpdateCurrentTime(1);
  InvalidateChartCache();
}

// A field's text that the site cannot take is refused at once: its text
// before the entry comes back, and a message names the field and its form.
void EditSiteField(plat::WindowId dialog, const FieldEntry& f) {
  char before[kGetFieldMaxSize] = "", after[kGetFieldMaxSize] = "";
  GetField(f.id, before, sizeof before);
  EditFieldDialog(dialog, f.id, f.label, f.length);
  GetField(f.id, after, sizeof after);
  const struct {
    int id;
    unsigned bit;
  } kChecked[] = {{kCtlLocLatitude, kFieldLatitude},       {kCtlLocLongitude, kFieldLongitude},
                  {kCtlLocElevation, kFieldElevation},     {kCtlLocGmt, kFieldGmt},
                  {kCtlLocTemperature, kFieldTemperature}, {kCtlLocPressure, kFieldPressure},
                  {kCtlLocHumidity, kFieldHumidity}};
  for (const auto& c : kChecked) {
    if (c.id != f.id || std::strcmp(before, after) == 0) continue;
    if (CheckSiteField(c.bit, after, ObserverSite.DayLight)) {
      SetField(f.id, before);
      ShowInfo(SiteFieldMessage(c.bit, ObserverSite.DayLight), "The site is unchanged.");
      return;
    }
  }
  if (f.id == kCtlLocLatitude || f.id == kCtlLocLongitude) LocationParseCoordinates();
}

// The receiver is read between looks at the input: once the port is open the
// GPS button reads "Cancel", and a tap on it, Escape or the program's end
// stops the reading. Other input and the form's own messages are dropped
// meanwhile.
GpsOutcome ReadGpsWithCancel(plat::WindowId dialog, char (&latitude)[kGpsTextSize],
                             char (&longitude)[kGpsTextSize]) {
  const plat::WindowId button = plat::GetDialogItem(dialog, kCtlLocGps);
  bool reading = false;
  // A look at the input between two reads: a timer of 1 ms bounds the wait.
  const auto cancelled = [dialog, button, &reading] {
    if (!reading && button) {
      plat::SetControlText(button, "Cancel");
      plat::UpdateWindow(button);
    }
    reading = true;
    constexpr uint32_t kLookTimer = 0x6750;
    plat::SetTimer(dialog, kLookTimer, 1);
    bool stop = false;
    plat::Message m;
    while (plat::GetMessage(m)) {
      if (m.message == plat::msg::kTimer && m.window == dialog && m.wparam == kLookTimer) break;
      stop = stop || (m.message == plat::msg::kKeyDown && static_cast<int>(m.wparam) == plat::key::kEscape) ||
             (m.message == plat::msg::kLButtonDown && button && m.window == button);
    }
    plat::KillTimer(dialog, kLookTimer);
    return stop || plat::QuitPosted() || !plat::RunFailure().empty();
  };
  const GpsOutcome outcome = GpsReadSite(latitude, sizeof latitude, longitude, sizeof longitude, cancelled);
  if (button && plat::IsWindow(button)) {
    plat::SetControlText(button, "GPS");
    plat::UpdateWindow(button);
  }
  return outcome;
}

}  // namespace

int LocationHandleCommand(int controlId) {
  LocationFormStateRecord& s = S();
  switch (controlId) {
    case kCtlLocSite:
      if (const int row = GetListSelection(kCtlLocSiteList); row >= 0 && row <= 2) s.SelectedSite = row;
      LocationLoadSite();
      return 1;
    case kCtlLocCondition: return 1;  // read by Ok
    case kCtlLocDayLight:
      SetDayLight(GetControlValue(locationFormDialog, kCtlLocDayLight));
      return 1;
    case kCtlLocInfo:
      ShowInfo("\x95 If your location is not on the list, enter the coordinates, tap on the map, or use GPS if you "
               "have it.",
               "\x95 Save several settings using site1, 2 and 3.\n\x95 Set location conditions for an accurate "
               "object-visibility estimate.");
      return 1;
    case kCtlLocList:
      s.SiteLoaded = 0;
      s.RecentreMap = -1;
      GotoForm(kFormLocationList);
      return 1;
    case kCtlLocGps: {
      s.SiteLoaded = 0;
      char latitude[kGpsTextSize] = "", longitude[kGpsTextSize] = "";
      // Only the two fields take the reading; what else was typed stays.
      if (ReadGpsWithCancel(locationFormDialog, latitude, longitude) == GpsOutcome::Position) {
        SetField(kCtlLocLatitude, latitude);
        SetField(kCtlLocLongitude, longitude);
        LocationParseCoordinates();
      }
      return 1;
    }
    case kCtlLocMap:
      if (!s.MapMode) EnterMap();
      return 1;
    case kCmdOk:
    case kCtlLocOk:
      if (s.MapMode) {
        LeaveMap(mapTapped);
        return 1;
      }
      if (!LocationSaveFields()) return 1;  // said why; the form stays for a mend
      s.RecentreMap = -1;
      ReturnToPreviousForm();
      return 1;
    case kCtlLocCancel:
      s.RecentreMap = -1;
      if (s.MapMode) {
        LeaveMap(false);
        return 1;
      }
      RestoreSiteAtEntry();
      ReturnToPreviousForm();
      return 1;
  }
  return 0;
}

intptr_t LocationFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog: {
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, kLocationTitle);
      InitTitle(dialog, kCtlLocTitle, kLocationTitle);
      locationFormDialog = dialog;
      SetListChoices(plat::GetDialogItem(dialog, kCtlLocSiteList), kSiteRows.data(),
                     static_cast<int>(kSiteRows.size()));
      InitPopup(dialog, kCtlLocSite, kCtlLocSiteList, static_cast<int>(kSiteRows.size()), -1, S().SelectedSite);
      SetListChoices(plat::GetDialogItem(dialog, kCtlLocConditionList), kConditionRows.data(),
                     static_cast<int>(kConditionRows.size()));
      InitPopup(dialog, kCtlLocCondition, kCtlLocConditionList, static_cast<int>(kConditionRows.size()), -1,
                ObserverSite.Condition);
      InitButtonIcon(dialog, kCtlLocInfo, kBmpInfo, 1, kInfoKey);
      for (const FieldEntry& f : kFieldEntries) InitField(dialog, f.id, 0);
      locationJustOpened = 1;
      return 1;
    }
    case msg::kPaint:
      if (locationJustOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        Layout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, FormInit, &locationJustOpened, ScaledY(22), 1);
      return 1;
    case msg::kEraseBackground:
      return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &locationActivation, locationJustOpened);
      return 0;
    case msg::kLButtonDown:
      if (S().MapMode) WorldMapPenDown(plat::ParamX(lparam), plat::ParamY(lparam));
      return 1;
    case msg::kMouseMove:
      if (S().MapMode && (wparam & plat::kMouseLeft) &&
          WorldMapPenMove(plat::ParamX(lparam), plat::ParamY(lparam))) {
        SetDrawWindow(locationFormDialog, plat::GetDC(locationFormDialog));
        DrawWorldMap(MapArea(), ObserverSite.Longitude, ObserverSite.Latitude);
        SaveFormOffscreen();
      }
      return 1;
    case msg::kLButtonUp: {
      const int x = plat::ParamX(lparam), y = plat::ParamY(lparam);
      if (S().MapMode) {
        if (WorldMapPenUp(x, y)) LocationMapTap(x, y);
        return 1;
      }
      const int top = SmallMapTop();
      if (SmallMapShown() && x >= 0 && x < static_cast<int>(240 * DisplayScaleX) && y >= top &&
          y < top + static_cast<int>(120 * DisplayScaleY))
        LocationTapSmallMap(x, y);
      return 1;
    }
    case kMsgFieldTapped:
      for (const FieldEntry& f : kFieldEntries)
        if (f.id == static_cast<int>(wparam)) EditSiteField(dialog, f);
      return 1;
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      if (id == kCmdCloseForm) {
        Close(dialog);
        CloseForm(static_cast<int>(kFormLocation));
        return 1;
      }
      LocationHandleCommand(id);
      return 1;
    }
    case msg::kClose:
      Close(dialog);
      return 0;
    case msg::kDestroy:
      if (locationFormDialog == dialog) locationFormDialog = 0;
      return 0;
  }
  return 0;
}
