// The screen as the user last saw it: the program's picture of the end
// (--screenshot) is the frame shown last before the run began to end, not
// the screen that closing the forms leaves behind.
#pragma once

#include <memory>
#include <optional>

#include "platform/backend.h"
#include "platform/surface.h"

class LastFrame final : public plat::Backend {
 public:
  explicit LastFrame(std::unique_ptr<plat::Backend> shows) : shows_(std::move(shows)) {}

  plat::IdleResult Idle(std::optional<uint64_t> deadline) override { return shows_->Idle(deadline); }
  plat::IdleResult IdleWhilePolling(std::optional<uint64_t> deadline) override {
    return shows_->IdleWhilePolling(deadline);
  }
  bool MakesItsOwnTime() const override { return shows_->MakesItsOwnTime(); }
  void Poll() override { shows_->Poll(); }
  void Raise() override { shows_->Raise(); }
  void KeyStateRead(int key) override { shows_->KeyStateRead(key); }
  // Keeps each frame shown until the run ends (a quit posted, a run that
  // failed, or Keep): what is shown after that (the bare window, a box
  // saying a save failed) is the end's own doing.
  void Present(const plat::Surface& screen) override;

  // The run begins to end: the frame shown last stays. Before any was
  // shown, the screen as it stands.
  void Keep();
  const plat::Surface& frame() const { return frame_; }

 private:
  std::unique_ptr<plat::Backend> shows_;
  plat::Surface frame_;
  bool kept_ = false;
};
