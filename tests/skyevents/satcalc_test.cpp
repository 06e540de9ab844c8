// satcalc on element-set files: damaged sets are named and skipped, the rest
// is computed.
#include <vector>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/skyevents/fixture_sets.h"
#include "skyevents/satellite_passes.h"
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

// The Molniya-like set from 48 N, 77 W: two long passes a day, each with
// its own AOS, middle and LOS (once one pass ran from one AOS to the next
// pass's LOS, its middle 52 degrees below the horizon). Against the sgp4
// table: as many passes, each AOS within two minutes, every middle up.
TEST(Satcalc, PassesOfAMolniyaOrbit) {
  ReferenceTable table("satellite_passes_long.csv");
  std::vector<double> aos;
  for (const auto& row : table)
    if (row.text("set") == "molniya_like.tle" && row.text("site") == "maryland48") aos.push_back(row("aos_jd"));
  ASSERT_EQ(aos.size(), 6u);
  const ToolRun run = Satcalc("passes " + std::string(ORV_TEST_DATA) +
                              "/molniya_like.tle --site 48,77,0 --from 2024-04-09T12:00 --days 3");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("6 passes"), std::string::npos) << run.out;
  std::istringstream lines(run.out);
  std::string line;
  size_t row = 0;
  while (std::getline(lines, line)) {
    int y, mo, d, h, mi, s, y2, mo2, d2, h2, mi2, s2;
    double az, az2, el;
    if (std::sscanf(line.c_str(), "%d-%d-%d %d:%d:%d %lf %d-%d-%d %d:%d:%d %lf %lf", &y, &mo, &d, &h, &mi, &s, &az,
                    &y2, &mo2, &d2, &h2, &mi2, &s2, &az2, &el) != 15)
      continue;
    ASSERT_LT(row, aos.size()) << run.out;
    // Julian date of the printed AOS (April 2024: JD 2460401.5 is 1 April 0 h).
    const double jd = 2460401.5 + (d - 1) + (h * 3600 + mi * 60 + s) / 86400.0;
    EXPECT_EQ(mo, 4);
    EXPECT_NEAR(jd, aos[row], 120.0 / 86400) << line;
    EXPECT_GT(el, 0.0) << line;
    ++row;
  }
  EXPECT_EQ(row, aos.size()) << run.out;
}

// A geostationary set keeps station: at Paris it stands 29 degrees up all
// the time, at Sydney 60 degrees down (skyfield + SGP4,
// satellite_pass_lists.csv). The tool says what the Satellites form says,
// never that no pass is possible where the satellite is always up.
TEST(Satcalc, PassesOfAStationKeeperSayWhereItStands) {
  const ReferenceTable table("satellite_pass_lists.csv");
  int compared = 0;
  for (const auto& row : table) {
    if (row.text("set") != "geostationary_dec2026.tle") continue;
    SCOPED_TRACE(row.text("site"));
    char site[96];
    std::snprintf(site, sizeof site, "%.4f,%.4f,0", row("lat_deg"), -row("lon_east_deg"));
    const ToolRun run = Satcalc("passes " + std::string(ORV_TEST_DATA) + "/geostationary_dec2026.tle --site " + site +
                                " --from 2026-12-16T00:00 --days 3");
    ASSERT_EQ(run.status, 0) << run.err;
    const bool up = row("min_el_deg") > 0;
    EXPECT_NE(run.out.find(up ? kAlwaysAboveWords : kNotVisibleWords), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(up ? kNotVisibleWords : kAlwaysAboveWords), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("no pass possible"), std::string::npos) << run.out;
    ++compared;
  }
  EXPECT_EQ(compared, 2);
}

}  // namespace
