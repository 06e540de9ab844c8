#include "settings/city_list.h"

#include <cmath>
#include <cstring>
#include <string>

#include "catalog/catalog_files.h"
#include "catalog/record_file.h"
#include "records/preferences.h"
#include "platform/controls.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "resources/preference_pages.h"
#include "services/location_site.h"
#include "shell/control_blocks.h"
#include "shell/display_scale.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "shell/title.h"

namespace {

// The form's open city file and its rows.
CatalogSlot cityFile;
int cityCount = 0;
plat::WindowId formDialog = 0;
int justOpened = 0;
ShellActivationRecord activation;
constexpr char kTitle[] = "LocationList";

// The row of the place the site was set from (its name, cut to the site's
// length, and its coordinates within 0.01 degree), or -1.
int SiteCityRow() {
  const ObserverSiteRecord& site = ObserverSite;
  const size_t length = strnlen(site.Name, sizeof site.Name);
  if (length == 0) return -1;
  for (int row = 0; row < cityCount; ++row) {
    LocationRecord r{};
    if (!ReadCityRecord(cityFile, row, &r)) continue;
    if (strnlen(r.City, sizeof r.City) >= length && std::strncmp(r.City, site.Name, length) == 0 &&
        std::fabs(r.Latitude - site.Latitude) < 0.01f && std::fabs(r.Longitude - site.Longitude) < 0.01f)
      return row;
  }
  return -1;
}

void ListFormInit() {
  if (!OpenCatalogFile(cityFile, kDataFolder, kCityFileName)) {
    TellSlotFault(cityFile, "Could not retrieve orvinelle_location.ppc database.");
  } else if (!CityFileWhole(cityFile)) {
    TellRecordFault(cityFile, 0, kCityRecordBytes, "Could not retrieve orvinelle_location.ppc database.");
    CloseCatalogFile(cityFile);
  }
  cityCount = cityFile.File ? CatalogRecordCount(cityFile, 1) : 0;
  LocationFormState.ChosenCity = -1;
  PushFormHistory(kFormLocationList);
  const plat::WindowId list = plat::GetDialogItem(formDialog, kCtlCityList);
  SetListItemCount(list, cityCount);
  // The list starts on the site's own place when it is one of the list's;
  // shown, it is no new choice: OK keeps the site.
  const int row = SiteCityRow();
  if (row >= 0) {
    SelectListRow(list, row);
    MakeListRowVisible(list, row);
    LocationListShowCity();
    LocationFormState.ChosenCity = -1;
  } else {
    // Nothing shown as chosen: no row of an earlier opening either.
    if (const int kept = plat::ListViewSelected(list); kept >= 0) plat::ListViewSetSelected(list, kept, false);
    plat::ListViewSetMark(list, -1);
  }
}

// The list takes the extra size; what is under it moves down, Cancel right too.
void ListLayout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  if (!LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy)) return;
  MoveControlBy(dialog, kCtlCityList, 0, 0, dx, dy);
  for (int id : {kCtlCityLabels[0], kCtlCityLabels[1], kCtlCityLatitude, kCtlCityLongitude})
    MoveControlBy(dialog, id, 0, dy, 0, 0);
  MoveControlBy(dialog, kCtlCityOk, 0, dy, 0, 0);
  MoveControlBy(dialog, kCtlCityCancel, dx, dy, 0, 0);
}

void DrawRow(int16_t row, Rect* bounds, int /*selected*/) {
  if (bounds) DrawLocationRow(row, bounds);
}

void ListClose(plat::WindowId dialog) {
  CloseCatalogFile(cityFile);
  cityCount = 0;
  for (int id : {kCtlCityLatitude, kCtlCityLongitude, kCtlCityTitle}) FreeControl(dialog, id);
  if (formDialog == dialog) formDialog = 0;
}

}  // namespace

