// The main menu's user-objects button on a user folder whose catalogue
// (usercatalogs/orvinelle_user_catalog.pdb, the one every start takes) cannot
// be read: each press gives one box naming the file and why, and the list
// stays as it was. "No personal object found." is for a folder without one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "catalog/selection_list.h"
#include "resources/ids.h"
#include "tests/app/app_fixture.h"
#include "tests/support/odd_files.h"

namespace user_catalogue_faults_test {

namespace fs = std::filesystem;

using UserCatalogueFaults = AppTest;

TEST_F(UserCatalogueFaults, TheButtonNamesTheFileAndWhyAtEachPress) {
  const struct {
    const char* what;
    std::function<bool(const fs::path&)> make;
    const char* why;
  } cases[] = {
      {"a named pipe", [](const fs::path& p) { return MakeFifo(p.string()); }, "a named pipe, not a regular file"},
      {"a link to /dev/zero",
       [](const fs::path& p) { return ::symlink("/dev/zero", p.c_str()) == 0; },
       "a character device, not a regular file"},
      // Read whole it would take 2 GB of memory; it is refused by its size.
      {"a sparse file of 2 GB", [](const fs::path& p) { return MakeSparseFile(p.string(), off_t(2) << 30); },
       "2 GB, larger than 16 MB"},
      {"a folder", [](const fs::path& p) { return fs::create_directory(p); }, "a folder, not a regular file"},
      // The user's file gone from where the link leads, at its name or on
      // its way (usercatalogs itself, a drive not mounted): said, naming the
      // link and its target, not taken for no catalogue.
      {"a link that leads nowhere",
       [](const fs::path& p) { return ::symlink("/nonexistent/garden.txt", p.c_str()) == 0; },
       "%s is a symbolic link to /nonexistent/garden.txt, which does not exist"},
      {"a link on the way that leads nowhere",
       [](const fs::path& p) {
         fs::remove_all(p.parent_path());
         return ::symlink("/nonexistent/catalogues", p.parent_path().c_str()) == 0;
       },
       "%s is a symbolic link to /nonexistent/catalogues, which does not exist"},
  };
  const fs::path file = home_ / "usercatalogs" / "orvinelle_user_catalog.pdb";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(file.parent_path());
    fs::remove_all(file);
    ASSERT_TRUE(c.make(file));
    StartQuietly();
    ASSERT_FALSE(HasFatalFailure());
    const int32_t listed = SelectionList.entryCount;
    AnswerRealBoxes();
    for (int press = 1; press <= 2; ++press) {
      SCOPED_TRACE("press " + std::to_string(press));
      boxes_.clear();
      Tap(kCtlMainMenuUserObjects);
      ASSERT_EQ(boxes_.size(), 1u);
      EXPECT_EQ(boxes_[0].text1, "Can't read the user catalogue:");
      // Said of the link itself where one leads nowhere.
      std::string said = c.why;
      if (const size_t at = said.find("%s"); at != std::string::npos)
        said.replace(at, 2, (said.find("/catalogues") != std::string::npos ? file.parent_path() : file).string());
      else
        said = file.string() + ": " + said;
      EXPECT_EQ(boxes_[0].text2, said + ".");
    }
    EXPECT_EQ(Title(), "Orvinelle Menu");
    EXPECT_EQ(SelectionList.entryCount, listed);
    EXPECT_EQ(Quit(), 0);
    fs::remove_all(file);
    if (fs::is_symlink(file.parent_path())) fs::remove(file.parent_path());
  }
}

}  // namespace user_catalogue_faults_test
