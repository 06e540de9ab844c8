// The whole program, headless, with real message boxes, on a mount simulator
// that misbehaves once the scope-control form is open: every drive family
// meets a hang-up, silence, slowness, garbage and a bad terminator. The
// program never crashes or re-enters its polls, says one thing naming the
// port, and the form stays usable; the mount can be tried again.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "skyview/chart_scope.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/scope_control_template.h"
#include "resources/sky_chart_template.h"
#include "scope/dispatcher.h"
#include "scope/nexstar.h"
#include "scope/scope_control_form.h"
#include "services/serial_port.h"
#include "scope/siderealtech.h"
#include "scope/takahashi.h"
#include "shell/color_scheme.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/scope/scope_forms_fixture.h"
#include "records/settings_file.h"
#include "scope/encoders.h"
#include "tools/mountsim/encoder_box.h"
#include "tools/mountsim/mountsim.h"
#include "tools/mountsim/protocol_mounts.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/serial_patience.h"

namespace {

std::unique_ptr<mountsim::SerialMount> EngineOf(int drive) {
  switch (drive) {
    case 6: {
      mountsim::Lx200Mount::Options o;
      o.magellan = true;
      return std::make_unique<mountsim::Lx200Mount>(o);
    }
    case 8: {
      mountsim::NexstarMount::Options o;
      o.binary = true;
      return std::make_unique<mountsim::NexstarMount>(o);
    }
    case 10: return std::make_unique<mountsim::NexstarMount>();
    case 13: return std::make_unique<mountsim::ServoCatMount>();
    case 14: return std::make_unique<mountsim::TakahashiMount>();
    case 18: return std::make_unique<mountsim::SiderealTechMount>();
    case 19: return std::make_unique<mountsim::SkyCommanderMount>();
    default: return std::make_unique<mountsim::Lx200Mount>();
  }
}

class MountFaultRoad : public ScopeFormTest {
 protected:
  void TearDown() override {
    if (boxSink_) SetInfoSink(std::move(boxSink_));
    ::unsetenv("ORVINELLE_SERIAL");
    ScopeControlState = {};
    ScopeTracking = 0;
    ScopeFormTest::TearDown();
  }

  // The program on the simulator's pseudo-terminal with real boxes; every
  // information box shown is recorded. choosePort: the mount's port is set
  // to row 1 ("COM1:"), else it is what the start made of the settings.
  void StartOn(const std::string& path, int drive, bool choosePort = true, const plat::HarnessOptions& options = {}) {
    ::setenv("ORVINELLE_SERIAL", path.c_str(), 1);
    ResetTakahashiState();
    SiderealTechAltResolution = SiderealTechAzResolution = 0;
    said_.clear();
    Start(options, /*noSimulation=*/true);
    if (HasFatalFailure()) return;
    InstallMessageBoxSink();
    boxSink_ = SetInfoSink([this](std::string_view a, std::string_view b) {
      // The test's user folder has no catalogue files: what the program says
      // of them is not looked at here, and shown in no box.
      const std::string text(a);
      if (text.rfind("Could not", 0) == 0 || text.rfind("Database", 0) == 0) return;
      said_.push_back(std::string(a) + " | " + std::string(b));
      boxSink_(a, b);
    });
    Preferences.ScopeDrive = drive;
    if (choosePort) Preferences.ScopePort = 1;
  }

  // Answers every box (Return: OK, or Yes to the Takahashi's pier question)
  // while waitMs of the clock pass; the most boxes seen up at once.
  // beforeAnswer sees each box before its answer; eachIdle runs at every
  // idle moment first.
  int RunAnsweringBoxes(uint32_t waitMs, const std::function<void(plat::WindowId)>& beforeAnswer = {},
                        const std::function<void()>& eachIdle = {}) {
    int deepest = 0;
    plat::WindowId answered = 0;
    bool idle = false;
    harness_->input().Wait(waitMs);
    harness_->OnIdle([&] {
      if (eachIdle) eachIdle();
      int up = 0;
      for (plat::WindowId w : plat::GetTopLevelWindows())
        if (plat::IsWindowVisible(w) && plat::GetWindowText(w) == "Information") ++up;
      deepest = std::max(deepest, up);
      const plat::WindowId box = plat::FindWindow("#messagebox", "Information");
      if (box && plat::IsWindowVisible(box)) {
        if (box != answered && harness_->input().pendingSteps() == 0) {
          answered = box;
          if (beforeAnswer) beforeAnswer(box);
          harness_->input().Key(plat::key::kReturn);
          return true;
        }
        return false;
      }
      if (idle || harness_->input().pendingSteps() > 0) return false;
      idle = true;
      plat::PostMessage(MainWindow, plat::msg::kNull);
      return true;
    });
    harness_->RunUntil([&] { return idle; });
    harness_->OnIdle({});
    return deepest;
  }

