// The list kept between runs, seen from the running program: a damaged
// last_list.lst does not stop the start and is kept aside, never overwritten,
// and an older copy kept aside stays too. A link in its place stays a link.
// The list's memo export takes a free name, never one held by anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "catalog/list_files.h"
#include "catalog/memo.h"
#include "catalog/selection_list.h"
#include "compute/calendar.h"
#include "resources/ids.h"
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

constexpr char kTwoLines[] =
    "NGC;7000;North America;GALXY;Sb;20:59:00;+44:20:00;4.0;120;100;0\n"
    "NGC;891;Edge-on;GALXY;Sb;02:22:33;+42:20:57;9.9;13;3;22\n";

// Tonight's list emptied while last_list.lst is a link to a list elsewhere:
// the exit says nothing and ends with 0, the link stays, what it points at
// holds an empty list, and the next start has the list empty.
TEST_F(AppTest, EmptyingTheKeptListThroughALinkKeepsTheLinkAndStaysEmpty) {
  ResetProgramState();
  fs::remove_all(home_);
  WriteCatalogues(home_ / "program");
  StartQuietly();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(ImportListText(kTwoLines), 1);
  ASSERT_EQ(Quit(), 0);
  const fs::path kept = home_ / "userlists" / "last_list.lst", elsewhere = home_ / "elsewhere" / "tonight.lst";
  fs::create_directories(elsewhere.parent_path());
  fs::rename(kept, elsewhere);
  fs::create_symlink("../elsewhere/tonight.lst", kept);

  StartQuietly();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(SelectionList.entryCount, 2);
  SelectionList.entryCount = 0;  // the user emptied tonight's list
  SelectionList.shownCount = 0;
  EXPECT_EQ(Quit(), 0);
  for (const auto& m : info_->messages()) ADD_FAILURE() << m.text1 << " " << m.text2;
  ASSERT_TRUE(fs::is_symlink(kept));
  EXPECT_EQ(fs::read_symlink(kept), "../elsewhere/tonight.lst");

  StartQuietly();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(SelectionList.entryCount, 0);
  EXPECT_EQ(Quit(), 0);
  EXPECT_TRUE(fs::is_symlink(kept));
}

// Export List to Memo onto a name that a folder or a dangling link holds:
// the folder and the link stay as they were, nothing is written where the
// link points, and the memo takes the next free name, which its box names.
TEST_F(AppTest, MemoExportPassesOverNamesTakenByAFolderOrADanglingLink) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& taken)> take;
  } cases[] = {
      {"a folder", [](const fs::path& taken) { fs::create_directories(taken / "inside"); }},
      {"a dangling link", [&](const fs::path& taken) { fs::create_symlink(home_ / "outside.txt", taken); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProgramState();
    fs::remove_all(home_);
    WriteCatalogues(home_ / "program");
    StartQuietly();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(ImportListText(kTwoLines), 1);
    const fs::path lists = home_ / "userlists";
    fs::create_directories(lists);
    char first[40];
    std::snprintf(first, sizeof first, "%04d%02d%02d_orvimemo_%02d%02d.txt", CurrentYear, CurrentMonth, CurrentDay,
                  CurrentHour, CurrentMinute);
    const fs::path taken = lists / first;
    c.take(taken);
    info_->clear();
    Command(kCmdExportMemo);
    Settle();
    ASSERT_FALSE(info_->messages().empty());
    EXPECT_EQ(info_->messages().back().text1, "2 Objects exported.\n") << info_->messages().back().text2;
    const fs::path second = lists / (std::string(first, std::strlen(first) - 4) + "_2.txt");
    // The box names the file the memo went to.
    EXPECT_EQ(info_->messages().back().text2, "In " + second.string());
    const std::string memo = ReadAll(second);
    EXPECT_EQ(std::count(memo.begin(), memo.end(), '\n'), 2) << memo;
    EXPECT_FALSE(fs::exists(home_ / "outside.txt"));
    EXPECT_TRUE(fs::exists(fs::symlink_status(taken)));
    EXPECT_EQ(Quit(), 0);
  }
}

}  // namespace
