// The NexStar, Takahashi, ServoCat, SiderealTech and SkyCommander protocols
// on a pseudo-terminal against their simulated controllers: every command
// byte for byte, the line settings, and faulty controllers within the
// time-outs (real time).
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>

#include "records/preferences.h"
#include "scope/dispatcher.h"
#include "scope/nexstar.h"
#include "services/serial_port.h"
#include "scope/servocat.h"
#include "scope/siderealtech.h"
#include "scope/skycommander.h"
#include "scope/takahashi.h"
#include "tests/scope/counting_serial.h"
#include "tests/scope/scope_fixture.h"
#include "tests/support/serial_patience.h"

namespace {

// The device's settle and other sleeps are skipped but counted. Real time
// passes only while counted (tests of the time-outs: the protocols' own
// deadlines see the pty's waits); elsewhere a simulator held off the CPU on a
// busy machine is as quick as a device.
class SkipSleepClock final : public plat::Clock {
 public:
  explicit SkipSleepClock(plat::FakeClock& fake) : fake_(fake) {}
  uint64_t Ticks() override { return fake_.Ticks() + RealMs(); }
  plat::DateTime LocalTime() override { return fake_.LocalTime(); }
  void Sleep(uint32_t ms) override { fake_.Sleep(ms); }
  void CountRealTime(bool on) {
    counted_ = RealMs();
    since_ = std::chrono::steady_clock::now();
    counting_ = on;
  }

 private:
  uint64_t RealMs() const {
    if (!counting_) return counted_;
    const auto real = std::chrono::steady_clock::now() - since_;
    return counted_ + static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(real).count());
  }
  plat::FakeClock& fake_;
  bool counting_ = false;
  uint64_t counted_ = 0;
  std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
};

class ProtocolPtyTest : public ScopeTest {
 protected:
  void SetUp() override {
    ScopeTest::SetUp();
    plat::SetClock(&ptyClock_);
    CountSerialCalls(calls_);  // the termios device
    ResetTakahashiState();
    SiderealTechAltResolution = SiderealTechAzResolution = 0;
    NexstarRateValue = 9;
  }
  void TearDown() override {
    CloseSerialPort();
    plat::SetSerialOpener({});
    ::unsetenv("ORVINELLE_SERIAL");
    ScopeTest::TearDown();
  }
  void Serve(std::unique_ptr<mountsim::SerialMount> mount, const mountsim::Knobs& knobs = {}) {
    SetPersistentConnection(0);
    CloseSerialPort();
    server_ = mountsim::PtyServer::For(std::move(mount), knobs);
    ASSERT_TRUE(server_->ok());
    ::setenv("ORVINELLE_SERIAL", server_->path().c_str(), 1);
    BuildPortList();
    Preferences.ScopePort = 1;
  }
  // Waits until the controller has received at least n bytes (commands
  // without an answer); a minute at most, for the test to fail on what came.
  std::string Received(size_t n) {
    for (int i = 0; i < 60000 && server_->received().size() < n; ++i) ::usleep(1000);
    return server_->received();
  }
  // Waits the same until what the controller received ends with last.
  std::string ReceivedThrough(const std::string& last) {
    auto through = [&] {
      const std::string r = server_->received();
      return r.size() >= last.size() && r.compare(r.size() - last.size(), last.size(), last) == 0;
    };
    for (int i = 0; i < 60000 && !through(); ++i) ::usleep(1000);
    return server_->received();
  }
  SerialCalls calls_;
  std::unique_ptr<mountsim::PtyServer> server_;
  SkipSleepClock ptyClock_{clock_};
};

using mountsim::NexstarMount;
using mountsim::SiderealTechMount;
using mountsim::SkyCommanderMount;
using mountsim::TakahashiMount;

}  // namespace

