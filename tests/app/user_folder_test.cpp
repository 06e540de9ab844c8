// The program run on a prepared user folder: unreadable, damaged, newer,
// linked and odd settings files, odd list files, saves that cannot happen.
// The tests run as root, who reads every file whatever its permissions, so
// the runs that need a file the program cannot read or a folder it cannot
// write run as the user nobody.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "platform/instance.h"
#include "records/settings_file.h"
#include "tests/support/nobody.h"
#include "tests/support/odd_files.h"
#include "tests/support/path_steps.h"
#include "tests/support/saved_settings.h"
#include "tests/support/settings_images.h"
#include "tests/app/note_script.h"

namespace fs = std::filesystem;

namespace {

const std::string kProgram = std::string(ORV_BUILD_DIR) + "/orvinelle";

// At 240 x 320: the main menu's Messier button, tonight's list made.
constexpr char kMessier[] = "tap 178 258\nwait 1000\nquit\n";

bool HaveData() { return fs::exists(fs::path(ORV_BUILD_DIR) / "data" / "orvinelle_default_stars.ppc"); }

struct RunResult {
  int code = -1;  // 124: still running after the time limit
  std::string errors;
};

struct RunAs {
  bool nobody = false;       // as the user nobody when the tests run as root
  uid_t uid = kNobody;       // or as this user
  gid_t group = 0;           // ... belonging to this group too (0: to none but their own)
  int fileSizeBlocks = 0;    // a file size limit in 512-byte blocks, a full disk
  std::string umask;         // the umask of the run, when not the test's
  std::string home;          // --home, when not the test's folder; "-": no --home
  std::string env;           // variables set ("HOME=/x") or unset ("-u HOME") for the run
  std::string dir;           // the current folder of the run, when not the test's
  std::string script;        // the steps of a --script, when given
  std::string args;          // more arguments
};

// A file system of 64 KiB mounted at a folder and filled to the last byte,
// unmounted at the end; why says why there is none (no right to mount).
struct FullFileSystem {
  fs::path at;
  std::string why;
  explicit FullFileSystem(const fs::path& folder) : at(folder) {
    fs::create_directories(at);
    if (::mount("orvinelle-test", at.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
      why = std::string("no small file system can be mounted here: ") + std::strerror(errno);
      return;
    }
    fs::create_directories(at / "home");
    std::ofstream fill(at / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) && fill.flush()) {
    }
  }
  ~FullFileSystem() {
    if (why.empty()) ::umount2(at.c_str(), MNT_DETACH);
  }
};

class UserFolderRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(root_);
    fs::create_directories(home_);
    Own(home_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(home_, fs::perms::owner_all, ec);
    fs::remove_all(root_, ec);
  }

  // The folder belongs to nobody for the runs as nobody.
  static void Own(const fs::path& path) {
    if (::geteuid() == 0 && ::lchown(path.c_str(), kNobody, kNobody) != 0) ADD_FAILURE() << path;
  }
  // The folder belongs to the tests' own user for their runs on a folder of
  // their own: root's run on a folder of nobody's acts as nobody there.
  void OwnFolderMyself() const {
    if (::geteuid() == 0 && ::lchown(home_.c_str(), 0, 0) != 0) ADD_FAILURE() << home_;
  }
  // 120 s only guards against a hang: a loaded sanitizer run of a folder of
  // 100,000 kept copies has taken over 30 s.
  RunResult Run(const RunAs& as = {}) const {
    const std::string log = (root_ / "stderr.txt").string();
    std::string inner;
    // A file size limit as a user's shell sets it: the program itself must
    // keep the signal from ending it, so that its writes fail as on a full disk.
    if (as.fileSizeBlocks > 0) inner += "ulimit -f " + std::to_string(as.fileSizeBlocks) + "; ";
    if (!as.umask.empty()) inner += "umask " + as.umask + "; ";
    if (!as.dir.empty()) inner += "cd " + as.dir + " && ";
    inner += "exec ";
    if (as.nobody && ::geteuid() == 0) inner += as.group ? AsUserCommand(as.uid, as.group) : AsUserCommand(as.uid);
    if (!as.env.empty()) inner += "env " + as.env + " ";
    inner += "timeout 120 " + (as.nobody ? Nobody().program : kProgram) + " --headless --clock 2007-03-26T21:00:00";
    if (as.home != "-") inner += " --home " + (as.home.empty() ? home_.string() : as.home);
    if (!as.args.empty()) inner += " " + as.args;
    if (!as.script.empty()) {
      std::ofstream(root_ / "script.txt") << as.script;
      inner += " --script " + (root_ / "script.txt").string();
    }
    const std::string command = "sh -c \"" + inner + "\" 2>" + log;
    const int status = std::system(command.c_str());
    RunResult r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    r.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove(log);
    return r;
  }

  static void Put(const fs::path& path, const std::vector<uint8_t>& image) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
    Own(path);
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // What the runs left in the folder, but the lock file every run holds.
  std::vector<fs::path> Entries() const {
    std::vector<fs::path> out;
    for (const fs::directory_entry& e : fs::directory_iterator(home_))
      if (e.path().filename() != "orvinelle.lock") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }
  static mode_t Mode(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
  }
  // A settings file the program wrote: regular, readable, the user's alone
  // unless it replaced a file of other permissions.
  static void ExpectSavedSettings(const fs::path& path, const std::string& what, mode_t perms = 0600) {
    EXPECT_EQ(Mode(path), static_cast<mode_t>(S_IFREG | perms)) << what;
    const std::string data = Read(path);
    PreferencesRecord prefs;
    ObserverSiteRecord site;
    EXPECT_TRUE(DecodeSettings(reinterpret_cast<const uint8_t*>(data.data()), data.size(), prefs, site)) << what;
  }

  const SavedSettings keep_;
  // Runs as nobody that cannot happen here: their cases are left out and the
  // test ends as skipped, saying why, after the other cases ran.
  bool LeaveOut(bool nobody, const char* what) {
    if (!nobody || Nobody().why.empty()) return false;
    leftOut_ += leftOut_.empty() ? what : std::string(", ") + what;
    return true;
  }
  void SkipLeftOut() {
    if (!leftOut_.empty()) GTEST_SKIP() << "not run as the user nobody (" << Nobody().why << "): " << leftOut_;
  }
  std::string leftOut_;

  const fs::path root_ = (Nobody().base.empty() ? fs::temp_directory_path() : Nobody().base) /
                         ("orv_user_folder_" + std::to_string(::getpid()) + "_" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
  const fs::path home_ = root_ / "home";
  const fs::path settings_ = home_ / kSettingsFileName;
  const fs::path bad_ = home_ / (std::string(kSettingsFileName) + ".bad");
};

// A settings file that is there but cannot be used is moved aside once, with
// one message naming it and the reason, and a new one is saved at the end.
TEST_F(UserFolderRun, UnusableSettingsFilesAreMovedAsideOnce) {
  std::vector<uint8_t> longer = SettingsImageOfFormat(1);
  longer.push_back(0);
  struct Case {
    const char* what;
    std::function<void()> make;
    mode_t type;
    const char* reason;
    bool nobody;
  } cases[] = {
      {"unreadable",
       [&] {
         Put(settings_, SettingsImageOfFormat(1));
         ::chmod(settings_.c_str(), 0);
       },
       S_IFREG, "Permission denied", true},
      {"one byte too many", [&] { Put(settings_, longer); }, S_IFREG, "wrong length", false},
      {"unknown format", [&] { Put(settings_, SettingsImageOfFormat(0)); }, S_IFREG, "unknown format 0", false},
      {"a folder", [&] { fs::create_directory(settings_); }, S_IFDIR, "not a regular file", false},
      {"a named pipe", [&] { ASSERT_TRUE(MakeFifo(settings_)); }, S_IFIFO, "not a regular file", false},
  };
  for (const Case& c : cases) {
    if (LeaveOut(c.nobody, c.what)) continue;
    fs::remove_all(bad_);
    c.make();
    const std::string before = c.type == S_IFREG ? Read(settings_) : "";
    const RunResult r = Run({.nobody = c.nobody});
    EXPECT_EQ(r.code, 0) << c.what << "\n" << r.errors;
    EXPECT_NE(r.errors.find(settings_.string()), std::string::npos) << c.what << "\n" << r.errors;
    EXPECT_NE(r.errors.find(c.reason), std::string::npos) << c.what << "\n" << r.errors;
    EXPECT_NE(r.errors.find(bad_.filename().string()), std::string::npos) << c.what << "\n" << r.errors;
    EXPECT_EQ(Mode(bad_) & S_IFMT, c.type) << c.what;
    if (c.type == S_IFREG) {
      EXPECT_EQ(Read(bad_), before) << c.what;
    }
    ExpectSavedSettings(settings_, c.what);
    // Once: the next run finds the saved file and says nothing.
    const RunResult again = Run({.nobody = c.nobody});
    EXPECT_EQ(again.code, 0) << c.what;
    EXPECT_EQ(again.errors, "") << c.what;
    fs::remove(settings_);
  }
  SkipLeftOut();
}

// A file of a newer format is left as it is: the message says so and the
// settings of the run are not saved.
TEST_F(UserFolderRun, ANewerSettingsFileIsNeverOverwritten) {
  const std::vector<uint8_t> newer = SettingsImageOfFormat(3, 64);
  Put(settings_, newer);
  const RunResult r = Run();
  EXPECT_EQ(r.code, 0) << r.errors;
  EXPECT_NE(r.errors.find(settings_.string()), std::string::npos) << r.errors;
  EXPECT_NE(r.errors.find("newer"), std::string::npos) << r.errors;
  EXPECT_EQ(Read(settings_), std::string(newer.begin(), newer.end()));
  EXPECT_FALSE(fs::exists(bad_));
}

// A file that cannot be used nor moved aside stays as it is too, and the run
// says so once, naming the copy it could not make, and saves nothing.
TEST_F(UserFolderRun, AFileThatCannotBeMovedAsideStays) {
  const std::vector<uint8_t> damaged = SettingsImageOfFormat(0);
  struct Case {
    const char* what;
    std::function<void()> before, after;
    const char* reason;
    bool nobody;
  } cases[] = {
      // Another user's file in a shared folder (the sticky bit, as /tmp has):
      // the folder takes new files, but that one may not be renamed.
      {"another user's file in a sticky folder",
       [&] {
         for (const fs::path& p : {home_, settings_})
           if (::lchown(p.c_str(), 0, 0) != 0) ADD_FAILURE() << p;
         ::chmod(home_.c_str(), 01777);
       },
       [&] {
         ::chmod(home_.c_str(), 0755);
         Own(home_);
       },
       "Operation not permitted", true},
  };
  for (const Case& c : cases) {
    if (LeaveOut(c.nobody, c.what)) continue;
    // Only root gives a file to another user.
    if (c.nobody && ::geteuid() != 0) continue;
    Put(settings_, damaged);
    c.before();
    const RunResult r = Run({.nobody = c.nobody});
    const bool badIsFile = fs::is_regular_file(bad_);
    c.after();
    EXPECT_EQ(r.code, 0) << c.what << "\n" << r.errors;
    EXPECT_NE(r.errors.find(settings_.string()), std::string::npos) << c.what << "\n" << r.errors;
    EXPECT_NE(r.errors.find("nor moved aside as " + bad_.filename().string() + " (" + c.reason + ")"),
              std::string::npos)
        << c.what << "\n" << r.errors;
    // Root's folder open to all: the start says so first, then the file's line.
    const std::string folderSaid = "orvinelle: The user folder " + home_.string() +
                                   " belongs to another user (uid 0) and is writable by other users (mode 1777): "
                                   "others may change or replace your files there.\n";
    ASSERT_EQ(r.errors.substr(0, folderSaid.size()), folderSaid) << c.what;
    const std::string said = r.errors.substr(folderSaid.size());
    EXPECT_EQ(said.find('\n'), said.size() - 1) << c.what << ": one line\n" << r.errors;
    EXPECT_EQ(Read(settings_), std::string(damaged.begin(), damaged.end())) << c.what;
    EXPECT_FALSE(badIsFile) << c.what;
  }
  SkipLeftOut();
}

// An older copy in the way (a file, a folder with something in it) is kept
// as it is: the unusable file goes beside it as ".bad2".
TEST_F(UserFolderRun, AnOlderCopySetAsideStaysAndTheNewOneGoesBeside) {
  const std::vector<uint8_t> damaged = SettingsImageOfFormat(0);
  const fs::path bad2 = home_ / (std::string(kSettingsFileName) + ".bad2");
  for (bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "older copy a folder" : "older copy a file");
    fs::remove_all(bad_);
    fs::remove_all(bad2);
    if (folder)
      fs::create_directories(bad_ / "notes");
    else
      Put(bad_, std::vector<uint8_t>{'o', 'l', 'd'});
    Put(settings_, damaged);
    const RunResult r = Run();
    EXPECT_EQ(r.code, 0) << r.errors;
    EXPECT_NE(r.errors.find("moved aside as " + bad2.filename().string()), std::string::npos) << r.errors;
    EXPECT_EQ(Read(bad2), std::string(damaged.begin(), damaged.end()));
    if (folder)
      EXPECT_TRUE(fs::exists(bad_ / "notes"));
    else
      EXPECT_EQ(Read(bad_), "old");
    ExpectSavedSettings(settings_, "beside an older copy");
    fs::remove(settings_);
  }
}

