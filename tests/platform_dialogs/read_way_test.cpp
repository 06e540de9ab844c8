// A member of the group a user shares folders with swaps their link in at
// every pause of a run between looking at a file or a place and acting on
// it: the user's folder F (theirs, 2775) keeps tonight's list in a shared
// folder S (2775) through the user's own link F/userlists, and P, the user's
// private folder (0700), which the member cannot enter, holds the user's
// private list and settings. The walk's step hook pauses the run at each
// entry it is about to open, and at the file it is about to open at the end
// of a walk. Whatever the pause, the run never reads what lies behind the
// member's link, nothing private reaches a folder the member may read, and
// no place of P is held.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/fsuid.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/named_file.h"
#include "platform/instance.h"
#include "tests/support/nobody.h"

namespace fs = std::filesystem;

namespace {

constexpr char kReadWayPrivateList[] = "the user's private list";
constexpr char kReadWayPrivateSettings[] = "the user's private settings";

std::string ReadWayBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs body as the user uid with group as their one other group, in a child
// that stops at each step of a walk until at(n) has run for that step (n
// from 0); in this process, as root, when uid is 0. body's value (the
// child's exit status; -1 when it did not exit); steps counts the steps.
int ReadWayRunAs(uid_t uid, gid_t group, const std::function<int()>& body, const std::function<void(int)>& at,
                 int& steps) {
  steps = 0;
  if (uid == 0) {
    // The member's move is made as root, not as the user the walk acts as.
    plat::SetWayStepHook([&](const std::string&) {
      const int fsuid = ::setfsuid(0), fsgid = ::setfsgid(0);
      at(steps++);
      ::setfsgid(static_cast<gid_t>(fsgid));
      ::setfsuid(static_cast<uid_t>(fsuid));
    });
    const int code = body();
    plat::SetWayStepHook(nullptr);
    return code;
  }
  int up[2], down[2];
  if (::pipe(up) != 0) return -1;
  if (::pipe(down) != 0) {
    ::close(up[0]), ::close(up[1]);
    return -1;
  }
  const pid_t pid = ForkAs(uid, group, [&] {
    ::close(up[0]);
    ::close(down[1]);
    plat::SetWayStepHook([&](const std::string&) {
      char c = 's';
      if (::write(up[1], &c, 1) == 1 && ::read(down[0], &c, 1) != 1) ::_exit(120);
    });
    return body();
  });
  ::close(up[1]);
  ::close(down[0]);
  char c = 0;
  while (pid > 0 && ::read(up[0], &c, 1) == 1) {
    at(steps++);
    if (::write(down[1], &c, 1) != 1) break;
  }
  ::close(up[0]);
  ::close(down[1]);
  int status = 0;
  if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ReadWay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "runs as other users, beside each other's files";
    if (Nobody().base.empty()) GTEST_SKIP() << Nobody().why;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(base_, ec);
  }

