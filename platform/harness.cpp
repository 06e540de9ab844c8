/*
 * Ties a fake clock and the headless backend to the window system for one object's lifetime, and
 * pumps messages until a caller's condition holds.
 */
#include "platform/harness.h"

#include <memory>

#include "platform/image.h"
#include "platform/syscolor.h"

namespace plat {

Harness::Harness(const HarnessOptions& options)
    : clock_(options.start, 1000,
             options.startIsUniversal ? FakeClock::Reading::kUniversal : FakeClock::Reading::kSiteTime) {
  SetClock(&clock_);
  ResetSysColors();
  auto backend = std::make_unique<HeadlessBackend>(clock_);
  // Taken before the move below, which leaves the unique_ptr empty.
  backend_ = backend.get();
  Startup({options.width, options.height, options.dpi}, std::move(backend));
}

Harness::~Harness() {
  Shutdown();
  // Unhooked after Shutdown but before the member clock is destroyed.
  SetClock(nullptr);
}

bool Harness::RunUntil(const std::function<bool()>& done) {
  Message m;
  while (!done()) {
    if (!GetMessage(m)) return false;
    TranslateMessage(m);
    DispatchMessage(m);
  }
  return true;
}

bool Harness::SaveScreenshot(const std::string& path, std::string* error) {
  return SavePng(Screen(), path, error);
}

}  // namespace plat
