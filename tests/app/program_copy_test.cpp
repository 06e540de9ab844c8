// The built program carries everything it reads at run time beside itself:
// a copy of the build folder runs, with the source tree out of reach, to the
// same screens as the build's own program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/script_run.h"

namespace fs = std::filesystem;

namespace {

class ProgramCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "hiding the source tree needs root (a mount namespace)";
    if (std::system("command -v unshare >/dev/null 2>&1") != 0) GTEST_SKIP() << "no unshare";
    if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
    root_ = fs::temp_directory_path() / ("orv_program_copy_" + std::to_string(::getpid()));
    const std::string source = fs::weakly_canonical(ORV_SOURCE_DIR).string() + "/";
    if ((fs::weakly_canonical(root_).string() + "/").rfind(source, 0) == 0)
      GTEST_SKIP() << "the temporary folder lies in the source tree";
    fs::remove_all(root_);
    fs::create_directories(root_ / "copy");
    const fs::path build(ORV_BUILD_DIR);
    std::string items = "'" + (build / "orvinelle").string() + "'";
    for (const char* beside : {"data", "resources", "bitmaps", "img", "fonts"})
      if (fs::exists(build / beside)) items += " '" + (build / beside).string() + "'";
    ASSERT_EQ(std::system(("cp -a " + items + " '" + (root_ / "copy").string() + "/'").c_str()), 0);
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }

  // Runs `program` headless to a screenshot of the main menu; its standard
  // error. With hideSource the run sees an empty folder at the source tree.
  std::string Shot(const fs::path& program, bool hideSource, const std::string& screen, const fs::path& png) {
    const fs::path home = root_ / "home", script = root_ / "script", errors = root_ / "errors";
    fs::remove_all(home);
    fs::create_directories(home);
    std::ofstream(script) << "screenshot " << png.string() << "\nquit\n";
    const std::string run = "'" + program.string() + "' --headless --home '" + home.string() +
                            "' --clock 2026-12-15T21:30:00 --screen " + screen + " --script '" + script.string() + "'";
    const std::string command =
        hideSource ? "unshare --mount sh -c 'mount --make-rprivate / && mount -t tmpfs -o size=64k,mode=000 none \"$0\"" +
                         std::string(" && exec \"$@\"' '") + ORV_SOURCE_DIR + "' " + run
                   : run;
    EXPECT_EQ(std::system(("TZ=UTC0 " + command + " 2>'" + errors.string() + "'").c_str()), 0) << command;
    return BytesOf(errors);
  }

  fs::path root_;
};

TEST_F(ProgramCopyTest, ACopyOfTheBuildDrawsEveryPictureWithoutTheSourceTree) {
  for (const char* screen : {"240x320", "480x640"}) {
    SCOPED_TRACE(screen);
    const fs::path built = root_ / (std::string("built_") + screen + ".png");
    const fs::path copied = root_ / (std::string("copied_") + screen + ".png");
    EXPECT_EQ(Shot(fs::path(ORV_BUILD_DIR) / "orvinelle", false, screen, built), "");
    EXPECT_EQ(Shot(root_ / "copy" / "orvinelle", true, screen, copied), "");
    const std::string picture = BytesOf(built);
    ASSERT_FALSE(picture.empty());
    EXPECT_TRUE(picture == BytesOf(copied)) << "the copy drew another main menu";
  }
}

}  // namespace
