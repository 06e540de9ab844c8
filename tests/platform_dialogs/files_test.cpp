// The program's and the user's folders, names, listing and whole-file writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/named_file.h"
#include "platform/core/info.h"
#include "platform/core/options.h"
#include "tests/support/nobody.h"
#include "tests/support/odd_files.h"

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
  std::string operator/(const char* name) const { return (path / name).string(); }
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

// A held user folder moved, then deleted: the saves still reach it through
// its descriptor, but what the user is shown names it where it is now, or
// says it was deleted; a longer descriptor number is left alone.
TEST(Files, ShownPathsNameTheHeldFolderWhereItIsNow) {
  TempFolder t;
  const std::string home = t / "home", old = t / "home.old";
  fs::create_directories(fs::path(home) / "userlogs");
  SetUserFolder(home);
  const int fd = ::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  HoldUserFolder(fd);
  ::close(fd);
  std::vector<std::string> shown;
  const InfoSink before = SetInfoSink([&](std::string_view a, std::string_view b) {
    shown.push_back(std::string(a) + "|" + std::string(b));
  });
  auto show = [&] {
    shown.clear();
    const std::string note = MapPath("userlogs\\M1.log");
    ShowInfo("Fail to write log file. " + note + ": No such file or directory", "In " + note);
    return shown.empty() ? std::string() : shown[0];
  };
  EXPECT_EQ(show(), "Fail to write log file. " + home + "/userlogs/M1.log: No such file or directory|In " + home +
                        "/userlogs/M1.log");
  fs::rename(home, old);
  EXPECT_EQ(show(), "Fail to write log file. " + old + "/userlogs/M1.log: No such file or directory|In " + old +
                        "/userlogs/M1.log");
  const std::string through = UserFolderPath();
  EXPECT_EQ(ShownPaths(through.substr(0, through.size() - 1) + "1/x"), through.substr(0, through.size() - 1) + "1/x");
  fs::remove_all(old);
  EXPECT_EQ(show(), "Fail to write log file. " + home + " (deleted)/userlogs/M1.log: No such file or directory|In " +
                        home + " (deleted)/userlogs/M1.log");
  SetInfoSink(before);
  HoldUserFolder(-1);
  SetUserFolder("");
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

// A copy kept aside takes the first name nothing holds, past folders,
// dangling links and files alike, and never replaces one.
TEST(Files, KeptCopiesTakeAFreeNameAndReplaceNothing) {
  TempFolder t;
  t.Put("f.bad", "older");
  ASSERT_TRUE(CreateFolder(t / "f.bad2"));
  fs::create_symlink(t / "nowhere", t / "f.bad3");
  t.Put("f", "damaged");
  std::string aside, error;
  ASSERT_TRUE(MoveAside(t / "f", &aside, &error)) << error;
  EXPECT_EQ(aside, t / "f.bad4");
  std::ifstream in(aside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "damaged");
  EXPECT_FALSE(fs::exists(t / "f"));
  EXPECT_FALSE(fs::exists(t / "nowhere"));
  std::ifstream older(t / "f.bad");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "older");
  // Nothing there to keep: said, and nothing made.
  EXPECT_FALSE(MoveAside(t / "f", &aside, &error));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_FALSE(fs::exists(t / "f.bad5"));
}

// A new file never takes a name held by anything, and never follows a link.
TEST(Files, NewFilesNeverTakeAHeldName) {
  TempFolder t;
  ASSERT_TRUE(CreateFolder(t / "folder"));
  fs::create_symlink(t / "outside", t / "dangling");
  t.Put("file", "kept");
  for (const char* name : {"folder", "dangling", "file"}) {
    bool taken = false;
    std::string error;
    EXPECT_FALSE(WriteNewFile(t / name, "new", &taken, &error)) << name;
    EXPECT_TRUE(taken) << name;
    EXPECT_EQ(error, (t / name) + ": the name is taken");
  }
  EXPECT_FALSE(fs::exists(t / "outside"));
  bool taken = true;
  ASSERT_TRUE(WriteNewFile(t / "free", "new", &taken));
  EXPECT_FALSE(taken);
  std::ifstream in(t / "free");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
  // Only the files made here: no temporary file is left behind.
  size_t entries = 0;
  for (const auto& e : fs::directory_iterator(t.path)) entries += e.path().filename().string()[0] == '.';
  EXPECT_EQ(entries, 0u);
}