  // A popup row chosen as a tap would; the boxes that follow are answered.
  void ChooseRow(int trigger, int list, int row, uint32_t waitMs) {
    SetActiveForm(OpenFormWindow);
    SetListSelection(list, row);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(trigger, list));
    RunAnsweringBoxes(waitMs);
  }

  // A control's command, as its tap sends it; the boxes that follow are answered.
  void PressAnswering(int id) {
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(id));
    RunAnsweringBoxes(0);
  }

  bool Visible(int id) const {
    const plat::WindowId c = plat::GetDialogItem(OpenFormWindow, id);
    return c && plat::IsWindowVisible(c);
  }

  // A tap on the main menu's Scope button: connect, open the form and follow.
  void TapScopeButton() {
    const plat::WindowId button = plat::GetDialogItem(OpenFormWindow, kCtlMainMenuScope);
    ASSERT_TRUE(button);
    const plat::Rect r = plat::GetWindowRect(button);
    harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

  // The Scope button, its boxes answered: the form is open.
  void TapScope() {
    TapScopeButton();
    if (HasFatalFailure()) return;
    RunAnsweringBoxes(0);
    ASSERT_EQ(GetCurrentFormId(), 2400u);
  }

  // The test's sink back in place; the program quits as the menu's Quit does.
  void QuitRun() {
    SetInfoSink(std::move(boxSink_));
    boxSink_ = {};
    EXPECT_EQ(Quit(), 0);
  }

  InfoSink boxSink_;
  std::vector<std::string> said_;
};

struct Fault {
  const char* name;
  mountsim::Knobs knobs;
};

// The box's heading when the line dropped, else when the mount fell silent.
std::string HeadingOf(const mountsim::Knobs& knobs, const std::string& path) {
  return knobs.hangUpAfter >= 0 ? "The serial device " + path + " was disconnected | "
                                : "No answer from the mount on " + path + " | ";
}

// Each family with the form open and its timer polling: the fault comes, the
// polls that fail end in one box naming the port, and no other poll or box
// follows until the user acts. A silent mount that answers again is read
// once the user picks a rate.
TEST_F(MountFaultRoad, EveryFamilySaysOnceWhenItsMountFailsAndStaysUsable) {
  struct Drive {
    int id;
    const char* name;
  } drives[] = {{5, "lx200"},      {6, "magellan"},     {8, "nexstar 5&8"},  {10, "nexstar"},
                {13, "servocat"},  {14, "takahashi"},   {18, "siderealtech"}, {19, "skycommander"}};
  const Fault faults[] = {
      {"hang-up", {.hangUpAfter = 0}},
      {"silent", {.silent = true}},
      {"slow", {.delayMs = 3000}},
      {"garbage", {.garble = true}},
      {"bad terminator", {.shortBy = 1, .tail = "\r\n"}},
  };
  for (const Drive& d : drives) {
    for (const Fault& f : faults) {
      // The slow, garbled and cut replies are the same bytes for every
      // family: LX200 and NexStar show them.
      const bool everyFamily = std::string(f.name) == "hang-up" || std::string(f.name) == "silent";
      if (!everyFamily && d.id != 5 && d.id != 10) continue;
      SCOPED_TRACE(std::string(d.name) + ", " + f.name);
      auto mount = mountsim::PtyServer::For(EngineOf(d.id));
      ASSERT_TRUE(mount->ok());
      mount->WithMount<mountsim::SerialMount>([](mountsim::SerialMount& m) {
        if (auto* p = dynamic_cast<mountsim::PositionMount*>(&m)) p->SetPosition(3.0, 20.0);
        if (auto* l = dynamic_cast<mountsim::Lx200Mount*>(&m)) l->SetPosition(3.0, 20.0);
      });
      StartOn(mount->path(), d.id);
      if (HasFatalFailure()) return;
      TapScope();
      if (HasFatalFailure()) return;
      ASSERT_EQ(said_, std::vector<std::string>{});
      // SiderealTech reads axes, not the simulator's sky place.
      const bool place = d.id != 18;
      if (place) {
        EXPECT_NEAR(ScopeControlState.ScopeRa, 3.0, 0.01);
      }

      mount->SetKnobs(f.knobs);
      plat::SetSerialPatienceMs(0);  // the device's own time-outs meet the fault
      EXPECT_LE(RunAnsweringBoxes(6000), 1) << "a box inside a box";
      ASSERT_EQ(said_.size(), 1u) << (said_.empty() ? "" : said_.back());
      EXPECT_EQ(said_[0].rfind(HeadingOf(f.knobs, mount->path()), 0), 0u) << said_[0];
      EXPECT_EQ(ScopePollingStopped(), 1);
      // Nothing more is asked or said while the user does nothing.
      const size_t asked = mount->received().size();
      RunAnsweringBoxes(3000);
      EXPECT_EQ(said_.size(), 1u);
      EXPECT_EQ(mount->received().size(), asked);
      EXPECT_EQ(GetCurrentFormId(), 2400u);
      EXPECT_TRUE(Visible(kCtlScopeOk));
      EXPECT_EQ(harness_->failure(), "");

      // Tried again: a mount that answers again is read; one that hung up
      // gives one more box for the one try.
      mount->SetKnobs({});
      plat::SetSerialPatienceMs(kSimulatorPatienceMs);
      mount->WithMount<mountsim::SerialMount>([](mountsim::SerialMount& m) {
        if (auto* p = dynamic_cast<mountsim::PositionMount*>(&m)) p->SetPosition(4.0, 25.0);
        if (auto* l = dynamic_cast<mountsim::Lx200Mount*>(&m)) l->SetPosition(4.0, 25.0);
      });
      // The late replies of a slow mount are over first.
      EXPECT_TRUE(mount->WaitIdle());
      ChooseRow(kCtlScopeRate, kCtlScopeRateList, 1, 3000);
      if (f.knobs.hangUpAfter == 0) {
        EXPECT_EQ(said_.size(), 2u);
      } else {
        EXPECT_EQ(said_.size(), 1u) << said_.back();
        if (place) {
          EXPECT_NEAR(ScopeControlState.ScopeRa, 4.0, 0.01);
        }
        EXPECT_EQ(ScopePollingStopped(), 0);
      }
      // Ok leaves the form.
      PressAnswering(kCtlScopeOk);
      EXPECT_NE(GetCurrentFormId(), 2400u);
      QuitRun();
    }
  }
}

