/*
 * Describes the three small modal dialogs, for editing a field, choosing the night mode and
 * entering a position, and registers them by id. Each dialog is a constant item array wrapped in a
 * template that is created on first use. Unlike the full-screen forms, these templates have style
 * 0 and heights that suit their few rows. Texts that change at run time start empty or with a
 * default and have an id of their own, while fixed texts share kModalDialogNoId.
 */
#include "resources/modal_dialog_templates.h"

#include <array>

#include "resources/ids.h"

namespace {

using plat::DialogItem;
using plat::kButtonClass;
using plat::kEditClass;
using plat::kStaticClass;
namespace ctl = plat::ctl;

// Several items carry this id, four of them in the position dialog alone, so a lookup by it cannot
// single one out. A text that must change at run time needs its own id.
constexpr int kModalDialogNoId = 0xFFFF;  // texts that nothing addresses

// The array length is deduced from the list, so an item can be added without adjusting a count.
// Buttons 1 and 2 are the window system's own OK and Cancel.
constexpr std::array kEditFieldItems = {
    DialogItem{kStaticClass, "", kCtlEditFieldLabel, ctl::kNoWrap, 5, 4, 36, 10},
    DialogItem{kEditClass, "", kCtlEditFieldText, ctl::kMultiLine | ctl::kBorder | ctl::kTabStop, 44, 4, 87, 21},
    DialogItem{kButtonClass, "OK", 1, ctl::kDefPushButton | ctl::kTabStop, 5, 27, 30, 10},
    DialogItem{kButtonClass, "Cancel", 2, ctl::kPushButton | ctl::kTabStop, 101, 27, 30, 10},
};

// There is no Cancel button here: closing with Escape arrives as id 2, which is why "Off" needs an
// id of its own. None of these controls is a tab stop, unlike the edit boxes and buttons of the
// other two dialogs.
constexpr std::array kNightModeItems = {
    DialogItem{kStaticClass, "", kCtlNightModeTitle, ctl::kNoWrap, 0, 0, 50, 10},
    // The two day palettes of the controls, named by their buttons' faces;
    // either one also turns night mode off.
    DialogItem{kStaticClass, "Day colors:", kModalDialogNoId, ctl::kNoWrap, 2, 17, 79, 10},
    DialogItem{kButtonClass, "Beige", kCtlNightModeColors2003, ctl::kPushButton, 83, 17, 25, 10},
    DialogItem{kButtonClass, "Blue", kCtlNightModeColors2005, ctl::kPushButton, 109, 17, 25, 10},
    DialogItem{kStaticClass, "", kCtlNightModeCurrent, ctl::kNoWrap, 2, 27, 120, 10},
    DialogItem{kButtonClass, "OK", 1, ctl::kDefPushButton, 2, 38, 25, 10},
    DialogItem{kButtonClass, "Off", kCtlNightModeOff, ctl::kPushButton, 35, 38, 25, 10},
    DialogItem{kButtonClass, "1", kCtlNightModeDark, ctl::kPushButton, 75, 38, 15, 10},
    DialogItem{kButtonClass, "2", kCtlNightModeMedium, ctl::kPushButton, 95, 38, 15, 10},
    DialogItem{kButtonClass, "3", kCtlNightModeBright, ctl::kPushButton, 115, 38, 15, 10},
};

// "RA" and "Dec" are only the starting labels. They have their own ids because horizontal input
// shows "Az" and "Alt" in their place. The buttons here use 2955 and 2956 and not 1 and 2, so the
// dialog's handler must answer those ids as well as the window system's Cancel.
constexpr std::array kPositionInputItems = {
    DialogItem{kStaticClass, "", kCtlPositionTitle, ctl::kNoWrap, 0, 0, 45, 10},
    DialogItem{kStaticClass, "Name", kModalDialogNoId, ctl::kNoWrap, 5, 15, 28, 10},
    DialogItem{kStaticClass, ":", kModalDialogNoId, ctl::kNoWrap, 35, 15, 4, 10},
    DialogItem{kEditClass, "", kCtlPositionName, ctl::kBorder | ctl::kTabStop, 40, 15, 60, 12},
    DialogItem{kStaticClass, "RA", kCtlPositionFirstLabel, ctl::kNoWrap, 5, 26, 28, 10},
    DialogItem{kStaticClass, ":", kModalDialogNoId, ctl::kNoWrap, 35, 26, 4, 10},
    DialogItem{kEditClass, "", kCtlPositionFirst, ctl::kBorder | ctl::kTabStop, 40, 26, 40, 12},
    DialogItem{kStaticClass, "Dec", kCtlPositionSecondLabel, ctl::kNoWrap, 5, 37, 28, 10},
    DialogItem{kStaticClass, ":", kModalDialogNoId, ctl::kNoWrap, 35, 37, 4, 10},
    DialogItem{kEditClass, "", kCtlPositionSecond, ctl::kBorder | ctl::kTabStop, 40, 37, 45, 12},
    DialogItem{kButtonClass, "Ok", kCtlPositionOk, ctl::kPushButton | ctl::kTabStop, 2, 48, 30, 10},
    DialogItem{kButtonClass, "Cancel", kCtlPositionCancel, ctl::kPushButton | ctl::kTabStop, 104, 48, 30, 10},
};

}  // namespace

const plat::DialogTemplate& EditFieldDialogTemplate() {
  // Sizes are in dialog units: the button row ends at 27 + 10 = 37, well inside the height of 100.
  static const plat::DialogTemplate t{kDialogEditField, "", 0, 0, 0, 138, 100, kEditFieldItems};
  return t;
}

const plat::DialogTemplate& NightModeDialogTemplate() {
  static const plat::DialogTemplate t{kDialogNightMode, "", 0, 0, 0, 138, 70, kNightModeItems};
  return t;
}

const plat::DialogTemplate& PositionInputDialogTemplate() {
  // The height of 62 leaves 4 units below the buttons, which end at 48 + 10 = 58. Another row
  // needs a taller dialog.
  static const plat::DialogTemplate t{kDialogPositionInput, "", 0, 0, 0, 138, 62, kPositionInputItems};
  return t;
}

// Separate from RegisterFormTemplates, so start-up has to call both for forms and these dialogs to
// be known by id.
void RegisterModalDialogTemplates() {
  plat::RegisterDialogTemplate(EditFieldDialogTemplate());
  plat::RegisterDialogTemplate(NightModeDialogTemplate());
  plat::RegisterDialogTemplate(PositionInputDialogTemplate());
}
