#include "resources/preference_pages.h"

#include <array>

namespace {

using K = PrefKind;
constexpr int kNo = kNoControlId;

// Rows of 18 design pixels from y = 28; labels at x 4, controls at x 108.
constexpr int Line(int n) { return 28 + 18 * n; }
constexpr int kLabelX = 4, kLabelW = 102, kControlX = 108, kControlW = 128, kRowH = 16;
constexpr int kInfoX = 218;
// Page 2's labels are wider, for "Max Selected items"; its popups move right.
constexpr int kWideLabelW = kLabelW + 8, kWideControlX = kControlX + 6, kWideControlW = kControlW - 6;
constexpr int kButtonY = 300, kButtonH = 16;

constexpr PrefItem Section(int id, std::string_view text, int line) {
  return {K::kSection, id, text, kLabelX, Line(line), 200, kRowH};
}
constexpr PrefItem Label(int id, std::string_view text, int line, int x = kLabelX, int cx = kLabelW) {
  return {K::kLabel, id, text, x, Line(line), cx, kRowH};
}
constexpr PrefItem Popup(int trigger, int list, RowTexts rows, int line, int visible = 0, int x = kControlX,
                         int cx = kControlW) {
  return {K::kPopup, trigger, "", x, Line(line), cx, kRowH, list, rows, visible};
}
constexpr PrefItem Info(int id, int line) { return {K::kInfo, id, "Inf", kInfoX, Line(line), 20, 20}; }
constexpr PrefItem Title(int id, std::string_view text) { return {K::kTitle, id, text, 0, 0, 150, 16}; }
constexpr PrefItem Ok(int id) { return {K::kButton, id, "Ok", 4, kButtonY, 44, kButtonH}; }
constexpr PrefItem Prev(int id) { return {K::kButton, id, "Prev", 142, kButtonY, 44, kButtonH}; }
constexpr PrefItem Next(int id) { return {K::kButton, id, "Next", 192, kButtonY, 44, kButtonH}; }

constexpr std::array kPage1 = {
    Title(8004, "Preference 1/6"),
    Section(138, "Interfaces", 0),
    Info(1485, 0),
    Label(kNo, "Scope Drive", 1),
    Popup(1409, 1410, kScopeDriveRows, 1, 16),
    Label(kNo, "Connection", 2),
    Popup(1396, 1397, kConnectionRows, 2),
    Label(1427, "", 3),
    Label(1495, "", 3, kControlX, 24),
    PrefItem{K::kField, 1419, "", 126, Line(3), 42, kRowH},
    Label(1496, "", 3, 170, 24),
    PrefItem{K::kField, 1420, "", 196, Line(3), 40, kRowH},
    Label(kNo, "Scope Port", 4),
    Popup(1407, 1408, {}, 4),
    Label(kNo, "GPS Port", 5),
    Popup(1401, 1402, {}, 5),
    Label(kNo, "Camera Port", 6),
    Popup(1428, 1429, {}, 6),
    Section(139, "Computation", 7),
    Info(1487, 7),
    Label(kNo, "Correction", 8),
    Popup(1413, 1414, kCorrectionRows, 8),
    Label(kNo, "Align Method", 9),
    Popup(1415, 1416, kAlignMethodRows, 9),
    Label(kNo, "Horizon", 10),
    Popup(1417, 1418, kHorizonRows, 10),
    Ok(1425),
    Next(1426),
};

constexpr std::array kPage2 = {
    Title(8005, "Preference 2/6"),
    Section(138, "User Information", 0),
    Info(1488, 0),
    Label(kNo, "Experience", 1),
    Popup(1431, 1432, kExperienceRows, 1, 0, kWideControlX, kWideControlW),
    Label(kNo, "Age", 2),
    Popup(1433, 1434, kAgeRows, 2, 0, kWideControlX, kWideControlW),
    Label(kNo, "Vision", 3),
    Popup(1435, 1436, kVisionRows, 3, 0, kWideControlX, kWideControlW),
    Section(139, "Scope Information", 4),
    Info(1489, 4),
    Label(kNo, "Diameter", 5),
    Popup(1437, 1438, kDiameterRows, 5, 12, kWideControlX, kWideControlW),
    Label(kNo, "F-Ratio", 6),
    Popup(1439, 1440, kFRatioRows, 6, 0, kWideControlX, kWideControlW),
    Label(kNo, "Mount Type", 7),
    Popup(1411, 1412, kMountTypeRows, 7, 0, kWideControlX, kWideControlW),
    Section(140, "Other", 8),
    Info(1490, 8),
    Label(kNo, "Max Selected items", 9, kLabelX, kWideLabelW),
    Popup(1441, 1442, kMaxSelectedRows, 9, 0, kWideControlX, kWideControlW),
    Label(kNo, "Time Update", 10),
    Popup(1443, 1444, kTimeUpdateRows, 10, 0, kWideControlX, kWideControlW),
    Label(kNo, "Night Mode", 11),
    Popup(1445, 1446, kNightModeRows, 11, 0, kWideControlX, kWideControlW),
    Ok(1447),
    Prev(1517),
    Next(1448),
};

constexpr std::array kPage3 = {
    Title(8006, "Preference 3/6"),
    Section(138, "SkyChart Global Settings", 0),
    Info(1469, 0),
    Label(kNo, "Star Color", 1),
    Popup(1451, 1452, kStarColorRows, 1),
    Label(kNo, "Background", 2),
    Popup(1453, 1454, kBackgroundRows, 2),
    Label(kNo, "Line Color", 3),
    Popup(1455, 1456, kLineColorRows, 3),
    Label(kNo, "Stars", 4),
    Popup(1457, 1458, kStarsShownRows, 4),
    Label(kNo, "Card Catalog", 5),
    Popup(1472, 1473, kCardCatalogRows, 5),
    Label(kNo, "Const. Lines", 6),
    Popup(1464, 1465, kConstLineStyleRows, 6),
    Label(kNo, "Eyepiece", 7),
    Popup(1467, 1468, {}, 7, 14),
    Label(kNo, "Chart Type", 8),
    Popup(1480, 1481, kChartTypeRows, 8),
    Label(kNo, "Font Size", 9),
    Popup(1474, 1475, kFontSizeRows, 9),
    Label(kNo, "Time Step", 10),
    Popup(1459, 1460, kTimeStepRows, 10, 12),
    Label(148, "Cursor", 11),
    Popup(1398, 1399, kCursorRows, 11),
    Ok(1463),
    Prev(1518),
    Next(1466),
};

// Page 4: columns FOV, Stars, Objects, View; one line per zoom level.
constexpr int kStarsX = 50, kObjectsX = 112, kViewX = 176;
constexpr PrefItem Fov(int zoom, std::string_view text) { return Label(kNo, text, zoom + 2, 8, 40); }
constexpr PrefItem FixedStars(int zoom) { return Label(kNo, "<5", zoom + 2, kStarsX + 16, 40); }
constexpr PrefItem Stars(int trigger, int zoom) {
  return Popup(trigger, trigger + 1, kZoomStarRows[static_cast<size_t>(zoom - 5)], zoom + 2, 0, kStarsX, 58);
}
constexpr PrefItem Objects(int trigger, int zoom) {
  return Popup(trigger, trigger + 1, kZoomObjectRows[static_cast<size_t>(zoom)], zoom + 2, 0, kObjectsX, 60);
}
constexpr PrefItem View(int trigger, int zoom) {
  return {K::kIconPopup, trigger, "", kViewX, Line(zoom + 2) - 2, 40, 20, trigger + 1, {}, kZoomViewRows};
}

constexpr std::array kPage4 = {
    Title(8007, "Preference 4/6"),
    Section(138, "SkyChart Zoom Settings", 0),
    Info(1623, 0),
    Label(kNo, "FOV", 1, 8, 40),
    Label(kNo, "Stars", 1, kStarsX + 12, 50),
    Label(kNo, "Objects", 1, kObjectsX + 12, 56),
    Label(kNo, "View", 1, kViewX + 4, 40),
    Fov(0, "180\xC2\xB0"), FixedStars(0), Objects(1660, 0), View(1662, 0),
    Fov(1, "150\xC2\xB0"), FixedStars(1), Objects(1658, 1), View(1664, 1),
    Fov(2, "120\xC2\xB0"), FixedStars(2), Objects(1656, 2), View(1666, 2),
    Fov(3, "90\xC2\xB0"), FixedStars(3), Objects(1652, 3), View(1668, 3),
    Fov(4, "60\xC2\xB0"), FixedStars(4), Objects(1654, 4), View(1670, 4),
    Fov(5, "45\xC2\xB0"), Stars(1624, 5), Objects(1638, 5), View(1672, 5),
    Fov(6, "30\xC2\xB0"), Stars(1626, 6), Objects(1640, 6), View(1674, 6),
    Fov(7, "20\xC2\xB0"), Stars(1628, 7), Objects(1642, 7), View(1676, 7),
    Fov(8, "10\xC2\xB0"), Stars(1630, 8), Objects(1644, 8), View(1678, 8),
    Fov(9, "<10\xC2\xB0"), Stars(1632, 9), Objects(1646, 9), View(1680, 9),
    Ok(1621),
    Prev(1519),
    Next(1622),
};

// Page 5: two columns of check boxes.
constexpr PrefItem Check(int id, std::string_view text, int line, int column) {
  return {K::kCheck, id, text, column ? 122 : 4, Line(line), column ? 114 : 114, kRowH};
}
constexpr PrefItem Telrad(int id, int n) { return {K::kField, id, "", 122 + 38 * n, Line(8), 24, kRowH}; }
constexpr PrefItem Degree(int n) { return Label(kNo, "\xC2\xB0", 8, 147 + 38 * n, 10); }

constexpr std::array kPage5 = {
    Title(8008, "Preference 5/6"),
    Section(138, "SkyCharts Display Settings", 0),
    Check(1510, "Const. Names", 1, 0),  Check(1522, "FOV: Eyepiece", 1, 1),
    Check(1524, "Const. Lines", 2, 0),  Check(1513, "FOV: CCD", 2, 1),
    Check(1512, "Obj. Names", 3, 0),    Check(1530, "Alt/Az Grid", 3, 1),
    Check(1341, "Obj. Drilldown", 4, 0), Check(1516, "Hide Grid", 4, 1),
    Check(1515, "Stars Legend", 5, 0),  Check(1508, "Hide ToolBar", 5, 1),
    Check(1511, "Stars Symbols", 6, 0), Check(1342, "Hide InfoBar", 6, 1),
    Check(1531, "Ecliptic", 7, 0),      Check(1343, "Hide Compass", 7, 1),
    Check(1514, "Telrad", 8, 0),
    Telrad(1532, 0), Degree(0), Telrad(1533, 1), Degree(1), Telrad(1534, 2), Degree(2),
    Section(139, "SkyCharts Scroll Settings", 9),
    Check(1527, "More Stars", 10, 0),   Check(1528, "More Objects", 10, 1),
    Check(1335, "Show Grid", 11, 0),    Check(1336, "Stars as Pixel", 11, 1),
    Ok(1479),
    Prev(1520),
    Next(1338),
};

constexpr std::array kPage6 = {
    Title(8009, "Preference 6/6"),
    Section(138, "Constants", 0),
    Info(1492, 0),
    Label(kNo, "GRS Longitude", 1),
    PrefItem{K::kField, 1477, "", kControlX, Line(1), 60, kRowH},
    Label(kNo, "DeltaT Formula", 2),
    // Wider, to the left, so that its longest row stays whole.
    Popup(1497, 1498, kDeltaTFormulaRows, 2, 0, 92, 144),
    Label(kNo, "Current DeltaT", 3),
    PrefItem{K::kField, 1478, "", kControlX, Line(3), 60, kRowH},
    Section(139, "Output Formats", 4),
    Info(1486, 4),
    Label(kNo, "RA Format", 5),
    Popup(1403, 1404, kRaFormatRows, 5),
    Label(kNo, "Dec Format", 6),
    Popup(1405, 1406, kDecFormatRows, 6),
    Ok(1340),
    Prev(1339),
};

constexpr std::array<PrefPageLayout, 6> kPages = {{
    {1, 1400, "Preference 1/6", 8004, 1425, 0, 1426, kPage1},
    {2, 1430, "Preference 2/6", 8005, 1447, 1517, 1448, kPage2},
    {3, 1450, "Preference 3/6", 8006, 1463, 1518, 1466, kPage3},
    {4, 1620, "Preference 4/6", 8007, 1621, 1519, 1622, kPage4},
    {5, 1476, "Preference 5/6", 8008, 1479, 1520, 1338, kPage5},
    {6, 1337, "Preference 6/6", 8009, 1340, 1339, 0, kPage6},
}};

}  // namespace

std::span<const PrefPageLayout> PreferencePageLayouts() { return kPages; }

const PrefPageLayout* FindPreferencePage(uint32_t formId) {
  for (const PrefPageLayout& p : kPages)
    if (p.formId == formId) return &p;
  return nullptr;
}

const PrefItem* FindPrefItem(const PrefPageLayout& page, int id) {
  for (const PrefItem& item : page.items)
    if (item.id == id) return &item;
  return nullptr;
}