// A Dave Ek box that answers junk, and a box whose steps per turn were left
// at 0: the panel says so once, shows "--" and asks nothing more until the
// user acts (a refresh rate, new steps), however fast its refresh.
TEST_F(MountFaultRoad, AnEncoderBoxThatFailsIsSaidOnceUntilTheUserActs) {
  struct Case {
    const char* name;
    bool junk;          // the status query is answered with junk
    int32_t altSteps;   // 0: impossible readings
    const char* said;
  } cases[] = {
      {"junk", true, 8192, "Bad encoder status | "},
      {"steps 0", false, 0, "Bad Alt encoder resolution | Please check."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mountsim::EncoderBox box(4);
    box.SetCounts(2048, 1024);
    mountsim::PtyServer server;
    ASSERT_TRUE(server.ok());
    bool junk = c.junk;
    server.SetResponder([&box, &junk](std::string_view bytes) {
      return junk && bytes == "a" ? std::string("\x13") : box.Feed(bytes);
    });
    EncoderState = {};
    ResetEncoderSync();
    StartOn(server.path(), 4);
    if (HasFatalFailure()) return;
    Preferences.EncoderAzSteps = 8192;
    Preferences.EncoderAltSteps = c.altSteps;
    ASSERT_EQ(OpenScopeControl(1), 1);
    RunAnsweringBoxes(0);
    ASSERT_EQ(GetCurrentFormId(), kFormScopeControl);
    // The fastest refresh, 125 ms.
    ChooseRow(kCtlScopeRefresh, kCtlScopeRefreshList, 0, 0);
    EXPECT_LE(RunAnsweringBoxes(3000), 1) << "a box inside a box";
    ASSERT_EQ(said_, std::vector<std::string>{c.said});
    // The simulator reads on its own thread: what was sent before the box
    // is in once it has read and answered everything.
    ASSERT_TRUE(server.WaitIdle());
    const size_t asked = server.received().size();
    RunAnsweringBoxes(3000);
    EXPECT_EQ(said_.size(), 1u);
    EXPECT_EQ(server.received().size(), asked);
    EXPECT_EQ(GetCurrentFormId(), 2400u);
    EXPECT_TRUE(Visible(kCtlScopeOk));
    Shot(std::string("scope_control_encoder_failed_") + (c.junk ? "junk" : "steps0") + ".png");

    // The user acts: the box is read again, and now answers.
    junk = false;
    if (c.altSteps == 0)
      Preferences.EncoderAltSteps = 8192;
    else
      ChooseRow(kCtlScopeRefresh, kCtlScopeRefreshList, 3, 0);
    RunAnsweringBoxes(3000);
    EXPECT_EQ(said_.size(), 1u) << said_.back();
    EXPECT_GT(server.received().size(), asked);
    PressAnswering(kCtlScopeOk);
    EXPECT_NE(GetCurrentFormId(), 2400u);
    QuitRun();
    EncoderDisconnect();
    EncoderState = {};
  }
}

// A run with ORVINELLE_SERIAL after a run without it: the mount is looked
// for on the device the environment names, and the port the earlier run
// kept stays kept for the runs without it.
TEST_F(MountFaultRoad, TheEnvironmentsDeviceIsThePortOfTheRunOverAKeptOne) {
  ::unsetenv("ORVINELLE_SERIAL");
  Start();
  if (HasFatalFailure()) return;
  Preferences.ScopePort = 1;  // "COM1: /dev/ttyUSB0"
  EXPECT_EQ(Quit(), 0);

  mountsim::PtyServer mount;
  ASSERT_TRUE(mount.ok());
  StartOn(mount.path(), 5, /*choosePort=*/false);
  if (HasFatalFailure()) return;
  EXPECT_EQ(SettingsPortPaths.scope, "/dev/ttyUSB0");
  EXPECT_EQ(SerialPortPath(Preferences.ScopePort), mount.path());
  const plat::WindowId button = plat::GetDialogItem(OpenFormWindow, kCtlMainMenuScope);
  ASSERT_TRUE(button);
  TapScope();
  if (HasFatalFailure()) return;
  EXPECT_EQ(said_, std::vector<std::string>{});
  EXPECT_EQ(mount.received().rfind(":GD#", 0), 0u) << mount.received();
  PressAnswering(kCtlScopeOk);
  QuitRun();

  ::unsetenv("ORVINELLE_SERIAL");
  Start();
  if (HasFatalFailure()) return;
  EXPECT_EQ(SettingsPortPaths.scope, "/dev/ttyUSB0");
  EXPECT_EQ(SerialPortPath(Preferences.ScopePort), "/dev/ttyUSB0");
  EXPECT_EQ(Quit(), 0);
}

// The sky chart following the mount ("SkyChart Control"): a hang-up ends the
// following with one box naming the port; the chart stays in front and no
// tick tries the mount again. Every family.
TEST_F(MountFaultRoad, TheChartFollowingAMountThatHangsUpEndsWithOneBox) {
  for (int drive : {5, 6, 8, 10, 13, 14, 18, 19}) {
    SCOPED_TRACE(drive);
    auto mount = mountsim::PtyServer::For(EngineOf(drive));
    ASSERT_TRUE(mount->ok());
    StartOn(mount->path(), drive);
    if (HasFatalFailure()) return;
    GotoForm(kFormSkyChart);
    RunAnsweringBoxes(0);
    ASSERT_EQ(GetCurrentFormId(), kFormSkyChart);
    said_.clear();
    ChooseRow(kCtlChartScope, kCtlChartScopeList, 5, 1000);
    ASSERT_EQ(ScopeTracking, 1);
    ASSERT_EQ(said_, std::vector<std::string>{});

    mount->SetKnobs({.hangUpAfter = 0});
    EXPECT_LE(RunAnsweringBoxes(3000), 1) << "a box inside a box";
    ASSERT_EQ(said_.size(), 1u) << (said_.empty() ? "" : said_.back());
    EXPECT_EQ(said_[0].rfind(HeadingOf({.hangUpAfter = 0}, mount->path()), 0), 0u) << said_[0];
    EXPECT_EQ(ScopeTracking, 0);
    RunAnsweringBoxes(3000);
    EXPECT_EQ(said_.size(), 1u);
    EXPECT_EQ(GetCurrentFormId(), kFormSkyChart);
    EXPECT_EQ(harness_->failure(), "");
    QuitRun();
  }
}



// How many of a box's own pixels (those not of the background most common
// where it was) are still on the screen where it was.
size_t BoxPixelsLeft(const plat::Rect& boxRect, const std::vector<plat::Pixel>& boxPixels, size_t* boxOwn) {
  const std::vector<plat::Pixel> after = ScreenPixelsIn(boxRect);
  std::map<plat::Pixel, size_t> counts;
  for (plat::Pixel p : after) ++counts[p];
  const auto fewer = [](const auto& a, const auto& b) { return a.second < b.second; };
  const plat::Pixel background = std::max_element(counts.begin(), counts.end(), fewer)->first;
  size_t own = 0, left = 0;
  for (size_t i = 0; i < after.size() && i < boxPixels.size(); ++i) {
    if (boxPixels[i] == background) continue;
    ++own;
    left += after[i] == boxPixels[i];
  }
  if (boxOwn) *boxOwn = own;
  return left;
}

// The process's open descriptors on that device.
int DescriptorsOn(const std::string& device) {
  std::error_code e;
  const std::filesystem::path target = std::filesystem::canonical(device, e);
  if (e) return 0;
  int n = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", e)) {
    std::error_code le;
    const std::filesystem::path to = std::filesystem::read_symlink(fd.path(), le);
    n += !le && to == target;
  }
  return n;
}

