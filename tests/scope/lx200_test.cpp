// The LX200 family on the fake device, answered by the mount simulator's
// firmware: command bytes, answers, failures and the simulated mount.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "compute/altaz.h"
#include "compute/sidereal.h"
#include "platform/core/clock.h"
#include "records/preferences.h"
#include "scope/dispatcher.h"
#include "scope/lx200.h"
#include "services/serial_port.h"
#include "shell/device_utils.h"
#include "tests/scope/scope_fixture.h"

TEST(Lx200Commands, TargetCommandsRoundAndWrap) {
  struct Case {
    double value;
    int high;
    bool ra;
    const char* command;
  } cases[] = {
      {5.9999, 0, true, "#:Sr 06:00.0#"},    // the half second carries into the hour
      {12.5, 1, true, "#:Sr 12:30:00#"},
      {23.0 + 59.0 / 60 + 59.9 / 3600, 1, true, "#:Sr 00:00:00#"},  // never hour 24
      {23.0 + 59.0 / 60 + 59.9 / 3600, 0, true, "#:Sr 00:00.0#"},
      {23.0 + 59.97 / 60, 0, true, "#:Sr 23:59.9#"},  // tenths truncate
      {0.0, 0, true, "#:Sr 00:00.0#"},
      {6.0 + 10.0 / 60 + 15.0 / 3600, 1, true, "#:Sr 06:10:15#"},
      {-0.5, 1, false, ":Sd -00\xDF" "30:00#"},
      {-0.5, 0, false, ":Sd -00\xDF" "30#"},
      {41.26917, 1, false, ":Sd +41\xDF" "16:09#"},
      {-89.99999, 0, false, ":Sd -90\xDF" "00#"},
      {0.0, 1, false, ":Sd +00\xDF" "00:00#"},
  };
  for (const Case& c : cases) {
    char out[64];
    if (c.ra)
      FormatMeadeRa(out, sizeof out, c.value, c.high);
    else
      FormatMeadeDec(out, sizeof out, c.value, c.high);
    EXPECT_STREQ(out, c.command) << c.value << " high " << c.high;
  }
}

TEST(Lx200Replies, PositionRepliesMustHaveTheirPrecisionsShape) {
  struct Case {
    const char* reply;
    int high;
    bool ra, ok;
    double value;
  } cases[] = {
      {"12:34:56#", 1, true, true, 12 + 34 / 60.0 + 56 / 3600.0},
      {"05:07.3#", 0, true, true, 5 + 7.3 / 60},
      {"12:34:5#", 1, true, false, 0},     // truncated
      {"12:34:56", 1, true, false, 0},     // no '#'
      {"1x:34:56#", 1, true, false, 0},    // garbled
      {"24:00:00#", 1, true, false, 0},
      {"05:07.3#", 1, true, false, 0},     // low-precision reply when high is expected
      {"+41\xDF" "16:09#", 1, false, true, 41 + 16 / 60.0 + 9 / 3600.0},
      {"-00*30'00#", 1, false, true, -0.5},  // any separator bytes
      {"-12*30#", 0, false, true, -12.5},
      {"+91*00#", 0, false, false, 0},
      {"41*16#xx", 0, false, false, 0},    // no sign
      {"+41*16:0", 1, false, false, 0},    // short
      {"+41*16:09##", 1, false, false, 0}, // tail
  };
  for (const Case& c : cases) {
    double v = -999;
    const bool ok = c.ra ? ParseMeadeRa(c.reply, std::strlen(c.reply), c.high, &v)
                         : ParseMeadeDec(c.reply, std::strlen(c.reply), c.high, &v);
    EXPECT_EQ(ok, c.ok) << c.reply;
    if (c.ok) {
      EXPECT_NEAR(v, c.value, 1e-12) << c.reply;
    }
  }
}

