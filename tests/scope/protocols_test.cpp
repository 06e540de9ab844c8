// The NexStar, Takahashi and SiderealTech protocols on the fake device and
// the fake clock, answered by the simulated controllers: the open's checks,
// the zenith synchronisation, the goto answers and the line settings.
#include <string>
#include <vector>

#include "records/preferences.h"
#include "scope/dispatcher.h"
#include "scope/nexstar.h"
#include "services/serial_port.h"
#include "scope/siderealtech.h"
#include "scope/takahashi.h"
#include "tests/scope/scope_fixture.h"
#include "tools/mountsim/protocol_mounts.h"

namespace {

class ProtocolTest : public ScopeTest {
 protected:
  void SetUp() override {
    ScopeTest::SetUp();
    ResetTakahashiState();
    SiderealTechAltResolution = SiderealTechAzResolution = 0;
    NexstarRateValue = 9;
  }
  // A fresh fake device answered by this controller.
  void AnswerWith(mountsim::SerialMount* mount) {
    CloseSerialPort();
    NewFake();
    fake_->SetResponder([mount](std::string_view written) { return mount->Feed(written); });
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

using mountsim::TakahashiMount;

}  // namespace

TEST_F(ProtocolTest, TakahashiVersionReplyMustBeLongerThanTenBytes) {
  struct Case {
    int length;
    int opened;
  } cases[] = {{10, 0}, {11, 1}};
  for (const Case& c : cases) {
    ResetTakahashiState();
    TakahashiMount::Options options;
    options.versionLength = c.length;
    options.side = 'W';
    TakahashiMount mount(options);
    AnswerWith(&mount);
    Preferences.ScopeDrive = 14;
    info_->clear();
    EXPECT_EQ(TakahashiOpen(), c.opened) << c.length;
    EXPECT_EQ(Said("Fail to open Takahashi connection."), c.opened == 0) << c.length;
    // The first connection synchronises even when the version was wrong.
    EXPECT_EQ(TakahashiInitDone, 1);
    EXPECT_EQ(mount.zeniths(), 2) << c.length;
  }
}

TEST_F(ProtocolTest, TakahashiLineSettingsAndModemLines) {
  TakahashiMount mount;
  AnswerWith(&mount);
  ASSERT_EQ(TakahashiOpen(), 1);
  const plat::SerialLine line = fake_->Line();
  EXPECT_EQ(line.baud, 19200u);
  EXPECT_EQ(line.dataBits, 8);
  EXPECT_EQ(line.parity, plat::SerialParity::Even);
  EXPECT_TRUE(line.parityCheck);
  EXPECT_TRUE(line.handshake);
  ASSERT_FALSE(fake_->modemLines().empty());
  EXPECT_TRUE(fake_->modemLines().back().dtr);
  EXPECT_TRUE(fake_->modemLines().back().rts);
  // The Ultima: 9600 baud, no parity, RTS/CTS.
  mountsim::NexstarMount hand;
  AnswerWith(&hand);
  Preferences.ScopeDrive = 15;
  ASSERT_EQ(NexstarOpen(), 1);
  EXPECT_EQ(fake_->Line(), (plat::SerialLine{.baud = 9600, .dataBits = 8, .handshake = true}));
  ASSERT_FALSE(fake_->modemLines().empty());
  EXPECT_TRUE(fake_->modemLines().back().rts);
}

// No box can be shown in the tests: the zenith question counts as No, west.
TEST_F(ProtocolTest, TakahashiZenithSynchronisationFlipsOnlyFromTheOtherSide) {
  struct Case {
    const char* script;
    char side;
    int flips;
  } cases[] = {{"FF", 'W', 0}, {"", 'E', 1}};
  for (const Case& c : cases) {
    ResetTakahashiState();
    TakahashiMount::Options options;
    options.sideScript = c.script;
    options.side = c.side;
    TakahashiMount mount(options);
    AnswerWith(&mount);
    ASSERT_EQ(TakahashiOpen(), 1) << c.script << c.side;
    EXPECT_EQ(TakahashiPierSide, 1);
    EXPECT_EQ(mount.flips(), c.flips) << c.script << c.side;
    EXPECT_EQ(mount.zeniths(), 2) << c.script << c.side;
    EXPECT_TRUE(info_->messages().empty());
    // A second open asks nothing and sends only "v".
    const std::string before = fake_->AllWritten();
    ASSERT_EQ(TakahashiOpen(), 1);
    EXPECT_EQ(fake_->AllWritten().substr(before.size()), "v\r\n");
  }
}

// Only "E", "W" and "F" are pier sides: any other byte fails the reading
// and the synchronisation, and never turns the mount over.
TEST_F(ProtocolTest, TakahashiUnknownPierSideSendsNoTurnOver) {
  for (const char* script : {"X", "e", " ", "F?"}) {
    TakahashiMount::Options options;
    options.sideScript = script;
    options.side = 'E';
    TakahashiMount mount(options);
    TakahashiInitDone = 1;
    AnswerWith(&mount);
    ASSERT_EQ(TakahashiOpen(), 1) << script;
    EXPECT_EQ(TakahashiZenithSync('W'), 0) << script;
    EXPECT_EQ(mount.flips(), 0) << script;
    EXPECT_EQ(Count(fake_->AllWritten(), "PT"), 0u) << script;
    EXPECT_EQ(mount.zeniths(), 1) << script;  // the second "Z" is not sent
  }
}

TEST_F(ProtocolTest, TakahashiTurnOverWaitIsBounded) {
  TakahashiMount::Options options;
  options.stuckTurning = true;
  TakahashiMount mount(options);
  AnswerWith(&mount);
  const uint64_t t0 = clock_.Ticks();
  EXPECT_EQ(TakahashiOpen(), 1);  // the mount answered; the synchronisation failed
  const uint64_t waited = clock_.Ticks() - t0;
  EXPECT_GE(waited, 60000u);
  EXPECT_LT(waited, 90000u);
  EXPECT_TRUE(Said("The Takahashi mount did not finish turning over."));
  EXPECT_EQ(mount.zeniths(), 1);  // the second "Z" is not sent
  EXPECT_EQ(Count(fake_->AllWritten(), "E\r\n"), 151u);
}

TEST_F(ProtocolTest, TakahashiGotoErrorCodesFail) {
  struct Case {
    char code;
    int result;
    const char* said;
  } cases[] = {
      {'0', 1, nullptr},
      {'2', 0, "Takahashi\nWrong ra in Goto."},
      {'3', 0, "Takahashi\nWrong dec in Goto."},
      {'4', 0, "Takahashi\nToo many digits in Goto."},
  };
  for (const Case& c : cases) {
    TakahashiMount::Options options;
    options.gotoCode = c.code;
    TakahashiMount mount(options);
    TakahashiInitDone = 1;
    AnswerWith(&mount);
    ASSERT_EQ(TakahashiOpen(), 1);
    info_->clear();
    EXPECT_EQ(TakahashiGotoRaDec(6.0, 10.0), c.result) << c.code;
    if (c.said)
      EXPECT_EQ(Texts(), std::vector<std::string>{c.said}) << c.code;
    else
      EXPECT_TRUE(info_->messages().empty());
  }
  // No answer at all.
  TakahashiMount mount;
  AnswerWith(&mount);
  ASSERT_EQ(TakahashiOpen(), 1);
  fake_->knobs().silent = true;
  info_->clear();
  EXPECT_EQ(TakahashiGotoRaDec(6.0, 10.0), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"No response from Takahashi"});
}

TEST_F(ProtocolTest, NexstarDriveEightBinaryGoto) {
  mountsim::NexstarMount::Options options;
  options.binary = true;
  mountsim::NexstarMount hand(options);
  AnswerWith(&hand);
  Preferences.ScopeDrive = 8;
  ASSERT_EQ(NexstarOpen(), 1);
  EXPECT_EQ(NexstarGotoRaDec(24.0, -0.0001), 1);  // 24 h is 0000, -0.0001° is FFFF
  EXPECT_EQ(fake_->AllWritten(), std::string("K??R\x00\x00\xFF\xFF", 8));
}

TEST_F(ProtocolTest, SiderealTechSlewRatesAndAltAzimuthGoto) {
  mountsim::SiderealTechMount controller;
  AnswerWith(&controller);
  Preferences.ScopeDrive = 18;
  ASSERT_EQ(SiderealTechOpen(), 1);
  const size_t opened = fake_->AllWritten().size();
  struct Case {
    int rate;
    const char* commands;
  } cases[] = {
      {0, "XS279638\rYS279638\r"},  // 3°/s
      {1, "XS46606\rYS46606\r"},
      {2, "XS1553\rYS1553\r"},
      {3, "XS776\rYS776\r"},
      {7, "XS93212\rYS93212\r"},  // 1°/s
  };
  size_t at = opened;
  for (const Case& c : cases) {
    EXPECT_EQ(SiderealTechSetSlewRate(c.rate), 1);
    EXPECT_EQ(fake_->AllWritten().substr(at), c.commands) << c.rate;
    at = fake_->AllWritten().size();
  }
  // An alt-azimuth mount with the external alignment goes to the horizontal
  // place: the celestial pole stands at azimuth 0 and the site's latitude.
  Preferences.MountType = 1;
  Preferences.AlignMethod = 1;
  ObserverSite.Latitude = 45.0f;
  EXPECT_EQ(SiderealTechGotoRaDec(3.0, 90.0), 1);
  const std::string sent = fake_->AllWritten().substr(at);
  ASSERT_EQ(sent.rfind("Y0S279638\rX", 0), 0u) << sent;
  EXPECT_NEAR(std::stol(sent.substr(11)), 125000, 1) << sent;  // 45° of 1000000 counts, truncated
  EXPECT_TRUE(sent.ends_with("S279638\r")) << sent;
}

// A controller that answers a query too late, not at all, or one byte at a
// time just inside the serial interval ends the open within the bound of one
// reading, with one message; a reading under the same dribble fails as fast.
TEST_F(ProtocolTest, SiderealTechOpenEndsWithinTheTimeOuts) {
  struct Case {
    const char* what;
    plat::FakeSerialDevice::Knobs knobs;
  } cases[] = {
      {"dribbling", {.perByteMs = 390}},
      {"silent", {.silent = true}},
      {"slower than the time-outs", {.delayMs = 500}},
  };
  for (const Case& c : cases) {
    SiderealTechAltResolution = SiderealTechAzResolution = 0;
    mountsim::SiderealTechMount controller;
    AnswerWith(&controller);
    fake_->knobs() = c.knobs;
    ASSERT_EQ(OpenSerialPort(Preferences.ScopePort, 19200), 1);  // the device settles first
    info_->clear();
    const uint64_t start = clock_.Ticks();
    EXPECT_EQ(SiderealTechOpen(), 0) << c.what;
    EXPECT_LT(clock_.Ticks() - start, 1500u) << c.what;
    EXPECT_EQ(Texts(), std::vector<std::string>{"Fail to open SiderealTech connection"}) << c.what;
    EXPECT_EQ(SiderealTechAltResolution, 0) << c.what;
  }
  mountsim::SiderealTechMount controller;
  AnswerWith(&controller);
  ASSERT_EQ(SiderealTechOpen(), 1);
  fake_->knobs().perByteMs = 390;
  double az = 0, alt = 0;
  const uint64_t start = clock_.Ticks();
  EXPECT_EQ(SiderealTechGetAxes(&az, &alt), 0);
  EXPECT_LT(clock_.Ticks() - start, 1500u);
}

// mountsim's Celestron hand controller answers what the published NexStar
// serial protocol lists for every controller that speaks "E" and "R": the
// version as two bytes, alignment complete as a byte, goto in progress as a
// digit, and the precise 32-bit position and goto.
TEST(MountsimPeers, NexstarAnswersAsACelestronHandController) {
  mountsim::NexstarMount mount;
  mount.SetPosition(6.0, 45.0);  // 90° and 45°: a quarter and an eighth of a turn
  struct Exchange {
    const char* sent;
    std::string answer;
  } before[] = {
      {"V", std::string("\x04\x15#", 3)},
      {"J", std::string("\x01#", 2)},
      {"L", "0#"},
      {"E", "4000,2000#"},
      {"e", "40000000,20000000#"},
      {"r80000000,10000000", "#"},  // 180° and 22.5°
      {"L", "1#"},
      {"t", std::string("\x02#", 2)},  // tracking mode: EQ north
      {"T\x01", "#"},
      {"t", std::string("\x01#", 2)},
  };
  for (const Exchange& e : before) EXPECT_EQ(mount.Feed(e.sent), e.answer) << e.sent;
  EXPECT_DOUBLE_EQ(mount.targetRa(), 12.0);
  EXPECT_DOUBLE_EQ(mount.targetDec(), 22.5);
  mount.Advance(60);
  EXPECT_EQ(mount.Feed("L"), "0#");
  EXPECT_EQ(mount.Feed("e"), "80000000,10000000#");
  mountsim::NexstarMount unaligned({.aligned = false});
  EXPECT_EQ(unaligned.Feed("J"), std::string("\x00#", 2));
}

// mountsim's Takahashi answers as a Temma controller does: a goto or a sync
// with "R" and the code, the sidereal time it was given to "g", and the
// standby state to "STN-".
TEST(MountsimPeers, TakahashiAnswersAsATemma) {
  mountsim::TakahashiMount mount;
  mount.SetPosition(1.0, 10.0);
  struct Exchange {
    const char* sent;
    const char* answer;
  } exchanges[] = {
      {"T123456\r\n", ""},
      {"g\r\n", "g123456\r\n"},
      {"STN-COD\r\n", "stn-off\r\n"},  // motors on
      {"STN-ON\r\n", "stn-on\r\n"},
      {"STN-COD\r\n", "stn-on\r\n"},
      {"STN-OFF\r\n", "stn-off\r\n"},
      {"D053000+12309\r\n", "R0\r\n"},     // a sync: the mount is there at once
      {"P063000-05000\r\n", "R0\r\n"},     // a goto
      {"P06x000-05000\r\n", "R4\r\n"},     // digits the mount cannot read
  };
  for (const Exchange& e : exchanges) EXPECT_EQ(mount.Feed(e.sent), e.answer) << e.sent;
  EXPECT_EQ(mount.syncs(), 1);
  EXPECT_TRUE(mount.slewing());
  EXPECT_NEAR(mount.targetRa(), 6.5, 1e-9);
  EXPECT_NEAR(mount.targetDec(), -5.0, 1e-9);
  mountsim::TakahashiMount refusing({.gotoCode = '2'});
  EXPECT_EQ(refusing.Feed("P063000-05000\r\n"), "R2\r\n");
  mountsim::TakahashiMount synced;
  synced.Feed("D053000+12309\r\n");
  EXPECT_NEAR(synced.ra(), 5.5, 1e-9);
  EXPECT_NEAR(synced.dec(), 12.0 + 30.0 / 60 + 0.9 / 60, 1e-9);
}

// ServoCat and SkyCommander have no greeting: the connect asks for the
// position and takes a silent, garbled or out-of-sky reply as no mount.
TEST_F(ProtocolTest, ServoCatAndSkyCommanderConnectOnlyToAMountThatAnswers) {
  struct Case {
    int drive;
    const char* reply;  // to the carriage return; null: the simulator's
    int connected;
    const char* said;
  } cases[] = {
      {13, nullptr, 1, nullptr},
      {13, "", 0, "Fail to open ServoCat connection"},
      {13, "0?.250 -12.500", 0, "Fail to open ServoCat connection"},
      {13, "25.000 +10.000", 0, "Fail to open ServoCat connection"},
      {19, nullptr, 1, nullptr},
      {19, "", 0, "Fail to open SkyCommander connection"},
      {19, "005.500 -103.250", 0, "Fail to open SkyCommander connection"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.drive) + " " + (c.reply ? c.reply : "simulator"));
    mountsim::ServoCatMount servoCat;
    mountsim::SkyCommanderMount skyCommander;
    servoCat.SetPosition(5.25, -12.5);
    skyCommander.SetPosition(5.5, -3.25);
    mountsim::SerialMount* engine = c.drive == 13 ? static_cast<mountsim::SerialMount*>(&servoCat) : &skyCommander;
    AnswerWith(engine);
    if (c.reply) {
      const std::string reply = c.reply;
      fake_->SetResponder([reply](std::string_view) { return reply; });
    }
    Preferences.ScopeDrive = c.drive;
    info_->clear();
    EXPECT_EQ(ScopeConnect(), c.connected);
    EXPECT_EQ(IsSerialPortOpen(), c.connected);
    if (c.said) {
      EXPECT_EQ(Texts(), std::vector<std::string>{c.said});
    } else {
      EXPECT_TRUE(info_->messages().empty());
    }
    ScopeDisconnect();
  }
}

