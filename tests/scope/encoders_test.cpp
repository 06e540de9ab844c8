// The encoder boxes against the box side of the simulator on a fake line:
// initialisation bytes, queries, reply layouts, the angle rules, the sync and
// the simulated counts, and boxes that fail.
#include "scope/encoders.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "records/preferences.h"
#include "scope/alignment.h"
#include "scope/dispatcher.h"
#include "scope/encoder_panel.h"
#include "platform/image.h"
#include "services/serial_port.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"
#include "tests/scope/scope_fixture.h"
#include "tools/mountsim/encoder_box.h"

namespace {

// EncoderState, ScopeTarget and the sync outlive a test, so they are cleared before the body runs.
// SetUp runs once per test and not once per table row, so the tests that loop over cases clear
// EncoderState and the sync again themselves.
class EncoderTest : public ScopeTest {
 protected:
  void SetUp() override {
    ScopeTest::SetUp();
    EncoderState = {};
    ScopeTarget = {};
    ResetEncoderSync();
  }
  void TearDown() override {
    EncoderState = {};
    ResetEncoderSync();
    ScopeTest::TearDown();
  }
  // Drive `drive` answered by a box, with these steps per turn.
  mountsim::EncoderBox& Box(int drive, int32_t azSteps = 8192, int32_t altSteps = 8192) {
    Preferences.ScopeDrive = drive;
    Preferences.EncoderAzSteps = azSteps;
    Preferences.EncoderAltSteps = altSteps;
    box_ = std::make_unique<mountsim::EncoderBox>(drive);
    // The responder is put on the current fake_ and reaches the box through box_. A loop that
    // wants a new line must therefore call NewFake before Box; the other way round the new fake
    // would have no box behind it. Another call of Box destroys the earlier box and leaves its
    // returned reference dangling.
    fake_->SetResponder([this](std::string_view w) { return box_->Feed(w); });
    return *box_;
  }
  std::unique_ptr<mountsim::EncoderBox> box_;
};

// One count is given to both angle functions. Altitude is expected above -180 and up to +180,
// azimuth from 0 to below 360, so a negative altitude and its azimuth differ by exactly one turn.
struct AngleCase {
  int32_t count, steps, offset;
  double altitude, azimuth;
};

}  // namespace

TEST(EncoderAngles, CountsFoldIntoOneTurn) {
  // The offset is subtracted from the count before scaling: count 1778 with offset -222 gives 2000
  // of 8000 counts, a quarter turn or 90 degrees. Negative steps turn the sense round: 6144 of
  // 8192 is 270 degrees, reversed -270, which folds to +90 on both axes.
  const AngleCase cases[] = {
      {6144, 8192, 0, -90, 270},        // three quarters: below the horizon
      {6144, -8192, 0, 90, 90},         // a reversed axis
      {8192 + 100, 8192, 0, 4.39453125, 4.39453125},
      {-100, 8192, 0, -4.39453125, 355.60546875},
      {4096, 8192, 0, 180, 180},        // half a turn stays +180
      {4097, 8192, 0, -179.95605468750, 180.0439453125},
      {1778, 8000, -222, 90, 90},       // after the sync of the worked case
      {0, 8000, 2000, -90, 270},
      // The most negative step count (a damaged setting) is a reversed axis
      // of 2^31 - 1 counts, never a negative turn.
      {1000, INT32_MIN, 0, -1000 * 360.0 / INT32_MAX, 360 - 1000 * 360.0 / INT32_MAX},
  };
  for (const AngleCase& c : cases) {
    EXPECT_DOUBLE_EQ(EncoderAltitude(c.count, c.steps, c.offset), c.altitude) << c.count << " " << c.steps;
    EXPECT_DOUBLE_EQ(EncoderAzimuth(c.count, c.steps, c.offset), c.azimuth) << c.count << " " << c.steps;
  }
}