  void Folder(const fs::path& path, uid_t uid, gid_t gid, mode_t mode) const {
    fs::create_directories(path);
    ASSERT_EQ(::chown(path.c_str(), uid, gid), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
  }
  void File(const fs::path& path, const std::string& bytes, uid_t uid, mode_t mode) const {
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_EQ(::chown(path.c_str(), uid, group_), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
  }
  // F, S and P as above, afresh; the user's own file at each name the
  // member may swap (tonight's list in S, the settings in F).
  void Make() {
    fs::remove_all(base_);
    Folder(base_, 0, 0, 0755);
    Folder(folder_, user_, group_, 02775);
    Folder(shared_, user_, group_, 02775);
    Folder(priv_ / "userlists", user_, user_, 0700);
    Folder(priv_, user_, user_, 0700);
    fs::create_directory_symlink(shared_, folder_ / "userlists");
    ASSERT_EQ(::lchown((folder_ / "userlists").c_str(), user_, user_), 0);
    File(priv_ / "userlists" / "mylist.lst", kReadWayPrivateList, user_, 0600);
    File(priv_ / "orvinelle_settings.dat", kReadWayPrivateSettings, user_, 0600);
    File(shared_ / "last_list.lst", "tonight's list", user_, 0664);
    File(folder_ / "orvinelle_settings.dat", "the folder's settings", user_, 0664);
  }
  // The member's move: what is at name goes, their link to target comes.
  void Swap(const fs::path& name, const fs::path& target) const {
    fs::path away = name;
    away += ".away";
    ::rename(name.c_str(), away.c_str());
    if (::symlink(target.c_str(), name.c_str()) == 0) ::lchown(name.c_str(), member_, group_);
  }
  // A file outside P holding what is in P, or empty.
  std::string Leaked() const {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(base_, ec)) {
      if (e.path() == priv_ || e.path().string().starts_with(priv_.string() + "/")) continue;
      struct stat st {};
      if (::lstat(e.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      const std::string bytes = ReadWayBytes(e.path());
      if (bytes.find(kReadWayPrivateList) != std::string::npos ||
          bytes.find(kReadWayPrivateSettings) != std::string::npos)
        return e.path().string();
    }
    return {};
  }

  const uid_t user_ = UidWithoutAccount(), member_ = UidWithoutAccount(user_ + 1);
  const gid_t group_ = GidWithoutGroup();
  const fs::path base_ = Nobody().base / ("orv_read_way_" + std::to_string(::getpid()));
  const fs::path folder_ = base_ / "F", shared_ = base_ / "S", priv_ = base_ / "P";
};

// The roads that read a user file and save what they read: tonight's list
// (the member's link in S to the private list) and the settings (their link
// at F's settings to P's). Run by the user, and by root acting as the user.
TEST_F(ReadWay, AMembersLinkSwappedInAtAnyPauseIsNeverRead) {
  const struct {
    const char* what;
    fs::path path, name, target;
  } roads[] = {
      {"tonight's list", folder_ / "userlists" / "last_list.lst", shared_ / "last_list.lst",
       priv_ / "userlists" / "mylist.lst"},
      {"the settings", folder_ / "orvinelle_settings.dat", folder_ / "orvinelle_settings.dat",
       priv_ / "orvinelle_settings.dat"},
  };
  for (const auto& road : roads)
    for (const uid_t runner : {user_, uid_t{0}}) {
      // The read, and the save of what was read, as a run's exit saves it;
      // 3 when the private file was read, 4 when the file looked at was not.
      auto body = [&] {
        const plat::FileContent read = plat::ReadRegularFile(road.path.string());
        const bool exists = plat::FileExists(road.path.string());
        if (read.data.find("private") != std::string::npos) return 3;
        if (read.failure == plat::ReadFailure::None) plat::WriteWholeFile(road.path.string(), read.data);
        return read.failure == plat::ReadFailure::None || !exists ? 0 : 4;
      };
      int steps = 0, refused = 0;
      Make();
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_EQ(ReadWayRunAs(runner, group_, body, [](int) {}, steps), 0) << road.what;
      ASSERT_GT(steps, 4) << road.what << ": the walks took their steps";
      const int all = steps;
      for (int k = 0; k <= all; ++k) {
        Make();
        ASSERT_FALSE(HasFatalFailure());
        const int code = ReadWayRunAs(
            runner, group_, body, [&](int n) { if (n == k) Swap(road.name, road.target); }, steps);
        const std::string what = std::string(road.what) + (runner ? ", the user's run" : ", root's run") +
                                 ", the member's link at pause " + std::to_string(k) + " of " + std::to_string(all);
        EXPECT_NE(code, 3) << what << ": the private file was read";
        EXPECT_TRUE(code == 0 || code == 4) << what << ": " << code;
        EXPECT_EQ(Leaked(), "") << what << ": holds a private file's bytes";
        EXPECT_EQ(ReadWayBytes(priv_ / "userlists" / "mylist.lst"), kReadWayPrivateList) << what;
        EXPECT_EQ(ReadWayBytes(priv_ / "orvinelle_settings.dat"), kReadWayPrivateSettings) << what;
        std::error_code ec;
        if (fs::is_symlink(road.name, ec)) ++refused;
        if (HasFailure()) return;
      }
      EXPECT_GT(refused, 0) << road.what << ": the member's link stayed in place in some runs";
    }
}

// A held place: the member renames F's own userlists away and puts their
// link to P/userlists there at a pause of the start that holds F and its
// places. No lock file is made in P/userlists, and a later start on P, with
// P/userlists its place, is not refused. By the user, and by root.
TEST_F(ReadWay, AMembersLinkSwappedInAtAnyPauseHoldsNoPlaceBehindIt) {
  const fs::path lists = folder_ / "userlists", away = folder_ / "userlists.away";
  const fs::path theirLock = priv_ / "userlists" / "orvinelle.lock";
  auto make = [&] {
    Make();
    fs::remove(lists);
    Folder(lists, user_, group_, 02775);
  };
  for (const uid_t runner : {user_, uid_t{0}}) {
    // 3: a lock file made in P's place; 4: the start on P refused; 5: the
    // start on F not taken.
    auto body = [&] {
      plat::SingleInstance copy;
      if (copy.Acquire(folder_.string(), nullptr, false, false, {lists.string()}) !=
          plat::SingleInstance::Result::First)
        return 5;
      plat::SetWayStepHook(nullptr);
      struct stat st {};
      if (::lstat(theirLock.c_str(), &st) == 0) return 3;
      std::error_code ec;
      if (fs::is_symlink(lists, ec)) fs::remove(lists, ec);
      fs::rename(away, lists, ec);
      plat::SingleInstance later;
      const auto took = later.Acquire(priv_.string(), nullptr, false, false, {(priv_ / "userlists").string()});
      return took == plat::SingleInstance::Result::First ? 0 : 4;
    };
    int steps = 0, held = 0;
    make();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(ReadWayRunAs(runner, group_, body, [](int) {}, steps), 0);
    ASSERT_GT(steps, 2) << "the walks took their steps";
    const int all = steps;
    for (int k = 0; k <= all; ++k) {
      make();
      ASSERT_FALSE(HasFatalFailure());
      const int code = ReadWayRunAs(
          runner, group_, body,
          [&](int n) {
            if (n != k) return;
            ::rename(lists.c_str(), away.c_str());
            if (::symlink((priv_ / "userlists").c_str(), lists.c_str()) == 0)
              ::lchown(lists.c_str(), member_, group_);
          },
          steps);
      const std::string what = std::string(runner ? "the user's start" : "root's start") +
                               ", the member's link at pause " + std::to_string(k) + " of " + std::to_string(all);
      EXPECT_EQ(code, 0) << what;
      if (code == 0) ++held;
      if (HasFailure()) return;
    }
    EXPECT_GT(held, 0);
  }
}

// The list manager's roads: listing the lists and deleting one. The member
// renames the user's own link F/userlists away and puts theirs to
// P/userlists there: the private lists are neither listed nor deleted, nor
// set aside, whatever the pause.
TEST_F(ReadWay, AMembersLinkSwappedInAtAnyPauseListsAndDeletesNothingBehindIt) {
  const fs::path lists = folder_ / "userlists", away = folder_ / "userlists.away";
  const fs::path privateTonight = priv_ / "userlists" / "last_list.lst";
  auto make = [&] {
    Make();
    File(privateTonight, kReadWayPrivateList, user_, 0600);
    // The user's own link among the private lists.
    fs::create_symlink("mylist.lst", priv_ / "userlists" / "linked.lst");
    ASSERT_EQ(::lchown((priv_ / "userlists" / "linked.lst").c_str(), user_, user_), 0);
  };
  for (const uid_t runner : {user_, uid_t{0}}) {
    // 3: a private list listed.
    auto body = [&] {
      const std::vector<std::string> names = plat::ListFolder(lists.string(), "*.lst");
      if (std::find(names.begin(), names.end(), "mylist.lst") != names.end()) return 3;
      std::string aside;
      plat::DeleteFile((lists / "last_list.lst").string());
      plat::DeleteLink((lists / "linked.lst").string());
      plat::MoveAside((lists / "mylist.lst").string(), &aside);
      return 0;
    };
    int steps = 0;
    make();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(ReadWayRunAs(runner, group_, body, [](int) {}, steps), 0);
    ASSERT_GT(steps, 4) << "the walks took their steps";
    const int all = steps;
    for (int k = 0; k <= all; ++k) {
      make();
      ASSERT_FALSE(HasFatalFailure());
      // A link of the user's own in S, which DeleteLink takes when it is there.
      fs::create_symlink("last_list.lst", shared_ / "linked.lst");
      ASSERT_EQ(::lchown((shared_ / "linked.lst").c_str(), user_, user_), 0);
      const int code = ReadWayRunAs(
          runner, group_, body,
          [&](int n) {
            if (n != k) return;
            ::rename(lists.c_str(), away.c_str());
            if (::symlink((priv_ / "userlists").c_str(), lists.c_str()) == 0)
              ::lchown(lists.c_str(), member_, group_);
          },
          steps);
      const std::string what = std::string(runner ? "the user's run" : "root's run") +
                               ", the member's link at pause " + std::to_string(k) + " of " + std::to_string(all);
      EXPECT_EQ(code, 0) << what << ": the private lists were listed";
      std::vector<std::string> left;
      for (const fs::directory_entry& e : fs::directory_iterator(priv_ / "userlists"))
        left.push_back(e.path().filename());
      std::sort(left.begin(), left.end());
      EXPECT_EQ(left, (std::vector<std::string>{"last_list.lst", "linked.lst", "mylist.lst"})) << what;
      if (HasFailure()) return;
    }
  }
}

// Another user's process folder: the link to their process's current
// folder (/proc/PID/cwd) is theirs, and where it leads cannot be read. A
// read through it and a picture through it or at it are refused, saying
// so, not naming an empty target.
TEST_F(ReadWay, AnotherUsersProcessFolderIsRefusedSayingWhereItLeadsCannotBeRead) {
  // Dumpable, as a program they start is: its process folder is theirs.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t theirs = ForkAs(member_, [&] {
    ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
    if (::write(ready[1], "x", 1) != 1) return 1;
    ::pause();
    return 0;
  });
  ::close(ready[1]);
  char x = 0;
  const bool started = theirs > 0 && ::read(ready[0], &x, 1) == 1;
  ::close(ready[0]);
  ASSERT_TRUE(started);
  const std::string cwd = "/proc/" + std::to_string(theirs) + "/cwd";
  const std::string said = cwd + " is a symbolic link of another user (uid " + std::to_string(member_) +
                           "), which the program does not follow (where it leads cannot be read)";
  const struct {
    const char* what;
    std::string expected;
    std::function<std::string()> run;
  } cases[] = {
      {"a read on the way", said,
       [&] { return plat::ReadRegularFile(cwd + "/notes.txt").reason; }},
      {"a picture on the way", cwd + "/night.png: " + said,
       [&] {
         std::string error;
         plat::WriteNamedFile(cwd + "/night.png", "picture", &error);
         return error;
       }},
      {"a picture at the name", cwd + ": a symbolic link of another user (uid " + std::to_string(member_) +
                                    "), which the program does not follow (where it leads cannot be read)",
       [&] {
         std::string error;
         plat::WriteNamedFile(cwd, "picture", &error);
         return error;
       }},
  };
  for (const auto& c : cases) {
    int steps = 0;
    const int code = ReadWayRunAs(
        user_, group_,
        [&] {
          const std::string got = c.run();
          if (got == c.expected) return 0;
          std::fprintf(stderr, "said: %s\n", got.c_str());
          return 1;
        },
        [](int) {}, steps);
    EXPECT_EQ(code, 0) << c.what << ": not said as " << c.expected;
  }
  ::kill(theirs, SIGKILL);
  ::waitpid(theirs, nullptr, 0);
}

}  // namespace
