// The encodings of the NexStar, Takahashi, ServoCat, SiderealTech and
// SkyCommander protocols: command texts and reply decoders, without a port.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scope/nexstar.h"
#include "scope/servocat.h"
#include "scope/siderealtech.h"
#include "scope/skycommander.h"
#include "scope/takahashi.h"

TEST(NexstarEncoding, HexPairsAndTheFoldedDeclination) {
  EXPECT_EQ(HexPairToInt("G1"), 1);  // a character that is no hex digit counts 0
  EXPECT_EQ(HexPairToInt("fF"), 255);
  EXPECT_EQ(HexPairToInt("A0"), 160);
  struct Case {
    uint16_t value;
    double dec;
  } cases[] = {
      {0x0000, 0.0},  {0x4000, 90.0},  {0x6000, 45.0},   {0x8000, 0.0},
      {0x9000, -22.5},  // continuous through 180°: not -67.5°
      {0xC000, -90.0}, {0xE000, -45.0}, {0xFFFF, -360.0 / 65536},
  };
  for (const Case& c : cases) EXPECT_NEAR(NexstarDecodeDec(c.value), c.dec, 1e-12) << std::hex << c.value;
  EXPECT_NEAR(NexstarDecodeRa(0x8000), 12.0, 1e-12);
  // No jump where the axis crosses 180° and 270°.
  for (uint16_t v : {0x7FFF, 0xBFFF})
    EXPECT_NEAR(NexstarDecodeDec(v), NexstarDecodeDec(static_cast<uint16_t>(v + 1)), 0.01) << std::hex << v;
}

TEST(NexstarEncoding, GotoCommandsFitSixteenBits) {
  struct Case {
    double ra, dec;
    const char* command;
  } cases[] = {
      {0, -0.0001, "R0000,FFFF"},
      {0, 0, "R0000,0000"},
      {6, 45, "R4000,2000"},
      {24, 0, "R0000,0000"},           // 24 h is the start of the turn
      {0, -10, "R0000,F8E3"},          // 350° = 63715.5 sixty-five-thousandths
      {23.9999999999, 90, "RFFFF,4000"},  // truncated, never a fifth digit
  };
  for (const Case& c : cases) {
    char out[32];
    FormatNexstarGoto(out, sizeof out, c.ra, c.dec);
    EXPECT_STREQ(out, c.command) << c.ra << " " << c.dec;
  }
}

TEST(NexstarReplies, OnlyTheFullShapeIsRead) {
  struct Case {
    const char* reply;
    bool ok;
  } cases[] = {
      {"4000,2000#", true}, {"4000,2000#x", true}, {"4000 2000#", false}, {"4000,2000", false},
      {"40G0,2000#", false}, {"4?00,2000#", false}, {"", false},
  };
  for (const Case& c : cases) {
    double ra = -1, dec = -1;
    EXPECT_EQ(ParseNexstarHexReply(c.reply, static_cast<int>(std::strlen(c.reply)), &ra, &dec), c.ok) << c.reply;
    if (c.ok) {
      EXPECT_NEAR(ra, 6.0, 1e-12);
      EXPECT_NEAR(dec, 45.0, 1e-12);
    }
  }
  const uint8_t binary[4] = {0x80, 0x00, 0xE0, 0x00};
  double ra = 0, dec = 0;
  EXPECT_TRUE(ParseNexstarBinaryReply(binary, 4, &ra, &dec));
  EXPECT_NEAR(ra, 12.0, 1e-12);
  EXPECT_NEAR(dec, -45.0, 1e-12);
  EXPECT_FALSE(ParseNexstarBinaryReply(binary, 3, &ra, &dec));
}

TEST(TakahashiFields, GotoLstAndLatitudeTexts) {
  struct Case {
    double ra, dec;
    const char* command;
  } cases[] = {
      {0, 0, "P000000 00000\r\n"},
      {0, -0.5, "P000000-00300\r\n"},
      {5.5, 12.0 + 30.0 / 60 + 54.0 / 3600, "P053000+12309\r\n"},  // 54″ is nine tenths
      {24.0 - 0.4 / 3600, 45, "P000000+45000\r\n"},  // the half second carries: hours wrap
  };
  for (const Case& c : cases) {
    char out[32];
    FormatTakahashiGoto(out, sizeof out, c.ra, c.dec);
    EXPECT_STREQ(out, c.command) << c.ra << " " << c.dec;
  }
  char out[32];
  FormatTakahashiLst(out, sizeof out, 24.0 - 0.2 / 3600);
  EXPECT_STREQ(out, "T000000\r\n");
  FormatTakahashiLst(out, sizeof out, 13.0 + 5.0 / 60 + 7.0 / 3600);
  EXPECT_STREQ(out, "T130507\r\n");
  FormatTakahashiLatitude(out, sizeof out, 48.1);
  EXPECT_STREQ(out, "I+48060\r\n");
  FormatTakahashiLatitude(out, sizeof out, -33.8688);  // 33°52′08″
  EXPECT_STREQ(out, "I-33521\r\n");
  FormatTakahashiLatitude(out, sizeof out, 0);
  EXPECT_STREQ(out, "I+00000\r\n");
}