// Every family's connect that fails, from the main menu's Scope button: one
// box, the driver's conclusion and the reason on the port (no answer, an
// answer not of the protocol, a port that cannot be opened and why); the
// form does not open.
TEST_F(MountFaultRoad, EveryFamilysConnectFailureNamesThePortAndTheReason) {
  struct Drive {
    int id;
    const char* name;
    const char* conclusion;
    const char* device;
  } drives[] = {
      {5, "lx200", "Fail to open Meade connection", "mount"},
      {6, "magellan", "Fail to open Meade connection", "mount"},
      {8, "nexstar 5&8", "Fail to open Nexstar connection", "mount"},
      {10, "nexstar", "Fail to open Nexstar connection", "mount"},
      {13, "servocat", "Fail to open ServoCat connection", "mount"},
      {14, "takahashi", "Fail to open Takahashi connection.", "mount"},
      {18, "siderealtech", "Fail to open SiderealTech connection", "mount"},
      {19, "skycommander", "Fail to open SkyCommander connection", "mount"},
      {3, "bbox", "Fail to open encoder connection", "encoder box"},
      {4, "dave ek", "Fail to open encoder connection", "encoder box"},
  };
  enum Fault { kSilent, kJunk, kNoPort };
  for (const Drive& d : drives) {
    for (Fault fault : {kSilent, kJunk, kNoPort}) {
      const bool encoder = std::string(d.device) == "encoder box";
      // An encoder box takes any answer to its initialisation.
      if (encoder && fault == kJunk) continue;
      SCOPED_TRACE(std::string(d.name) + (fault == kSilent ? ", silent" : fault == kJunk ? ", junk" : ", no port"));
      auto mount = mountsim::PtyServer::For(EngineOf(d.id));
      ASSERT_TRUE(mount->ok());
      if (fault == kSilent) mount->SetKnobs({.silent = true});
      // The device's own time-outs meet the silence, and the junk's missing
      // terminator.
      plat::SetSerialPatienceMs(fault == kNoPort ? kSimulatorPatienceMs : 0);
      // Bytes of no protocol: no '#', no echo, no version.
      if (fault == kJunk) mount->SetResponder([](std::string_view) { return std::string("Q?junk"); });
      const std::string path = fault == kNoPort ? home_.string() + "/ttyUSB9" : mount->path();
      EncoderState = {};
      ResetEncoderSync();
      StartOn(path, d.id);
      if (HasFatalFailure()) return;
      Preferences.EncoderAzSteps = Preferences.EncoderAltSteps = 8192;
      // The simulator's own hold on its device.
      const int simulators = DescriptorsOn(path);
      TapScopeButton();
      if (HasFatalFailure()) return;
      // Every box, the questions too: a mount that did not answer is asked
      // nothing of the user (the Takahashi's pier side).
      int shown = 0;
      EXPECT_LE(RunAnsweringBoxes(0, [&shown](plat::WindowId) { ++shown; }), 1) << "a box inside a box";
      EXPECT_EQ(shown, 1) << "one box per failure";
      EXPECT_NE(GetCurrentFormId(), kFormScopeControl);
      std::string reason;
      if (fault == kSilent) reason = std::string("No answer from the ") + d.device + " on " + path;
      if (fault == kJunk) reason = std::string("Unexpected answer from the ") + d.device + " on " + path;
      if (fault == kNoPort)
        reason = "Can't open serial port " + path + ": No such file or directory; is the adapter plugged in?";
      const std::string conclusion = fault == kNoPort ? "Fail to open serial connection" : d.conclusion;
      EXPECT_EQ(said_, std::vector<std::string>{conclusion + " | " + reason});
      // The port is let go: no descriptor of the process stays on it.
      EXPECT_FALSE(IsSerialPortOpen());
      EXPECT_EQ(DescriptorsOn(path), simulators);
      // A silent mount that answers again is reached on the next try.
      if (fault == kSilent && !encoder) {
        mount->SetKnobs({});
        plat::SetSerialPatienceMs(kSimulatorPatienceMs);
        said_.clear();
        TapScopeButton();
        if (HasFatalFailure()) return;
        RunAnsweringBoxes(0);
        EXPECT_EQ(GetCurrentFormId(), kFormScopeControl);
        EXPECT_EQ(said_, std::vector<std::string>{});
        EXPECT_EQ(DescriptorsOn(path), simulators + 1);
      }
      EXPECT_EQ(harness_->failure(), "");
      QuitRun();
      EncoderDisconnect();
      EncoderState = {};
    }
  }
}