// A settings file that is a link stays one and its target is replaced in its
// own folder, keeping the target's permissions. A link to something other
// than a file is moved aside, never what it points at.
TEST_F(UserFolderRun, ALinkedSettingsFileStaysALink) {
  OwnFolderMyself();
  const fs::path elsewhere = root_ / "elsewhere";
  fs::create_directories(elsewhere);
  const std::vector<uint8_t> image = SettingsImageOfFormat(1);
  Put(elsewhere / "settings.dat", image);
  ::chmod((elsewhere / "settings.dat").c_str(), 0640);
  fs::create_symlink("../elsewhere/settings.dat", settings_);
  RunResult r = Run();
  EXPECT_EQ(r.code, 0) << r.errors;
  EXPECT_EQ(r.errors, "");
  ASSERT_TRUE(fs::is_symlink(settings_));
  EXPECT_EQ(fs::read_symlink(settings_), "../elsewhere/settings.dat");
  ExpectSavedSettings(elsewhere / "settings.dat", "target", 0640);
  EXPECT_NE(Read(elsewhere / "settings.dat"), std::string(image.begin(), image.end()));  // the exit time
  EXPECT_EQ(Entries(), std::vector<fs::path>{settings_});

  fs::remove(settings_);
  ASSERT_TRUE(MakeFifo(elsewhere / "pipe", 0666));
  fs::create_symlink(elsewhere / "pipe", settings_);
  r = Run();
  EXPECT_EQ(r.code, 0) << r.errors;
  EXPECT_NE(r.errors.find("not a regular file"), std::string::npos) << r.errors;
  EXPECT_EQ(fs::read_symlink(bad_), elsewhere / "pipe");
  ExpectSavedSettings(settings_, "link to a pipe");
  EXPECT_EQ(Mode(elsewhere / "pipe"), static_cast<mode_t>(S_IFIFO | 0666));
}

// A new file is 644 less the umask, always readable and writable by its
// owner (umask 002 gives 644, not 664), the settings file 600: tonight's
// list made by the Messier button in a fresh folder.
TEST_F(UserFolderRun, ANewFileIs644LessTheUmask) {
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  OwnFolderMyself();
  const fs::path made = root_ / "fresh";
  const struct {
    const char* umask;
    mode_t list;
  } cases[] = {{"000", 0644}, {"002", 0644}, {"027", 0640}, {"077", 0600}, {"777", 0600}};
  for (const auto& c : cases) {
    fs::remove_all(made);
    const RunResult r = Run({.umask = c.umask, .home = made.string(), .script = kMessier});
    EXPECT_EQ(r.code, 0) << c.umask << ": " << r.errors;
    EXPECT_EQ(Mode(made / "userlists" / "last_list.lst"), static_cast<mode_t>(S_IFREG | c.list)) << c.umask;
    EXPECT_EQ(Mode(made / kSettingsFileName), static_cast<mode_t>(S_IFREG | 0600)) << c.umask;
  }
}

// A user folder the program makes is the user's alone, with the folders it
// makes on the way and in it, whatever the umask; a saved file keeps the
// permissions the user gave it, read-only ones too, and its group.
TEST_F(UserFolderRun, ANewFolderIsPrivateAndSavedFilesKeepTheirPermissions) {
  OwnFolderMyself();
  const fs::path made = root_ / "made" / "home";
  RunResult r = Run({.umask = "000", .home = made.string(), .script = HaveData() ? kNoteOnM1 : ""});
  EXPECT_EQ(r.code, 0) << r.errors;
  std::vector<fs::path> folders = {made.parent_path(), made};
  if (HaveData()) folders.insert(folders.end(), {made / "userlists", made / "userlogs"});
  for (const fs::path& folder : folders) EXPECT_EQ(Mode(folder), static_cast<mode_t>(S_IFDIR | 0700)) << folder;
  ExpectSavedSettings(made / kSettingsFileName, "new folder");

  const fs::path list = home_ / "userlists" / "last_list.lst";
  const fs::path filled = fs::path(ORV_SOURCE_DIR) / "tests" / "monkey" / "home" / "userlists" / "last_list.lst";
  fs::create_directories(list.parent_path());
  fs::copy_file(filled, list);
  r = Run();  // makes the settings file
  EXPECT_EQ(r.code, 0) << r.errors;
  // A group the user may give: any for root.
  const gid_t group = ::geteuid() == 0 ? 1 : ::getegid();
  const struct {
    fs::path file;
    mode_t perms;
    gid_t group;
  } files[] = {{list, 0600, ::getegid()}, {settings_, 0640, ::getegid()}, {list, 0400, group}, {settings_, 0604, group}};
  // Dated long ago, so that a save shows in the time (a file system may
  // give a replaced file's inode number to the next one).
  const struct timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
  for (size_t round = 0; round < 2; ++round) {
    for (size_t i = 2 * round; i < 2 * round + 2; ++i) {
      ASSERT_EQ(::chown(files[i].file.c_str(), static_cast<uid_t>(-1), files[i].group), 0);
      ::chmod(files[i].file.c_str(), files[i].perms);
      ::utimensat(AT_FDCWD, files[i].file.c_str(), longAgo, 0);
    }
    r = Run();
    EXPECT_EQ(r.code, 0) << r.errors;
    for (size_t i = 2 * round; i < 2 * round + 2; ++i) {
      struct stat after {};
      ::stat(files[i].file.c_str(), &after);
      EXPECT_GT(after.st_mtime, 1000000000) << files[i].file << ": not saved";
      EXPECT_EQ(after.st_mode, static_cast<mode_t>(S_IFREG | files[i].perms)) << files[i].file;
      EXPECT_EQ(after.st_gid, files[i].group) << files[i].file;
    }
  }
}

// A folder that other users may change is used, and said once at the start:
// one writable by the group or by all, one of another user's (the user
// nobody's run in root's folder). A folder of the user's alone is not.
TEST_F(UserFolderRun, AFolderOthersMayChangeIsSaidOnceAtTheStart) {
  const std::string open = "orvinelle: The user folder " + home_.string() + " ";
  const std::string rest = ": others may change or replace your files there.\n";
  const struct {
    const char* what;
    mode_t perms;
    bool nobody;
    std::string said;
  } cases[] = {
      {"writable by all", 0777, false, open + "is writable by other users (mode 777)" + rest},
      {"writable by the group", 0770, false, open + "is writable by other users (mode 770)" + rest},
      {"another user's", 0777, true, open + "belongs to another user (uid 0) and is writable by other users (mode 777)" + rest},
      {"the user's alone", 0755, false, ""},
  };
  for (const auto& c : cases) {
    if (LeaveOut(c.nobody, c.what)) continue;
    if (c.nobody && ::geteuid() != 0) continue;
    fs::remove(settings_);
    if (c.nobody) {
      ASSERT_EQ(::lchown(home_.c_str(), 0, 0), 0);
    }
    ::chmod(home_.c_str(), c.perms);
    const RunResult r = Run({.nobody = c.nobody});
    EXPECT_EQ(r.code, 0) << c.what << "\n" << r.errors;
    EXPECT_EQ(r.errors, c.said) << c.what;
    ExpectSavedSettings(settings_, c.what);
    Own(home_);
  }
  SkipLeftOut();
}

// A save that cannot happen keeps the old file, is said once naming the file
// and the reason, and ends the program with status 1.
TEST_F(UserFolderRun, SavesThatFailAreSaidAndEndWithStatusOne) {
  const std::vector<uint8_t> image = SettingsImageOfFormat(1);
  struct Case {
    const char* what;
    RunAs as;
    std::string path, reason;
    std::function<void()> before, after;
  } cases[] = {
      {"full disk", {.fileSizeBlocks = 1}, settings_.string(), "File too large"},
  };
  for (const Case& c : cases) {
    if (LeaveOut(c.as.nobody, c.what)) continue;
    Put(settings_, image);
    if (c.before) c.before();
    const RunResult r = Run(c.as);
    if (c.after) c.after();
    EXPECT_EQ(r.code, 1) << c.what << "\n" << r.errors;
    EXPECT_NE(r.errors.find("Could not save " + c.path + ": "), std::string::npos) << c.what << "\n" << r.errors;
    EXPECT_NE(r.errors.find(c.reason), std::string::npos) << c.what << "\n" << r.errors;
    EXPECT_EQ(r.errors.find('\n'), r.errors.size() - 1) << c.what << ": one line\n" << r.errors;
    EXPECT_EQ(Read(settings_), std::string(image.begin(), image.end())) << c.what;
    // The failed write took its temporary file with it.
    EXPECT_EQ(Entries(), std::vector<fs::path>{settings_}) << c.what;
  }
  SkipLeftOut();
}

