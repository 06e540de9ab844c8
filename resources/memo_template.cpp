#include "resources/memo_template.h"

#include <string_view>
#include <vector>

#include "resources/design_units.h"
#include "resources/ids.h"

namespace {
using plat::DialogItem;
namespace ctl = plat::ctl;

DialogItem Item(std::string_view cls, std::string_view text, int id, uint32_t style, int x, int y, int cx, int cy) {
  return {cls, text, id, style, DesignUnitsX(x), DesignUnitsY(y), DesignUnitsX(cx), DesignUnitsY(cy)};
}

struct MemoBuilt {
  std::vector<DialogItem> items;
  plat::DialogTemplate t;
};

// The title tab, the memo names in one column of owner-drawn rows (none
// chosen at opening), "Ok" at the left and "Import" at the right under it,
// placed on the 240 x 320 design screen like the other forms.
const MemoBuilt& MemoBuiltTemplate() {
  static MemoBuilt b = [] {
    MemoBuilt d;
    auto& v = d.items;
    v.push_back(Item(plat::kStaticClass, "", kCtlMemoTitle, ctl::kNoWrap, 0, 0, 80, 16));
    v.push_back(Item(plat::kListViewClass, "", kCtlMemoList,
                     ctl::kBorder | ctl::kVScroll | ctl::kOwnerDraw | ctl::kOwnerData, 0, 26, 240, 270));
    v.push_back(Item(plat::kButtonClass, "Ok", kCtlMemoOk, ctl::kPushButton, 4, 300, 40, 16));
    v.push_back(Item(plat::kButtonClass, "Import", kCtlMemoImport, ctl::kPushButton, 188, 300, 48, 16));
    d.t = {kDialogImportMemo, "Import Memo File", plat::dlg::kFullScreen, 0, 0, 138, 180, d.items};
    return d;
  }();
  return b;
}

}  // namespace

const plat::DialogTemplate& ImportMemoTemplate() { return MemoBuiltTemplate().t; }

void RegisterImportMemoTemplate() { plat::RegisterDialogTemplate(ImportMemoTemplate()); }
