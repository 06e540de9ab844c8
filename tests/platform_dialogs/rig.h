// A harness that can run until the scripted input is used up, and small
// helpers for reading the screen.
#pragma once

#include <string>

#include "platform/color.h"
#include "platform/harness.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "tests/support/joined.h"

struct Rig {
  explicit Rig(const plat::HarnessOptions& options = {}) : h(options) {
    h.OnIdle([this] {
      if (h.input().pendingSteps() == 0 && !idle) {
        idle = true;
        plat::PostMessage(0, plat::msg::kNull);  // wakes the loop so Settle can see it
        return true;
      }
      return false;
    });
  }
  // Dispatches until every scripted step is delivered and handled.
  void Settle() {
    idle = false;
    h.RunUntil([this] { return idle; });
  }
  plat::HeadlessBackend& in() { return h.input(); }

  plat::Harness h;
  bool idle = false;
};

inline plat::Color ScreenAt(int x, int y) { return plat::ToColor(plat::Screen().get(x, y)); }
inline bool ScreenIs(int x, int y, plat::Color c) { return plat::Screen().get(x, y) == plat::ToPixel(c); }

// Where the tests leave their pictures.
inline std::string OutputPath(const std::string& name) { return Joined(ORV_BUILD_DIR, "/", name); }