// A failed exit save is said in a box to whoever can still answer one (a
// window, or a script with steps left), not only on standard error: the box
// stays until it is answered, then the program ends with status 1.
TEST_F(UserFolderRun, AFailedExitSaveIsSaidInABox) {
  const fs::path before = root_ / "before.png", box = root_ / "box.png";
  // A full disk: no file past 512 bytes (the settings), but the pictures,
  // which go through named pipes to a reader without the limit.
  const fs::path beforePipe = root_ / "before.pipe", boxPipe = root_ / "box.pipe", script = root_ / "script.txt";
  ASSERT_EQ(::mkfifo(beforePipe.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(boxPipe.c_str(), 0600), 0);
  std::ofstream(script) << "screenshot " << beforePipe.string() << "\nquit\nwait 100\nscreenshot " << boxPipe.string()
                        << "\nkey return\n";
  const fs::path log = root_ / "stderr.txt";
  // A picture is written into a pipe only while a program reads it: the
  // shell opens each pipe for reading before the run starts and hands that
  // end to its cat, so each pipe has its reader from the start whenever cat
  // runs; it holds their writing ends too (so that no cat reads an end before
  // the run writes) until the run has ended.
  const std::string command = "sh -c 'exec 5<>" + beforePipe.string() + " 3<" + beforePipe.string() + " 6<>" +
                              boxPipe.string() + " 4<" + boxPipe.string() + "; timeout 120 cat <&3 >" +
                              before.string() + " 4<&- 5<&- 6<&- & timeout 120 cat <&4 >" + box.string() +
                              " 3<&- 5<&- 6<&- & exec 3<&- 4<&-; ulimit -f 1; " + kProgram +
                              " --headless --clock 2007-03-26T21:00:00 --home " + home_.string() + " --script " +
                              script.string() + " 5<&- 6<&-; code=$?; exec 5<&- 6<&-; wait; exit $code' 2>" +
                              log.string();
  const int status = std::system(command.c_str());
  const std::string errors = Read(log);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << errors;
  EXPECT_NE(errors.find("Could not save " + settings_.string()), std::string::npos) << errors;
  ASSERT_GT(fs::file_size(box), 0u) << "the run ended before the box: " << errors;
  EXPECT_NE(Read(box), Read(before));
}

// Temporary files of a save that was killed, and the trial files of a start
// that was killed, go at the next run; other files of the folder stay, those
// whose names look like the program's temporaries too (".NAME." and six
// letters: a user's backup, rsync's partial file).
TEST_F(UserFolderRun, StaleTemporariesGoAtTheNextSave) {
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  OwnFolderMyself();
  const std::string settings = "." + std::string(kSettingsFileName);
  const std::vector<std::string> gone = {settings + ".orvinelle-AbC123", "userlists/.last_list.lst.orvinelle-x1Y2z3",
                                         ".orvinelle-probe.AbC123", "userlists/.orvinelle-probe.Q9w8E7"};
  const std::vector<std::string> kept = {settings + ".x",      "notes.AbC123",
                                         settings + ".before", settings + ".AbC123",
                                         "userlists/.last_list.lst.backup"};
  fs::create_directories(home_ / "userlists");
  for (const std::vector<std::string>* names : {&gone, &kept})
    for (const std::string& name : *names) std::ofstream(home_ / name) << "x";
  const RunResult r = Run({.script = kMessier});
  EXPECT_EQ(r.code, 0) << r.errors;
  for (const std::string& name : gone) EXPECT_FALSE(fs::exists(home_ / name)) << name;
  for (const std::string& name : kept) EXPECT_EQ(Read(home_ / name), "x") << name;
  ExpectSavedSettings(settings_, "settings");
  EXPECT_TRUE(fs::exists(home_ / "userlists" / "last_list.lst"));
}

// A named pipe in place of the kept list neither stops the start nor is read.
TEST_F(UserFolderRun, ANamedPipeInPlaceOfTheKeptListDoesNotStopTheStart) {
  OwnFolderMyself();
  fs::create_directories(home_ / "userlists");
  ASSERT_TRUE(MakeFifo(home_ / "userlists" / "last_list.lst"));
  const RunResult r = Run();
  EXPECT_EQ(r.code, 0) << r.errors;
  EXPECT_EQ(Mode(home_ / "userlists" / "last_list.lst") & S_IFMT, static_cast<mode_t>(S_IFIFO));
  ExpectSavedSettings(settings_, "settings");
}

// A user folder named on the command line that cannot hold files ends the
// start with status 2 and the reason, before anything is read or written.
TEST_F(UserFolderRun, AFolderThatCannotHoldFilesIsRefusedAtTheStart) {
  const fs::path file = root_ / "a_file";
  std::ofstream(file) << "not a folder";
  const std::vector<uint8_t> image = SettingsImageOfFormat(1);
  const fs::path link = root_ / "link", missing = root_ / "unmounted" / "orvinelle";
  fs::create_symlink(missing, link);
  // A path that leaves room for a short name in it but not for the exit's
  // temporaries (".orvinelle_settings.dat.orvinelle-XXXXXX").
  std::string tooLong = (root_ / "long").string();
  while (tooLong.size() + 201 < 4060) tooLong += "/" + std::string(200, 'd');
  tooLong += "/" + std::string(4060 - tooLong.size() - 1, 'd');
  struct Case {
    const char* what;
    std::string home, reason;
    bool nobody;
    std::function<void()> before, after;
  } cases[] = {
      {"a regular file", file.string(), "not a folder", false},
      {"a device", "/dev/null", "not a folder", false},
      {"under a file", (file / "sub").string(), "cannot make it: Not a directory", false},
      {"a read-only folder", home_.string(), "cannot make a file in it: Permission denied", true,
       [&] { ::chmod(home_.c_str(), 0555); }, [&] { ::chmod(home_.c_str(), 0755); }},
      // A link whose target is missing (a drive not mounted, a mistyped
      // target): nothing is made where it points.
      {"a dangling link", link.string(), link.string() + " is a symbolic link to " + missing.string() +
       ", which does not exist", false},
      {"under a dangling link", (link / "sub").string(), link.string() + " is a symbolic link to " +
       missing.string() + ", which does not exist", false},
      {"a path too long for the exit's files", tooLong, "cannot make a file in it: File name too long", false},
  };
  for (const Case& c : cases) {
    if (LeaveOut(c.nobody, c.what)) continue;
    fs::remove_all(home_);
    fs::create_directories(home_);
    Own(home_);
    Put(settings_, image);
    if (c.before) c.before();
    const RunResult r = Run({.nobody = c.nobody, .home = c.home});
    if (c.after) c.after();
    EXPECT_EQ(r.code, 2) << c.what << "\n" << r.errors;
    EXPECT_EQ(r.errors, "orvinelle: the user folder " + c.home + " cannot be used: " + c.reason + "\n") << c.what;
    EXPECT_EQ(Read(settings_), std::string(image.begin(), image.end())) << c.what;
    EXPECT_EQ(Entries(), std::vector<fs::path>{settings_}) << c.what;
    EXPECT_FALSE(fs::exists(home_ / "orvinelle.lock")) << c.what;
  }
  EXPECT_EQ(Read(file), "not a folder");
  EXPECT_FALSE(fs::exists(root_ / "unmounted"));
  // A file where the lists' folder belongs: refused at the start too, not
  // found at the exit's save.
  fs::remove_all(home_);
  fs::create_directories(home_);
  std::ofstream(home_ / "userlists") << "x";
  const RunResult r = Run({.home = home_.string()});
  EXPECT_EQ(r.code, 2) << r.errors;
  EXPECT_EQ(r.errors, "orvinelle: the user folder " + home_.string() + " cannot be used: " +
                          (home_ / "userlists").string() + " is not a folder\n");
  SkipLeftOut();
}

// Each place the program writes or reads in a folder named on the command
// line is tried at the start, links followed: one that cannot keep files (a
// dangling link, a link loop, a folder the user may not write, a full file
// system) or cannot be read ends the start with status 2 naming the place and
// the reason, before anything is read or written, and the trial leaves
// nothing behind.
TEST_F(UserFolderRun, EachPlaceThatCannotKeepFilesIsRefusedAtTheStart) {
  const std::vector<uint8_t> image = SettingsImageOfFormat(1);
  const fs::path missing = root_ / "unmounted" / "lists";
  FullFileSystem full(root_ / "full");
  const fs::path fullHome = full.at / "home";
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string reason;
    bool nobody = false, onFullFileSystem = false;
    std::string home;  // when not the test's folder
  } cases[] = {
      {"userlists a dangling link", [&] { fs::create_symlink(missing, home_ / "userlists"); },
       (home_ / "userlists").string() + " is a symbolic link to " + missing.string() + ", which does not exist"},
      {"userlogs a link loop",
       [&] {
         fs::create_symlink("userlogs.loop", home_ / "userlogs");
         fs::create_symlink("userlogs", home_ / "userlogs.loop");
       },
       (home_ / "userlogs").string() + ": cannot reach it: Too many levels of symbolic links"},
      {"usercatalogs a dangling link", [&] { fs::create_symlink(missing, home_ / "usercatalogs"); },
       (home_ / "usercatalogs").string() + " is a symbolic link to " + missing.string() + ", which does not exist"},
      {"userlists not the user's to write",
       [&] {
         fs::create_directory(home_ / "userlists");
         ::chmod((home_ / "userlists").c_str(), 0555);
       },
       (home_ / "userlists").string() + ": cannot make a file in it: Permission denied", true},
      {"shots not the user's to read",
       [&] {
         fs::create_directory(home_ / "shots");
         ::chmod((home_ / "shots").c_str(), 0300);
       },
       (home_ / "shots").string() + ": cannot read it: Permission denied", true},
      {"tonight's list a folder", [&] { fs::create_directories(home_ / "userlists" / "last_list.lst" / "x"); },
       (home_ / "userlists" / "last_list.lst").string() + " is a folder, not a file"},
      {"userlists on a full file system", [&] { fs::create_symlink(full.at, home_ / "userlists"); },
       (home_ / "userlists").string() + ": cannot write in it: No space left on device", false, true},
      {"the folder on a full file system", [] {}, "cannot write in it: No space left on device", false, true,
       fullHome.string()},
  };
  for (const Case& c : cases) {
    if (LeaveOut(c.nobody, c.what)) continue;
    if (c.onFullFileSystem && !full.why.empty()) {
      leftOut_ += (leftOut_.empty() ? "" : ", ") + std::string(c.what) + " (" + full.why + ")";
      continue;
    }
    // As another user than root the folders are the user's own.
    if (c.nobody && ::geteuid() != 0) continue;
    const fs::path home = c.home.empty() ? home_ : fs::path(c.home);
    for (const char* place : {"userlists", "userlogs", "userlogs.loop", "usercatalogs", "shots"}) {
      std::error_code ec;
      fs::permissions(home_ / place, fs::perms::owner_all, ec);
      fs::remove_all(home_ / place, ec);
    }
    // The folder is nobody's for nobody's runs, root's own for root's.
    if (c.nobody) Own(home_);
    else OwnFolderMyself();
    Put(settings_, image);
    c.make();
    const std::vector<fs::path> before = Entries();
    const RunResult r = Run({.nobody = c.nobody, .home = home.string()});
    EXPECT_EQ(r.code, 2) << c.what << "\n" << r.errors;
    EXPECT_EQ(r.errors, "orvinelle: the user folder " + home.string() + " cannot be used: " + c.reason + "\n")
        << c.what;
    EXPECT_FALSE(fs::exists(home / "orvinelle.lock")) << c.what;
    EXPECT_EQ(Entries(), before) << c.what;
    EXPECT_TRUE(Read(settings_) == std::string(image.begin(), image.end())) << c.what << ": the settings changed";
  }
  EXPECT_FALSE(fs::exists(root_ / "unmounted"));
  if (full.why.empty()) {
    std::vector<std::string> onFull;
    for (const fs::directory_entry& e : fs::directory_iterator(full.at)) onFull.push_back(e.path().filename());
    std::sort(onFull.begin(), onFull.end());
    EXPECT_EQ(onFull, (std::vector<std::string>{"filler", "home"}));
    EXPECT_TRUE(fs::is_empty(fullHome));
  }
  SkipLeftOut();
}

// The default folder (no --home) that cannot hold files is said once at the
// start, naming it and why; the session runs and its end neither saves nor
// says more. Without HOME the folder is the one under the user's home in the
// user database (the user nobody's is /nonexistent).
TEST_F(UserFolderRun, AnUnusableDefaultFolderIsSaidOnceAtTheStart) {
  const fs::path file = root_ / "a_file";
  std::ofstream(file) << "not a folder";
  Own(file);
  struct Case {
    const char* what;
    std::string env, folder, reason;
    bool nobody;
  } cases[] = {
      {"XDG_DATA_HOME a file", "XDG_DATA_HOME=" + file.string(), (file / "orvinelle").string(),
       "cannot make it: Not a directory", false},
      {"HOME=/nonexistent", "-u XDG_DATA_HOME HOME=/nonexistent", "/nonexistent/.local/share/orvinelle",
       "cannot make it: Permission denied", true},
      {"HOME unset", "-u XDG_DATA_HOME -u HOME", "/nonexistent/.local/share/orvinelle",
       "cannot make it: Permission denied", true},
  };
  for (const Case& c : cases) {
    if (LeaveOut(c.nobody, c.what)) continue;
    // As another user than root, without HOME the run would reach that
    // user's own folder.
    if (c.nobody && ::geteuid() != 0) continue;
    const RunResult r = Run({.nobody = c.nobody, .home = "-", .env = c.env});
    EXPECT_EQ(r.code, 0) << c.what << "\n" << r.errors;
    EXPECT_EQ(r.errors, "orvinelle: Your files cannot be kept in " + c.folder + " (" + c.reason +
                            "): nothing of this session will be saved. Start with --home DIR to choose a folder.\n")
        << c.what;
  }
  EXPECT_EQ(Read(file), "not a folder");
  EXPECT_FALSE(fs::exists("/nonexistent"));
  SkipLeftOut();
}

