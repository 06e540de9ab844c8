// The program's information boxes, shown for real and answered by scripted
// input: a tap outside each box first, then Return. The tap must leave the box
// in front and active (before, it raised the form or the bare main window over
// the box and the program froze).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/app.h"
#include "catalog/record_file.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/messages.h"
#include "tests/app/app_fixture.h"

namespace {

// An idle probe that answers every information box: a tap outside it, then,
// once that is handled, Return. It counts the boxes and those that the tap
// left behind another window or inactive.
class BoxAnswerer {
 public:
  BoxAnswerer(plat::HeadlessBackend& in, plat::Point outside) : in_(in), outside_(outside) {}

  bool operator()() {
    const plat::WindowId shown = plat::FindWindow("#messagebox", "Information");
    if (!shown || !plat::IsWindowVisible(shown) || in_.pendingSteps() > 0) return false;
    if (shown != box_) {
      if (boxes == kMostBoxes) return false;  // a box that keeps coming back: the run ends as a deadlock
      box_ = shown;
      answered_ = false;
      ++boxes;
      in_.Tap(outside_.x, outside_.y);
      return true;
    }
    if (answered_) return false;
    if (plat::GetTopLevelWindows().back() != box_ || plat::GetActiveWindow() != box_) ++lost;
    in_.Key(plat::key::kReturn);
    answered_ = true;
    return true;
  }

  static constexpr int kMostBoxes = 5;
  int boxes = 0;
  int lost = 0;

 private:
  plat::HeadlessBackend& in_;
  plat::Point outside_;
  plat::WindowId box_ = 0;
  bool answered_ = false;
};

class ModalBoxes : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    previousSink_ = SetInfoSink({});
  }
  void TearDown() override {
    SetInfoSink(previousSink_);
    AppTest::TearDown();
  }

  // Starts the program with the real information box and the probe at every
  // idle moment, from before the main window exists.
  void StartAnswering(BoxAnswerer*& answerer, plat::Point outside) {
    answerer_.reset();
    harness_.reset();  // one harness at a time
    harness_ = std::make_unique<plat::Harness>();
    answerer_ = std::make_unique<BoxAnswerer>(harness_->input(), outside);
    answerer = answerer_.get();
    harness_->OnIdle([this] { return (*answerer_)(); });
    SetStartOptions({home_.string(), false});
    InstallMessageBoxSink();
    ASSERT_EQ(InitInstance(1), 1);
    ASSERT_TRUE(RunUntilForm(kFormMainMenu));
  }

  std::unique_ptr<BoxAnswerer> answerer_;
  InfoSink previousSink_;
};

TEST_F(ModalBoxes, BoxesAtStartStayInFrontOfTheBareMainWindow) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& home)> prepare;
    int wakeBoxes;  // after a wake from the power key
  };
  const Case cases[] = {
      {"a damaged last list",
       [](const std::filesystem::path& home) {
         std::filesystem::create_directories(home / "userlists");
         std::ofstream(home / "userlists" / "last_list.lst") << "xx";
       },
       0},
      // Every wake tries the files again and says once of each (the default
      // stars, the objects) that it is missing.
      {"no data folder",
       [](const std::filesystem::path& home) {
         std::filesystem::create_directories(home / "empty");
         SetProgramFolder((home / "empty").string());
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgramState();
    std::filesystem::remove_all(home_);
    WriteCatalogues(home_ / "program");
    c.prepare(home_);
    BoxAnswerer* answerer = nullptr;
    StartAnswering(answerer, {120, 300});
    if (HasFatalFailure()) return;
    const int startBoxes = answerer->boxes;
    EXPECT_GE(startBoxes, 1);
    harness_->input().Key(plat::key::kPower);
    const int code = RunProgramUntil([&] { return (*answerer)(), harness_->input().pendingSteps() == 0; });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(answerer->boxes - startBoxes, c.wakeBoxes);
    EXPECT_EQ(answerer->lost, 0) << "a tap outside the box brought another window over it";
  }
}

TEST_F(AppTest, TheInformationButtonsBoxStaysInFrontOfTheMainMenu) {
  Start();
  InstallMessageBoxSink();  // real boxes instead of the recorder
  BoxAnswerer answerer(harness_->input(), {120, 300});
  const plat::Rect info = plat::GetWindowRect(plat::GetDialogItem(OpenFormWindow, kCtlMainMenuInfo));
  ASSERT_FALSE(info.empty());
  harness_->input().Tap((info.left + info.right) / 2, (info.top + info.bottom) / 2);
  const int code = RunProgramUntil([&] {
    answerer();
    return answerer.boxes == 1 && !plat::FindWindow("#messagebox", "Information");
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(answerer.boxes, 1);
  EXPECT_EQ(answerer.lost, 0) << "a tap outside the box brought the form over it";
}

// Return held down over a tap on the information button does not answer the
// box: the keyboard's repeats of a key that went down before the box opened
// are not meant for it (they closed it unread). A press made once the box
// shows answers it.
TEST_F(AppTest, TheRepeatsOfAKeyHeldBeforeABoxOpenedLeaveItOpen) {
  Start();
  InstallMessageBoxSink();  // real boxes instead of the recorder
  plat::HeadlessBackend& in = harness_->input();
  const plat::Rect info = plat::GetWindowRect(plat::GetDialogItem(OpenFormWindow, kCtlMainMenuInfo));
  ASSERT_FALSE(info.empty());
  plat::InputEvent down{};
  down.type = plat::InputEvent::KeyDown;
  down.key = plat::key::kReturn;
  plat::InputEvent repeat = down, up = down;
  repeat.repeat = true;
  up.type = plat::InputEvent::KeyUp;
  in.Input(down);
  in.Tap((info.left + info.right) / 2, (info.top + info.bottom) / 2);
  auto boxShown = [] { return plat::FindWindow("#messagebox", "Information") != 0; };
  enum { kHolding, kRepeated, kPressedAgain, kDone } stage = kHolding;
  bool openAfterRepeats = false, closedByPress = false;
  const int code = RunProgramUntil([&] {
    if (in.pendingSteps() > 0) return false;
    switch (stage) {
      case kHolding:
        if (!boxShown()) return false;
        for (int i = 0; i < 3; ++i) in.Input(repeat);
        stage = kRepeated;
        return false;
      case kRepeated:
        openAfterRepeats = boxShown();
        in.Input(up);
        in.Key(plat::key::kReturn);
        stage = kPressedAgain;
        return false;
      case kPressedAgain:
        closedByPress = !boxShown();
        stage = kDone;
        return true;
      case kDone: return true;
    }
    return true;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(stage, kDone);
  EXPECT_TRUE(openAfterRepeats) << "the repeats of the held Return answered the box";
  EXPECT_TRUE(closedByPress) << "a new press of Return did not answer the box";
}

}  // namespace