TEST(EncoderReplies, TextLayoutAndDaveEkBytes) {
  struct Case {
    std::string reply;
    bool ok;
    int32_t az, alt;
  };
  // A reply is two fields of six characters with a tab between, 13 bytes in all. The last row has
  // the full length, so it must fail on the zero byte inside the field and not on size. Its
  // literal is split because "\067" in one piece would be read as a single octal escape.
  const Case cases[] = {
      {"+01234\t-00567", true, 1234, -567},
      {"001234\t000567", true, 1234, 567},
      {"  1234\t   -12", true, 1234, -12},
      {"+01234\t-00567\r", true, 1234, -567},  // longer: the tail is not the layout's
      {"+01234\t-0056", false, 0, 0},          // short
      {"+01234\t-00x67", false, 0, 0},
      {"+0+234\t-00567", false, 0, 0},
      {"      \t000001", false, 0, 0},         // no digits
      {std::string("+01234\t-00\0" "67", 13), false, 0, 0},
  };
  for (const Case& c : cases) {
    // Both outputs start at -1, a value no good row expects, so an accepted reply that leaves one
    // unwritten is noticed. For refused replies the outputs are not checked.
    int32_t az = -1, alt = -1;
    EXPECT_EQ(ParseEncoderText(c.reply.data(), c.reply.size(), &az, &alt), c.ok) << c.reply;
    if (c.ok) {
      EXPECT_EQ(az, c.az) << c.reply;
      EXPECT_EQ(alt, c.alt) << c.reply;
    }
  }
  // Two 16-bit numbers, low byte first and altitude before azimuth: 34 12 is 0x1234. They are
  // unsigned, so FF FF is 65535 and not -1.
  const uint8_t dave[4] = {0x34, 0x12, 0xFF, 0xFF};
  int32_t az = 0, alt = 0;
  ASSERT_TRUE(ParseDaveEkReply(dave, 4, &az, &alt));
  EXPECT_EQ(alt, 0x1234);
  EXPECT_EQ(az, 0xFFFF);
  EXPECT_FALSE(ParseDaveEkReply(dave, 3, &az, &alt));
}

TEST_F(EncoderTest, EveryBoxInitialisesAndQueriesByteForByte) {
  struct Case {
    int drive;
    std::string init;  // written by the connect
    std::string query;
  };
  // The steps go out as magnitudes, although the azimuth setting is -8192. Drive 4 takes them in
  // binary, altitude first: A0 0F is 4000 and 00 20 is 8192. That string needs its explicit length
  // because of the zero byte. Drive 12 gets 32767 for both axes whatever the settings, and the
  // rows with an empty init must write nothing on connecting.
  const Case cases[] = {
      {3, "Z08192\t04000\n", "Q"},
      {21, "Z\t+08192\t+04000\n", "Q"},
      {12, "I32767\t32767\r", "Q"},
      {4, std::string("z\xA0\x0F\x00\x20", 5) + "A", "ay"},
      {1, "", "Q"},
      {11, "", "Q"},
      {16, "", "Q"},
  };
  for (const Case& c : cases) {
    EncoderState = {};
    NewFake();
    mountsim::EncoderBox& box = Box(c.drive, -8192, 4000);
    box.SetCounts(1024, 1000);
    ASSERT_EQ(EncoderConnect(), 1) << c.drive;
    EXPECT_EQ(fake_->AllWritten(), c.init) << c.drive;
    // The fake keeps all bytes written since NewFake, so the length after connecting marks where
    // the query begins.
    const size_t before = fake_->AllWritten().size();
    double az = 0, alt = 0;
    int32_t azCount = 0, altCount = 0;
    ASSERT_EQ(EncoderGetAzAlt(&az, &alt, &azCount, &altCount), 1) << c.drive;
    EXPECT_EQ(fake_->AllWritten().substr(before), c.query) << c.drive;
    EXPECT_EQ(azCount, 1024) << c.drive;
    EXPECT_EQ(altCount, 1000) << c.drive;
    EXPECT_DOUBLE_EQ(az, 315) << c.drive;  // 8192 - 1024 counts of a reversed axis
    // 1000 of 4000 counts is a quarter turn.
    EXPECT_DOUBLE_EQ(alt, 90) << c.drive;
    if (c.drive == 4) {
      EXPECT_TRUE(box.acknowledged());
    }
    // The box must have decoded the positive step counts from the initialisation. The reversal of
    // the azimuth axis stays on the program's side and shows up in the 315 degrees above.
    if (c.drive == 3 || c.drive == 4) {
      EXPECT_EQ(box.azSteps(), 8192);
      EXPECT_EQ(box.altSteps(), 4000);
    }
    // The streamed text is evaluated only when the check fails, that is when there is a message,
    // so front() is not called on an empty list.
    EXPECT_TRUE(info_->messages().empty()) << c.drive << " " << Texts().front();
    EncoderDisconnect();
    ResetEncoderSync();
  }
}

