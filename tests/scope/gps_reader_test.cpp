// The GPS reader through the serial layer: a block injected into the fake
// device, and a paced NMEA feeder (2 ms a byte, as at 4800 baud) at the master
// end of a pseudo-terminal for real bytes and real time-outs.
#include <cmath>
#include <cstdlib>
#include <string>

#include "records/preferences.h"
#include "services/serial_port.h"
#include "settings/gps_reader.h"
#include "tests/scope/scope_fixture.h"
#include "tests/support/nmea_feeder.h"
#include "tests/support/odd_files.h"

namespace {

const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
const std::string kGsv = "$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74\r\n";

// Enough other sentences after the position to fill a block.
std::string Block(const std::string& first) {
  // Whole sentences are appended, so the length overshoots 900: the 67 bytes of kGga and twelve
  // 70-byte kGsv make 907, more than eleven 80-byte reads (880) can take.
  std::string block = first;
  while (block.size() < 900) block += kGsv;
  return block;
}

class GpsFakeTest : public ScopeTest {
 protected:
  void SetUp() override {
    ScopeTest::SetUp();
    // Without a chosen port the read would end as NoPort before any device is opened.
    Preferences.GpsPort = 1;
  }
  GpsOutcome Read() { return GpsReadSite(latitude_, sizeof latitude_, longitude_, sizeof longitude_); }
  // A non-empty start lets a check for "" show that the reader cleared the text, not that it was
  // never written.
  char latitude_[kGpsTextSize] = "unset";
  char longitude_[kGpsTextSize] = "unset";
};

class GpsPtyTest : public GpsFakeTest {
 protected:
  void SetUp() override {
    GpsFakeTest::SetUp();
    // Done after the inherited SetUp, because this replaces the opener of the fake device.
    plat::SetSerialOpener({});  // the termios device
    // A fatal failure here leaves SetUp and skips the test body, but TearDown still runs.
    ASSERT_TRUE(feeder_.ok());
    ::setenv("ORVINELLE_SERIAL", feeder_.path().c_str(), 1);
    // Built only once the variable holds the pseudo-terminal's path; the port is then chosen again
    // from the new list.
    BuildPortList();
    Preferences.GpsPort = 1;
  }
  // Our end is closed before the feeder is joined, and the variable, which is process-wide, is
  // removed so that later tests don't inherit the path.
  void TearDown() override {
    CloseSerialPort();
    feeder_.Join();
    ::unsetenv("ORVINELLE_SERIAL");
    GpsFakeTest::TearDown();
  }
  NmeaFeeder feeder_;
  Deadline deadline_{60};
};

}  // namespace

TEST_F(GpsFakeTest, PositionAt4800BaudAndNoMessage) {
  fake_->Inject(Block(kGga));
  EXPECT_EQ(Read(), GpsOutcome::Position);
  // 0.038 minutes is 2.28 seconds, hence 02.
  EXPECT_STREQ(latitude_, "48:07:02 N");
  EXPECT_STREQ(longitude_, "011:31:00 E");
  ASSERT_FALSE(fake_->lines().empty());
  EXPECT_EQ(fake_->lines()[0].baud, 4800u);
  EXPECT_TRUE(info_->messages().empty());
}

TEST_F(GpsFakeTest, NothingFoundLeavesTheTextsEmptyAndSaysWhy) {
  struct Case {
    const char* name;
    std::string bytes;
    GpsOutcome outcome;
    const char* message;
  } cases[] = {
      {"silent receiver", "", GpsOutcome::NoData, "No data from the GPS receiver."},
      {"no fix", Block("$GPGGA,123519,,,,,0,00,,,M,,M,,*6B\r\n"), GpsOutcome::NoFix,
       "The GPS receiver has no fix yet."},
      {"another speed", std::string(900, '\xF0'), GpsOutcome::NoSentence,
       "No valid position sentence from the GPS receiver."},
  };
  for (const Case& c : cases) {
    // Plain assignment would build the new recorder while the old one still lived and destroy the
    // old one last; the reset keeps their lifetimes apart.
    info_.reset();
    info_ = std::make_unique<InfoRecorder>();
    NewFake();
    fake_->Inject(c.bytes);
    // Fake-clock time, so the limit below, 3500 + 11 * 560 = 9660 ticks, costs no real waiting.
    const uint64_t before = clock_.Ticks();
    EXPECT_EQ(Read(), c.outcome) << c.name;
    EXPECT_STREQ(latitude_, "") << c.name;
    EXPECT_STREQ(longitude_, "") << c.name;
    ASSERT_EQ(info_->messages().size(), 1u) << c.name;
    EXPECT_EQ(info_->messages()[0].text1, c.message) << c.name;
    // Bounded: the settle plus at most eleven empty reads of 80 bytes.
    EXPECT_LE(clock_.Ticks() - before, 3500u + 11u * (400u + 2u * 80u)) << c.name;
  }
}

