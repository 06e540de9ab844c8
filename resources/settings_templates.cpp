/*
 * Turns form ids into dialog templates from two sources: preference pages are generated from their
 * layout tables, while the date and time, location and location-list forms are written out item by
 * item. Both paths take design pixels and convert them in one helper, and a popup comes as a
 * visible trigger followed by its hidden list. A template is built on its first request and kept
 * for the rest of the run, preference pages in a map by form id and the others in one static each.
 * Registering asks for each form in turn, which builds whatever is still missing.
 */
#include "resources/settings_templates.h"

#include <map>
#include <vector>

#include "resources/design_units.h"
#include "resources/ids.h"
#include "resources/preference_pages.h"

namespace {

using plat::DialogItem;
namespace ctl = plat::ctl;

// The single place where this code converts pixels to dialog units, so callers must not convert
// beforehand.
DialogItem SettingsItem(std::string_view cls, std::string_view text, int id, uint32_t style, int x, int y, int cx, int cy) {
  return {cls, text, id, style, DesignUnitsX(x), DesignUnitsY(y), DesignUnitsX(cx), DesignUnitsY(cy)};
}

// A popup's hidden list; its height is set when the popup is made. An
// owner-drawn list is virtual: a row count and the page's drawing.
DialogItem PopupList(int listId, int x, int y, int cx, bool ownerDrawn, bool scroll) {
  uint32_t style = ctl::kHidden | ctl::kBorder;
  if (ownerDrawn) style |= ctl::kOwnerDraw | ctl::kOwnerData;  // rows drawn, none stored
  if (scroll) style |= ctl::kVScroll;
  // y is the trigger's top, not the list's: the list starts 16 pixels lower, so the zone popup at
  // 3 has its list at 19.
  return SettingsItem(plat::kListViewClass, "", listId, style, x, y + 16, cx, 40);
}

// Appends the controls for one layout entry: two for a popup, one for the other kinds. A kind
// without a case adds nothing.
void AddPrefItem(std::vector<DialogItem>& items, const PrefItem& p) {
  switch (p.kind) {
    case PrefKind::kTitle:
    case PrefKind::kSection:
    case PrefKind::kLabel:
    case PrefKind::kField:
      items.push_back(SettingsItem(plat::kStaticClass, p.text, p.id, ctl::kNoWrap, p.x, p.y, p.cx, p.cy));
      break;
    case PrefKind::kPopup:
    case PrefKind::kIconPopup:
      // The trigger starts blank; p.text is not used for popups.
      items.push_back(SettingsItem(plat::kStaticClass, "", p.id, ctl::kNoWrap, p.x, p.y, p.cx, p.cy));
      // A popup whose layout has no rows is treated as owner-drawn, like an icon popup. The scroll
      // bar comes only when rows are left over: 6 visible of 10 gives one, while 10 of 10, or a
      // visibleRows of 0, gives none.
      items.push_back(PopupList(p.listId, p.x, p.y, p.cx, p.kind == PrefKind::kIconPopup || p.rows.empty(),
                                p.visibleRows > 0 && p.visibleRows < static_cast<int>(p.rows.size())));
      break;
    case PrefKind::kCheck:
      items.push_back(SettingsItem(plat::kButtonClass, p.text, p.id, ctl::kAutoCheckBox, p.x, p.y, p.cx, p.cy));
      break;
    case PrefKind::kInfo:
    case PrefKind::kButton:
      items.push_back(SettingsItem(plat::kButtonClass, p.text, p.id, ctl::kPushButton, p.x, p.y, p.cx, p.cy));
      break;
  }
}

// Holds the items beside the template made from them, so the two live equally long.
struct SettingsBuilt {
  std::vector<DialogItem> items;
  plat::DialogTemplate t;
};

// Reads the layout only on the first call for its form id; later calls return the stored template
// even if the layout passed in differs.
const SettingsBuilt& PageTemplate(const PrefPageLayout& page) {
  // A std::map does not move its entries when others are added, so templates already handed out
  // keep their addresses.
  static std::map<uint32_t, SettingsBuilt> built;
  // Adds an empty entry only if the id is new; fresh tells whether it still has to be filled.
  auto [it, fresh] = built.try_emplace(page.formId);
  if (fresh) {
    for (const PrefItem& p : page.items) AddPrefItem(it->second.items, p);
    // Made in place once all items are in, since a growing vector may move its storage.
    it->second.t = {static_cast<int>(page.formId), page.title, plat::dlg::kFullScreen, 0, 0, 138, 186,
                    it->second.items};
  }
  return it->second;
}

// Form 5200: title row with the zone popup and help; year, month and day
// popups; the calendar (drawn) with the hour and minute lists beside it; the
// time and Julian date fields; Ok, Now and Cancel.
const SettingsBuilt& DateTimeTemplate() {
  static SettingsBuilt b = [] {
    SettingsBuilt d;
    auto& v = d.items;
    const auto stat = [&](std::string_view text, int id, int x, int y, int cx, int cy) {
      v.push_back(SettingsItem(plat::kStaticClass, text, id, ctl::kNoWrap, x, y, cx, cy));
    };
    // A listWidth of 0 means as wide as the trigger. The day popup passes 66 because its rows need
    // more than the trigger's 40 pixels.
    const auto popup = [&](int trigger, int list, int x, int y, int cx, bool ownerDrawn, bool scroll,
                           int listWidth = 0) {
      stat("", trigger, x, y, cx, 16);
      v.push_back(PopupList(list, x, y, listWidth ? listWidth : cx, ownerDrawn, scroll));
    };
    // These lists are always in view, so they lack the hidden style. At 28 wide, starts of 154,
    // 183 and 212 leave one pixel between them and end at the screen's edge, 240.
    const auto list = [&](int id, int x) {
      v.push_back(SettingsItem(plat::kListViewClass, "", id, ctl::kBorder, x, 46, 28, 184));
    };
    const auto button = [&](std::string_view text, int id, int x, int y, int cx) {
      v.push_back(SettingsItem(plat::kButtonClass, text, id, ctl::kPushButton, x, y, cx, 16));
    };
    stat("", kCtlDateTitle, 0, 0, 80, 16);
    popup(kCtlDateZone, kCtlDateZoneList, 106, 3, 90, false, false);
    button("Inf", kCtlDateInfo, 218, 2, 20);
    // Years and days are drawn by the form and scroll; the month and zone lists store their rows
    // and do not.
    popup(kCtlDateYear, kCtlDateYearList, 4, 26, 52, true, true);
    popup(kCtlDateMonth, kCtlDateMonthList, 62, 26, 46, false, false);
    popup(kCtlDateDay, kCtlDateDayList, 114, 26, 40, true, true, 66);  // phase, weekday, day and the bar
    list(kCtlDateHoursAm, 154);
    list(kCtlDateHoursPm, 183);
    list(kCtlDateMinutes, 212);
    stat("", kCtlDateHour, 4, 264, 20, 16);
    // The colons are never addressed, so they carry no id of their own.
    stat(":", kNoControlId, 25, 264, 5, 16);
    stat("", kCtlDateMinute, 31, 264, 20, 16);
    stat(":", kNoControlId, 52, 264, 5, 16);
    stat("", kCtlDateSecond, 58, 264, 20, 16);
    button("JD", kCtlDateJdButton, 196, 264, 40);
    stat("", kCtlDateJd, 4, 282, 150, 16);
    button("Ok", kCtlDateOk, 4, 300, 44);
    button("Now", kCtlDateNow, 98, 300, 44);
    button("Cancel", kCtlDateCancel, 192, 300, 44);
    d.t = {static_cast<int>(kFormDateTime), "DateTime", plat::dlg::kFullScreen, 0, 0, 138, 186, d.items};
    return d;
  }();
  return b;
}

// Form 1200: title with help; the small world picture (drawn, y 24..144);
// the site rows under it; Ok, Cancel, List on the left and GPS, Map on the
// right of the bottom row.
const SettingsBuilt& LocationTemplate() {
  static SettingsBuilt b = [] {
    SettingsBuilt d;
    auto& v = d.items;
    const auto stat = [&](std::string_view text, int id, int x, int y, int cx) {
      v.push_back(SettingsItem(plat::kStaticClass, text, id, ctl::kNoWrap, x, y, cx, 16));
    };
    // Both popups of this form hold stored rows without a scroll bar, hence the two fixed false
    // values.
    const auto popup = [&](int trigger, int list, int x, int y, int cx) {
      stat("", trigger, x, y, cx);
      v.push_back(PopupList(list, x, y, cx, false, false));
    };
    const auto button = [&](std::string_view text, int id, int x, int y, int cx) {
      v.push_back(SettingsItem(plat::kButtonClass, text, id, ctl::kPushButton, x, y, cx, 16));
    };
    stat("", kCtlLocTitle, 0, 0, 80);
    button("Inf", kCtlLocInfo, 218, 2, 20);
    popup(kCtlLocSite, kCtlLocSiteList, 4, 148, 56);
    stat("", kCtlLocName, 80, 148, 110);
    // The captions take their ids from an array in the order they are added, so a new row in the
    // middle shifts the indexes after it.
    stat("Latitude", kCtlLocLabels[0], 4, 166, 74);
    stat("", kCtlLocLatitude, 80, 166, 110);
    stat("Longitude", kCtlLocLabels[1], 4, 184, 74);
    stat("", kCtlLocLongitude, 80, 184, 110);
    stat("Condition", kCtlLocLabels[2], 4, 202, 74);
    popup(kCtlLocCondition, kCtlLocConditionList, 80, 202, 110);
    stat("Elevation (m)", kCtlLocLabels[3], 4, 220, 74);
    stat("", kCtlLocElevation, 80, 220, 50);
    stat("GMT (min)", kCtlLocLabels[4], 4, 238, 74);
    stat("", kCtlLocGmt, 80, 238, 50);
    // Pushed directly because the button helper makes push buttons only.
    v.push_back(SettingsItem(plat::kButtonClass, "DayLight", kCtlLocDayLight, ctl::kAutoCheckBox, 140, 238, 70, 16));
    // The literal is split before the C because C is a hex digit: joined up, the compiler would
    // read it as part of the \xB0 escape.
    stat("T\xC2\xB0 (\xC2\xB0" "C)", kCtlLocLabels[5], 4, 256, 74);
    stat("", kCtlLocTemperature, 80, 256, 50);
    stat("P (mbar)", kCtlLocLabels[6], 4, 274, 74);
    stat("", kCtlLocPressure, 80, 274, 50);
    // This caption stands above its field, at 256 against 274, in the space right of the
    // temperature and pressure rows.
    stat("Humidity (in %)", kCtlLocLabels[7], 134, 256, 104);
    stat("", kCtlLocHumidity, 140, 274, 40);
    button("Ok", kCtlLocOk, 4, 300, 40);
    button("Cancel", kCtlLocCancel, 48, 300, 44);
    button("List", kCtlLocList, 96, 300, 40);
    button("GPS", kCtlLocGps, 152, 300, 40);
    button("Map", kCtlLocMap, 196, 300, 40);
    d.t = {static_cast<int>(kFormLocation), "Location", plat::dlg::kFullScreen, 0, 0, 138, 186, d.items};
    return d;
  }();
  return b;
}

// Form 1600: the places in a list of owner-drawn rows, the chosen one's
// latitude and longitude under it, Ok and Cancel.
const SettingsBuilt& LocationListTemplate() {
  static SettingsBuilt b = [] {
    SettingsBuilt d;
    auto& v = d.items;
    const auto stat = [&](std::string_view text, int id, int x, int y, int cx) {
      v.push_back(SettingsItem(plat::kStaticClass, text, id, ctl::kNoWrap, x, y, cx, 16));
    };
    stat("", kCtlCityTitle, 0, 0, 80);
    // Takes the full width and runs from 26 to 254, just clear of the latitude row at 258. With
    // kOwnerData the list holds no rows itself, so the places stay with the form.
    v.push_back(SettingsItem(plat::kListViewClass, "", kCtlCityList,
                     ctl::kBorder | ctl::kVScroll | ctl::kOwnerDraw | ctl::kOwnerData, 0, 26, 240, 228));
    stat("Latitude", kCtlCityLabels[0], 4, 258, 74);
    stat("", kCtlCityLatitude, 80, 258, 120);
    stat("Longitude", kCtlCityLabels[1], 4, 276, 74);
    stat("", kCtlCityLongitude, 80, 276, 120);
    v.push_back(SettingsItem(plat::kButtonClass, "Ok", kCtlCityOk, ctl::kPushButton, 4, 300, 40, 16));
    v.push_back(SettingsItem(plat::kButtonClass, "Cancel", kCtlCityCancel, ctl::kPushButton, 192, 300, 44, 16));
    d.t = {static_cast<int>(kFormLocationList), "LocationList", plat::dlg::kFullScreen, 0, 0, 138, 186, d.items};
    return d;
  }();
  return b;
}

}  // namespace

