/*
 * Two dialog procedures run the Moon assistant and the Moon map, each turning a window message
 * into a FormRoute and acting on its handler. Destroy and notify messages, and the assistant's
 * typed characters, are answered before routing. Set-up, painting, activation, list rows and
 * closing are handled in the procedure's own switch, while key, pen and command handlers run
 * through RunFormRoute. Each form keeps its dialog id, an opened flag and an activation record
 * here, and registers the id with its drawing module from set-up until close or destroy.
 */
#include "assistants/moon_forms.h"

#include "assistants/form_routes.h"
#include "assistants/moon_assistant.h"
#include "assistants/moon_map.h"
#include "assistants/moon_map_form.h"
#include "assistants/moon_state.h"
#include "services/mode_icon.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/moon_templates.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/icon_buttons.h"
#include "shell/popups.h"
#include "shell/title.h"

namespace {
constexpr plat::Color kInfoKey = plat::Rgb(0, 255, 0);

// ---- form 6000

const char* const kViewRows[] = {"Calendar", "Map", "Rise&Set", "DarkHours", "Features", "Terminator",
                                 "Visibility"};
// The state record keeps a row number, not the text, so reordering these rows would make a
// remembered number select a different one.
const char* const kTypeRows[] = {"All", "Catena", "Crater", "Lacus", "Mare", "Mons", "Oceanus"};
const char* const kSizeRows[] = {"All", ">40km", ">80km", ">120km"};

// Set at Init and back to 0 on close or destroy; it tells the destroy branch whether the dialog
// going away is still the registered one.
plat::WindowId assistantDialog = 0;
// While nonzero, the next paint lays the form out first. PaintForm receives its address; Init and
// the freeing of the controls set it to 1 again.
int assistantOpened = 1;
ShellActivationRecord assistantActivation;

// count must equal the length of the array behind rows, since only a bare pointer is stored. The
// callers write it by hand, so a row added to kSizeRows also needs its 4 changed to 5.
struct Popup {
  int trigger, list;
  const char* const* rows;
  int count, remembered;
};

void InitRowsPopup(plat::WindowId dialog, const Popup& p) {
  SetListChoices(plat::GetDialogItem(dialog, p.list), p.rows, p.count);
  InitPopup(dialog, p.trigger, p.list, p.count, p.count, p.remembered);
}

void InitAssistantControls(plat::WindowId dialog) {
  const MoonAssistantStateRecord& st = MoonAssistantState;
  InitTitle(dialog, kCtlMoonTitle, "MoonAssistant");
  InitRowsPopup(dialog, {kCtlMoonView, kCtlMoonViewList, kViewRows, 7, st.view});
  InitButtonIcon(dialog, kCtlMoonHelp, kBmpInfo, 1, kInfoKey);
  InitButtonIcon(dialog, kCtlMoonToday, kBmpClock, 1, plat::kBlack);
  InitButtonIcon(dialog, kCtlMoonBackHidden, kBmpMoonBack, 1, plat::kBlack);
  InitButtonIcon(dialog, kCtlMoonBack, kBmpMoonBack, 1, plat::kBlack);
  InitButtonIcon(dialog, kCtlMoonPicture, kBmpMoonPicture, 1, plat::kBlack);
  InitRowsPopup(dialog, {kCtlMoonSize, kCtlMoonSizeList, kSizeRows, 4, st.sizeRow});
  InitRowsPopup(dialog, {kCtlMoonType, kCtlMoonTypeList, kTypeRows, 7, st.typeRow});
  InitField(dialog, kCtlMoonDate, 0);
  InitField(dialog, kCtlMoonTime, 0);
  // The 110 rows carry no strings: DrawFeatureListRow paints them, and the kNotify branch supplies
  // their names through FeatureListRowName.
  SetListChoices(plat::GetDialogItem(dialog, kCtlMoonFeatureList), nullptr, 110);
  InitPopup(dialog, kCtlMoonFeature, kCtlMoonFeatureList, 110, 12, 0);
  SetPopupDrawFunc(dialog, kCtlMoonFeature, DrawFeatureListRow);
  InitList(dialog, kCtlMoonTerminatorList, 0, -1, 1);
  // These start hidden whatever view is remembered; st.view only reaches the view popup here.
  for (int id : {kCtlMoonType, kCtlMoonFeature, kCtlMoonSize, kCtlMoonSortName, kCtlMoonSortSize, kCtlMoonSortLat,
                 kCtlMoonTerminatorList, kCtlMoonPicture, kCtlMoonBackHidden, kCtlMoonTime})
    ShowControl(dialog, id, 0);
}

// ---- form 6020

plat::WindowId mapDialog = 0;
int mapOpened = 1;
ShellActivationRecord mapActivation;

void InitMapControls(plat::WindowId dialog) {
  // No title tab, but the open form all the same: the next form's opening
  // closes it. Once only: a second call would close this form itself.
  InitTitle(dialog, -1, nullptr);
  InitButtonIcon(dialog, kCtlMoonMapBack, kBmpMoonBack, 1, plat::kBlack);
  InitButtonIcon(dialog, kCtlMoonMapInfo, kBmpMoonInfo, 1, plat::kBlack);
  InitButtonIcon(dialog, kCtlMoonMapDate, kBmpClock, 1, plat::kBlack);
  InitButtonIcon(dialog, kCtlMoonMapPicture, kBmpMoonPicture, 1, plat::kBlack);
  // A negative orientationRow falls back to row 0, so -1 gives 0 while 2 stays 2. MoonMapState
  // itself is left unchanged, and the same row picks both the popup's selection and its icon.
  const int row = MoonMapState.orientationRow < 0 ? 0 : MoonMapState.orientationRow;
  SetListChoices(plat::GetDialogItem(dialog, kCtlMoonMapOrientationList), nullptr, 4);
  InitPopup(dialog, kCtlMoonMapOrientation, kCtlMoonMapOrientationList, 4, 4, row);
  SetPopupIcon(dialog, kCtlMoonMapOrientation, ModeIconBitmap(row), 1, plat::kWhite);
  SetListChoices(plat::GetDialogItem(dialog, kCtlMoonMapFeatureList), nullptr, 110);
  InitPopup(dialog, kCtlMoonMapFeature, kCtlMoonMapFeatureList, 110, 19, 0);
  SetPopupDrawFunc(dialog, kCtlMoonMapFeature, DrawMapFeatureRow);
  for (int id : {kCtlMoonMapPicture, kCtlMoonMapInfo, kCtlMoonMapDate, kCtlMoonMapZoomOut, kCtlMoonMapZoomIn})
    ShowControl(dialog, id, 0);
}

// lparam is a pointer to a draw record only for kDrawItem; for other messages the result is null,
// and the callers then route with control id 0.
const plat::DrawItemRecord* ItemOf(uint32_t message, intptr_t lparam) {
  return message == plat::msg::kDrawItem ? reinterpret_cast<const plat::DrawItemRecord*>(lparam) : nullptr;
}
}  // namespace

