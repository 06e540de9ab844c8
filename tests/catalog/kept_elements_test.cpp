// The builder's --tle keeps the user's element sets beside the satellite
// file, where scripts/build-data.sh builds from them on every later run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/ppcbuild/kept_elements.h"

namespace kept_elements_test {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(KeptElements, TheUsersSetsAreKeptWholeAndAKeptCopyIsLeftAsItIs) {
  const fs::path folder = fs::path(testing::TempDir()) / ("orv_kept_elements_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "out");
  const fs::path kept = folder / "out" / ppc::kKeptElementsName;
  const std::string first = "ISS (ZARYA)\n1 25544U 98067A\n2 25544  51.6424\n", second = "HST\n1 20580U\n2 20580\n";
  const struct {
    const char* what;
    fs::path given;
    std::string bytes;  // written to the file given first (none: the kept copy as it is)
    std::string keptAfter;
    bool logged;
  } cases[] = {
      {"a first file", folder / "visual.txt", first, first, true},
      {"newer sets replace the kept ones", folder / "newer.txt", second, second, true},
      {"the kept copy itself", kept, "", second, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.bytes.empty()) std::ofstream(c.given, std::ios::binary) << c.bytes;
    std::string log, error;
    ASSERT_TRUE(ppc::KeepElementSets(c.given.string(), (folder / "out").string(), log, error)) << error;
    EXPECT_EQ(Bytes(kept), c.keptAfter);
    EXPECT_EQ(log.find(kept.string()) != std::string::npos, c.logged) << log;
    // Nothing else is left in the folder: the temporary was renamed.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "out"), fs::directory_iterator()), 1);
  }
  // A folder it cannot write to: false, and the reason.
  std::string log, error;
  EXPECT_FALSE(ppc::KeepElementSets((folder / "visual.txt").string(), (folder / "none").string(), log, error));
  EXPECT_NE(error.find(ppc::kKeptElementsName), std::string::npos) << error;
  fs::remove_all(folder);
}

}  // namespace kept_elements_test
