// The list kept between runs, seen from the running program: a damaged
// last_list.lst does not stop the start and is kept aside, never overwritten,
// and an older copy kept aside stays too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "catalog/selection_list.h"
#include "tests/app/app_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(AppTest, DamagedKeptListIsPutAsideAndTheProgramRuns) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string negative(68, '\0');
  negative[64] = negative[65] = negative[66] = negative[67] = '\xff';  // count -1
  const Case cases[] = {{"short header", "xx"}, {"negative count", negative},
                        {"entries cut short", std::string(68, '\0').replace(64, 1, "\x05") + std::string(100, 'a')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgramState();
    fs::remove_all(home_);
    WriteCatalogues(home_ / "program");
    fs::create_directories(home_ / "userlists");
    std::ofstream(home_ / "userlists" / "last_list.lst.bad", std::ios::binary) << "an older damaged list";
    std::ofstream(home_ / "userlists" / "last_list.lst", std::ios::binary) << c.bytes;
    StartQuietly();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(SelectionList.entryCount, 0);
    EXPECT_EQ(Quit(), 0);
    // Beside the older copy, which stays.
    EXPECT_EQ(ReadAll(home_ / "userlists" / "last_list.lst.bad"), "an older damaged list");
    EXPECT_EQ(ReadAll(home_ / "userlists" / "last_list.lst.bad2"), c.bytes);
    EXPECT_FALSE(fs::exists(home_ / "userlists" / "last_list.lst"));  // an empty list writes no file
  }
}

}  // namespace
