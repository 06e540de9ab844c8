/*
 * Copies screens on their way to the wrapped backend; the run's end freezes only the copy.
 */
#include "app/main/last_frame.h"

#include "platform/system.h"

void LastFrame::Present(const plat::Surface& screen) {
  if (!kept_ && !plat::QuitPosted() && plat::RunFailure().empty()) frame_ = screen;
  shows_->Present(screen);
}

void LastFrame::Keep() {
  if (kept_) return;
  kept_ = true;
  if (frame_.empty()) frame_ = plat::Screen();
}