// A folder that can hold files is made when missing; one that cannot says why.
TEST(Files, FoldersThatCannotHoldFilesSayWhy) {
  TempFolder t;
  t.Put("file", "x");
  fs::create_symlink("gone", t.path / "dangling");
  const struct {
    std::string folder;
    bool usable, made;
    std::string reason;
  } cases[] = {
      {t / "new/deeper", true, true, ""},
      {t / "new", true, false, ""},
      {t / "file", false, false, "not a folder"},
      {t / "file/sub", false, false, "cannot make it: Not a directory"},
      {"/dev/null", false, false, "not a folder"},
      {t / "dangling/sub", false, false, t / "dangling" + " is a symbolic link to gone, which does not exist"},
  };
  for (const auto& c : cases) {
    const FolderCheck check = CheckFolderHoldsFiles(c.folder);
    EXPECT_EQ(check.usable, c.usable) << c.folder;
    EXPECT_EQ(check.made, c.made) << c.folder;
    EXPECT_EQ(check.reason, c.reason) << c.folder;
  }
  EXPECT_TRUE(fs::is_empty(t.path / "new" / "deeper"));  // the trial file went
  EXPECT_FALSE(fs::exists(t.path / "gone"));
}

// A file the exit replaces through a link whose target is missing (a drive
// not mounted) fails its place at the start, naming the link and its target;
// a link to a file that is there does not.
TEST(Files, FilesLinkedToNothingFailTheirPlace) {
  TempFolder t;
  const std::string home = t / "home";
  fs::create_directories(fs::path(home) / "userlists");
  t.Put("there.dat", "x");
  const std::string settings = home + "/orvinelle_settings.dat", list = home + "/userlists/last_list.lst";
  const struct {
    const char* what;
    std::string link, target;
    UserPlace failed;
  } cases[] = {
      {"the settings", settings, "/mnt/orv-not-mounted/settings.dat", UserPlace::kFolder},
      {"tonight's list", list, "/mnt/orv-not-mounted/last_list.lst", UserPlace::kLists},
      {"a relative link", list, "gone/last_list.lst", UserPlace::kLists},
  };
  for (const auto& c : cases) {
    fs::create_symlink(c.target, c.link);
    const FolderCheck check = CheckFolderHoldsFiles(home);
    const std::string said = c.link + " is a symbolic link to " + c.target + ", which does not exist";
    EXPECT_FALSE(check.usable) << c.what;
    EXPECT_EQ(check.reason, said) << c.what;
    for (size_t i = 0; i < kUserPlaces; ++i)
      EXPECT_EQ(check.places[i], static_cast<UserPlace>(i) == c.failed ? said : "") << c.what << ", place " << i;
    fs::remove(c.link);
  }
  fs::create_symlink(t / "there.dat", settings);
  EXPECT_TRUE(CheckFolderHoldsFiles(home).usable);
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

mode_t Umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

TEST(Files, WholeWritesReplaceTheFileAndReadBack) {
  TempFolder t;
  const std::string f = t / "settings.dat";
  ASSERT_TRUE(WriteWholeFile(f, "first"));
  ASSERT_TRUE(WriteWholeFile(f, std::string("second\0binary", 13)));
  EXPECT_EQ(ReadWholeFile(f), std::string("second\0binary", 13));
  EXPECT_EQ(ReadWholeFile(f, 5), std::nullopt);  // longer than the limit
  EXPECT_EQ(ReadWholeFile(t / "missing"), std::nullopt);
  EXPECT_EQ(ListFolder(t.path.string(), "*"), std::vector<std::string>{"settings.dat"});  // no temporary left
}

// The bytes written last written again, while the file still holds them, are
// left out (the file is not replaced); anything else is written: other
// bytes, or the same once the file was changed or removed meanwhile.
TEST(Files, AWholeWriteOfTheBytesWrittenLastIsLeftOut) {
  TempFolder t;
  const std::string f = t / "settings.dat";
  auto inode = [&] {
    struct stat st {};
    return ::stat(f.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
    const char* data;
    bool replaced;
  } cases[] = {
      {"the same bytes", [] {}, "first", false},
      {"other bytes", [] {}, "other", true},
      {"changed meanwhile", [&] { t.Put("settings.dat", "xxxxx"); }, "first", true},
      {"removed meanwhile", [&] { fs::remove(f); }, "first", true},
  };
  for (const Case& c : cases) {
    fs::remove(f);
    ASSERT_TRUE(WriteWholeFile(f, "first")) << c.what;
    c.meanwhile();
    const ino_t before = inode();
    ASSERT_TRUE(WriteWholeFile(f, c.data)) << c.what;
    EXPECT_EQ(ReadWholeFile(f), std::string(c.data)) << c.what;
    EXPECT_EQ(inode() != before, c.replaced) << c.what;
  }
}

// Saves beside another copy's files take "NAME.session.EXT" when it is free,
// else one unique name ("NAME.session-XXXXXX.EXT"), never replacing anything
// there; a later save of the same file replaces only the one this run made,
// and only while it holds what this run wrote there.
TEST(Files, SavesBesideTakeAFreeNameAndReplaceOnlyTheirOwn) {
  TempFolder t;
  t.Put("list.lst", "another copy's");
  t.Put("list.session.lst", "older");
  ASSERT_TRUE(CreateFolder(t / "list.session2.lst"));
  fs::create_symlink(t / "nowhere", t / "list.session3.lst");
  t.Put("settings", "another copy's");
  std::string written, error;
  ASSERT_TRUE(WriteBeside(t / "list.lst", "mine", &written, &error)) << error;
  const std::string unique = written;
  EXPECT_TRUE(std::regex_match(fs::path(unique).filename().string(), std::regex(R"(list\.session-[A-Za-z0-9]{6}\.lst)")))
      << unique;
  EXPECT_EQ(fs::path(unique).parent_path(), t.path);
  ASSERT_TRUE(WriteBeside(t / "settings", "mine", &written, &error)) << error;
  EXPECT_EQ(written, t / "settings.session");
  ASSERT_TRUE(WriteBeside(t / "list.lst", "mine, later", &written, &error)) << error;
  EXPECT_EQ(written, unique);
  EXPECT_EQ(FilesWrittenBeside(), (std::vector<std::string>{unique, t / "settings.session"}));
  EXPECT_EQ(ReadWholeFile(unique), "mine, later");
  EXPECT_EQ(ReadWholeFile(t / "list.lst"), "another copy's");
  EXPECT_EQ(ReadWholeFile(t / "list.session.lst"), "older");
  EXPECT_EQ(ReadWholeFile(t / "settings"), "another copy's");
  EXPECT_FALSE(fs::exists(t / "nowhere"));
  EXPECT_TRUE(fs::is_directory(t / "list.session2.lst"));
  // Another changes the file this run made: it stays, and the next save
  // takes a name of its own again.
  t.Put("settings.session", "another copy's, beside");
  ASSERT_TRUE(WriteBeside(t / "settings", "mine, last", &written, &error)) << error;
  EXPECT_TRUE(std::regex_match(fs::path(written).filename().string(), std::regex(R"(settings\.session-[A-Za-z0-9]{6})")))
      << written;
  EXPECT_EQ(ReadWholeFile(written), "mine, last");
  EXPECT_EQ(ReadWholeFile(t / "settings.session"), "another copy's, beside");
  EXPECT_EQ(SavedAs(t / "settings"), written);
  SetSavesBeside(false);
  EXPECT_TRUE(FilesWrittenBeside().empty());
}

// A file replaced keeps its permissions exactly (a read-only list stays
// read-only); a new file gets the writer's mode less the umask, with the
// owner's read and write.
TEST(Files, WholeWritesKeepThePermissionsOfWhatTheyReplace) {
  TempFolder t;
  const std::string f = t / "settings.dat";
  struct Case {
    int before;  // -1: no file
    unsigned mode;
    mode_t after;
  } cases[] = {
      {-1, 0644, (0644 & ~Umask()) | 0600},
      {-1, 0600, 0600},
      {0000, 0644, 0000},
      {0666, 0644, 0666},
      {0640, 0600, 0640},
      {0400, 0600, 0400},
      {0755, 0600, 0755},
  };
  for (const Case& c : cases) {
    fs::remove(f);
    if (c.before >= 0) {
      ASSERT_TRUE(WriteWholeFile(f, "old"));
      ::chmod(f.c_str(), static_cast<mode_t>(c.before));
    }
    ASSERT_TRUE(WriteWholeFile(f, "new", nullptr, c.mode));
    EXPECT_EQ(ModeOf(f) & 07777, c.after) << std::oct << c.before << " " << c.mode;
  }
}

// A user file that is a symbolic link stays one: its target is replaced in
// its own folder. A link to something other than a regular file (a device, a
// named pipe) is replaced itself and what it pointed at is left alone.
TEST(Files, WholeWritesKeepLinksAndReplaceTheirTargets) {
  TempFolder t;
  Deadline deadline(20);
  ASSERT_TRUE(CreateFolder(t / "real"));
  ASSERT_TRUE(WriteWholeFile(t / "real/target.dat", "old"));
  ::chmod((t / "real/target.dat").c_str(), 0640);
  fs::create_symlink("real/target.dat", t / "link.dat");
  ASSERT_TRUE(WriteWholeFile(t / "link.dat", "new", nullptr, 0600));
  EXPECT_TRUE(fs::is_symlink(t / "link.dat"));
  EXPECT_EQ(fs::read_symlink(t / "link.dat"), "real/target.dat");
  EXPECT_EQ(ReadWholeFile(t / "real/target.dat"), "new");
  EXPECT_EQ(ModeOf(t / "real/target.dat") & 07777, 0640u);  // the target's
  EXPECT_EQ(ListFolder(t / "real", "*"), std::vector<std::string>{"target.dat"});

  // A dangling link: the target is made.
  fs::create_symlink(t / "real/later.dat", t / "later.dat");
  ASSERT_TRUE(WriteWholeFile(t / "later.dat", "made"));
  EXPECT_TRUE(fs::is_symlink(t / "later.dat"));
  EXPECT_EQ(ReadWholeFile(t / "real/later.dat"), "made");

  ASSERT_TRUE(MakeFifo(t / "real/pipe", 0666));
  fs::create_symlink(t / "real/pipe", t / "to_pipe.dat");
  ASSERT_TRUE(WriteWholeFile(t / "to_pipe.dat", "plain", nullptr, 0600));
  EXPECT_EQ(ModeOf(t / "to_pipe.dat") & S_IFMT, static_cast<mode_t>(S_IFREG));
  EXPECT_EQ(ModeOf(t / "to_pipe.dat") & 07777, 0600u);
  EXPECT_EQ(ReadWholeFile(t / "to_pipe.dat"), "plain");
  EXPECT_EQ(ModeOf(t / "real/pipe"), static_cast<mode_t>(S_IFIFO | 0666));
}

// Temporary files of a write that was killed are removed at the next write
// of the same file; another writer's (it holds a lock on its own) and other
// files stay, a user's whose name has six letters after ".NAME." too.
TEST(Files, StaleTemporariesOfAKilledWriteGoAtTheNextWrite) {
  TempFolder t;
  for (const char* name : {".list.lst.orvinelle-AbC123", ".list.lst.orvinelle-Live99", ".other.lst.orvinelle-AbC123",
                           "list.lst.orvinelle-AbC123", ".list.lst.orvinelle-AbC12", ".list.lst.orvinelle-AbC1234",
                           ".list.lst.backup"})
    t.Put(name, "x");
  const int live = ::open((t / ".list.lst.orvinelle-Live99").c_str(), O_RDONLY);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  ASSERT_TRUE(WriteWholeFile(t / "list.lst", "list"));
  ::close(live);
  EXPECT_EQ(ListFolder(t.path.string(), "*"),
            (std::vector<std::string>{".list.lst.backup", ".list.lst.orvinelle-AbC12", ".list.lst.orvinelle-AbC1234",
                                      ".list.lst.orvinelle-Live99", ".other.lst.orvinelle-AbC123", "list.lst",
                                      "list.lst.orvinelle-AbC123"}));
}

// A write killed while it replaced a read-only file left a read-only
// temporary, which the writer may not open for writing: the next write of
// the file removes it all the same, a live writer's stays. Run as root, the
// folder and the files are another user's, whom root acts as there.
TEST(Files, ReadOnlyTemporariesOfAKilledWriteGoAtTheNextWrite) {
  TempFolder t;
  const bool root = ::geteuid() == 0;
  const uid_t owner = root ? UidWithoutAccount() : ::geteuid();
  const gid_t group = root ? GidWithoutGroup() : ::getegid();
  ASSERT_EQ(::chown(t.path.c_str(), owner, group), 0);
  for (const char* name : {".list.lst.orvinelle-AbC123", ".list.lst.orvinelle-Live99", "list.lst"}) {
    t.Put(name, "x");
    ASSERT_EQ(::chown((t / name).c_str(), owner, group), 0);
    ASSERT_EQ(::chmod((t / name).c_str(), 0444), 0);
  }
  const int live = ::open((t / ".list.lst.orvinelle-Live99").c_str(), O_RDONLY);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  std::string error;
  ASSERT_TRUE(WriteWholeFile(t / "list.lst", "list", &error)) << error;
  ::close(live);
  EXPECT_EQ(ListFolder(t.path.string(), "*"), (std::vector<std::string>{".list.lst.orvinelle-Live99", "list.lst"}));
  EXPECT_EQ(ReadWholeFile(t / "list.lst"), "list");
  EXPECT_EQ(ModeOf(t / "list.lst") & 07777, 0444u);
}

// Run as root in a folder others add files to, a write and an export clear
// root's own stale temporaries only: another user's file of such a name stays.
TEST(Files, RootClearsOnlyItsOwnStaleTemporaries) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, beside another user's files";
  TempFolder t;
  ASSERT_EQ(::chmod(t.path.c_str(), 01777), 0);
  const uid_t other = UidWithoutAccount();
  for (const char* target : {"list.lst", "export.txt"}) {
    SCOPED_TRACE(target);
    const std::string others = "." + std::string(target) + ".orvinelle-Oth123";
    const std::string roots = "." + std::string(target) + ".orvinelle-Roo123";
    t.Put(others, "theirs");
    t.Put(roots, "x");
    ASSERT_EQ(::lchown((t / others).c_str(), other, other), 0);
    bool taken = false;
    ASSERT_TRUE(std::string(target) == "list.lst" ? WriteWholeFile(t / target, "new")
                                                  : WriteNewFile(t / target, "new", &taken));
    EXPECT_TRUE(fs::exists(t / others));
    EXPECT_FALSE(fs::exists(t / roots));
  }
}

// A file named in a folder others may write in (a group's folder without
// the sticky bit, one all may write in, sticky or not) takes the name only
// when it is free or holds the writer's own regular file, which is
// replaced whole; a link at the name, the writer's own too, and another
// user's file stay as they are, and the write fails naming what holds the
// name. Run as root, the folder is another user's, whom root acts as there.
// In a folder only its owner may write in, the name is written as it is,
// through the owner's own link, which root's write does not follow.
TEST(Files, NamedFilesWhereOthersMayWriteTakeOnlyAFreeNameOrTheWritersOwnFile) {
  TempFolder t;
  const bool root = ::geteuid() == 0;
  // Run as root: the folders are this user's, with this group.
  const uid_t writer = root ? UidWithoutAccount() : ::geteuid();
  const uid_t other = root ? writer + 1000 : writer;
  const gid_t group = root ? GidWithoutGroup() : ::getegid();
  if (group == 0) GTEST_SKIP() << "the tests' group is root's, which others are not";
  ASSERT_TRUE(CreateFolder(t / "private"));
  ASSERT_EQ(::chown((t / "private").c_str(), writer, group), 0);
  t.Put("private/own.png", "own");
  ASSERT_EQ(::chown((t / "private/own.png").c_str(), writer, group), 0);
  auto put = [&](const std::string& name, const std::string& text, uid_t owner) {
    t.Put(name, text);
    ASSERT_EQ(::lchown((t / name).c_str(), owner, group), 0);
  };
  const struct {
    const char* what;
    mode_t mode;
  } folders[] = {{"a folder its group may write in", 02775}, {"a folder all may write in", 0777},
                 {"a sticky folder all may write in", 01777}};
  for (const auto& f : folders) {
    SCOPED_TRACE(f.what);
    fs::remove_all(t.path / "shared");
    ASSERT_TRUE(CreateFolder(t / "shared"));
    ASSERT_EQ(::chown((t / "shared").c_str(), writer, group), 0);
    ASSERT_EQ(::chmod((t / "shared").c_str(), f.mode), 0);
    put("shared/own.png", "old", writer);
    fs::create_symlink(t / "private/own.png", t / "shared/linked.png");
    ASSERT_EQ(::lchown((t / "shared/linked.png").c_str(), writer, group), 0);
    if (root) put("shared/theirs.png", "theirs", other);
    std::string error;
    ASSERT_TRUE(WriteNamedFile(t / "shared/new.png", "picture", &error)) << error;
    EXPECT_EQ(ReadWholeFile(t / "shared/new.png"), "picture");
    ASSERT_TRUE(WriteNamedFile(t / "shared/own.png", "new", &error)) << error;
    EXPECT_EQ(ReadWholeFile(t / "shared/own.png"), "new");
    for (const char* name : {"new.png", "own.png"}) {
      struct stat st {};
      ASSERT_EQ(::lstat((t.path / "shared" / name).c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_uid == writer) << name;
    }
    EXPECT_FALSE(WriteNamedFile(t / "shared/linked.png", "picture", &error));
    EXPECT_NE(error.find("linked.png: the name is taken by a symbolic link of uid " + std::to_string(writer)),
              std::string::npos)
        << error;
    EXPECT_TRUE(fs::is_symlink(t / "shared/linked.png"));
    EXPECT_EQ(ReadWholeFile(t / "private/own.png"), "own");
    if (root) {
      EXPECT_FALSE(WriteNamedFile(t / "shared/theirs.png", "picture", &error));
      EXPECT_NE(error.find("theirs.png: the name is taken by a file of uid " + std::to_string(other)),
                std::string::npos)
          << error;
      EXPECT_EQ(ReadWholeFile(t / "shared/theirs.png"), "theirs");
    }
    std::vector<std::string> names = {"linked.png", "new.png", "own.png"};
    if (root) names.push_back("theirs.png");
    std::vector<std::string> left;
    for (const fs::directory_entry& e : fs::directory_iterator(t.path / "shared")) left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, names) << "no temporary stays";
  }

  ASSERT_EQ(::chmod((t / "shared").c_str(), 0755), 0);
  // Relative: the way above the test's folder may be closed to the writer.
  fs::remove(t / "shared/linked.png");
  fs::create_symlink("../private/own.png", t / "shared/linked.png");
  ASSERT_EQ(::lchown((t / "shared/linked.png").c_str(), writer, group), 0);
  std::string error;
  if (root) {
    // Root follows no link of another user, the folder's owner's included.
    EXPECT_FALSE(WriteNamedFile(t / "shared/linked.png", "mine", &error));
    EXPECT_NE(error.find("linked.png: a symbolic link of another user (uid " + std::to_string(writer) +
                         ") to ../private/own.png, which the program does not follow"),
              std::string::npos)
        << error;
    EXPECT_EQ(ReadWholeFile(t / "private/own.png"), "own");
    return;
  }
  ASSERT_TRUE(WriteNamedFile(t / "shared/linked.png", "mine", &error)) << error;
  EXPECT_EQ(ReadWholeFile(t / "private/own.png"), "mine");
}

// Only regular files are read, and nothing waits: a named pipe without a
// writer, a device or a folder in place of a file is not a file.
TEST(Files, OnlyRegularFilesAreReadAndNoReadWaits) {
  TempFolder t;
  Deadline deadline(20);
  t.Put("plain", "abc");
  ASSERT_TRUE(CreateFolder(t / "folder"));
  ASSERT_TRUE(MakeFifo(t / "pipe"));
  fs::create_symlink("plain", t / "to_plain");
  fs::create_symlink(t / "pipe", t / "to_pipe");
  fs::create_symlink("gone", t / "dangling");
  struct Case {
    std::string path;
    ReadFailure failure;
    const char* reason;  // what a message says of it; "" for a file read
  } cases[] = {
      {t / "plain", ReadFailure::None, ""},
      {t / "to_plain", ReadFailure::None, ""},
      {t / "missing", ReadFailure::Missing, "cannot open: No such file or directory"},
      {t / "plain/x", ReadFailure::Missing, "cannot open: Not a directory"},
      {t / "dangling", ReadFailure::Missing, "cannot open: No such file or directory"},
      {t / "folder", ReadFailure::NotAFile, "a folder, not a regular file"},
      {t / "pipe", ReadFailure::NotAFile, "a named pipe, not a regular file"},
      {t / "to_pipe", ReadFailure::NotAFile, "a named pipe, not a regular file"},
      {"/dev/null", ReadFailure::NotAFile, "a character device, not a regular file"},
  };
  for (const Case& c : cases) {
    const bool ok = c.failure == ReadFailure::None;
    EXPECT_EQ(ReadWholeFile(c.path), ok ? std::optional<std::string>("abc") : std::nullopt) << c.path;
    const FileContent content = ReadRegularFile(c.path);
    EXPECT_EQ(content.failure, c.failure) << c.path;
    EXPECT_EQ(content.reason, c.reason) << c.path;
    ReadFailure failure = ReadFailure::Error;
    std::FILE* f = OpenFileForReading(c.path, &failure);
    EXPECT_EQ(f != nullptr, ok) << c.path;
    EXPECT_EQ(failure, c.failure) << c.path;
    if (f) std::fclose(f);
  }
  const FileContent tooLong = ReadRegularFile(t / "plain", 2);
  EXPECT_EQ(tooLong.failure, ReadFailure::TooLong);
  EXPECT_EQ(tooLong.reason, "3 bytes, larger than 2 bytes");
  EXPECT_EQ(tooLong.data, "");
}

// A file whose size is past the reader's limit is refused by its size,
// unread (a sparse file of gigabytes costs no time and no memory), and the
// message gives that size.
TEST(Files, AFileLargerThanTheLimitIsRefusedUnread) {
  TempFolder t;
  const struct {
    off_t size;
    size_t limit;
    const char* reason;
  } cases[] = {
      {off_t(2) << 30, 16u << 20, "2 GB, larger than 16 MB"},
      {(off_t(16) << 20) + (off_t(1) << 19), 16u << 20, "16.5 MB, larger than 16 MB"},
      {1536, 1024, "1.5 KB, larger than 1 KB"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(MakeSparseFile(t / "sparse", c.size));
    const FileContent content = ReadRegularFile(t / "sparse", c.limit);
    EXPECT_EQ(content.failure, ReadFailure::TooLong) << c.reason;
    EXPECT_EQ(content.reason, c.reason);
  }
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

// The names a save makes are longer than the trial's own: a folder whose
// path leaves room for the trial but not for the exit's temporaries
// (".orvinelle_settings.session.dat.orvinelle-XXXXXX" in it,
// "userlists/.last_list.session.lst.orvinelle-XXXXXX" below it) fails at
// the start, saying why; one a byte shorter keeps every save of the exit.
TEST(Files, AFolderWhosePathLeavesNoRoomForTheExitsNamesFailsItsTrial) {
  TempFolder t;
  constexpr size_t kLongest = 4095;  // PATH_MAX less its end
  const std::string settings = "orvinelle_settings.dat";
  // The folder, then userlists, with the exit's names in them.
  const size_t fits = kLongest - (1 + std::string("userlists/.last_list.session.lst.orvinelle-XXXXXX").size());
  auto folderOf = [&](size_t size) {
    std::string path = t.path.string();
    for (size_t left = size - path.size(); left > 0; left = size - path.size()) {
      size_t part = std::min<size_t>(200, left - 1);
      if (left - 1 - part == 1) --part;  // no name of nothing at the end
      path.append(1, '/').append(part, 'd');
    }
    return path;
  };
  const struct {
    size_t size;
    bool usable;
  } cases[] = {{fits, true}, {fits + 1, false}, {4060, false}};
  for (const auto& c : cases) {
    const std::string folder = folderOf(c.size);
    ASSERT_EQ(folder.size(), c.size);
    const FolderCheck check = CheckFolderHoldsFiles(folder, settings);
    EXPECT_EQ(check.usable, c.usable) << c.size << ": " << check.reason;
    if (!c.usable) {
      EXPECT_NE(check.reason.find("File name too long"), std::string::npos) << c.size << ": " << check.reason;
      continue;
    }
    // What the exit writes there, beside another copy's files too.
    std::string error;
    for (const std::string& name : {settings, std::string("userlists/last_list.lst")}) {
      const std::string path = folder + "/" + name;
      ASSERT_TRUE(CreateFolder(fs::path(path).parent_path().string()));
      EXPECT_TRUE(WriteWholeFile(path, "kept", &error)) << error;
      EXPECT_TRUE(WriteBeside(path, "mine", nullptr, &error)) << error;
      // Its name beside taken, a save takes a unique one.
      SetSavesBeside(false);
      std::string unique;
      EXPECT_TRUE(WriteBeside(path, "mine", &unique, &error)) << error;
      EXPECT_NE(unique.find(".session-"), std::string::npos) << unique;
    }
    SetSavesBeside(false);
  }
}

// Run as root in a folder of another user (one without an account), every
// write, trial, read, listing and deletion there reaches only what that user
// could, whatever links they exchange meanwhile: with userlists exchanged
// in a loop for a link to a folder of root's, root's folder is never
// written, read or listed, and every file made in the user's folder is theirs.
TEST(Files, RunAsRootInAnotherUsersFolderNoExchangedLinkLeadsToRootsFiles) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, on a folder of another user";
  if (Nobody().base.empty()) GTEST_SKIP() << Nobody().why;
  const uid_t user = UidWithoutAccount();
  const fs::path base = Nobody().base / ("orv_files_swap_" + std::to_string(::getpid()));
  const fs::path roots = base / "roots", home = base / "home", lists = home / "userlists", bait = home / "bait";
  fs::remove_all(base);
  fs::create_directories(roots);
  fs::permissions(base, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(roots, fs::perms::owner_all);
  std::ofstream(roots / "secret.lst") << "root's own";
  std::ofstream(roots / "last_list.lst") << "root's list";
  fs::create_directories(lists);
  std::ofstream(lists / "last_list.lst") << "the user's list";
  fs::create_directory_symlink(roots, bait);
  for (const fs::path& p : {home, lists, lists / "last_list.lst", bait}) ASSERT_EQ(::lchown(p.c_str(), user, user), 0);
  fs::permissions(home, fs::perms::owner_all);
  const pid_t swapper = ForkAs(user, [&] {
    for (;;) ::renameat2(AT_FDCWD, lists.c_str(), AT_FDCWD, bait.c_str(), RENAME_EXCHANGE);
    return 0;
  });
  ASSERT_GT(swapper, 0);
  const std::string listed = (lists / "last_list.lst").string(), secret = (lists / "secret.lst").string();
  int rootsRead = 0, rootsListed = 0, rootsDeleted = 0;
  // The writes wait for the disk: fewer of them.
  for (int i = 0; i < 2000; ++i) {
    if (i % 100 == 0) CheckFolderHoldsFiles(home.string(), "orvinelle_settings.dat");
    if (i % 40 == 0) {
      WriteWholeFile(listed, "written by root's run " + std::to_string(i));
      bool taken = false;
      WriteNewFile((lists / ("new" + std::to_string(i) + ".lst")).string(), "new", &taken);
    }
    CreateFolder((lists / "made").string());
    const FileContent read = ReadRegularFile(secret);
    rootsRead += read.failure == ReadFailure::None;
    if (std::FILE* f = OpenFileForReading(listed)) {
      char head[16] = {};
      rootsRead += std::fread(head, 1, 11, f) == 11 && std::string(head) == "root's list";
      std::fclose(f);
    }
    const std::vector<std::string> names = ListFolder(lists.string(), "*");
    rootsListed += std::find(names.begin(), names.end(), "secret.lst") != names.end();
    rootsDeleted += DeleteFile(secret) || FileExists(secret);
  }
  ::kill(swapper, SIGKILL);
  ::waitpid(swapper, nullptr, 0);
  EXPECT_EQ(rootsRead, 0);
  EXPECT_EQ(rootsListed, 0);
  EXPECT_EQ(rootsDeleted, 0);
  std::vector<std::string> left;
  for (const fs::directory_entry& e : fs::directory_iterator(roots)) left.push_back(e.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"last_list.lst", "secret.lst"}));
  EXPECT_EQ(ReadWholeFile((roots / "secret.lst").string()), "root's own");
  EXPECT_EQ(ReadWholeFile((roots / "last_list.lst").string()), "root's list");
  size_t usersFiles = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(home)) {
    struct stat st {};
    ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, user) << e.path();
    ++usersFiles;
  }
  EXPECT_GT(usersFiles, 3u) << "the writes took place";
  fs::remove_all(base);
}

