#include "resources/preference_pages.h"

#include <array>
#include <cstddef>

namespace {

using K = PrefKind;
constexpr int kNo = kNoControlId;

// Lines of 18 design pixels from y = 28; labels at x 4, controls at x 108.
constexpr int Line(int n) { return 28 + 18 * n; }
constexpr int kLabelX = 4, kLabelW = 102, kControlX = 108, kControlW = 128, kRowH = 16;
constexpr int kSectionW = 200;
constexpr int kInfoX = 218, kInfoSize = 20;
constexpr int kTitleW = 150, kTitleH = 16;
constexpr int kButtonY = 300, kButtonW = 44, kButtonH = 16;
constexpr int kOkX = 4, kPrevX = 142, kNextX = 192;
// Page 2's labels are wider, for "Max Selected items"; its popups move right.
constexpr int kWideLabelW = kLabelW + 8, kWideControlX = kControlX + 6, kWideControlW = kControlW - 6;
// Page 4: columns FOV, Stars, Objects, View; one line per zoom level from line 2.
constexpr int kFovX = 8, kFovW = 40, kStarsX = 50, kStarsW = 58, kObjectsX = 112, kObjectsW = 60;
constexpr int kViewX = 176, kViewW = 40, kViewH = 20;
constexpr int kFirstZoomLine = 2, kFirstStarsZoom = 5;
// Page 5: two columns of check boxes.
constexpr int kLeftCheckX = 4, kRightCheckX = 122, kCheckW = 114;

// A control of a line that the row kinds below do not describe.
struct PrefCell {
  PrefKind kind;
  int id;
  std::string_view text;
  int x, cx;
};

enum class RowKind : uint8_t {
  kSection,  // a section title, with its "Inf" button at the right when `info` is set
  kPopup,    // a label, then popup `id` with list `listId` of `rows`
  kField,    // a label, then numeric field `id`
  kChecks,   // check box `id` in the left column, `right` (when set) in the right one
  kZoom,     // page 4: the FOV text, the stars popup `stars` (the fixed "<5" when 0),
             // the objects popup `id` and the view icons `view` of the line's zoom level
  kCells,    // the controls of `cells`
};

// One line of a page; the line's number is the row's place in its page.
struct PrefRow {
  RowKind kind;
  std::string_view text;  // the section title, the label, the left check box or the FOV
  int id = 0;
  int listId = 0;
  RowTexts rows = {};
  int visible = 0;       // rows a popup shows at once (0: all)
  int labelId = kNo;
  int labelCx = kLabelW;
  int x = 0, cx = 0;     // the control's place; 0: the page's column
  int info = 0;
  int right = 0;
  std::string_view rightText = {};
  int stars = 0, view = 0;
  std::span<const PrefCell> cells = {};

