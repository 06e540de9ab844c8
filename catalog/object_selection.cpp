#include "catalog/object_selection.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "catalog/selection_list.h"
#include "catalog/object_files.h"
#include "catalog/user_catalog.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "compute/calendar.h"
#include "platform/color.h"
#include "platform/core/info.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "resources/ids.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/forms.h"

namespace {

ChartTargetSetter chartTargetSetter = nullptr;

constexpr std::string_view kNoticeFirstLine = "Please wait, selecting";

// The criteria's magnitude row by which comets are judged: the telescope's limit.
constexpr int16_t kScopeLimitRow = 2;

void DrawNoticeLine(std::string_view text, int x, int y) {
  DrawChars(text.data(), static_cast<int>(text.size()), x, y);
}

// A black box over the middle of the board, 140 x 60 design pixels, with two
// lines in the board's text colour.
void DrawSelectionNotice(int classFilter, int catalogCode) {
  int screenWidth = 0;
  GetScreenSize(&screenWidth, nullptr);
  const Rect box{(screenWidth - ScaledX(140)) / 2, ScaledY(102) + ScaledY(24), ScaledX(140), ScaledY(60)};
  DrawColoursScope colours(BoardTextColor(), plat::kBlack);
  FillRectangle(&box, 0);
  DrawNoticeLine(kNoticeFirstLine, box.x + ScaledX(10), box.y + ScaledY(5));
  DrawNoticeLine(SelectionNoticeLine(classFilter, catalogCode), box.x + ScaledX(10), box.y + ScaledY(13) + ScaledY(5));
}

}  // namespace

void SetChartTargetSetter(ChartTargetSetter setter) { chartTargetSetter = setter; }

const char* SelectionNoticeLine(int classFilter, int catalogCode) {
  switch (classFilter) {
    case 0:
      switch (catalogCode) {
        case kCatCaldwell: return "visible Caldwells.";
        case kCatComet: return "visible comets.";
        case kCatHerschel: return "visible Herschels.";
        case kCatMessier: return "visible Messiers.";
        case kCatBestNgc: return "visible best SAC Objects.";
        case kCatBrightStars: return "visible bright stars.";
        case kCatUser: return "visible personal objects.";
        default: return "all visible objects.";
      }
    case 1: return "visible Globular Clusters.";
    case 3: return "visible Galaxies.";
    case 4: return "visible Nebulae.";
    case 6: return "visible Multiple Stars.";
    case 7: return "visible Planets.";
    default: return kNoticeFirstLine.data();
  }
}

void SelectChartObjects(int classFilter, int catalogCode, int typeIndex) {
  PresetSelectionCriteria(classFilter, catalogCode, typeIndex);
  // No old entry may count as a duplicate while the list is rebuilt.
  const size_t capacity = static_cast<size_t>(std::max(GetCatalogCapacity(), 0));
  for (size_t i = 0; i < capacity && i < SelectionList.entries.size(); ++i)
    SelectionList.entries[i].SetObjectNumber(-1);
  SelectionCriteria.MagnitudeRow = catalogCode == kCatComet ? kScopeLimitRow : 0;
  SelectionList.shownCount = 0;
  BuildSelectionList();
  // Objects found, shown by the filter or not: the first is the target.
  if (SelectionList.entryCount > 0 && !SelectionList.entries.empty() && chartTargetSetter) {
    ObjectRecord first{};
    first.Ra = SelectionList.entries[0].Ra();
    first.Dec = SelectionList.entries[0].Dec();
    chartTargetSetter(&first, CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute);
  }
}

int SelectObjectsCount(int classFilter, int catalogCode, int typeIndex) {
  const int32_t index = SelectionList.currentRow;
  PresetSelectionCriteria(classFilter, catalogCode, typeIndex);
  if (catalogCode == kCatComet) SelectionCriteria.MagnitudeRow = kScopeLimitRow;
  // The build goes on after the last entry, not after the rows a filter
  // shows: it would write over the entries that follow them.
  SelectionList.shownCount = std::max(SelectionList.entryCount, 0);
  const int n = BuildSelectionList();
  SelectionList.currentRow = index;
  return n;
}

void SelectVisibleObjects(int classFilter, int catalogCode, int typeIndex) {
  if (ObserverSite.Latitude == 0.0f && ObserverSite.Longitude == 0.0f) {
    ShowInfo("Please set your location first!", "");
    return;
  }
  // Without a catalogue of one's own there is nothing to choose: tonight's
  // list stays as it was.
  const int faultsTold = UserCatalogFaultsTold();
  if (catalogCode == kCatUser && typeIndex == 0 && UserObjectCount() < 1) {
    TellNoUserObjects(faultsTold);
    return;
  }
  // The selections run from the main menu, whose clock button stands over the notice.
  if (OpenFormWindow) {
    if (const plat::WindowId date = plat::FindChild(OpenFormWindow, kCtlMainMenuDate)) plat::ShowWindow(date, false);
  }
  SelectionList.classFilter = 0;
  DrawSelectionNotice(classFilter, catalogCode);
  SelectChartObjects(classFilter, catalogCode, typeIndex);
  GotoForm(kFormSkyChart);
}

void SelectionTakesDate(int year, int month, int day, int hour, int minute, int /*second*/) {
  SelectionCriteria.Year = static_cast<int16_t>(year);
  SelectionCriteria.Month = static_cast<int16_t>(month);
  SelectionCriteria.Day = static_cast<int16_t>(day);
  SelectionCriteria.Hour = static_cast<int16_t>(hour);
  SelectionCriteria.Minute = static_cast<int16_t>(minute);
}
