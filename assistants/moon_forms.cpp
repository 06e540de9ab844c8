#include "assistants/moon_forms.h"

#include "assistants/moon_assistant.h"
#include "assistants/moon_map.h"
#include "assistants/moon_map_form.h"
#include "assistants/moon_state.h"
#include "chart/mode_icon.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/moon_templates.h"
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

// Runs a handler on the form's drawing context and keeps the picture.
template <typename F>
void OnForm(plat::WindowId dialog, F step) {
  plat::DC dc = plat::GetDC(dialog);
  SetDrawWindow(dialog, dc);
  step();
  SaveFormOffscreen();
}

// ---- form 6000

const char* const kViewRows[] = {"Calendar", "Map", "Rise&Set", "DarkHours", "Features", "Terminator",
                                 "Visibility"};
const char* const kTypeRows[] = {"All", "Catena", "Crater", "Lacus", "Mare", "Mons", "Oceanus"};
const char* const kSizeRows[] = {"All", ">40km", ">80km", ">120km"};

plat::WindowId assistantDialog = 0;
int assistantOpened = 1;
ShellActivationRecord assistantActivation;

constexpr int kAssistantControls[] = {
    kCtlMoonTitle,   kCtlMoonView,     kCtlMoonHelp,     kCtlMoonType,     kCtlMoonFeature,
    kCtlMoonSize,    kCtlMoonSortName, kCtlMoonSortSize, kCtlMoonSortLat,  kCtlMoonTerminatorList,
    kCtlMoonPicture, kCtlMoonBack,     kCtlMoonBackHidden, kCtlMoonDate,   kCtlMoonTime,
    kCtlMoonToday};

void InitAssistantControls(plat::WindowId dialog) {
  const MoonAssistantStateRecord& st = MoonAssistantState;
  InitTitle(dialog, kCtlMoonTitle, "MoonAssistant");
  const struct {
    int trigger, list;
    const char* const* rows;
    int count, remembered;
  } popups[] = {
      {kCtlMoonView, kCtlMoonViewList, kViewRows, 7, st.view},
      {kCtlMoonType, kCtlMoonTypeList, kTypeRows, 7, st.typeRow},
      {kCtlMoonSize, kCtlMoonSizeList, kSizeRows, 4, st.sizeRow},
  };
  for (const auto& p : popups) {
    SetListChoices(plat::GetDialogItem(dialog, p.list), p.rows, p.count);
    InitPopup(dialog, p.trigger, p.list, p.count, p.count, p.remembered);
  }
  SetListChoices(plat::GetDialogItem(dialog, kCtlMoonFeatureList), nullptr, 110);
  InitPopup(dialog, kCtlMoonFeature, kCtlMoonFeatureList, 110, 12, 0);
  SetPopupDrawFunc(dialog, kCtlMoonFeature, DrawFeatureListRow);
  InitList(dialog, kCtlMoonTerminatorList, 0, -1, 1);
  InitButtonIcon(dialog, kCtlMoonHelp, kBmpInfo, 1, kInfoKey);
  InitButtonIcon(dialog, kCtlMoonPicture, kBmpMoonPicture, 1, plat::kWhite);
  InitButtonIcon(dialog, kCtlMoonBack, kBmpMoonBack, 0, 0);
  InitButtonIcon(dialog, kCtlMoonBackHidden, kBmpMoonBack, 0, 0);
  InitButtonIcon(dialog, kCtlMoonToday, kBmpClock, 0, 0);
  InitField(dialog, kCtlMoonDate, 0);
  InitField(dialog, kCtlMoonTime, 0);
  for (int id : {kCtlMoonType, kCtlMoonFeature, kCtlMoonSize, kCtlMoonSortName, kCtlMoonSortSize, kCtlMoonSortLat,
                 kCtlMoonTerminatorList, kCtlMoonPicture, kCtlMoonBackHidden, kCtlMoonTime})
    ShowControl(dialog, id, 0);
}

