// The command line and the calendar arithmetic of the clocks.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/clock.h"
#include "platform/core/options.h"

namespace plat {
namespace {

// Flags and flag-value pairs share one argument list, and a single call has to fill every field
// from it. The call is asserted because the checks below read what it left in o.
TEST(Options, ParsesEveryOption) {
  Options o;
  std::string error;
  ASSERT_TRUE(ParseOptions({"--headless", "--screen", "320x240", "--dpi", "192", "--zoom", "2", "--clock",
                            "2007-03-26T21:30:05", "--script", "s.txt", "--screenshot", "out.png", "--home", "/tmp/h"},
                           o, &error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.screenWidth, 320);
  EXPECT_EQ(o.screenHeight, 240);
  EXPECT_EQ(o.dpi, 192);
  EXPECT_EQ(o.zoom, 2);
  // Asserted, since the next line dereferences the optional and must not run when it is empty.
  ASSERT_TRUE(o.clock);
  EXPECT_EQ(*o.clock, (DateTime{2007, 3, 26, 21, 30, 5}));
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_EQ(o.home, "/tmp/h");
}

TEST(Options, RefusesBadArguments) {
  // Each row breaks one rule. A parser that stops at the first non-digit would take 96dpi as 96,
  // 30 February has the right shape but is no date, and a space may not stand for the T.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},        {"--screen"},          {"--screen", "320"},   {"--screen", "0x240"},
      {"--screen", "axb"}, {"--dpi", "12"},      {"--dpi", "96dpi"},    {"--zoom", "0"},
      {"--zoom", "9"},    {"--clock", "2007-02-30T00:00:00"},           {"--clock", "2007-03-26 21:00:00"},
      {"--script"},       {"--home", ""},
  };
  for (const auto& args : bad) {
    // Made anew for each row, so a message left by an earlier refusal cannot satisfy the check.
    Options o;
    std::string error;
    EXPECT_FALSE(ParseOptions(args, o, &error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

// A screen smaller than the layouts' 240 x 320 (or 320 x 240, landscape)
// would cut the title bar, which is the menu: refused, naming the least size.
TEST(Options, AScreenSmallerThanTheLayoutsIsRefusedNamingTheLeast) {
  // Both sides must fit in the same orientation: 240x240 lacks height upright and width on its
  // side, and 200x4096 stays too narrow however tall it is.
  const struct {
    const char* size;
    bool taken;
  } cases[] = {
      {"240x320", true},  {"320x240", true},  {"480x640", true},  {"240x240", false}, {"239x320", false},
      {"240x319", false}, {"320x239", false}, {"319x240", false}, {"100x100", false}, {"200x4096", false},
  };
  for (const auto& c : cases) {
    Options o;
    std::string error;
    EXPECT_EQ(ParseOptions({"--screen", c.size}, o, &error), c.taken) << c.size;
    if (!c.taken) {
      EXPECT_EQ(error, std::string("--screen needs at least 240x320 (or 320x240, landscape): ") + c.size);
    }
  }
  // --help names both least sizes too.
  const std::string help = OptionsHelp();
  // This finds the first match, and --screenshot begins with the same letters, so the help must
  // list --screen before it. Cutting at the newline keeps sizes named under other options from
  // counting.
  const size_t at = help.find("--screen");
  ASSERT_NE(at, std::string::npos) << help;
  const std::string screen = help.substr(at, help.find('\n', at) - at);
  EXPECT_NE(screen.find("240x320"), std::string::npos) << screen;
  EXPECT_NE(screen.find("320x240"), std::string::npos) << screen;
}

// The first source present wins: the dpi option, then the variable, then the display's value, then
// 96.
TEST(Options, DpiAndScreenResolveInOrder) {
  Options o;
  unsetenv("ORVINELLE_DPI");
  EXPECT_EQ(ResolveDpi(o, 0), 96);
  EXPECT_EQ(ResolveDpi(o, 120), 120);
  setenv("ORVINELLE_DPI", "192", 1);
  EXPECT_EQ(ResolveDpi(o, 120), 192);
  o.dpi = 144;
  EXPECT_EQ(ResolveDpi(o, 120), 144);
  unsetenv("ORVINELLE_DPI");
  int w = 0, h = 0;
  // With no size given, 240x320 is scaled by dpi / 96: 192 doubles it to 480x640, and 144 gives
  // 360x480.
  ResolveScreen(o, 192, w, h);
  EXPECT_EQ(w, 480);
  EXPECT_EQ(h, 640);
  ResolveScreen(o, 144, w, h);
  EXPECT_EQ(w, 360);
  EXPECT_EQ(h, 480);
  // A given size is returned as it stands, whatever the dpi.
  o.screenWidth = 320;
  o.screenHeight = 240;
  ResolveScreen(o, 192, w, h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  o.home = "/x";
  EXPECT_EQ(ResolveHome(o), "/x");
}

// A window given without a dpi takes the largest whole scale of the layout
// it holds, upright or on its side; a given dpi or ORVINELLE_DPI still rules.
TEST(Options, AGivenWindowTakesTheWholeScaleItHolds) {
  unsetenv("ORVINELLE_DPI");
  // The dpi is 96 times the whole scale. 1000x960 holds three layouts either way, so 288;
  // 4096x4096 would hold twelve but stops at 960; 200x200 holds none and still gets 96. The
  // display's dpi has no say here.
  struct Case {
    int width, height, displayDpi, dpi;
  } const cases[] = {
      {240, 320, 0, 96},   {480, 640, 96, 192}, {480, 640, 0, 192},  {640, 480, 96, 192}, {479, 640, 96, 96},
      {480, 639, 96, 96},  {720, 960, 96, 288}, {1000, 960, 96, 288}, {200, 200, 192, 96}, {4096, 4096, 0, 960},
      {320, 240, 192, 96},
  };
  for (const Case& c : cases) {
    Options o;
    o.screenWidth = c.width;
    o.screenHeight = c.height;
    EXPECT_EQ(ResolveDpi(o, c.displayDpi), c.dpi) << c.width << "x" << c.height;
  }
  Options given;
  given.screenWidth = 480;
  given.screenHeight = 640;
  given.dpi = 96;
  EXPECT_EQ(ResolveDpi(given, 0), 96);
  // Zero means not given, so the variable's 144 applies, ahead of the 192 this window would yield.
  given.dpi = 0;
  setenv("ORVINELLE_DPI", "144", 1);
  EXPECT_EQ(ResolveDpi(given, 0), 144);
  unsetenv("ORVINELLE_DPI");
}

TEST(Options, HomeIsTheGivenFolder) {
  Options o;
  o.home = "/x";
  EXPECT_EQ(ResolveHome(o), "/x");
}

TEST(Clock, CalendarArithmeticCrossesMonthsAndLeapDays) {
  // Day counts of the Gregorian calendar: 1970-01-01 is day 0, 2000-01-01 day 10957.
  EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
  // 30 years of 365 days are 10950, plus the 7 leap days from 1972 to 1996.
  EXPECT_EQ(DaysFromCivil(2000, 1, 1), 10957);
  // Days before 1970 count down from zero.
  EXPECT_EQ(DaysFromCivil(1969, 12, 31), -1);
  struct Case {
    DateTime from;
    int64_t seconds;
    DateTime to;
  };
  const Case cases[] = {
      {{2000, 2, 28, 12, 0, 0}, 86400, {2000, 2, 29, 12, 0, 0}},     // 2000 is a leap year
      {{1900, 2, 28, 12, 0, 0}, 86400, {1900, 3, 1, 12, 0, 0}},      // 1900 is not
      {{2007, 12, 31, 23, 59, 59}, 1, {2008, 1, 1, 0, 0, 0}},
      {{2008, 1, 1, 0, 0, 0}, -1, {2007, 12, 31, 23, 59, 59}},
      {{2007, 3, 26, 21, 0, 0}, 600, {2007, 3, 26, 21, 10, 0}},
      {{1969, 12, 31, 23, 0, 0}, 7200, {1970, 1, 1, 1, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(AddSeconds(c.from, c.seconds), c.to) << c.seconds;
  FakeClock clock({2007, 3, 26, 21, 0, 0});
  // Sleep takes milliseconds: 90.5 seconds move the clock to 21:01:30, the half second not showing
  // in a DateTime.
  clock.Sleep(90'500);
  EXPECT_EQ(clock.LocalTime(), (DateTime{2007, 3, 26, 21, 1, 30}));
}

}  // namespace
}  // namespace plat
