#include "resources/modal_dialog_templates.h"

#include <array>

namespace {

using plat::DialogItem;
using plat::kButtonClass;
using plat::kEditClass;
using plat::kStaticClass;
namespace ctl = plat::ctl;

constexpr int kNoId = 0xFFFF;  // texts that nothing addresses

constexpr std::array kEditFieldItems = {
    DialogItem{kStaticClass, "", 136, ctl::kNoWrap, 5, 4, 36, 10},
    DialogItem{kEditClass, "", 137, ctl::kMultiLine | ctl::kBorder | ctl::kTabStop, 44, 4, 87, 21},
    DialogItem{kButtonClass, "OK", 1, ctl::kDefPushButton | ctl::kTabStop, 5, 27, 30, 10},
    DialogItem{kButtonClass, "Cancel", 2, ctl::kPushButton | ctl::kTabStop, 101, 27, 30, 10},
};

constexpr std::array kNightModeItems = {
    DialogItem{kStaticClass, "", 141, ctl::kNoWrap, 0, 0, 50, 10},
    DialogItem{kStaticClass, "Default Windows Colors:", kNoId, ctl::kNoWrap, 2, 17, 79, 10},
    DialogItem{kButtonClass, "2003", 142, ctl::kPushButton, 83, 17, 25, 10},
    DialogItem{kButtonClass, "2005", 143, ctl::kPushButton, 109, 17, 25, 10},
    DialogItem{kStaticClass, "", 136, ctl::kNoWrap, 2, 27, 120, 10},
    DialogItem{kButtonClass, "OK", 1, ctl::kDefPushButton, 2, 38, 25, 10},
    DialogItem{kButtonClass, "Off", 2, ctl::kPushButton, 35, 38, 25, 10},
    DialogItem{kButtonClass, "1", 138, ctl::kPushButton, 75, 38, 15, 10},
    DialogItem{kButtonClass, "2", 139, ctl::kPushButton, 95, 38, 15, 10},
    DialogItem{kButtonClass, "3", 140, ctl::kPushButton, 115, 38, 15, 10},
};

constexpr std::array kPositionInputItems = {
    DialogItem{kStaticClass, "", 8016, ctl::kNoWrap, 0, 0, 45, 10},
    DialogItem{kStaticClass, "Name", kNoId, ctl::kNoWrap, 5, 15, 28, 10},
    DialogItem{kStaticClass, ":", kNoId, ctl::kNoWrap, 35, 15, 4, 10},
    DialogItem{kEditClass, "", 2957, ctl::kBorder | ctl::kTabStop, 40, 15, 60, 12},
    DialogItem{kStaticClass, "RA", 2951, ctl::kNoWrap, 5, 26, 28, 10},
    DialogItem{kStaticClass, ":", kNoId, ctl::kNoWrap, 35, 26, 4, 10},
    DialogItem{kEditClass, "", 2952, ctl::kBorder | ctl::kTabStop, 40, 26, 40, 12},
    DialogItem{kStaticClass, "Dec", 2953, ctl::kNoWrap, 5, 37, 28, 10},
    DialogItem{kStaticClass, ":", kNoId, ctl::kNoWrap, 35, 37, 4, 10},
    DialogItem{kEditClass, "", 2954, ctl::kBorder | ctl::kTabStop, 40, 37, 45, 12},
    DialogItem{kButtonClass, "Ok", 2955, ctl::kPushButton | ctl::kTabStop, 2, 48, 30, 10},
    DialogItem{kButtonClass, "Cancel", 2956, ctl::kPushButton | ctl::kTabStop, 104, 48, 30, 10},
};

}  // namespace

const plat::DialogTemplate& EditFieldDialogTemplate() {
  static const plat::DialogTemplate t{kEditFieldDialogId, "", 0, 0, 0, 138, 100, kEditFieldItems};
  return t;
}

const plat::DialogTemplate& NightModeDialogTemplate() {
  static const plat::DialogTemplate t{kNightModeDialogId, "", 0, 0, 0, 138, 70, kNightModeItems};
  return t;
}

const plat::DialogTemplate& PositionInputDialogTemplate() {
  static const plat::DialogTemplate t{kPositionInputDialogId, "", 0, 0, 0, 138, 62, kPositionInputItems};
  return t;
}

void RegisterModalDialogTemplates() {
  plat::RegisterDialogTemplate(EditFieldDialogTemplate());
  plat::RegisterDialogTemplate(NightModeDialogTemplate());
  plat::RegisterDialogTemplate(PositionInputDialogTemplate());
}