// The simulated mount moves with the clock as a real one does: a goto slews
// each axis at 8 degrees a second (RA the short way, across 0 h when that is
// shorter), a manual move at the rate's speed, north raising the
// declination, and nothing moves between the stop and the next reading.
TEST(SimulatedMount, MovesWithTheClockNorthUpAndStopsAtOnce) {
  plat::FakeClock clock;
  plat::SetClock(&clock);
  SimulationFlag = 1;
  SimulatedMount = {};
  double ra = 0, dec = 0;
  EXPECT_EQ(MeadeConnect(), 1);
  EXPECT_EQ(MeadeGotoRaDec(12.0, 10.0), 0);
  struct Step {
    uint32_t ms;  // clock time before the reading
    double ra, dec;
  } gotoSteps[] = {
      {1000, 8.0 / 15, 8.0},      // both axes at 8 degrees a second
      {500, 12.0 / 15, 10.0},     // Dec arrived and stays
      {0, 12.0 / 15, 10.0},       // no time, no motion
      {30000, 12.0, 10.0},        // settles exactly
  };
  for (const Step& s : gotoSteps) {
    clock.Advance(s.ms);
    MeadeGetRaDec(&ra, &dec);
    EXPECT_NEAR(ra, s.ra, 1e-9) << s.ms;
    EXPECT_NEAR(dec, s.dec, 1e-9) << s.ms;
  }

  // 23.9 h to 0.1 h goes the short way, across 0 h: 3 degrees.
  SimulatedMount = {};
  SimulatedMount.Ra = SimulatedMount.TargetRa = 23.9;
  MeadeGotoRaDec(0.1, 0.0);
  clock.Advance(250);
  MeadeGetRaDec(&ra, &dec);
  EXPECT_NEAR(ra, 2.0 / 15 - 0.1, 1e-9);
  clock.Advance(250);
  MeadeGetRaDec(&ra, &dec);
  EXPECT_EQ(ra, 0.1);

  // Manual moves: the direction's sign, the rate's speed (degrees a second),
  // held for 1.5 s, then stopped: nothing more moves.
  struct Move {
    int direction, rate;
    double dRa, dDec;  // hours, degrees after 1.5 s
  } moves[] = {
      {0, 0, 0, +12.0},         // north, Fast
      {1, 1, 0, -3.0},          // south, Find
      {2, 2, -0.75 / 15, 0},    // east, Center
      {3, 3, +0.15 / 15, 0},    // west, Guide
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.direction);
    SimulatedMount = {};
    SimulatedMount.Ra = SimulatedMount.TargetRa = 6.0;
    SimulatedMount.Dec = SimulatedMount.TargetDec = 20.0;
    MeadeSetSlewRate(m.rate);
    MeadeMove(m.direction);
    clock.Advance(1000);
    MeadeGetRaDec(&ra, &dec);  // a poll while held
    clock.Advance(500);
    MeadeStopMove(m.direction);
    clock.Advance(5000);
    MeadeGetRaDec(&ra, &dec);
    EXPECT_NEAR(ra, 6.0 + m.dRa, 1e-9);
    EXPECT_NEAR(dec, 20.0 + m.dDec, 1e-9);
  }

  // Never past a pole: the move ends there and south comes back.
  struct Pole {
    int direction;
    double start, end;
  } poles[] = {{0, 85.0, 90.0}, {1, -85.0, -90.0}};
  for (const Pole& p : poles) {
    SimulatedMount = {};
    SimulatedMount.Dec = SimulatedMount.TargetDec = p.start;
    MeadeSetSlewRate(0);
    MeadeMove(p.direction);
    for (int i = 0; i < 4; ++i) {
      clock.Advance(1000);
      MeadeGetRaDec(&ra, &dec);
      EXPECT_LE(std::fabs(dec), 90.0);
    }
    EXPECT_EQ(dec, p.end);
    MeadeStopMove(p.direction);
    MeadeMove(1 - p.direction);
    clock.Advance(1000);
    MeadeGetRaDec(&ra, &dec);
    EXPECT_NEAR(dec, p.end - (p.end > 0 ? 8.0 : -8.0), 1e-9);
    MeadeStopAll();
  }
  EXPECT_EQ(MeadeSyncRaDec(3.0, 4.0), 1);
  clock.Advance(1000);
  MeadeGetRaDec(&ra, &dec);
  EXPECT_EQ(ra, 3.0);
  EXPECT_EQ(dec, 4.0);
  SimulationFlag = 0;
  SimulatedMount = {};
  plat::SetClock(nullptr);
}

