// The program's and the user's folders, names, listing and whole-file writes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/files.h"
#include "platform/core/options.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

// A fresh folder for one test, removed afterwards.
struct TempFolder {
  TempFolder() {
    path = fs::path(testing::TempDir()) / ("orv_files_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, ec);
    fs::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  void Put(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }
  fs::path path;
};

TEST(Files, RelativePathsMapToTheProgramOrTheUserFolder) {
  SetProgramFolder("/opt/orv");
  SetUserFolder("/home/u/.local/share/orvinelle");
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"data\\orvinelle_stars.ppc", "/opt/orv/data/orvinelle_stars.ppc"},
      {"fonts\\ZIDUVIR_.ttf", "/opt/orv/fonts/ZIDUVIR_.ttf"},
      {"userlists\\m31.lst", "/home/u/.local/share/orvinelle/userlists/m31.lst"},
      {"UserLogs\\Moon.log", "/home/u/.local/share/orvinelle/UserLogs/Moon.log"},
      {"usercatalogs\\", "/home/u/.local/share/orvinelle/usercatalogs/"},
      {"shots\\a.jpg", "/home/u/.local/share/orvinelle/shots/a.jpg"},
      {"last_list.lst", "/home/u/.local/share/orvinelle/last_list.lst"},
      {"userlists", "/opt/orv/userlists"},  // a file of that name, not the folder
      {"..\\etc\\passwd", ""},
      {"userlists\\..\\..\\x", ""},
      {"/etc/passwd", ""},
      {"\\etc\\passwd", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MapPath(c.in), c.out) << c.in;
  SetProgramFolder("");
  SetUserFolder("");
  EXPECT_EQ(ProgramFolderPath(), ProgramFolder());
  EXPECT_EQ(UserFolderPath(), ResolveHome(Options{}) + "/");
}

TEST(Files, NamesFromDataOrTheUserAreRefusedWhenTheyCouldLeaveTheFolder) {
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {{"M31.lst", true},   {"My list 2.lst", true}, {"", false},         {"..", false},
               {"a..b", false},     {"../x", false},        {"a/b", false},      {"a\\b", false},
               {"/etc", false},     {"tab\there", false},   {".hidden", true},   {"\xCE\xB1 Lyr", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsSafeFileName(c.name), c.safe) << c.name;
    EXPECT_EQ(JoinName("/f", c.name).empty(), !c.safe) << c.name;
  }
  EXPECT_EQ(JoinName("/f", "a.lst"), "/f/a.lst");
  EXPECT_EQ(JoinName("/f/", "a.lst"), "/f/a.lst");
}

TEST(Files, WildcardsMatchLikeTheHandheldsFolderSearch) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {{"*.lst", "m31.lst", true},   {"*.lst", "M31.LST", true},  {"*.lst", "m31.lst.bak", false},
               {"*.txt", "txt", false},      {"*", "", true},             {"*", "anything", true},
               {"a?c", "abc", true},         {"a?c", "ac", false},        {"*a*b", "xxaxxb", true},
               {"*a*b", "xxaxxbx", false},   {"logs_*.txt", "logs_3.txt", true}, {"", "", true}};
  for (const Case& c : cases) EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(Files, ListingCreatingAndDeleting) {
  TempFolder t;
  const std::string lists = t / "userlists";
  EXPECT_TRUE(ListFolder(lists, "*.lst").empty());  // missing folder
  ASSERT_TRUE(CreateFolder(lists + "/deep/er"));
  EXPECT_TRUE(CreateFolder(lists));  // already there
  t.Put("userlists/a.lst", "a");
  t.Put("userlists/B.LST", "b");
  t.Put("userlists/c.txt", "c");
  ASSERT_TRUE(CreateFolder(lists + "/d.lst"));
  EXPECT_EQ(ListFolder(lists, "*.lst"), (std::vector<std::string>{"B.LST", "a.lst"}));
  EXPECT_EQ(ListFolder(lists, "*", true), (std::vector<std::string>{"d.lst", "deep"}));
  EXPECT_TRUE(FileExists(lists + "/a.lst"));
  EXPECT_TRUE(DeleteFile(lists + "/a.lst"));
  EXPECT_FALSE(DeleteFile(lists + "/a.lst"));
  EXPECT_FALSE(DeleteFile(lists + "/deep"));  // not a file
  EXPECT_FALSE(DeleteFolder(lists + "/deep"));  // not empty
  EXPECT_TRUE(DeleteFolder(lists + "/deep/er"));
  EXPECT_EQ(ListFolder(lists, "*"), (std::vector<std::string>{"B.LST", "c.txt"}));
}

TEST(Files, WholeWritesReplaceTheFileAndReadBack) {
  TempFolder t;
  const std::string f = t / "settings.dat";
  ASSERT_TRUE(WriteWholeFile(f, "first"));
  ::chmod(f.c_str(), 0640);
  ASSERT_TRUE(WriteWholeFile(f, std::string("second\0binary", 13)));
  EXPECT_EQ(ReadWholeFile(f), std::string("second\0binary", 13));
  struct stat st {};
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the old file's permissions stay
  EXPECT_EQ(ReadWholeFile(f, 5), std::nullopt);  // longer than the limit
  EXPECT_EQ(ReadWholeFile(t / "missing"), std::nullopt);
  EXPECT_EQ(ListFolder(t.path.string(), "*"), std::vector<std::string>{"settings.dat"});  // no temporary left
}

// A full disk: the file size limit makes every write past 16 bytes fail.
TEST(Files, AFailedWriteKeepsTheOldFile) {
  TempFolder t;
  const std::string f = t / "list.lst";
  ASSERT_TRUE(WriteWholeFile(f, "old content"));
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto previous = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool ok = WriteWholeFile(f, std::string(4096, 'n'), &error);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, previous);
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("list.lst"), std::string::npos) << error;
  EXPECT_EQ(ReadWholeFile(f), "old content");
  EXPECT_EQ(ListFolder(t.path.string(), "*"), std::vector<std::string>{"list.lst"});

  // A folder that does not exist, and (for a user other than root) one that cannot be written.
  EXPECT_FALSE(WriteWholeFile(t / "nowhere/x.lst", "x", &error));
  if (::geteuid() != 0) {
    ::chmod(t.path.c_str(), 0555);
    EXPECT_FALSE(WriteWholeFile(f, "new", &error));
    ::chmod(t.path.c_str(), 0755);
    EXPECT_EQ(ReadWholeFile(f), "old content");
  }
}

}  // namespace