void DrawLocationRow(int row, const Rect* rect) {
  LocationRecord r{};
  if (!cityFile.File || !ReadCityRecord(cityFile, row, &r)) return;
  // On the row's own colour, selected or not.
  const int transparent = TransparentTextFlag;
  SetTransparentText(1);
  // A long region ("Turks and Caicos Islands") is cut to end a space before
  // the city's column instead of running into the city.
  const int regionWidth = static_cast<int>(95 * DisplayScaleX) - static_cast<int>(DisplayScaleX) -
                          TextAtWidth(" ", 1);
  int regionLength = static_cast<int>(strnlen(r.Region, sizeof r.Region));
  while (regionLength > 0 && TextAtWidth(r.Region, regionLength) > regionWidth) --regionLength;
  DrawTextAt(r.Region, regionLength, rect->x + static_cast<int>(DisplayScaleX), rect->y);
  DrawTextAt(r.City, static_cast<int>(strnlen(r.City, sizeof r.City)), rect->x + static_cast<int>(95 * DisplayScaleX),
             rect->y);
  SetTransparentText(transparent);
}

void LocationListShowCity() {
  const int row = GetListSelection(kCtlCityList);
  if (row < 0 || row >= cityCount) return;
  LocationRecord r{};
  if (!ReadCityRecord(cityFile, row, &r)) {
    LocationFormState.ChosenCity = -1;
    return;
  }
  char text[40];
  CityLatitudeText(text, sizeof text, r);
  SetField(kCtlCityLatitude, text);
  CityLongitudeText(text, sizeof text, r);
  SetField(kCtlCityLongitude, text);
  LocationFormState.ChosenCity = row;
}

intptr_t LocationListFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, kTitle);
      InitTitle(dialog, kCtlCityTitle, kTitle);
      formDialog = dialog;
      for (int id : {kCtlCityLatitude, kCtlCityLongitude}) InitField(dialog, id, 0);
      justOpened = 1;
      return 1;
    case msg::kPaint:
      if (justOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        ListLayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, ListFormInit, &justOpened, ScaledY(22), 1);
      return 1;
    case msg::kEraseBackground:
      return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &activation, justOpened);
      return 0;
    case msg::kDrawItem: {
      auto* record = reinterpret_cast<plat::DrawItemRecord*>(lparam);
      if (!record || record->controlId != kCtlCityList) return 0;
      DrawListItem(dialog, record, DrawRow);
      return 1;
    }
    case msg::kNotify: {
      // A row's text, for a typed letter: the country, then the place.
      if (AnswerRowName(lparam, kCtlCityList, [](int row) {
            LocationRecord r{};
            if (row >= cityCount || !ReadCityRecord(cityFile, row, &r)) return std::string();
            return std::string(r.Region, strnlen(r.Region, sizeof r.Region)) + " " +
                   std::string(r.City, strnlen(r.City, sizeof r.City));
          }))
        return 1;
      const auto* record = reinterpret_cast<const plat::NotifyRecord*>(lparam);
      if (record && record->id == kCtlCityList &&
          (record->code == plat::ctl::kNotifySelection || (record->code == plat::ctl::kNotifyClick && record->item >= 0)))
        LocationListShowCity();
      return 0;
    }
    case msg::kChar:
      // Up, Down, Page Up, Page Down and a typed letter move in the list
      // whichever control has the keys, as after a tap on a row.
      return plat::SendMessage(plat::GetDialogItem(dialog, kCtlCityList), message, wparam, lparam);
    case msg::kKeyDown: {
      const int key = static_cast<int>(wparam);
      if (key != plat::key::kUp && key != plat::key::kDown && key != plat::key::kPageUp && key != plat::key::kPageDown)
        return 0;
      return plat::SendMessage(plat::GetDialogItem(dialog, kCtlCityList), message, wparam, lparam);
    }
    case kMsgFieldTapped:
      return 1;  // the coordinates are shown, not typed
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      if (id == kCmdCloseForm) {
        ListClose(dialog);
        CloseForm(static_cast<int>(kFormLocationList));
        return 1;
      }
      if (id == kCtlCityOk || id == kCmdOk) {
        ReturnToPreviousForm();
        return 1;
      }
      if (id == kCtlCityCancel) {
        LocationFormState.ChosenCity = -1;
        ReturnToPreviousForm();
        return 1;
      }
      return 1;
    }
    case msg::kClose:
      ListClose(dialog);
      return 0;
    case msg::kDestroy:
      if (formDialog == dialog) formDialog = 0;
      return 0;
  }
  return 0;
}
