/*
 * Describes the sky chart form as a constant table of controls in dialog units and wraps it in one
 * template that is created on first use. Icons run along the top and down the right edge, with
 * three more at the bottom right. Icons that open a popup are static texts paired with a hidden
 * list right after them in the table; the others are push buttons.
 */
#include "resources/sky_chart_template.h"

#include <array>

#include "resources/ids.h"

namespace {

using plat::DialogItem;
namespace ctl = plat::ctl;

// Dialog units (a 20-pixel icon is 11 x 12 units). The icon buttons are sized
// to their bitmaps when the form sets them up; popup lists start hidden.
constexpr uint32_t kButton = ctl::kPushButton;
// Popup triggers are static controls, not buttons.
constexpr uint32_t kTrigger = ctl::kNoWrap;
constexpr uint32_t kList = ctl::kHidden | ctl::kBorder;
// For lists whose rows the form draws and counts itself. The view list spells out the same styles
// without the scroll bar.
constexpr uint32_t kDrawnList = kList | ctl::kOwnerDraw | ctl::kOwnerData | ctl::kVScroll;

// The size must match the rows: too many will not compile, but too few would leave blank items at
// the end. Lists mostly open under their trigger, as with 13 = 1 + 12. Near the right edge they
// are shifted to stay on the screen: the object list ends at 50 + 74 = 124, like its trigger at 77
// + 47, and the direction list ends at 126, where its trigger begins.
constexpr std::array<DialogItem, 30> kSkyChartItems{{
    {plat::kButtonClass, "", kCtlChartBack, kButton, 1, 1, 11, 12},
    {plat::kStaticClass, "", kCtlChartSettings, kTrigger, 13, 1, 11, 12},
    {plat::kListViewClass, "", kCtlChartSettingsList, kList, 13, 13, 70, 110},
    {plat::kStaticClass, "", kCtlChartZoom, kTrigger, 26, 1, 11, 12},
    {plat::kListViewClass, "", kCtlChartZoomList, kList, 26, 13, 30, 140},
    {plat::kStaticClass, "", kCtlChartScope, kTrigger, 39, 1, 11, 12},
    {plat::kListViewClass, "", kCtlChartScopeList, kList, 39, 13, 60, 90},
    {plat::kButtonClass, "", kCtlChartFinder, kButton, 52, 1, 11, 12},
    {plat::kStaticClass, "", kCtlChartType, kTrigger, 65, 1, 11, 12},
    {plat::kListViewClass, "", kCtlChartTypeList, kList, 65, 13, 50, 120},
    {plat::kStaticClass, "Obj", kCtlChartObjects, kTrigger, 77, 1, 47, 10},
    {plat::kListViewClass, "", kCtlChartObjectList, kDrawnList, 50, 13, 74, 170},
    {plat::kButtonClass, "", kCtlChartDisplay, kButton, 126, 12, 11, 12},
    {plat::kStaticClass, "", kCtlChartView, kTrigger, 126, 24, 11, 12},
    {plat::kListViewClass, "", kCtlChartViewList, kList | ctl::kOwnerDraw | ctl::kOwnerData, 112, 36, 25, 48},
    {plat::kButtonClass, "", kCtlChartNewLog, kButton, 126, 35, 11, 12},
    {plat::kButtonClass, "", kCtlChartNames, kButton, 126, 46, 11, 12},
    {plat::kButtonClass, "", kCtlChartDrilldown, kButton, 126, 57, 11, 12},
    {plat::kButtonClass, "", kCtlChartGrid, kButton, 126, 68, 11, 12},
    {plat::kButtonClass, "", kCtlChartTelrad, kButton, 126, 80, 11, 12},
    {plat::kButtonClass, "", kCtlChartTapInfo, kButton, 126, 91, 11, 12},
    {plat::kButtonClass, "", kCtlChartRecentre, kButton, 126, 102, 11, 12},
    {plat::kStaticClass, "", kCtlChartDirection, kTrigger, 126, 113, 11, 12},
    {plat::kListViewClass, "", kCtlChartDirectionList, kList, 108, 40, 18, 75},
    {plat::kButtonClass, "", kCtlChartInputRaDec, kButton, 126, 124, 11, 12},
    {plat::kButtonClass, "", kCtlChartInputAltAz, kButton, 126, 135, 11, 12},
    {plat::kButtonClass, "", kCtlChartGoto, kButton, 126, 146, 11, 12},
    {plat::kButtonClass, "", kCtlChartToolBar, kButton, 114, 172, 11, 12},
    {plat::kButtonClass, "", kCtlChartInfo, kButton, 102, 172, 11, 12},
    {plat::kButtonClass, "", kCtlChartTime, kButton, 126, 172, 11, 12},
}};

}  // namespace

// The table is a constant with static lifetime, so the template needs no item storage of its own
// beside it.
const plat::DialogTemplate& SkyChartTemplate() {
  static const plat::DialogTemplate t{static_cast<int>(kFormSkyChart), "SkyChart", plat::dlg::kFullScreen, 0, 0, 138,
                                      186, kSkyChartItems};
  return t;
}

void RegisterSkyChartTemplate() { plat::RegisterDialogTemplate(SkyChartTemplate()); }