void CloseAssistant(plat::WindowId dialog) {
  MoonAssistantClose();
  for (int id : kAssistantControls) FreeControl(dialog, id);
  assistantDialog = 0;
  SetMoonAssistantDialog(0);
}

// ---- form 6020

plat::WindowId mapDialog = 0;
int mapOpened = 1;
int mapPenTracking = 0;
ShellActivationRecord mapActivation;

constexpr int kMapControls[] = {kCtlMoonMapBack,    kCtlMoonMapOrientation, kCtlMoonMapPicture,
                                kCtlMoonMapInfo,    kCtlMoonMapFeature,     kCtlMoonMapZoomOut,
                                kCtlMoonMapZoomIn,  kCtlMoonMapDate};

void InitMapControls(plat::WindowId dialog) {
  InitButtonIcon(dialog, kCtlMoonMapBack, kBmpMoonBack, 0, 0);
  InitButtonIcon(dialog, kCtlMoonMapPicture, kBmpMoonPicture, 1, plat::kWhite);
  InitButtonIcon(dialog, kCtlMoonMapInfo, kBmpMoonInfo, 1, plat::kWhite);
  InitButtonIcon(dialog, kCtlMoonMapDate, kBmpClock, 0, 0);
  SetListChoices(plat::GetDialogItem(dialog, kCtlMoonMapOrientationList), nullptr, 4);
  InitPopup(dialog, kCtlMoonMapOrientation, kCtlMoonMapOrientationList, 4, 4,
            MoonMapState.orientationRow < 0 ? 0 : MoonMapState.orientationRow);
  SetPopupIcon(dialog, kCtlMoonMapOrientation, ModeIconBitmap(MoonMapState.orientationRow < 0 ? 0
                                                                                             : MoonMapState.orientationRow),
               1, plat::kWhite);
  SetListChoices(plat::GetDialogItem(dialog, kCtlMoonMapFeatureList), nullptr, 110);
  InitPopup(dialog, kCtlMoonMapFeature, kCtlMoonMapFeatureList, 110, 19, 0);
  SetPopupDrawFunc(dialog, kCtlMoonMapFeature, DrawMapFeatureRow);
  for (int id : {kCtlMoonMapPicture, kCtlMoonMapInfo, kCtlMoonMapDate, kCtlMoonMapZoomOut, kCtlMoonMapZoomIn})
    ShowControl(dialog, id, 0);
}

void CloseMap(plat::WindowId dialog) {
  MoonMapClose();
  for (int id : kMapControls) FreeControl(dialog, id);
  mapDialog = 0;
  SetMoonMapDialog(0);
}
}  // namespace

