// Which handler each message of the assistant forms 2450, 6000 and 6020
// reaches, with which argument, and inside which drawing bracket.
#include "assistants/form_routes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/messages.h"
#include "resources/ids.h"
#include "resources/moon_templates.h"
#include "resources/planet_assistant_template.h"

namespace {

namespace msg = plat::msg;
using H = FormHandler;

// One row of a routing table: the message fed in and the route expected back. Check passes the
// input to a route function and compares the reply with the remaining fields. Rows are filled by
// position, so reordering the members would shift the meaning of the rows in all three tables.
struct Case {
  // Streamed into each expectation, so a failure names the row and not just the line inside Check.
  const char* what;
  FormMessage in;
  H handler;
  // Compared for every handler except Default and None. Handlers that take no argument, such as
  // Init or Paint, therefore still have to come back with 0 here.
  int argument;
  // The exact set of kStep bits. The whole mask is compared, so a surplus bit fails a row just as
  // a missing one does.
  uint32_t steps;
  // Compared unless the handler is Default. It does count for None: an ignored background erase
  // expects 1, while an ignored pen move expects 0.
  intptr_t result;
  // Control to be redrawn by the route, or 0 for none. It comes last with a default so that rows
  // can omit it, but an omitted value is still checked as 0.
  int redraw = 0;
};

// The popup rows pass the list's id as the code. Left at 0, the code stands for a plain tap, or
// for a popup that was opened without a choice.
uintptr_t Cmd(int id, int code = 0) { return plat::MakeCommandParam(id, code); }
// For messages that depend only on their number and wparam. The third field stays 0 and both pen
// flags stay false.
FormMessage M(uint32_t message, uintptr_t wparam = 0) { return {message, wparam, 0, false, false}; }
// A draw-item message names its list in the third field, not in wparam, which stays 0.
FormMessage Item(int list) { return {msg::kDrawItem, 0, list, false, false}; }
// The button state goes in twice, as wparam 1 or 0 and as the down flag, so the two never
// disagree. Whether tracking is on is set separately.
FormMessage Pen(uint32_t message, bool tracking, bool down) { return {message, down ? 1u : 0u, 0, tracking, down}; }

// Takes any of the three route functions. A route receives nothing but the message, so pen
// tracking has to be part of the input, and no row depends on the ones before it. The EXPECT
// macros do not stop the loop, so one run reports every row that differs.
void Check(const std::function<FormRoute(const FormMessage&)>& route, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const FormRoute r = route(c.in);
    EXPECT_EQ(r.handler, c.handler) << c.what;
    // Default and None call for no argument, so the 0 written in those rows is only a filler.
    if (c.handler != H::Default && c.handler != H::None) {
      EXPECT_EQ(r.argument, c.argument) << c.what;
    }
    EXPECT_EQ(r.steps, c.steps) << c.what;
    // For Default the result column is a filler too. The handler, steps and redraw are still
    // compared, so such a row proves that no step is requested.
    if (c.handler != H::Default) {
      EXPECT_EQ(r.result, c.result) << c.what;
    }
    EXPECT_EQ(r.redraw, c.redraw) << c.what;
  }
}

// The pair of steps expected for accepted keys on all three forms. The Moon tables also use it for
// sorting, and the map for zooming, pen up and, with extra bits, its popups.
constexpr uint32_t kKeyRun = kStepPaintCycle | kStepSave;

