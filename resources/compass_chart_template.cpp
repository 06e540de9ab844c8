#include "resources/compass_chart_template.h"

#include <cmath>
#include <vector>

#include "resources/ids.h"

namespace {

using plat::DialogItem;
namespace ctl = plat::ctl;

struct CompassChartBuilt {
  std::vector<DialogItem> items;
  plat::DialogTemplate t;
};

// Dialog units of the 138 x 180 template: the object popup and help along
// the top; back, finder, information, chart and picture buttons, the date
// and time fields and the clock along the bottom. The picture button starts
// hidden: it shows only when the object has a picture.
const CompassChartBuilt& Template() {
  static CompassChartBuilt b = [] {
    CompassChartBuilt d;
    // The design's 180 rows of units span 320 pixels; this system's units are
    // 13/8 pixels high, so rows and heights are converted to reach the bottom.
    auto rows = [](int units) { return static_cast<int>(std::lround(units * 320.0 / 180.0 * 8.0 / 13.0)); };
    auto add = [&d, rows](std::string_view cls, int id, uint32_t style, int x, int y, int cx, int cy) {
      d.items.push_back({cls, "", id, style, x, rows(y), cx, rows(cy)});
    };
    const uint32_t button = ctl::kPushButton;
    add(plat::kStaticClass, kCtlCompassTitle, ctl::kNoWrap, 0, 0, 56, 10);
    add(plat::kStaticClass, kCtlCompassObject, ctl::kNoWrap, 56, 1, 68, 11);
    add(plat::kListViewClass, kCtlCompassObjectList, ctl::kHidden | ctl::kBorder | ctl::kOwnerDraw | ctl::kOwnerData,
        54, 2, 70, 10);
    add(plat::kButtonClass, kCtlCompassHelp, button, 124, 1, 10, 10);
    add(plat::kButtonClass, kCtlCompassBack, button, 2, 169, 11, 12);
    add(plat::kButtonClass, kCtlCompassFinder, button, 14, 169, 11, 12);
    add(plat::kButtonClass, kCtlCompassInfo, button, 26, 169, 11, 12);
    add(plat::kButtonClass, kCtlCompassChart, button, 38, 169, 11, 12);
    add(plat::kButtonClass, kCtlCompassPicture, button | ctl::kHidden, 50, 169, 11, 12);
    add(plat::kStaticClass, kCtlCompassDate, ctl::kNoWrap, 64, 171, 38, 12);
    add(plat::kStaticClass, kCtlCompassTime, ctl::kNoWrap, 104, 171, 18, 12);
    add(plat::kButtonClass, kCtlCompassNow, button, 124, 169, 11, 12);
    d.t = {static_cast<int>(kFormCompassChart), "CompassChart", plat::dlg::kFullScreen, 0, 0, 138, rows(180), d.items};
    return d;
  }();
  return b;
}

}  // namespace

const plat::DialogTemplate& CompassChartTemplate() { return Template().t; }

void RegisterCompassChartTemplate() { plat::RegisterDialogTemplate(CompassChartTemplate()); }
