// Links of other users in the way of a run's files: runs of the program as
// local users without accounts (a user, another member of their group) and
// as root, on folders where a member may put a link, a link of the user's
// own into a folder the user may only read, and a link to a device.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pwd.h>
#include <grp.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "records/settings_file.h"
#include "tests/support/nobody.h"
#include "tests/support/path_steps.h"
#include "tests/support/settings_images.h"

namespace fs = std::filesystem;

namespace {

// At 240 x 320: the main menu's Messier button, tonight's list made.
constexpr char kMakeTonightsList[] = "tap 178 258\nwait 1000\nquit\n";

bool CataloguesBuilt() { return fs::exists(fs::path(ORV_BUILD_DIR) / "data" / "orvinelle_default_stars.ppc"); }

uid_t SecondUidWithoutAccount(uid_t after) {
  uid_t uid = after + 1;
  while (::getpwuid(uid) || ::getgrgid(uid)) ++uid;
  return uid;
}

struct LinkRunResult {
  int code = -1;
  std::string errors;
};

class ForeignLinkRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "runs as other users, beside each other's files";
    if (!Nobody().why.empty()) GTEST_SKIP() << Nobody().why;
    fs::remove_all(root_);
    fs::create_directories(root_);
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // The program run headless as uid (with group as one more group; 0: none)
  // or, with uid 0, as root. home "-": the default folder (env sets it).
  LinkRunResult Run(uid_t uid, gid_t group, const std::string& home, const std::string& env = {},
                    const char* script = kMakeTonightsList) const {
    const std::string log = (root_ / "stderr.txt").string(), steps = (root_ / "script.txt").string();
    std::ofstream(steps) << script;
    ::chmod(steps.c_str(), 0644);
    std::string inner = "exec ";
    if (uid != 0) inner += group ? AsUserCommand(uid, group) : AsUserCommand(uid);
    if (!env.empty()) inner += "env " + env + " ";
    inner += "timeout 120 " + Nobody().program + " --headless --clock 2007-03-26T21:00:00 --script " + steps;
    if (home != "-") inner += " --home " + home;
    const int status = std::system(("sh -c \"" + inner + "\" 2>" + log).c_str());
    LinkRunResult r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.errors = Read(log);
    fs::remove(log);
    return r;
  }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void Write(const fs::path& path, const std::string& bytes, uid_t uid, gid_t gid, mode_t mode) {
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_EQ(::chown(path.c_str(), uid, gid), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
  }
  static void Folder(const fs::path& path, uid_t uid, gid_t gid, mode_t mode) {
    fs::create_directories(path);
    ASSERT_EQ(::chown(path.c_str(), uid, gid), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
  }
  static void Link(const fs::path& target, const fs::path& link, uid_t uid, gid_t gid) {
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), uid, gid), 0) << link;
  }
  static std::string SettingsBytes() {
    const std::vector<uint8_t> image = SettingsImageOfFormat(2);
    return std::string(image.begin(), image.end());
  }

  const fs::path root_ = Nobody().base / ("orv_foreign_links_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
  const uid_t user_ = UidWithoutAccount(), member_ = SecondUidWithoutAccount(user_);
  const gid_t group_ = GidWithoutGroup();
};