TEST_F(EncoderTest, RepliesWithAndWithoutTailStayInStep) {
  // A tail left unread would stand in front of the next reply and shift its fields. Several
  // readings with changing counts, negative ones included, show that each answer belongs to its
  // own query.
  for (const std::string tail : {"", "\r", "\r\n"}) {
    EncoderState = {};
    ResetEncoderSync();
    NewFake();
    mountsim::EncoderBox& box = Box(3);
    box.SetTail(tail);
    ASSERT_EQ(EncoderConnect(), 1);
    for (int i = 0; i < 4; ++i) {
      box.SetCounts(100 * i, -10 * i);
      double az, alt;
      int32_t azCount = -1, altCount = -1;
      ASSERT_EQ(EncoderGetAzAlt(&az, &alt, &azCount, &altCount), 1) << i;
      EXPECT_EQ(azCount, 100 * i);
      EXPECT_EQ(altCount, -10 * i);
    }
    EncoderDisconnect();
  }
}

TEST_F(EncoderTest, TheWorkedSyncAndASecondSync) {
  mountsim::EncoderBox& box = Box(3, 8000, 8000);
  box.SetCounts(0, 1778);
  // The target of 90 degrees is 2000 of 8000 counts while the box shows 1778, so the altitude
  // offset becomes 1778 - 2000 = -222. Azimuth has count 0 and target 0, hence offset 0.
  double targetAz = 0, targetAlt = 90;
  EXPECT_EQ(SyncEncoders(&targetAz, &targetAlt), 1);
  EXPECT_EQ(EncoderState.AltOffset, -222);
  EXPECT_EQ(EncoderState.AzOffset, 0);
  EXPECT_EQ(Preferences.EncoderAltOffset, -222);
  // The sync was called without a connection, gets its own reading and leaves the state
  // unconnected. The offsets survive this, as the reading after the next connect shows: 1778 + 222
  // = 2000 counts, 90 degrees.
  EXPECT_EQ(EncoderState.Connected, 0);
  ASSERT_EQ(EncoderConnect(), 1);
  double az, alt;
  ASSERT_EQ(EncoderGetAzAlt(&az, &alt), 1);
  EXPECT_DOUBLE_EQ(alt, 90);

  // A second sync without a reset keeps the first.
  box.SetCounts(500, 0);
  targetAlt = 10;
  // Taken as a new sync, 20 degrees would be about 444 counts and the azimuth offset about 500 -
  // 444 = 56. The offset staying 0 shows that the first sync holds, although the call still
  // returns 1.
  targetAz = 20;
  EXPECT_EQ(SyncEncoders(&targetAz, &targetAlt), 1);
  EXPECT_EQ(EncoderState.AltOffset, -222);
  EXPECT_EQ(EncoderState.AzOffset, 0);
}

TEST_F(EncoderTest, RestoreKeepsOffsetsAndTheNextReadingConnectsWithoutInit) {
  mountsim::EncoderBox& box = Box(3, 8000, 8000);
  box.SetCounts(0, 1778);
  // The altitude offset is the first argument. The call marks the box as initialised without
  // connecting, and that mark makes the later connect skip the "Z" string.
  EXPECT_EQ(RestoreEncoderSync(-222, 0), 1);
  EXPECT_EQ(EncoderState.Connected, 0);
  EXPECT_EQ(EncoderState.Initialised, 1);
  Preferences.MountType = 0;
  double ra = 0, dec = 0;
  // ScopeGetPosition connects by itself when needed, unlike EncoderGetAzAlt, which refuses to read
  // without a connection.
  ASSERT_EQ(ScopeGetPosition(&ra, &dec), 1);
  EXPECT_DOUBLE_EQ(dec, 90);
  EXPECT_EQ(fake_->AllWritten(), "Q");  // no initialisation
  EXPECT_TRUE(info_->messages().empty());
}

