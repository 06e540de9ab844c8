// The whole program, headless, with --no-simulation and ORVINELLE_SERIAL
// naming a mount simulator's pseudo-terminal: the main menu's Scope button
// connects and opens the scope-control form, or says in a real information
// box why it cannot (photographed by day and at night, at two sizes).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "records/settings_file.h"
#include "scope/encoders.h"
#include "scope/nexstar.h"
#include "services/serial_port.h"
#include "scope/siderealtech.h"
#include "scope/takahashi.h"
#include "resources/ids.h"
#include "shell/color_scheme.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "tests/scope/counting_serial.h"
#include "tests/support/program_fixture.h"
#include "tests/support/serial_patience.h"
#include "tools/mountsim/encoder_box.h"
#include "tools/mountsim/mountsim.h"

namespace {

class ScopeRun : public ProgramTest {
 protected:
  void TearDown() override {
    if (boxSink_) SetInfoSink(std::move(boxSink_));
    plat::SetSerialOpener({});
    ::unsetenv("ORVINELLE_SERIAL");
    ProgramTest::TearDown();
  }

  // Starts with the port list built from ORVINELLE_SERIAL and real boxes;
  // every box shown is recorded.
  void StartAt(const plat::HarnessOptions& options, int night) {
    Start(options, /*noSimulation=*/true);
    if (HasFatalFailure()) return;
    InstallMessageBoxSink();
    boxSink_ = SetInfoSink([this](std::string_view a, std::string_view b) {
      // The test's user folder has no catalogue files; the program says so
      // whenever a form comes back, which is not what is looked at here.
      ownBox_ = std::string(a).rfind("Could not open", 0) != 0;
      if (ownBox_) said_.push_back(std::string(a));
      boxSink_(a, b);
    });
    Preferences.ScopeDrive = 5;
    Preferences.ScopePort = 1;
    Preferences.NightMode = night;
    ApplyNightColors(night);
  }

  // Taps the Scope button and runs until the scope-control form is open or
  // every box was answered; each box is saved as a PNG before its Return.
  void TapScope(const std::string& shot) {
    const plat::WindowId button = plat::GetDialogItem(OpenFormWindow, kCtlMainMenuScope);
    ASSERT_TRUE(button);
    const plat::Rect r = plat::GetWindowRect(button);
    harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    plat::WindowId answered = 0;
    RunProgramUntil([&] {
      const plat::WindowId box = plat::FindWindow("#messagebox", "Information");
      if (box && plat::IsWindowVisible(box)) {
        if (box != answered && harness_->input().pendingSteps() == 0) {
          if (ownBox_) {
            const std::filesystem::path dir = std::filesystem::path(ORV_BUILD_DIR) / "scope";
            std::filesystem::create_directories(dir);
            const std::string name = shot + "_" + std::to_string(said_.size()) + ".png";
            EXPECT_TRUE(harness_->SaveScreenshot((dir / name).string()));
          }
          answered = box;
          harness_->input().Key(plat::key::kReturn);
        }
        return false;
      }
      return harness_->input().pendingSteps() == 0 && (GetCurrentFormId() == 2400 || answered != 0);
    });
  }

  InfoSink boxSink_;
  bool ownBox_ = false;
  std::vector<std::string> said_;
};

TEST_F(ScopeRun, TheScopeButtonConnectsToTheMountAndOpensScopeControl) {
  mountsim::PtyServer mount;
  ASSERT_TRUE(mount.ok());
  ::setenv("ORVINELLE_SERIAL", mount.path().c_str(), 1);
  StartAt({}, 0);
  if (HasFatalFailure()) return;
  TapScope("scope_connect");
  EXPECT_EQ(said_, std::vector<std::string>{});
  EXPECT_EQ(GetCurrentFormId(), 2400u);
  // The connect first; the form then sets the rate and follows the mount.
  EXPECT_EQ(mount.received().rfind(":GD#", 0), 0u) << mount.received();
}

namespace {

// The screen's rows from y down to its bottom.
std::vector<plat::Pixel> ScreenRowsFrom(int y) {
  const plat::Surface& screen = plat::Screen();
  std::vector<plat::Pixel> out;
  for (int row = std::max(0, y); row < screen.height(); ++row)
    out.insert(out.end(), screen.line(row), screen.line(row) + screen.width());
  return out;
}

// A device that notes the clock at its first write.
class FirstWriteClock final : public ForwardingDevice {
 public:
  FirstWriteClock(std::unique_ptr<plat::SerialDevice> inner, uint64_t* tick)
      : ForwardingDevice(std::move(inner)), tick_(tick) {}
  bool Write(const uint8_t* buffer, size_t n) override {
    if (*tick_ == 0) *tick_ = plat::GetClock().Ticks();
    return ForwardingDevice::Write(buffer, n);
  }

