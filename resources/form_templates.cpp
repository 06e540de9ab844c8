/*
 * Turns the main menu's board table into a dialog template while compiling, and registers the
 * templates of the forms under their ids. The main menu template is built here from
 * kMainMenuBoard, so a button added to or moved in that table changes the form without an edit
 * here. The other templates come from their own sources, and RegisterFormTemplates calls one
 * registration function for each source.
 */
#include "resources/form_templates.h"

#include <array>

#include "resources/alignment_templates.h"
#include "resources/compass_chart_template.h"
#include "resources/criteria_template.h"
#include "resources/day_night_templates.h"
#include "resources/eclipse_templates.h"
#include "resources/finder_template.h"
#include "resources/ids.h"
#include "resources/list_manager_template.h"
#include "resources/main_menu_board.h"
#include "resources/memo_template.h"
#include "resources/moon_templates.h"
#include "resources/night_tripper_template.h"
#include "resources/object_info_template.h"
#include "resources/observer_log_template.h"
#include "resources/orbit_template.h"
#include "resources/picture_viewer_template.h"
#include "resources/planet_assistant_template.h"
#include "resources/planet_form_template.h"
#include "resources/satellites_template.h"
#include "resources/scope_control_template.h"
#include "resources/scope_templates.h"
#include "resources/settings_templates.h"
#include "resources/sky_chart_template.h"

namespace {

using plat::DialogItem;
namespace ctl = plat::ctl;

// The title tab, then a button for every row of the board. The buttons but
// the help button start hidden; the form shows them once it has drawn itself.
constexpr auto kMainMenuItems = [] {
  // One slot more than the board has rows, for the title: 21 rows give 22 items.
  std::array<DialogItem, kMainMenuBoard.size() + 1> items{};
  items[0] = DialogItem{plat::kStaticClass, "", kCtlMainMenuTitle, ctl::kNoWrap, 0, 0, 85, 10};
  for (size_t i = 0; i < kMainMenuBoard.size(); ++i) {
    const BoardButton& b = kMainMenuBoard[i];
    // Only a kHelp row leaves out kHidden. A button added with another action therefore stays
    // invisible until the form shows it.
    const uint32_t hidden = b.action == BoardAction::kHelp ? 0 : ctl::kHidden;
    // The title holds slot 0, so row i goes to slot i + 1: the help row 0 lands in items[1] and
    // the last row, 20, in items[21].
    items[i + 1] = DialogItem{plat::kButtonClass, b.caption, b.id, ctl::kPushButton | hidden, b.x, b.y, b.cx, b.cy};
  }
  return items;
}();

}  // namespace

const plat::DialogTemplate& MainMenuFormTemplate() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The item array is a namespace constant and lives as long.
  static const plat::DialogTemplate t{kFormMainMenu, "Orvinelle Menu", plat::dlg::kFullScreen, 0, 0, 138, 186,
                                      kMainMenuItems};
  return t;
}

void RegisterFormTemplates() {
  plat::RegisterDialogTemplate(MainMenuFormTemplate());
  RegisterSettingsTemplates();
  RegisterScopeTemplates();
  RegisterAlignmentTemplates();
  RegisterPlanetAssistantTemplate();
  RegisterPlanetFormTemplate();
  RegisterScopeControlTemplate();
  RegisterEclipseTemplates();
  // The memo import dialog, 2900, runs modally but fills the screen like a form. It is registered
  // here and not in RegisterModalDialogTemplates.
  RegisterImportMemoTemplate();
  RegisterMoonTemplates();
  RegisterObserverLogTemplate();
  RegisterNightTripperTemplate();
  RegisterObjectInfoTemplate();
  RegisterSatellitesTemplate();
  RegisterDayNightTemplates();
  RegisterPictureViewerTemplate();
  RegisterFinderTemplate();
  RegisterOrbitTemplate();
  RegisterSkyChartTemplate();
  RegisterCompassChartTemplate();
  RegisterCriteriaTemplate();
  RegisterListManagerTemplate();
}
