#include "resources/form_templates.h"

#include <array>

namespace {

using plat::DialogItem;
using plat::kButtonClass;
using plat::kStaticClass;
namespace ctl = plat::ctl;

// The board: the title tab, the help and clock buttons and the icon buttons.
// The icon buttons start hidden; the form shows them once it has drawn itself.
// The summary's ten lines run from y = 114 to 241 pixels between the board's
// columns: the clock sits left of its time lines (below the site line) and the
// bottom row below the last line, so no button covers a line.
constexpr uint32_t kIcon = ctl::kPushButton | ctl::kHidden;

constexpr std::array kMainMenuItems = {
    DialogItem{kStaticClass, "", 8001, ctl::kNoWrap, 0, 0, 85, 10},
    DialogItem{kButtonClass, "Inf", 5089, ctl::kPushButton, 124, 1, 10, 10},
    DialogItem{kButtonClass, "", 5146, kIcon, 39, 79, 10, 10},
    DialogItem{kButtonClass, "Planet", 5023, kIcon, 1, 39, 17, 17},
    DialogItem{kButtonClass, "Galaxy", 5024, kIcon, 24, 39, 17, 17},
    DialogItem{kButtonClass, "Nebula", 5025, kIcon, 47, 39, 17, 17},
    DialogItem{kButtonClass, "Cluster", 5027, kIcon, 70, 39, 17, 17},
    DialogItem{kButtonClass, "Comet", 5018, kIcon, 93, 39, 17, 17},
    DialogItem{kButtonClass, "Bright", 5028, kIcon, 115, 39, 17, 17},
    DialogItem{kButtonClass, "Moon", 5081, kIcon, 115, 59, 17, 17},
    DialogItem{kButtonClass, "Jup", 5051, kIcon, 115, 79, 17, 17},
    DialogItem{kButtonClass, "Sat", 5052, kIcon, 115, 99, 17, 17},
    DialogItem{kButtonClass, "Plan", 5050, kIcon, 115, 119, 17, 17},
    DialogItem{kButtonClass, "Sky", 5080, kIcon, 1, 59, 17, 17},
    DialogItem{kButtonClass, "Log", 5053, kIcon, 1, 79, 17, 17},
    DialogItem{kButtonClass, "Scope", 5054, kIcon, 1, 99, 17, 17},
    DialogItem{kButtonClass, "Camera", 5115, kIcon, 1, 119, 17, 17},
    DialogItem{kButtonClass, "Find", 5049, kIcon, 1, 150, 17, 17},
    DialogItem{kButtonClass, "UObj", 5111, kIcon, 47, 150, 17, 17},
    DialogItem{kButtonClass, "NT", 5060, kIcon, 70, 150, 17, 17},
    DialogItem{kButtonClass, "M", 5058, kIcon, 93, 150, 17, 17},
    DialogItem{kButtonClass, "C", 5059, kIcon, 115, 150, 17, 17},
};

}  // namespace

const plat::DialogTemplate& MainMenuFormTemplate() {
  static const plat::DialogTemplate t{kMainMenuFormTemplateId, "Orvinelle Menu", plat::dlg::kFullScreen, 0, 0, 138,
                                      186, kMainMenuItems};
  return t;
}

void RegisterFormTemplates() { plat::RegisterDialogTemplate(MainMenuFormTemplate()); }