  constexpr PrefRow At(int controlX, int controlCx) const {
    PrefRow r = *this;
    r.x = controlX;
    r.cx = controlCx;
    return r;
  }
  constexpr PrefRow LabelId(int id_) const {
    PrefRow r = *this;
    r.labelId = id_;
    return r;
  }
  constexpr PrefRow LabelWidth(int cx_) const {
    PrefRow r = *this;
    r.labelCx = cx_;
    return r;
  }
};

constexpr PrefRow Section(int id, std::string_view title, int info = 0) {
  return {.kind = RowKind::kSection, .text = title, .id = id, .info = info};
}
constexpr PrefRow Popup(std::string_view label, int trigger, int list, RowTexts rows, int visible = 0) {
  return {.kind = RowKind::kPopup, .text = label, .id = trigger, .listId = list, .rows = rows, .visible = visible};
}
constexpr PrefRow Field(std::string_view label, int id, int cx) {
  return {.kind = RowKind::kField, .text = label, .id = id, .cx = cx};
}
constexpr PrefRow Checks(int left, std::string_view leftText, int right = 0, std::string_view rightText = {}) {
  return {.kind = RowKind::kChecks, .text = leftText, .id = left, .right = right, .rightText = rightText};
}
constexpr PrefRow Zoom(std::string_view fov, int stars, int objects, int view) {
  return {.kind = RowKind::kZoom, .text = fov, .id = objects, .stars = stars, .view = view};
}
constexpr PrefRow Cells(std::span<const PrefCell> cells) { return {.kind = RowKind::kCells, .cells = cells}; }

struct PageSpec {
  int page;
  uint32_t formId;
  std::string_view title;
  int titleId, okId, prevId, nextId;  // 0: no such button
  std::span<const PrefRow> rows;
  int controlX = kControlX, controlW = kControlW;  // the popups' column
};

// The one layout routine: the title tab, each row on its line, then Ok, Prev
// and Next, handed to add in that order (the order the controls are made in).
template <typename Add>
constexpr void LayOutPage(const PageSpec& page, Add&& add) {
  add(PrefItem{K::kTitle, page.titleId, page.title, 0, 0, kTitleW, kTitleH});
  for (size_t n = 0; n < page.rows.size(); ++n) {
    const PrefRow& row = page.rows[n];
    const int line = static_cast<int>(n), y = Line(line);
    const int x = row.x != 0 ? row.x : page.controlX;
    const PrefItem label{K::kLabel, row.labelId, row.text, kLabelX, y, row.labelCx, kRowH};
    switch (row.kind) {
      case RowKind::kSection:
        add(PrefItem{K::kSection, row.id, row.text, kLabelX, y, kSectionW, kRowH});
        if (row.info != 0) add(PrefItem{K::kInfo, row.info, "Inf", kInfoX, y, kInfoSize, kInfoSize});
        break;
      case RowKind::kPopup:
        add(label);
        add(PrefItem{K::kPopup, row.id, "", x, y, row.cx != 0 ? row.cx : page.controlW, kRowH, row.listId, row.rows,
                     row.visible});
        break;
      case RowKind::kField:
        add(label);
        add(PrefItem{K::kField, row.id, "", x, y, row.cx, kRowH});
        break;
      case RowKind::kChecks:
        add(PrefItem{K::kCheck, row.id, row.text, kLeftCheckX, y, kCheckW, kRowH});
        if (row.right != 0) add(PrefItem{K::kCheck, row.right, row.rightText, kRightCheckX, y, kCheckW, kRowH});
        break;
      case RowKind::kZoom: {
        const int zoom = line - kFirstZoomLine;
        add(PrefItem{K::kLabel, kNo, row.text, kFovX, y, kFovW, kRowH});
        if (row.stars == 0)
          add(PrefItem{K::kLabel, kNo, "<5", kStarsX + 16, y, 40, kRowH});
        else
          add(PrefItem{K::kPopup, row.stars, "", kStarsX, y, kStarsW, kRowH, row.stars + 1,
                       kZoomStarRows[static_cast<size_t>(zoom - kFirstStarsZoom)]});
        add(PrefItem{K::kPopup, row.id, "", kObjectsX, y, kObjectsW, kRowH, row.id + 1,
                     kZoomObjectRows[static_cast<size_t>(zoom)]});
        add(PrefItem{K::kIconPopup, row.view, "", kViewX, y - 2, kViewW, kViewH, row.view + 1, {}, kZoomViewRows});
        break;
      }
      case RowKind::kCells:
        for (const PrefCell& cell : row.cells) add(PrefItem{cell.kind, cell.id, cell.text, cell.x, y, cell.cx, kRowH});
        break;
    }
  }
  add(PrefItem{K::kButton, page.okId, "Ok", kOkX, kButtonY, kButtonW, kButtonH});
  if (page.prevId != 0) add(PrefItem{K::kButton, page.prevId, "Prev", kPrevX, kButtonY, kButtonW, kButtonH});
  if (page.nextId != 0) add(PrefItem{K::kButton, page.nextId, "Next", kNextX, kButtonY, kButtonW, kButtonH});
}

constexpr size_t ItemCount(const PageSpec& page) {
  size_t n = 0;
  LayOutPage(page, [&n](const PrefItem&) { ++n; });
  return n;
}

template <const PageSpec& Page>
constexpr std::array<PrefItem, ItemCount(Page)> BuildItems() {
  std::array<PrefItem, ItemCount(Page)> items{};
  size_t n = 0;
  LayOutPage(Page, [&](const PrefItem& item) { items[n++] = item; });
  return items;
}

// ---- the pages, a line per row

// Line 3: the serial line's settings, filled in by the page.
constexpr PrefCell kSerialCells[] = {
    {K::kLabel, 1427, "", kLabelX, kLabelW}, {K::kLabel, 1495, "", kControlX, 24}, {K::kField, 1419, "", 126, 42},
    {K::kLabel, 1496, "", 170, 24},          {K::kField, 1420, "", 196, 40},
};

constexpr PrefRow kPage1Rows[] = {
    Section(138, "Interfaces", 1485),
    Popup("Scope Drive", 1409, 1410, kScopeDriveRows, 16),
    Popup("Connection", 1396, 1397, kConnectionRows),
    Cells(kSerialCells),
    Popup("Scope Port", 1407, 1408, {}),
    Popup("GPS Port", 1401, 1402, {}),
    Popup("Camera Port", 1428, 1429, {}),
    Section(139, "Computation", 1487),
    Popup("Correction", 1413, 1414, kCorrectionRows),
    Popup("Align Method", 1415, 1416, kAlignMethodRows),
    Popup("Horizon", 1417, 1418, kHorizonRows),
};

constexpr PrefRow kPage2Rows[] = {
    Section(138, "User Information", 1488),
    Popup("Experience", 1431, 1432, kExperienceRows),
    Popup("Age", 1433, 1434, kAgeRows),
    Popup("Vision", 1435, 1436, kVisionRows),
    Section(139, "Scope Information", 1489),
    Popup("Diameter", 1437, 1438, kDiameterRows, 12),
    Popup("F-Ratio", 1439, 1440, kFRatioRows),
    Popup("Mount Type", 1411, 1412, kMountTypeRows),
    Section(140, "Other", 1490),
    Popup("Max Selected items", 1441, 1442, kMaxSelectedRows).LabelWidth(kWideLabelW),
    Popup("Time Update", 1443, 1444, kTimeUpdateRows),
    Popup("Night Mode", 1445, 1446, kNightModeRows),
};

constexpr PrefRow kPage3Rows[] = {
    Section(138, "SkyChart Global Settings", 1469),
    Popup("Star Color", 1451, 1452, kStarColorRows),
    Popup("Background", 1453, 1454, kBackgroundRows),
    Popup("Line Color", 1455, 1456, kLineColorRows),
    Popup("Stars", 1457, 1458, kStarsShownRows),
    Popup("Card Catalog", 1472, 1473, kCardCatalogRows),
    Popup("Const. Lines", 1464, 1465, kConstLineStyleRows),
    Popup("Eyepiece", 1467, 1468, {}, 14),
    Popup("Chart Type", 1480, 1481, kChartTypeRows),
    Popup("Font Size", 1474, 1475, kFontSizeRows),
    Popup("Time Step", 1459, 1460, kTimeStepRows, 12),
    Popup("Cursor", 1398, 1399, kCursorRows).LabelId(148),
};

constexpr PrefCell kZoomHeadings[] = {
    {K::kLabel, kNo, "FOV", kFovX, kFovW},
    {K::kLabel, kNo, "Stars", kStarsX + 12, 50},
    {K::kLabel, kNo, "Objects", kObjectsX + 12, 56},
    {K::kLabel, kNo, "View", kViewX + 4, 40},
};

// Zoom levels 0..9: FOV, stars popup (0: fixed), objects popup, view icons.
constexpr PrefRow kPage4Rows[] = {
    Section(138, "SkyChart Zoom Settings", 1623),
    Cells(kZoomHeadings),
    Zoom("180\xC2\xB0", 0, 1660, 1662),
    Zoom("150\xC2\xB0", 0, 1658, 1664),
    Zoom("120\xC2\xB0", 0, 1656, 1666),
    Zoom("90\xC2\xB0", 0, 1652, 1668),
    Zoom("60\xC2\xB0", 0, 1654, 1670),
    Zoom("45\xC2\xB0", 1624, 1638, 1672),
    Zoom("30\xC2\xB0", 1626, 1640, 1674),
    Zoom("20\xC2\xB0", 1628, 1642, 1676),
    Zoom("10\xC2\xB0", 1630, 1644, 1678),
    Zoom("<10\xC2\xB0", 1632, 1646, 1680),
};

// Line 8: the Telrad check box, then its three circles' sizes in degrees.
constexpr PrefCell kTelradCells[] = {
    {K::kCheck, 1514, "Telrad", kLeftCheckX, kCheckW},
    {K::kField, 1532, "", 122, 24}, {K::kLabel, kNo, "\xC2\xB0", 147, 10},
    {K::kField, 1533, "", 160, 24}, {K::kLabel, kNo, "\xC2\xB0", 185, 10},
    {K::kField, 1534, "", 198, 24}, {K::kLabel, kNo, "\xC2\xB0", 223, 10},
};

constexpr PrefRow kPage5Rows[] = {
    Section(138, "SkyCharts Display Settings"),
    Checks(1510, "Const. Names", 1522, "FOV: Eyepiece"),
    Checks(1524, "Const. Lines", 1513, "FOV: CCD"),
    Checks(1512, "Obj. Names", 1530, "Alt/Az Grid"),
    Checks(1341, "Obj. Drilldown", 1516, "Hide Grid"),
    Checks(1515, "Stars Legend", 1508, "Hide ToolBar"),
    Checks(1511, "Stars Symbols", 1342, "Hide InfoBar"),
    Checks(1531, "Ecliptic", 1343, "Hide Compass"),
    Cells(kTelradCells),
    Section(139, "SkyCharts Scroll Settings"),
    Checks(1527, "More Stars", 1528, "More Objects"),
    Checks(1335, "Show Grid", 1336, "Stars as Pixel"),
};

constexpr PrefRow kPage6Rows[] = {
    Section(138, "Constants", 1492),
    Field("GRS Longitude", 1477, 60),
    // Wider, to the left, so that its longest row stays whole.
    Popup("DeltaT Formula", 1497, 1498, kDeltaTFormulaRows).At(92, 144),
    Field("Current DeltaT", 1478, 60),
    Section(139, "Output Formats", 1486),
    Popup("RA Format", 1403, 1404, kRaFormatRows),
    Popup("Dec Format", 1405, 1406, kDecFormatRows),
};

constexpr PageSpec kSpec1{1, 1400, "Preference 1/6", 8004, 1425, 0, 1426, kPage1Rows};
constexpr PageSpec kSpec2{2, 1430, "Preference 2/6", 8005, 1447, 1517, 1448, kPage2Rows, kWideControlX, kWideControlW};
constexpr PageSpec kSpec3{3, 1450, "Preference 3/6", 8006, 1463, 1518, 1466, kPage3Rows};
constexpr PageSpec kSpec4{4, 1620, "Preference 4/6", 8007, 1621, 1519, 1622, kPage4Rows};
constexpr PageSpec kSpec5{5, 1476, "Preference 5/6", 8008, 1479, 1520, 1338, kPage5Rows};
constexpr PageSpec kSpec6{6, 1337, "Preference 6/6", 8009, 1340, 1339, 0, kPage6Rows};

constexpr auto kItems1 = BuildItems<kSpec1>();
constexpr auto kItems2 = BuildItems<kSpec2>();
constexpr auto kItems3 = BuildItems<kSpec3>();
constexpr auto kItems4 = BuildItems<kSpec4>();
constexpr auto kItems5 = BuildItems<kSpec5>();
constexpr auto kItems6 = BuildItems<kSpec6>();

constexpr PrefPageLayout Layout(const PageSpec& s, std::span<const PrefItem> items) {
  return {s.page, s.formId, s.title, s.titleId, s.okId, s.prevId, s.nextId, items};
}

constexpr std::array<PrefPageLayout, 6> kPages = {{
    Layout(kSpec1, kItems1),
    Layout(kSpec2, kItems2),
    Layout(kSpec3, kItems3),
    Layout(kSpec4, kItems4),
    Layout(kSpec5, kItems5),
    Layout(kSpec6, kItems6),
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
