/*
 * Decides what a window message runs on three assistant forms and which drawing work surrounds it,
 * then carries that work out. A form's routing function asks CommonRoute first and goes on to its
 * own switch only when that gives no route. The FormRoute it returns is plain data. RunFormRoute
 * reads just its steps and redraw fields, so the caller must act on handler, argument and result
 * itself. The handler's answer then decides the conditional saving and the pen tracking.
 */
#include "assistants/form_routes.h"

#include <optional>

#include "platform/dc.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "resources/moon_templates.h"
#include "resources/planet_assistant_template.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/forms.h"
#include "shell/popups.h"

namespace {

namespace msg = plat::msg;

// A command's wparam packs two 16-bit numbers: the control's id below and, for the popup controls,
// the chosen list id above. 0x00050012 gives Low 18 and High 5.
int Low(uintptr_t w) { return static_cast<int>(w & 0xFFFF); }
int High(uintptr_t w) { return static_cast<int>((w >> 16) & 0xFFFF); }

constexpr FormRoute Route(FormHandler h, int argument, uint32_t steps, intptr_t result, int redraw = 0) {
  return FormRoute{h, argument, steps, result, redraw};
}
constexpr FormRoute Answer(intptr_t result) { return Route(FormHandler::None, 0, 0, result); }
constexpr FormRoute kDefault = Route(FormHandler::Default, 0, 0, 0);

// Page Up, Page Down and the four arrows; Home and End are not the forms'.
bool FormKey(int key) {
  // The arrows are tested as one range, which relies on the codes for up and right lying between
  // kLeft and kDown.
  return key == plat::key::kPageUp || key == plat::key::kPageDown || (key >= plat::key::kLeft && key <= plat::key::kDown);
}

// The steps every form shares: initialisation, paint, activation, keys.
std::optional<FormRoute> CommonRoute(const FormMessage& m) {
  switch (m.message) {
    case msg::kInitDialog: return Route(FormHandler::Init, 0, 0, 1);
    case msg::kPaint: return Route(FormHandler::Paint, 0, 0, 1);
    case msg::kActivate: return Route(FormHandler::Activate, 0, 0, 0);
    case msg::kSettingChange: return Answer(0);
    case msg::kKeyDown: {
      const int key = static_cast<int>(m.wparam);
      // kDefault is a finished route, unlike nullopt, so a key refused here does not reach the
      // form's own switch.
      if (!FormKey(key)) return kDefault;
      return Route(FormHandler::Key, key, kStepPaintCycle | kStepSave, 1);
    }
    case msg::kClose: return Route(FormHandler::CloseWindow, 0, 0, 0);
    default: return std::nullopt;
  }
}

}  // namespace

FormRoute RoutePlanetAssistant(const FormMessage& m) {
  // Messages answered by CommonRoute end here; a case for one of them in the switch below would
  // have no effect.
  if (auto r = CommonRoute(m)) return *r;
  // kFull wipes the window before the handler runs, so the title underline has to be drawn again;
  // kPlain leaves the old picture under the handler's drawing.
  constexpr uint32_t kFull = kStepInvalidate | kStepDrawTarget | kStepErase | kStepUnderline | kStepSave;
  constexpr uint32_t kPlain = kStepInvalidate | kStepDrawTarget | kStepSave;
  switch (m.message) {
    case msg::kEraseBackground: return Answer(1);
    case msg::kDrawItem:
      return m.itemControl == kCtlPlanetEvents ? Route(FormHandler::DrawRow, kCtlPlanetEvents, 0, 1) : Answer(1);
    // The handler's answer serves twice, as the new tracking flag and as the message's result, so
    // the 0 given here is only a placeholder.
    case msg::kLButtonDown: return Route(FormHandler::PenDown, 0, kStepTrackPen | kStepAnswerIsResult, 0);
    case msg::kMouseMove:
      // A held button is not enough: the press must also have been accepted by the pen-down
      // handler.
      if (!m.buttonDown || !m.penTracking) return Answer(0);
      // A non-zero answer saves the picture and ends tracking, so further moves are ignored until
      // another accepted pen-down.
      return Route(FormHandler::PenDrag, 0, kStepPaintCycle | kStepSaveIfTrue | kStepEndTrackingIfTrue, 0);
    case msg::kLButtonUp:
      if (!m.penTracking) return Answer(1);
      // Tracking ends whatever the handler answers; only the saving depends on it.
      return Route(FormHandler::PenUp, 0, kStepDrawTarget | kStepSaveIfTrue | kStepEndTracking, 1);
    case kMsgFieldTapped: {
      const int id = Low(m.wparam);
      if (id != kCtlPlanetDate && id != kCtlPlanetTime) return Answer(0);
      return Route(FormHandler::Command, id, kStepInvalidate | kStepDrawTarget | kStepErase | kStepSave, 1);
    }
    case msg::kCommand: {
      const int id = Low(m.wparam);
      switch (id) {
        case kCtlPlanetView:
        case kCtlPlanetChart:
        case kCtlPlanetSpan:
        case kCtlPlanetFilter:
        case kCtlPlanetSkyPeriod:
        case kCtlPlanetSkyField: {
          const int list = High(m.wparam);
          // The handler receives the list id, not the popup's control id. A zero high word carries
          // no choice and is answered without drawing.
          return list == 0 ? Answer(1) : Route(FormHandler::Command, list, kFull, 1);
        }
        case kCtlPlanetEvents:
        case kCtlPlanetNow: return Route(FormHandler::Command, id, kPlain, 1);
        case kCtlPlanetSkyChart:
        case kCtlPlanetBack:
        case kCtlPlanetInfo: return Route(FormHandler::Command, id, 0, 1);
        case kCmdOk: return Route(FormHandler::Command, kCtlPlanetBack, 0, 1);
        case kCmdCloseForm: return Route(FormHandler::CloseForm, 0, 0, 1);
        default: return kDefault;
      }
    }
    default: return kDefault;
  }
}

