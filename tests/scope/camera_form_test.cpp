// The camera series on the fake clock and a fake serial device whose DTR and
// RTS timeline is the shutter: the status line, the pulses, late ticks, Stop,
// leaving the form, and a device without modem lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/harness.h"
#include "platform/serial.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/scope_templates.h"
#include "scope/camera_form.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "shell/device_utils.h"
#include "services/serial_port.h"
#include "shell/color_scheme.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "tests/scope/scope_fixture.h"
#include "tests/scope/scope_forms_fixture.h"

namespace {

// Runs whole exposure series on a fake clock and judges them by what the serial line did, not only
// by the form's own state. Each device the program opens records its DTR and RTS changes with
// their ticks; these are folded into spans with both lines up, so one span is one exposure. A test
// fills in the form, posts Start, lets the harness run while the status texts are sampled, and
// then compares spans, texts and the series state. The device options must be chosen before Start,
// because they are read when the port is opened.
struct Pulse {
  uint64_t up, down;  // ticks, ms
};

class CameraForm : public ScopeFormTest {
 protected:
  void SetUp() override {
    ScopeFormTest::SetUp();
    ::setenv("ORVINELLE_SERIAL", "/dev/camera-cable", 1);
    // Each open gets a fresh fake. The fixture keeps a shared reference to it, so its timeline can
    // still be read after the program has closed the port and dropped its handle.
    previous_ = plat::SetSerialOpener([this](const std::string&) {
      plat::SerialOpenResult r;
      fake_ = std::make_shared<plat::FakeSerialDevice>();
      fake_->knobs().noModemLines = noModemLines_;
      fakes_.push_back(fake_);
      r.device = std::make_unique<FakeHandle>(fake_);
      return r;
    });
  }
  void TearDown() override {
    // The installed opener captures this fixture, so it must be gone before the fixture is
    // destroyed.
    plat::SetSerialOpener(previous_);
    ::unsetenv("ORVINELLE_SERIAL");
    ScopeFormTest::TearDown();
  }

  void OpenCamera(int shots, int exposure, int delay) {
    StartQuietly();
    BuildPortList();
    Preferences.CameraPort = 0;
    OpenForm(kFormCameraControl);
    SetActiveForm(OpenFormWindow);
    SetField(kCtlCameraShots, std::to_string(shots).c_str());
    SetField(kCtlCameraExposure, std::to_string(exposure).c_str());
    SetField(kCtlCameraDelay, std::to_string(delay).c_str());
  }

  // Presses Start and runs the timer until done() holds; every change of the
  // status line and its tick is kept.
  void RunSeries(const std::function<bool()>& done, const std::function<void()>& each = {}) {
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlCameraStart, 0));
    const uint64_t limit = harness_->clock().Ticks() + 600'000;
    harness_->RunUntil([&] {
      // Only changes are kept, so a text that stays for many samples counts once. The first sample
      // goes in even when empty, which is why an expected list can begin with "".
      if (statuses_.empty() || statuses_.back() != CameraStatusText()) {
        statuses_.push_back(CameraStatusText());
        statusTicks_.push_back(harness_->clock().Ticks());
      }
      if (countdowns_.empty() || countdowns_.back() != CameraCountdownText()) countdowns_.push_back(CameraCountdownText());
      if (each) each();
      // Checked after the recording, so the sample that ends the run is in the lists too.
      return done() || harness_->clock().Ticks() > limit;
    });
  }

  // Line-up spans of every device opened, in order.
  std::vector<Pulse> Pulses() const {
    std::vector<Pulse> out;
    for (const auto& f : fakes_) {
      bool up = false;
      uint64_t since = 0;
      for (const auto& e : f->modemLines()) {
        // The shutter counts as open only with both lines up; dropping either one ends the span.
        const bool now = e.dtr && e.rts;
        if (now && !up) since = e.tick;
        if (!now && up) out.push_back({since, e.tick});
        up = now;
      }
      // A span still up at the end of the record gets UINT64_MAX as its end, which tells a running
      // exposure from a finished one.
      if (up) out.push_back({since, UINT64_MAX});
    }
    return out;
  }

  bool noModemLines_ = false;
  std::shared_ptr<plat::FakeSerialDevice> fake_;
  std::vector<std::shared_ptr<plat::FakeSerialDevice>> fakes_;
  plat::SerialOpener previous_;
  std::vector<std::string> statuses_, countdowns_;
  std::vector<uint64_t> statusTicks_;
};

