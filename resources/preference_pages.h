// The six preference pages and the date and time form: every control with its
// id, its text, its rows and its place. The templates and the pages' code
// read these tables; places are design pixels of the 240 x 320 screen.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "resources/preference_rows.h"

enum class PrefKind : uint8_t {
  kTitle,     // the title tab
  kSection,   // a section title (ids 138, 139, 140)
  kLabel,     // a text beside a control; id 0xFFFF when nothing addresses it
  kPopup,     // trigger `id` and its list `listId`, with `rows` (or rows drawn by the page)
  kIconPopup, // a popup whose rows are pictures
  kCheck,     // a check box
  kField,     // a numeric field; a tap opens the text entry
  kInfo,      // an "Inf" button
  kButton,    // Ok, Prev, Next
};

struct PrefItem {
  PrefKind kind;
  int id;
  std::string_view text;  // UTF-8 as the window system takes it
  int x, y, cx, cy;
  int listId = 0;         // popups
  RowTexts rows = {};     // popups with fixed rows, Windows-1252
  int visibleRows = 0;    // popups: rows shown at once (0: all)
};

struct PrefPageLayout {
  int page;  // 1..6
  uint32_t formId;
  std::string_view title;
  int titleId, okId, prevId, nextId;  // 0: no such button
  std::span<const PrefItem> items;
};

// Pages 1..6 in order (index page - 1).
std::span<const PrefPageLayout> PreferencePageLayouts();
const PrefPageLayout* FindPreferencePage(uint32_t formId);
const PrefItem* FindPrefItem(const PrefPageLayout& page, int id);

inline constexpr int kNoControlId = 0xFFFF;

// Controls of the date and time form (5200).
inline constexpr int kCtlDateTitle = 8026;
inline constexpr int kCtlDateZone = 5233, kCtlDateZoneList = 5234;
inline constexpr int kCtlDateInfo = 5201;
inline constexpr int kCtlDateYear = 5227, kCtlDateYearList = 5202;
inline constexpr int kCtlDateMonth = 5228, kCtlDateMonthList = 5203;
inline constexpr int kCtlDateDay = 5229, kCtlDateDayList = 5204;
inline constexpr int kCtlDateHour = 5215, kCtlDateMinute = 5216, kCtlDateSecond = 5238;
inline constexpr int kCtlDateHoursAm = 5205, kCtlDateHoursPm = 5230, kCtlDateMinutes = 5206;
inline constexpr int kCtlDateJd = 5235, kCtlDateJdButton = 5236;
inline constexpr int kCtlDateOk = 5207, kCtlDateNow = 5217, kCtlDateCancel = 5232;

// Controls of the Location form (1200).
inline constexpr int kCtlLocTitle = 8002;
inline constexpr int kCtlLocSite = 1217, kCtlLocSiteList = 1218;
inline constexpr int kCtlLocName = 1219, kCtlLocInfo = 1220;
inline constexpr int kCtlLocLatitude = 1201, kCtlLocLongitude = 1202;
inline constexpr int kCtlLocCondition = 1215, kCtlLocConditionList = 1216;
inline constexpr int kCtlLocElevation = 1203, kCtlLocGmt = 1204, kCtlLocDayLight = 1222;
inline constexpr int kCtlLocTemperature = 1205, kCtlLocPressure = 1206, kCtlLocHumidity = 1207;
inline constexpr int kCtlLocOk = 1210, kCtlLocCancel = 1223, kCtlLocList = 1211, kCtlLocGps = 1212,
                     kCtlLocMap = 1224;
// The row labels, so that the layout can move them with their fields.
inline constexpr std::array kCtlLocLabels = {1240, 1241, 1242, 1243, 1244, 1245, 1246, 1247};

// Controls of the city list (1600).
inline constexpr int kCtlCityTitle = 8010, kCtlCityList = 1601, kCtlCityLatitude = 1602, kCtlCityLongitude = 1603;
inline constexpr int kCtlCityOk = 1605, kCtlCityCancel = 1606;
inline constexpr std::array kCtlCityLabels = {1640, 1641};

inline constexpr std::array kSiteRows = {"Site1", "Site2", "Site3"};
inline constexpr std::array kConditionRows = {"Bright town", "Town", "Bright country", "Country",
                                              "Desert/Mountain"};

inline constexpr std::array kZoneRows = {"Local Time", "UT Time"};
inline constexpr std::array kMonthRows = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
inline constexpr std::array kHourRowsAm = {" 0", " 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10", "11"};
inline constexpr std::array kHourRowsPm = {"12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23"};
inline constexpr std::array kMinuteRows = {"00", "05", "10", "15", "20", "25", "30", "35", "40", "45", "50", "55"};