// The box of a mount that stopped answering, once answered, leaves the form
// as it stood under it: nothing of the box stays on the screen, the read-out
// shows "--". The line drops in the form's follow loop (every family) or
// while an arrow key is held (also the NexStar, whose moves are acknowledged:
// one box, the line's); both screen sizes, by day and at night.
TEST_F(MountFaultRoad, TheAnsweredBoxLeavesTheFormDrawnWhole) {
  struct Drop {
    const char* where;
    bool heldKey;
    std::vector<int> drives;
  } drops[] = {
      {"follow", false, {5, 6, 8, 10, 13, 14, 18, 19}},
      {"held", true, {5, 10, 14}},
  };
  for (const Drop& drop : drops) {
    for (const NamedSize& size : kBothSizes) {
      for (int night : {0, 2}) {
        for (int drive : drop.drives) {
          const std::string when = std::string(drop.where) + "_" + size.name + (night ? "_night_" : "_day_") +
                                   std::to_string(drive);
          SCOPED_TRACE(when);
          auto mount = mountsim::PtyServer::For(EngineOf(drive));
          ASSERT_TRUE(mount->ok());
          StartOn(mount->path(), drive, true, size.options);
          if (HasFatalFailure()) return;
          Preferences.NightMode = night;
          ApplyNightColors(night);
          if (drop.heldKey) {
            TapScope();
          } else {
            TapScopeButton();
          }
          if (HasFatalFailure()) return;
          // The line drops once the form is open, and the key goes down.
          bool dropped = false;
          plat::InputEvent key;
          key.key = plat::key::kUp;
          const int s = size.options.dpi / 96;
          // Form 2400's rows, the part of them below the box (whose height
          // follows the length of the port's path it names).
          plat::Rect rows = plat::Rect::FromSize(0, size.options.height - 107 * s, 150 * s, 55 * s);
          const int rowsTop = rows.top;
          plat::Rect boxRect{};
          std::vector<plat::Pixel> boxPixels, rowsUnderBox;
          RunAnsweringBoxes(
              0,
              [&](plat::WindowId box) {
                boxRect = plat::GetWindowRect(box);
                boxPixels = ScreenPixelsIn(boxRect);
                rows.top = std::max(rows.top, boxRect.bottom);
                rowsUnderBox = ScreenPixelsIn(rows);
                Shot("scope_control_poll_box_" + when + ".png");
                if (drop.heldKey) {
                  key.type = plat::InputEvent::KeyUp;
                  plat::PushInput(key);
                }
              },
              [&] {
                if (dropped || GetCurrentFormId() != kFormScopeControl) return;
                dropped = true;
                mount->SetKnobs({.hangUpAfter = 0});
                if (drop.heldKey) {
                  key.type = plat::InputEvent::KeyDown;
                  plat::PushInput(key);
                }
              });
          ASSERT_EQ(said_.size(), 1u) << said_.back();
          ASSERT_FALSE(boxPixels.empty());
          ASSERT_GE(rows.height(), 13 * s) << "the box covers the rows";
          // More time, and the timer's ticks, pass.
          RunAnsweringBoxes(2000);
          EXPECT_EQ(said_.size(), 1u);
          EXPECT_EQ(GetCurrentFormId(), kFormScopeControl);
          Shot("scope_control_after_box_" + when + ".png");
          // The box's pixels other than the form's background: none is left
          // where the box was above the rows (a box naming a long path
          // reaches into them, whose text may share a pixel with it).
          plat::Rect above = boxRect;
          above.bottom = std::min(boxRect.bottom, rowsTop);
          const std::vector<plat::Pixel> abovePixels(
              boxPixels.begin(), boxPixels.begin() + static_cast<std::ptrdiff_t>(above.width() * above.height()));
          size_t boxOwn = 0;
          const size_t left = BoxPixelsLeft(above, abovePixels, &boxOwn);
          EXPECT_GT(boxOwn, 0u);
          EXPECT_EQ(left, 0u) << "of " << boxOwn;
          // Where the box was, the screen is what the form draws there.
          const std::vector<plat::Pixel> afterBox = ScreenPixelsIn(boxRect);
          plat::InvalidateRect(OpenFormWindow, nullptr, true);
          plat::UpdateWindow(OpenFormWindow);
          EXPECT_TRUE(ScreenPixelsIn(boxRect) == afterBox);
          // The read-out as the box found it: drawn, with "--".
          EXPECT_TRUE(ScreenPixelsIn(rows) == rowsUnderBox);
          QuitRun();
        }
      }
    }
  }
}

