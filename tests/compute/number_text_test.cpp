/*
 * Checks the conversions between text and numbers, dates, degrees and rectangles, mostly by
 * running a table of inputs through a function and comparing the results. The tests share no
 * state, so a new rule is usually just one more row. Output variables and buffers are often preset
 * to markers such as -9 or '#', so that a result left unwritten, or a write too far, shows up.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "compute/angles.h"
#include "compute/number_text.h"
#include "shell/rect.h"

// A minus may be followed by a plus but not the reverse: "-+5" reads -5, while "+-5" gives 0. Text
// without digits also gives 0, so the result alone does not tell a typed zero from unreadable
// text.
TEST(StrToInt, SignsDigitsAndStops) {
  struct Case { const char* text; int value; };
  const Case cases[] = {
      {"12", 12},    {" 12", 0},   {"12abc", 12}, {"+5", 5},     {"-5", -5},
      {"-+5", -5},   {"+-5", 0},   {"", 0},       {"-", 0},      {"abc", 0},
      {"2147483647", INT_MAX},   {"-2147483648", INT_MIN},
      {"4294967297", 1},  // wraps like a 32-bit accumulator
  };
  for (const Case& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(StrToInt(nullptr), 0);
}

// Comma and point both separate decimals. "-0,125" shows that the sign must survive a whole part
// of 0, and 9876543210 that the whole part may exceed 32 bits, unlike in StrToInt.
TEST(StrToDouble, SeparatorsSignsAndBlanks) {
  struct Case { const char* text; double value; };
  const Case cases[] = {
      {"  -3,25", -3.25}, {"7.", 7.0},   {".5", 0.5},     {"+2.5", 2.5},  {"12.5x", 12.5},
      {"\t1", 0.0},  // only spaces are skipped
      {"abc", 0.0},       {"", 0.0},     {"-0,125", -0.125},
      {"1.1234567891234", 1.123456789},  // digits past the ninth are ignored
      {"9876543210", 9876543210.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(StrToDouble(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(StrToDouble(nullptr), 0.0);
}

// With decimals the last one is rounded and may carry, 1.999 to "2.00"; with 0 decimals the value
// is cut, 45.99 to "45". The count is not always taken literally: -1 yields six decimals and 7
// yields eight.
TEST(DoubleToStr, RoundingTruncationAndDecimalRules) {
  struct Case { double value; int decimals; const char* text; };
  const Case cases[] = {
      {1.999, 2, "2.00"},         {45.6, 0, "45"},       {45.99, 0, "45"},
      {-0.5, 1, "-0.5"},          {3.14159, -1, "3.141590"}, {1.5, 7, "1.50000000"},
      {1.05, 2, "1.05"},          {0.0, 3, "0.000"},     {23.75, 4, "23.7500"},
      {-70.75, 4, "-70.7500"},    {0.004, 2, "0.00"},    {-12.345678, 6, "-12.345678"},
      {2147483647.0, 0, "2147483647"},
  };
  for (const Case& c : cases) {
    char out[64];
    DoubleToStr(out, c.value, c.decimals, sizeof out);
    EXPECT_STREQ(out, c.text) << c.value << " with " << c.decimals;
  }
}

// Whole numbers shown are the nearest (halves away from zero), never cut:
// 36.6 % reads 37, -0.6 degrees -1.
TEST(NearestWhole, RoundsHalvesAwayFromZero) {
  // NaN and values too large for an int, such as 1e12, give 0.
  const struct {
    double value;
    int whole;
  } cases[] = {{36.6, 37}, {36.4, 36}, {36.5, 37}, {-0.6, -1}, {-0.4, 0}, {-12.5, -13}, {0.0, 0},
               {std::nan(""), 0}, {1e12, 0}, {-1e12, 0}};
  for (const auto& c : cases) EXPECT_EQ(NearestWhole(c.value), c.whole) << c.value;
}

TEST(DoubleToStr, StaysInsideTheBuffer) {
  char out[8] = "#######";
  // The size passed is 5 although the array holds 8: four characters and the terminator fill
  // out[0] to out[4], so out[5] is the first byte that must stay untouched.
  DoubleToStr(out, 123456.789, 6, 5);
  EXPECT_STREQ(out, "1234");
  EXPECT_EQ(out[5], '#');  // nothing written past the given size
  // Outside the 32-bit range and non-finite values still give bounded text.
  char big[32];
  DoubleToStr(big, 1e300, 2, sizeof big);
  EXPECT_LT(std::string(big).size(), sizeof big);
  DoubleToStr(big, std::nan(""), 2, sizeof big);
  EXPECT_LT(std::string(big).size(), sizeof big);
}

// The arguments run day, month, year although the text puts the month first. The return value
// leaves out the terminator, hence 5 from a buffer of 6.
TEST(DateText, MonthFirstAndShortYear) {
  char out[32];
  EXPECT_EQ(DateToStr(out, 26, 3, 2007, sizeof out), 10);
  EXPECT_STREQ(out, "03/26/2007");
  EXPECT_EQ(DateToStrShort(out, 26, 3, 2007, sizeof out), 8);
  EXPECT_STREQ(out, "03/26/07");
  DateToStrShort(out, 1, 12, 2000, sizeof out);
  EXPECT_STREQ(out, "12/01/00");
  // A short buffer is cut and the length reports what was written.
  char small[6];
  EXPECT_EQ(DateToStr(small, 26, 3, 2007, sizeof small), 5);
  EXPECT_STREQ(small, "03/26");

  int day = -1, month = -1, year = -1;
  EXPECT_EQ(StrToDate("03/26/2007", &day, &month, &year), 1);
  EXPECT_EQ(day, 26);
  EXPECT_EQ(month, 3);
  EXPECT_EQ(year, 2007);
  EXPECT_EQ(StrToDate("", &day, &month, &year), 0);
  // The outputs still held 26, 3 and 2007 from the parse before, so a sum of 0 shows that an empty
  // text clears them.
  EXPECT_EQ(day + month + year, 0);
}

// A fraction of the second part becomes seconds: .5 of a minute is 30. A fraction on the first
// part gives result 0, yet the 12 is still stored. An int has no negative zero, so "-00:30:00"
// comes back without its sign.
TEST(ParseSexagesimal, Forms) {
  struct Case { const char* text; int result, first, second, third; };
  const Case cases[] = {
      {"12:30:15", 1, 12, 30, 15}, {"12:30.5", 1, 12, 30, 30}, {"12 30 15", 1, 12, 30, 15},
      {"12", 1, 12, 0, 0},         {"12.5", 0, 12, 0, 0},       {"", 0, 0, 0, 0},
      {"-00:30:00", 1, 0, 30, 0},  {"-5:10", 1, -5, 10, 0},     {"12:30:", 1, 12, 30, 0},
      {"12:30.", 1, 12, 30, 0},    {"12:30.55", 1, 12, 30, 33},  // hundredths of a minute
  };
  for (const Case& c : cases) {
    int a = -9, b = -9, d = -9;
    EXPECT_EQ(ParseSexagesimal(c.text, ':', &a, &b, &d), c.result) << c.text;
    EXPECT_EQ(a, c.first) << c.text;
    EXPECT_EQ(b, c.second) << c.text;
    EXPECT_EQ(d, c.third) << c.text;
  }
  int a = -9, b = -9, d = -9;
  EXPECT_EQ(ParseSexagesimal(nullptr, ':', &a, &b, &d), 0);
  EXPECT_EQ(a + b + d, 0);
}

// 10.99999 degrees is 39599.964 seconds, which rounds to 39600 and must carry through to 11, 0, 0
// instead of showing 60 seconds.
TEST(DegToDMS, RoundsToTheNearestSecond) {
  struct Case { double degrees; int d, m, s; };
  const Case cases[] = {
      {10.99999, 11, 0, 0}, {0.5, 0, 30, 0}, {48.1, 48, 6, 0},
      {12.5083333, 12, 30, 30}, {-0.5, 0, -29, -59},  // parts truncate toward zero
  };
  for (const Case& c : cases) {
    int d, m, s;
    DegToDMS(c.degrees, &d, &m, &s);
    EXPECT_EQ(d, c.d) << c.degrees;
    EXPECT_EQ(m, c.m) << c.degrees;
    EXPECT_EQ(s, c.s) << c.degrees;
  }
}

TEST(SmallConversions, SinCosAndRectangles) {
  double s = 0, c = 0;
  SinCos(M_PI / 6, &s, &c);
  EXPECT_NEAR(s, 0.5, 1e-15);
  EXPECT_NEAR(c, std::sqrt(3.0) / 2, 1e-15);

  const WinRect w{10, 20, 110, 70};
  Rect r{};
  WinRectToRect(&w, &r);
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y, 20);
  EXPECT_EQ(r.width, 100);
  EXPECT_EQ(r.height, 50);
}

// A field's number: read when it is one number in range, refused otherwise,
// the value then kept.
TEST(ReadTypedNumber, NumbersInRangeOnly) {
  struct Read { const char* text; bool whole; double value; };
  const Read reads[] = {{"42", true, 42}, {" -7 ", true, -7}, {"+3", true, 3}, {"6.05", false, 6.05},
                        {"6,5", false, 6.5}, {".5", false, 0.5}, {"5.", false, 5}, {"999999999", true, 999999999}};
  for (const Read& r : reads) {
    double v = 0;
    EXPECT_TRUE(ReadTypedNumber(r.text, -1e9, 1e9, r.whole, &v)) << r.text;
    EXPECT_DOUBLE_EQ(v, r.value) << r.text;
  }
  // Some entries break one rule only: "6.5" is refused because whole numbers are asked for,
  // "1000000000" because the upper limit is 1e9 - 1.
  const char* refused[] = {"", " ", "-", "+", ".", "2147483648", "1234567890", "-99999999999999999999",
                           "nan", "inf", "1e5", "0x10", "12a", "1 2", "--1", "+-1", "1-", "6.5", "1000000000"};
  for (const char* text : refused) {
    double v = 42;
    EXPECT_FALSE(ReadTypedNumber(text, -1e9 + 1, 1e9 - 1, true, &v)) << text;
    EXPECT_EQ(v, 42) << text;
  }
  double v = 42;
  EXPECT_FALSE(ReadTypedNumber(nullptr, 0, 1, false, &v));
  EXPECT_FALSE(ReadTypedNumber("1.5", 0, 1, false, &v));
  EXPECT_FALSE(ReadTypedNumber("-0.5", 0, 1, false, &v));
  // The upper limit itself belongs to the range.
  EXPECT_TRUE(ReadTypedNumber("1.0", 0, 1, false, &v));
}