// A member of a shared group puts a link at a file of the user's runs: at
// tonight's list in the shared userlists/ the user's folder links to, or at
// the settings of a user folder the group may write in, leading to a
// private list, a private file or the settings of another user folder of
// the user's, which the member cannot even enter. The user's run follows
// none of them, as root's run does not: the start ends with status 2,
// naming the link, where it leads and its owner; nothing behind the link is
// read, changed or locked, and the link stays. The user's own links, in the
// same places, lead the run where they point.
TEST_F(ForeignLinkRun, AMembersLinkLeadsNoRunToTheUsersFiles) {
  if (!CataloguesBuilt()) GTEST_SKIP() << "no catalogue files built";
  const fs::path folder = root_ / "F", shared = root_ / "S", priv = root_ / "P", other = root_ / "V";
  const fs::path list = priv / "userlists" / "mylist.lst", theirSettings = priv / kSettingsFileName,
                 important = other / "important.txt";
  const fs::path tonight = shared / "last_list.lst", settings = folder / kSettingsFileName;
  const std::string listBytes =
      Read(fs::path(ORV_SOURCE_DIR) / "tests" / "monkey" / "home" / "userlists" / "last_list.lst");
  const std::string settingsBytes = SettingsBytes();
  const std::string member = std::to_string(member_);
  struct Case {
    const char* what;
    fs::path link, target;
    bool members;  // else the user's own link
    bool byRoot;
  };
  const Case cases[] = {
      {"tonight's list, a member's link to a private list", tonight, list, true, false},
      {"the settings, a member's link to a private file", settings, important, true, false},
      {"the settings, a member's link to another user folder's settings", settings, theirSettings, true, false},
      {"the settings, a member's link, run by root", settings, theirSettings, true, true},
      {"tonight's list, the user's own link to their list", tonight, list, false, false},
      {"the settings, the user's own link to another user folder's settings", settings, theirSettings, false,
       false},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder);
    fs::remove_all(shared);
    fs::remove_all(priv);
    fs::remove_all(other);
    Folder(priv, user_, user_, 0700);
    Folder(priv / "userlists", user_, user_, 0700);
    Write(list, listBytes, user_, user_, 0600);
    Write(theirSettings, settingsBytes, user_, user_, 0600);
    Folder(other, user_, user_, 0700);
    Write(important, "important\n", user_, user_, 0600);
    Folder(shared, user_, group_, 02775);
    Folder(folder, user_, group_, 02775);
    Link(shared, folder / "userlists", user_, user_);
    Link(c.target, c.link, c.members ? member_ : user_, group_);
    const LinkRunResult r = Run(c.byRoot ? 0 : user_, group_, folder.string());
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink(c.link, ec), c.target) << c.what << ": the link stays";
    if (!c.members) {
      EXPECT_EQ(r.code, 0) << c.what << "\n" << r.errors;
      if (c.target == list) {
        EXPECT_TRUE(Read(list) != listBytes) << c.what << ": the user's own link is followed";
      }
      if (c.target == theirSettings) {
        EXPECT_TRUE(fs::exists(priv / "orvinelle.lock")) << c.what << ": the place is held";
        PreferencesRecord prefs;
        ObserverSiteRecord site;
        const std::string saved = Read(theirSettings);
        EXPECT_TRUE(DecodeSettings(reinterpret_cast<const uint8_t*>(saved.data()), saved.size(), prefs, site))
            << c.what;
      }
      continue;
    }
    EXPECT_EQ(r.code, 2) << c.what << "\n" << r.errors;
    const std::string said = c.link.string() + " is a symbolic link of another user (uid " + member +
                             "), which the program " + (c.byRoot ? "run as root " : "") + "does not follow (it leads to " +
                             c.target.string() + ")";
    EXPECT_NE(r.errors.find(said), std::string::npos) << c.what << "\n" << r.errors;
    EXPECT_TRUE(Read(list) == listBytes) << c.what;
    EXPECT_TRUE(Read(theirSettings) == settingsBytes) << c.what;
    EXPECT_EQ(Read(important), "important\n") << c.what;
    for (const fs::path& place : {priv, priv / "userlists", other}) {
      std::vector<std::string> left;
      for (const fs::directory_entry& e : fs::directory_iterator(place)) left.push_back(e.path().filename());
      std::sort(left.begin(), left.end());
      const std::vector<std::string> was = place == priv             ? std::vector<std::string>{kSettingsFileName, "userlists"}
                                           : place == other          ? std::vector<std::string>{"important.txt"}
                                                                     : std::vector<std::string>{"mylist.lst"};
      EXPECT_EQ(left, was) << c.what << ": " << place << " is as it was (no lock, no copy set aside)";
    }
  }
}