TEST_F(ProtocolPtyTest, NexstarDrivesByteForByte) {
  struct Case {
    int drive;
    std::string expected;
  } cases[] = {
      {8, std::string("K??E?R\x40\x00\x20\x00", 10)},
      {9, std::string("KxER4000,2000\x07\x00\x56\xCE\x1A\x00\x00\x00\x06\x00\x00\x00\x1A\x00\x00\x00\x05\x19", 31)},
      {10, std::string("KxER4000,2000P\x02\x10\x25\x02\x00\x00\x00P\x02\x10\x24\x00\x00\x00\x00M", 30)},
      {15, std::string("Kx\rE\rR4000,2000\rM", 17)},
  };
  for (const Case& c : cases) {
    NexstarMount::Options options;
    options.binary = c.drive == 8;
    Serve(std::make_unique<NexstarMount>(options));
    server_->WithMount<NexstarMount>([](NexstarMount& m) { m.SetPosition(12.0, -45.0); });
    Preferences.ScopeDrive = c.drive;
    NexstarRateValue = 9;
    ASSERT_EQ(NexstarOpen(), 1) << c.drive;
    double ra = 0, dec = 0;
    ASSERT_EQ(NexstarGetRaDec(&ra, &dec), 1) << c.drive;
    EXPECT_NEAR(ra, 12.0, 1e-9) << c.drive;
    EXPECT_NEAR(dec, -45.0, 1e-9) << c.drive;
    EXPECT_EQ(NexstarGotoRaDec(6.0, 45.0), 1) << c.drive;
    if (c.drive != 8) {
      EXPECT_EQ(NexstarSetSlewRate(3), 1);
      EXPECT_EQ(NexstarMove(2), 1);
      EXPECT_EQ(StopSlew(2), 1);
      EXPECT_EQ(NexstarStopGoto(), 1);
    }
    EXPECT_EQ(Received(c.expected.size()), c.expected) << c.drive;
    EXPECT_TRUE(info_->messages().empty()) << c.drive;
    const double target = server_->WithMount<NexstarMount>([](NexstarMount& m) { return m.targetDec(); });
    EXPECT_NEAR(target, 45.0, 0.01) << c.drive;
    NexstarClose();
  }
}

TEST_F(ProtocolPtyTest, NexstarEchoAndAcknowledgements) {
  struct Case {
    int drive;
    bool upper;
    int opened;
  } cases[] = {{15, true, 0}, {9, true, 1}, {10, true, 1}, {15, false, 1}};
  for (const Case& c : cases) {
    NexstarMount::Options options;
    options.upperEcho = c.upper;
    Serve(std::make_unique<NexstarMount>(options));
    Preferences.ScopeDrive = c.drive;
    info_->clear();
    EXPECT_EQ(NexstarOpen(), c.opened) << c.drive;
    EXPECT_EQ(info_->messages().empty(), c.opened == 1) << c.drive;
    EXPECT_EQ(IsSerialPortOpen(), c.opened) << c.drive;
  }
  // Drive 10 without the '#' acknowledgements: a move or a move's stop not
  // acknowledged failed (the held key stops on it), the goto's stop is
  // noticed; the stop of a closing form waits for nothing and says nothing.
  // The device's own time-outs meet the missing acknowledgements.
  const SerialPatience deviceTimeOuts(0);
  NexstarMount::Options options;
  options.acknowledge = false;
  Serve(std::make_unique<NexstarMount>(options));
  Preferences.ScopeDrive = 10;
  ASSERT_EQ(NexstarOpen(), 1);
  info_->clear();
  EXPECT_EQ(NexstarMove(0), 0);
  EXPECT_EQ(StopSlew(0), 0);
  EXPECT_EQ(NexstarStopGoto(), 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"No acknowledgement from telescope in Move.",
                                                "No acknowledgement from telescope in StopSlew.",
                                                "No acknowledgement from telescope in Stop Goto."}));
  info_->clear();
  const std::string before = server_->received();
  EXPECT_EQ(NexstarSendStop(), 1);
  EXPECT_EQ(Texts(), std::vector<std::string>{});
  // Both motors' stops (pass-through to 0x11 and 0x10, rate 0), then the goto's.
  const std::string sent = Received(before.size() + 17).substr(before.size());
  EXPECT_EQ(sent, std::string("P\x02\x11\x24\0\0\0\0P\x02\x10\x24\0\0\0\0M", 17));
}

