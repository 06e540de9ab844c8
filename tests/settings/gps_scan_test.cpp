// The NMEA scanner of the GPS reader on whole blocks: talkers, checksums,
// no-fix sentences, cut and over-long fields, and the text it hands the form.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "compute/angle_format.h"
#include "settings/gps_reader.h"

namespace {

// The NMEA 0183 reference sentences (checksums as published).
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
// The same place as in kGga, so the two differ in the scan only by fromGga.
const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";

// A sentence with its checksum: XOR of the bytes between '$' and '*'.
std::string Sentence(const std::string& body) {
  unsigned sum = 0;
  // Through unsigned char a byte above 0x7F stays within 8 bits; sign-extended, it would print
  // more than the two digits that a checksum has.
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

// Filling goes in front, so the block ends at size and its '$' lands at index size - block.size().
std::string Pad(std::string block, size_t size, char fill = 'x') {
  // The test also keeps the unsigned subtraction from wrapping when the block is already longer
  // than size.
  if (block.size() < size) block.insert(0, size - block.size(), fill);
  return block;
}

}  // namespace

// The outcomes are told apart by how far a sentence gets: none complete and valid is NoSentence,
// one that reports no fix is NoFix, a fix with an unusable place is BadPosition. Minutes' decimals
// become rounded seconds: 3352.128 is 33° 52.128′, 7.68 seconds, so 33:52:08, and 4759.995 rounds
// to 60 seconds, which carries up to 48:00:00.
TEST(NmeaScan, PositionsFromEachTalkerAndSentence) {
  struct Case {
    const char* name;
    std::string block;
    GpsOutcome outcome;
    // True only for a position taken from GGA; the failing cases expect false and empty texts, so
    // nothing half-read reaches the form.
    bool fromGga;
    const char* latitude;
    const char* longitude;
  } cases[] = {
      {"reference GGA", kGga, GpsOutcome::Position, true, "48:07:02 N", "011:31:00 E"},
      {"RMC alone", kRmc, GpsOutcome::Position, false, "48:07:02 N", "011:31:00 E"},
      {"RMC then GGA: GGA wins", Sentence("GPRMC,1,A,3352.000,S,15112.000,E,0,0,010120,,") + kGga,
       GpsOutcome::Position, true, "48:07:02 N", "011:31:00 E"},
      {"GN talker", Sentence("GNGGA,1,3352.128,S,15112.774,E,1,12,0.8,10,M,20,M,,"), GpsOutcome::Position, true,
       "33:52:08 S", "151:12:46 E"},
      {"BD RMC, west", Sentence("BDRMC,1,A,4043.000,N,07400.500,W,0,0,010120,,"), GpsOutcome::Position, false,
       "40:43:00 N", "074:00:30 W"},
      {"no checksum is read", "$GLGGA,1,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n",
       GpsOutcome::Position, true, "48:07:02 N", "011:31:00 E"},
      {"rounded seconds carry into the minute", Sentence("GPGGA,1,4759.995,N,00000.000,E,1,4,1,0,M,0,M,,"),
       GpsOutcome::Position, true, "48:00:00 N", "000:00:00 E"},
      {"GGA fix quality 0", Sentence("GPGGA,123519,4807.038,N,01131.000,E,0,00,,,M,,M,,"), GpsOutcome::NoFix,
       false, "", ""},
      {"GGA without a fix, empty fields", Sentence("GPGGA,123519,,,,,0,00,,,M,,M,,"), GpsOutcome::NoFix, false,
       "", ""},
      {"RMC status V", Sentence("GPRMC,123519,V,4807.038,N,01131.000,E,0,0,230394,,"), GpsOutcome::NoFix, false,
       "", ""},
      {"bad checksum", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48\r\n",
       GpsOutcome::NoSentence, false, "", ""},
      {"other sentences only", Sentence("GPGSV,3,1,11,03,03,111,00") + Sentence("GPVTG,054.7,T,034.4,M"),
       GpsOutcome::NoSentence, false, "", ""},
      {"'$' with nothing after it", "$", GpsOutcome::NoSentence, false, "", ""},
      {"cut off at the end", kGga.substr(0, 40), GpsOutcome::NoSentence, false, "", ""},
      {"over-long latitude field", Sentence("GPGGA,1," + std::string(200, '4') + ",N,01131.000,E,1,8,1,0,M,0,M,,"),
       GpsOutcome::NoFix, false, "", ""},
      // A fix whose place is no place on the Earth: the receiver's fault, not the sky's.
      {"latitude beyond 90", Sentence("GPGGA,1,9107.038,N,01131.000,E,1,8,1,0,M,0,M,,"), GpsOutcome::BadPosition,
       false, "", ""},
      {"longitude beyond 180", Sentence("GPRMC,1,A,4807.038,N,18131.000,E,0,0,010120,,"), GpsOutcome::BadPosition,
       false, "", ""},
      {"hemisphere letter X", Sentence("GPGGA,1,4807.038,X,01131.000,E,1,8,1,0,M,0,M,,"), GpsOutcome::BadPosition,
       false, "", ""},
      {"a fix without coordinates", Sentence("GPGGA,1,,,,,1,8,1,0,M,0,M,,"), GpsOutcome::BadPosition, false, "", ""},
      {"minutes of 60", Sentence("GPGGA,1,4860.000,N,01131.000,E,1,8,1,0,M,0,M,,"), GpsOutcome::BadPosition, false,
       "", ""},
      {"a bad fix, then a good one", Sentence("GPGGA,1,9107.038,N,01131.000,E,1,8,1,0,M,0,M,,") + kGga,
       GpsOutcome::Position, true, "48:07:02 N", "011:31:00 E"},
      {"nothing at all", "", GpsOutcome::NoData, false, "", ""},
  };
  for (const Case& c : cases) {
    const GpsScan scan = ScanNmea(c.block);
    EXPECT_EQ(scan.outcome, c.outcome) << c.name;
    EXPECT_EQ(scan.fromGga, c.fromGga) << c.name;
    EXPECT_STREQ(scan.latitude, c.latitude) << c.name;
    EXPECT_STREQ(scan.longitude, c.longitude) << c.name;
  }
}

// Only a '$' in the first 720 bytes starts a sentence.
TEST(NmeaScan, SentenceWindowEndsAt720) {
  // Padding to 719 plus the sentence's length puts '$' at index 719, the last that counts. The
  // rest of the sentence lies beyond the window and is still read.
  EXPECT_EQ(ScanNmea(Pad(kGga, 719 + kGga.size())).outcome, GpsOutcome::Position);
  // One byte more and '$' is at index 720, outside the window.
  EXPECT_EQ(ScanNmea(Pad(kGga, 720 + kGga.size())).outcome, GpsOutcome::NoSentence);
}

TEST(NmeaScan, GarbageBeforeAndBinaryBytesAreSurvived) {
  std::string noise;
  // 37 is odd, so any 256 steps in a row give every byte value once. The 300 bytes put in front
  // therefore hold a NUL, at index 145, and a stray '$', at 229: the scan must neither stop at the
  // first nor give up after the second.
  for (int i = 0; i < 600; ++i) noise.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
  const GpsScan scan = ScanNmea(noise.substr(0, 300) + kGga + noise);
  EXPECT_EQ(scan.outcome, GpsOutcome::Position);
  EXPECT_STREQ(scan.latitude, "48:07:02 N");
}

// The texts read back as the site's angles: 48° 7.038′ N, 11° 31′ E.
TEST(NmeaScan, TextsReadBackAsDegreesWithinASecond) {
  // The text keeps whole seconds: 7.038′ is 7′ 2.28″ and is written 07:02, which is why a second
  // of tolerance is needed. East reads back as a positive angle here, while the site's longitude
  // counts west as positive.
  const GpsScan scan = ScanNmea(kGga);
  EXPECT_NEAR(DMSStrToDeg(scan.latitude), 48 + 7.038 / 60, 1.0 / 3600);
  EXPECT_NEAR(DMSStrToDeg(scan.longitude), 11 + 31.0 / 60, 1.0 / 3600);
}

// Fields count from 1, after the first comma, and one is accepted only when a ',' or '*' closes
// it, so a number cut off by the end of the block is not taken for a shorter one. An empty field
// is a success with empty text; the result 0 is what marks a failure.
TEST(NmeaField, FieldsAreBoundedAndMustBeClosed) {
  char out[8];
  EXPECT_EQ(NmeaField(",a,,bc*", 1, out, sizeof out), 1);
  EXPECT_STREQ(out, "a");
  EXPECT_EQ(NmeaField(",a,,bc*", 2, out, sizeof out), 1);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(NmeaField(",a,,bc*", 3, out, sizeof out), 1);
  EXPECT_STREQ(out, "bc");
  EXPECT_EQ(NmeaField(",a,,bc*", 4, out, sizeof out), 0);  // past '*'
  EXPECT_EQ(NmeaField(",a,,bc", 3, out, sizeof out), 0);   // cut off
  // A failed read leaves the buffer empty, not holding the "bc" it had met.
  EXPECT_STREQ(out, "");
  // Eight characters and the terminator need nine bytes, so the field is refused whole rather than
  // shortened; seven fill the buffer exactly.
  EXPECT_EQ(NmeaField(",12345678,", 1, out, sizeof out), 0);  // does not fit
  EXPECT_EQ(NmeaField(",1234567,", 1, out, sizeof out), 1);
}