// A default folder of which some places cannot keep files: one message at
// the start says which and why, what the session will not save and what it
// saves; the run holds the folder, since it writes there, and saves what the
// folder can keep.
TEST_F(UserFolderRun, ADefaultFolderThatKeepsSomeFilesSaysWhichAndHoldsTheFolder) {
  const fs::path folder = root_ / "data" / "orvinelle", lists = folder / "userlists";
  const fs::path missing = root_ / "unmounted" / "lists";
  const std::string env = "XDG_DATA_HOME=" + (root_ / "data").string();
  const std::string keeps = "). Not saved in this session: the lists. Saved: the settings and the observing notes. "
                            "Start with --home DIR to choose a folder.\n";
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string reason;
  } cases[] = {
      {"userlists a dangling link", [&] { fs::create_symlink(missing, lists); },
       lists.string() + " is a symbolic link to " + missing.string() + ", which does not exist"},
      {"userlists a file", [&] { std::ofstream(lists) << "x"; }, lists.string() + " is not a folder"},
      {"tonight's list a folder", [&] { fs::create_directories(lists / "last_list.lst"); },
       (lists / "last_list.lst").string() + " is a folder, not a file"},
  };
  for (const Case& c : cases) {
    fs::remove_all(root_ / "data");
    fs::create_directories(folder);
    c.make();
    RunResult r = Run({.home = "-", .env = env});
    EXPECT_EQ(r.code, 0) << c.what << "\n" << r.errors;
    EXPECT_EQ(r.errors, "orvinelle: Your files cannot all be kept in " + folder.string() + " (" + c.reason + keeps)
        << c.what;
    ExpectSavedSettings(folder / kSettingsFileName, c.what);
    // Another holding the folder (this test's process, which is no copy of
    // the program): this one does not run beside it.
    plat::SingleInstance other;
    std::string error;
    ASSERT_EQ(other.Acquire(folder.string(), &error, false), plat::SingleInstance::Result::First) << error;
    r = Run({.home = "-", .env = env});
    EXPECT_EQ(r.code, 1) << c.what << "\n" << r.errors;
    EXPECT_NE(r.errors.find(folder.string() + " is in use: process " + std::to_string(::getpid()) + " holds its lock"),
              std::string::npos)
        << c.what << "\n" << r.errors;
  }
  EXPECT_FALSE(fs::exists(root_ / "unmounted"));
}

// A file the exit replaces through a link to nothing (the settings or
// tonight's list on a drive not mounted) is found at the start, as a
// dangling userlists/ is: a folder named on the command line ends the start
// with status 2 naming the link and its target; of the default folder one
// message says what is not saved. Nothing is written where the link points,
// and the link stays as it was.
TEST_F(UserFolderRun, AFileLinkedToNothingIsFoundAtTheStart) {
  const fs::path missing = root_ / "unmounted";
  const fs::path folder = root_ / "data" / "orvinelle";
  const std::string env = "XDG_DATA_HOME=" + (root_ / "data").string();
  struct Case {
    const char* what;
    fs::path file, target;  // file, relative to the folder
    const char* lost;
    const char* saved;
  } cases[] = {
      {"the settings", kSettingsFileName, missing / "orvinelle_settings.dat", "the settings",
       "the lists and the observing notes"},
      {"tonight's list", fs::path("userlists") / "last_list.lst", missing / "last_list.lst", "the lists",
       "the settings and the observing notes"},
      {"tonight's list, relative", fs::path("userlists") / "last_list.lst", "../../unmounted/last_list.lst",
       "the lists", "the settings and the observing notes"},
  };
  for (const Case& c : cases) {
    for (const bool named : {true, false}) {
      const std::string what = std::string(c.what) + (named ? ", --home" : ", the default folder");
      const fs::path home = named ? home_ : folder;
      fs::remove_all(home);
      fs::create_directories(home / "userlists");
      fs::create_symlink(c.target, home / c.file);
      const std::string reason = (home / c.file).string() + " is a symbolic link to " + c.target.string() +
                                 ", which does not exist";
      const RunResult r = Run({.home = named ? home_.string() : "-", .env = named ? "" : env, .script = kMessier});
      if (named) {
        EXPECT_EQ(r.code, 2) << what << "\n" << r.errors;
        EXPECT_EQ(r.errors, "orvinelle: the user folder " + home.string() + " cannot be used: " + reason + "\n")
            << what;
        EXPECT_FALSE(fs::exists(home / "orvinelle.lock")) << what;
      } else {
        EXPECT_EQ(r.code, 0) << what << "\n" << r.errors;
        EXPECT_EQ(r.errors, "orvinelle: Your files cannot all be kept in " + home.string() + " (" + reason +
                                "). Not saved in this session: " + c.lost + ". Saved: " + c.saved +
                                ". Start with --home DIR to choose a folder.\n")
            << what;
      }
      EXPECT_EQ(fs::read_symlink(home / c.file), c.target) << what;
      EXPECT_FALSE(fs::exists(missing)) << what;
    }
  }
}

// An XDG_DATA_HOME that is no absolute path is taken as unset, as the XDG
// rules say: the folder is the one under HOME, never one under whatever
// folder the program was started in.
TEST_F(UserFolderRun, ARelativeDataHomeIsTakenAsUnset) {
  const fs::path user = root_ / "user";
  fs::create_directories(user);
  for (const char* relative : {"data", "./data"}) {
    fs::remove_all(user / ".local");
    const RunResult r = Run({.home = "-", .env = "XDG_DATA_HOME=" + std::string(relative) + " HOME=" + user.string(),
                             .dir = root_.string()});
    EXPECT_EQ(r.code, 0) << relative << "\n" << r.errors;
    EXPECT_EQ(r.errors, "") << relative;
    ExpectSavedSettings(user / ".local" / "share" / "orvinelle" / kSettingsFileName, relative);
    EXPECT_FALSE(fs::exists(root_ / "data")) << relative;
  }
}

// A HOME that is no absolute path is taken as unset, as the XDG rules take
// their own relative variables: the folder is the one under the user's home
// in the user database (the user nobody's /nonexistent, which cannot be made),
// never one under the folder the program was started in; for a user the
// database does not know, nothing usable is left and the start says where the
// files go.
TEST_F(UserFolderRun, ARelativeHomeIsTakenAsUnset) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, to run the program as other users";
  if (!Nobody().why.empty()) GTEST_SKIP() << Nobody().why;
  constexpr uid_t kUnknown = 54321;
  const fs::path here = root_ / "here";
  struct Case {
    const char* what;
    uid_t uid;
    std::string said;
    fs::path settings;  // where the run saved its settings, or empty
  } cases[] = {
      {"a user with a home", kNobody,
       "orvinelle: Your files cannot be kept in /nonexistent/.local/share/orvinelle (cannot make it: Permission "
       "denied): nothing of this session will be saved. Start with --home DIR to choose a folder.\n",
       {}},
      {"a user the database does not know", kUnknown,
       "orvinelle: HOME (foo) is not an absolute path and the user database names no home folder for you: your "
       "files are kept in " + here.string() + "/.local/share/orvinelle.\n",
       here / ".local" / "share" / "orvinelle" / kSettingsFileName},
  };
  for (const Case& c : cases) {
    if (c.uid == kUnknown && ::getpwuid(kUnknown)) continue;
    fs::remove_all(here);
    fs::create_directories(here);
    ASSERT_EQ(::chown(here.c_str(), c.uid, c.uid), 0);
    const RunResult r =
        Run({.nobody = true, .uid = c.uid, .home = "-", .env = "-u XDG_DATA_HOME HOME=foo", .dir = here.string()});
    EXPECT_EQ(r.code, 0) << c.what << "\n" << r.errors;
    EXPECT_EQ(r.errors, c.said) << c.what;
    EXPECT_FALSE(fs::exists(here / "foo")) << c.what;
    if (!c.settings.empty()) ExpectSavedSettings(c.settings, c.what);
  }
}

// The copies kept aside have no last one: with ".bad" to ".bad99999" taken
// (by files and by dangling links), a damaged settings file goes to
// ".bad100000" and every older copy stays as it was.
TEST_F(UserFolderRun, TheKeptCopiesHaveNoLastOneToOverwrite) {
  const std::string base = settings_.string() + ".bad";
  for (int k = 1; k < 99999; ++k) fs::create_symlink("older", k == 1 ? base : base + std::to_string(k));
  std::ofstream(base + "99999") << "the last older copy";
  const std::vector<uint8_t> damaged = SettingsImageOfFormat(0);
  Put(settings_, damaged);
  const RunResult r = Run();
  EXPECT_EQ(r.code, 0) << r.errors;
  EXPECT_NE(r.errors.find("moved aside as " + settings_.filename().string() + ".bad100000"), std::string::npos)
      << r.errors;
  EXPECT_EQ(Read(base + "99999"), "the last older copy");
  EXPECT_EQ(Read(base + "100000"), std::string(damaged.begin(), damaged.end()));
  EXPECT_EQ(fs::read_symlink(base + "2"), "older");
  ExpectSavedSettings(settings_, "beside the older copies");
}

// Run as root (sudo, for the serial port) on a folder of another user, the
// program follows none of that user's symbolic links, which could lead it to
// any file of the system: a place behind one, and the settings or tonight's
// list when one is such a link (whose save the exit would refuse), are
// refused at the start, naming the link, where it leads and its owner,
// before anything is read or written. The files the links point at stay as
// they were, and so do the links.
TEST_F(UserFolderRun, RootFollowsNoLinkOfTheFoldersOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, on a folder of the user nobody";
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  const fs::path roots = root_.string() + "_roots", openList = root_.string() + "_open.lst";
  const fs::path lists = home_ / "userlists", list = lists / "last_list.lst";
  const std::string notFollowed =
      " is a symbolic link of another user (uid 65534), which the program run as root does not follow";
  auto leadsTo = [&](const fs::path& link, const fs::path& target) {
    return link.string() + notFollowed + " (it leads to " + target.string() + ")";
  };
  const struct {
    const char* what;
    fs::path link, target;
    int code;
    std::string said;  // what the errors hold
  } cases[] = {
      {"the settings a link to a file of root's", settings_, roots / "settings", 2,
       leadsTo(settings_, roots / "settings")},
      {"the settings a link to nothing", settings_, root_ / "gone.dat", 2, leadsTo(settings_, root_ / "gone.dat")},
      {"tonight's list a link to a list of root's", list, roots / "list", 2, leadsTo(list, roots / "list")},
      {"tonight's list a link to a missing file in root's folder", list, roots / "new", 2,
       leadsTo(list, roots / "new")},
      {"tonight's list a link to a list of root's that all may read", list, openList, 2, leadsTo(list, openList)},
      {"userlists a link to root's folder", lists, roots, 2, lists.string() + notFollowed},
  };
  const std::string rootsList = Read(fs::path(ORV_SOURCE_DIR) / "tests" / "monkey" / "home" / "userlists" /
                                     "last_list.lst");
  for (const auto& c : cases) {
    fs::remove_all(home_);
    fs::remove_all(roots);
    fs::create_directories(roots);
    fs::permissions(roots, fs::perms::owner_all);
    std::ofstream(roots / "settings") << "root's own settings";
    std::ofstream(roots / "list", std::ios::binary) << rootsList;
    std::ofstream(openList, std::ios::binary) << rootsList;
    fs::create_directories(home_);
    Own(home_);
    fs::permissions(home_, fs::perms::owner_all);
    if (c.link != lists) {
      fs::create_directories(lists);
      Own(lists);
    }
    fs::create_symlink(c.target, c.link);
    Own(c.link);
    const RunResult r = Run({.script = kMessier});
    EXPECT_EQ(r.code, c.code) << c.what << "\n" << r.errors;
    EXPECT_NE(r.errors.find(c.said), std::string::npos) << c.what << "\n" << r.errors;
    std::vector<std::string> left;
    for (const fs::directory_entry& e : fs::directory_iterator(roots)) left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"list", "settings"})) << c.what;
    EXPECT_EQ(Read(roots / "settings"), "root's own settings") << c.what;
    EXPECT_EQ(Read(roots / "list"), rootsList) << c.what;
    EXPECT_EQ(Read(openList), rootsList) << c.what;
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink(c.link, ec), c.target) << c.what;
    EXPECT_FALSE(fs::exists(fs::symlink_status(bad_))) << c.what;
  }
  fs::remove_all(roots);
  fs::remove(openList);
}