// The NexStar simulator answers what a hand controller of version 2.3 and
// later answers, each reply ended by '#', and keeps what it is told; a byte
// no controller knows is noted, not answered.
TEST(NexstarSimulator, AnswersTheQuestionsOfLaterHandControllers) {
  mountsim::NexstarMount mount;
  mount.SetPosition(6.0, 45.0);
  struct Case {
    std::string command, reply;
  } cases[] = {
      {"Kx", "x#"},
      {"V", std::string("\x04\x15#", 3)},
      {"m", std::string("\x01#", 2)},
      {"J", std::string("\x01#", 2)},
      {"w", std::string(8, '\0') + "#"},
      {std::string("W\x30\x05\x06\x00\x02\x03\x04\x01", 9), "#"},
      {"w", std::string("\x30\x05\x06\x00\x02\x03\x04\x01#", 9)},
      {std::string("H\x15\x1e\x00\x0c\x0f\x1a\x00\x00", 9), "#"},
      {"h", std::string("\x15\x1e\x00\x0c\x0f\x1a\x00\x00#", 9)},
      {"E", "4000,2000#"},
      // A sync to 12 h, -45 degrees.
      {"S8000,E000", "#"},
      {"E", "8000,E000#"},
      {"p", "W#"},
      {"x", "#"},
      {"y", "#"},
      // Pass-through: the motors' versions; zeros from a focuser not fitted;
      // a move is acknowledged.
      {std::string("P\x01\x10\xfe\x00\x00\x00\x02", 8), std::string("\x07\x0b#", 3)},
      {std::string("P\x01\x11\xfe\x00\x00\x00\x02", 8), std::string("\x07\x0b#", 3)},
      {std::string("P\x01\x12\xfe\x00\x00\x00\x04", 8), std::string(4, '\0') + "#"},
      {std::string("P\x02\x11\x24\x09\x00\x00\x00", 8), "#"},
  };
  for (const Case& c : cases) EXPECT_EQ(mount.Feed(c.command), c.reply) << c.command;
  // The time asked before any was set is the computer's: eight bytes and '#'.
  mountsim::NexstarMount fresh;
  EXPECT_EQ(fresh.Feed("h").size(), 9u);
  EXPECT_EQ(mount.unknown(), "");
  EXPECT_EQ(mount.Feed("Q"), "");
  EXPECT_EQ(mount.unknown(), "Q");
}