// The chart following the mount ("SkyChart Control") with an arrow held when
// the line drops: once the box is answered nothing of it stays on the chart,
// without another tap. Both screen sizes.
TEST_F(MountFaultRoad, TheChartsBoxOfAHeldArrowLeavesNothingBehind) {
  for (const NamedSize& size : kBothSizes) {
    SCOPED_TRACE(size.name);
    auto mount = mountsim::PtyServer::For(EngineOf(5));
    ASSERT_TRUE(mount->ok());
    StartOn(mount->path(), 5, true, size.options);
    if (HasFatalFailure()) return;
    GotoForm(kFormSkyChart);
    RunAnsweringBoxes(0);
    ASSERT_EQ(GetCurrentFormId(), kFormSkyChart);
    ChooseRow(kCtlChartScope, kCtlChartScopeList, 5, 1000);
    ASSERT_EQ(ScopeTracking, 1);
    said_.clear();
    plat::InputEvent key;
    key.key = plat::key::kUp;
    bool down = false;
    plat::Rect boxRect{};
    std::vector<plat::Pixel> boxPixels;
    RunAnsweringBoxes(
        0,
        [&](plat::WindowId box) {
          boxRect = plat::GetWindowRect(box);
          boxPixels = ScreenPixelsIn(boxRect);
          key.type = plat::InputEvent::KeyUp;
          plat::PushInput(key);
        },
        [&] {
          if (down) return;
          down = true;
          mount->SetKnobs({.hangUpAfter = 0});
          key.type = plat::InputEvent::KeyDown;
          plat::PushInput(key);
        });
    ASSERT_EQ(said_.size(), 1u);
    EXPECT_EQ(said_[0].rfind(HeadingOf({.hangUpAfter = 0}, mount->path()), 0), 0u) << said_[0];
    ASSERT_FALSE(boxPixels.empty());
    RunAnsweringBoxes(1000);
    EXPECT_EQ(GetCurrentFormId(), kFormSkyChart);
    EXPECT_EQ(ScopeTracking, 0);
    Shot(std::string("chart_after_held_box_") + size.name + ".png");
    size_t boxOwn = 0;
    const size_t left = BoxPixelsLeft(boxRect, boxPixels, &boxOwn);
    EXPECT_GT(boxOwn, 0u);
    EXPECT_LT(left, boxOwn / 20) << "of " << boxOwn;
    QuitRun();
  }
}

}  // namespace