FormRoute RouteMoonAssistant(const FormMessage& m) {
  if (auto r = CommonRoute(m)) return *r;
  constexpr uint32_t kOnForm = kStepPaintCycle | kStepSave;
  // The stored picture is freed before the form is erased and redrawn, and a new one is saved at
  // the end.
  constexpr uint32_t kRepainted = kStepFreeImage | kStepDrawTarget | kStepErase | kStepUnderline | kStepSave;
  switch (m.message) {
    case msg::kEraseBackground: return Answer(1);
    case msg::kDrawItem:
      if (m.itemControl == kCtlMoonFeatureList || m.itemControl == kCtlMoonTerminatorList)
        return Route(FormHandler::DrawRow, m.itemControl, 0, 1);
      return kDefault;
    // A tap may answer a calendar day: its drawing lands on the form and is
    // kept when the tap acted.
    case msg::kLButtonDown: return Route(FormHandler::PenDown, 0, kStepDrawTarget | kStepSaveIfTrue, 0);
    case kMsgFieldTapped: {
      const int id = Low(m.wparam);
      if (id != kCtlMoonDate && id != kCtlMoonTime) return kDefault;
      // Here the underline comes after the handler, so it lies over whatever the handler drew.
      return Route(FormHandler::Command, id, kStepDrawTarget | kStepErase | kStepUnderlineAfter | kStepSave, 1);
    }
    case msg::kCommand: {
      const int id = Low(m.wparam);
      switch (id) {
        case kCmdOk: return Route(FormHandler::Command, kCtlMoonBackHidden, 0, 1);
        case kCtlMoonView:
        case kCtlMoonType:
        case kCtlMoonSize:
        case kCtlMoonFeature: {
          const int list = High(m.wparam);
          return list == 0 ? Answer(1) : Route(FormHandler::Command, list, kRepainted, 1);
        }
        case kCtlMoonToday: return Route(FormHandler::Command, id, kRepainted, 1);
        case kCtlMoonSortName:
        case kCtlMoonSortSize:
        // The last argument has the terminator list redrawn on its own once the form's drawing is
        // finished and saved.
        case kCtlMoonSortLat: return Route(FormHandler::Command, id, kOnForm, 1, kCtlMoonTerminatorList);
        case kCtlMoonTerminatorList: return Route(FormHandler::Command, id, kOnForm | kStepUnderline, 1);
        case kCtlMoonPicture:
        case kCtlMoonBack:
        case kCtlMoonBackHidden:
        case kCtlMoonHelp: return Route(FormHandler::Command, id, 0, 1);
        case kCmdCloseForm: return Route(FormHandler::CloseForm, 0, 0, 1);
        default: return kDefault;
      }
    }
    default: return kDefault;
  }
}

