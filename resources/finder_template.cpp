#include "resources/finder_template.h"

#include <vector>

#include "resources/ids.h"

namespace {

using plat::DialogItem;
namespace ctl = plat::ctl;

struct FinderBuilt {
  std::vector<DialogItem> items;
  plat::DialogTemplate t;
};

// Positions in dialog units of the 138 x 180 template: the two popups (or
// the number field) along the top, the keypad in three columns on the left,
// the rating and the camera on the right; the panel is drawn right of the
// keypad and, on tall screens, the description below it.
const FinderBuilt& FinderBuiltTemplate() {
  static FinderBuilt b = [] {
    FinderBuilt d;
    auto add = [&d](std::string_view cls, std::string_view text, int id, uint32_t style, int x, int y, int cx,
                    int cy) { d.items.push_back({cls, text, id, style, x, y, cx, cy}); };
    const uint32_t h = ctl::kHidden;
    add(plat::kStaticClass, "", kCtlFinderTitle, ctl::kNoWrap, 0, 0, 45, 10);
    add(plat::kButtonClass, "", kCtlFinderHelp, ctl::kPushButton, 124, 1, 10, 10);
    add(plat::kStaticClass, "", kCtlFinderCatalog, ctl::kNoWrap, 0, 16, 63, 11);
    // Both lists scroll: 17 rows shown of up to several hundred.
    add(plat::kListViewClass, "", kCtlFinderCatalogList, h | ctl::kBorder | ctl::kVScroll, 5, 16, 70, 10);
    add(plat::kStaticClass, "", kCtlFinderObject, ctl::kNoWrap, 63, 16, 73, 10);
    add(plat::kListViewClass, "", kCtlFinderObjectList,
        h | ctl::kBorder | ctl::kOwnerDraw | ctl::kOwnerData | ctl::kVScroll, 63, 16, 80, 10);
    add(plat::kStaticClass, "", kCtlFinderNumber, ctl::kNoWrap | h, 63, 16, 73, 10);
    add(plat::kButtonClass, "", kCtlFinderCamera, ctl::kPushButton | h, 125, 30, 10, 10);
    add(plat::kButtonClass, "", kCtlFinderDescription, ctl::kPushButton | h, 125, 30, 10, 10);
    static constexpr const char* kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int i = 0; i < 9; ++i)
      add(plat::kButtonClass, kDigits[i], kCtlFinderDigit0 + 1 + i, ctl::kPushButton, 1 + 22 * (i % 3),
          28 + 22 * (i / 3), 20, 20);
    add(plat::kButtonClass, "Goto", kCtlFinderGoto, ctl::kPushButton, 1, 94, 20, 20);
    add(plat::kButtonClass, "0", kCtlFinderDigit0, ctl::kPushButton, 23, 94, 20, 20);
    add(plat::kButtonClass, "Find", kCtlFinderFind, ctl::kPushButton, 45, 94, 20, 20);
    add(plat::kButtonClass, "Ok", kCtlFinderOk, ctl::kPushButton, 1, 116, 20, 20);
    add(plat::kButtonClass, "Sky", kCtlFinderSky, ctl::kPushButton, 23, 116, 20, 20);
    add(plat::kButtonClass, "Clear", kCtlFinderClear, ctl::kPushButton, 45, 116, 20, 20);
    add(plat::kButtonClass, "", kCtlFinderRating, ctl::kPushButton, 88, 26, 31, 15);
    d.t = {static_cast<int>(kFormFinder), "FinderAssistant", plat::dlg::kFullScreen, 0, 0, 138, 180, d.items};
    return d;
  }();
  return b;
}

}  // namespace

const plat::DialogTemplate& FinderTemplate() { return FinderBuiltTemplate().t; }

void RegisterFinderTemplate() { plat::RegisterDialogTemplate(FinderTemplate()); }