TEST_F(ProtocolPtyTest, TakahashiSessionByteForByte) {
  TakahashiMount::Options options;
  options.side = 'W';  // no box can be shown here: the answer counts as No, west
  Serve(std::make_unique<TakahashiMount>(options));
  server_->WithMount<TakahashiMount>([](TakahashiMount& m) { m.SetPosition(5.5, -12.5); });
  Preferences.ScopeDrive = 14;
  ObserverSite.Latitude = 48.1f;
  ASSERT_EQ(TakahashiOpen(), 1);
  EXPECT_EQ(TakahashiPierSide, 1);
  double ra = 0, dec = 0;
  ASSERT_EQ(TakahashiGetRaDec(&ra, &dec), 1);
  EXPECT_NEAR(ra, 5.5, 1e-9);
  EXPECT_NEAR(dec, -12.5, 1e-9);
  TakahashiSetLst(13.0 + 5.0 / 60 + 7.0 / 3600);
  EXPECT_EQ(TakahashiGotoRaDec(6.0, -0.5), 1);
  EXPECT_EQ(TakahashiSetSlewRate(3), 1);
  EXPECT_EQ(TakahashiMove(0), 1);
  EXPECT_EQ(TakahashiStopMove(0), 1);
  EXPECT_EQ(TakahashiSetSlewRate(0), 1);
  EXPECT_EQ(TakahashiMove(3), 1);
  EXPECT_EQ(TakahashiStopAll(), 1);
  const std::string tail = "T130507\r\nP060000-00300\r\nMH\r\nM@\r\nME\r\nPS\r\ns\r\n";
  const std::regex session(
      "v\r\nT[0-2][0-9][0-5][0-9][0-5][0-9]\r\nI\\+48060\r\n"  // first connection: LST, latitude
      "T[0-9]{6}\r\nZ\r\nE\r\nT[0-9]{6}\r\nZ\r\n"               // zenith synchronisation, no flip
      "E\r\n");
  // The last commands have no answer: the session once the mount has them.
  const std::string r = ReceivedThrough(tail);
  ASSERT_GE(r.size(), tail.size());
  EXPECT_TRUE(std::regex_match(r.substr(0, r.size() - tail.size()), session)) << r;
  EXPECT_EQ(r.substr(r.size() - tail.size()), tail);
  EXPECT_TRUE(info_->messages().empty());
  // A second open in the run sends only "v" and asks nothing.
  const size_t before = server_->received().size();
  ASSERT_EQ(TakahashiOpen(), 1);
  EXPECT_EQ(server_->received().substr(before), "v\r\n");
}

TEST_F(ProtocolPtyTest, TakahashiLineSettings) {
  Serve(std::make_unique<TakahashiMount>());
  Preferences.ScopeDrive = 14;
  ASSERT_EQ(TakahashiOpen(), 1);
  termios t{};
  ASSERT_EQ(::tcgetattr(server_->slaveFd(), &t), 0);
  EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B19200));
  EXPECT_TRUE(t.c_iflag & INPCK);
  EXPECT_TRUE(t.c_cflag & CRTSCTS);
  EXPECT_FALSE(t.c_cflag & PARODD);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  // The Ultima: 9600 baud with RTS/CTS, no parity.
  Serve(std::make_unique<NexstarMount>());
  Preferences.ScopeDrive = 15;
  ASSERT_EQ(NexstarOpen(), 1);
  ASSERT_EQ(::tcgetattr(server_->slaveFd(), &t), 0);
  EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B9600));
  EXPECT_TRUE(t.c_cflag & CRTSCTS);
  EXPECT_FALSE(t.c_iflag & INPCK);
}

