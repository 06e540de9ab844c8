// The routing of the assistant forms' messages (the planet assistant 2450,
// the Moon assistant 6000 and the Moon map 6020): which handler a message
// reaches, with which argument, and inside which drawing bracket. The routes
// are pure, so they can be checked without windows; RunFormRoute carries
// out the bracket around the handler the procedure hands it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/messages.h"

enum class FormHandler : uint8_t {
  None,         // nothing runs; the route's result answers the message
  Default,      // the dialog's default processing
  Init,         // make the controls
  Paint,        // relayout while just opened, then PaintForm
  Activate,     // HandleFormActivate
  EraseBand,    // the erase-background message: fill the bottom band only
  DrawRow,      // DrawListItem with the list's row callback (argument: the list)
  Key,          // the key handler (argument: the key)
  PenDown,      // the pen handlers take x, y from the message
  PenDrag,
  PenUp,
  Command,      // the command handler (argument: the control or list id)
  CloseForm,    // close handler, free the controls, CloseForm
  CloseWindow,  // close handler, free the controls, then default processing
};

// Bracket steps, in the order they run.
enum FormStep : uint32_t {
  kStepFreeImage = 1u << 0,       // FreeFormOffscreen first
  kStepInvalidate = 1u << 14,     // the whole client area invalidated, not erased
  kStepDrawTarget = 1u << 1,      // the dialog's DC is the draw target
  kStepPaintCycle = 1u << 2,      // invalidated, a paint cycle's DC is the draw target
  kStepErase = 1u << 3,           // EraseWindow before the handler
  kStepUnderline = 1u << 4,       // DrawTitleUnderline before the handler
  kStepUnderlineAfter = 1u << 5,  // DrawTitleUnderline after the handler
  kStepEraseBand = 1u << 6,       // EraseBottomBand after the handler
  kStepSave = 1u << 7,            // SaveFormOffscreen after the handler
  kStepSaveIfTrue = 1u << 8,      // ... only when the handler answered non-zero
  kStepTrackPen = 1u << 9,        // the handler's answer becomes the pen-tracking flag
  kStepEndTrackingIfTrue = 1u << 10,  // a non-zero answer ends the pen tracking
  kStepEndTracking = 1u << 11,    // the pen tracking ends after the handler
  kStepAnswerIsResult = 1u << 12,  // the handler's answer is the message's result
};

struct FormRoute {
  FormHandler handler = FormHandler::Default;
  int argument = 0;
  uint32_t steps = 0;
  intptr_t result = 0;  // the message's result (Default: the dialog's own)
  int redraw = 0;       // a control redrawn after the bracket (0 none)
};

// What a route depends on besides the message.
struct FormMessage {
  uint32_t message = 0;
  uintptr_t wparam = 0;
  int itemControl = 0;       // the list of an owner-drawn item or row-height request
  bool penTracking = false;  // a pen-down the form accepted is being followed
  bool buttonDown = false;   // the left button is held (mouse-move messages)
};

FormRoute RoutePlanetAssistant(const FormMessage& m);
FormRoute RouteMoonAssistant(const FormMessage& m);
FormRoute RouteMoonMap(const FormMessage& m);

// Carries out the route's bracket around handler (which returns its answer)
// on the dialog; the pen-tracking flag is updated as the steps say. Returns
// the handler's answer (0 when none ran).
int RunFormRoute(plat::WindowId dialog, const FormRoute& route, int* penTracking, const std::function<int()>& handler);