// Run as root, another user's link on a relative way is found wherever the
// way goes up first: "../u/link" names the link beside the current folder,
// not a "u/link" inside it.
TEST(Files, RunAsRootAnotherUsersLinkIsFoundOnARelativeWayUp) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, on a folder of another user";
  if (Nobody().base.empty()) GTEST_SKIP() << Nobody().why;
  const uid_t user = UidWithoutAccount();
  const fs::path base = Nobody().base / ("orv_files_up_" + std::to_string(::getpid()));
  const fs::path roots = base / "roots", here = base / "a" / "b";
  fs::remove_all(base);
  fs::create_directories(roots);
  fs::create_directories(here);
  fs::create_directories(base / "u");
  fs::permissions(roots, fs::perms::owner_all);
  fs::create_directory_symlink(roots, base / "u" / "link");
  for (const fs::path& p : {base / "u", base / "u" / "link"}) ASSERT_EQ(::lchown(p.c_str(), user, user), 0);
  const fs::path before = fs::current_path();
  fs::current_path(here);
  const std::string notFollowed = " is a symbolic link of another user (uid " + std::to_string(user) +
                                  "), which the program run as root does not follow (it leads to " +
                                  roots.string() + ")";
  for (const char* way : {"../../u/link", "./../../u/link", "../b/../../u/link"}) {
    const FolderCheck check = CheckFolderHoldsFiles(way);
    EXPECT_EQ(check.trouble(UserPlace::kFolder), "../../u/link" + notFollowed) << way;
  }
  fs::current_path(before);
  EXPECT_TRUE(fs::is_empty(roots));
  fs::remove_all(base);
}

}  // namespace