TEST_F(ProtocolPtyTest, ServoCatAndSkyCommanderByteForByte) {
  Serve(std::make_unique<mountsim::ServoCatMount>());
  server_->WithMount<mountsim::ServoCatMount>([](mountsim::ServoCatMount& m) { m.SetPosition(5.25, -12.5); });
  Preferences.ScopeDrive = 13;
  ASSERT_EQ(ServoCatOpen(), 1);
  double ra = 0, dec = 0;
  ASSERT_EQ(ServoCatGetRaDec(&ra, &dec), 1);
  EXPECT_NEAR(ra, 5.25, 1e-9);
  EXPECT_NEAR(dec, -12.5, 1e-9);
  EXPECT_EQ(ServoCatGotoRaDec(0.0005, 0), 1);
  // The connect's position query, the reading's, the goto.
  EXPECT_EQ(Received(17), "\r\rg00.000 -00.000");
  ServoCatClose();

  Serve(std::make_unique<SkyCommanderMount>());
  server_->WithMount<SkyCommanderMount>([](SkyCommanderMount& m) { m.SetPosition(12.345, 45.678); });
  Preferences.ScopeDrive = 19;
  ASSERT_EQ(SkyCommanderOpen(), 1);
  ASSERT_EQ(SkyCommanderGetRaDec(&ra, &dec), 1);
  EXPECT_NEAR(ra, 12.345, 1e-9);
  EXPECT_NEAR(dec, 45.678, 1e-9);
  EXPECT_EQ(SkyCommanderGotoRaDec(5.5, -3.25), 1);
  EXPECT_EQ(server_->received(), "\r\rL0 05.500 -03.250\n");
  server_->WithMount<SkyCommanderMount>([](SkyCommanderMount& m) { m.ack = 'a'; });
  EXPECT_EQ(SkyCommanderGotoRaDec(12.345, 45.678), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Fail to get SkyCommander ack for ra & dec set."});
  EXPECT_TRUE(server_->received().ends_with("L0 12.345 +45.678\n"));
}

TEST_F(ProtocolPtyTest, SiderealTechByteForByte) {
  Serve(std::make_unique<SiderealTechMount>());
  server_->WithMount<SiderealTechMount>([](SiderealTechMount& m) { m.SetCounts(250000, 125000); });
  Preferences.ScopeDrive = 18;
  ASSERT_EQ(SiderealTechOpen(), 1);
  EXPECT_EQ(SiderealTechAltResolution, 1000000);
  EXPECT_EQ(SiderealTechAzResolution, 1000000);
  double az = 0, alt = 0;
  ASSERT_EQ(SiderealTechGetAxes(&az, &alt), 1);
  EXPECT_NEAR(az, 90.0, 1e-9);
  EXPECT_NEAR(alt, 45.0, 1e-9);
  server_->WithMount<SiderealTechMount>([](SiderealTechMount& m) { m.SetCounts(-250000, 0); });
  ASSERT_EQ(SiderealTechGetRaDec(&az, &alt), 1);
  EXPECT_NEAR(az, 18.0, 1e-9);  // 270° in hours
  EXPECT_EQ(SiderealTechGotoRaDec(6.0, 45.0), 1);
  EXPECT_EQ(SiderealTechSetSlewRate(2), 1);
  EXPECT_EQ(SiderealTechMove(0), 1);
  EXPECT_EQ(SiderealTechMove(3), 1);
  EXPECT_EQ(SiderealTechStop(0), 1);
  const std::string expected =
      "Q\rXXU<E>\rXXV<E>\rX\rY\rX\rY\rY250000S279638\rX125000S279638\rXS1553\rYS1553\r"
      "X1073741824\rY-1073741824\rXN\rYN\r";
  EXPECT_EQ(Received(expected.size()), expected);
  // A second open in the run sends nothing: the next command's bytes follow
  // the first run's at once (the port keeps their order).
  ASSERT_EQ(SiderealTechOpen(), 1);
  EXPECT_EQ(SiderealTechStop(0), 1);
  EXPECT_EQ(Received(expected.size() + 6), expected + "XN\rYN\r");
  EXPECT_TRUE(info_->messages().empty());
}

TEST_F(ProtocolPtyTest, SiderealTechRefusesResolutionsBelowOne) {
  struct Case {
    int32_t alt, az;
    std::vector<std::string> said;
  } cases[] = {
      {-5, 1000000, {"Wrong Al resolution.\nPlease check the SiderealTech configuration.",
                     "Fail to open SiderealTech connection"}},
      {1000000, 0, {"Wrong Az resolution.\nPlease check the SiderealTech configuration.",
                    "Fail to open SiderealTech connection"}},
  };
  for (const Case& c : cases) {
    SiderealTechMount::Options options;
    options.altResolution = c.alt;
    options.azResolution = c.az;
    Serve(std::make_unique<SiderealTechMount>(options));
    Preferences.ScopeDrive = 18;
    info_->clear();
    SetPersistentConnection(1);  // the port stays open after the failed open
    EXPECT_EQ(SiderealTechOpen(), 0);
    EXPECT_EQ(Texts(), c.said);
    EXPECT_EQ(info_->messages()[0].text2, std::to_string(c.alt < 1 ? c.alt : c.az));
    // Nothing divides by a resolution that is not known.
    const size_t before = server_->received().size();
    double a = 0, b = 0;
    EXPECT_EQ(SiderealTechGetAxes(&a, &b), 0);
    EXPECT_EQ(SiderealTechGotoRaDec(1, 2), 0);
    EXPECT_EQ(SiderealTechSetSlewRate(0), 0);
    EXPECT_EQ(SiderealTechMove(0), 0);
    EXPECT_EQ(server_->received().size(), before);
  }
}

// A reading with its own connection fails with one clear first message
// within the time-outs, however the controller misbehaves.
TEST_F(ProtocolPtyTest, FaultyControllersFailWithinTheTimeOuts) {
  struct Protocol {
    int drive;
    const char* connectFailed;  // null: the connect does not talk
    const char* readFailed;
    bool connectReads;          // the connect reads the position
  } protocols[] = {
      {10, "Fail to open Nexstar connection", "Failed to get Celestron RA and Dec", false},
      {14, "Fail to open Takahashi connection.", "Failed to get Takahashi RA and Dec", false},
      {13, "Fail to open ServoCat connection", "Failed to get Servocat RA and Dec", true},
      {18, nullptr, "Failed to get SiderealTech RA and Dec", false},
      {19, "Fail to open SkyCommander connection", "Failed to get SkyCommander RA and Dec.", true},
  };
  struct Fault {
    const char* what;
    mountsim::Knobs knobs;
    bool atConnect;
    bool nexstarAtConnect;  // the two-byte echo ("x#") meets the fault too
  } faults[] = {
      {"silent", {.silent = true}, true, true},
      {"slower than the time-outs", {.delayMs = 500}, true, true},
      {"short", {.shortBy = 4}, false, true},
      {"garbled", {.garble = true}, false, false},
      {"hung up", {.hangUpAfter = 0}, true, true},
      // A byte every 300 ms, inside the serial interval: a reply of more
      // than two bytes outlasts any read's time-out.
      {"dribbling", {.dribbleMs = 300}, true, false},
  };
  for (const Protocol& p : protocols) {
    for (const Fault& f : faults) {
      std::unique_ptr<mountsim::SerialMount> mount;
      switch (p.drive) {
        case 10: mount = std::make_unique<NexstarMount>(); break;
        case 14: mount = std::make_unique<TakahashiMount>(); break;
        case 13: mount = std::make_unique<mountsim::ServoCatMount>(); break;
        case 18: mount = std::make_unique<SiderealTechMount>(); break;
        default: mount = std::make_unique<SkyCommanderMount>(); break;
      }
      ptyClock_.CountRealTime(false);
      Serve(std::move(mount));
      server_->WithMount<mountsim::PositionMount>([](mountsim::PositionMount& m) { m.SetPosition(6.0, 45.0); });
      Preferences.ScopeDrive = p.drive;
      SetPersistentConnection(1);
      ASSERT_EQ(ScopeConnect(), 1) << p.drive << " " << f.what;
      server_->SetKnobs(f.knobs);
      const SerialPatience deviceTimeOuts(0);
      ptyClock_.CountRealTime(true);
      info_->clear();
      double ra = 0, dec = 0;
      calls_ = {};
      EXPECT_EQ(ScopeGetRaDec(&ra, &dec), 0) << p.drive << " " << f.what;
      // The reads' time-outs bound the wait, whatever the machine's load.
      EXPECT_LE(calls_.readMs, 1500u) << p.drive << " " << f.what << " " << calls_.reads << " reads";
      ASSERT_FALSE(info_->messages().empty()) << p.drive << " " << f.what;
      const bool atConnect = p.connectReads || (p.drive == 10 ? f.nexstarAtConnect : f.atConnect);
      const bool connectSays = atConnect && p.connectFailed;
      std::string said = connectSays ? p.connectFailed : p.readFailed;
      // A drop in the connect is the reason of its one message.
      if (f.knobs.hangUpAfter == 0 && !connectSays) said = "The serial device was disconnected";
      EXPECT_EQ(info_->messages()[0].text1, said) << p.drive << " " << f.what;
      if (f.knobs.hangUpAfter == 0 && connectSays) {
        EXPECT_EQ(info_->messages()[0].text2, "The serial device " + server_->path() + " was disconnected");
      }
    }
  }
}