TEST(TakahashiReplies, PositionAndPierSide) {
  struct Case {
    const char* reply;
    bool ok;
    double ra, dec;
    char side;
  } cases[] = {
      {"E053000-12305W#\r\n", true, 5.5, -(12.5 + 30.0 / 3600), 'W'},  // tenths 5 is 30″
      {"E235959+89599E#\r\n", true, 23.0 + 59.0 / 60 + 59.0 / 3600, 89.0 + 59.0 / 60 + 54.0 / 3600, 'E'},
      {"E000000 00000F", true, 0, 0, 'F'},
      {"E053000-12305", false, 0, 0, 0},      // the side is missing
      {"E05x000-12305W#\r\n", false, 0, 0, 0},
      {"E053000*12305W#\r\n", false, 0, 0, 0},
      {"0540202 997645", false, 0, 0, 0},     // 99° 76′: beyond the pole
      {"E056000+12305W", false, 0, 0, 0},     // 60 minutes of time
      {"E240000+12305W", false, 0, 0, 0},     // 24 h
      {"E053000+90001W", false, 0, 0, 0},     // 90° 00′ 06″
      {"E053000-12305X#\r\n", false, 0, 0, 0},  // no pier side but E, W and F
      {"E053000-12305 #\r\n", false, 0, 0, 0},
      {"E053000-12305e#\r\n", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    double ra = -1, dec = -1;
    char side = 0;
    EXPECT_EQ(ParseTakahashiReply(c.reply, static_cast<int>(std::strlen(c.reply)), &ra, &dec, &side), c.ok)
        << c.reply;
    if (!c.ok) continue;
    EXPECT_NEAR(ra, c.ra, 1e-12) << c.reply;
    EXPECT_NEAR(dec, c.dec, 1e-12) << c.reply;
    EXPECT_EQ(side, c.side) << c.reply;
  }
}

TEST(ServoCatFields, GotoTextAndReplies) {
  char out[32];
  FormatServoCatGoto(out, sizeof out, 5.25, -12.5);
  EXPECT_STREQ(out, "g05.250 -12.500");
  FormatServoCatGoto(out, sizeof out, 0.0005, 0);
  EXPECT_STREQ(out, "g00.000 -00.000");
  FormatServoCatGoto(out, sizeof out, 18.75, 7.125);
  EXPECT_STREQ(out, "g18.750 +07.125");
  double ra = 0, dec = 0;
  EXPECT_TRUE(ParseServoCatReply("05.250 -12.500", 14, &ra, &dec));
  EXPECT_NEAR(ra, 5.25, 1e-12);
  EXPECT_NEAR(dec, -12.5, 1e-12);
  EXPECT_FALSE(ParseServoCatReply("05.250 -12.50", 13, &ra, &dec));
  EXPECT_FALSE(ParseServoCatReply("0?.250 -12.500", 14, &ra, &dec));
  EXPECT_FALSE(ParseServoCatReply("05.250 -1a.500", 14, &ra, &dec));
}

// Thousandths are cut, not rounded, yet a value that binary cannot hold
// exactly (1.001) keeps its last digit; a time that reaches 24 h goes out
// as 00.
TEST(ServoCatFields, GotoFieldsKeepTheirThousandthsAndWrapAt24h) {
  struct Case {
    double ra, dec;
    const char* command;
  } cases[] = {
      {1.001, 1.001, "g01.001 +01.001"},
      {0.007, -0.007, "g00.007 -00.007"},
      {23.999, -89.999, "g23.999 -89.999"},
      {23.9999, 0, "g23.999 -00.000"},
      {24.0 - 1e-9, 0, "g00.000 -00.000"},
      {24.0, 0, "g00.000 -00.000"},
  };
  for (const Case& c : cases) {
    char out[32];
    FormatServoCatGoto(out, sizeof out, c.ra, c.dec);
    EXPECT_STREQ(out, c.command) << c.ra << " " << c.dec;
  }
}

TEST(SkyCommanderFields, GotoTextCarriesOnTheRoundedValue) {
  struct Case {
    double ra, dec;
    const char* command;
  } cases[] = {
      {5.5, -3.25, "L0 05.500 -03.250\n"},
      {12.345, 45.678, "L0 12.345 +45.678\n"},
      {9.9996, 9.9996, "L0 10.000 +10.000\n"},  // the "0" is chosen after rounding
      {9.9994, -9.9994, "L0 09.999 -09.999\n"},
      {0, 0, "L0 00.000 +00.000\n"},
      {23.9996, 0, "L0 00.000 +00.000\n"},  // 24 h goes out as 00
      {24.0, 1.0, "L0 00.000 +01.000\n"},
      {23.9994, 0, "L0 23.999 +00.000\n"},
  };
  for (const Case& c : cases) {
    char out[48];
    FormatSkyCommanderGoto(out, sizeof out, c.ra, c.dec);
    EXPECT_STREQ(out, c.command) << c.ra << " " << c.dec;
  }
  double ra = 0, dec = 0;
  EXPECT_TRUE(ParseSkyCommanderReply("005.500 -003.250", 16, &ra, &dec));
  EXPECT_NEAR(ra, 5.5, 1e-12);
  EXPECT_NEAR(dec, -3.25, 1e-12);
  EXPECT_FALSE(ParseSkyCommanderReply("0?5.500 -003.250", 16, &ra, &dec));
  EXPECT_FALSE(ParseSkyCommanderReply("005.500 ", 8, &ra, &dec));
}

TEST(SiderealTechReplies, IntegersAfterTheFirstByteAndTheAzimuthTurn) {
  struct Case {
    const char* reply;
    bool ok;
    int32_t value;
  } cases[] = {
      {"X250000\r", true, 250000}, {"Y-250000\r", true, -250000}, {"U1000000", true, 1000000},
      {"X\r", false, 0},           {"X?50000\r", false, 0},      {"X99999999999\r", false, 0},
      {"X", false, 0},
  };
  for (const Case& c : cases) {
    int32_t v = -7;
    EXPECT_EQ(ParseSiderealTechInteger(c.reply, static_cast<int>(std::strlen(c.reply)), &v), c.ok) << c.reply;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.reply;
    }
  }
  EXPECT_NEAR(SiderealTechAzimuth(250000, 1000000), 90.0, 1e-12);
  EXPECT_NEAR(SiderealTechAzimuth(-250000, 1000000), 270.0, 1e-12);
  EXPECT_NEAR(SiderealTechAzimuth(1000000, 1000000), 360.0, 1e-12);  // a full turn stays 360
  EXPECT_NEAR(SiderealTechAzimuth(1250000, 1000000), 90.0, 1e-12);
}