// setpriv, by its path, to run the program stepped as another user; empty
// when there is none.
std::string ForeignLinksSetpriv() {
  for (const char* path : {"/usr/bin/setpriv", "/bin/setpriv"})
    if (::access(path, X_OK) == 0) return path;
  return {};
}

// The same, stepped system call by system call where the user's run names
// its files: at each step, the member puts their link to the user's private
// list (or, for the places the start holds, to the user's private userlists
// folder) in place of what is there. Whatever the step, the run reads
// nothing behind the link: no file the member may read holds the private
// list's entries, the private list keeps its bytes, and no lock file is
// made in the private folder. The user's folder at F/userlists is put back
// after each run, as the member may.
class ForeignLinkRunSteps : public ForeignLinkRun, public testing::WithParamInterface<bool> {
 protected:
  // The parameter's name makes a folder of its own in the test's.
  void TearDown() override {
    ForeignLinkRun::TearDown();
    std::error_code ec;
    fs::remove(root_.parent_path(), ec);
  }
};

TEST_P(ForeignLinkRunSteps, AMembersLinkPutAtAnyStepLeadsNoRunToThePrivateList) {
  if (!CataloguesBuilt()) GTEST_SKIP() << "no catalogue files built";
  const std::string setpriv = ForeignLinksSetpriv();
  if (setpriv.empty()) GTEST_SKIP() << "no setpriv to run as another user";
  const bool places = GetParam();  // else tonight's list
  const fs::path folder = root_ / "F", shared = root_ / "S", priv = root_ / "P", lists = folder / "userlists";
  const fs::path list = priv / "userlists" / "mylist.lst", tonight = shared / "last_list.lst";
  const std::string listBytes =
      Read(fs::path(ORV_SOURCE_DIR) / "tests" / "monkey" / "home" / "userlists" / "last_list.lst");
  ASSERT_GT(listBytes.size(), 68u);
  const std::string entries = listBytes.substr(68);
  auto reset = [&] {
    for (const fs::path& p : {folder, shared, priv}) fs::remove_all(p);
    Folder(priv, user_, user_, 0700);
    Folder(priv / "userlists", user_, user_, 0700);
    Write(list, listBytes, user_, user_, 0600);
    Folder(shared, user_, group_, 02775);
    Folder(folder, user_, group_, 02775);
    if (places) {
      Folder(lists, user_, group_, 02775);
    } else {
      Link(shared, lists, user_, user_);
    }
  };
  // The member's move at the step: their link in place of what is there.
  auto swap = [&] {
    const fs::path at = places ? lists : tonight, to = places ? priv / "userlists" : list;
    fs::path away = at;
    away += ".away";
    ::rename(at.c_str(), away.c_str());
    if (::symlink(to.c_str(), at.c_str()) == 0) ::lchown(at.c_str(), member_, group_);
  };
  const std::vector<std::string> args = {setpriv, "--reuid=" + std::to_string(user_),
                                         "--regid=" + std::to_string(user_), "--clear-groups", Nobody().program,
                                         "--headless", "--clock", "2007-03-26T21:00:00", "--home", folder.string()};
  const std::string errors = (root_ / "errors.txt").string(), marker = places ? "userlists" : "last_list";
  reset();
  ASSERT_FALSE(HasFatalFailure());
  int steps = 0;
  const int alone = RunSteppingPaths(args, marker, errors, [&](int n, const std::string&) { steps = n + 1; });
  if (alone == -2) GTEST_SKIP() << "system calls cannot be stepped here";
  ASSERT_EQ(alone, 0) << Read(errors);
  ASSERT_GT(steps, 2) << "no step named the user's files";
  int refused = 0;
  for (int k = 0; k < steps; ++k) {
    reset();
    ASSERT_FALSE(HasFatalFailure());
    const int code = RunSteppingPaths(args, marker, errors, [&](int n, const std::string&) {
      if (n == k) swap();
    });
    const std::string what = "the member's link at step " + std::to_string(k) + " of " + std::to_string(steps) +
                             "\n" + Read(errors);
    // 2: the start refused the link; 1 would be a save that failed, of a
    // list only the private one could have filled (the user has none).
    EXPECT_TRUE(code == 0 || code == 2) << what << "status " << code;
    if (code == 2) ++refused;
    EXPECT_TRUE(Read(list) == listBytes) << what;
    std::vector<std::string> left;
    for (const fs::directory_entry& e : fs::directory_iterator(priv / "userlists")) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"mylist.lst"}) << what << ": a lock or a copy in the private folder";
    for (const fs::path& place : {folder, shared})
      for (const fs::directory_entry& e : fs::recursive_directory_iterator(place)) {
        if (!fs::is_regular_file(e.symlink_status())) continue;
        EXPECT_EQ(Read(e.path()).find(entries), std::string::npos) << what << e.path() << " holds the private list";
      }
    if (HasFailure()) return;
  }
  RecordProperty("runs", std::to_string(steps - refused) + " ran, " + std::to_string(refused) + " refused");
}

