// The picture a run leaves (--screenshot FILE) written by the built program
// as other local users would meet it: folders a group shares, other members'
// links on the way or at the name, set-group-ID folders, named pipes. The
// users are uids without an account (UidWithoutAccount) and a group without
// a name; the tests run as root to make them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/nobody.h"
#include "tests/support/odd_files.h"

namespace fs = std::filesystem;

namespace {

struct PictureRun {
  int code = -1;  // 124: still running after the guard's time
  std::string errors;
};

// Who runs, and where. uid 0: root itself.
struct PictureRunner {
  uid_t uid = 0;
  gid_t group = 0;    // a group the user belongs to besides their own (0: none)
  std::string umask;  // the run's umask, when not the test's
  fs::path home;      // the user folder
  fs::path shot;      // --screenshot
};

// The command that runs the program for r, with its standard error to log
// (the program is the process timeout starts, which hands it the signals
// timeout gets). The guard's time only stops a run that hangs, which the
// tests look for.
std::string PictureCommand(const PictureRunner& r, const fs::path& log) {
  std::string inner;
  if (!r.umask.empty()) inner += "umask " + r.umask + "; ";
  inner += "exec ";
  if (r.uid != 0) inner += r.group ? AsUserCommand(r.uid, r.group) : AsUserCommand(r.uid);
  inner += "timeout -k 30 120 " + Nobody().program + " --headless --clock 2007-03-26T21:00:00 --home " + r.home.string() +
           " --screenshot " + r.shot.string();
  return "sh -c \"" + inner + "\" 2>" + log.string();
}

std::string PictureBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsPicture(const fs::path& path) {
  const std::string bytes = PictureBytes(path);
  return bytes.size() > 4 && bytes.compare(1, 3, "PNG") == 0;
}

class PictureWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "runs as other users, beside each other's files";
    if (!Nobody().why.empty()) GTEST_SKIP() << Nobody().why;
    root_ = Nobody().base / ("orv_picture_writes_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
    user_ = UidWithoutAccount();
    member_ = UidWithoutAccount(user_ + 1);
    group_ = GidWithoutGroup();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  PictureRun Run(const PictureRunner& r) const {
    const fs::path log = root_ / "stderr.txt";
    const int status = std::system(PictureCommand(r, log).c_str());
    PictureRun out;
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    out.errors = PictureBytes(log);
    fs::remove(log);
    return out;
  }
  // A folder made afresh with its owner, group and mode.
  void Folder(const fs::path& path, uid_t owner, gid_t group, mode_t mode) const {
    fs::remove_all(path);
    fs::create_directories(path);
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
  }
  void File(const fs::path& path, const std::string& bytes, uid_t owner, gid_t group, mode_t mode) const {
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
  }
  void Link(const fs::path& target, const fs::path& at, uid_t owner) const {
    fs::remove_all(at);
    ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0) << at;
    ASSERT_EQ(::lchown(at.c_str(), owner, owner), 0) << at;
  }
  // The user's folder of their own for the run: settings and lists.
  fs::path Home(uid_t owner) const {
    const fs::path home = root_ / ("home_" + std::to_string(owner));
    if (!fs::exists(home)) Folder(home, owner, owner, 0700);
    return home;
  }

  fs::path root_;
  uid_t user_ = 0, member_ = 0;
  gid_t group_ = 0;
};

