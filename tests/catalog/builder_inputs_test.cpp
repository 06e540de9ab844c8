// The builder run on a file of the user's that is none: a named pipe, a link
// to /dev/zero, a sparse file of 2 GB, a folder, given as element sets,
// descriptions, eyepieces or a part of the Tycho-2 catalogue. Each is
// refused at once, named with what it is, and nothing is written.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tests/support/odd_files.h"

namespace builder_inputs_test {

namespace fs = std::filesystem;

struct BuilderRun {
  int status = -1;
  std::string errors;
};

BuilderRun RunBuilder(const fs::path& folder, const std::string& args) {
  const fs::path log = folder / "stderr.txt";
  const std::string command = std::string(ORV_BUILD_DIR) + "/tools/ppcbuild/ppcbuild " + args + " >/dev/null 2>" +
                              log.string();
  const int status = std::system(command.c_str());
  std::ifstream in(log);
  BuilderRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
  fs::remove(log);
  return r;
}

TEST(BuilderInputs, AFileThatIsNoneIsRefusedByWhatItIs) {
  // A read that waited (a pipe without a writer) or took a file whole (2 GB)
  // would pass this.
  Deadline deadline(120);
  const fs::path folder = fs::path(testing::TempDir()) / ("orv_builder_inputs_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "out");
  const struct {
    const char* name;
    std::function<bool(const std::string&)> make;
    const char* is;
  } inputs[] = {
      {"pipe", [](const std::string& p) { return MakeFifo(p); }, "is a named pipe"},
      {"zero", [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; },
       "is a character device"},
      {"sparse", [](const std::string& p) { return MakeSparseFile(p, off_t(2) << 30); }, "is 2048 MB"},
      {"folder", [](const std::string& p) { return fs::create_directory(p); }, "is a folder"},
  };
  const std::string out = " --out " + (folder / "out").string();
  // Sources that are not there: the user's file is looked at before them.
  const std::string packages = " --debian " + (folder / "none").string() + " --npm " + (folder / "none").string();
  for (const auto& input : inputs) {
    const std::string path = (folder / input.name).string();
    ASSERT_TRUE(input.make(path)) << input.name;
    // The Tycho-2 catalogue with one part that is none.
    const fs::path tycho = folder / (std::string("tycho_") + input.name);
    fs::create_directories(tycho);
    for (int part = 0; part < 20; ++part) {
      char name[16];
      std::snprintf(name, sizeof name, "tyc2.dat.%02d", part);
      if (part == 7)
        fs::create_symlink(path, tycho / (std::string(name) + ".gz"));
      else
        std::ofstream(tycho / name) << "\n";
    }
    const std::string part7 = (tycho / "tyc2.dat.07.gz").string();
    const struct {
      std::string args, named;
    } runs[] = {
        {packages + " --tle " + path, path + " " + input.is + (input.name == std::string("sparse")
                                          ? ", larger than an element-set file can be (64 MB at most)"
                                          : ", not an element-set file")},
        {" --descriptions " + path, path + " " + input.is},
        {packages + " --eyepieces " + path, path + " " + input.is},
        {" --tycho2 " + tycho.string(), part7 + " " + input.is},
    };
    for (const auto& run : runs) {
      SCOPED_TRACE(run.args);
      const BuilderRun r = RunBuilder(folder, run.args + out);
      EXPECT_EQ(r.status, 1) << r.errors;
      EXPECT_EQ(r.errors.rfind("ppcbuild: " + run.named, 0), 0u) << r.errors;
      EXPECT_TRUE(fs::is_empty(folder / "out"));
    }
  }
  fs::remove_all(folder);
}

}  // namespace builder_inputs_test