// The places the start holds (F/userlists), else tonight's list.
INSTANTIATE_TEST_SUITE_P(Road, ForeignLinkRunSteps, testing::Bool());

// Of the default folder the start says the settings are not kept and the
// run goes on: the member's link at them is neither read nor moved aside,
// nothing behind it is saved, and no place is held there.
TEST_F(ForeignLinkRun, AMembersLinkAtTheDefaultFoldersSettingsIsNeitherReadNorHeld) {
  if (!CataloguesBuilt()) GTEST_SKIP() << "no catalogue files built";
  const fs::path data = root_ / "data", folder = data / "orvinelle", priv = root_ / "P";
  const fs::path settings = folder / kSettingsFileName, theirs = priv / kSettingsFileName;
  const std::string settingsBytes = SettingsBytes();
  Folder(data, user_, user_, 0755);
  Folder(folder, user_, group_, 02775);
  Folder(priv, user_, user_, 0700);
  Write(theirs, settingsBytes, user_, user_, 0600);
  Link(theirs, settings, member_, group_);
  const LinkRunResult r = Run(user_, group_, "-", "XDG_DATA_HOME=" + data.string());
  EXPECT_EQ(r.code, 0) << r.errors;
  const std::string link = settings.string() + " is a symbolic link of another user (uid " +
                           std::to_string(member_) + "), which the program does not follow (it leads to " +
                           theirs.string() + ")";
  EXPECT_NE(r.errors.find(link + "). Not saved in this session: the settings."), std::string::npos) << r.errors;
  EXPECT_NE(r.errors.find("cannot be used (" + link + "). It is left as it is"), std::string::npos) << r.errors;
  EXPECT_TRUE(Read(theirs) == settingsBytes);
  std::vector<std::string> left;
  for (const fs::directory_entry& e : fs::directory_iterator(priv)) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{kSettingsFileName}) << "no lock, no copy set aside";
  std::error_code ec;
  EXPECT_EQ(fs::read_symlink(settings, ec), theirs);
}