FormRoute RouteMoonMap(const FormMessage& m) {
  if (auto r = CommonRoute(m)) return *r;
  constexpr uint32_t kOnForm = kStepPaintCycle | kStepSave;
  switch (m.message) {
    case msg::kEraseBackground: return Route(FormHandler::EraseBand, 0, 0, 1);
    case msg::kDrawItem:
      if (m.itemControl == kCtlMoonMapOrientationList || m.itemControl == kCtlMoonMapFeatureList)
        return Route(FormHandler::DrawRow, m.itemControl, 0, 1);
      return kDefault;
    case msg::kLButtonDown: return Route(FormHandler::PenDown, 0, 0, 0);
    case msg::kMouseMove:
      // Unlike the planet form, the map does not consult penTracking: a move with the button held
      // is enough.
      if (!m.buttonDown) return Answer(0);
      return Route(FormHandler::PenDrag, 0, kStepPaintCycle | kStepSaveIfTrue, 0);
    case msg::kLButtonUp: return Route(FormHandler::PenUp, 0, kOnForm, 0);
    case msg::kCommand: {
      const int id = Low(m.wparam);
      switch (id) {
        case kCmdOk: return Route(FormHandler::Command, kCtlMoonMapBack, 0, 1);
        case kCtlMoonMapOrientation:
        case kCtlMoonMapFeature: {
          const int list = High(m.wparam);
          if (list == 0) return Answer(1);
          // Only the orientation popup is itself redrawn afterwards; for the feature popup the 0
          // means no redraw.
          return Route(FormHandler::Command, list, kOnForm | kStepEraseBand, 1,
                       id == kCtlMoonMapOrientation ? kCtlMoonMapOrientation : 0);
        }
        case kCtlMoonMapZoomOut:
        case kCtlMoonMapZoomIn:
        case kCtlMoonMapDate: return Route(FormHandler::Command, id, kOnForm, 1);
        case kCtlMoonMapPicture:
        case kCtlMoonMapInfo:
        case kCtlMoonMapBack: return Route(FormHandler::Command, id, 0, 1);
        case kCmdCloseForm: return Route(FormHandler::CloseForm, 0, 0, 1);
        default: return kDefault;
      }
    }
    default: return kDefault;
  }
}

// An empty handler counts as an answer of 0, so the "if true" steps do nothing and kStepTrackPen
// clears the flag. penTracking may be null for a form that follows no pen.
int RunFormRoute(plat::WindowId dialog, const FormRoute& route, int* penTracking, const std::function<int()>& handler) {
  const uint32_t s = route.steps;
  if (s & kStepFreeImage) FreeFormOffscreen();
  // This must come before BeginPaint, which limits drawing to the invalid region; without it a key
  // or drag could paint nothing.
  if (s & (kStepInvalidate | kStepPaintCycle)) plat::InvalidateRect(dialog, nullptr, false);
  std::optional<plat::DC> dc;
  // The paint cycle wins if both draw target steps are set. With neither, dc stays empty and the
  // underline steps are skipped.
  if (s & kStepPaintCycle) dc.emplace(plat::BeginPaint(dialog));
  else if (s & kStepDrawTarget) dc.emplace(plat::GetDC(dialog));
  if (dc) SetDrawWindow(dialog, *dc);
  if (s & kStepErase) EraseWindow(dialog);
  if (dc && (s & kStepUnderline)) DrawTitleUnderline(dialog, *dc);
  const int answer = handler ? handler() : 0;
  if (dc && (s & kStepUnderlineAfter)) DrawTitleUnderline(dialog, *dc);
  if (s & kStepEraseBand) EraseBottomBand(dialog);
  // Saving follows the late underline and the band erase so that the stored picture includes them,
  // and it precedes EndPaint, while the paint cycle's DC is still valid.
  if ((s & kStepSave) || ((s & kStepSaveIfTrue) && answer != 0)) SaveFormOffscreen();
  if (s & kStepPaintCycle) plat::EndPaint(dialog);
  if (penTracking) {
    // The answer is stored before the end steps are tested, so a route that set both would finish
    // with tracking off.
    if (s & kStepTrackPen) *penTracking = answer;
    if ((s & kStepEndTracking) || ((s & kStepEndTrackingIfTrue) && answer != 0)) *penTracking = 0;
  }
  if (route.redraw != 0) RedrawControl(dialog, route.redraw);
  return answer;
}
