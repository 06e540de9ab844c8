/*
 * Keeps one shared flag that tells timers and paints a poll is under way; brackets and boxes
 * restore its earlier value, so they can be nested.
 */
#include "scope/poll_guard.h"

#include <utility>

namespace {
bool underWay = false;
}  // namespace

bool PollUnderWay() { return underWay; }

PollBracket::PollBracket() : was_(underWay) {
  underWay = true;
  // The sink captures this, so the bracket must stay at one address until its destructor restores
  // the previous sink.
  previous_ = SetInfoSink([this](std::string_view a, std::string_view b) {
    if (held_) return;
    held_ = true;
    text1_ = std::string(a);
    text2_ = std::string(b);
  });
}

PollBracket::~PollBracket() {
  SetInfoSink(std::move(previous_));
  underWay = was_;
}

void ShowPollBox(const std::string& text1, const std::string& text2) {
  const bool was = std::exchange(underWay, true);
  ShowInfo(text1, text2);
  underWay = was;
}