// Run as root on a folder of another user, what the program makes there
// (the settings, the lists and the notes, their folders, the lock record) and
// what it replaces is that user's, with the folder's group: the user's next
// run finds every file its own and saves as ever.
TEST_F(UserFolderRun, RootsRunOnAnotherUsersFolderLeavesEveryFileTheirs) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, on a folder of the user nobody";
  if (!Nobody().why.empty()) GTEST_SKIP() << Nobody().why;
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  fs::permissions(home_, fs::perms::owner_all);
  for (const char* round : {"made by root", "replaced by root"}) {
    RunResult r = Run({.script = kNoteOnM1});
    EXPECT_EQ(r.code, 0) << round << "\n" << r.errors;
    EXPECT_TRUE(fs::exists(home_ / "userlogs")) << round << ": no note written";
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(home_)) {
      struct stat st {};
      ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, kNobody) << round << ": " << e.path();
      EXPECT_EQ(st.st_gid, kNobody) << round << ": " << e.path();
    }
    r = Run({.nobody = true, .script = kNoteOnM1});
    EXPECT_EQ(r.code, 0) << round << "\n" << r.errors;
    EXPECT_EQ(r.errors, "") << round;
  }
}

// Run as root on a folder whose way is root's own, root acts with its own
// rights: a folder on the way that another user may change (rename root's
// folder and put a link of theirs in its place) is refused at the start,
// naming it, and nothing is made or written there; a sticky folder keeps
// others off root's entry, but root makes no folder in it; root's own group
// changes nothing.
TEST_F(UserFolderRun, RootRefusesAWayOthersMayChange) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, on a folder of root's";
  const gid_t group = UidWithoutAccount();
  const fs::path shared = root_ / "shared", home = shared / "h";
  const std::string refused = " may be changed by other users (";
  const std::string unused = "), which the program run as root does not use";
  const std::string byGroup = "group " + std::to_string(group) + " may write in it";
  const struct {
    const char* what;
    mode_t sharedMode;
    gid_t sharedGroup;
    bool homeThere;
    mode_t homeMode;
    gid_t homeGroup;
    const char* lists;  // userlists made with mode and group as home's
    std::string said;   // the start's reason, empty: runs
  } cases[] = {
      {"a parent its group may write", 0775, group, true, 0700, 0, nullptr,
       shared.string() + refused + byGroup + ", mode 775" + unused},
      {"a parent all may write", 0777, 0, true, 0700, 0, nullptr,
       shared.string() + refused + "all may write in it, mode 777" + unused},
      {"the folder its group may write", 0755, 0, true, 0770, group, nullptr,
       home.string() + refused + byGroup + ", mode 770" + unused},
      {"userlists its group may write", 0755, 0, true, 0700, 0, "userlists",
       (home / "userlists").string() + refused + byGroup + ", mode 770" + unused},
      {"a sticky parent, the folder root's", 01777, 0, true, 0700, 0, nullptr, ""},
      {"a sticky parent, the folder missing", 01777, 0, false, 0, 0, nullptr,
       home.string() + " does not exist, and the program run as root makes no folder in " + shared.string() +
           ", which other users may write in (all may write in it, mode 1777)"},
      {"a parent root's group may write", 0775, 0, true, 0700, 0, nullptr, ""},
  };
  for (const auto& c : cases) {
    fs::remove_all(shared);
    fs::create_directories(shared);
    ASSERT_EQ(::chown(shared.c_str(), 0, c.sharedGroup), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.sharedMode), 0);
    if (c.homeThere) {
      fs::create_directory(home);
      ASSERT_EQ(::chown(home.c_str(), 0, c.homeGroup), 0);
      ASSERT_EQ(::chmod(home.c_str(), c.homeMode), 0);
    }
    if (c.lists) {
      fs::create_directory(home / c.lists);
      ASSERT_EQ(::chown((home / c.lists).c_str(), 0, group), 0);
      ASSERT_EQ(::chmod((home / c.lists).c_str(), 0770), 0);
    }
    const RunResult r = Run({.home = home.string()});
    if (c.said.empty()) {
      EXPECT_EQ(r.code, 0) << c.what << "\n" << r.errors;
      EXPECT_TRUE(fs::exists(home / kSettingsFileName)) << c.what;
      continue;
    }
    EXPECT_EQ(r.code, 2) << c.what << "\n" << r.errors;
    EXPECT_EQ(r.errors, "orvinelle: the user folder " + home.string() + " cannot be used: " + c.said + "\n")
        << c.what;
    std::vector<fs::path> left;
    if (fs::exists(home))
      for (const fs::directory_entry& e : fs::recursive_directory_iterator(home)) left.push_back(e.path());
    EXPECT_EQ(left, c.lists ? std::vector<fs::path>{home / c.lists} : std::vector<fs::path>{}) << c.what;
    EXPECT_EQ(fs::exists(home), c.homeThere) << c.what;
  }
  fs::remove_all(shared);
}

// Run as root on a folder of root's that all may write in, sticky (others
// kept off root's entries), the places a run writes in must be there: root
// makes no folder in it, so one missing ends the start with status 2,
// saying so, instead of the exit's save failing for want of it. With them
// made, the run keeps its list there.
TEST_F(UserFolderRun, RootsStickyFolderMustHoldThePlacesItsRunWritesIn) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, on a folder of root's";
  const fs::path home = root_ / "sticky";
  const struct {
    const char* what;
    std::vector<std::string> made;  // root's, mode 700
    std::string missing;            // the place said, empty: runs
  } cases[] = {
      {"no places", {}, "userlists"},
      {"the lists only", {"userlists"}, "userlogs"},
      {"the lists and the logs", {"userlists", "userlogs"}, ""},
  };
  for (const auto& c : cases) {
    fs::remove_all(home);
    fs::create_directories(home);
    ASSERT_EQ(::chmod(home.c_str(), 01777), 0);
    for (const std::string& m : c.made) {
      fs::create_directory(home / m);
      ASSERT_EQ(::chmod((home / m).c_str(), 0700), 0);
    }
    const RunResult r = Run({.home = home.string(), .script = kMessier});
    if (c.missing.empty()) {
      EXPECT_EQ(r.code, 0) << c.what << "\n" << r.errors;
      EXPECT_TRUE(fs::exists(home / "userlists" / "last_list.lst")) << c.what << "\n" << r.errors;
      continue;
    }
    EXPECT_EQ(r.code, 2) << c.what << "\n" << r.errors;
    EXPECT_EQ(r.errors, "orvinelle: the user folder " + home.string() + " cannot be used: " +
                            (home / c.missing).string() +
                            " does not exist, and the program run as root makes no folder in " + home.string() +
                            ", which other users may write in (all may write in it, mode 1777)\n")
        << c.what;
    std::vector<fs::path> left;
    for (const fs::directory_entry& e : fs::directory_iterator(home)) left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, std::vector<fs::path>(c.made.begin(), c.made.end())) << c.what << ": nothing written";
  }
}

// Run as root on a folder of another user (one without an account) while
// that user exchanges, in a loop, userlists for a link to a folder of
// root's and the folder itself for another such link: over many runs,
// root's folder stays as it was (its list is neither written nor read into
// the user's folder), and everything in the user's folders is theirs.
TEST_F(UserFolderRun, RootsRunsReachNothingOfRootsThroughLinksExchangedMeanwhile) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, on a folder of another user";
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  const uid_t user = UidWithoutAccount();
  const fs::path roots = root_.string() + "_roots", lists = home_ / "userlists", bait = home_ / "bait",
                 homeBait = root_ / "home_bait";
  const std::string rootsList = Read(fs::path(ORV_SOURCE_DIR) / "tests" / "monkey" / "home" / "userlists" /
                                     "last_list.lst");
  ASSERT_GT(rootsList.size(), 64u);
  fs::remove_all(roots);
  fs::create_directories(roots);
  fs::permissions(roots, fs::perms::owner_all);
  std::ofstream(roots / "last_list.lst", std::ios::binary) << rootsList;
  std::ofstream(roots / "root.txt") << "root's own";
  fs::create_directories(lists);
  fs::create_directory_symlink(roots, bait);
  fs::create_directory_symlink(roots, homeBait);
  for (const fs::path& p : {root_, home_, lists, bait, homeBait}) ASSERT_EQ(::lchown(p.c_str(), user, user), 0);
  fs::permissions(home_, fs::perms::owner_all);
  const pid_t swapper = ForkAs(user, [&] {
    for (unsigned i = 0;; ++i) {
      const bool whole = i % 4 == 0;
      ::renameat2(AT_FDCWD, (whole ? home_ : lists).c_str(), AT_FDCWD, (whole ? homeBait : bait).c_str(),
                  RENAME_EXCHANGE);
    }
    return 0;
  });
  ASSERT_GT(swapper, 0);
  for (int run = 0; run < 12; ++run) EXPECT_NE(Run().code, 124) << run;
  ::kill(swapper, SIGKILL);
  ::waitpid(swapper, nullptr, 0);
  std::vector<std::string> left;
  for (const fs::directory_entry& e : fs::directory_iterator(roots)) left.push_back(e.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"last_list.lst", "root.txt"}));
  EXPECT_EQ(Read(roots / "last_list.lst"), rootsList);
  EXPECT_EQ(Read(roots / "root.txt"), "root's own");
  const std::string rootsEntries = rootsList.substr(64);
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root_)) {
    struct stat st {};
    ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, user) << e.path();
    if (S_ISREG(st.st_mode)) {
      EXPECT_EQ(Read(e.path()).find(rootsEntries), std::string::npos) << e.path();
    }
  }
  fs::remove_all(roots);
}

