/*
 * Tells from two shared depth counters whether drawing is under way, and passes nested loops on to
 * stored hooks.
 */
#include "platform/nesting.h"

#include <utility>

#include "platform/system_state.h"

namespace plat {

using detail::S;

bool DrawingUnderWay() { return S().paintDepth > 0 || S().bracketDepth > 0; }

void EnterDrawingBracket() { ++S().bracketDepth; }
void LeaveDrawingBracket() {
  // At -1 the next enter would give 0 and hide an open bracket.
  if (S().bracketDepth > 0) --S().bracketDepth;
}

void SetNestedLoopHooks(std::function<void()> enter, std::function<void()> leave) {
  S().nestedLoopEnter = std::move(enter);
  S().nestedLoopLeave = std::move(leave);
}

void EnterNestedLoop() {
  // Calling an empty std::function would throw.
  if (S().nestedLoopEnter) S().nestedLoopEnter();
}

void LeaveNestedLoop() {
  if (S().nestedLoopLeave) S().nestedLoopLeave();
}

}  // namespace plat