TEST_F(EncoderTest, SimulatedCountsAdvanceAndWrap) {
  SimulationFlag = 1;
  Preferences.ScopeDrive = 3;
  // With 10000 steps the azimuth limit is half a turn, 5000, and the altitude limit a quarter,
  // 2500.
  Preferences.EncoderAzSteps = Preferences.EncoderAltSteps = 10000;
  ASSERT_EQ(EncoderConnect(), 1);
  int32_t lastAz = 0, lastAlt = 0;
  bool azWrapped = false, altWrapped = false;
  // 200 readings are enough for both axes to pass their limits. Azimuth reaches 4983 at reading
  // 151 and then goes to 5016 - 10000 = -4984; altitude reaches 2475 at reading 75 and then goes
  // to 2508 - 10000 = -7492.
  for (int i = 1; i <= 200; ++i) {
    double az, alt;
    int32_t azCount, altCount;
    ASSERT_EQ(EncoderGetAzAlt(&az, &alt, &azCount, &altCount), 1);
    // Each reading adds 33; a count past its limit loses one turn.
    EXPECT_EQ(azCount, lastAz + 33 > 5000 ? lastAz + 33 - 10000 : lastAz + 33) << i;
    EXPECT_EQ(altCount, lastAlt + 33 > 2500 ? lastAlt + 33 - 10000 : lastAlt + 33) << i;
    azWrapped |= azCount < lastAz;
    altWrapped |= altCount < lastAlt;
    lastAz = azCount;
    lastAlt = altCount;
  }
  EXPECT_TRUE(azWrapped);
  EXPECT_TRUE(altWrapped);
  // Simulation must not open a serial port.
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(EncoderDisconnect(), 0);
}

TEST_F(EncoderTest, BadBoxesFailCleanly) {
  struct Case {
    const char* name;
    // Applied after a good connect and a good reading, so the fault hits a working connection. The
    // lambdas capture nothing, which lets them convert to plain function pointers.
    void (*spoil)(plat::FakeSerialDevice&, mountsim::EncoderBox&);
    std::string message;  // "" none
    bool stillConnected;
  };
  // Two kinds of failure are told apart. A missing, short, garbled or late reply fails that
  // reading without a message and keeps the connection for another try. A lost device is reported,
  // the port is closed and the state becomes unconnected.
  const Case cases[] = {
      {"silent", [](plat::FakeSerialDevice& f, mountsim::EncoderBox&) { f.knobs().silent = true; }, "", true},
      {"short", [](plat::FakeSerialDevice& f, mountsim::EncoderBox&) { f.knobs().truncateTo = 9; }, "", true},
      {"garbled", [](plat::FakeSerialDevice& f, mountsim::EncoderBox&) { f.knobs().garbage = "?x"; }, "", true},
      {"slow", [](plat::FakeSerialDevice& f, mountsim::EncoderBox&) { f.knobs().delayMs = 5000; }, "", true},
      {"hung up", [](plat::FakeSerialDevice& f, mountsim::EncoderBox&) { f.HangUp(); },
       "The serial device was disconnected", false},
      {"write fails", [](plat::FakeSerialDevice& f, mountsim::EncoderBox&) { f.knobs().hangUpOnWrite = true; },
       "The serial device was disconnected", false},
  };
  for (const Case& c : cases) {
    EncoderState = {};
    ResetEncoderSync();
    // Knobs and a hang-up belong to the fake device, so every case needs a new one.
    NewFake();
    mountsim::EncoderBox& box = Box(3);
    box.SetCounts(5, 5);
    ASSERT_EQ(EncoderConnect(), 1) << c.name;
    // A good reading first, so a stale buffer would have numbers in it.
    double az, alt;
    ASSERT_EQ(EncoderGetAzAlt(&az, &alt), 1) << c.name;
    info_->clear();
    c.spoil(*fake_, box);
    const uint64_t start = clock_.Ticks();
    int32_t azCount = -1, altCount = -1;
    EXPECT_EQ(EncoderGetAzAlt(&az, &alt, &azCount, &altCount), 0) << c.name;
    // The reading has to give up within 1000 ticks of the test clock, even for the box that
    // answers after 5000 ms.
    EXPECT_LE(clock_.Ticks() - start, 1000u) << c.name;
    // A failed reading must write zeros: az still holds the angle of the good reading and azCount
    // starts at -1, so neither can pass by being left alone.
    EXPECT_EQ(az, 0) << c.name;
    EXPECT_EQ(azCount, 0) << c.name;
    if (c.message.empty()) {
      EXPECT_TRUE(info_->messages().empty()) << c.name;
    } else {
      EXPECT_TRUE(Said(c.message)) << c.name;
    }
    if (!c.stillConnected) {
      EXPECT_FALSE(IsSerialPortOpen()) << c.name;
    }
    EXPECT_EQ(EncoderState.Connected, c.stillConnected ? 1 : 0) << c.name;
    if (c.stillConnected) {
      // The box mends: the next reading is its own, not the tail of the
      // late or spoilt one.
      fake_->knobs() = {};
      // This is longer than the 5000 ms delay, so the late reply is due before the next query. It
      // carries counts 5 and 5; reading 7 and 9 shows that old bytes were dropped first.
      clock_.Advance(6000);
      box.SetCounts(7, 9);
      EXPECT_EQ(EncoderGetAzAlt(&az, &alt, &azCount, &altCount), 1) << c.name;
      EXPECT_EQ(azCount, 7) << c.name;
      EXPECT_EQ(altCount, 9) << c.name;
    }
    EncoderDisconnect();
  }
}