// The save itself (the start is past, the link put meanwhile): a member's
// link at tonight's list in the shared folder is not written through; the
// save fails saying why, and the user's list behind it keeps its bytes.
TEST_F(ForeignLinkRun, ASaveThroughAMembersLinkIsNotDone) {
  const fs::path shared = root_ / "S", priv = root_ / "P", list = priv / "mylist.lst";
  Folder(priv, user_, user_, 0700);
  Write(list, "the user's list\n", user_, user_, 0600);
  Folder(shared, user_, group_, 02775);
  Folder(root_ / "F", user_, user_, 0700);
  Link(shared, root_ / "F" / "userlists", user_, user_);
  Link(list, shared / "last_list.lst", member_, group_);
  const std::string path = (root_ / "F" / "userlists" / "last_list.lst").string();
  const std::string expected = (shared / "last_list.lst").string() + " is a symbolic link of another user (uid " +
                               std::to_string(member_) + "), which the program does not follow (it leads to " +
                               list.string() + ")";
  const pid_t pid = ForkAs(user_, group_, [&] {
    std::string error;
    if (plat::WriteWholeFile(path, "tonight's list\n", &error)) return 1;
    return error == path + ": " + expected ? 0 : 2;
  });
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Read(list), "the user's list\n");
  EXPECT_TRUE(fs::is_symlink(shared / "last_list.lst"));
}

// The user's own link leads the settings into a folder the user may only
// read (root's 0755 folder with a 0644 settings file: a shared set of
// preferences), or to a device: the run needs no lock where it writes
// nothing. Of the default folder the start says what it cannot keep and the
// run goes on; a folder named on the command line ends the start naming the
// user's own link. A link to a device is replaced by the save itself, in
// the folder: nothing is made in /dev.
TEST_F(ForeignLinkRun, ALinkIntoAPlaceTheUserMayOnlyReadNeedsNoLockThere) {
  if (!CataloguesBuilt()) GTEST_SKIP() << "no catalogue files built";
  const fs::path readOnly = root_ / "ro", shared = readOnly / kSettingsFileName;
  const fs::path data = root_ / "data", folder = data / "orvinelle", settings = folder / kSettingsFileName;
  const std::string env = "XDG_DATA_HOME=" + data.string();
  const std::string settingsBytes = SettingsBytes();
  struct Case {
    const char* what;
    fs::path link, target;
    bool named;  // --home, else the default folder
    int code;
    std::string said;  // what the errors hold
  };
  const std::string cannot = settings.string() + " is a symbolic link to " + shared.string() +
                             ", which this run cannot replace (" + readOnly.string() +
                             ": cannot make a file in it: Permission denied)";
  const Case cases[] = {
      {"settings in root's read-only folder, the default folder", settings, shared, false, 0,
       cannot + "). Not saved in this session: the settings."},
      {"settings in root's read-only folder, --home", settings, shared, true, 2,
       "the user folder " + folder.string() + " cannot be used: " + cannot},
      {"settings a link to /dev/zero, --home", settings, "/dev/zero", true, 0, ""},
      {"tonight's list a link to /dev/zero, --home", folder / "userlists" / "last_list.lst", "/dev/zero", true, 0,
       ""},
  };
  for (const Case& c : cases) {
    fs::remove_all(root_ / "ro");
    fs::remove_all(data);
    Folder(readOnly, 0, 0, 0755);
    Write(shared, settingsBytes, 0, 0, 0644);
    Folder(data, user_, user_, 0700);
    Folder(folder, user_, user_, 0700);
    Folder(folder / "userlists", user_, user_, 0700);
    Link(c.target, c.link, user_, user_);
    const LinkRunResult r = Run(user_, 0, c.named ? folder.string() : "-", c.named ? "" : env);
    EXPECT_EQ(r.code, c.code) << c.what << "\n" << r.errors;
    if (!c.said.empty()) {
      EXPECT_NE(r.errors.find(c.said), std::string::npos) << c.what << "\n" << r.errors;
    }
    EXPECT_EQ(r.errors.find("orvinelle.lock"), std::string::npos) << c.what << "\n" << r.errors;
    EXPECT_FALSE(fs::exists(readOnly / "orvinelle.lock")) << c.what;
    EXPECT_TRUE(Read(shared) == settingsBytes) << c.what;
    if (c.target == shared) {
      std::error_code ec;
      EXPECT_EQ(fs::read_symlink(c.link, ec), c.target) << c.what;
    }
  }
  EXPECT_FALSE(fs::exists("/dev/orvinelle.lock"));
}

