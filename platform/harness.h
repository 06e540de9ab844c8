// Runs the program's libraries in-process on the headless backend with a
// fake clock, for tests. One harness at a time: it starts the window system
// and shuts it down again.
//
//   plat::Harness h;
//   ... register classes, create windows ...
//   h.input().Tap(10, 20);
//   h.OnIdle([&] { ...act inside whatever loop runs...; return true; });
//   int code = h.Run();              // until quit
//   EXPECT_EQ(h.failure(), "");      // "deadlock" when it got stuck
#pragma once

#include <functional>
#include <string>

#include "platform/core/clock.h"
#include "platform/headless.h"
#include "platform/system.h"

namespace plat {

struct HarnessOptions {
  int width = 240, height = 320, dpi = 96;
  DateTime start{2007, 3, 26, 21, 0, 0};  // the fake clock's local time at tick 1000
  // The start is UT, as the system clock knows it: the site's local time is
  // then UT plus the site's offset (otherwise the start is the site's time).
  bool startIsUniversal = false;
};

class Harness {
 public:
  explicit Harness(const HarnessOptions& options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  FakeClock& clock() { return clock_; }
  HeadlessBackend& input() { return *backend_; }
  // The hook runs whenever the program waits; it returns true when it acted.
  void OnIdle(std::function<bool()> hook) { backend_->SetIdleHook(std::move(hook)); }

  // The standard loop until quit or failure; returns the quit code.
  int Run(const AcceleratorTable* table = nullptr) { return RunMessageLoop(table); }
  // Dispatches messages until done() holds (checked before each message).
  // False when the run quit or failed first.
  bool RunUntil(const std::function<bool()>& done);
  const std::string& failure() const { return RunFailure(); }
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

 private:
  FakeClock clock_;
  HeadlessBackend* backend_ = nullptr;  // owned by the window system
};

}  // namespace plat