void MoonAssistantFreeControls(plat::WindowId dialog) {
  assistantOpened = 1;
  // This list mirrors the controls initialised in InitAssistantControls; one added there belongs
  // here too. The sort buttons are only hidden there, so they are absent.
  for (int id : {kCtlMoonTitle, kCtlMoonView, kCtlMoonFeature, kCtlMoonHelp, kCtlMoonToday, kCtlMoonPicture,
                 kCtlMoonBackHidden, kCtlMoonBack, kCtlMoonSize, kCtlMoonType, kCtlMoonDate, kCtlMoonTime,
                 kCtlMoonTerminatorList})
    FreeControl(dialog, id);
}

void MoonMapFreeControls(plat::WindowId dialog) {
  mapOpened = 1;
  for (int id : {kCtlMoonMapBack, kCtlMoonMapInfo, kCtlMoonMapDate, kCtlMoonMapPicture, kCtlMoonMapOrientation,
                 kCtlMoonMapFeature})
    FreeControl(dialog, id);
}

intptr_t MoonAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (message == plat::msg::kDestroy) {
    // After an ordinary close the id is already 0 and this does nothing. The comparison also keeps
    // the destruction of one dialog from unregistering another that has since taken its place.
    if (assistantDialog == dialog) {
      assistantDialog = 0;
      SetMoonAssistantDialog(0);
    }
    return 0;
  }
  // The second list is asked only when the first answers 0, and || reduces the result to 0 or 1.
  if (message == plat::msg::kNotify)
    return AnswerRowName(lparam, kCtlMoonFeatureList, FeatureListRowName) ||
           AnswerRowName(lparam, kCtlMoonTerminatorList, TerminatorListRowName);
  // Typed characters go straight to the terminator list, so RouteMoonAssistant never sees kChar.
  if (message == plat::msg::kChar) return WalkListByKey(dialog, kCtlMoonTerminatorList, message, wparam);
  const plat::DrawItemRecord* item = ItemOf(message, lparam);
  const FormRoute route = RouteMoonAssistant({message, wparam, item ? item->controlId : 0, false, false});
  switch (route.handler) {
    case FormHandler::None: return route.result;
    case FormHandler::Default: return 0;
    case FormHandler::Init:
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, "MoonAssistant");
      assistantDialog = dialog;
      SetMoonAssistantDialog(dialog);
      InitAssistantControls(dialog);
      assistantOpened = 1;
      return route.result;
    case FormHandler::Paint:
      // The layout has to come before PaintForm, so that the first drawing already uses positions
      // fitted to the current client size.
      if (assistantOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        MoonAssistantRelayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, MoonAssistantDraw, &assistantOpened, ScaledY(22), 1);
      return route.result;
    case FormHandler::Activate:
      HandleFormActivate(dialog, wparam, lparam, &assistantActivation, assistantOpened);
      return route.result;
    case FormHandler::DrawRow:
      // This needs a route that comes from kDrawItem, as item is null otherwise. A control other
      // than the feature list is drawn with the terminator rows.
      DrawListItem(dialog, const_cast<plat::DrawItemRecord*>(item),
                   route.argument == kCtlMoonFeatureList ? DrawFeatureListRow : DrawTerminatorListRow);
      return route.result;
    case FormHandler::CloseForm:
    case FormHandler::CloseWindow:
      // The view is closed while its controls and registered dialog still exist; the controls are
      // freed next and the id is cleared last. CloseWindow stops after this clean-up with 0,
      // whereas CloseForm goes on to close the form by its number.
      MoonAssistantClose();
      MoonAssistantFreeControls(dialog);
      assistantDialog = 0;
      SetMoonAssistantDialog(0);
      if (route.handler == FormHandler::CloseWindow) return 0;
      CloseForm(static_cast<int>(kFormMoonAssistant));
      return route.result;
    default: break;
  }
  const int x = plat::ParamX(lparam), y = plat::ParamY(lparam);
  // The lambda captures locals by reference, so it may only be called before RunFormRoute returns.
  const int answer = RunFormRoute(dialog, route, nullptr, [&]() -> int {
    switch (route.handler) {
      case FormHandler::Key: return MoonAssistantKey(route.argument);
      case FormHandler::PenDown: return MoonAssistantPenDown(x, y);
      case FormHandler::Command: return MoonAssistantCommand(route.argument);
      default: return 0;
    }
  });
  // steps is a set of bits. With kStepAnswerIsResult set, a key answer of 1 is returned as 1;
  // without it the answer is dropped and route.result is returned.
  return (route.steps & kStepAnswerIsResult) ? answer : route.result;
}

