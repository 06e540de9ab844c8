#include "resources/list_manager_template.h"

#include <string_view>
#include <vector>

#include "resources/design_units.h"
#include "resources/ids.h"

namespace {

using plat::DialogItem;
namespace ctl = plat::ctl;

struct ListManagerBuilt {
  std::vector<DialogItem> items;
  plat::DialogTemplate t;
};

// On the 240 x 320 design screen: the mode popup under the title, the name
// and date rows (or, for user catalogues, the hint in their place), the file
// names filling the middle and the four buttons along the bottom. The list
// and the buttons stay hidden until the first paint has placed them.
const ListManagerBuilt& ListManagerBuiltTemplate() {
  static ListManagerBuilt b = [] {
    ListManagerBuilt d;
    auto add = [&d](std::string_view cls, std::string_view text, int id, uint32_t style, int x, int y, int cx,
                    int cy) { d.items.push_back({cls, text, id, style, DesignUnitsX(x), DesignUnitsY(y), DesignUnitsX(cx), DesignUnitsY(cy)}); };
    const uint32_t h = ctl::kHidden;
    add(plat::kStaticClass, "", kCtlListManagerTitle, ctl::kNoWrap, 0, 0, 96, 16);
    add(plat::kButtonClass, "", kCtlListManagerHelp, ctl::kPushButton, 218, 2, 20, 20);
    add(plat::kStaticClass, "", kCtlListManagerMode, ctl::kNoWrap, 4, 27, 120, 16);
    add(plat::kListViewClass, "", kCtlListManagerModeList, h | ctl::kBorder, 4, 43, 120, 34);
    add(plat::kStaticClass, "Name", kCtlListManagerNameLabel, ctl::kNoWrap, 4, 47, 36, 16);
    add(plat::kStaticClass, ":", kCtlListManagerNameColon, ctl::kNoWrap, 40, 47, 8, 16);
    add(plat::kStaticClass, "", kCtlListManagerName, ctl::kNoWrap, 48, 47, 188, 16);
    add(plat::kStaticClass, "Date", kCtlListManagerDateLabel, ctl::kNoWrap, 4, 66, 36, 16);
    add(plat::kStaticClass, ":", kCtlListManagerDateColon, ctl::kNoWrap, 40, 66, 8, 16);
    add(plat::kStaticClass, "", kCtlListManagerDate, ctl::kNoWrap, 48, 66, 84, 16);
    add(plat::kStaticClass, "", kCtlListManagerTime, ctl::kNoWrap, 140, 66, 48, 16);
    add(plat::kStaticClass, "Select your custom catalog, then press the load button.", kCtlListManagerHint, h, 4, 47,
        232, 34);
    add(plat::kListViewClass, "", kCtlListManagerFiles,
        h | ctl::kBorder | ctl::kVScroll | ctl::kOwnerDraw | ctl::kOwnerData, 0, 86, 240, 208);
    add(plat::kButtonClass, "", kCtlListManagerBack, ctl::kPushButton | h, 4, 298, 20, 20);
    add(plat::kButtonClass, "", kCtlListManagerLoad, ctl::kPushButton | h, 34, 298, 20, 20);
    add(plat::kButtonClass, "", kCtlListManagerSave, ctl::kPushButton | h, 64, 298, 20, 20);
    add(plat::kButtonClass, "", kCtlListManagerDelete, ctl::kPushButton | h, 216, 298, 20, 20);
    d.t = {static_cast<int>(kFormListManager), "ListManager", plat::dlg::kFullScreen, 0, 0, 138, 180, d.items};
    return d;
  }();
  return b;
}

}  // namespace

const plat::DialogTemplate& ListManagerTemplate() { return ListManagerBuiltTemplate().t; }

void RegisterListManagerTemplate() { plat::RegisterDialogTemplate(ListManagerTemplate()); }