// The three hand-built forms are tested first; any other id is looked up among the preference
// pages, and null comes back if it is not there either.
const plat::DialogTemplate* SettingsFormTemplate(int formId) {
  if (formId == static_cast<int>(kFormDateTime)) return &DateTimeTemplate().t;
  if (formId == static_cast<int>(kFormLocation)) return &LocationTemplate().t;
  if (formId == static_cast<int>(kFormLocationList)) return &LocationListTemplate().t;
  const PrefPageLayout* page = FindPreferencePage(static_cast<uint32_t>(formId));
  return page ? &PageTemplate(*page).t : nullptr;
}

void RegisterSettingsTemplates() {
  // Each lookup result is dereferenced untested, so FindPreferencePage has to know every page that
  // PreferencePageLayouts lists.
  for (const PrefPageLayout& page : PreferencePageLayouts())
    plat::RegisterDialogTemplate(*SettingsFormTemplate(static_cast<int>(page.formId)));
  plat::RegisterDialogTemplate(*SettingsFormTemplate(static_cast<int>(kFormDateTime)));
  plat::RegisterDialogTemplate(*SettingsFormTemplate(static_cast<int>(kFormLocation)));
  plat::RegisterDialogTemplate(*SettingsFormTemplate(static_cast<int>(kFormLocationList)));
}