// Pen messages here depend on tracking. A drag needs both tracking and the button down, and a pen
// up needs tracking; otherwise the handler is None. Rows for the same message with different flags
// pin down each side of that condition.
TEST(FormRoutes, PlanetAssistant) {
  // Expected after a choice from any of the six popups. The date and time fields use the same
  // steps without the underline, so they spell out their own mask.
  constexpr uint32_t full = kStepInvalidate | kStepDrawTarget | kStepErase | kStepUnderline | kStepSave;
  // Leaves out the erase and the underline, for the event list tap and the now button. Commands
  // such as sky chart, back and help expect no steps at all.
  constexpr uint32_t plain = kStepInvalidate | kStepDrawTarget | kStepSave;
  // For example, a command with id kCtlPlanetView and code kCtlPlanetViewList must reach Command
  // with the list's id as argument, not the trigger's. The same id with code 0 must give None with
  // result 1. OK arrives as kCmdOk but is handed on as kCtlPlanetBack.
  Check(RoutePlanetAssistant, {
      {"init", M(msg::kInitDialog), H::Init, 0, 0, 1},
      {"paint", M(msg::kPaint), H::Paint, 0, 0, 1},
      {"nothing erased", M(msg::kEraseBackground), H::None, 0, 0, 1},
      {"activation", M(msg::kActivate, 1), H::Activate, 0, 0, 0},
      {"event list row", Item(kCtlPlanetEvents), H::DrawRow, kCtlPlanetEvents, 0, 1},
      {"another item", Item(kCtlPlanetViewList), H::None, 0, 0, 1},
      {"Page Up", M(msg::kKeyDown, plat::key::kPageUp), H::Key, plat::key::kPageUp, kKeyRun, 1},
      {"Page Down", M(msg::kKeyDown, plat::key::kPageDown), H::Key, plat::key::kPageDown, kKeyRun, 1},
      {"Left", M(msg::kKeyDown, plat::key::kLeft), H::Key, plat::key::kLeft, kKeyRun, 1},
      {"Down", M(msg::kKeyDown, plat::key::kDown), H::Key, plat::key::kDown, kKeyRun, 1},
      {"End ignored", M(msg::kKeyDown, plat::key::kEnd), H::Default, 0, 0, 0},
      {"Home ignored", M(msg::kKeyDown, plat::key::kHome), H::Default, 0, 0, 0},
      {"pen down: its answer tracks and answers", Pen(msg::kLButtonDown, false, true), H::PenDown, 0,
       kStepTrackPen | kStepAnswerIsResult, 0},
      {"drag while tracking", Pen(msg::kMouseMove, true, true), H::PenDrag, 0,
       kStepPaintCycle | kStepSaveIfTrue | kStepEndTrackingIfTrue, 0},
      {"move with the button up", Pen(msg::kMouseMove, true, false), H::None, 0, 0, 0},
      {"move before an accepted pen-down", Pen(msg::kMouseMove, false, true), H::None, 0, 0, 0},
      {"pen up while tracking", Pen(msg::kLButtonUp, true, false), H::PenUp, 0,
       kStepDrawTarget | kStepSaveIfTrue | kStepEndTracking, 1},
      {"pen up untracked", Pen(msg::kLButtonUp, false, false), H::None, 0, 0, 1},
      {"view popup hands its list", M(msg::kCommand, Cmd(kCtlPlanetView, kCtlPlanetViewList)), H::Command,
       kCtlPlanetViewList, full, 1},
      {"quantity popup", M(msg::kCommand, Cmd(kCtlPlanetChart, kCtlPlanetChartList)), H::Command,
       kCtlPlanetChartList, full, 1},
      {"span popup", M(msg::kCommand, Cmd(kCtlPlanetSpan, kCtlPlanetSpanList)), H::Command, kCtlPlanetSpanList,
       full, 1},
      {"filter popup", M(msg::kCommand, Cmd(kCtlPlanetFilter, kCtlPlanetFilterList)), H::Command,
       kCtlPlanetFilterList, full, 1},
      {"period popup", M(msg::kCommand, Cmd(kCtlPlanetSkyPeriod, kCtlPlanetSkyPeriodList)), H::Command,
       kCtlPlanetSkyPeriodList, full, 1},
      {"field popup", M(msg::kCommand, Cmd(kCtlPlanetSkyField, kCtlPlanetSkyFieldList)), H::Command,
       kCtlPlanetSkyFieldList, full, 1},
      {"popup opened, nothing chosen", M(msg::kCommand, Cmd(kCtlPlanetView)), H::None, 0, 0, 1},
      {"event list tap: no erase", M(msg::kCommand, Cmd(kCtlPlanetEvents)), H::Command, kCtlPlanetEvents, plain, 1},
      {"now", M(msg::kCommand, Cmd(kCtlPlanetNow)), H::Command, kCtlPlanetNow, plain, 1},
      {"sky chart", M(msg::kCommand, Cmd(kCtlPlanetSkyChart)), H::Command, kCtlPlanetSkyChart, 0, 1},
      {"back", M(msg::kCommand, Cmd(kCtlPlanetBack)), H::Command, kCtlPlanetBack, 0, 1},
      {"help", M(msg::kCommand, Cmd(kCtlPlanetInfo)), H::Command, kCtlPlanetInfo, 0, 1},
      {"OK is back", M(msg::kCommand, Cmd(kCmdOk)), H::Command, kCtlPlanetBack, 0, 1},
      {"close command", M(msg::kCommand, Cmd(kCmdCloseForm)), H::CloseForm, 0, 0, 1},
      {"other command", M(msg::kCommand, Cmd(4242)), H::Default, 0, 0, 0},
      {"date field", M(kMsgFieldTapped, kCtlPlanetDate), H::Command, kCtlPlanetDate,
       kStepInvalidate | kStepDrawTarget | kStepErase | kStepSave, 1},
      {"time field", M(kMsgFieldTapped, kCtlPlanetTime), H::Command, kCtlPlanetTime,
       kStepInvalidate | kStepDrawTarget | kStepErase | kStepSave, 1},
      {"another field", M(kMsgFieldTapped, 4242), H::None, 0, 0, 0},
      {"window close", M(msg::kClose), H::CloseWindow, 0, 0, 0},
      {"timer", M(msg::kTimer), H::Default, 0, 0, 0},
  });
}