// 4807.038 N is 48° 7.038′: 48:07:02 read back as 48.1172°, not 48° 7′ 3″.
TEST_F(GpsFakeTest, FixMovesTheSiteAndNoFixLeavesIt) {
  ObserverSite = {};
  // A marker value: a fix must change the position and leave the time offset alone.
  ObserverSite.GmtOffset = 60;
  fake_->Inject(Block(kGga));
  EXPECT_EQ(GpsReadIntoSite(latitude_, sizeof latitude_, longitude_, sizeof longitude_), GpsOutcome::Position);
  // The site is set from whole seconds: 48:07:02 is 48.11722 against the exact 48.1173, an error
  // of 0.00008 that just fits the tolerance.
  EXPECT_NEAR(ObserverSite.Latitude, 48 + 7.038 / 60, 1e-4);
  // East longitudes are stored as negative.
  EXPECT_NEAR(ObserverSite.Longitude, -(11 + 31.0 / 60), 1e-4);
  EXPECT_NEAR(ObserverSite.CosLatitude, std::cos((48 + 7.038 / 60) * M_PI / 180), 1e-5);
  EXPECT_EQ(ObserverSite.GmtOffset, 60);

  NewFake();
  // Status V marks the data as invalid, so the southern position that the sentence still carries
  // must not reach the site.
  fake_->Inject(Block("$GPRMC,1,V,3352.000,S,15112.000,E,0,0,010120,,*25\r\n"));
  EXPECT_EQ(GpsReadIntoSite(latitude_, sizeof latitude_, longitude_, sizeof longitude_), GpsOutcome::NoFix);
  EXPECT_NEAR(ObserverSite.Latitude, 48 + 7.038 / 60, 1e-4);
  // The site is a global, so it is cleared for the tests that follow.
  ObserverSite = {};
}

// With no GPS port chosen nothing is opened, and the one message says so and
// where the port is chosen (nothing was said before).
TEST_F(GpsFakeTest, NoGpsPortReadsNothingAndSaysWhereToChooseIt) {
  Preferences.GpsPort = 0;
  EXPECT_EQ(Read(), GpsOutcome::NoPort);
  EXPECT_TRUE(opened_.empty());
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages()[0].text1, "No GPS port is chosen.");
  EXPECT_NE(info_->messages()[0].text2.find("GPS Port row of Preference 1/6"), std::string::npos)
      << info_->messages()[0].text2;
}

TEST_F(GpsFakeTest, PulledAdapterGivesOnlyTheSerialLayersMessage) {
  // The open itself fails; the reader returns NoData but must not add its own "No data" message to
  // the serial layer's.
  openFault_ = plat::SerialFault::NoDevice;
  EXPECT_EQ(Read(), GpsOutcome::NoData);
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages()[0].text1, "Can't open serial port");
  EXPECT_NE(info_->messages()[0].text2.find("is the adapter plugged in"), std::string::npos);
}

TEST_F(GpsPtyTest, PacedFixOnAPseudoTerminal) {
  // The cut-off "$GP" runs straight into the real sentence, so the parser has to start afresh at
  // the second '$'.
  feeder_.Feed(Block("garbage\x01\x02$GP" + kGga));
  EXPECT_EQ(Read(), GpsOutcome::Position);
  EXPECT_TRUE(info_->messages().empty());
  EXPECT_STREQ(latitude_, "48:07:02 N");
  EXPECT_STREQ(longitude_, "011:31:00 E");
}

// A sentence arriving across several 80-byte reads is read whole.
TEST_F(GpsPtyTest, SentenceSplitAcrossReads) {
  // After 60 filler bytes, a full first read ends just before the longitude field.
  feeder_.Feed(Block(std::string(60, 'z') + "$GNGGA,1,3352.128,S,15112.774,E,1,12,0.8,10,M,20,M,,*46\r\n"));
  EXPECT_EQ(Read(), GpsOutcome::Position);
  // Seconds are rounded to the nearest: 0.128 minutes is 7.68 s, giving 08, and 0.774 is 46.44 s,
  // giving 46.
  EXPECT_STREQ(latitude_, "33:52:08 S");
  EXPECT_STREQ(longitude_, "151:12:46 E");
}

TEST_F(GpsPtyTest, HangUpIsReportedByTheSerialLayer) {
  feeder_.Feed(kGsv, true);
  // A complete sentence did arrive, yet the lost device makes this NoData, not NoSentence.
  EXPECT_EQ(Read(), GpsOutcome::NoData);
  EXPECT_STREQ(latitude_, "");
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages()[0].text1, "The serial device was disconnected");
}
