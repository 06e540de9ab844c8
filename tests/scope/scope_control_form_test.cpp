// The scope-control form (2400) headless: following a goto on mounts served
// by the simulator on pseudo-terminals, stopping the loop, moves while a key
// is held, the slew rate, the encoder panel's refresh and the idle timer.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "compute/calendar.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/scope_control_template.h"
#include "resources/sky_chart_template.h"
#include "scope/alignment.h"
#include "scope/dispatcher.h"
#include "scope/encoders.h"
#include "scope/lx200.h"
#include "scope/scope_control_form.h"
#include "scope/scope_star_field.h"
#include "services/serial_port.h"
#include "scope/takahashi.h"
#include "chart/chart_draw.h"
#include "skyview/chart_scope.h"
#include "shell/color_scheme.h"
#include "shell/device_utils.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/scope/scope_forms_fixture.h"
#include "tools/mountsim/encoder_box.h"
#include "tools/mountsim/mountsim.h"
#include "tools/mountsim/protocol_mounts.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/serial_patience.h"

namespace {


size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The simulator reads what the program wrote on its own thread: waits (in
// real time, a minute at most, for the test to fail on what came) until it
// has received `what` after `from`.
bool Received(mountsim::PtyServer& mount, const std::string& what, size_t from = 0) {
  for (int i = 0; i < 6000; ++i) {
    const std::string all = mount.received();
    if (all.size() >= from && all.find(what, from) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class ScopeControlTest : public ScopeFormTest {
 protected:
  void TearDown() override {
    ::unsetenv("ORVINELLE_SERIAL");
    ScopeControlState = {};
    ScopeTracking = 0;
    ResumeScopePolling();  // a failed reading stops polls for the rest of a run
    ScopeFormTest::TearDown();
  }

  // The program on a mount's pseudo-terminal, drive `drive` on port row 1.
  void StartOn(const std::string& path, int drive, const plat::HarnessOptions& options = {}, int night = 0) {
    ::setenv("ORVINELLE_SERIAL", path.c_str(), 1);
    Start(options, /*noSimulation=*/true);
    if (HasFatalFailure()) return;
    Preferences.ScopeDrive = drive;
    Preferences.ScopePort = 1;
    Preferences.NightMode = night;
    ApplyNightColors(night);
  }

  bool Visible(int id) const {
    const plat::WindowId c = plat::GetDialogItem(OpenFormWindow, id);
    return c && plat::IsWindowVisible(c);
  }

  // The program on its built-in simulated LX200, standing at 6 h, +20 deg.
  void StartOnTheSimulator(const plat::HarnessOptions& options = {}) {
    Start(options);
    if (HasFatalFailure()) return;
    ASSERT_EQ(SimulationFlag, 1);
    Preferences.ScopeDrive = 5;
    SimulatedMount = {};
    SimulatedMount.Ra = SimulatedMount.TargetRa = 6.0;
    SimulatedMount.Dec = SimulatedMount.TargetDec = 20.0;
  }

  // A goto from the program; runs until form 2400 has opened and the follow
  // loop its first paint posts is over. probe runs at every idle moment
  // meanwhile.
  // A question box (the Takahashi's side of the pier) is answered with
  // Return: Yes.
  void GotoAndFollow(double ra, double dec, const std::function<bool()>& probe = {}) {
    plat::WindowId answered = 0;
    bool idle = false;
    harness_->OnIdle([&] {
      const plat::WindowId box = plat::FindWindow("#messagebox", "Information");
      if (box && plat::IsWindowVisible(box) && box != answered && harness_->input().pendingSteps() == 0) {
        answered = box;
        harness_->input().Key(plat::key::kReturn);
        return true;
      }
      if (probe && probe()) return true;
      if (idle || GetCurrentFormId() != kFormScopeControl || harness_->input().pendingSteps() > 0) return false;
      idle = true;
      plat::PostMessage(MainWindow, plat::msg::kNull);
      return true;
    });
    ScopeGoto(ra, dec, -1);
    EXPECT_TRUE(RunUntilForm(kFormScopeControl));
    harness_->RunUntil([&] { return idle; });
    harness_->OnIdle({});
  }

  // Holds a key down for ms of the clock, then lets it go; returns how long
  // it was held (the clock moves from timer to timer). whileHeld runs at
  // every idle moment while the key is down.
  uint64_t Hold(int key, uint32_t ms, const std::function<void()>& whileHeld = {}) {
    const uint64_t start = harness_->clock().Ticks();
    uint64_t up = start;
    int stage = 0;
    harness_->OnIdle([&] {
      plat::InputEvent e;
      e.key = key;
      if (stage == 0) {
        e.type = plat::InputEvent::KeyDown;
        plat::PushInput(e);
        stage = 1;
        return true;
      }
      if (stage == 1 && whileHeld) whileHeld();
      if (stage == 1 && harness_->clock().Ticks() - start >= ms) {
        e.type = plat::InputEvent::KeyUp;
        plat::PushInput(e);
        up = harness_->clock().Ticks();
        stage = 2;
        return true;
      }
      if (stage == 2) {
        stage = 3;
        plat::PostMessage(MainWindow, plat::msg::kNull);
        return true;
      }
      return false;
    });
    harness_->RunUntil([&] { return stage == 3; });
    harness_->OnIdle({});
    return up - start;
  }
};

// After a goto the form follows the slew with Stop in place of Ok, and ends
// where the mount came to rest, showing its position; photographed during
// and after the slew at both sizes, by day and at night.
TEST_F(ScopeControlTest, FollowsAGotoOnTheLx200UntilTheMountSettles) {
  for (const NamedSize& size : kBothSizes) {
    for (int night : {0, 2}) {
      const std::string when = std::string(size.name) + (night ? "_night" : "_day");
      SCOPED_TRACE(when);
      // Each reply a little late, as over a real line: the simulator slews in
      // real time while the form's clock jumps 600 ms from pass to pass, so
      // without it three quick passes can read one position mid-slew.
      mountsim::PtyServer mount({.slewDegPerSec = 20.0}, {.delayMs = 15});
      ASSERT_TRUE(mount.ok());
      mount.WithMount([](mountsim::Lx200Mount& m) { m.SetPosition(2.0, 10.0); });
      StartOn(mount.path(), 5, size.options, night);
      if (HasFatalFailure()) return;
      bool stopWhileSlewing = false, okWhileSlewing = false, shot = false;
      GotoAndFollow(4.5, 35.0, [&] {
        if (!OpenFormWindow || GetCurrentFormId() != kFormScopeControl) return false;
        if (!mount.WithMount([](mountsim::Lx200Mount& m) { return m.slewing(); })) return false;
        stopWhileSlewing = stopWhileSlewing || Visible(kCtlScopeStop);
        okWhileSlewing = okWhileSlewing || Visible(kCtlScopeOk);
        if (!shot && ScopeControlState.ScopeRa > 3.0) {
          shot = true;
          Shot("scope_control_following_" + when + ".png");
        }
        return false;
      });
      EXPECT_TRUE(stopWhileSlewing);
      EXPECT_FALSE(okWhileSlewing);
      EXPECT_TRUE(shot);
      EXPECT_FALSE(mount.WithMount([](mountsim::Lx200Mount& m) { return m.slewing(); }));
      EXPECT_NEAR(ScopeControlState.ScopeRa, 4.5, 1.0 / 3600);
      EXPECT_NEAR(ScopeControlState.ScopeDec, 35.0, 1.0 / 3600);
      EXPECT_TRUE(Visible(kCtlScopeOk));
      EXPECT_FALSE(Visible(kCtlScopeStop));
      EXPECT_TRUE(Visible(kCtlScopeRate));
      EXPECT_FALSE(Visible(kCtlScopeRefresh));
      EXPECT_EQ(ScopeTracking, 1);
      Settle();
      Shot("scope_control_settled_" + when + ".png");
      EXPECT_EQ(Quit(), 0);
    }
  }
}

// A key or a tap on Stop during the loop stops the mount at once.
TEST_F(ScopeControlTest, AKeyOrStopEndsTheFollowLoopAndStopsTheMount) {
  struct Case {
    const char* name;
    bool tap;
  } cases[] = {{"key", false}, {"Stop", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mountsim::PtyServer mount({.slewDegPerSec = 2.0});
    ASSERT_TRUE(mount.ok());
    StartOn(mount.path(), 5);
    if (HasFatalFailure()) return;
    bool acted = false;
    GotoAndFollow(6.0, 40.0, [&] {
      if (acted || !OpenFormWindow || GetCurrentFormId() != kFormScopeControl || !Visible(kCtlScopeStop))
        return false;
      acted = true;
      if (c.tap) {
        const plat::Rect r = plat::GetWindowRect(plat::GetDialogItem(OpenFormWindow, kCtlScopeStop));
        harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      } else {
        harness_->input().Key(plat::key::kSpace);
      }
      return true;
    });
    EXPECT_TRUE(acted);
    EXPECT_TRUE(Received(mount, "#:Q#")) << mount.received();
    EXPECT_FALSE(mount.WithMount([](mountsim::Lx200Mount& m) { return m.slewing(); }));
    EXPECT_GT(std::abs(ScopeControlState.ScopeRa - 6.0), 0.1);  // stopped on the way
    EXPECT_TRUE(Visible(kCtlScopeOk));
    EXPECT_EQ(Quit(), 0);
  }
}

// Escape and Ctrl+Q take one step during the follow loop, the form's Ctrl+Q
// step: the mount stopped the same way (the same bytes after the key), the
// form left to the same form, the same buttons.
TEST_F(ScopeControlTest, EscapeAndCtrlQLeaveTheFollowLoopByOneStep) {
  struct Outcome {
    uint32_t form = 0;
    std::string sent;  // the mount's bytes from the key on, the position polls left out
    bool slewing = true;
  };
  const auto run = [&](int key, uint32_t mods) {
    Outcome o;
    mountsim::PtyServer mount({.slewDegPerSec = 2.0});
    EXPECT_TRUE(mount.ok());
    if (!mount.ok()) return o;
    StartOn(mount.path(), 5);
    if (HasFatalFailure()) return o;
    bool acted = false;
    size_t from = 0;
    harness_->OnIdle([&] {
      if (acted || !OpenFormWindow || GetCurrentFormId() != kFormScopeControl || !Visible(kCtlScopeStop) ||
          harness_->input().pendingSteps() > 0)
        return false;
      acted = true;
      EXPECT_TRUE(mount.WaitIdle());
      from = mount.received().size();
      harness_->input().Key(key, mods);
      return true;
    });
    ScopeGoto(6.0, 40.0, -1);
    // The follow loop over: the form left, or Ok back in Stop's place.
    harness_->RunUntil([&] {
      return acted && (GetCurrentFormId() != kFormScopeControl || (OpenFormWindow && Visible(kCtlScopeOk)));
    });
    harness_->OnIdle({});
    EXPECT_TRUE(acted);
    Settle();
    EXPECT_TRUE(mount.WaitIdle());
    o.form = GetCurrentFormId();
    const std::string after = mount.received().substr(from);
    for (size_t i = 0; i < after.size();) {
      const size_t end = after.find('#', i);
      const std::string command = after.substr(i, end == std::string::npos ? std::string::npos : end + 1 - i);
      if (command != ":GR#" && command != ":GD#") o.sent += command;
      if (end == std::string::npos) break;
      i = end + 1;
    }
    o.slewing = mount.WithMount([](mountsim::Lx200Mount& m) { return m.slewing(); });
    EXPECT_EQ(Quit(), 0);
    ResetProgramState();
    return o;
  };
  const Outcome escape = run(plat::key::kEscape, 0);
  const Outcome ctrlQ = run('Q', plat::kModControl);
  EXPECT_NE(ctrlQ.form, kFormScopeControl) << "Ctrl+Q leaves the form";
  EXPECT_EQ(escape.form, ctrlQ.form);
  EXPECT_EQ(escape.sent, ctrlQ.sent);
  EXPECT_FALSE(escape.slewing);
  EXPECT_FALSE(ctrlQ.slewing);
}

// The window's close (or a signal to end) during the loop stops the mount and
// ends the program, as the menu's Quit does; it is not lost in the loop.
TEST_F(ScopeControlTest, ClosingTheWindowDuringTheFollowLoopEndsTheProgram) {
  mountsim::PtyServer mount({.slewDegPerSec = 2.0});
  ASSERT_TRUE(mount.ok());
  StartOn(mount.path(), 5);
  if (HasFatalFailure()) return;
  bool closed = false, lost = false;
  harness_->OnIdle([&] {
    if (!OpenFormWindow || GetCurrentFormId() != kFormScopeControl) return false;
    if (!closed && Visible(kCtlScopeStop)) {
      closed = true;
      plat::InputEvent e;
      e.type = plat::InputEvent::Quit;
      plat::PushInput(e);
      return true;
    }
    if (closed && !lost && Visible(kCtlScopeOk)) {  // the loop ended and the program stayed
      lost = true;
      Command(kCmdQuit);
      return true;
    }
    return false;
  });
  ScopeGoto(6.0, 40.0, -1);
  EXPECT_EQ(RunMainLoop(), 0);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(lost);
  EXPECT_TRUE(Received(mount, "#:Q#")) << mount.received();
  EXPECT_EQ(harness_->failure(), "");
  harness_.reset();
  ResetProgramState();
}

// A mount that goes silent in the middle of a slew ends the follow loop at
// the first reading it leaves unanswered, and the form carries on; a mount
// whose replies come a byte at a time is followed to its rest.
TEST_F(ScopeControlTest, AMountGoingSilentOrDribblingThroughTheFollowLoop) {
  struct Case {
    const char* name;
    bool silence;          // the mount stops answering once the slew is under way
    mountsim::Knobs knobs;
  } cases[] = {
      {"silent mid-slew", true, {.delayMs = 15}},
      {"dribbling", false, {.delayMs = 15, .dribbleMs = 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mountsim::PtyServer mount({.slewDegPerSec = 20.0}, c.knobs);
    ASSERT_TRUE(mount.ok());
    mount.WithMount([](mountsim::Lx200Mount& m) { m.SetPosition(2.0, 10.0); });
    StartOn(mount.path(), 5);
    if (HasFatalFailure()) return;
    size_t silentFrom = std::string::npos;
    GotoAndFollow(5.0, 30.0, [&] {
      if (!c.silence || silentFrom != std::string::npos || !OpenFormWindow ||
          GetCurrentFormId() != kFormScopeControl || ScopeControlState.ScopeRa <= 2.5 || !Visible(kCtlScopeStop))
        return false;
      mount.SetKnobs({.silent = true});
      plat::SetSerialPatienceMs(0);  // the device's own time-outs end the loop
      silentFrom = mount.received().size();
      return false;
    });
    EXPECT_TRUE(Visible(kCtlScopeOk));
    EXPECT_FALSE(Visible(kCtlScopeStop));
    if (c.silence) {
      ASSERT_NE(silentFrom, std::string::npos);
      // The loop asked once more and gave up: the last good position stays.
      EXPECT_GE(Count(mount.received().substr(silentFrom), ":GR#"), 1u);
      EXPECT_LT(ScopeControlState.ScopeRa, 4.9);
      EXPECT_GT(ScopeControlState.ScopeRa, 2.5);
      mount.SetKnobs({});
      plat::SetSerialPatienceMs(kSimulatorPatienceMs);
    } else {
      EXPECT_NEAR(ScopeControlState.ScopeRa, 5.0, 1.0 / 3600);
      EXPECT_NEAR(ScopeControlState.ScopeDec, 30.0, 1.0 / 3600);
    }
    EXPECT_EQ(harness_->failure(), "");
    EXPECT_EQ(Quit(), 0);
  }
}

// Each arrow and page key moves while held: the move, position polls, and
// the stop of that direction when the key is let go.
TEST_F(ScopeControlTest, HeldKeysMoveTheMountUntilReleased) {
  mountsim::PtyServer mount;
  ASSERT_TRUE(mount.ok());
  StartOn(mount.path(), 5);
  if (HasFatalFailure()) return;
  ASSERT_EQ(OpenScopeControl(1), 1);
  ASSERT_TRUE(RunUntilForm(kFormScopeControl));
  Settle();
  struct Case {
    int key;
    const char* move;
    const char* stop;
  } cases[] = {
      {plat::key::kPageUp, "#:Ms#", "#:Qs#"}, {plat::key::kPageDown, "#:Mn#", "#:Qn#"},
      {plat::key::kUp, "#:Mn#", "#:Qn#"},     {plat::key::kDown, "#:Ms#", "#:Qs#"},
      {plat::key::kLeft, "#:Mw#", "#:Qw#"},   {plat::key::kRight, "#:Me#", "#:Qe#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const size_t before = mount.received().size();
    Hold(c.key, 3000);
    EXPECT_TRUE(Received(mount, c.stop, before));
    const std::string sent = mount.received().substr(before);
    const size_t move = sent.find(c.move), stop = sent.find(c.stop);
    ASSERT_NE(move, std::string::npos) << sent;
    ASSERT_NE(stop, std::string::npos) << sent;
    EXPECT_LT(move, stop);
    // The position was read while the key was down.
    EXPECT_GE(Count(sent.substr(move, stop - move), ":GR#"), 2u) << sent;
    EXPECT_EQ(Count(sent, "#:M"), 1u) << sent;
  }
  EXPECT_EQ(harness_->failure(), "");
  EXPECT_EQ(Quit(), 0);
}

// A key that is never released ends nothing but the program: the loop leaves
// once the polls fail, and the mount is stopped (every motion: the stop
// after a failure asks for no reply).
TEST_F(ScopeControlTest, AHeldKeyLoopEndsWhenEveryPollFails) {
  mountsim::PtyServer mount;
  ASSERT_TRUE(mount.ok());
  StartOn(mount.path(), 5);
  if (HasFatalFailure()) return;
  ASSERT_EQ(OpenScopeControl(1), 1);
  ASSERT_TRUE(RunUntilForm(kFormScopeControl));
  Settle();
  mount.SetKnobs({.silent = true});
  plat::SetSerialPatienceMs(0);  // the device's own time-outs fail the polls
  const size_t before = mount.received().size();
  Hold(plat::key::kLeft, 4000);
  EXPECT_TRUE(Received(mount, "#:Q#", before));
  const std::string sent = mount.received().substr(before);
  EXPECT_NE(sent.find("#:Mw#"), std::string::npos) << sent;
  EXPECT_LT(sent.find("#:Mw#"), sent.find("#:Q#")) << sent;
  EXPECT_EQ(harness_->failure(), "");
  mount.SetKnobs({});
  plat::SetSerialPatienceMs(kSimulatorPatienceMs);
  EXPECT_EQ(Quit(), 0);
}

// "Guide" is sent at once and is the rate of the next opening too.
TEST_F(ScopeControlTest, TheChosenRateIsSentAndKeptForTheNextOpening) {
  mountsim::PtyServer mount;
  ASSERT_TRUE(mount.ok());
  StartOn(mount.path(), 5);
  if (HasFatalFailure()) return;
  ASSERT_EQ(OpenScopeControl(1), 1);
  ASSERT_TRUE(RunUntilForm(kFormScopeControl));
  Settle();
  EXPECT_TRUE(Received(mount, "#:RS#"));  // Fast at the first opening
  size_t before = mount.received().size();
  Choose(kCtlScopeRate, kCtlScopeRateList, 3);
  ASSERT_TRUE(Received(mount, "#:RG#", before));
  EXPECT_EQ(mount.received().substr(before, 5), "#:RG#") << mount.received().substr(before);
  Press(kCtlScopeOk);
  EXPECT_EQ(ScopeTracking, 0);
  EXPECT_NE(GetCurrentFormId(), kFormScopeControl);

  before = mount.received().size();
  ASSERT_EQ(OpenScopeControl(1), 1);
  ASSERT_TRUE(RunUntilForm(kFormScopeControl));
  Settle();
  EXPECT_TRUE(Received(mount, "#:RG#", before)) << mount.received().substr(before);
  SetActiveForm(OpenFormWindow);
  EXPECT_EQ(GetListSelection(kCtlScopeRateList), 3);
  EXPECT_EQ(Quit(), 0);
}

// The timer reads and draws the position only while a drive is selected.
TEST_F(ScopeControlTest, TheTimerReadsOnlyWithADriveSelected) {
  mountsim::PtyServer mount;
  ASSERT_TRUE(mount.ok());
  StartOn(mount.path(), 5);
  if (HasFatalFailure()) return;
  ASSERT_EQ(OpenScopeControl(1), 1);
  ASSERT_TRUE(RunUntilForm(kFormScopeControl));
  Settle();
  struct Case {
    int drive;
    bool reads;
  } cases[] = {{5, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drive);
    Preferences.ScopeDrive = c.drive;
    const std::vector<plat::Pixel> screen(plat::Screen().memory().begin(), plat::Screen().memory().end());
    const size_t before = Count(mount.received(), ":GR#");
    harness_->input().Wait(1900);
    Settle();
    const size_t reads = Count(mount.received(), ":GR#") - before;
    if (c.reads) {
      EXPECT_EQ(reads, 3u);
    } else {
      EXPECT_EQ(reads, 0u);
      EXPECT_TRUE(std::equal(screen.begin(), screen.end(), plat::Screen().memory().begin()));
    }
  }
  Preferences.ScopeDrive = 5;
  EXPECT_EQ(Quit(), 0);
}

// An encoder box shows only the refresh popup; " 1/2s" makes the timer draw
// the panel (one reading each) every 500 ms instead of 600.
TEST_F(ScopeControlTest, AnEncoderBoxRefreshesThePanelAtTheChosenPeriod) {
  Start();
  if (HasFatalFailure()) return;
  Preferences.ScopeDrive = 3;
  Preferences.EncoderAzSteps = Preferences.EncoderAltSteps = 3000;  // 10 counts a reading
  EncoderState = {};
  GotoForm(kFormScopeControl);
  ASSERT_TRUE(RunUntilForm(kFormScopeControl));
  Settle();
  EXPECT_TRUE(Visible(kCtlScopeRefresh));
  EXPECT_FALSE(Visible(kCtlScopeRate));
  EXPECT_FALSE(Visible(kCtlScopeSlewLabel));
  EXPECT_TRUE(Visible(kCtlScopeOk));
  struct Case {
    int row;  // -1: none chosen yet, the 600 ms timer
    int readings;
  } cases[] = {{-1, 5}, {2, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    if (c.row >= 0) Choose(kCtlScopeRefresh, kCtlScopeRefreshList, c.row);
    const int32_t before = EncoderState.SimAzCount;
    harness_->input().Wait(3000);
    Settle();
    EXPECT_EQ((EncoderState.SimAzCount - before) / 10, c.readings);
  }
  EncoderDisconnect();
  EncoderState = {};
  EXPECT_EQ(Quit(), 0);
}

// NexStar and Takahashi: the form follows their goto to the simulator's
// position too; photographed once settled at both sizes, by day and at night.
TEST_F(ScopeControlTest, FollowsAGotoOnNexstarAndTakahashi) {
  struct Drive {
    int id;
    const char* name;
    double tolerance;  // hours and degrees the protocol's precision allows
  } drives[] = {{10, "nexstar", 0.01}, {14, "takahashi", 0.01}};
  for (const Drive& d : drives) {
    for (const NamedSize& size : kBothSizes) {
      for (int night : {0, 2}) {
        const std::string when = std::string(d.name) + "_" + size.name + (night ? "_night" : "_day");
        SCOPED_TRACE(when);
        std::unique_ptr<mountsim::PositionMount> engine;
        if (d.id == 10)
          engine = std::make_unique<mountsim::NexstarMount>();
        else
          engine = std::make_unique<mountsim::TakahashiMount>();
        engine->SetPosition(3.0, 20.0);
        // Each reply a little late, as over a real line: the simulator slews in
        // real time while the form's clock jumps from poll to poll.
        auto mount = mountsim::PtyServer::For(std::move(engine), {.delayMs = 15});
        ASSERT_TRUE(mount->ok());
        ResetTakahashiState();
        StartOn(mount->path(), d.id, size.options, night);
        if (HasFatalFailure()) return;
        bool sawSlew = false;
        GotoAndFollow(5.0, 30.0, [&] {
          sawSlew = sawSlew || mount->WithMount<mountsim::PositionMount>([](auto& m) { return m.slewing(); });
          return false;
        });
        EXPECT_TRUE(sawSlew);
        // The simulator slews in real time while the form's clock jumps: on a
        // loaded machine it may still be on its way. Once it has stopped (a
        // generous while at most), the form's next readings show where.
        const auto slewing = [&] { return mount->WithMount<mountsim::PositionMount>([](auto& m) { return m.slewing(); }); };
        for (int i = 0; i < 6000 && slewing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(slewing());
        harness_->input().Wait(2000);
        Settle();
        EXPECT_NEAR(ScopeControlState.ScopeRa, 5.0, d.tolerance);
        EXPECT_NEAR(ScopeControlState.ScopeDec, 30.0, d.tolerance);
        EXPECT_TRUE(Visible(kCtlScopeOk));
        Settle();
        Shot("scope_control_" + when + ".png");
        EXPECT_EQ(Quit(), 0);
      }
    }
  }
}

}  // namespace

namespace {

// A mount whose readings follow a script (the last one repeats; NaN fails
// the reading), recording the moves and stops it is sent.
struct ScriptedMount {
  std::vector<double> ras;
  size_t reads = 0;
  std::vector<std::string> calls;
};
ScriptedMount* scripted = nullptr;

class ScriptedMountTest : public ScopeControlTest {
 protected:
  void SetUp() override {
    ScopeControlTest::SetUp();
    saved_ = DriveFamilies[kFamilyLx200];
    DriveFamily& f = DriveFamilies[kFamilyLx200];
    f.connect = [] { return 1; };
    f.disconnect = [] { return 1; };
    f.getRaDec = [](double* ra, double* dec) {
      const auto& v = scripted->ras;
      const double r = v[std::min(scripted->reads++, v.size() - 1)];
      if (r != r) return 0;
      *ra = r;
      *dec = 10;
      return 1;
    };
    f.setSlewRate = [](int) { return 1; };
    f.move = [](int d) { return scripted->calls.push_back("move " + std::to_string(d)), 1; };
    f.stopMove = [](int d) { return scripted->calls.push_back("stop " + std::to_string(d)), 1; };
    f.stopAll = [] { return scripted->calls.push_back("stop all"), 1; };
    scripted = &mount_;
  }
  void TearDown() override {
    DriveFamilies[kFamilyLx200] = saved_;
    scripted = nullptr;
    ScopeControlTest::TearDown();
  }
  void StartWithScript(std::vector<double> ras) {
    mount_ = {};
    mount_.ras = std::move(ras);
    Start();
    if (HasFatalFailure()) return;
    Preferences.ScopeDrive = 5;
  }
  ScriptedMount mount_;
  DriveFamily saved_{};
};

constexpr double kFail = std::numeric_limits<double>::quiet_NaN();

// The loop ends once a position held for a second of polls; a position that
// repeats once in the middle of a slew does not end it; a failed reading
// ends it at once and the last good position is kept.
TEST_F(ScriptedMountTest, TheFollowLoopEndsOnASettledPositionOrAFailedReading) {
  struct Case {
    const char* name;
    std::vector<double> ras;
    double last;       // the position the form ends with
    size_t minReads;   // readings the loop took at least
    size_t maxReads;
  } cases[] = {
      // Polls four times a second: the slew settles a second after it last moved.
      {"repeat mid-slew", {1, 2, 2, 3, 4, 4}, 4, 8, 10},
      {"standing still", {5}, 5, 5, 6},
      {"failed reading", {1, 2, kFail, 3}, 2, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWithScript(c.ras);
    if (HasFatalFailure()) return;
    GotoForm(kFormScopeControl);
    ASSERT_TRUE(RunUntilForm(kFormScopeControl));
    Settle();  // the follow loop
    EXPECT_EQ(ScopeControlState.ScopeRa, c.last);
    EXPECT_GE(mount_.reads, c.minReads);
    EXPECT_LE(mount_.reads, c.maxReads);
    EXPECT_TRUE(Visible(kCtlScopeOk));
    EXPECT_EQ(Quit(), 0);
  }
}

// The timer keeps the last good position when a reading fails.
// The star field stays around it too.
std::vector<double> scopeControlFieldCentres;
bool RecordScopeControlFieldCentre(const ScopeStarFieldRequest& request) {
  scopeControlFieldCentres.push_back(request.raHours);
  return false;
}

TEST_F(ScriptedMountTest, AFailedTimerReadingKeepsTheLastGoodPosition) {
  StartWithScript({7, 7, 7, 7, 7, kFail});
  if (HasFatalFailure()) return;
  scopeControlFieldCentres.clear();
  SetScopeStarFieldDrawer(RecordScopeControlFieldCentre);
  GotoForm(kFormScopeControl);
  ASSERT_TRUE(RunUntilForm(kFormScopeControl));
  harness_->input().Wait(3000);
  Settle();
  SetScopeStarFieldDrawer(nullptr);
  EXPECT_GT(mount_.reads, 5u);
  EXPECT_EQ(ScopeControlState.ScopeRa, 7);
  ASSERT_FALSE(scopeControlFieldCentres.empty());
  EXPECT_EQ(std::count(scopeControlFieldCentres.begin(), scopeControlFieldCentres.end(), 7.0), static_cast<long>(scopeControlFieldCentres.size()));
  Shot("scope_control_failed_reading.png");
  EXPECT_EQ(Quit(), 0);
}

// The chart's moves: by key after SetScopeMoveByKey, else while the stylus
// stays down; each starts, polls, and stops its own direction.
TEST_F(ScriptedMountTest, TheChartsHeldMovesLastWhileTheKeyOrStylusIsDown) {
  StartWithScript({3});
  if (HasFatalFailure()) return;
  struct Case {
    const char* name;
    void (*move)(ScopeMoveView);
    bool byKey;
    int direction;
  } cases[] = {
      {"north by key", ScopeMoveNorthWhileHeld, true, 0}, {"south by key", ScopeMoveSouthWhileHeld, true, 1},
      {"east by key", ScopeMoveEastWhileHeld, true, 2},   {"west by stylus", ScopeMoveWestWhileHeld, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mount_.calls.clear();
    mount_.reads = 0;
    plat::InputEvent down;
    down.type = c.byKey ? plat::InputEvent::KeyDown : plat::InputEvent::MouseDown;
    down.key = plat::key::kUp;
    down.point = {100, 100};
    plat::PushInput(down);
    const uint64_t start = harness_->clock().Ticks();
    bool released = false;
    // The form behind may have no timer: the hook lets the time pass.
    harness_->OnIdle([&] {
      if (released) return false;
      if (harness_->clock().Ticks() - start < 2000) {
        if (harness_->input().pendingSteps() > 0) return false;
        harness_->input().Wait(300);
        return true;
      }
      plat::InputEvent up = down;
      up.type = c.byKey ? plat::InputEvent::KeyUp : plat::InputEvent::MouseUp;
      plat::PushInput(up);
      released = true;
      return true;
    });
    if (c.byKey) SetScopeMoveByKey();
    c.move(nullptr);
    harness_->OnIdle({});
    EXPECT_TRUE(released);
    const std::string d = std::to_string(c.direction);
    EXPECT_EQ(mount_.calls, (std::vector<std::string>{"move " + d, "stop " + d}));
    EXPECT_GE(mount_.reads, 2u);
    Settle();
  }
  EXPECT_EQ(harness_->failure(), "");
  EXPECT_EQ(Quit(), 0);
}

}  // namespace

namespace {

// A BBox on a pseudo-terminal: the form initialises it, and its timer reads
// and draws the panel with the target's rows of an aligned mount;
// photographed at both sizes, by day and at night.
TEST_F(ScopeControlTest, ShowsTheEncoderPanelOfABoxOnTheLine) {
  for (const NamedSize& size : kBothSizes) {
    for (int night : {0, 2}) {
      const std::string when = std::string(size.name) + (night ? "_night" : "_day");
      SCOPED_TRACE(when);
      mountsim::EncoderBox box(3);
      box.SetCounts(2048, 1024);
      mountsim::PtyServer server;
      ASSERT_TRUE(server.ok());
      server.SetResponder([&box](std::string_view bytes) { return box.Feed(bytes); });
      EncoderState = {};
      ResetEncoderSync();
      StartOn(server.path(), 3, size.options, night);
      if (HasFatalFailure()) return;
      Preferences.EncoderAzSteps = Preferences.EncoderAltSteps = 8192;
      // Aligned on two stars, so that the panel shows the target's rows
      // and how far to push.
      Preferences.MountType = 1;
      AlignStarRecord star1{}, star2{};
      star1.Time = 300, star1.Ra = 279.23, star1.Dec = 38.78, star1.Hor = 60, star1.Elv = 40;
      star2.Time = 303, star2.Ra = 78.63, star2.Dec = -8.2, star2.Hor = 200, star2.Elv = 20;
      ASSERT_EQ(InitAlignMatrix("20:00:00", &star1, &star2), 1);
      SetScopeTarget(5.5, 20.0);
      ASSERT_EQ(OpenScopeControl(1), 1);
      ASSERT_TRUE(RunUntilForm(kFormScopeControl));
      harness_->input().Wait(1300);
      Settle();
      EXPECT_EQ(box.azSteps(), 8192);
      EXPECT_GE(Count(server.received(), "Q"), 2u) << server.received();
      EXPECT_TRUE(Visible(kCtlScopeRefresh));
      Shot("scope_control_encoder_" + when + ".png");
      EXPECT_EQ(Quit(), 0);
      ClearAlignDone();
      EncoderDisconnect();
      EncoderState = {};
    }
  }
}

}  // namespace

namespace {

// A BBox whose replies come a byte at a time, with and without the carriage
// return some boxes add: the form's timer reads it again and again without
// losing step, so the link stays up and nothing is said.
TEST_F(ScopeControlTest, ADribblingBoxIsReadInStepByTheTimer) {
  for (const char* tail : {"\r", ""}) {
    SCOPED_TRACE(tail[0] ? "with CR" : "without");
    mountsim::EncoderBox box(3);
    box.SetCounts(2048, 1024);
    box.SetDrift(5);
    box.SetTail(tail);
    mountsim::PtyServer server({}, {.dribbleMs = 3});
    ASSERT_TRUE(server.ok());
    server.SetResponder([&box](std::string_view bytes) { return box.Feed(bytes); });
    EncoderState = {};
    ResetEncoderSync();
    StartOn(server.path(), 3);
    if (HasFatalFailure()) return;
    Preferences.EncoderAzSteps = Preferences.EncoderAltSteps = 8192;
    ASSERT_EQ(OpenScopeControl(1), 1);
    ASSERT_TRUE(RunUntilForm(kFormScopeControl));
    info_->clear();
    harness_->input().Wait(2500);
    Settle();
    EXPECT_GE(Count(server.received(), "Q"), 3u) << server.received();
    EXPECT_EQ(EncoderState.Connected, 1);
    EXPECT_TRUE(info_->messages().empty()) << info_->messages().front().text1;
    EXPECT_EQ(Quit(), 0);
    EncoderDisconnect();
    EncoderState = {};
  }
}

}  // namespace

namespace {

// The screen's pixels of a rectangle.
std::vector<plat::Pixel> ScreenBlock(int x, int y, int w, int h) {
  std::vector<plat::Pixel> out;
  const plat::Surface& screen = plat::Screen();
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col) out.push_back(screen.line(row)[col]);
  return out;
}

bool Uniform(const std::vector<plat::Pixel>& block) {
  return std::all_of(block.begin(), block.end(), [&](plat::Pixel p) { return p == block.front(); });
}

// Where form 2400 draws, in screen pixels, for a screen of h pixels at scale s.
struct StatusPlaces {
  int s, top;
  explicit StatusPlaces(const plat::HarnessOptions& o) : s(o.dpi / 96), top(o.height - 26 * s - 81 * s) {}
  std::vector<plat::Pixel> Labels() const { return ScreenBlock(0, top, 74 * s, 55 * s); }
  std::vector<plat::Pixel> Values() const { return ScreenBlock(80 * s, top, 70 * s, 55 * s); }
  // The goto's line at the bottom of the star field.
  std::vector<plat::Pixel> TargetLine() const { return ScreenBlock(0, top - 16 * s, 160 * s, 14 * s); }
};

// The built-in simulated mount under held keys at the Fast rate (8 degrees
// a second): Up goes north and Down south as on a real LX200, the motion
// lasts exactly as long as the key, nothing moves after the release, and the
// declination stops at the pole.
TEST_F(ScopeControlTest, HeldKeysMoveTheSimulatedMountAsARealMountDoes) {
  StartOnTheSimulator();
  if (HasFatalFailure()) return;
  ASSERT_EQ(OpenScopeControl(1), 1);
  ASSERT_TRUE(RunUntilForm(kFormScopeControl));
  Settle();
  struct Case {
    int key;
    double startDec;
    uint32_t ms;
    double sign;      // of the declination's change
    double limit;     // a pole the move stops at, or 0
  } cases[] = {
      {plat::key::kUp, 20.0, 1000, +1, 0},    {plat::key::kDown, 20.0, 1000, -1, 0},
      {plat::key::kPageDown, 0.0, 1500, +1, 0}, {plat::key::kPageUp, 0.0, 1500, -1, 0},
      {plat::key::kUp, 85.0, 2000, +1, 90.0}, {plat::key::kDown, -85.0, 2000, -1, -90.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " from " << c.startDec);
    SimulatedMount.Dec = SimulatedMount.TargetDec = c.startDec;
    const double ra = SimulatedMount.Ra;
    const uint64_t held = Hold(c.key, c.ms);
    const double expected = c.limit != 0 ? c.limit : c.startDec + c.sign * 8.0 * static_cast<double>(held) / 1000;
    EXPECT_NEAR(SimulatedMount.Dec, expected, 1e-6) << held;
    EXPECT_LE(std::abs(ScopeControlState.ScopeDec), 90.0);
    EXPECT_EQ(SimulatedMount.Ra, ra);
    // Let go: the next polls show the mount where the release left it.
    const double stopped = SimulatedMount.Dec;
    harness_->input().Wait(2000);
    Settle();
    EXPECT_EQ(SimulatedMount.Dec, stopped);
    EXPECT_EQ(ScopeControlState.ScopeDec, stopped);
  }
  EXPECT_EQ(harness_->failure(), "");
  EXPECT_EQ(Quit(), 0);
  SimulatedMount = {};
}

// The sky chart following the simulated mount ("SkyChart Control"): a held
// arrow moves the mount for as long as it is held, and the chart stays a
// chart meanwhile and after: nothing of form 2400's read-out or pad is drawn
// into it. Both screen sizes.
TEST_F(ScopeControlTest, AHeldArrowInTheFollowingChartMovesTheMountAndKeepsTheChart) {
  for (const NamedSize& size : kBothSizes) {
    SCOPED_TRACE(size.name);
    StartOnTheSimulator(size.options);
    if (HasFatalFailure()) return;
    GotoForm(kFormSkyChart);
    ASSERT_TRUE(RunUntilForm(kFormSkyChart));
    Settle();
    Choose(kCtlChartScope, kCtlChartScopeList, 5);
    ASSERT_EQ(ScopeTracking, 1);
    // Where form 2400 would draw its rows (above the chart's own line of
    // the scope's horizontal place) and its pad, the chart stays as it was:
    // the scope's cross moves far from there. The form's star field, drawn
    // with its rows, is never asked for.
    const StatusPlaces at(size.options);
    const int s = size.options.dpi / 96;
    const int w = size.options.width;
    const auto rows = [&] { return ScreenBlock(0, at.top, 150 * s, 40 * s); };
    const auto pad = [&] { return ScreenBlock(w - 85 * s, at.top, 80 * s, 52 * s); };
    const std::vector<plat::Pixel> rowsBefore = rows(), padBefore = pad();
    scopeControlFieldCentres.clear();
    SetScopeStarFieldDrawer(RecordScopeControlFieldCentre);
    bool shot = false, keptWhileHeld = true;
    const uint64_t held = Hold(plat::key::kUp, 1000, [&] {
      keptWhileHeld = keptWhileHeld && rows() == rowsBefore && pad() == padBefore;
      if (shot || SimulatedMount.Dec < 22.0) return;
      shot = true;
      Shot(std::string("chart_scope_holding_") + size.name + ".png");
    });
    SetScopeStarFieldDrawer(nullptr);
    // The zoom's rate, Fast at the chart's first zoom: 8 degrees a second.
    EXPECT_NEAR(SimulatedMount.Dec, 20.0 + 8.0 * static_cast<double>(held) / 1000, 1e-6) << held;
    EXPECT_TRUE(shot);
    EXPECT_TRUE(keptWhileHeld);
    EXPECT_EQ(scopeControlFieldCentres.size(), 0u);
    const double stopped = SimulatedMount.Dec;
    harness_->input().Wait(1000);
    Settle();
    EXPECT_EQ(SimulatedMount.Dec, stopped);
    // The chart shows the scope where the move left it.
    EXPECT_EQ(LastScopePosition.dec, stopped);
    EXPECT_TRUE(rows() == rowsBefore);
    EXPECT_TRUE(pad() == padBefore);
    EXPECT_EQ(ScopeTracking, 1);
    Shot(std::string("chart_scope_after_hold_") + size.name + ".png");
    EXPECT_EQ(GetCurrentFormId(), kFormSkyChart);
    EXPECT_EQ(harness_->failure(), "");
    EXPECT_EQ(Quit(), 0);
    ScopeTracking = 0;
    SimulatedMount = {};
  }
}

// mountsim's LX200 answers the same keys the same way: :Mn# raises the
// declination, :Ms# lowers it, each at the rate's speed.
TEST(MountsimLx200, NorthRaisesTheDeclinationAtTheRatesSpeed) {
  struct Case {
    const char* rate;
    const char* move;
    double dDec;  // after one second
  } cases[] = {{"#:RS#", "#:Mn#", 8.0}, {"#:RM#", "#:Ms#", -2.0}, {"#:RC#", "#:Mn#", 0.5}, {"#:RG#", "#:Ms#", -0.1}};
  for (const Case& c : cases) {
    mountsim::Lx200Mount m;
    m.SetPosition(6.0, 20.0);
    m.Feed(c.rate);
    m.Feed(c.move);
    m.Advance(1.0);
    EXPECT_NEAR(m.dec(), 20.0 + c.dDec, 1e-9) << c.move;
  }
}

// A goto on the simulated mount: form 2400 shows the position at every poll,
// four times a second, with the target on a line of its own, which leaves
// with the loop; the four labels are drawn once however often the rows are
// refreshed. Photographed mid-slew at both sizes, by day and at night.
TEST_F(ScopeControlTest, AGotoShowsItsProgressAndItsTarget) {
  for (const NamedSize& size : kBothSizes) {
    for (int night : {0, 2}) {
      const std::string when = std::string(size.name) + (night ? "_night" : "_day");
      SCOPED_TRACE(when);
      Start(size.options);
      if (HasFatalFailure()) return;
      Preferences.ScopeDrive = 5;
      Preferences.NightMode = night;
      ApplyNightColors(night);
      SimulatedMount = {};
      SimulatedMount.Ra = SimulatedMount.TargetRa = 2.0;
      SimulatedMount.Dec = SimulatedMount.TargetDec = 10.0;
      const StatusPlaces at(size.options);
      std::vector<uint64_t> changes;
      std::vector<plat::Pixel> last;
      bool targetShown = true, shot = false;
      int following = 0;
      GotoAndFollow(4.5, 35.0, [&] {
        if (!OpenFormWindow || GetCurrentFormId() != kFormScopeControl || !Visible(kCtlScopeStop)) return false;
        ++following;
        const std::vector<plat::Pixel> values = at.Values();
        if (values != last) {
          changes.push_back(harness_->clock().Ticks());
          last = values;
        }
        targetShown = targetShown && !Uniform(at.TargetLine());
        if (!shot && ScopeControlState.ScopeRa > 3.0) {
          shot = true;
          Shot("scope_control_goto_progress_" + when + ".png");
        }
        return false;
      });
      EXPECT_TRUE(shot);
      EXPECT_GT(following, 0);
      EXPECT_TRUE(targetShown);
      // 37.5 degrees of RA at 8 degrees a second.
      ASSERT_GE(changes.size(), 2u);
      const double seconds = static_cast<double>(changes.back() - changes.front()) / 1000;
      EXPECT_GT(seconds, 4.0);
      EXPECT_GE(static_cast<double>(changes.size() - 1), 2 * seconds) << seconds;
      EXPECT_NEAR(ScopeControlState.ScopeRa, 4.5, 1e-9);
      EXPECT_NEAR(ScopeControlState.ScopeDec, 35.0, 1e-9);
      EXPECT_TRUE(Uniform(at.TargetLine()));
      // The timer redraws the rows five times: the labels stay as drawn.
      Settle();
      const std::vector<plat::Pixel> labels = at.Labels();
      EXPECT_FALSE(Uniform(labels));
      harness_->input().Wait(3000);
      Settle();
      EXPECT_TRUE(at.Labels() == labels);
      Shot("scope_control_goto_arrived_" + when + ".png");
      EXPECT_EQ(Quit(), 0);
      SimulatedMount = {};
    }
  }
}

// A goto while the program shows a time set by hand (an hour and a half
// before the clock): the mount goes to the place now, and a line above the
// target says so, naming the program's date and time; with the time
// following the clock the same goto has no such line. The program's time
// stays as set. Photographed mid-slew at both sizes, by day and at night.
TEST_F(ScopeControlTest, AGotoAtATimeSetByHandSaysItGoesToThePlaceNow) {
  for (const NamedSize& size : kBothSizes) {
    for (int night : {0, 2}) {
      const std::string when = std::string(size.name) + (night ? "_night" : "_day");
      SCOPED_TRACE(when);
      std::vector<plat::Pixel> noteLine[2], targetLine[2];
      for (int byHand : {0, 1}) {
        Start(size.options);
        if (HasFatalFailure()) return;
        Preferences.ScopeDrive = 5;
        Preferences.NightMode = night;
        ApplyNightColors(night);
        int y, mo, d, h, mi, sec;
        GetLocalDateTime(&y, &mo, &d, &h, &mi, &sec);
        if (byHand) {
          Preferences.TimeUpdate = 1;
          AddMinutes(&y, &mo, &d, &h, &mi, -90);
        }
        SetCurrentDateTime(y, mo, d, h, mi, 0);
        char expected[48];
        std::snprintf(expected, sizeof expected, "Its place now, not at %02d/%02d/%02d %02d:%02d", mo, d, y % 100, h,
                      mi);
        SimulatedMount = {};
        SimulatedMount.Ra = SimulatedMount.TargetRa = 2.0;
        SimulatedMount.Dec = SimulatedMount.TargetDec = 10.0;
        const StatusPlaces at(size.options);
        bool taken = false;
        GotoAndFollow(4.5, 35.0, [&] {
          if (taken || !OpenFormWindow || GetCurrentFormId() != kFormScopeControl || !Visible(kCtlScopeStop))
            return false;
          if (ScopeControlState.ScopeRa < 3.0) return false;
          taken = true;
          // The target's line below the descenders of the line above.
          targetLine[byHand] = ScreenBlock(0, at.top - 14 * at.s, 160 * at.s, 12 * at.s);
          noteLine[byHand] = ScreenBlock(0, at.top - 30 * at.s, 200 * at.s, 14 * at.s);
          if (byHand) Shot("scope_control_goto_time_by_hand_" + when + ".png");
          return false;
        });
        EXPECT_TRUE(taken);
        EXPECT_EQ(std::string(LastGotoTarget.note), byHand ? std::string(expected) : std::string());
        EXPECT_EQ((std::vector<int>{CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute}),
                  (std::vector<int>{y, mo, d, h, mi}))
            << "the program's time changed";
        EXPECT_EQ(Quit(), 0);
        SimulatedMount = {};
      }
      EXPECT_TRUE(targetLine[0] == targetLine[1]) << "the goto went elsewhere";
      EXPECT_FALSE(noteLine[0] == noteLine[1]) << "no line says the goto is to the place now";
    }
  }
}

// The same on mountsim's LX200 on a pseudo-terminal: the loop asks for the
// position at least twice a second of the form's clock and shows each answer.
TEST_F(ScopeControlTest, AGotoOnMountsimShowsItsProgress) {
  mountsim::PtyServer mount({.slewDegPerSec = 20.0}, {.delayMs = 15});
  ASSERT_TRUE(mount.ok());
  mount.WithMount([](mountsim::Lx200Mount& m) { m.SetPosition(2.0, 10.0); });
  StartOn(mount.path(), 5);
  if (HasFatalFailure()) return;
  uint64_t first = 0, lastTick = 0;
  size_t readsAtFirst = 0;
  std::vector<double> shown;
  GotoAndFollow(4.5, 35.0, [&] {
    if (!OpenFormWindow || GetCurrentFormId() != kFormScopeControl || !Visible(kCtlScopeStop)) return false;
    if (!first) {
      first = harness_->clock().Ticks();
      readsAtFirst = Count(mount.received(), ":GR#");
    }
    lastTick = harness_->clock().Ticks();
    if (shown.empty() || shown.back() != ScopeControlState.ScopeRa) shown.push_back(ScopeControlState.ScopeRa);
    return false;
  });
  ASSERT_GT(lastTick, first);
  const double seconds = static_cast<double>(lastTick - first) / 1000;
  const size_t reads = Count(mount.received(), ":GR#") - readsAtFirst;
  EXPECT_GE(static_cast<double>(reads), 2 * seconds) << reads << " in " << seconds << " s";
  EXPECT_GE(shown.size(), 3u);
  EXPECT_NEAR(ScopeControlState.ScopeRa, 4.5, 1.0 / 3600);
  EXPECT_EQ(Quit(), 0);
}

}  // namespace