TEST_F(CameraForm, ThreeShotsTenSecondsFiveApart) {
  OpenCamera(3, 10, 5);
  SetPersistentConnection(1);  // a drive selected: the camera still closes the port
  bool openDuringWait = false;
  // The size condition keeps the run from ending at once, when the text is still empty and no
  // series has begun.
  RunSeries([&] { return !CameraSeriesState.seriesRunning && CameraStatusText().empty() && statuses_.size() > 3; },
            [&] {
              if (CameraStatusText().rfind("Wait", 0) == 0 && IsSerialPortOpen()) openDuringWait = true;
            });
  const std::vector<std::string> expected = {"",        "Shot 1/3", "Wait 5s", "Wait 4s", "Wait 3s",
                                             "Wait 2s", "Wait 1s",  "Shot 2/3", "Wait 5s", "Wait 4s",
                                             "Wait 3s", "Wait 2s",  "Wait 1s", "Shot 3/3", "All done", ""};
  EXPECT_EQ(statuses_, expected);
  ASSERT_GE(countdowns_.size(), 2u);
  // Entry 0 is the text sampled first, so entry 1 is the first change: the full exposure of 10 s.
  EXPECT_EQ(countdowns_[1], "10s ");
  // "All done" stays about two seconds.
  ASSERT_EQ(statusTicks_.size(), expected.size());
  // The last two changes are "All done" and its erasure.
  const uint64_t shown = statusTicks_[statusTicks_.size() - 2], erased = statusTicks_.back();
  EXPECT_GE(erased - shown, 1500u);
  EXPECT_LE(erased - shown, 2500u);

  const std::vector<Pulse> pulses = Pulses();
  ASSERT_EQ(pulses.size(), 3u);
  for (size_t i = 0; i < pulses.size(); ++i) {
    const uint64_t length = pulses[i].down - pulses[i].up;
    // An exposure may run over by up to one 500 ms tick but is never cut short.
    EXPECT_GE(length, 10'000u) << i;
    EXPECT_LE(length, 10'500u) << i;  // within one tick
    if (i == 0) continue;
    // The next shot opens the port 5 s after the last exposure ended; the
    // lines stay down through the open's 3.5 s settle.
    const uint64_t gap = pulses[i].up - pulses[i - 1].down;
    // 5,000 ms of delay plus 3,500 ms of settling make 8,500; the upper bound allows one more
    // tick.
    EXPECT_GE(gap, 8'500u) << i;
    EXPECT_LE(gap, 9'000u) << i;
  }
  EXPECT_FALSE(openDuringWait);
  EXPECT_FALSE(IsSerialPortOpen());
  SetPersistentConnection(0);
  Quit();
}

TEST_F(CameraForm, ZeroExposureAndZeroDelay) {
  OpenCamera(2, 0, 0);
  RunSeries([&] { return !CameraSeriesState.seriesRunning && fakes_.size() == 2; });
  const std::vector<Pulse> pulses = Pulses();
  ASSERT_EQ(pulses.size(), 2u);
  // Even an exposure of 0 s holds the lines until the next tick, so the shutter does open.
  for (const Pulse& p : pulses) EXPECT_EQ(p.down - p.up, 500u);  // one tick
  // The next shot's open starts at the tick after the end.
  EXPECT_EQ(pulses[1].up - pulses[0].down, 500u + 3'500u);
  Quit();
}

TEST_F(CameraForm, LateTicksStillEndEveryExposure) {
  OpenCamera(2, 10, 1);
  size_t slowedFor = 0;  // shots whose ticks were slowed
  RunSeries([&] { return !CameraSeriesState.seriesRunning && statuses_.size() > 2; },
            [&] {
              // Every shot opens a new device, so the number of fakes identifies the current shot
              // and the timer is slowed once in each.
              if (CameraSeriesState.shutterOpen && slowedFor != fakes_.size()) {
                plat::SetTimer(OpenFormWindow, 1, 2000);  // a busy machine
                slowedFor = fakes_.size();
              }
            });
  const std::vector<Pulse> pulses = Pulses();
  ASSERT_EQ(pulses.size(), 2u);
  for (const Pulse& p : pulses) {
    // With 2,000 ms between ticks, the end is noticed at most 2 s late: 10,000 to 12,000 ms.
    EXPECT_GE(p.down - p.up, 10'000u);
    EXPECT_LE(p.down - p.up, 12'000u);
  }
  EXPECT_EQ(statuses_.back(), "All done");
  Quit();
}

TEST_F(CameraForm, StopDuringAWaitEndsTheSeries) {
  OpenCamera(3, 2, 10);
  bool stopped = false;
  RunSeries([&] { return stopped && !CameraSeriesState.seriesRunning; },
            [&] {
              // The flag lets Stop be posted once only, and also keeps done() from holding before
              // the series has begun.
              if (!stopped && CameraStatusText() == "Wait 5s") {
                plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlCameraStop, 0));
                stopped = true;
              }
            });
  // Only the first shot was taken; the two remaining ones never open the shutter.
  EXPECT_EQ(Pulses().size(), 1u);
  EXPECT_EQ(CameraSeriesState.remainingShots, 0);
  EXPECT_EQ(CameraSeriesState.seriesRunning, 0);
  EXPECT_TRUE(plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, kCtlCameraStart)));
  EXPECT_FALSE(plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, kCtlCameraStop)));
  Quit();
}

TEST_F(CameraForm, LeavingTheFormDropsTheLines) {
  OpenCamera(1, 60, 0);
  SetPersistentConnection(1);
  RunSeries([&] { return CameraSeriesState.shutterOpen != 0; });
  ASSERT_EQ(Pulses().size(), 1u);
  EXPECT_EQ(Pulses()[0].down, UINT64_MAX);
  // The timer is not run again after this call, so the lines must drop while the form is being
  // left, long before the 60 s are over.
  OpenForm(kFormMainMenu);  // as the title menu leaves
  ASSERT_EQ(Pulses().size(), 1u);
  EXPECT_NE(Pulses()[0].down, UINT64_MAX);
  EXPECT_FALSE(IsSerialPortOpen());
  EXPECT_EQ(CameraSeriesState.seriesRunning, 0);
  SetPersistentConnection(0);
  Quit();
}

TEST_F(CameraForm, ADeviceWithoutModemLinesSaysSo) {
  noModemLines_ = true;
  OpenCamera(2, 5, 5);
  plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlCameraStart, 0));
  Settle();
  EXPECT_TRUE(Said("The camera port has no handshake lines"));
  EXPECT_EQ(CameraSeriesState.seriesRunning, 0);
  EXPECT_EQ(CameraSeriesState.remainingShots, 0);
  EXPECT_FALSE(IsSerialPortOpen());
  Quit();
}

