// A window's procedure and the class that names it: what a window is made
// from, shared by the window tree and the state behind it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/color.h"
#include "platform/messages.h"

namespace plat {

using WindowProc = std::function<intptr_t(WindowId, uint32_t message, uintptr_t wparam, intptr_t lparam)>;

struct WindowClass {
  std::string name;
  WindowProc proc;
  std::optional<Color> background;  // what the default erase fills with; none: erasing does nothing
  bool doubleClicks = false;        // two quick taps give msg::kLButtonDoubleClick
};

}  // namespace plat
