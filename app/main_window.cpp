/*
 * Handles the main window's messages and the menu opened from a form's title. TrackTitleMenu puts
 * a temporary bar on the form, follows its popups until one yields a command or is dismissed,
 * removes the bar and sends the command to MainWindow. MainWndProc passes it to HandleCommand,
 * which looks in the table of form commands first and then in a switch of special actions.
 * LastTopMenu carries the last opened title from one use of the menu to the next.
 */
#include <string>

#include "assistants/planet_forms.h"
#include "catalog/list_files.h"
#include "catalog/memo.h"
#include "platform/core/info.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "app/app.h"
#include "platform/menu.h"
#include "resources/ids.h"
#include "resources/menus.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"
#include "shell/forms.h"
#include "shell/messages.h"
#include "shell/modal_dialogs.h"

namespace {

// Stays -1 until the first menu bar is created, then 0.
int menuAnimationType = -1;

// Menu commands that only open a form.
struct FormCommand {
  int command;
  uint32_t form;
};
constexpr FormCommand kFormCommands[] = {
    {kCmdPreferences, kFormPreference1},       {kCmdLocation, kFormLocation},
    {kCmdSkyChart, kFormSkyChart},             {kCmdNightTripper, kFormNightTripper},
    {kCmdTwoStar, kFormTwoStar},               {kCmdNStar, kFormNStar},
    {kCmdObjectInfo, kFormObjectInfo},         {kCmdMoon, kFormMoonAssistant},
    {kCmdWizard, kFormMainMenu},               {kCmdScopeControl, kFormScopeControl},
    {kCmdFinder, kFormFinder},                 {kCmdPlanets, kFormPlanetAssistant},
    {kCmdPolarAlignment, kFormPolarAssistant}, {kCmdCcd, kFormCcdAssistant},
    {kCmdTwilight, kFormTwilight},             {kCmdObserverLog, kFormObserverLog},
    {kCmdDayNight, kFormDayNight},             {kCmdCameraControl, kFormCameraControl},
    {kCmdComets, kFormOrbitAssistant},         {kCmdEclipses, kFormEclipseAssistant},
    {kCmdSatellites, kFormSatellitesAssistant}, {kCmdCompassChart, kFormCompassChart},
    {kCmdDateTime, kFormDateTime},
};

// False for a command that is not the main window's.
[[nodiscard]] bool HandleCommand(plat::WindowId window, int command, intptr_t lparam) {
  // The table is searched before the switch, so a command listed in it never reaches a case below.
  for (const FormCommand& c : kFormCommands) {
    if (c.command != command) continue;
    GotoForm(c.form);
    return true;
  }
  // Jupiter, Saturn and Mars share kFormPlanet, so the planet is selected before the form is
  // opened.
  switch (command) {
    case kCmdJupiter:
      SelectJupiterForm();
      GotoForm(kFormPlanet);
      return true;
    case kCmdSaturn:
      SelectSaturnForm();
      GotoForm(kFormPlanet);
      return true;
    case kCmdMars:
      SelectMarsForm();
      GotoForm(kFormPlanet);
      return true;
    case kCmdAbout:
      ShowInfo(std::string(LoadResourceString(kStringVersion)) + "\n",
               "A planetarium and telescope companion for the observer.");
      return true;
    case kCmdImportMemo:
      ImportListFromMemo();
      return true;
    case kCmdExportMemo:
      ExportListToMemo();
      return true;
    case kCmdQuit:
    case kCmdOk:
      CloseMainWindow(window);
      return true;
    case kCmdNightMode:
      NightModeDialog();
      return true;
    case kCmdOpenForm:
      // The form's id travels in the low 16 bits of lparam; the higher bits are ignored.
      OpenForm(static_cast<uint32_t>(lparam & 0xFFFF));
      return true;
  }
  return false;
}

}  // namespace