// A goto's path, sampled every half second of the clock: the right
// ascension runs the short way round, at 8 degrees a second at most, and the
// mount stays above the horizon where both ends are (the axes one after the
// other when moving both at once would dip under the pole).
TEST(SimulatedMount, GotosTakeTheShortWayAboveTheHorizon) {
  struct Case {
    const char* what;
    double ra0, dec0, ra1, dec1;  // hours and degrees; hour angles when byHourAngle
    bool byHourAngle;
    double raHours;  // the short way's signed length
  } cases[] = {
      {"0h56 to M23 across 0 h", 0.9333, 40, 17.9667, -19, false, -6.9667},
      {"from under the pole to the east", 11, 80, -2, 0, true, -11},
  };
  plat::FakeClock clock({2026, 7, 16, 0, 30, 0});
  plat::SetClock(&clock);
  SimulationFlag = 1;
  ObserverSite.Latitude = 45;
  ObserverSite.Longitude = 0;
  ObserverSite.GmtOffset = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int y, mo, d, h, mi, sec;
    GetLocalDateTime(&y, &mo, &d, &h, &mi, &sec);
    const double lst = LocalSiderealTime(y, mo, d, h, mi, sec, 0, 0);
    const auto raOf = [&](double v) { return c.byHourAngle ? std::fmod(lst - v + 48, 24.0) : v; };
    const double ra0 = raOf(c.ra0), ra1 = raOf(c.ra1);
    ASSERT_GT(AltitudeDeg(lst, ra0, c.dec0, 45), 0);
    ASSERT_GT(AltitudeDeg(lst, ra1, c.dec1, 45), 0);
    SimulatedMount = {};
    SimulatedMount.Ra = SimulatedMount.TargetRa = ra0;
    SimulatedMount.Dec = SimulatedMount.TargetDec = c.dec0;
    ASSERT_EQ(MeadeGotoRaDec(ra1, c.dec1), 0);
    double ra = ra0, dec = c.dec0, travelled = 0, lowest = 90;
    int samples = 0;
    for (; samples < 200 && (ra != ra1 || dec != c.dec1); ++samples) {
      clock.Advance(500);
      const double last = ra;
      ASSERT_EQ(MeadeGetRaDec(&ra, &dec), 1);
      const double step = std::remainder(ra - last, 24.0);
      EXPECT_GE(step * c.raHours, -1e-12) << samples;  // never against the short way
      EXPECT_LE(std::fabs(step) * 15, 4 + 1e-9) << samples;
      travelled += step;
      lowest = std::min(lowest, AltitudeDeg(lst, ra, dec, 45));
    }
    EXPECT_EQ(ra, ra1);
    EXPECT_EQ(dec, c.dec1);
    EXPECT_NEAR(travelled, c.raHours, 1e-3);
    EXPECT_GE(lowest, 0);
    // Both axes at 8 degrees a second, one after the other at worst.
    EXPECT_LE(samples * 0.5, (std::fabs(c.raHours) * 15 + std::fabs(c.dec1 - c.dec0)) / 8 + 0.5);
  }
  SimulationFlag = 0;
  SimulatedMount = {};
  ObserverSite = {};
  plat::SetClock(nullptr);
}

TEST_F(ScopeTest, ConnectChoosesThePrecisionByTheReplyLength) {
  AnswerAsMount();
  mount_.options().highPrecision = false;
  ASSERT_EQ(MeadeConnect(), 1);  // 7 bytes
  EXPECT_EQ(MeadeHighPrecision, 0);
  mount_.options().highPrecision = true;
  ASSERT_EQ(MeadeConnect(), 1);  // 10 bytes
  EXPECT_EQ(MeadeHighPrecision, 1);
  mount_.options().highPrecision = false;
  ASSERT_EQ(MeadeConnect(), 1);
  EXPECT_EQ(MeadeHighPrecision, 1);  // kept for the run
  EXPECT_EQ(fake_->AllWritten(), ":GD#:GD#:GD#");
  EXPECT_TRUE(info_->messages().empty());
}