// This form has no drag: a move goes to Default even with tracking and the button both set. OK
// maps to kCtlMoonBackHidden, although kCtlMoonBack is a command of its own.
TEST(FormRoutes, MoonAssistant) {
  // Has kStepFreeImage where the planet form's mask has kStepInvalidate. Shared by the four popups
  // and the today button.
  constexpr uint32_t repainted = kStepFreeImage | kStepDrawTarget | kStepErase | kStepUnderline | kStepSave;
  // Date and time taps use kStepUnderlineAfter instead of kStepUnderline and do not free the
  // image.
  constexpr uint32_t field = kStepDrawTarget | kStepErase | kStepUnderlineAfter | kStepSave;
  // The sort rows fill the last column: kCtlMoonSortName expects kKeyRun and then a redraw of
  // kCtlMoonTerminatorList. A tap on that list itself adds kStepUnderline and expects redraw 0.
  Check(RouteMoonAssistant, {
      {"init", M(msg::kInitDialog), H::Init, 0, 0, 1},
      {"paint", M(msg::kPaint), H::Paint, 0, 0, 1},
      {"nothing erased", M(msg::kEraseBackground), H::None, 0, 0, 1},
      {"feature row", Item(kCtlMoonFeatureList), H::DrawRow, kCtlMoonFeatureList, 0, 1},
      {"terminator row", Item(kCtlMoonTerminatorList), H::DrawRow, kCtlMoonTerminatorList, 0, 1},
      {"Left", M(msg::kKeyDown, plat::key::kLeft), H::Key, plat::key::kLeft, kKeyRun, 1},
      {"Right", M(msg::kKeyDown, plat::key::kRight), H::Key, plat::key::kRight, kKeyRun, 1},
      {"Page Up", M(msg::kKeyDown, plat::key::kPageUp), H::Key, plat::key::kPageUp, kKeyRun, 1},
      {"Home ignored", M(msg::kKeyDown, plat::key::kHome), H::Default, 0, 0, 0},
      {"End ignored", M(msg::kKeyDown, plat::key::kEnd), H::Default, 0, 0, 0},
      {"pen down", Pen(msg::kLButtonDown, false, true), H::PenDown, 0, kStepDrawTarget | kStepSaveIfTrue, 0},
      {"no drag handler", Pen(msg::kMouseMove, true, true), H::Default, 0, 0, 0},
      {"date field", M(kMsgFieldTapped, kCtlMoonDate), H::Command, kCtlMoonDate, field, 1},
      {"time field", M(kMsgFieldTapped, kCtlMoonTime), H::Command, kCtlMoonTime, field, 1},
      {"OK is the bottom-right back", M(msg::kCommand, Cmd(kCmdOk)), H::Command, kCtlMoonBackHidden, 0, 1},
      {"view popup", M(msg::kCommand, Cmd(kCtlMoonView, kCtlMoonViewList)), H::Command, kCtlMoonViewList,
       repainted, 1},
      {"type popup", M(msg::kCommand, Cmd(kCtlMoonType, kCtlMoonTypeList)), H::Command, kCtlMoonTypeList,
       repainted, 1},
      {"size popup", M(msg::kCommand, Cmd(kCtlMoonSize, kCtlMoonSizeList)), H::Command, kCtlMoonSizeList,
       repainted, 1},
      {"feature popup", M(msg::kCommand, Cmd(kCtlMoonFeature, kCtlMoonFeatureList)), H::Command,
       kCtlMoonFeatureList, repainted, 1},
      {"today", M(msg::kCommand, Cmd(kCtlMoonToday)), H::Command, kCtlMoonToday, repainted, 1},
      {"sort by name repaints the list after", M(msg::kCommand, Cmd(kCtlMoonSortName)), H::Command,
       kCtlMoonSortName, kKeyRun, 1, kCtlMoonTerminatorList},
      {"sort by size", M(msg::kCommand, Cmd(kCtlMoonSortSize)), H::Command, kCtlMoonSortSize, kKeyRun, 1,
       kCtlMoonTerminatorList},
      {"sort by latitude", M(msg::kCommand, Cmd(kCtlMoonSortLat)), H::Command, kCtlMoonSortLat, kKeyRun, 1,
       kCtlMoonTerminatorList},
      {"terminator list", M(msg::kCommand, Cmd(kCtlMoonTerminatorList)), H::Command, kCtlMoonTerminatorList,
       kKeyRun | kStepUnderline, 1},
      {"picture", M(msg::kCommand, Cmd(kCtlMoonPicture)), H::Command, kCtlMoonPicture, 0, 1},
      {"bottom-left back", M(msg::kCommand, Cmd(kCtlMoonBack)), H::Command, kCtlMoonBack, 0, 1},
      {"bottom-right back", M(msg::kCommand, Cmd(kCtlMoonBackHidden)), H::Command, kCtlMoonBackHidden, 0, 1},
      {"help", M(msg::kCommand, Cmd(kCtlMoonHelp)), H::Command, kCtlMoonHelp, 0, 1},
      {"close command", M(msg::kCommand, Cmd(kCmdCloseForm)), H::CloseForm, 0, 0, 1},
      {"window close", M(msg::kClose), H::CloseWindow, 0, 0, 0},
  });
}

