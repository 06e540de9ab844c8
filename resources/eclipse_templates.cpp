#include "resources/eclipse_templates.h"

#include <vector>

#include "resources/ids.h"

namespace {

using plat::DialogItem;
namespace ctl = plat::ctl;

struct Built {
  std::vector<DialogItem> items;
  plat::DialogTemplate t;
};

// Places in dialog units; the views show and hide the controls.
const Built& EclipseTemplate() {
  static Built b = [] {
    Built d;
    auto& v = d.items;
    const auto item = [&](std::string_view cls, std::string_view text, int id, uint32_t style, int x, int y, int cx,
                          int cy) { v.push_back({cls, text, id, style, x, y, cx, cy}); };
    const uint32_t hidden = ctl::kHidden;
    item(plat::kStaticClass, "", kCtlEclipseTitle, ctl::kNoWrap, 0, 0, 45, 9);
    item(plat::kStaticClass, "", kCtlEclipseView, ctl::kNoWrap, 70, 1, 40, 10);
    item(plat::kListViewClass, "", kCtlEclipseViewList, hidden | ctl::kBorder, 70, 10, 60, 6);
    item(plat::kButtonClass, "", kCtlEclipseHelp, ctl::kPushButton, 124, 1, 10, 10);
    item(plat::kListViewClass, "", kCtlEclipseList,
         hidden | ctl::kBorder | ctl::kOwnerDraw | ctl::kOwnerData | ctl::kVScroll, 0, 14, 137, 71);
    item(plat::kStaticClass, "Time", kCtlEclipseTimeLabel, hidden | ctl::kNoWrap, 2, 15, 25, 10);
    item(plat::kStaticClass, "", kCtlEclipseTime, hidden | ctl::kNoWrap, 32, 15, 32, 10);
    item(plat::kButtonClass, "Set", kCtlEclipseSetTime, hidden | ctl::kPushButton, 116, 15, 20, 10);
    item(plat::kStaticClass, "Location", kCtlEclipsePlaceLabel, hidden | ctl::kNoWrap, 1, 25, 30, 10);
    item(plat::kStaticClass, "", kCtlEclipseLongitude, hidden | ctl::kNoWrap, 32, 25, 40, 10);
    item(plat::kStaticClass, "", kCtlEclipseLatitude, hidden | ctl::kNoWrap, 76, 25, 40, 10);
    item(plat::kButtonClass, "Set", kCtlEclipseSetPlace, hidden | ctl::kPushButton, 116, 25, 20, 10);
    item(plat::kButtonClass, "", kCtlEclipseBack, ctl::kPushButton, 2, 171, 10, 10);
    item(plat::kButtonClass, "", kCtlEclipseToInfo, ctl::kPushButton, 16, 171, 10, 10);
    item(plat::kButtonClass, "", kCtlEclipseToList, ctl::kPushButton, 16, 171, 10, 10);
    item(plat::kButtonClass, "", kCtlEclipseMapToInfo, ctl::kPushButton, 30, 171, 10, 10);
    item(plat::kButtonClass, "", kCtlEclipseToMap, ctl::kPushButton, 30, 171, 26, 10);
    item(plat::kStaticClass, "", kCtlEclipseYear, ctl::kNoWrap, 108, 171, 18, 10);
    item(plat::kButtonClass, "", kCtlEclipseClock, ctl::kPushButton, 126, 171, 10, 10);
    d.t = {static_cast<int>(kFormEclipseAssistant), "EclipseAssistant", plat::dlg::kFullScreen, 0, 0, 138, 180, v};
    return d;
  }();
  return b;
}

}  // namespace

const plat::DialogTemplate& EclipseFormTemplate() { return EclipseTemplate().t; }

void RegisterEclipseTemplates() { plat::RegisterDialogTemplate(EclipseFormTemplate()); }