// A member of the group that shares G (root's, 2775) renames the user's
// folder G/sub away and puts there their link to the user's private folder
// V (0700, which they cannot enter): the user's picture G/sub/night.png is
// refused with status 1, naming the link, its owner and its target, and
// V/night.png stays as it was. A link of the member's at the name in the
// user's own folder, and on a way the user's own link leads to, is refused
// the same way; the user's own links and root's are followed. Root's run,
// acting for the owner of a folder, refuses the member's link there too.
TEST_F(PictureWrites, AnotherUsersLinkOnTheWayOrAtTheNameIsNotFollowed) {
  const fs::path g = root_ / "G", v = root_ / "V", sub = g / "sub", kept = v / "night.png";
  const std::string secret = "the user's own picture";
  enum class LinkAt { kNone, kSub, kName, kOwnThenMembers };
  const std::string membersLink = " is a symbolic link of another user (uid " + std::to_string(member_) + ")";
  const struct {
    const char* what;
    LinkAt link;
    uid_t linkOwner;
    bool relative;     // the link's target as "../V"
    bool byRoot;       // root runs (its folder the user's), else the user
    std::string said;  // after "PATH: "; empty: written to V/night.png
  } cases[] = {
      {"the member's link in place of G/sub", LinkAt::kSub, member_, false, false,
       sub.string() + membersLink + ", which the program does not follow (it leads to " + v.string() + ")"},
      {"the member's relative link in place of G/sub", LinkAt::kSub, member_, true, false,
       sub.string() + membersLink + ", which the program does not follow (it leads to ../V)"},
      {"the user's own link in place of G/sub", LinkAt::kSub, user_, false, false, ""},
      {"root's link in place of G/sub", LinkAt::kSub, 0, false, false, ""},
      {"the member's link at the name in the user's own folder", LinkAt::kName, member_, false, false,
       "a symbolic link of another user (uid " + std::to_string(member_) + ") to " + kept.string() +
           ", which the program does not follow"},
      {"the user's own link to the member's link", LinkAt::kOwnThenMembers, member_, false, false,
       (root_ / "M" / "to_v").string() + membersLink + ", which the program does not follow (it leads to " +
           v.string() + ")"},
      {"the member's link in place of G/sub, run by root", LinkAt::kSub, member_, false, true,
       sub.string() + membersLink + ", which the program run as root does not follow (it leads to " + v.string() +
           ")"},
      {"the member's link at the name in the user's folder, run by root", LinkAt::kName, member_, false, true,
       "a symbolic link of another user (uid " + std::to_string(member_) + ") to " + kept.string() +
           ", which the program does not follow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Folder(g, 0, group_, 02775);
    Folder(v, user_, user_, 0700);
    File(kept, secret, user_, user_, 0600);
    fs::path shot = sub / "night.png";
    switch (c.link) {
      case LinkAt::kNone:
        break;
      case LinkAt::kSub:
        Link(c.relative ? fs::path("../V") : v, sub, c.linkOwner);
        break;
      case LinkAt::kName:
        // The user's own folder P (2755 of theirs: only they write in it).
        Folder(root_ / "P", user_, group_, 02755);
        Link(kept, root_ / "P" / "night.png", c.linkOwner);
        shot = root_ / "P" / "night.png";
        break;
      case LinkAt::kOwnThenMembers:
        // M, the member's folder others may read, holds their link to V.
        Folder(root_ / "M", member_, member_, 0755);
        Link(v, root_ / "M" / "to_v", member_);
        Link(root_ / "M" / "to_v", sub, user_);
        break;
    }
    const fs::path home = Home(user_);
    const PictureRun r = c.byRoot ? Run({.home = home, .shot = shot})
                                  : Run({.uid = user_, .group = group_, .home = home, .shot = shot});
    if (c.said.empty()) {
      EXPECT_EQ(r.code, 0) << r.errors;
      EXPECT_TRUE(IsPicture(kept)) << "not written through the link";
    } else {
      EXPECT_EQ(r.code, 1) << r.errors;
      EXPECT_NE(r.errors.find(shot.string() + ": " + c.said), std::string::npos) << r.errors;
      EXPECT_TRUE(PictureBytes(kept) == secret) << "written through the link";
      struct stat st {};
      ASSERT_EQ(::stat(kept.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0600u);
      EXPECT_EQ(st.st_uid, user_);
      EXPECT_EQ(st.st_gid, user_);
      std::vector<fs::path> inV;
      for (const fs::directory_entry& e : fs::directory_iterator(v)) inV.push_back(e.path());
      EXPECT_EQ(inV, std::vector<fs::path>{kept}) << "nothing made in V";
      EXPECT_TRUE(fs::is_symlink(c.link == LinkAt::kName ? shot : sub));
    }
    fs::remove_all(root_ / "P");
    fs::remove_all(root_ / "M");
  }
}

// A picture made in a set-group-ID folder takes the folder's group, as any
// file made there does, with the run's umask: in a shared one (2770 of
// root's, the user a member; 3777, the writer no member) and in the user's
// own. One replacing the user's own picture keeps its own mode and group
// whatever the umask.
TEST_F(PictureWrites, APictureTakesTheGroupOfASetgidFolderAndAReplacedOneKeepsItsOwn) {
  const fs::path club = root_ / "club", shot = club / "night.png";
  const struct {
    const char* what;
    uid_t folderOwner;
    mode_t folderMode;
    bool member;        // the writer belongs to the folder's group
    bool old;           // the writer's own picture at the name: 0640, the folder's group
    const char* umask;
    mode_t mode;        // of the picture left
  } cases[] = {
      {"a new picture, a group's folder", 0, 02770, true, false, "007", 0660},
      {"a new picture, a sticky folder all may write in, the writer no member", 0, 03777, false, false, "022", 0644},
      {"a new picture, the user's own folder", 1, 02750, true, false, "007", 0660},
      {"the user's picture replaced, a group's folder", 0, 02770, true, true, "022", 0640},
      {"the user's picture replaced, umask 077", 0, 02770, true, true, "077", 0640},
      {"the user's picture replaced, the user's own folder", 1, 02750, true, true, "022", 0640},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Folder(club, c.folderOwner ? user_ : 0, group_, c.folderMode);
    if (c.old) File(shot, "old", user_, group_, 0640);
    const PictureRun r = Run({.uid = user_, .group = c.member ? group_ : 0, .umask = c.umask, .home = Home(user_),
                              .shot = shot});
    EXPECT_EQ(r.code, 0) << r.errors;
    struct stat st {};
    ASSERT_EQ(::lstat(shot.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_TRUE(IsPicture(shot));
    EXPECT_EQ(st.st_uid, user_);
    EXPECT_EQ(st.st_gid, group_) << "the group of the folder";
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    std::vector<fs::path> left;
    for (const fs::directory_entry& e : fs::directory_iterator(club)) left.push_back(e.path());
    EXPECT_EQ(left, std::vector<fs::path>{shot}) << "no temporary stays";
  }
}

// A named pipe at the picture's name that no program reads, in the user's
// own folder (0700 or 0755), as the user and as root (acting for the
// folder's owner, and in a folder of its own): the run ends at once with
// status 1, saying so, and the pipe stays. A device there is refused too.
TEST_F(PictureWrites, APictureAtANamedPipeNoOneReadsOrADeviceIsRefusedAtOnce) {
  const fs::path mine = root_ / "mine", shot = mine / "night.png";
  const struct {
    const char* what;
    mode_t folderMode;
    bool byRoot;
    bool rootsFolder;
    bool device;  // a link of the folder's owner to /dev/null at the name
    std::string said;
  } cases[] = {
      {"the user's 0700 folder", 0700, false, false, false, "a named pipe that no program reads: nothing was written"},
      {"the user's 0755 folder", 0755, false, false, false, "a named pipe that no program reads: nothing was written"},
      {"the user's 0700 folder, run by root", 0700, true, false, false,
       "a named pipe that no program reads: nothing was written"},
      {"root's 0755 folder, run by root", 0755, true, true, false,
       "a named pipe that no program reads: nothing was written"},
      {"a link to a device, the user's folder", 0755, false, false, true, "a character device, not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const uid_t owner = c.rootsFolder ? 0 : user_;
    Folder(mine, owner, owner, c.folderMode);
    if (c.device) {
      Link("/dev/null", shot, owner);
    } else {
      ASSERT_TRUE(MakeFifo(shot.string(), 0644));
      ASSERT_EQ(::lchown(shot.c_str(), owner, owner), 0);
    }
    const PictureRun r = c.byRoot ? Run({.home = Home(owner), .shot = shot})
                                  : Run({.uid = user_, .home = Home(user_), .shot = shot});
    EXPECT_EQ(r.code, 1) << r.errors;
    EXPECT_NE(r.errors.find(shot.string() + ": " + c.said), std::string::npos) << r.errors;
    struct stat st {};
    ASSERT_EQ(::lstat(shot.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, c.device ? S_IFLNK : S_IFIFO);
  }
}

// A picture written into a named pipe whose reader takes nothing more waits
// for it; an end signal (SIGTERM, SIGINT, SIGHUP) ends the wait and the
// run, with status 1 saying the picture was not written. A reader that
// reads takes the whole picture.
TEST_F(PictureWrites, AnEndSignalEndsAPictureWaitingOnAPipesReader) {
  const fs::path mine = root_ / "mine", shot = mine / "night.png", home = Home(user_);
  const fs::path log = root_ / "signalled.txt";
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(::sigabbrev_np(signal));
    Folder(mine, user_, user_, 0700);
    ASSERT_TRUE(MakeFifo(shot.string(), 0600));
    ASSERT_EQ(::lchown(shot.c_str(), user_, user_), 0);
    // The reader: open before the run, the pipe's room cut to a page, never read.
    const int reader = ::open(shot.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const int room = ::fcntl(reader, F_SETPIPE_SZ, 4096);
    ASSERT_GT(room, 0);
    const pid_t run = ::fork();
    ASSERT_GE(run, 0);
    if (run == 0) {
      const std::string command = "exec " + PictureCommand({.uid = user_, .home = home, .shot = shot}, log);
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // The run waits once the pipe is full (or has ended).
    int status = 0;
    bool ended = false;
    for (int queued = 0; !ended && queued < room;) {
      ended = ::waitpid(run, &status, WNOHANG) == run;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (::ioctl(reader, FIONREAD, &queued) != 0) queued = 0;
    }
    ASSERT_FALSE(ended) << "the run ended before the picture filled the pipe: " << PictureBytes(log);
    // sh execs timeout, which hands the signal to the program.
    ASSERT_EQ(::kill(run, signal), 0);
    ASSERT_EQ(::waitpid(run, &status, 0), run);
    ::close(reader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << PictureBytes(log);
    EXPECT_NE(PictureBytes(log).find(shot.string() + ": not written: the run was asked to end"), std::string::npos)
        << PictureBytes(log);
    fs::remove(shot);
  }
}

}  // namespace

namespace {

// The picture to the run's standard output (`--screenshot /dev/stdout`, or
// the same descriptor named another way), which the user's shell joined to
// a pipe: the link the name ends in is the run's own open descriptor, whose
// text names no file ("pipe:[123]"), and the run writes into that pipe. The
// picture reaches the pipe's reader whole, status 0.
TEST_F(PictureWrites, APictureToStandardOutputReachesTheUsersPipe) {
  const fs::path mine = root_ / "mine", got = mine / "got.png", code = mine / "status";
  const fs::path home = Home(user_), log = root_ / "stderr.txt";
  for (const char* shot : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
    SCOPED_TRACE(shot);
    Folder(mine, user_, user_, 0700);
    // The pipe is the user's shell's, as it is when the user types the line.
    const std::string inner = "{ timeout -k 30 120 " + Nobody().program +
                              " --headless --clock 2007-03-26T21:00:00 --home " + home.string() +
                              " --screenshot " + shot + "; echo \\$? >" + code.string() + "; } | cat >" +
                              got.string();
    const std::string command =
        "sh -c \"exec " + AsUserCommand(user_) + "sh -c '" + inner + "'\" 2>" + log.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << PictureBytes(log);
    EXPECT_EQ(PictureBytes(code), "0\n") << PictureBytes(log);
    EXPECT_TRUE(IsPicture(got)) << PictureBytes(log);
  }
}

}  // namespace