// A place a link of the user's leads to whose lock cannot hold it (a named
// pipe at orvinelle.lock there) ends the start naming the user's own link
// that led there, not only the lock of a folder the user may never have
// heard of.
TEST_F(ForeignLinkRun, ARefusedPlaceIsNamedByTheUsersLinkThatLedThere) {
  if (!CataloguesBuilt()) GTEST_SKIP() << "no catalogue files built";
  const fs::path folder = root_ / "F", elsewhere = root_ / "D", settings = folder / kSettingsFileName;
  Folder(folder, user_, user_, 0700);
  Folder(elsewhere, user_, user_, 0700);
  Write(elsewhere / kSettingsFileName, SettingsBytes(), user_, user_, 0600);
  ASSERT_EQ(::mkfifo((elsewhere / "orvinelle.lock").c_str(), 0600), 0);
  ASSERT_EQ(::chown((elsewhere / "orvinelle.lock").c_str(), user_, user_), 0);
  Link(elsewhere / kSettingsFileName, settings, user_, user_);
  const LinkRunResult r = Run(user_, 0, folder.string());
  EXPECT_EQ(r.code, 2) << r.errors;
  EXPECT_NE(r.errors.find((elsewhere / "orvinelle.lock").string() + " is a special file, not a regular file (" +
                          elsewhere.string() + " is where " + settings.string() + " leads)"),
            std::string::npos)
      << r.errors;
}

// A file of another member named like a temporary of the user's killed save
// (".last_list.lst.orvinelle-XXXXXX") in a folder they share, which the user
// may open: the clean-up before the user's save looks at it first and never
// opens it (their watchers would see it opened), and it stays.
TEST_F(ForeignLinkRun, TheCleanUpOpensNoFileOfAnotherMember) {
  const fs::path shared = root_ / "S", theirs = shared / ".last_list.lst.orvinelle-abc123";
  Folder(shared, user_, group_, 02777);
  Write(theirs, "theirs\n", member_, group_, 0666);
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, theirs.c_str(), IN_OPEN | IN_ACCESS | IN_MODIFY), 0);
  const std::string path = (shared / "last_list.lst").string();
  const pid_t pid = ForkAs(user_, group_, [&] { return plat::WriteWholeFile(path, "mine\n") ? 0 : 1; });
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  alignas(inotify_event) char events[4096];
  const ssize_t n = ::read(watch, events, sizeof events);
  EXPECT_LE(n, 0) << "the member's file was opened";
  ::close(watch);
  EXPECT_EQ(Read(theirs), "theirs\n");
  EXPECT_EQ(Read(shared / "last_list.lst"), "mine\n");
}

// "Others may write in this folder", asked once: root's group is root's own
// for root's run (a root:root 0775 folder is root's alone, as root's walk
// takes it, and the start says nothing of it), and other users for a user's
// run (a member of root's group is warned of a 0775 folder of that group).
TEST_F(ForeignLinkRun, RootsGroupIsOthersOnlyForAUsersRun) {
  if (!CataloguesBuilt()) GTEST_SKIP() << "no catalogue files built";
  const fs::path folder = root_ / "F";
  const std::string warned = " is writable by other users (mode 775)";
  struct Case {
    const char* what;
    uid_t owner, runner;
    gid_t runnerGroup;
    bool warn;
  };
  const Case cases[] = {
      {"root's run on root:root 0775", 0, 0, 0, false},
      {"a user's run on their own folder of root's group, 0775", user_, user_, 0, true},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder);
    Folder(folder, c.owner, 0, 0775);
    const LinkRunResult r = Run(c.runner, c.runnerGroup, folder.string(), {}, "quit\n");
    EXPECT_EQ(r.code, 0) << c.what << "\n" << r.errors;
    EXPECT_EQ(r.errors.find(folder.string() + warned) != std::string::npos, c.warn) << c.what << "\n" << r.errors;
  }
}

}  // namespace
