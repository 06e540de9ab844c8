// What runs inside what: paints, drawing brackets and nested loops.
//
// The rule: no modal loop runs inside a paint (a paint message being
// handled) or a drawing bracket. A message box asked for there is queued and
// shown once the outermost paint or bracket has ended, at the next wait for a
// message. A question, a modal dialog, a popup menu or a modal loop asked for
// there is a program error: it does not run (it answers as cancelled), and a
// strict run stops on it (platform/core/diagnostics.h). Nested loops tell the layers above when
// they begin and end, so that state those layers keep per loop (the draw
// record) is put back as it was.
#pragma once

#include <functional>

namespace plat {

// True while a paint message is being handled (BeginPaint..EndPaint lies
// inside it) or a drawing bracket is open.
bool DrawingUnderWay();

// A drawing bracket of a layer above: while one is open, boxes wait as in a paint.
void EnterDrawingBracket();
void LeaveDrawingBracket();

// Called when a nested loop (a modal loop, a popup menu) begins and ends,
// in that order and properly nested.
void SetNestedLoopHooks(std::function<void()> enter, std::function<void()> leave);
// For loops of the layers above that wait for messages themselves.
void EnterNestedLoop();
void LeaveNestedLoop();

}  // namespace plat