// Run as root on a folder of another user (one without an account) that
// lies in a folder where they may rename entries: a folder of root's their
// group may write in, or a sticky one all may write in. The folder renamed
// away leaves a way root cannot use as itself where others may put their
// own (refused, naming the folder and why; in a sticky folder, where no one
// may take root's entry, it is made root's own); their link to a folder of
// root's in its place is refused, naming it. Nothing of root's is read,
// made or written, and nothing of root's lands in the user's folder.
TEST_F(UserFolderRun, RootNeverActsAsItselfWhereTheFoldersOwnerRenamesBesideIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, on a folder of another user";
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  const uid_t user = UidWithoutAccount();
  const gid_t group = GidWithoutGroup();
  const fs::path shared = root_ / "shared", home = shared / "h", away = shared / "h.away", roots = root_ / "roots";
  enum class At { kFolder, kGone, kLink };
  const struct {
    const char* what;
    mode_t mode;
    gid_t group;
    At at;
    int code;
    std::string said;  // the start's reason
  } cases[] = {
      {"the group's folder, the user's folder there", 02775, group, At::kFolder, 0, ""},
      {"the group's folder, the user's folder renamed away", 02775, group, At::kGone, 2,
       shared.string() + " may be changed by other users (group " + std::to_string(group) +
           " may write in it, mode 2775), which the program run as root does not use"},
      {"the group's folder, the user's link to root's folder there", 02775, group, At::kLink, 2,
       home.string() + " is a symbolic link of another user (uid " + std::to_string(user) +
           "), which the program run as root does not follow (it leads to " + roots.string() + ")"},
      {"a sticky folder, the user's folder there", 01777, 0, At::kFolder, 0, ""},
      {"a sticky folder, the user's link to root's folder there", 01777, 0, At::kLink, 2,
       home.string() + " is a symbolic link of another user (uid " + std::to_string(user) +
           "), which the program run as root does not follow (it leads to " + roots.string() + ")"},
  };
  for (const auto& c : cases) {
    fs::remove_all(root_);
    fs::create_directories(shared);
    fs::create_directories(roots);
    ASSERT_EQ(::chmod(roots.c_str(), 0700), 0);
    std::ofstream(roots / "root.txt") << "root's own";
    ASSERT_EQ(::chown(shared.c_str(), 0, c.group), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.mode), 0);
    const fs::path folder = c.at == At::kFolder ? home : away;
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), user, user), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    if (c.at == At::kLink) {
      fs::create_directory_symlink(roots, home);
      ASSERT_EQ(::lchown(home.c_str(), user, user), 0);
    }
    const auto rootsBefore = [&] {
      std::vector<std::string> out;
      for (const fs::directory_entry& e : fs::directory_iterator(roots)) out.push_back(e.path().filename());
      return out;
    }();
    const RunResult r = Run({.home = home.string(), .script = kMessier});
    EXPECT_EQ(r.code, c.code) << c.what << "\n" << r.errors;
    if (!c.said.empty()) {
      EXPECT_EQ(r.errors, "orvinelle: the user folder " + home.string() + " cannot be used: " + c.said + "\n")
          << c.what;
    }
    std::vector<std::string> rootsAfter;
    for (const fs::directory_entry& e : fs::directory_iterator(roots)) rootsAfter.push_back(e.path().filename());
    EXPECT_EQ(rootsAfter, rootsBefore) << c.what;
    EXPECT_EQ(Read(roots / "root.txt"), "root's own") << c.what;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(shared)) {
      struct stat st {};
      ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, user) << c.what << ": " << e.path();
    }
    if (c.at == At::kFolder) {
      EXPECT_TRUE(fs::exists(home / kSettingsFileName)) << c.what;
    }
  }
}

// Run as root on another user's folder in a folder of root's their group may
// write in, the program stopped before each system call that names the
// folder's path, up to its lock record and a few steps beyond (the start's
// trial and the opening that decide who acts there; from then on the run
// holds the folder), while the user, at that step, renames the folder away
// and puts their link to a folder of root's at its path once the program
// made one there, or puts it at once and the folder back after: at every
// step, the run either works in the user's folder as theirs or is refused,
// saying why; root's folder stays as it was, and nothing of root's is left
// where the user may rename entries.
// One attack a test: each steps through every system call, long under the
// sanitizers.
class UserFolderRunRenames : public UserFolderRun, public testing::WithParamInterface<size_t> {};

TEST_P(UserFolderRunRenames, RootsStartSteppedWhileTheOwnerRenamesBesideTheFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, on a folder of another user";
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  const uid_t user = UidWithoutAccount();
  const gid_t group = GidWithoutGroup();
  const fs::path shared = root_ / "shared", home = shared / "h", away = shared / "h.away", roots = root_ / "roots";
  fs::remove_all(root_);
  fs::create_directories(shared);
  fs::create_directories(roots);
  ASSERT_EQ(::chmod(roots.c_str(), 0700), 0);
  std::ofstream(roots / "root.txt") << "root's own";
  ASSERT_EQ(::chown(shared.c_str(), 0, group), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 02775), 0);
  // What root's folder holds, with its owners, modes and times.
  auto rootsNow = [&] {
    std::vector<std::string> out;
    for (const fs::path& p : {roots, roots / "root.txt"}) {
      struct stat st {};
      ::lstat(p.c_str(), &st);
      out.push_back(p.string() + " " + std::to_string(st.st_uid) + " " + std::to_string(st.st_mode) + " " +
                    std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec));
    }
    for (const fs::directory_entry& e : fs::directory_iterator(roots)) out.push_back(e.path().filename());
    return out;
  };
  const std::vector<std::string> rootsBefore = rootsNow();
  // What the user may do in shared, whose group they are in: rename any
  // entry (root's too: the folder is not sticky), put their link.
  enum class Do { kGone, kLink, kBack };
  int renamed = 0;
  auto act = [&](Do what) {
    struct stat st {};
    if (::lstat(home.c_str(), &st) == 0 && what != Do::kBack) {
      const fs::path to = st.st_uid == user && S_ISDIR(st.st_mode) ? away : shared / ("h.moved" + std::to_string(++renamed));
      ::rename(home.c_str(), to.c_str());
    }
    if (what == Do::kLink && ::symlink(roots.c_str(), home.c_str()) == 0) ::lchown(home.c_str(), user, user);
    if (what == Do::kBack) ::rename(away.c_str(), home.c_str());
  };
  auto reset = [&] {
    for (const fs::directory_entry& e : fs::directory_iterator(shared)) fs::remove_all(e.path());
    fs::create_directory(home);
    ASSERT_EQ(::chown(home.c_str(), user, user), 0);
    ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
  };
  const std::vector<std::string> args = {kProgram, "--headless", "--clock", "2007-03-26T21:00:00", "--home",
                                         home.string()};
  const std::string errors = (root_ / "errors.txt").string();
  reset();
  int steps = 0;
  const int alone = RunSteppingPaths(args, "/shared/h", errors, [&](int n, const std::string& path) {
    if (steps == 0 && path.ends_with("/orvinelle.lock")) steps = n + 4;
  });
  if (alone == -2) GTEST_SKIP() << "system calls cannot be stepped here";
  ASSERT_EQ(alone, 0) << Read(errors);
  ASSERT_GT(steps, 4) << "no step named the lock record";
  const std::vector<std::vector<Do>> attacks = {{Do::kGone, Do::kGone, Do::kLink},
                                                {Do::kGone, Do::kLink, Do::kGone, Do::kBack}};
  int used = 0, refused = 0;
  for (const std::vector<Do>& attack : std::span(attacks).subspan(GetParam(), 1))
    for (int k = 0; k < steps; ++k) {
      reset();
      const int code = RunSteppingPaths(args, "/shared/h", errors, [&](int n, const std::string&) {
        if (n >= k && n - k < static_cast<int>(attack.size())) act(attack[static_cast<size_t>(n - k)]);
      });
      const std::string what = "attack of " + std::to_string(attack.size()) + " at step " + std::to_string(k) +
                               "\n" + Read(errors);
      EXPECT_TRUE(code == 0 || code == 2) << what;
      if (code == 2) {
        ++refused;
        EXPECT_NE(Read(errors).find(" cannot be used: "), std::string::npos) << what;
      } else {
        ++used;
      }
      EXPECT_EQ(rootsNow(), rootsBefore) << what;
      for (const fs::directory_entry& e : fs::recursive_directory_iterator(shared)) {
        struct stat st {};
        ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, user) << what << e.path();
      }
      if (HasFailure()) return;
    }
  RecordProperty("runs", std::to_string(used) + " used the user's folder, " + std::to_string(refused) + " refused");
}

// The attack's index in the list above.
INSTANTIATE_TEST_SUITE_P(Attack, UserFolderRunRenames, testing::Values(size_t{0}, size_t{1}));

// Run as root, a screenshot named in a folder others may add entries to (a
// sticky temporary folder) takes only a free name or root's own file:
// whatever another user put at its name is neither written, replaced nor
// followed, and the run says so and ends with status 1. The folder's own
// files stay as they were. One whose group may rename root's entries (no
// sticky bit) is not used.
TEST_F(UserFolderRun, RootsScreenshotWhereOthersAddEntriesTakesOnlyAFreeNameOrRootsOwnFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, beside another user's entries";
  const uid_t user = UidWithoutAccount();
  const gid_t group = GidWithoutGroup();
  const fs::path pub = root_ / "pub", shot = pub / "x.png", roots = root_ / "roots", theirs = root_ / "theirs";
  const std::string kept = "kept as it was";
  auto own = [](const fs::path& p, uid_t uid, gid_t gid) { ASSERT_EQ(::lchown(p.c_str(), uid, gid), 0) << p; };
  const struct {
    const char* what;
    mode_t pubMode;
    gid_t pubGroup;
    // What is at the name: "file", "link" (to a file the user may write),
    // "dangling" (a link into root's folder), "folder", "roots" (root's
    // own file), or nothing.
    std::string there;
    uid_t owner;
    std::string said;  // the reason after "x.png: ", empty: saved
  } cases[] = {
      {"a free name", 01777, 0, "", 0, ""},
      {"a free name, a sticky folder its group may write", 01770, group, "", 0, ""},
      {"another user's file", 01777, 0, "file", user, "the name is taken by a file of uid " + std::to_string(user)},
      {"root's own file", 01777, 0, "file", 0, ""},
      {"another user's link to their file", 01777, 0, "link", user,
       "the name is taken by a symbolic link of uid " + std::to_string(user)},
      {"another user's dangling link into root's folder", 01777, 0, "dangling", user,
       "the name is taken by a symbolic link of uid " + std::to_string(user)},
      {"another user's folder", 01777, 0, "folder", user, "Is a directory"},
      {"another user's file, a sticky folder its group may write", 01770, group, "file", user,
       "the name is taken by a file of uid " + std::to_string(user)},
      // Without the sticky bit they may rename root's entries too: not used.
      {"a free name, a folder its group may write", 0770, group, "", 0,
       pub.string() + " may be changed by other users (group " + std::to_string(group) + " may write in it, mode 770)"},
  };
  for (const auto& c : cases) {
    fs::remove_all(root_);
    fs::create_directories(pub);
    fs::create_directories(roots);
    fs::create_directories(theirs);
    ASSERT_EQ(::chmod(roots.c_str(), 0700), 0);
    std::ofstream(theirs / "file") << kept;
    own(theirs, user, user);
    own(theirs / "file", user, user);
    own(pub, 0, c.pubGroup);
    ASSERT_EQ(::chmod(pub.c_str(), c.pubMode), 0);
    if (c.there == "file") std::ofstream(shot) << kept;
    if (c.there == "link") {
      ASSERT_EQ(::symlink((theirs / "file").c_str(), shot.c_str()), 0);
    }
    if (c.there == "dangling") {
      ASSERT_EQ(::symlink((roots / "x.png").c_str(), shot.c_str()), 0);
    }
    if (c.there == "folder") fs::create_directory(shot);
    if (!c.there.empty()) own(shot, c.owner, c.owner);
    const RunResult r = Run({.args = "--screenshot " + shot.string()});
    if (c.said.empty()) {
      EXPECT_EQ(r.code, 0) << c.what << "\n" << r.errors;
      struct stat st {};
      ASSERT_EQ(::lstat(shot.c_str(), &st), 0) << c.what;
      EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_uid == 0) << c.what;
      EXPECT_EQ(Read(shot).substr(1, 3), "PNG") << c.what;
    } else {
      EXPECT_EQ(r.code, 1) << c.what << "\n" << r.errors;
      EXPECT_NE(r.errors.find(shot.string() + ": " + c.said), std::string::npos) << c.what << "\n" << r.errors;
      if (c.there == "file") {
        EXPECT_TRUE(Read(shot) == kept) << c.what << ": written over";
      }
      if (c.there == "link" || c.there == "dangling") {
        EXPECT_TRUE(fs::is_symlink(shot)) << c.what;
      }
    }
    EXPECT_TRUE(Read(theirs / "file") == kept) << c.what << ": written through the link";
    EXPECT_TRUE(fs::is_empty(roots)) << c.what;
    // Nothing else in the folder: no temporary stays.
    std::vector<fs::path> left;
    for (const fs::directory_entry& e : fs::directory_iterator(pub)) left.push_back(e.path());
    EXPECT_EQ(left, (c.said.empty() || !c.there.empty() ? std::vector<fs::path>{shot} : std::vector<fs::path>{}))
        << c.what;
  }
}