intptr_t MoonAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, "MoonAssistant");
      assistantDialog = dialog;
      SetMoonAssistantDialog(dialog);
      InitAssistantControls(dialog);
      assistantOpened = 1;
      return 1;
    case msg::kPaint:
      if (assistantOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        MoonAssistantRelayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, MoonAssistantDraw, &assistantOpened, ScaledY(22), 1);
      return 1;
    case msg::kEraseBackground: return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &assistantActivation, assistantOpened);
      return 0;
    case msg::kDrawItem: {
      auto* record = reinterpret_cast<plat::DrawItemRecord*>(lparam);
      if (!record) return 0;
      if (record->controlId == kCtlMoonFeatureList) DrawListItem(dialog, record, DrawFeatureListRow);
      else if (record->controlId == kCtlMoonTerminatorList) DrawListItem(dialog, record, DrawTerminatorListRow);
      else return 0;
      return 1;
    }
    case kMsgFieldTapped: {
      const int id = static_cast<int>(wparam);
      OnForm(dialog, [id] { MoonAssistantCommand(id); });
      return 1;
    }
    case msg::kKeyDown: {
      const int key = static_cast<int>(wparam);
      int handled = 0;
      OnForm(dialog, [&] { handled = MoonAssistantKey(key); });
      return handled;
    }
    case msg::kLButtonDown: {
      const int x = plat::ParamX(lparam), y = plat::ParamY(lparam);
      OnForm(dialog, [x, y] { MoonAssistantPenDown(x, y); });
      return 1;
    }
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      if (id == kCmdCloseForm) {
        CloseAssistant(dialog);
        CloseForm(static_cast<int>(kFormMoonAssistant));
        return 1;
      }
      int target = id;
      if (id == kCmdOk) target = kCtlMoonBackHidden;
      if (id == kCtlMoonView || id == kCtlMoonType || id == kCtlMoonSize || id == kCtlMoonFeature) {
        target = plat::CommandCode(wparam);
        if (target == 0) return 1;
      }
      int handled = 0;
      OnForm(dialog, [&] { handled = MoonAssistantCommand(target); });
      return handled;
    }
    case msg::kClose:
      CloseAssistant(dialog);
      return 0;
    case msg::kDestroy:
      if (assistantDialog == dialog) {
        assistantDialog = 0;
        SetMoonAssistantDialog(0);
      }
      return 0;
  }
  return 0;
}

intptr_t MoonMapFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      InitFormDialog(dialog);
      // No title tab, but the open form all the same: the next form's
      // opening closes it.
      InitTitle(dialog, -1, nullptr);
      mapDialog = dialog;
      SetMoonMapDialog(dialog);
      InitMapControls(dialog);
      mapOpened = 1;
      return 1;
    case msg::kPaint:
      if (mapOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        MoonMapRelayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, MoonMapOpen, &mapOpened, 0, 0);
      return 1;
    case msg::kEraseBackground: return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &mapActivation, mapOpened);
      return 0;
    case msg::kDrawItem: {
      auto* record = reinterpret_cast<plat::DrawItemRecord*>(lparam);
      if (!record) return 0;
      if (record->controlId == kCtlMoonMapFeatureList) DrawListItem(dialog, record, DrawMapFeatureRow);
      else if (record->controlId == kCtlMoonMapOrientationList) DrawListItem(dialog, record, DrawModeIcon);
      else return 0;
      return 1;
    }
    case msg::kKeyDown: {
      const int key = static_cast<int>(wparam);
      int handled = 0;
      OnForm(dialog, [&] { handled = MoonMapKey(key); });
      return handled;
    }
    case msg::kLButtonDown: {
      const int x = plat::ParamX(lparam), y = plat::ParamY(lparam);
      mapPenTracking = MoonMapPenDown(x, y);
      return 1;
    }
    case msg::kMouseMove:
      if (mapPenTracking && (wparam & 1) != 0) {
        const int x = plat::ParamX(lparam), y = plat::ParamY(lparam);
        OnForm(dialog, [x, y] { MoonMapPenDrag(x, y); });
      }
      return 1;
    case msg::kLButtonUp: {
      const int x = plat::ParamX(lparam), y = plat::ParamY(lparam);
      OnForm(dialog, [x, y] { MoonMapPenUp(x, y); });
      mapPenTracking = 0;
      return 1;
    }
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      if (id == kCmdCloseForm) {
        CloseMap(dialog);
        CloseForm(static_cast<int>(kFormMoonMap));
        return 1;
      }
      int target = id;
      if (id == kCtlMoonMapOrientation || id == kCtlMoonMapFeature) {
        target = plat::CommandCode(wparam);
        if (target == 0) return 1;
      }
      int handled = 0;
      OnForm(dialog, [&] { handled = MoonMapCommand(target); });
      return handled;
    }
    case msg::kClose:
      CloseMap(dialog);
      return 0;
    case msg::kDestroy:
      if (mapDialog == dialog) {
        mapDialog = 0;
        SetMoonMapDialog(0);
      }
      return 0;
  }
  return 0;
}
