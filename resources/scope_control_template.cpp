#include "resources/scope_control_template.h"

#include <array>

#include "resources/ids.h"

namespace {

using plat::DialogItem;
namespace ctl = plat::ctl;

// Dialog units. Everything but the title starts hidden: the layout shows what
// the selected drive uses.
constexpr uint32_t kHidden = ctl::kHidden;
constexpr std::array<DialogItem, 8> kItems{{
    {plat::kStaticClass, "", kCtlScopeTitle, ctl::kNoWrap, 0, 0, 45, 10},
    {plat::kButtonClass, "Ok", kCtlScopeOk, ctl::kPushButton | kHidden, 3, 170, 30, 10},
    {plat::kButtonClass, "Stop", kCtlScopeStop, ctl::kPushButton | kHidden, 36, 170, 30, 10},
    // The rate popup's widest row ("Center") ends inside the screen.
    {plat::kStaticClass, "Slew", kCtlScopeSlewLabel, ctl::kNoWrap | kHidden, 78, 170, 19, 10},
    {plat::kStaticClass, "", kCtlScopeRate, ctl::kNoWrap | kHidden, 98, 170, 39, 10},
    {plat::kListViewClass, "", kCtlScopeRateList, kHidden | ctl::kBorder, 75, 170, 60, 10},
    {plat::kStaticClass, "", kCtlScopeRefresh, ctl::kNoWrap | kHidden, 70, 15, 50, 10},
    {plat::kListViewClass, "", kCtlScopeRefreshList, kHidden | ctl::kBorder, 70, 15, 60, 10},
}};

}  // namespace

const plat::DialogTemplate& ScopeControlTemplate() {
  static const plat::DialogTemplate t{static_cast<int>(kFormScopeControl), "ScopeControl", plat::dlg::kFullScreen,
                                      0, 0, 138, 186, kItems};
  return t;
}

void RegisterScopeControlTemplate() { plat::RegisterDialogTemplate(ScopeControlTemplate()); }