// The largest readings fold at once into the turn, and a reading against a
// zero resolution gives no angle (0) rather than an endless fold.
TEST(SiderealTechReplies, AzimuthOfExtremeReadings) {
  struct Case {
    int32_t counts, resolution;
    double degrees;
  } cases[] = {
      {INT32_MAX, 1, 360.0},         // a whole number of turns above 360 stays 360
      {INT32_MAX, 4, 270.0},         // 536870911.75 turns
      {INT32_MIN, 1, 0.0},           // a whole number of turns below 0 is 0
      {INT32_MIN + 1, 4, 90.0},      // -536870911.75 turns
      {-2000000, 1000000, 0.0},
      {2000000, 1000000, 360.0},
      {5, 0, 0.0},
      {-5, 0, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(SiderealTechAzimuth(c.counts, c.resolution), c.degrees, 1e-9) << c.counts << " / " << c.resolution;
}

// The decimal replies hold any number: those that are no place in the sky
// are refused, the edges of the sky are read.
TEST(DecimalReplies, PlacesOutsideTheSkyAreRefused) {
  struct Case {
    const char* servoCat;      // 14 bytes
    const char* skyCommander;  // 16 bytes
    bool inSky;
  } cases[] = {
      {"25.000 +10.000", "025.000 +010.000", false}, {"24.000 +10.000", "024.000 +010.000", false},
      {"-0.500 +10.000", "-00.500 +010.000", false}, {"05.000 -100.00", "005.000 -100.000", false},
      {"05.000 +95.000", "005.000 +095.000", false}, {"05.000 +90.001", "005.000 +090.001", false},
      {"23.999 +90.000", "023.999 +090.000", true},  {"00.000 -90.000", "000.000 -090.000", true},
  };
  for (const Case& c : cases) {
    double ra = -1, dec = -1;
    EXPECT_EQ(ParseServoCatReply(c.servoCat, 14, &ra, &dec), c.inSky) << c.servoCat;
    EXPECT_EQ(ParseSkyCommanderReply(c.skyCommander, 16, &ra, &dec), c.inSky) << c.skyCommander;
  }
}
