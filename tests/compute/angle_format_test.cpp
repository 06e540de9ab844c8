/*
 * Checks the text forms of hours and degrees, from plain doubles and from fixed-point integers,
 * and the readers that turn typed text back into numbers. Tables pair a value and a format number
 * with the exact text, so a change of rounding, carrying or wrapping in one format shows up as one
 * failing row. Writers called with an explicit format are tested apart from the ones that take it
 * from the global Preferences, which tests must set before calling. The last test feeds the
 * writers' own output to ReadTypedAngle, tying both halves together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "compute/angle_format.h"
#include "compute/fixed_trig.h"
#include "records/preferences.h"
#include "tests/support/info_recorder.h"
#include "tests/support/saved_settings.h"

namespace {

// The std::string copies the text before the local buffer goes out of scope, so callers may keep
// the result or call again within one expression.
std::string Hms(double hours, int format) {
  char out[32];
  return HoursText(out, hours, format, sizeof out);
}
std::string Dms(double degrees, int format) {
  char out[32];
  return DegreesText(out, degrees, format, sizeof out);
}
// The value counts kFixUnitsPerDegree units to the hour here, not to the degree: it is an angle
// already divided by 15.
std::string HmsFix(int32_t value, int format) {
  char out[32];
  return FixHoursText(out, value, format, sizeof out);
}
std::string DmsFix(int32_t value, int format) {
  char out[32];
  return FixDegreesText(out, value, format, sizeof out);
}

}  // namespace

TEST(AngleFormat, HoursInEveryFormat) {
  struct Case { double hours; int format; const char* text; };
  // Formats 0 to 2 round to their last place, format 3 adds 5 seconds and then cuts to a tenth of
  // a minute. So 5h30m01s becomes 30m06s and reads 30.1, and 5h30m55s becomes 31m00s. Rounding
  // comes before the wrap to a day: 23.99997 rounds to 24.0000 and must then read 0.0000, while
  // 23.99994 stays 23.9999.
  const Case cases[] = {
      {23.75, 0, "23.7500"},  {23.75, 1, "23:45:00"},   {23.75, 2, "23h45m00"},
      {23.75, 3, "23h45.0"},  {5.99999, 1, "06:00:00"},  // the rounded second carries twice
      {24.0, 1, "00:00:00"},  {-1.0, 1, "23:00:00"},     {-25.0, 1, "23:00:00"},
      {49.5, 1, "01:30:00"},  {5.5, 3, "05h30.0"},       // 5 seconds are added before cutting
      {5.5 + 1 / 3600.0, 3, "05h30.1"},  {5.5 + 55 / 3600.0, 3, "05h31.0"},
      {23.999999, 3, "00h00.0"},
      {24.0, 0, "0.0000"},    {23.99997, 0, "0.0000"},   // never "24.0000"
      {23.99994, 0, "23.9999"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hms(c.hours, c.format), c.text) << c.hours << " / " << c.format;
}

// Times and angles shown to the minute are rounded to it, in every format,
// never cut; a time of day that rounds to 24h00 reads 00h00 of the next day.
TEST(AngleFormat, MinutesAreRoundedNeverCut) {
  struct Time { double hours; int format; const char* text; };
  // Decimal hours also go through the whole minute first: 23h45.6m is 23.76 if written directly,
  // but rounds to 46 minutes, which is 23.7667 and reads 23.77. Not-a-number reads as midnight.
  const Time times[] = {
      {18.0 + 13.0 / 60 + 29.0 / 3600, 2, "18h13"}, {18.0 + 13.0 / 60 + 31.0 / 3600, 2, "18h14"},
      {18.0 + 13.6 / 60, 1, "18:14"},              {18.0 + 13.6 / 60, 3, "18h14"},
      {23.75, 0, "23.75"},                          {23.0 + 45.6 / 60, 0, "23.77"},  // the minute, then hundredths
      {23.0 + 59.6 / 60, 2, "00h00"},               {-0.25, 1, "23:45"},
      {25.0, 2, "01h00"},                           {std::nan(""), 2, "00h00"},
  };
  for (const Time& c : times) {
    char out[16];
    EXPECT_STREQ(HoursToMinuteText(out, c.hours, c.format, sizeof out), c.text) << c.hours << " / " << c.format;
  }
  struct Angle { double degrees; int format; const char* text; };
  // A value that rounds to zero loses its minus sign, so -0.2 minutes reads 00:00. The literals
  // are split after \xB0 because a hex escape takes in every hex digit that follows, and the 4 and
  // 5 of the minutes would become part of it.
  const Angle angles[] = {
      {-70.0 - 45.6 / 60, 1, "-70:46"},     {-70.0 - 45.4 / 60, 2, "-70\xB0" "45"}, {12.0 + 59.5 / 60, 3, "13\xB0" "00"},
      {-0.2 / 60, 1, "00:00"},              {-70.75, 0, "-70.75"},             {-0.2 / 60, 0, "0.00"},
      {359.0 + 59.7 / 60, 2, "00\xB0" "00"},
  };
  for (const Angle& c : angles) {
    char out[16];
    EXPECT_STREQ(DegreesToMinuteText(out, c.degrees, c.format, sizeof out), c.text) << c.degrees << " / " << c.format;
  }
  // MinuteOfDay returns 0 to 1439 and hands the whole days it took off to its second argument. For
  // example 48h00.5m is 2880.5 minutes, rounds up to 2881 and splits into 2 days and minute 1;
  // -0.6 minutes rounds to -1, which is minute 1439 of day -1.
  int days = 0;
  EXPECT_EQ(MinuteOfDay(23.0 + 59.6 / 60, &days), 0);
  EXPECT_EQ(days, 1);
  EXPECT_EQ(MinuteOfDay(-0.5 / 60, &days), 0);  // half a minute goes up, to midnight
  EXPECT_EQ(days, 0);
  EXPECT_EQ(MinuteOfDay(-0.6 / 60, &days), 1439);
  EXPECT_EQ(days, -1);
  EXPECT_EQ(MinuteOfDay(48.0 + 0.5 / 60, &days), 1);
  EXPECT_EQ(days, 2);
}

TEST(AngleFormat, DegreesInEveryFormat) {
  struct Case { double degrees; int format; const char* text; };
  // The sign has to survive when the degrees are zero, as in -00:30:00. Unlike hours, format 3
  // cuts without adding anything: 30'55" is 30.917 minutes and reads 30.9. A full turn reached by
  // rounding, as from 359.99999, wraps to zero.
  const Case cases[] = {
      {-70.75, 0, "-70.7500"},  {-70.75, 1, "-70:45:00"},  {-70.75, 2, "-70\xB0" "45'00"},
      {-70.75, 3, "-70\xB0" "45.0"},  {10.99999, 1, "11:00:00"}, {-0.5, 1, "-00:30:00"},
      {89.99999, 2, "90\xB0" "00'00"}, {12.5 + 55 / 3600.0, 3, "12\xB0" "30.9"},  // no rounding up
      {359.99999, 1, "00:00:00"}, {48.1, 7, "48:06:00"},  // unknown formats use colons, silently
  };
  InfoRecorder info;
  for (const Case& c : cases) EXPECT_EQ(Dms(c.degrees, c.format), c.text) << c.degrees << " / " << c.format;
  EXPECT_TRUE(info.messages().empty());
}

// A format the program does not know is its own slip: the developer reads it
// on standard error, the user sees the hours and no box.
TEST(AngleFormat, UnknownHourFormatIsAnnounced) {
  InfoRecorder info;
  // Capturing must start before the two calls. The whole output is compared, so each call has to
  // write exactly one line, in call order, and both texts fall back to the unit-letter form.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Hms(23.75, 9), "23h45m00");
  EXPECT_EQ(HmsFix(1610497, -1), "05h30m00");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "orvinelle: no hour format 9; hours shown as 00h00m00\n"
            "orvinelle: no hour format -1; hours shown as 00h00m00\n");
  EXPECT_TRUE(info.messages().empty());
}

TEST(AngleFormat, FixedPointTexts) {
  // 1610497: a right ascension FixAngle of 5h30m (24157457) divided by 15.
  struct Case { int32_t value; int format; const char* text; };
  const Case hms[] = {
      {1610497, 0, "05.500"}, {1610497, 1, "05:30:00"}, {1610497, 2, "05h30m00"},
      {1610497, 3, "05h30.00"}, {0, 1, "00:00:00"},
      {23 * kFixUnitsPerDegree + kFixUnitsPerDegree * 3 / 4, 3, "23h45.00"},
      // The last 0.6 s before 24 h round to 0 h, never to "24:00:00";
      // 7027623 is the largest FixAngle below 2 pi (105414355) divided by 15.
      {24 * kFixUnitsPerDegree - 1, 1, "00:00:00"}, {7027623, 1, "00:00:00"}, {7027623, 3, "00h00.00"},
      {7027623, 0, "00.000"}, {24 * kFixUnitsPerDegree - 51, 1, "23:59:59"},
  };
  for (const Case& c : hms) EXPECT_EQ(HmsFix(c.value, c.format), c.text) << c.value << " / " << c.format;
  // INT32_MIN has no positive counterpart in 32 bits, so its sign cannot be split off by a plain
  // negation. Its -7333.85 degrees lose 20 turns (7200) and keep their sign: -133.85, or
  // -133:51:05.
  const Case dms[] = {
      {1478729, 0, "05.050"}, {1478729, 2, "05\xB0" "03'00"}, {1478729, 1, "05:03:00"},
      {-1478729, 3, "-05\xB0" "03.0"}, {-20716874, 1, "-70:45:00"},  // -70.75 degrees
      {-20716874, 3, "-70\xB0" "45.0"},
      {INT32_MIN, 1, "-133:51:05"},  // 7333.85 degrees, reduced; no overflow
  };
  for (const Case& c : dms) EXPECT_EQ(DmsFix(c.value, c.format), c.text) << c.value << " / " << c.format;
}

TEST(AngleFormat, HoursFromDegreesTruncate) {
  char out[16];
  EXPECT_STREQ(DegToHMSStr(out, 22.5, sizeof out), "01:30:00");
  EXPECT_STREQ(DegToHMSStr(out, -15.0, sizeof out), "23:00:00");
  // This writer cuts seconds where HoursText rounds them: 1h00m59.999s stays at 59, and 359.9999
  // degrees, which is 23:59:59.98, does not reach midnight.
  EXPECT_STREQ(DegToHMSStr(out, 15.0 * (1 + 59.999 / 3600), sizeof out), "01:00:59");
  // 360 degrees, and a tiny negative angle that wraps to it, are 0 h.
  EXPECT_STREQ(DegToHMSStr(out, 360.0, sizeof out), "00:00:00");
  EXPECT_STREQ(DegToHMSStr(out, -1e-14, sizeof out), "00:00:00");
  EXPECT_STREQ(DegToHMSStr(out, 359.9999, sizeof out), "23:59:59");
}

TEST(AngleFormat, HemisphereLetterWhateverTheFormat) {
  const SavedSettings saved;
  struct Case { double angle; const char* text; };
  const Case cases[] = {{-33.5, "33\xB0" "30.0S"}, {48.1, "48\xB0" "06.0N"}, {0.0, "00\xB0" "00.0N"}};
  for (int format : {0, 1, 2}) {
    Preferences.DecFormat = format;
    for (const Case& c : cases) {
      char out[32];
      // The sign turns into the letter and zero takes the positive one. The text keeps tenths of a
      // minute under each of the three settings, and the check after the loop makes sure the
      // user's choice is left as it was.
      EXPECT_STREQ(AngleWithHemisphereToStr(out, c.angle, 'N', 'S', sizeof out), c.text) << c.angle;
    }
    EXPECT_EQ(Preferences.DecFormat, format);
  }
}

TEST(AngleFormat, TheProgramsWritersFollowTheSettings) {
  const SavedSettings saved;
  // The two settings differ on purpose, so a writer that consulted the wrong one would fail.
  // Changing them halfway shows that they are looked up at each call.
  Preferences.RaFormat = kAngleTextUnitLetters;
  Preferences.DecFormat = kAngleTextTenthsOfMinute;
  char out[32];
  EXPECT_STREQ(HMSToStr(out, 23.75, sizeof out), "23h45m00");
  EXPECT_STREQ(DMSToStr(out, -70.75, sizeof out), "-70\xB0" "45.0");
  EXPECT_STREQ(HmsFixToStr(out, 1610497, sizeof out), "05h30m00");
  EXPECT_STREQ(DmsFixToStr(out, -20716874, sizeof out), "-70\xB0" "45.0");
  Preferences.RaFormat = kAngleTextDecimal;
  Preferences.DecFormat = kAngleTextColons;
  EXPECT_STREQ(HMSToStr(out, 23.75, sizeof out), "23.7500");
  EXPECT_STREQ(DMSToStr(out, -70.75, sizeof out), "-70:45:00");
  EXPECT_STREQ(HmsFixToStr(out, 1610497, sizeof out), "05.500");
  EXPECT_STREQ(DmsFixToStr(out, -20716874, sizeof out), "-70:45:00");
}

TEST(AngleFormat, ReadingAngles) {
  struct Case { const char* text; double degrees; };
  // The sign must be read from the text, since the number -00 has lost it. Missing parts count as
  // zero, a fraction belongs to the last part given, and text without a number yields 0 rather
  // than an error.
  const Case dms[] = {
      {"-00:30:00", -0.5}, {"12:30.5", 12.508333333333333}, {"12.5", 12.5},
      {"12", 12.0},        {"-12:30:00", -12.5},            {"+05:15", 5.25},
      {"", 0.0},           {"abc", 0.0},
  };
  for (const Case& c : dms) {
    EXPECT_NEAR(DMSStrToDeg(c.text), c.degrees, 1e-12) << c.text;
    EXPECT_EQ(DecStrToDeg(c.text), DMSStrToDeg(c.text)) << c.text;
  }
  // Hours are multiplied by 15 with no wrapping: 23:59:60 gives 360, not 0, and -01:00 gives -15,
  // not 345.
  const Case hms[] = {{"01:30:00", 22.5}, {"1.5", 22.5}, {"23:59:60", 360.0}, {"-01:00", -15.0}};
  for (const Case& c : hms) EXPECT_NEAR(HMSStrToDeg(c.text), c.degrees, 1e-12) << c.text;
}

TEST(AngleFormat, TextsStayInsideSmallBuffers) {
  char out[6] = "#####";
  // The size counts the terminator, so 4 leaves room for three characters.
  HoursText(out, 23.75, kAngleTextColons, 4);
  EXPECT_STREQ(out, "23:");
  // Far-out and non-finite values still give bounded text.
  DegreesText(out, -1e300, kAngleTextUnitLetters, 5);
  EXPECT_EQ(std::string(out).size(), 4u);
  DegreesText(out, NAN, kAngleTextUnitLetters, sizeof out);
  HoursText(out, INFINITY, kAngleTextColons, sizeof out);
  AngleWithHemisphereToStr(out, -33.5, 'N', 'S', sizeof out);
  // Five characters fit beside the terminator, so the tenths and the hemisphere letter are cut
  // off.
  EXPECT_STREQ(out, "33\xB0" "30");
}

// What a field takes: every writer's text of a value reads back as that
// value (to the writer's precision); huge, signed, NaN-like, empty and
// garbled texts and values outside the range are refused, the value kept.
TEST(AngleFormat, TypedAnglesReadBackOrAreRefused) {
  for (int format = 0; format < 4; ++format) {
    for (double hours : {0.0, 5.5, 12.5, 23.75}) {
      // The start value lies outside the accepted range, so a reader that returned true without
      // storing anything would be caught.
      double v = -1;
      EXPECT_TRUE(ReadTypedAngle(Hms(hours, format).c_str(), 0, 24, &v)) << Hms(hours, format);
      EXPECT_NEAR(v, hours, 1.0 / 60) << Hms(hours, format);
    }
    for (double degrees : {-89.5, -0.5, 0.0, 41.25, 90.0}) {
      double v = -1000;
      EXPECT_TRUE(ReadTypedAngle(Dms(degrees, format).c_str(), -90, 90, &v)) << Dms(degrees, format);
      EXPECT_NEAR(v, degrees, 1.0 / 60) << Dms(degrees, format);
    }
  }
  struct Read { const char* text; double value; };
  // Both the single byte B0 and the UTF-8 pair C2 B0 count as a degree sign, a comma may stand for
  // the decimal point, and leading zeros do not make a number too long.
  const Read reads[] = {
      {" 12:30:15 ", 12.504166666666666}, {"12h30m15s", 12.504166666666666}, {"-70\xB0 45' 00\"", -70.75},
      {"-05\xC2\xB0" "23'", -5.383333333333333}, {"12:30.5", 12.508333333333333}, {"+12,5", 12.5},
      {"-0:30", -0.5}, {"12 30", 12.5}, {"90", 90.0}, {"-90:00:00", -90.0}, {"000000012", 12.0},
  };
  for (const Read& r : reads) {
    double v = 0;
    EXPECT_TRUE(ReadTypedAngle(r.text, -90, 90, &v)) << r.text;
    EXPECT_NEAR(v, r.value, 1e-12) << r.text;
  }
  // 4294967296 is 2 to the 32nd: wrapped to 32 bits it would pass as 0:30. Minutes and seconds
  // must stay below 60, and only the last part may have a fraction.
  const char* refused[] = {
      "", "   ", "-", "+", "2147483648", "4294967296:30", "99999999999999999999", "1234567890",
      "90:00:01", "-90.0001", "91", "nan", "NaN", "inf", "-inf", "1e308", "0x10", "12:60", "12:30:60",
      "12.5:30", "12:30:15:10", "12abc", "--5", "+-5", "5-", "12::::30", "\xE9", "12 h 30 m x",
  };
  for (const char* text : refused) {
    double v = 42;
    EXPECT_FALSE(ReadTypedAngle(text, -90, 90, &v)) << text;
    EXPECT_EQ(v, 42) << text;
  }
  double v = 42;
  EXPECT_FALSE(ReadTypedAngle(nullptr, -90, 90, &v));
  EXPECT_FALSE(ReadTypedAngle("24:00:01", 0, 24, &v));
  // Zero hours with a minus sign are still below the range, while the upper limit itself is
  // accepted.
  EXPECT_FALSE(ReadTypedAngle("-0:00:01", 0, 24, &v));
  EXPECT_TRUE(ReadTypedAngle("24", 0, 24, &v));
}
