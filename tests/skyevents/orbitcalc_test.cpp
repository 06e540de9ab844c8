// orbitcalc on the fixture comet file: Meeus's Encke row, the model, and the
// damaged record's row.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/skyevents/orbit_fixture.h"

namespace {

struct OrbitcalcRun {
  int status = -1;
  std::string out;
};

// Writes the fixture file into a folder of its own, runs the tool through the shell and returns
// its exit status with standard output and errors together.
OrbitcalcRun Orbitcalc(const std::string& arguments) {
  // The test's name keeps tests apart. Runs within one test share the folder, and each overwrites
  // out.txt.
  const std::string dir =
      ::testing::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_orbit";
  std::filesystem::create_directories(dir + "/data");
  // EXPECT, because a fatal ASSERT can't be used in a function that returns a value.
  EXPECT_TRUE(WriteOrbitFixtureFile(dir + "/data/orvinelle_comet.ppc"));
  const std::string command = std::string(ORV_BUILD_DIR) + "/tools/orbitcalc/orbitcalc " + arguments +
                              " --folder " + dir + " >" + dir + "/out.txt 2>&1";
  OrbitcalcRun run;
  const int status = std::system(command.c_str());
  // A run that did not exit normally gives -1, which no test expects.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(dir + "/out.txt");
  std::stringstream s;
  s << in.rdbuf();
  run.out = s.str();
  return run;
}

TEST(Orbitcalc, EnckeRowIsMeeusPlacePrecessedTo1990) {
  const OrbitcalcRun run = Orbitcalc("Encke --from 1990-10-06 --rows 2 --model");
  ASSERT_EQ(run.status, 0) << run.out;
  // 158.43404 deg = 10h33m44s, +19.20635 deg = +19 deg 12' 23", in the
  // program's default format cut by three characters; Delta 0.824 AU.
  EXPECT_NE(run.out.find("10/06/90"), std::string::npos) << run.out;
  // The spaces on both sides show that the seconds are cut off: 33m44s stays 33 and is not rounded
  // to 34.
  EXPECT_NE(run.out.find(" 10h33 "), std::string::npos) << run.out;
  // The tool prints the degree sign in UTF-8. The literal is split because the digits 12 would
  // otherwise be read as part of the hex escape.
  EXPECT_NE(run.out.find(" 19\xC2\xB0" "12 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("0.824"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Saturn"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Earth (AU): 0.82"), std::string::npos) << run.out;
}

TEST(Orbitcalc, DamagedRecordShowsDashesAndUnknownNamesFail) {
  const OrbitcalcRun broken = Orbitcalc("8 --from 2024-01-01 --rows 1 --model");
  // A record without a place is still a successful run; the dashes and the model's words report
  // it.
  ASSERT_EQ(broken.status, 0) << broken.out;
  EXPECT_NE(broken.out.find("--"), std::string::npos) << broken.out;
  EXPECT_NE(broken.out.find("comet: not placed"), std::string::npos) << broken.out;
  EXPECT_EQ(Orbitcalc("Nothing --from 2024-01-01").status, 1);
  // A missing start date gives 2, distinct from the 1 of an unknown name.
  EXPECT_EQ(Orbitcalc("Encke").status, 2);
}

}  // namespace
