#include "shell/key_repeat.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/harness.h"
#include "platform/window.h"

namespace {

struct HeldLeftRun {
  int steps = 0;
  std::vector<int> keysAfter;  // the key-downs the window heard after the hold
};

// Left held for `reads` reads of its state on a window that steps on it
// through KeyRepeat; with `queued`, at its second step the keyboard's own
// repeats of Left and a press of Escape come in, as they do while a held key
// steps.
HeldLeftRun HoldLeft(int reads, bool queued) {
  plat::Harness h;
  HeldLeftRun run;
  bool holding = false;
  plat::RegisterWindowClass({"HeldLeft",
                             [&](plat::WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
                               if (m != plat::msg::kKeyDown) return plat::DefWindowProc(w, m, wp, lp);
                               const int k = static_cast<int>(wp);
                               if (k != plat::key::kLeft || holding) {
                                 run.keysAfter.push_back(k);
                                 return 0;
                               }
                               holding = true;
                               KeyRepeat repeat(k);
                               do {
                                 if (++run.steps == 2 && queued) {
                                   plat::InputEvent e;
                                   e.type = plat::InputEvent::KeyDown;
                                   e.key = plat::key::kLeft;
                                   e.repeat = true;
                                   for (int i = 0; i < 4; ++i) plat::PushInput(e);
                                   e.repeat = false;
                                   e.key = plat::key::kEscape;
                                   plat::PushInput(e);
                                   e.type = plat::InputEvent::KeyUp;
                                   plat::PushInput(e);
                                 }
                               } while (repeat.Again());
                               holding = false;
                               return 0;
                             },
                             plat::kWhite});
  plat::CreateWindow({"HeldLeft", "", plat::style::kVisible, {0, 0, 100, 100}});
  h.input().Hold(plat::key::kLeft, reads);
  h.input().Quit();
  h.Run();
  EXPECT_EQ(h.failure(), "");
  return run;
}

// The keyboard's own repeats that come during a held-key loop are no steps:
// the hold takes as many steps as one without them, and an Escape pressed
// meanwhile is taken once the key is up, the repeats not at all.
TEST(KeyRepeatLoop, QueuedRepeatsAreNoStepsAndAnotherKeyWaitsForTheRelease) {
  constexpr int kReads = 200;  // 2 s of the program's clock at a read every 10 ms
  const HeldLeftRun plain = HoldLeft(kReads, false);
  const HeldLeftRun withKeys = HoldLeft(kReads, true);
  ASSERT_GE(plain.steps, 3);  // the keys came in the middle of the hold
  EXPECT_EQ(withKeys.steps, plain.steps);
  EXPECT_TRUE(plain.keysAfter.empty());
  EXPECT_EQ(withKeys.keysAfter, std::vector<int>{plat::key::kEscape});
}

}  // namespace