 private:
  uint64_t* tick_;
};

}  // namespace

// The first opening of the scope control on a real port: before the program
// waits on the device, the main menu says which device it asks and where, and
// that is on the screen shown; a serial adapter then gets its 3.5 s to settle,
// the program at the other end of a pseudo-terminal none. Once the form is
// open, or the failure's box answered, the line is gone.
TEST_F(ScopeRun, TheMountAskedIsShownBeforeTheWait) {
  struct Case {
    const char* what;
    bool pty, silent;
    plat::HarnessOptions size;
    int night;
    uint64_t settleMs;
  } cases[] = {
      {"adapter_240x320_day", false, false, {240, 320, 96}, 0, 3500},
      {"adapter_480x640_night", false, false, {480, 640, 192}, 2, 3500},
      {"pty_480x640_day", true, false, {480, 640, 192}, 0, 0},
      {"silent_pty_240x320_night", true, true, {240, 320, 96}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mountsim::PtyServer server({}, {.silent = c.silent});
    ASSERT_TRUE(server.ok());
    // The device's own time-outs meet the silence.
    const SerialPatience patience(c.silent ? 0 : kSimulatorPatienceMs);
    mountsim::Lx200Mount firmware;
    const std::string path = c.pty ? server.path() : "/dev/ttyUSB7";
    ::setenv("ORVINELLE_SERIAL", path.c_str(), 1);
    said_.clear();
    StartAt(c.size, c.night);
    if (HasFatalFailure()) return;
    const int bandTop = plat::Screen().height() - 16 * c.size.dpi / 96;
    const std::vector<plat::Pixel> menuBand = ScreenRowsFrom(bandTop);
    int presentsBeforeUp = 0, presentsAtOpen = -1;
    std::vector<plat::Pixel> bandAtOpen;
    uint64_t openTick = 0, firstWriteTick = 0;
    const std::filesystem::path shot = std::filesystem::path(ORV_BUILD_DIR) / "scope" /
                                       (std::string("scope_asking_") + c.what + ".png");
    std::filesystem::create_directories(shot.parent_path());
    plat::SetSerialOpener([&](const std::string& device) {
      presentsAtOpen = harness_->input().presents();
      bandAtOpen = ScreenRowsFrom(bandTop);
      EXPECT_TRUE(harness_->SaveScreenshot(shot.string()));
      openTick = plat::GetClock().Ticks();
      plat::SerialOpenResult r;
      if (c.pty) {
        r = plat::OpenTermiosDevice(device);
      } else {
        r.device = std::make_unique<plat::FakeSerialDevice>(
            [&firmware](std::string_view written) { return firmware.Feed(written); });
      }
      if (r.device) r.device = std::make_unique<FirstWriteClock>(std::move(r.device), &firstWriteTick);
      return r;
    });
    const plat::WindowId button = plat::GetDialogItem(OpenFormWindow, kCtlMainMenuScope);
    ASSERT_TRUE(button);
    const plat::Rect r = plat::GetWindowRect(button);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    // The pen goes down and the pressed button is shown; the pen comes up
    // and the button acts.
    harness_->input().Press(x, y);
    bool released = false;
    plat::WindowId answered = 0;
    std::vector<plat::Pixel> bandAfterBox;
    RunProgramUntil([&] {
      if (!released) {
        if (harness_->input().pendingSteps() == 0) {
          presentsBeforeUp = harness_->input().presents();
          harness_->input().Release(x, y);
          released = true;
        }
        return false;
      }
      const plat::WindowId box = plat::FindWindow("#messagebox", "Information");
      if (box && plat::IsWindowVisible(box)) {
        if (box != answered && harness_->input().pendingSteps() == 0) {
          answered = box;
          harness_->input().Key(plat::key::kReturn);
        }
        return false;
      }
      if (harness_->input().pendingSteps() != 0) return false;
      if (answered) bandAfterBox = ScreenRowsFrom(bandTop);
      return GetCurrentFormId() == 2400 || answered != 0;
    });
    EXPECT_GT(presentsAtOpen, presentsBeforeUp) << "the line was not shown before the open";
    EXPECT_NE(bandAtOpen, menuBand) << "no line over the menu at the open";
    EXPECT_EQ(firstWriteTick - openTick, c.settleMs);
    if (c.silent) {
      EXPECT_EQ(said_, std::vector<std::string>{"Fail to open Meade connection"});
      EXPECT_EQ(bandAfterBox, menuBand) << "the line stayed after the box";
    } else {
      EXPECT_EQ(said_, std::vector<std::string>{});
      EXPECT_EQ(GetCurrentFormId(), 2400u);
    }
    plat::SetSerialOpener({});
    SetInfoSink(std::move(boxSink_));
    boxSink_ = {};
    ResetProgramState();
  }
}

// An encoder box on a pseudo-terminal, read by the scope-control form's
// panel: whatever its replies end with, no read waits for a byte the box does
// not send (a read that comes back short waited its whole time-out).
TEST_F(ScopeRun, EncoderBoxesAreReadWithoutWaitingOnTheirReplyTails) {
  struct Box {
    int drive;
    std::string tail;
  } boxes[] = {{1, "\r"}, {3, "\r"}, {11, "\r"}, {12, "\r"}, {16, "\r"}, {3, "\r\n"}, {11, ""}};
  constexpr int kReadings = 6;
  for (const Box& b : boxes) {
    SCOPED_TRACE("drive " + std::to_string(b.drive) + " tail of " + std::to_string(b.tail.size()));
    mountsim::EncoderBox box(b.drive);
    box.SetTail(b.tail);
    box.SetDrift(3);
    mountsim::PtyServer server;
    ASSERT_TRUE(server.ok());
    server.SetResponder([&box](std::string_view bytes) { return box.Feed(bytes); });
    ::setenv("ORVINELLE_SERIAL", server.path().c_str(), 1);
    SerialCalls calls;
    CountSerialCalls(calls);
    EncoderState = {};
    ResetEncoderSync();
    said_.clear();
    StartAt({}, 0);
    if (HasFatalFailure()) return;
    Preferences.ScopeDrive = b.drive;
    Preferences.EncoderAzSteps = Preferences.EncoderAltSteps = 8192;
    const plat::WindowId button = plat::GetDialogItem(OpenFormWindow, kCtlMainMenuScope);
    ASSERT_TRUE(button);
    const plat::Rect r = plat::GetWindowRect(button);
    harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    const auto queries = [&server] {
      const std::string received = server.received();
      return std::count(received.begin(), received.end(), 'Q');
    };
    RunProgramUntil([&] { return GetCurrentFormId() == 2400 && queries() >= kReadings; });
    EXPECT_GE(queries(), kReadings);
    EXPECT_GE(calls.reads, kReadings);
    EXPECT_EQ(calls.readMs, 0u) << calls.reads << " reads";
    EXPECT_EQ(said_, std::vector<std::string>{});
    plat::SetSerialOpener({});
    SetInfoSink(std::move(boxSink_));
    boxSink_ = {};
    EncoderState = {};
    ResetEncoderSync();
    ResetProgramState();
  }
}

TEST_F(ScopeRun, BoxesOfASilentMountAndOfNoPort) {
  struct Size {
    const char* name;
    plat::HarnessOptions options;
  } sizes[] = {{"240x320", {240, 320, 96}}, {"480x640", {480, 640, 192}}};
  for (const Size& size : sizes) {
    for (int night : {0, 2}) {
      const std::string when = std::string(size.name) + (night ? "_night" : "_day");
      {
        SCOPED_TRACE("silent mount " + when);
        mountsim::PtyServer mount({}, {.silent = true});
        ASSERT_TRUE(mount.ok());
        const SerialPatience deviceTimeOuts(0);
        ::setenv("ORVINELLE_SERIAL", mount.path().c_str(), 1);
        said_.clear();
        StartAt(size.options, night);
        if (HasFatalFailure()) return;
        TapScope("scope_silent_mount_" + when);
        ASSERT_EQ(said_, std::vector<std::string>{"Fail to open Meade connection"});
        // One question, one wait for its answer, then the box: no retries.
        EXPECT_EQ(mount.received(), ":GD#");
        EXPECT_NE(GetCurrentFormId(), 2400u);
        SetInfoSink(std::move(boxSink_));
        boxSink_ = {};
        ResetProgramState();
      }
      {
        SCOPED_TRACE("no port " + when);
        ::unsetenv("ORVINELLE_SERIAL");
        said_.clear();
        StartAt(size.options, night);
        if (HasFatalFailure()) return;
        Preferences.ScopePort = 0;
        TapScope("scope_no_port_" + when);
        // One box, the missing port its reason.
        EXPECT_EQ(said_, (std::vector<std::string>{"Fail to open serial connection"}));
        SetInfoSink(std::move(boxSink_));
        boxSink_ = {};
        ResetProgramState();
      }
    }
  }
}

}  // namespace

namespace {

// The device of each chosen port is kept in the settings at exit and found
// again at the next start, even when it is not plugged in.
TEST_F(ScopeRun, ChosenPortsAreKeptAsDevicePathsBetweenRuns) {
  ::unsetenv("ORVINELLE_SERIAL");
  Start();
  if (HasFatalFailure()) return;
  Preferences.ScopePort = 1;
  Preferences.GpsPort = 0;
  SettingsPortPaths = {"", "/dev/serial/by-id/usb-gps-if00", ""};
  BuildPortList();  // the GPS device gets its row, as a kept one does
  Preferences.GpsPort = SerialPortCount() - 1;
  EXPECT_EQ(Quit(), 0);

  Start();
  if (HasFatalFailure()) return;
  EXPECT_EQ(SettingsPortPaths.scope, "/dev/ttyUSB0");
  EXPECT_EQ(SettingsPortPaths.gps, "/dev/serial/by-id/usb-gps-if00");
  EXPECT_EQ(SerialPortPath(Preferences.ScopePort), "/dev/ttyUSB0");
  EXPECT_EQ(SerialPortPath(Preferences.GpsPort), "/dev/serial/by-id/usb-gps-if00");
  EXPECT_EQ(Preferences.CameraPort, 0);
  EXPECT_EQ(Quit(), 0);
}

}  // namespace

namespace {

// Every other protocol against its simulator: the Scope button connects and
// opens the scope-control form. The Takahashi zenith question is answered
// with Return (Yes, east).
TEST_F(ScopeRun, TheScopeButtonConnectsEachProtocolToItsSimulator) {
  struct Drive {
    int id;
    const char* name;
    const char* firstBytes;  // what the controller hears first
    bool bothSizes;  // run at both sizes, by day and at night
  } drives[] = {
      {10, "nexstar", "Kx", true},   {14, "takahashi", "v\r\n", true}, {8, "nexstar8", "K?", false},
      {9, "nexstar9", "Kx", false},  {15, "ultima", "Kx\r", false},
      {13, "servocat", "", false},   {18, "siderealtech", "Q\r", false}, {19, "skycommander", "", false},
  };
  struct Size {
    const char* name;
    plat::HarnessOptions options;
  } sizes[] = {{"240x320", {240, 320, 96}}, {"480x640", {480, 640, 192}}};
  for (const Drive& d : drives) {
    for (const Size& size : sizes) {
      for (int night : {0, 2}) {
        if (!d.bothSizes && (night || size.options.width != 240)) continue;
        const std::string when = std::string(d.name) + "_" + size.name + (night ? "_night" : "_day");
        SCOPED_TRACE(when);
        std::unique_ptr<mountsim::SerialMount> engine;
        switch (d.id) {
          case 8: {
            mountsim::NexstarMount::Options o;
            o.binary = true;
            engine = std::make_unique<mountsim::NexstarMount>(o);
            break;
          }
          case 9:
          case 10:
          case 15: engine = std::make_unique<mountsim::NexstarMount>(); break;
          case 13: engine = std::make_unique<mountsim::ServoCatMount>(); break;
          case 14: engine = std::make_unique<mountsim::TakahashiMount>(); break;
          case 18: engine = std::make_unique<mountsim::SiderealTechMount>(); break;
          default: engine = std::make_unique<mountsim::SkyCommanderMount>(); break;
        }
        auto mount = mountsim::PtyServer::For(std::move(engine));
        ASSERT_TRUE(mount->ok());
        ::setenv("ORVINELLE_SERIAL", mount->path().c_str(), 1);
        said_.clear();
        ResetTakahashiState();
        SiderealTechAltResolution = SiderealTechAzResolution = 0;
        StartAt(size.options, night);
        if (HasFatalFailure()) return;
        Preferences.ScopeDrive = d.id;
        const plat::WindowId button = plat::GetDialogItem(OpenFormWindow, kCtlMainMenuScope);
        ASSERT_TRUE(button);
        const plat::Rect r = plat::GetWindowRect(button);
        harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        plat::WindowId answered = 0;
        RunProgramUntil([&] {
          const plat::WindowId box = plat::FindWindow("#messagebox", "Information");
          if (box && plat::IsWindowVisible(box) && box != answered && harness_->input().pendingSteps() == 0) {
            answered = box;
            harness_->input().Key(plat::key::kReturn);
            return false;
          }
          return harness_->input().pendingSteps() == 0 && GetCurrentFormId() == 2400;
        });
        EXPECT_EQ(GetCurrentFormId(), 2400u);
        EXPECT_EQ(said_, std::vector<std::string>{});
        EXPECT_EQ(mount->received().rfind(d.firstBytes, 0), 0u) << mount->received();
        if (d.id == 14) {
          EXPECT_EQ(TakahashiPierSide, 0);  // Yes: east
        }
        SetInfoSink(std::move(boxSink_));
        boxSink_ = {};
        ResetProgramState();
      }
    }
  }
}

// The program itself, headless with a script, following a long NexStar goto
// on a mount that acknowledges no stop: SIGTERM ends it with status 0 once
// it has stopped the mount without waiting for a reply, raised no box and
// saved the user's files.
TEST_F(ScopeRun, SigtermMidGotoEndsTheProgramSavedWithoutABox) {
  // Without the catalogue files the main menu opens under a box saying so.
  if (!std::filesystem::exists(std::string(ORV_BUILD_DIR) + "/data/orvinelle_default_stars.ppc"))
    GTEST_SKIP() << "the catalogue files are not built (scripts/build-data.sh)";
  mountsim::NexstarMount::Options o;
  o.acknowledge = false;
  auto mount = mountsim::PtyServer::For(std::make_unique<mountsim::NexstarMount>(o));
  ASSERT_TRUE(mount->ok());
  ::setenv("ORVINELLE_SERIAL", mount->path().c_str(), 1);
  // The user folder: the NexStar drive chosen, saved by a run of its own;
  // the Scope button's place noted.
  StartAt({}, 0);
  if (HasFatalFailure()) return;
  Preferences.ScopeDrive = 10;
  const plat::WindowId button = plat::GetDialogItem(OpenFormWindow, kCtlMainMenuScope);
  ASSERT_TRUE(button);
  const plat::Rect r = plat::GetWindowRect(button);
  SetInfoSink(std::move(boxSink_));
  boxSink_ = {};
  ASSERT_EQ(Quit(), 0);
  const std::filesystem::path settings = home_ / "orvinelle_settings.dat";
  ASSERT_TRUE(std::filesystem::exists(settings));
  const auto settingsBefore = std::filesystem::last_write_time(settings);
  const std::filesystem::path script = home_ / "script.txt";
  std::ofstream(script) << "tap " << (r.left + r.right) / 2 << " " << (r.top + r.bottom) / 2 << "\nwait 86400000\n";
  const std::filesystem::path errors = home_ / "stderr.txt";

  // A slew of 12 h in RA and 60 degrees in Dec.
  char slew[16];
  FormatNexstarGoto(slew, sizeof slew, 15.0, -40.0);
  mount->WithMount<mountsim::NexstarMount>([&slew](mountsim::NexstarMount& m) {
    m.SetPosition(3.0, 20.0);
    m.Feed(slew);
  });
  const size_t before = mount->received().size();
  const std::string program = std::string(ORV_BUILD_DIR) + "/orvinelle";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) ::dup2(fd, 2);
    ::execl(program.c_str(), program.c_str(), "--headless", "--no-simulation", "--home", home_.c_str(), "--clock",
            "2026-12-15T21:30:00", "--script", script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The follow loop has read the moving mount three times (a run that never
  // gets there fails after a generous while, not never).
  int status = 0;
  bool ended = false;
  for (int polls = 0;; ++polls) {
    if (polls == 30000) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      FAIL() << "the mount was not followed: " << mount->received().substr(before);
    }
    const std::string received = mount->received().substr(before);
    if (std::count(received.begin(), received.end(), 'E') >= 3) break;
    if (::waitpid(child, &status, WNOHANG) == child) {
      ended = true;
      break;
    }
    ::usleep(10000);
  }
  if (ended) {
    std::ifstream early(errors);
    FAIL() << "the run ended (status " << status << ") before the goto was followed: "
           << std::string((std::istreambuf_iterator<char>(early)), std::istreambuf_iterator<char>());
  }
  const size_t atSignal = mount->received().size();
  ASSERT_EQ(::kill(child, SIGTERM), 0);
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(errors);
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(said, "");
  EXPECT_GT(std::filesystem::last_write_time(settings), settingsBefore) << "saved on the way out";
  // The stop went out, and the mount stopped: the simulator's thread has
  // taken what the run wrote before it ended.
  mount->WaitIdle();
  EXPECT_NE(mount->received().find('M', atSignal), std::string::npos);
  mount->WithMount<mountsim::NexstarMount>([](mountsim::NexstarMount& m) { EXPECT_FALSE(m.slewing()); });
}

}  // namespace