TEST_F(CameraForm, FewerThanOneShotStartsNothing) {
  OpenCamera(0, 5, 5);
  plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlCameraStart, 0));
  Settle();
  // No device at all was made, which is stronger than finding the port closed afterwards.
  EXPECT_TRUE(fakes_.empty());
  EXPECT_EQ(CameraSeriesState.seriesRunning, 0);
  Quit();
}

// Start stamps the series with the clock in the Date/Time fields; the
// program's own time follows the clock only while it does: a time set by
// hand stays.
TEST_F(CameraForm, StartStampsTheClockAndKeepsATimeSetByHand) {
  for (int byHand : {0, 1}) {
    SCOPED_TRACE(byHand);
    // With 0 shots Start opens no port, so only the stamping of date and time is exercised.
    OpenCamera(0, 5, 5);
    int y, mo, d, h, mi, sec;
    GetLocalDateTime(&y, &mo, &d, &h, &mi, &sec);
    Preferences.TimeUpdate = byHand;
    // A date far from the clock's, so that a kept time and a followed one can't be confused.
    SetCurrentDateTime(2001, 2, 3, 4, 5, 0);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlCameraStart, 0));
    Settle();
    char date[32], time[32], clockDate[32], clockTime[16];
    GetField(kCtlCameraDate, date, sizeof date);
    GetField(kCtlCameraTime, time, sizeof time);
    DateToStr(clockDate, d, mo, y, sizeof clockDate);
    std::snprintf(clockTime, sizeof clockTime, "%02d:%02d", h, mi);
    EXPECT_STREQ(date, clockDate);
    EXPECT_STREQ(time, clockTime);
    const std::vector<int> program{CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute};
    // With TimeUpdate 1 the program stays at 2001-02-03 04:05; with 0 it takes the clock's values.
    // The form's fields show the clock in both cases.
    EXPECT_EQ(program, byHand ? (std::vector<int>{2001, 2, 3, 4, 5}) : (std::vector<int>{y, mo, d, h, mi}));
    Quit();
  }
}

}  // namespace