// Unlike the other two forms, a background erase has a handler here, EraseBand. Drag and pen up
// are routed with tracking false, so for moves only the button state decides between PenDrag and
// None.
TEST(FormRoutes, MoonMap) {
  // Both popups add kStepEraseBand to kKeyRun, but only orientation also redraws a control, its
  // own trigger kCtlMoonMapOrientation. Zooming and the date button keep to kKeyRun, while
  // picture, information and back expect no steps.
  Check(RouteMoonMap, {
      {"init", M(msg::kInitDialog), H::Init, 0, 0, 1},
      {"paint", M(msg::kPaint), H::Paint, 0, 0, 1},
      {"background: the band only", M(msg::kEraseBackground), H::EraseBand, 0, 0, 1},
      {"orientation row", Item(kCtlMoonMapOrientationList), H::DrawRow, kCtlMoonMapOrientationList, 0, 1},
      {"feature row", Item(kCtlMoonMapFeatureList), H::DrawRow, kCtlMoonMapFeatureList, 0, 1},
      {"Up", M(msg::kKeyDown, plat::key::kUp), H::Key, plat::key::kUp, kKeyRun, 1},
      {"Page Down", M(msg::kKeyDown, plat::key::kPageDown), H::Key, plat::key::kPageDown, kKeyRun, 1},
      {"Home ignored", M(msg::kKeyDown, plat::key::kHome), H::Default, 0, 0, 0},
      {"pen down", Pen(msg::kLButtonDown, false, true), H::PenDown, 0, 0, 0},
      {"drag saved only after a pan", Pen(msg::kMouseMove, false, true), H::PenDrag, 0,
       kStepPaintCycle | kStepSaveIfTrue, 0},
      {"move with the button up", Pen(msg::kMouseMove, false, false), H::None, 0, 0, 0},
      {"pen up", Pen(msg::kLButtonUp, false, false), H::PenUp, 0, kKeyRun, 0},
      {"OK is back", M(msg::kCommand, Cmd(kCmdOk)), H::Command, kCtlMoonMapBack, 0, 1},
      {"orientation: band erased, trigger redrawn",
       M(msg::kCommand, Cmd(kCtlMoonMapOrientation, kCtlMoonMapOrientationList)), H::Command,
       kCtlMoonMapOrientationList, kKeyRun | kStepEraseBand, 1, kCtlMoonMapOrientation},
      {"feature popup", M(msg::kCommand, Cmd(kCtlMoonMapFeature, kCtlMoonMapFeatureList)), H::Command,
       kCtlMoonMapFeatureList, kKeyRun | kStepEraseBand, 1},
      {"zoom out", M(msg::kCommand, Cmd(kCtlMoonMapZoomOut)), H::Command, kCtlMoonMapZoomOut, kKeyRun, 1},
      {"zoom in", M(msg::kCommand, Cmd(kCtlMoonMapZoomIn)), H::Command, kCtlMoonMapZoomIn, kKeyRun, 1},
      {"now", M(msg::kCommand, Cmd(kCtlMoonMapDate)), H::Command, kCtlMoonMapDate, kKeyRun, 1},
      {"picture", M(msg::kCommand, Cmd(kCtlMoonMapPicture)), H::Command, kCtlMoonMapPicture, 0, 1},
      {"information", M(msg::kCommand, Cmd(kCtlMoonMapInfo)), H::Command, kCtlMoonMapInfo, 0, 1},
      {"back", M(msg::kCommand, Cmd(kCtlMoonMapBack)), H::Command, kCtlMoonMapBack, 0, 1},
      {"close command", M(msg::kCommand, Cmd(kCmdCloseForm)), H::CloseForm, 0, 0, 1},
      {"window close", M(msg::kClose), H::CloseWindow, 0, 0, 0},
  });
}

}  // namespace