intptr_t MainWndProc(plat::WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kCreate:
      OnMainWindowCreate(window, reinterpret_cast<const void*>(lparam));
      return 1;
    case msg::kDestroy:
      // The form is closed first, while the draw context, the offscreen and the fonts it may use
      // still exist; the quit message comes after all of them are freed.
      CloseActiveForm();
      ExitApplication();
      FreeDrawContext();
      FreeFormOffscreen();
      DeleteFonts();
      plat::PostQuitMessage(0);
      return 0;
    case msg::kClose:
      CloseMainWindow(window);
      return 0;
    case msg::kActivate:
    case msg::kSettingChange:
      return 0;
    case msg::kEraseBackground:
      // Reports the background as erased, since kPaint fills the whole client area itself and a
      // separate erase would only add flicker.
      return 1;
    case msg::kPaint: {
      plat::DC dc = plat::BeginPaint(window);
      dc.FillRect(plat::GetClientRect(window), GetBackColor());
      plat::EndPaint(window);
      return 1;
    }
    case msg::kCommand:
      // A command that HandleCommand does not know goes on to the default procedure.
      if (HandleCommand(window, plat::CommandId(wparam), lparam)) return 1;
      break;
    case msg::kMouseMove:
    case msg::kLButtonUp:
      // Between two forms only a new press counts: a move or a release here
      // ends a press made on the form just closed (an icon that opens a form
      // as the pen goes down, a quick click whose release came with it).
      return 0;
    case msg::kLButtonDown:
      // A press reaches this window when no form covers the spot, and leads back to the main menu.
      GotoForm(kFormMainMenu);
      return 0;
  }
  return plat::DefWindowProc(window, message, wparam, lparam);
}

int MenuBarId() {
  // The height alone decides: at a display scale of 1, 320 pixels gives the portrait menu and 240
  // the landscape one.
  return plat::Screen().height() > ScaledX(240) ? kMenuPortrait : kMenuLandscape;
}

int DisableMenuAnimation() {
  menuAnimationType = 0;
  return 0;
}

int MenuAnimationType() { return menuAnimationType; }

// Returns 0 when the bar cannot be made. Otherwise the caller owns the bar: it has to show it and
// destroy it.
plat::WindowId CreateMenuBar(plat::WindowId dialog) {
  plat::MenuBarOptions options;
  // Title zones end at 38, 98, 138 and 198 design pixels.
  options.zoneEdges = {38, 98, 138, 198};
  // In night mode the bar gets a dark red background in place of the default.
  if (Preferences.NightMode != 0) options.background = plat::Rgb(120, 0, 0);
  const plat::WindowId bar = plat::CreateMenuBar(dialog, MenuResource(MenuBarId()), options);
  if (!bar) return 0;
  DisableMenuAnimation();
  return bar;
}

void TrackTitleMenu(plat::WindowId dialog) {
  const plat::WindowId bar = CreateMenuBar(dialog);
  if (!bar) return;
  plat::ReleaseCapture();
  plat::ShowWindow(bar, true);
  const int live = plat::MenuBarCount(bar);
  // The remembered title is used only if this bar has it: with four titles, a stored 5 falls back
  // to 0.
  int index = LastTopMenu >= 0 && LastTopMenu < live ? LastTopMenu : 0;
  int command = 0;
  for (;;) {
    LastTopMenu = index;
    plat::MenuBarSetHot(bar, index);
    const plat::Rect zone = plat::MenuBarZone(bar, index);
    // The popup hangs from the lower left corner of its title, converted to screen coordinates.
    // Its owner is MainWindow, but the choice comes back in the result and is sent on below.
    const plat::PopupResult r =
        plat::TrackPopupMenu(plat::MenuBarPopup(bar, index), plat::ClientToScreen(bar, {zone.left, zone.bottom}),
                             MainWindow);
    if (r.command) {
      command = r.command;
      break;
    }
    // Without a command, only a tap of the stylus can lead to another popup. Any other end, or a
    // posted quit message, leaves the loop so that the program can finish.
    if (!r.byStylus || plat::QuitPosted()) break;
    // A tap on a title (the same one too) opens its popup; anywhere else ends.
    const plat::Point p = plat::ScreenToClient(bar, r.dismissPoint);
    int next = -1;
    // Stops at the first zone that holds the point; next stays -1 when none does.
    for (int i = 0; i < live && next < 0; ++i)
      if (plat::MenuBarZone(bar, i).contains(p)) next = i;
    if (next < 0) break;
    index = next;
  }
  plat::ReleaseCapture();
  // The bar goes before the command is sent, because the command may close the form it was made
  // on.
  plat::DestroyWindow(bar);
  if (!command) {
    // The form may have been destroyed while the popup was tracked, so it is checked before it is
    // activated and repainted.
    if (plat::IsWindow(dialog)) {
      plat::SetActiveWindow(dialog);
      plat::InvalidateRect(dialog, nullptr, false);
    }
    return;
  }
  plat::BringWindowToTop(MainWindow);
  // SendMessage returns only after the command has been carried out, so dialog may no longer exist
  // here and is not touched again.
  plat::SendMessage(MainWindow, plat::msg::kCommand, plat::MakeCommandParam(command), 0);
}