TEST_F(ScopeTest, ConnectFailuresCloseThePort) {
  struct Case {
    const char* what;
    int drive;
    bool silent;
    std::vector<std::string> said;
  } cases[] = {
      {"silent", 5, true, {"Fail to open Meade connection"}},
      {"not of this family", 8, false, {"Seems scope is not Meade !", "Fail to open Meade connection"}},
  };
  for (const Case& c : cases) {
    info_->clear();
    NewFake();
    AnswerAsMount();
    fake_->knobs().silent = c.silent;
    Preferences.ScopeDrive = c.drive;
    const uint64_t t0 = clock_.Ticks();
    EXPECT_EQ(MeadeConnect(), 0) << c.what;
    EXPECT_EQ(Texts(), c.said) << c.what;
    EXPECT_EQ(IsSerialPortOpen(), 0) << c.what;
    // The settle and one read.
    if (c.silent) {
      EXPECT_EQ(clock_.Ticks() - t0, 3500u + 420u) << c.what;
    }
  }
  info_->clear();
  openFault_ = plat::SerialFault::NoDevice;
  Preferences.ScopeDrive = 5;
  EXPECT_EQ(MeadeConnect(), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Can't open serial port", "Fail to open serial connection"}));
}

// Every command of the family, byte for byte, in both precisions.
TEST_F(ScopeTest, CommandsAreSentByteForByte) {
  for (int high = 0; high < 2; ++high) {
    CloseSerialPort();
    NewFake();
    AnswerAsMount();
    mount_ = mountsim::Lx200Mount();
    mount_.options().highPrecision = high;
    mount_.SetPosition(5.5, -20.25);
    Preferences.ScopeDrive = 17;
    MeadeHighPrecision = 0;
    ASSERT_EQ(MeadeConnect(), 1);
    double ra = 0, dec = 0;
    ASSERT_EQ(MeadeGetRaDec(&ra, &dec), 1);
    EXPECT_NEAR(ra, 5.5, 1e-9);
    EXPECT_NEAR(dec, -20.25, 1e-9);
    EXPECT_EQ(MeadeGotoRaDec(12.5, -0.5), 0);
    EXPECT_EQ(MeadeSyncRaDec(12.5, -0.5), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(MeadeSetSlewRate(i), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(MeadeMove(i), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(MeadeStopMove(i), 1);
    EXPECT_EQ(MeadeStopAll(), 1);
    const std::string target = high ? "#:Sr 12:30:00#:ON#:Sd -00\xDF" "30:00#" : "#:Sr 12:30.0#:ON#:Sd -00\xDF" "30#";
    const std::string sync = high ? "#:Sr 12:30:00#:Sd -00\xDF" "30:00#" : "#:Sr 12:30.0#:Sd -00\xDF" "30#";
    EXPECT_EQ(fake_->AllWritten(), ":GD##:GR#:GD#" + target + ":MS#" + sync +
                                       "#:CM##:RS##:RM##:RC##:RG##:Mn##:Ms##:Me##:Mw##:Qn##:Qs##:Qe##:Qw##:Q#")
        << high;
    EXPECT_TRUE(info_->messages().empty()) << high;
    EXPECT_EQ(mount_.syncs(), 1);
  }
}

TEST_F(ScopeTest, GotoAnswersAndTheTailsLeftBehind) {
  struct Case {
    char answer;
    bool silent;
    int result;
    const char* said;
  } cases[] = {
      {'0', false, 0, nullptr},
      {'1', false, 1, "Object is below horizon in Goto."},
      {'2', false, 2, "Declination is above upper limit.\n"},
      {'X', false, -1, "Unexpected return from command #:MS#\n"},
      {'0', true, -1, "No answer from the mount to #:MS#"},
  };
  AnswerAsMount();
  mount_.SetPosition(1.0, 2.0);
  MeadeHighPrecision = 1;
  ASSERT_EQ(OpenSerialPort(1, 9600), 1);
  for (const Case& c : cases) {
    info_->clear();
    mount_.options().gotoAnswer = c.answer;
    fake_->SetResponder([&](std::string_view w) {
      std::string r = mount_.Feed(w);
      return c.silent && w == ":MS#" ? std::string() : r;
    });
    EXPECT_EQ(MeadeGotoRaDec(3.0, 4.0), c.result) << c.answer;
    if (c.said)
      EXPECT_EQ(Texts(), std::vector<std::string>{c.said}) << c.answer;
    else
      EXPECT_TRUE(info_->messages().empty()) << c.answer;
    // The next reading is not shifted by what the mount said after "1" or "2".
    double ra = 0, dec = 0;
    mount_.SetPosition(1.0, 2.0);
    EXPECT_EQ(MeadeGetRaDec(&ra, &dec), 1) << c.answer;
    EXPECT_NEAR(ra, 1.0, 1e-9) << c.answer;
    EXPECT_NEAR(dec, 2.0, 1e-9) << c.answer;
  }
  // The object text after a sync, and stale input before an exchange.
  info_->clear();
  AnswerAsMount();
  EXPECT_EQ(MeadeSyncRaDec(6.0, 7.0), 1);
  fake_->Inject("#garbage");
  double ra = 0, dec = 0;
  EXPECT_EQ(MeadeGetRaDec(&ra, &dec), 1);
  EXPECT_NEAR(ra, 6.0, 1e-9);
  EXPECT_NEAR(dec, 7.0, 1e-9);
  EXPECT_TRUE(info_->messages().empty());
}

// What a mount says after a goto's "1"/"2" or a sync is dropped within one
// time-out for the whole text, also when it dribbles in just inside the
// interval time-out byte after byte and never ends in '#'.
TEST_F(ScopeTest, ADribbledTailIsDroppedWithinOneTimeOut) {
  struct Case {
    const char* what;
    char gotoAnswer;  // 0: a sync
  } cases[] = {{"goto below the horizon", '1'}, {"goto above the limit", '2'}, {"sync", 0}};
  for (const Case& c : cases) {
    info_->clear();
    NewFake();
    MeadeHighPrecision = 1;
    mount_.options().gotoAnswer = c.gotoAnswer ? c.gotoAnswer : '0';
    fake_->SetResponder([&](std::string_view w) {
      std::string r = mount_.Feed(w);
      if (w == ":MS#" || w == ":CM#") r = r.substr(0, 1) + std::string(100, 'x');
      return r;
    });
    ASSERT_EQ(OpenSerialPort(1, 9600), 1) << c.what;
    fake_->knobs().perByteMs = 390;
    const uint64_t t0 = clock_.Ticks();
    if (c.gotoAnswer)
      EXPECT_EQ(MeadeGotoRaDec(3.0, 4.0), c.gotoAnswer - '0') << c.what;
    else
      EXPECT_EQ(MeadeSyncRaDec(3.0, 4.0), 1) << c.what;
    EXPECT_LE(clock_.Ticks() - t0, 8000u) << c.what;
    CloseSerialPort();
  }
}

TEST_F(ScopeTest, AckFailuresAreSaidAndTheGotoGoesOn) {
  MeadeHighPrecision = 1;
  ASSERT_EQ(OpenSerialPort(1, 9600), 1);
  fake_->SetResponder([](std::string_view w) { return w == ":MS#" ? std::string("0") : std::string("0"); });
  EXPECT_EQ(MeadeGotoRaDec(3.0, 4.0), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Fail to get Meade ack for ra set", "Fail to get Meade ack for dec set"}));
  info_->clear();
  fake_->knobs().hangUpOnWrite = true;
  EXPECT_EQ(MeadeGotoRaDec(3.0, 4.0), -1);
  ASSERT_GE(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages().back().text1, "Fail to send string");
  EXPECT_EQ(info_->messages().back().text2, "#:Sr 03:00:00#");
}

// Replies that do not have their precision's shape fail the reading, and the
// dispatcher says so: no false position.
TEST_F(ScopeTest, ShortGarbledOrLateRepliesFailTheReading) {
  struct Case {
    const char* what;
    plat::FakeSerialDevice::Knobs knobs;
  } cases[] = {
      {"silent", {.silent = true}},
      {"short", {.truncateTo = 5}},
      {"garbage before", {.garbage = "x"}},
      {"slower than the time-outs", {.delayMs = 500}},
      {"dribbled too slowly", {.perByteMs = 450}},
  };
  for (const Case& c : cases) {
    info_->clear();
    NewFake();
    AnswerAsMount();
    mount_.SetPosition(1.0, 2.0);
    MeadeHighPrecision = 1;
    ASSERT_EQ(OpenSerialPort(1, 9600), 1) << c.what;
    fake_->knobs() = c.knobs;
    double ra = -1, dec = -1;
    const uint64_t t0 = clock_.Ticks();
    EXPECT_EQ(MeadeGetRaDec(&ra, &dec), 0) << c.what;
    EXPECT_EQ(ra, -1) << c.what;
    EXPECT_LE(clock_.Ticks() - t0, 418u + 420u) << c.what;
    CloseSerialPort();
  }
  NewFake();
  AnswerAsMount();
  MeadeHighPrecision = 1;
  fake_->knobs().tail = "ZZ";
  Preferences.ScopeDrive = 5;
  double ra = 0, dec = 0;
  info_->clear();
  EXPECT_EQ(ScopeGetRaDec(&ra, &dec), 0);  // a tail after the RA shifts the Dec reply
  EXPECT_EQ(Texts(), std::vector<std::string>{"Failed to get Meade RA and Dec."});
}

TEST_F(ScopeTest, TraceShowsEachLabelledStep) {
  AnswerAsMount();
  mount_.SetPosition(1.0, 2.0);
  ToggleSerialTrace();
  Preferences.ScopeDrive = 17;
  ASSERT_EQ(MeadeConnect(), 1);
  double ra, dec;
  MeadeGetRaDec(&ra, &dec);
  MeadeGotoRaDec(1.0, 2.0);
  MeadeSyncRaDec(1.0, 2.0);
  std::vector<std::string> labels, seconds;
  for (const auto& m : info_->messages()) {
    labels.push_back(m.text1);
    seconds.push_back(m.text2);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Connect:Send", "Connect:Receive", "QueryEQ:Send", "QueryEQ:Receive",
                                              "QueryEQ:Send", "QueryEQ:Receive", "GotoEQ:Set ra",
                                              "Gemini :ON#:Set object", "GotoEQ:Set dec", "GotoEQ:Ask goto",
                                              "SyncEQ:Set ra", "SyncEQ:Set dec"}));
  EXPECT_EQ(seconds[0], ":GD#");
  EXPECT_EQ(seconds[1], "+02\xDF" "00'00#");
  EXPECT_EQ(seconds[3], "01:00:00#");
}

TEST_F(ScopeTest, MagellanConnectsWithTheDateQuery) {
  AnswerAsMount();
  mount_.options().magellan = true;
  for (int drive : {6, 7}) {
    Preferences.ScopeDrive = drive;
    EXPECT_EQ(MeadeConnect(), 1) << drive;
  }
  EXPECT_EQ(fake_->AllWritten(), "#:GC##:GC#");
  mount_.options().magellan = false;
  fake_->SetResponder([](std::string_view) { return std::string("03/26/0"); });
  EXPECT_EQ(MeadeConnect(), 0);
  EXPECT_TRUE(Said("Fail to open Meade connection"));
}

// The connect takes only a declination of either precision as the answer to
// ":GD#" (a Magellan only its date): any six bytes, a reply without its '#'
// or with a line end in its place is no mount of this family.
TEST_F(ScopeTest, ConnectTakesOnlyAnAnswerOfItsFormat) {
  struct Case {
    int drive;
    std::string answer;
    int connected;
  } cases[] = {
      {5, "+45\xDF" "00#", 1},      {5, "-05*30:15#", 1},       {17, "+45*00:00#", 1},
      {5, "123456", 0},             {5, "+45*00\r\n", 0},        {5, "+45*00:00\r\n", 0},
      {5, "+45*00:0#", 0},          {2, "+45*00:00", 0},         {5, "", 0},
      {6, "03/26/07#", 1},          {7, "03/26/07\r", 0},        {6, "ABCDEFGH#", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.drive) + " " + c.answer);
    info_->clear();
    NewFake();
    const std::string answer = c.answer;
    fake_->SetResponder([answer](std::string_view) { return answer; });
    Preferences.ScopeDrive = c.drive;
    EXPECT_EQ(MeadeConnect(), c.connected);
    EXPECT_EQ(IsSerialPortOpen(), c.connected);
    EXPECT_EQ(Said("Fail to open Meade connection"), c.connected == 0);
    CloseSerialPort();
  }
}

// Each position reply is read in the precision it comes in, whatever the
// connect saw: a Magellan (which never switches) in either, an LX200 that
// was switched by its hand pad.
TEST_F(ScopeTest, PositionRepliesAreReadInEitherPrecision) {
  AnswerAsMount();
  mount_.SetPosition(20.5, -45.25);
  struct Case {
    int drive;
    bool magellan, highPrecision;
    int connectedPrecision;  // what a connect saw before
  } cases[] = {{6, true, true, 0}, {7, true, false, 0}, {7, true, true, 1},
               {5, false, false, 1}, {5, false, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.drive) + (c.highPrecision ? " high" : " low"));
    mount_.options().magellan = c.magellan;
    mount_.options().highPrecision = c.highPrecision;
    Preferences.ScopeDrive = c.drive;
    double ra = 0, dec = 0;
    info_->clear();
    ASSERT_EQ(MeadeConnect(), 1);
    MeadeHighPrecision = c.connectedPrecision;
    EXPECT_EQ(ScopeGetRaDec(&ra, &dec), 1);
    EXPECT_NEAR(ra, 20.5, c.highPrecision ? 1e-9 : 0.1 / 60);
    EXPECT_NEAR(dec, -45.25, c.highPrecision ? 1e-9 : 1.0 / 60);
    EXPECT_TRUE(info_->messages().empty());
    CloseSerialPort();
  }
}