// A screenshot in a folder others may write in is written in a folder of
// the writer's own made beside its name (".x.png.orvinelle-XXXXXX"): one a
// killed run left, with the part of its picture written, is removed by the
// next screenshot of that name. A folder of the pattern that is another
// user's, open to others, locked by a write still going on, or that holds
// anything else, stays as it is, and so does one made for another name.
TEST_F(UserFolderRun, AScreenshotWhereOthersMayWriteRemovesWhatAKilledOneLeft) {
  const fs::path pub = root_ / "pub", shot = pub / "x.png";
  const std::string partial = "part of a picture";
  const struct {
    const char* what;
    std::string folder;           // the folder left, in pub
    std::vector<std::string> in;  // the files in it
    mode_t mode;
    bool another = false;  // another user's
    bool locked = false;   // a write of the test's holds it
    bool removed;
  } cases[] = {
      {"a killed write's folder with its temporary", ".x.png.orvinelle-AbC123", {".x.png.orvinelle-Zz9876"}, 0700,
       false, false, true},
      {"a killed write's empty folder", ".x.png.orvinelle-q1W2e3", {}, 0700, false, false, true},
      {"another user's folder of that name", ".x.png.orvinelle-AbC123", {".x.png.orvinelle-Zz9876"}, 0700, true,
       false, false},
      {"a folder of the writer's open to others", ".x.png.orvinelle-AbC123", {}, 0755, false, false, false},
      {"a write's folder still locked", ".x.png.orvinelle-AbC123", {".x.png.orvinelle-Zz9876"}, 0700, false, true,
       false},
      {"a folder holding another file", ".x.png.orvinelle-AbC123", {"notes.txt"}, 0700, false, false, false},
      {"a killed write's folder of another name", ".y.png.orvinelle-AbC123", {".y.png.orvinelle-Zz9876"}, 0700,
       false, false, false},
  };
  for (const auto& c : cases) {
    if (c.another && ::geteuid() != 0) continue;  // another user's folder: made as root
    fs::remove_all(root_);
    fs::create_directories(pub);
    fs::create_directories(home_);
    ASSERT_EQ(::chmod(pub.c_str(), 01777), 0);
    const fs::path left = pub / c.folder;
    fs::create_directory(left);
    for (const std::string& f : c.in) std::ofstream(left / f) << partial;
    ASSERT_EQ(::chmod(left.c_str(), c.mode), 0);
    if (c.another) {
      const uid_t user = UidWithoutAccount();
      ASSERT_EQ(::chown(left.c_str(), user, user), 0);
      for (const std::string& f : c.in) {
        ASSERT_EQ(::chown((left / f).c_str(), user, user), 0);
      }
    }
    const int lock = c.locked ? ::open(left.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (c.locked) {
      ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    }
    const RunResult r = Run({.args = "--screenshot " + shot.string()});
    if (lock >= 0) ::close(lock);
    EXPECT_EQ(r.code, 0) << c.what << "\n" << r.errors;
    EXPECT_EQ(Read(shot).substr(1, 3), "PNG") << c.what;
    EXPECT_EQ(fs::exists(left), !c.removed) << c.what;
    for (const std::string& f : c.in) {
      EXPECT_EQ(fs::exists(left / f), !c.removed) << c.what << ": " << f;
    }
    std::vector<fs::path> there;
    for (const fs::directory_entry& e : fs::directory_iterator(pub)) there.push_back(e.path());
    std::sort(there.begin(), there.end());
    std::vector<fs::path> expected = {shot};
    if (!c.removed) expected.push_back(left);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(there, expected) << c.what;
  }
}

// A save killed while it replaced a read-only settings file left its
// temporary read-only, which the user may not open for writing: the next
// run's save removes it, while the one a save still going on holds stays.
// Run as root, the folder is nobody's, whom root acts as there.
TEST_F(UserFolderRun, AKilledSaveOfReadOnlySettingsLeavesNothingAfterTheNext) {
  ASSERT_EQ(Run({.script = "quit\n"}).code, 0);
  const fs::path settings = home_ / "orvinelle_settings.dat";
  const std::string kept = Read(settings);
  ASSERT_FALSE(kept.empty());
  ASSERT_EQ(::chmod(settings.c_str(), 0444), 0);
  const fs::path killed = home_ / ".orvinelle_settings.dat.orvinelle-AbC123",
                 live = home_ / ".orvinelle_settings.dat.orvinelle-Live99";
  for (const fs::path& temp : {killed, live}) {
    std::ofstream(temp) << kept.substr(0, kept.size() / 2);
    Own(temp);
    ASSERT_EQ(::chmod(temp.c_str(), 0444), 0);
  }
  const int lock = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  const RunResult r = Run({.script = "quit\n"});
  ::close(lock);
  EXPECT_EQ(r.code, 0) << r.errors;
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_EQ(Read(settings), kept);
  EXPECT_EQ(fs::status(settings).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// The same, stepped system call by system call where root's run names the
// folder: at each step another user puts their link to a file of root's at
// the screenshot's name. The run saves a new file of root's or refuses,
// saying the name is taken; root's file is never reached.
TEST_F(UserFolderRun, RootsScreenshotSteppedWhileAnotherUserPutsALinkAtItsName) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, beside another user's entries";
  const uid_t user = UidWithoutAccount();
  const fs::path pub = root_ / "pub", shot = pub / "x.png", roots = root_ / "roots", victim = roots / "root.txt";
  const std::string rootsOwn = "root's own";
  auto reset = [&] {
    fs::remove_all(root_);
    fs::create_directories(pub);
    fs::create_directories(roots);
    fs::create_directories(home_);
    ASSERT_EQ(::chmod(roots.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(pub.c_str(), 01777), 0);
    std::ofstream(victim) << rootsOwn;
  };
  const std::vector<std::string> args = {kProgram, "--headless", "--home", home_.string(), "--screenshot",
                                         shot.string()};
  const std::string errors = (root_ / "errors.txt").string();
  reset();
  int steps = 0;
  const int alone = RunSteppingPaths(args, "/pub", errors, [&](int n, const std::string&) { steps = n + 1; });
  if (alone == -2) GTEST_SKIP() << "system calls cannot be stepped here";
  ASSERT_EQ(alone, 0) << Read(errors);
  ASSERT_GT(steps, 0) << "no step named the folder";
  int saved = 0, refused = 0;
  for (int k = 0; k < steps; ++k) {
    reset();
    const int code = RunSteppingPaths(args, "/pub", errors, [&](int n, const std::string&) {
      if (n == k && ::symlink(victim.c_str(), shot.c_str()) == 0) ::lchown(shot.c_str(), user, user);
    });
    const std::string what = "link at step " + std::to_string(k) + "\n" + Read(errors);
    if (Read(victim) != rootsOwn) {
      ADD_FAILURE() << what << "root's file written through the link";
      return;
    }
    if (code == 0) {
      ++saved;
      EXPECT_FALSE(fs::is_symlink(shot)) << what;
    } else {
      ++refused;
      EXPECT_EQ(code, 1) << what;
      EXPECT_NE(Read(errors).find(shot.string() + ": the name is taken by a symbolic link"), std::string::npos)
          << what;
    }
  }
  EXPECT_GT(refused, 0);
  RecordProperty("runs", std::to_string(saved) + " saved a new file, " + std::to_string(refused) + " refused");
}

// The first user id after after that no account has: a second local user.
uid_t UidWithoutAccountAfter(uid_t after) {
  uid_t uid = after + 1;
  while (::getpwuid(uid) || ::getgrgid(uid)) ++uid;
  return uid;
}

// What a run as another user starts with under RunSteppingPaths: setpriv,
// by its path; empty when there is none.
std::string SetprivPath() {
  for (const char* path : {"/usr/bin/setpriv", "/bin/setpriv"})
    if (::access(path, X_OK) == 0) return path;
  return {};
}

// A lock file that has other names (a hard link to another file of the
// user's, which another member of the folder's group may make where the
// system does not forbid it) stops the start with status 2, naming it: the
// other file keeps its owner, group, rights and bytes. In a group's user
// folder, in its lists folder, and in a sticky folder of root's that root
// runs on.
TEST_F(UserFolderRun, ALockFileWithOtherNamesStopsTheStartAndStaysAsItWas) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root and as another user, linking their files";
  if (!Nobody().why.empty()) GTEST_SKIP() << Nobody().why;
  const uid_t user = UidWithoutAccount();
  const gid_t group = GidWithoutGroup();
  const fs::path home = root_ / "club_home", own = root_ / "own", secret = own / "secret";
  const std::string kept = "the user's own secret";
  const struct {
    const char* what;
    bool byRoot;         // root runs on a sticky folder of its own; else the user on their group's folder
    const char* within;  // where the lock file is, in the folder
  } cases[] = {
      {"the user's group folder", false, ""},
      {"its lists folder", false, "userlists"},
      {"root's sticky folder", true, ""},
      {"the lists folder of root's sticky folder", true, "userlists"},
  };
  for (const auto& c : cases) {
    fs::remove_all(home);
    fs::remove_all(own);
    const uid_t owner = c.byRoot ? 0 : user;
    const gid_t ownGroup = c.byRoot ? 0 : user;
    fs::create_directories(own);
    ASSERT_EQ(::chown(own.c_str(), owner, ownGroup), 0);
    ASSERT_EQ(::chmod(own.c_str(), 0700), 0);
    std::ofstream(secret) << kept;
    ASSERT_EQ(::chown(secret.c_str(), owner, ownGroup), 0);
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    for (const fs::path& folder : {home, home / "userlists", home / "userlogs"}) {
      fs::create_directories(folder);
      ASSERT_EQ(::chown(folder.c_str(), owner, c.byRoot ? 0 : group), 0);
      ASSERT_EQ(::chmod(folder.c_str(), c.byRoot ? 01777 : 02775), 0);
    }
    const fs::path lock = home / c.within / "orvinelle.lock";
    ASSERT_EQ(::link(secret.c_str(), lock.c_str()), 0);
    const RunResult r = c.byRoot ? Run({.home = home.string()})
                                 : Run({.nobody = true, .uid = user, .group = group, .home = home.string()});
    EXPECT_EQ(r.code, 2) << c.what << "\n" << r.errors;
    EXPECT_NE(r.errors.find("the user folder " + home.string() + " cannot be used: " + lock.string() +
                            " has 2 names (hard links): it may be another file, which the start does not change"),
              std::string::npos)
        << c.what << "\n" << r.errors;
    struct stat st {};
    ASSERT_EQ(::stat(secret.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << c.what;
    EXPECT_EQ(st.st_uid, owner) << c.what;
    EXPECT_EQ(st.st_gid, ownGroup) << c.what;
    EXPECT_EQ(Read(secret), kept) << c.what;
  }
}

// A screenshot named in a folder other users may write in (a group's folder
// without the sticky bit, one all may write in, sticky or not) takes the
// name only when it is free or holds the user's own file: another member's
// file or link there is left as it is, and the run ends with status 1
// naming what holds the name. The same where root acts as the folder's
// owner. No temporary stays in the folder.
TEST_F(UserFolderRun, AScreenshotWhereOthersMayWriteReplacesOnlyTheUsersOwnFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as other users, beside each other's files";
  if (!Nobody().why.empty()) GTEST_SKIP() << Nobody().why;
  const uid_t user = UidWithoutAccount(), member = UidWithoutAccountAfter(user);
  const gid_t group = GidWithoutGroup();
  const fs::path club = root_ / "club", shot = club / "night.png", home = root_ / "users_home",
                 mine = home / "mine.png";
  enum class There { kNothing, kOwnFile, kTheirFile, kTheirLink };
  const std::string theirFile = "the name is taken by a file of uid " + std::to_string(member);
  const std::string theirLink = "the name is taken by a symbolic link of uid " + std::to_string(member);
  const struct {
    const char* what;
    uid_t folderOwner;
    gid_t folderGroup;
    mode_t mode;
    There there;
    bool byRoot;       // root runs, acting as the folder's owner; else the user
    std::string said;  // after "night.png: "; empty: saved
  } cases[] = {
      {"another member's file, a group's folder", 0, group, 02775, There::kTheirFile, false,
       theirFile + " in a folder other users may write in (mode 2775)"},
      {"another member's link to the user's file, a group's folder", 0, group, 02775, There::kTheirLink, false,
       theirLink},
      {"the user's own file, a group's folder", 0, group, 02775, There::kOwnFile, false, ""},
      {"a free name, a group's folder", 0, group, 02775, There::kNothing, false, ""},
      {"another member's file, the user's group folder, run by root", user, group, 02775, There::kTheirFile, true,
       theirFile},
      {"the user's own file, the user's group folder, run by root", user, group, 02775, There::kOwnFile, true, ""},
      {"another user's file, a folder all may write in", 0, 0, 0777, There::kTheirFile, false,
       theirFile + " in a folder other users may write in (mode 777)"},
      {"the user's own file, a folder all may write in", 0, 0, 0777, There::kOwnFile, false, ""},
      {"another user's file, a sticky folder all may write in", 0, 0, 01777, There::kTheirFile, false, theirFile},
      {"the user's own file, a sticky folder all may write in", 0, 0, 01777, There::kOwnFile, false, ""},
  };
  for (const auto& c : cases) {
    fs::remove_all(club);
    fs::remove_all(home);
    fs::create_directories(club);
    fs::create_directories(home);
    ASSERT_EQ(::chown(home.c_str(), user, user), 0);
    ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
    std::ofstream(mine) << "mine";
    ASSERT_EQ(::chown(mine.c_str(), user, user), 0);
    ASSERT_EQ(::chown(club.c_str(), c.folderOwner, c.folderGroup), 0);
    ASSERT_EQ(::chmod(club.c_str(), c.mode), 0);
    if (c.there == There::kOwnFile || c.there == There::kTheirFile) {
      std::ofstream(shot) << (c.there == There::kOwnFile ? "old" : "theirs");
      ASSERT_EQ(::chown(shot.c_str(), c.there == There::kOwnFile ? user : member, group), 0);
      ASSERT_EQ(::chmod(shot.c_str(), 0664), 0);
    }
    if (c.there == There::kTheirLink) {
      ASSERT_EQ(::symlink(mine.c_str(), shot.c_str()), 0);
      ASSERT_EQ(::lchown(shot.c_str(), member, group), 0);
    }
    const std::string args = "--screenshot " + shot.string();
    const RunResult r = c.byRoot ? Run({.home = home.string(), .args = args})
                                 : Run({.nobody = true, .uid = user, .group = group, .home = home.string(), .args = args});
    struct stat st {};
    const bool there = ::lstat(shot.c_str(), &st) == 0;
    if (c.said.empty()) {
      EXPECT_EQ(r.code, 0) << c.what << "\n" << r.errors;
      EXPECT_TRUE(there && S_ISREG(st.st_mode) && st.st_uid == user) << c.what;
      EXPECT_EQ(Read(shot).substr(1, 3), "PNG") << c.what;
    } else {
      EXPECT_EQ(r.code, 1) << c.what << "\n" << r.errors;
      EXPECT_NE(r.errors.find(shot.string() + ": " + c.said), std::string::npos) << c.what << "\n" << r.errors;
      EXPECT_TRUE(there && st.st_uid == member) << c.what << ": the member's entry is gone";
      if (c.there == There::kTheirFile) {
        EXPECT_TRUE(Read(shot) == "theirs") << c.what << ": written over";
      }
      if (c.there == There::kTheirLink) {
        EXPECT_TRUE(fs::is_symlink(shot)) << c.what;
      }
    }
    EXPECT_TRUE(Read(mine) == "mine") << c.what << ": written through the link";
    std::vector<fs::path> left;
    for (const fs::directory_entry& e : fs::directory_iterator(club)) left.push_back(e.path());
    EXPECT_EQ(left, (std::vector<fs::path>{shot})) << c.what << ": no temporary stays";
  }
}

// The same, stepped system call by system call where a user's run names the
// screenshot, in a folder all may write in without the sticky bit: at that
// step another user renames what the run made beside the name under a
// temporary name (".night.png.orvinelle-XXXXXX") away and puts at that name
// their link to a file of the user's, or their own file, with the picture's
// name free or holding the user's own picture. The run saves its own
// picture, or ends with status 1 saying why; what the other user put is
// never left at the picture's name, the user's old picture stays where it
// is not replaced, and the user's file behind the link is never written.
// One case a test (the user's old picture or none at the name, a link or a
// file put): each steps through every system call, long under the
// sanitizers.
class UserFolderRunSwaps : public UserFolderRun, public testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(UserFolderRunSwaps, AScreenshotSteppedWhileAnotherUserSwapsItsTemporary) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as other users, beside each other's files";
  if (!Nobody().why.empty()) GTEST_SKIP() << Nobody().why;
  const std::string setpriv = SetprivPath();
  if (setpriv.empty()) GTEST_SKIP() << "no setpriv to run as another user";
  const uid_t user = UidWithoutAccount(), member = UidWithoutAccountAfter(user);
  const fs::path club = root_ / "club", shot = club / "night.png", home = root_ / "users_home",
                 mine = home / "mine.png";
  const std::string temporary = ".night.png.orvinelle-";
  auto reset = [&](bool old) {
    fs::remove_all(club);
    fs::remove_all(home);
    fs::create_directories(club);
    fs::create_directories(home);
    ASSERT_EQ(::chmod(club.c_str(), 0777), 0);
    ASSERT_EQ(::chown(home.c_str(), user, user), 0);
    ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
    std::ofstream(mine) << "mine";
    ASSERT_EQ(::chown(mine.c_str(), user, user), 0);
    if (old) {
      std::ofstream(shot) << "old";
      ASSERT_EQ(::chown(shot.c_str(), user, user), 0);
    }
  };
  enum class Put { kLink, kFile };
  // The other user's move: what is in a folder all may write in is anyone's
  // to rename.
  int swapped = 0;
  auto swap = [&](Put put) {
    std::vector<fs::path> temporaries;
    for (const fs::directory_entry& e : fs::directory_iterator(club))
      if (e.path().filename().string().starts_with(temporary)) temporaries.push_back(e.path());
    for (const fs::path& t : temporaries) {
      fs::rename(t, club / ("away" + t.filename().string()));
      if (put == Put::kLink) {
        if (::symlink(mine.c_str(), t.c_str()) != 0) continue;
      } else {
        std::ofstream(t) << "theirs";
      }
      ::lchown(t.c_str(), member, member);
      ++swapped;
    }
  };
  const std::vector<std::string> args = {setpriv, "--reuid=" + std::to_string(user), "--regid=" + std::to_string(user),
                                         "--clear-groups", Nobody().program, "--headless", "--clock",
                                         "2007-03-26T21:00:00", "--home", home.string(), "--screenshot", shot.string()};
  const std::string errors = (root_ / "errors.txt").string();
  reset(false);
  int steps = 0;
  const int alone = RunSteppingPaths(args, "night.png", errors, [&](int n, const std::string&) { steps = n + 1; });
  if (alone == -2) GTEST_SKIP() << "system calls cannot be stepped here";
  ASSERT_EQ(alone, 0) << Read(errors);
  ASSERT_GT(steps, 0) << "no step named the picture";
  int saved = 0, refused = 0, swaps = 0;
  const auto [oldPicture, file] = GetParam();
  for (const bool old : {oldPicture})
    for (const Put put : {file ? Put::kFile : Put::kLink})
      for (int k = 0; k < steps; ++k) {
        reset(old);
        swapped = 0;
        const int code = RunSteppingPaths(args, "night.png", errors, [&](int n, const std::string&) {
          if (n == k) swap(put);
        });
        const std::string what = std::string(put == Put::kLink ? "link" : "file") + " at step " + std::to_string(k) +
                                 (old ? ", the user's old picture at the name" : "") + "\n" + Read(errors);
        EXPECT_TRUE(Read(mine) == "mine") << what << "written through the link";
        struct stat st {};
        const bool there = ::lstat(shot.c_str(), &st) == 0;
        EXPECT_TRUE(!there || (S_ISREG(st.st_mode) && st.st_uid == user)) << what << "the other user's entry at the name";
        if (code == 0) {
          ++saved;
          EXPECT_EQ(Read(shot).substr(1, 3), "PNG") << what;
        } else {
          ++refused;
          EXPECT_EQ(code, 1) << what;
          EXPECT_NE(Read(errors).find(shot.string() + ": "), std::string::npos) << what;
          EXPECT_EQ(there, old) << what;
          if (old) {
            EXPECT_TRUE(Read(shot) == "old") << what << "the user's old picture replaced";
          }
        }
        swaps += swapped;
        if (HasFailure()) return;
      }
  EXPECT_GT(swaps, 0) << "no step found a temporary to swap";
  RecordProperty("runs", std::to_string(saved) + " saved the picture, " + std::to_string(refused) + " refused, " +
                             std::to_string(swaps) + " temporaries swapped");
}

// The user's old picture at the name, and a file (else a link) put.
INSTANTIATE_TEST_SUITE_P(Case, UserFolderRunSwaps, testing::Combine(testing::Bool(), testing::Bool()));

// Run as root on a user's folder in a sticky folder all may write in, the
// program stopped before each system call that names the folder's path, up
// to its lock record and a few steps beyond, while the user removes their
// folder at that step: the start works in the user's folder as theirs, or
// ends with status 2 saying the folder cannot be used; root never makes a
// folder of its own at the user's path, which the user could neither use
// nor remove (nor one missing from the start: RootRefusesAWayOthersMayChange).
TEST_F(UserFolderRun, RootsStartSteppedWhileTheOwnerRemovesTheirFolderFromAStickyFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, on a folder of another user";
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  const uid_t user = UidWithoutAccount();
  const fs::path sticky = root_ / "sticky", home = sticky / "h";
  auto reset = [&] {
    fs::remove_all(sticky);
    fs::create_directories(sticky);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    fs::create_directory(home);
    ASSERT_EQ(::chown(home.c_str(), user, user), 0);
    ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
  };
  const std::vector<std::string> args = {kProgram, "--headless", "--clock", "2007-03-26T21:00:00", "--home",
                                         home.string()};
  const std::string errors = (root_ / "errors.txt").string();
  reset();
  int steps = 0;
  const int alone = RunSteppingPaths(args, "/sticky/h", errors, [&](int n, const std::string& path) {
    if (steps == 0 && path.ends_with("/orvinelle.lock")) steps = n + 4;
  });
  if (alone == -2) GTEST_SKIP() << "system calls cannot be stepped here";
  ASSERT_EQ(alone, 0) << Read(errors);
  ASSERT_GT(steps, 4) << "no step named the lock record";
  int used = 0, refused = 0;
  for (int k = 0; k < steps; ++k) {
    reset();
    const int code = RunSteppingPaths(args, "/sticky/h", errors, [&](int n, const std::string&) {
      if (n == k) fs::remove_all(home);
    });
    const std::string what = "removed at step " + std::to_string(k) + "\n" + Read(errors);
    EXPECT_TRUE(code == 0 || code == 2) << what;
    if (code == 2) {
      ++refused;
      EXPECT_NE(Read(errors).find("the user folder " + home.string() + " cannot be used: "), std::string::npos) << what;
    } else {
      ++used;
    }
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(sticky)) {
      struct stat st {};
      ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, user) << what << e.path();
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(refused, 0);
  RecordProperty("runs", std::to_string(used) + " used the user's folder, " + std::to_string(refused) + " refused");
}

}  // namespace
