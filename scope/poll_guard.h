// The polls that loops and timers make of the mount and of the encoder
// boxes: one at a time, none while the box of a failed one is up, and a
// failed poll says one thing. The messages the drivers raise meanwhile are
// held back; the first one is the reason the caller gives.
#pragma once

#include <string>

#include "platform/core/info.h"

// True while a poll or the box of a failed poll is under way: a timer or a
// paint dispatched by that box's loop starts no poll.
bool PollUnderWay();

// Marks a poll under way for its lifetime and holds back the messages shown
// meanwhile.
class PollBracket {
 public:
  PollBracket();
  ~PollBracket();
  PollBracket(const PollBracket&) = delete;
  PollBracket& operator=(const PollBracket&) = delete;

  // The first message held back ("" when none).
  const std::string& text1() const { return text1_; }
  const std::string& text2() const { return text2_; }

 private:
  bool was_;
  InfoSink previous_;
  std::string text1_, text2_;
  bool held_ = false;
};

// Shows the box of a failed poll: no poll starts until it is answered.
void ShowPollBox(const std::string& text1, const std::string& text2);
