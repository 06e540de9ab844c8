// satcalc on element-set files: damaged sets are named and skipped, the rest
// is computed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/skyevents/fixture_sets.h"
#include "tests/support/reference_table.h"

namespace {

const std::string kSatcalc = std::string(ORV_BUILD_DIR) + "/tools/satcalc/satcalc";

struct ToolRun {
  int status = -1;
  std::string out, err;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Output files named after the running test: ctest runs tests side by side.
ToolRun Satcalc(const std::string& arguments) {
  const std::string dir =
      ::testing::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_";
  const std::string command = kSatcalc + " " + arguments + " >" + dir + "satcalc.out 2>" + dir + "satcalc.err";
  ToolRun run;
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadAll(dir + "satcalc.out");
  run.err = ReadAll(dir + "satcalc.err");
  return run;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(Satcalc, DamagedSetsAreNamedAndSkipped) {
  const FixtureSet iss = ReadFixture("iss_like.tle");
  const std::string path = ::testing::TempDir() + "satcalc_mixed.tle";
  {
    std::ofstream out(path);
    out << "GOOD\n" << iss.line1 << "\n" << iss.line2 << "\n";
    out << "LETTER\n" << iss.line1 << "\n" << iss.line2.substr(0, 55) << "O" << iss.line2.substr(56) << "\n";
    out << "SHORT\n" << iss.line1.substr(0, 50) << "\n" << iss.line2 << "\n";
  }
  const ToolRun run = Satcalc("sgp " + path + " 0 90");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(Count(run.out, "GOOD"), 1) << run.out;
  EXPECT_EQ(Count(run.out, "LETTER") + Count(run.out, "SHORT"), 0) << run.out;
  EXPECT_NE(run.err.find("Damaged element set: LETTER (line 2: the mean motion holds 'O')"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("Damaged element set: SHORT (line 1 is shorter than 61 characters)"), std::string::npos)
      << run.err;
  EXPECT_EQ(Count(run.err, "Damaged element set"), 2);

  // Nothing usable: a plain failure.
  const std::string bad = ::testing::TempDir() + "satcalc_bad.tle";
  std::ofstream(bad) << "ONLY\n" << iss.line1.substr(0, 50) << "\n" << iss.line2 << "\n";
  EXPECT_EQ(Satcalc("sgp " + bad + " 0").status, 1);
}

TEST(Satcalc, PassesOfTheReferenceTable) {
  ReferenceTable table("satellite_passes.csv");
  int expected = 0;
  for (const auto& row : table) expected += row.text("set") == "iss_like.tle" && row.text("site") == "munich";
  const ToolRun run = Satcalc("passes " + std::string(ORV_TEST_DATA) +
                          "/iss_like.tle --site 48,-11,0 --from 2024-04-09T12:00 --days 2");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(std::to_string(expected) + " passes"), std::string::npos) << run.out;
  // The first pass: AOS 2460410.31277850 is 2024-04-09 19:30:24 UT.
  EXPECT_NE(run.out.find("2024-04-09 19:30:2"), std::string::npos) << run.out;
}

}  // namespace