intptr_t MoonMapFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (message == plat::msg::kDestroy) {
    if (mapDialog == dialog) {
      mapDialog = 0;
      SetMoonMapDialog(0);
    }
    return 0;
  }
  if (message == plat::msg::kNotify) return AnswerRowName(lparam, kCtlMoonMapFeatureList, MapFeatureRowName);
  const plat::DrawItemRecord* item = ItemOf(message, lparam);
  // The last flag is the lowest bit of wparam, so 5 gives true and 4 gives false. It is computed
  // for every routed message, whatever wparam means there.
  const FormRoute route = RouteMoonMap({message, wparam, item ? item->controlId : 0, false, (wparam & 1) != 0});
  switch (route.handler) {
    case FormHandler::None: return route.result;
    case FormHandler::Default: return 0;
    case FormHandler::Init:
      InitFormDialog(dialog);
      mapDialog = dialog;
      SetMoonMapDialog(dialog);
      InitMapControls(dialog);
      mapOpened = 1;
      return route.result;
    case FormHandler::Paint:
      if (mapOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        MoonMapRelayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, MoonMapOpen, &mapOpened, ScaledY(22), 0);
      return route.result;
    case FormHandler::EraseBand:
      // The map covers the rest; only the band of controls is cleared.
      if (auto* dc = reinterpret_cast<plat::DC*>(wparam)) {
        // The band spans the full client width at the bottom: with a client bottom of 480 and a
        // band height of 40, it runs from 440 to 480. A null device context skips the fill, yet
        // the route's result is still returned.
        plat::Rect band = plat::GetClientRect(dialog);
        band.top = band.bottom - BottomBandHeight();
        dc->FillRect(band, GetBackColor());
      }
      return route.result;
    case FormHandler::Activate:
      HandleFormActivate(dialog, wparam, lparam, &mapActivation, mapOpened);
      return route.result;
    case FormHandler::DrawRow:
      // The map has two owner-drawn lists to serve: the feature list gets its own row drawer, and
      // any other control falls to DrawModeIcon.
      DrawListItem(dialog, const_cast<plat::DrawItemRecord*>(item),
                   route.argument == kCtlMoonMapFeatureList ? DrawMapFeatureRow : DrawModeIcon);
      return route.result;
    case FormHandler::CloseForm:
    case FormHandler::CloseWindow:
      // MoonMapClose runs before the controls are freed and the dialog is unregistered, so it can
      // still reach both.
      MoonMapClose();
      MoonMapFreeControls(dialog);
      mapDialog = 0;
      SetMoonMapDialog(0);
      if (route.handler == FormHandler::CloseWindow) return 0;
      CloseForm(static_cast<int>(kFormMoonMap));
      return route.result;
    default: break;
  }
  const int x = plat::ParamX(lparam), y = plat::ParamY(lparam);
  // Besides the press, the map also takes drags and releases, all with the x and y unpacked from
  // lparam above; keys and commands use route.argument instead.
  const int answer = RunFormRoute(dialog, route, nullptr, [&]() -> int {
    switch (route.handler) {
      case FormHandler::Key: return MoonMapKey(route.argument);
      case FormHandler::PenDown: return MoonMapPenDown(x, y);
      case FormHandler::PenDrag: return MoonMapPenDrag(x, y);
      case FormHandler::PenUp: return MoonMapPenUp(x, y);
      case FormHandler::Command: return MoonMapCommand(route.argument);
      default: return 0;
    }
  });
  return (route.steps & kStepAnswerIsResult) ? answer : route.result;
}