TEST_F(EncoderTest, ZeroResolutionIsReportedNotDivided) {
  for (int axis = 0; axis < 2; ++axis) {
    EncoderState = {};
    ResetEncoderSync();
    NewFake();
    // Drive 11 sends no initialisation, so the zero first matters when counts are turned into
    // angles: the connect succeeds and the reading fails. The first pass has zero altitude steps,
    // the second zero azimuth steps.
    Box(11, axis == 0 ? 8192 : 0, axis == 0 ? 0 : 8192).SetCounts(10, 10);
    info_->clear();
    ASSERT_EQ(EncoderConnect(), 1);
    double az = -1, alt = -1;
    EXPECT_EQ(EncoderGetAzAlt(&az, &alt), 0);
    EXPECT_TRUE(Said(axis == 0 ? "Bad Alt encoder resolution" : "Bad Azt encoder resolution"));
    EncoderDisconnect();
  }
}

TEST_F(EncoderTest, DaveEkStatusMustBeY) {
  mountsim::EncoderBox& box = Box(4);
  ASSERT_EQ(EncoderConnect(), 1);
  // The responder is exchanged after the connect so that the initialisation is answered normally.
  // From then on only the status query "a" gets the wrong answer. Unlike a silent box, a wrong
  // status is reported and ends the connection.
  fake_->SetResponder([&box](std::string_view w) { return w == "a" ? std::string("N") : box.Feed(w); });
  double az, alt;
  EXPECT_EQ(EncoderGetAzAlt(&az, &alt), 0);
  EXPECT_TRUE(Said("Bad encoder status"));
  EXPECT_EQ(EncoderState.Connected, 0);
}

TEST_F(EncoderTest, ReadingWhileNotConnectedSaysSo) {
  Box(3);
  double az, alt;
  EXPECT_EQ(EncoderGetAzAlt(&az, &alt), 0);
  EXPECT_TRUE(Said("Connection not open!"));
  // The refusal comes before any attempt to open the port.
  EXPECT_TRUE(opened_.empty());
}

TEST_F(EncoderTest, GotoStoresTheTarget) {
  SimulationFlag = 1;
  Preferences.ScopeDrive = 3;
  // Starting without a target makes sure that the values checked below were stored by EncoderGoto.
  // It also connects by itself, as no EncoderConnect is called here.
  SetScopeTarget(0, kNoTargetDec);
  EXPECT_EQ(EncoderGoto(5.5, -20), 1);
  EXPECT_EQ(ScopeTarget.TargetRa, 5.5);
  EXPECT_EQ(ScopeTarget.TargetDec, -20);
  EXPECT_EQ(EncoderState.Connected, 1);
}