namespace {

// The commands of one byte or of a pass-through (8 bytes) in what a NexStar
// mount received, as "M" or "P<direction byte><rate byte>".
std::vector<std::string> NexstarCommands(const std::string& bytes) {
  std::vector<std::string> out;
  for (size_t i = 0; i < bytes.size();) {
    if (bytes[i] == 'P' && i + 8 <= bytes.size()) {
      out.push_back(std::string("P") + std::to_string(static_cast<unsigned char>(bytes[i + 3])) + "/" +
                    std::to_string(static_cast<unsigned char>(bytes[i + 4])));
      i += 8;
    } else if (bytes[i] == 'R' && i + 10 <= bytes.size()) {
      out.push_back("R");
      i += 10;
    } else if (bytes[i] == 'K' && i + 2 <= bytes.size()) {
      out.push_back("K");
      i += 2;
    } else {
      out.push_back(std::string(1, bytes[i]));
      ++i;
    }
  }
  return out;
}

size_t CountOf(const std::vector<std::string>& commands, const std::string& c) {
  return static_cast<size_t>(std::count(commands.begin(), commands.end(), c));
}

// What the simulator received after `from`, once it holds command c: the
// simulator reads on a thread of its own, a little after the program wrote.
// Gives up after a generous while, for the test to fail on what it has.
std::string ReceivedOnce(mountsim::PtyServer& mount, size_t from, const std::string& c) {
  std::string after;
  for (int i = 0; i < 10000; ++i) {
    const std::string all = mount.received();
    after = all.substr(std::min(from, all.size()));
    if (CountOf(NexstarCommands(after), c) > 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return after;
}

// A NexStar mount that acknowledges no move or stop, in the middle of a long
// goto that the scope-control form follows: the end request (a signal, the
// window's close) stops the mount without waiting for a reply, raises no
// box, saves the user's files and ends the run with status 0.
TEST_F(MountFaultRoad, AnEndRequestMidGotoStopsTheMountSavesAndEndsWithoutABox) {
  mountsim::NexstarMount::Options o;
  o.acknowledge = false;
  auto mount = mountsim::PtyServer::For(std::make_unique<mountsim::NexstarMount>(o));
  ASSERT_TRUE(mount->ok());
  char slew[16];
  FormatNexstarGoto(slew, sizeof slew, 15.0, -40.0);
  mount->WithMount<mountsim::NexstarMount>([&slew](mountsim::NexstarMount& m) {
    m.SetPosition(3.0, 20.0);
    m.Feed(slew);
  });
  StartOn(mount->path(), 10);
  if (HasFatalFailure()) return;
  const std::filesystem::path settings = home_ / "orvinelle_settings.dat";
  std::filesystem::remove(settings);
  TapScopeButton();
  if (HasFatalFailure()) return;
  int boxes = 0;
  plat::WindowId seen = 0;
  size_t receivedAtQuit = 0;
  bool asked = false;
  harness_->OnIdle([&] {
    // A box would wait for its answer: it is counted, then answered.
    const plat::WindowId box = plat::FindWindow("#messagebox", "Information");
    if (box && plat::IsWindowVisible(box)) {
      if (box == seen) return false;
      seen = box;
      ++boxes;
      harness_->input().Key(plat::key::kReturn);
      return true;
    }
    // The end request comes once the follow loop has read the moving mount.
    if (asked || GetCurrentFormId() != kFormScopeControl) return false;
    const std::string received = mount->received();
    if (CountOf(NexstarCommands(received), "E") < 3) return false;
    asked = true;
    receivedAtQuit = received.size();
    harness_->input().Quit();
    return true;
  });
  const int code = RunMainLoop();
  harness_->OnIdle({});
  EXPECT_TRUE(asked);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(boxes, 0);
  EXPECT_EQ(said_, std::vector<std::string>{});
  EXPECT_EQ(harness_->failure(), "");
  EXPECT_TRUE(std::filesystem::exists(settings)) << "saved on the way out";
  // The stop went out after the request.
  const std::string after = ReceivedOnce(*mount, receivedAtQuit, "M");
  EXPECT_GE(CountOf(NexstarCommands(after), "M"), 1u) << after;
  mount->WithMount<mountsim::NexstarMount>([](mountsim::NexstarMount& m) { EXPECT_FALSE(m.slewing()); });
  harness_.reset();
  ResetProgramState();
}

// A NexStar mount whose replies come after the time-out (671 ms), an arrow
// held on the scope-control form: one box says the mount did not answer
// the move, nothing more is sent for that hold but the stop, and neither
// the box's answer nor closing the form asks the mount anything more.
TEST_F(MountFaultRoad, AHeldArrowOnALateMountSaysSoOnceAndStops) {
  auto mount = mountsim::PtyServer::For(EngineOf(10));
  ASSERT_TRUE(mount->ok());
  StartOn(mount->path(), 10);
  if (HasFatalFailure()) return;
  TapScope();
  if (HasFatalFailure()) return;
  ASSERT_EQ(said_, std::vector<std::string>{});
  mount->SetKnobs({.delayMs = 671});
  plat::SetSerialPatienceMs(0);  // the device's own time-outs meet the delay
  const size_t before = mount->received().size();
  harness_->input().Hold(plat::key::kUp, 200);
  EXPECT_LE(RunAnsweringBoxes(0), 1) << "a box inside a box";
  ASSERT_EQ(said_.size(), 1u) << said_.back();
  EXPECT_EQ(said_[0], "No answer from the mount on " + mount->path() + " | No acknowledgement from telescope in Move.");
  // One move (north: the altitude motor, message 0x24 at rate 9), then the
  // stops of both motors and of a goto; no poll, no second move.
  const std::vector<std::string> sent = NexstarCommands(ReceivedOnce(*mount, before, "M"));
  EXPECT_EQ(CountOf(sent, "P36/9"), 1u);
  EXPECT_EQ(CountOf(sent, "E"), 0u);
  EXPECT_EQ(CountOf(sent, "M"), 1u);
  EXPECT_EQ(GetCurrentFormId(), kFormScopeControl);
  // Ok closes the form: no box, nothing waited for.
  PressAnswering(kCtlScopeOk);
  EXPECT_NE(GetCurrentFormId(), kFormScopeControl);
  EXPECT_EQ(said_.size(), 1u) << said_.back();
  QuitRun();
}

// The mount's port goes away while the form polls it: the box says the
// device was disconnected; once the user acts, the port that cannot be
// opened again heads the next box, with the system's reason. One box each.
TEST_F(MountFaultRoad, APortThatGoesAwayIsSaidAsSuch) {
  auto mount = mountsim::PtyServer::For(EngineOf(5));
  ASSERT_TRUE(mount->ok());
  const std::string path = mount->path();
  StartOn(path, 5);
  if (HasFatalFailure()) return;
  TapScope();
  if (HasFatalFailure()) return;
  ASSERT_EQ(said_, std::vector<std::string>{});
  mount.reset();
  EXPECT_LE(RunAnsweringBoxes(3000), 1) << "a box inside a box";
  ASSERT_EQ(said_.size(), 1u) << said_.back();
  EXPECT_EQ(said_[0], "The serial device " + path + " was disconnected | ");
  ChooseRow(kCtlScopeRate, kCtlScopeRateList, 1, 3000);
  ASSERT_EQ(said_.size(), 2u) << said_.back();
  EXPECT_EQ(said_[1], "Can't open serial port " + path + " | No such file or directory; is the adapter plugged in?");
  PressAnswering(kCtlScopeOk);
  EXPECT_EQ(said_.size(), 2u);
  QuitRun();
}

}  // namespace