// The panel at both sizes with simulated counts and a target. Without an
// alignment the target rows stay out; every reading row is drawn.
TEST_F(EncoderTest, PanelPictures) {
  SimulationFlag = 1;
  Preferences.ScopeDrive = 3;
  Preferences.EncoderAzSteps = Preferences.EncoderAltSteps = 8192;
  SetScopeTarget(5.5, 20);
  for (const int dpi : {96, 192}) {
    InitDisplayScaleFromDpi(dpi, dpi);
    OffscreenWindow* target = CreateOffscreenDIB(240 * dpi / 96, 320 * dpi / 96, 16, 0);
    ASSERT_NE(target, nullptr);
    OffscreenWindow* previous = SetDrawTarget(target);
    {
      DrawColoursScope colours(0x000000, 0xFFFFFF);
      const Rect all{0, 0, target->width, target->height};
      // The background must be filled first, because the checks below count every pixel that
      // differs from 0x7FFF, white at 15 bits, as drawn.
      FillRectangle(&all, 0);
      DrawEncoderPanel();
    }
    // The label is measured in font 0 at the current scale, so the expected gap follows the real
    // text width. FontSet returns the former font, which is put back.
    const int previousFont = FontSet(0);
    const int labelEnd = 5 * (dpi / 96) + CharsWidth("Encoder positions", 17);
    FontSet(previousFont);
    SetDrawTarget(previous);
    // Rows are drawn: dark pixels in the value column of the "Hor & Elv" row.
    int dark = 0;
    const int s = dpi / 96;
    for (int y = 98 * s; y < 111 * s; ++y)
      for (int x = 104 * s; x < 230 * s; ++x) dark += target->bitmap->get(x, y) != 0x7FFF;
    EXPECT_GT(dark, 20) << dpi;
    // The counts stand clear of their label, "Encoder positions" (row at
    // y 72), by a space at least.
    int firstValue = -1;
    // Columns are searched from left to right, and the first drawn pixel ends both loops. If
    // nothing is drawn before the right edge, firstValue stays -1 and the check below fails as
    // well.
    for (int x = labelEnd; x < 172 * s && firstValue < 0; ++x)
      for (int y = 72 * s; y < 85 * s; ++y)
        if (target->bitmap->get(x, y) != 0x7FFF) {
          firstValue = x;
          break;
        }
    EXPECT_GE(firstValue, labelEnd + 3 * s) << dpi << " label ends at " << labelEnd;
    const std::string path = std::string(ORV_BUILD_DIR) + "/encoder_panel_" + std::to_string(dpi) + ".png";
    EXPECT_TRUE(plat::SavePng(*target->bitmap, path)) << path;
    DeleteOffscreen(target);
  }
  // The display scale is shared by the program, so the 192 dpi of the last pass must not reach
  // later tests.
  InitDisplayScaleFromDpi(96, 96);
}

// The last three rows (target, its angles, the push still to make) need both
// a target and the program's alignment; the reading rows are drawn always.
TEST_F(EncoderTest, TheTargetRowsNeedATargetAndAnAlignment) {
  SimulationFlag = 1;
  Preferences.ScopeDrive = 3;
  Preferences.EncoderAzSteps = Preferences.EncoderAltSteps = 8192;
  struct Case {
    const char* name;
    double targetDec;
    bool aligned;
    bool rows;
  } const cases[] = {
      {"target and alignment", 20, true, true},
      {"no target", kNoTargetDec, true, false},
      {"not aligned", 20, false, false},
  };
  InitDisplayScaleFromDpi(96, 96);
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (const Case& c : cases) {
    SetScopeTarget(5.5, c.targetDec);
    // The identity matrix is set in all cases, also in the one without alignment, so the done flag
    // alone makes the difference there.
    std::copy(identity, identity + 9, AlignMatrix);
    if (c.aligned) {
      SetAlignDone();
    } else {
      ClearAlignDone();
    }
    OffscreenWindow* target = CreateOffscreenDIB(240, 320, 16, 0);
    ASSERT_NE(target, nullptr);
    OffscreenWindow* previous = SetDrawTarget(target);
    {
      DrawColoursScope colours(0x000000, 0xFFFFFF);
      const Rect all{0, 0, target->width, target->height};
      FillRectangle(&all, 0);
      DrawEncoderPanel();
    }
    SetDrawTarget(previous);
    // Dark pixels in the band of rows y 98-111 (the scope's angles) and
    // y 111-150 (the target's three rows).
    auto dark = [&](int top, int bottom) {
      int n = 0;
      for (int y = top; y < bottom; ++y)
        for (int x = 0; x < 240; ++x) n += target->bitmap->get(x, y) != 0x7FFF;
      return n;
    };
    EXPECT_GT(dark(98, 111), 20) << c.name;
    // The same threshold of 20 pixels decides both ways: at most 20 in this band counts as the
    // rows being absent.
    EXPECT_EQ(dark(111, 150) > 20, c.rows) << c.name;
    DeleteOffscreen(target);
  }
  // The done flag would otherwise carry over into later tests.
  ClearAlignDone();
}
