// Run as root on another user's folder that lies in a folder the user may
// write in (a folder of root's their group may write in, or a sticky one all
// may write in): whatever they rename there at any step of the walk that
// opens it (the folder renamed away, their link to a folder of root's put in
// its place, the folder put back), root never acts as itself where they may
// change the way, never works through their link, and once the folder is
// held nothing walks its path again. A step hook of the walk lets the test
// rename exactly between two steps.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/options.h"
#include "platform/instance.h"
#include "tests/support/nobody.h"

namespace fs = std::filesystem;

namespace {

// Each entry under folder, the folder too: its owner, mode, times and (a
// file's) bytes.
std::map<std::string, std::string> LookOf(const fs::path& folder) {
  std::map<std::string, std::string> out;
  auto look = [&](const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return;
    std::string bytes;
    if (S_ISREG(st.st_mode)) {
      std::ifstream in(p, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    out[p.string()] = std::to_string(st.st_uid) + " " + std::to_string(st.st_mode) + " " +
                      std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " + bytes;
  };
  look(folder);
  std::error_code ec;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder, ec)) look(e.path());
  return out;
}

uid_t OwnerOf(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
}

// What the user may do beside their folder h in shared: h renamed away (to
// h.away), their link to root's folder at h, h put back.
enum class At { kGone, kLink, kBack };

struct Way {
  uid_t user = UidWithoutAccount();
  gid_t group = GidWithoutGroup();
  fs::path base, shared, home, away, roots;

  explicit Way(const std::string& name) {
    base = Nobody().base / (name + "_" + std::to_string(::getpid()));
    shared = base / "shared", home = shared / "h", away = shared / "h.away", roots = base / "roots";
  }
  ~Way() {
    std::error_code ec;
    fs::remove_all(base, ec);
  }
  // shared with mode and group, the user's folder h in it, and a folder of
  // root's beside with a file in it.
  void Make(mode_t sharedMode, gid_t sharedGroup) {
    fs::remove_all(base);
    fs::create_directories(shared);
    fs::create_directories(roots);
    ::chmod(base.c_str(), 0755);
    ::chmod(roots.c_str(), 0700);
    std::ofstream(roots / "root.txt") << "root's own";
    ASSERT_EQ(::chown(shared.c_str(), 0, sharedGroup), 0);
    ASSERT_EQ(::chmod(shared.c_str(), sharedMode), 0);
    PutBack();
  }
  // The user's folder back at h, and nothing else of anyone's in shared.
  void PutBack() {
    fs::remove_all(home);
    if (fs::exists(away)) {
      fs::rename(away, home);
    } else {
      fs::create_directory(home);
      ASSERT_EQ(::chown(home.c_str(), user, user), 0);
      ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
    }
  }
  // Only what the user may do: nothing to a folder of root's at h (in a
  // sticky folder, no other user may rename or remove it).
  void Put(At at) {
    struct stat st {};
    const bool there = ::lstat(home.c_str(), &st) == 0;
    if (there && st.st_uid != user) return;
    if (there && S_ISLNK(st.st_mode)) ::unlink(home.c_str());
    if (there && S_ISDIR(st.st_mode)) ::rename(home.c_str(), away.c_str());
    if (at == At::kLink && ::symlink(roots.c_str(), home.c_str()) == 0) ::lchown(home.c_str(), user, user);
    if (at == At::kBack) ::rename(away.c_str(), home.c_str());
  }
  // Every entry in shared is its top folder's owner's: nothing of root's in
  // a folder of the user's, nothing of the user's in root's.
  std::string Mixed() const {
    std::error_code ec;
    for (const fs::directory_entry& top : fs::directory_iterator(shared, ec)) {
      const uid_t owner = OwnerOf(top.path());
      if (!top.is_directory(ec) || top.is_symlink(ec)) continue;
      for (const fs::directory_entry& e : fs::recursive_directory_iterator(top.path(), ec))
        if (OwnerOf(e.path()) != owner) return e.path().string();
    }
    return {};
  }
};

// Runs start with the attack set to happen at the walk's step k: the whole
// cycle from there (gone, link, gone, back, one a step) or one change only.
// How many steps the walks took.
int RunWithAttackAt(Way& way, int k, const std::vector<At>& attack, const std::function<void()>& start) {
  int step = 0;
  plat::SetWayStepHook([&](const std::string&) {
    const int i = step++ - k;
    if (i >= 0 && i < static_cast<int>(attack.size())) way.Put(attack[static_cast<size_t>(i)]);
  });
  start();
  plat::SetWayStepHook(nullptr);
  return step;
}

TEST(FolderWay, RootNeverActsAsItselfWhereTheOwnerRenamesBesideTheFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, on a folder of another user";
  if (Nobody().base.empty()) GTEST_SKIP() << Nobody().why;
  Way way("orv_way");
  const struct {
    const char* what;
    mode_t mode;
    bool groupWrites;  // else sticky, all may write
  } parents[] = {{"a folder of root's the user's group may write in", 02775, true},
                 {"a sticky folder all may write in", 01777, false}};
  const std::vector<std::vector<At>> attacks = {
      {At::kGone, At::kLink, At::kGone, At::kBack}, {At::kGone}, {At::kLink}};
  for (const auto& parent : parents) {
    way.Make(parent.mode, parent.groupWrites ? way.group : 0);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const auto roots = LookOf(way.roots);
    // Both ways the start opens the folder: its trial, then the single copy.
    const struct {
      const char* what;
      std::function<std::string()> run;
    } starts[] = {
        {"the folder's trial",
         [&] {
           const plat::FolderCheck check = plat::CheckFolderHoldsFiles(way.home.string(), "orvinelle_settings.dat");
           return check.usable ? std::string() : "refused: " + check.reason;
         }},
        {"the single copy",
         [&] {
           plat::SingleInstance copy;
           std::string error;
           if (copy.Acquire(way.home.string(), &error, false) != plat::SingleInstance::Result::First)
             return "refused: " + error;
           struct stat st {};
           ::fstat(copy.folderDescriptor(), &st);
           // Root acts as itself only in a folder of its own, made where
           // no one else may take its place.
           if (copy.folderOwner().uid != st.st_uid) return std::string("taken acting as another than its owner");
           if (st.st_uid == 0 && parent.groupWrites) return std::string("taken as root's own");
           return std::string();
         }},
    };
    for (const auto& start : starts)
      for (const std::vector<At>& attack : attacks) {
        int steps = 1, runs = 0;
        for (int k = 0; k <= steps; ++k, ++runs) {
          std::string said;
          steps = std::max(steps, RunWithAttackAt(way, k, attack, [&] { said = start.run(); }));
          const std::string what = std::string(parent.what) + ", " + start.what + ", attack of " +
                                   std::to_string(attack.size()) + " at step " + std::to_string(k);
          EXPECT_TRUE(said.empty() || said.starts_with("refused: ")) << what << ": " << said;
          EXPECT_NE(said, "refused: ") << what << ": refused without a reason";
          EXPECT_EQ(LookOf(way.roots), roots) << what;
          EXPECT_EQ(way.Mixed(), "") << what;
          if (parent.groupWrites) {
            for (const fs::path& p : {way.home, way.away})
              if (fs::exists(fs::symlink_status(p))) {
                EXPECT_EQ(OwnerOf(p), way.user) << what << ": " << p;
              }
          }
          way.PutBack();
          if (testing::Test::HasFailure()) return;
        }
        EXPECT_GT(runs, 3) << "the walk took its steps";
      }
  }
}

// Once the folder is held, what the run does in it (write, make, read, list,
// delete) goes through its descriptor as the identity it was opened with:
// with the folder renamed away and the user's link to root's folder at its
// path, no walk looks at the path, and all of it lands in the user's folder,
// theirs.
TEST(FolderWay, TheHeldFolderIsNeverWalkedByItsPathAgain) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, on a folder of another user";
  if (Nobody().base.empty()) GTEST_SKIP() << Nobody().why;
  Way way("orv_held");
  way.Make(02775, way.group);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const auto roots = LookOf(way.roots);
  plat::SingleInstance copy;
  std::string error;
  ASSERT_EQ(copy.Acquire(way.home.string(), &error, false), plat::SingleInstance::Result::First) << error;
  plat::SetUserFolder(way.home.string());
  plat::HoldUserFolder(copy.folderDescriptor(), copy.folderOwner());
  way.Put(At::kLink);
  std::vector<std::string> walked;
  plat::SetWayStepHook([&](const std::string& entry) { walked.push_back(entry); });
  const std::string folder = plat::UserFolderPath();
  EXPECT_TRUE(plat::CreateFolder(folder + "userlists"));
  EXPECT_TRUE(plat::WriteWholeFile(folder + "userlists/last_list.lst", "the user's list", &error)) << error;
  EXPECT_TRUE(plat::WriteWholeFile(folder + "orvinelle_settings.dat", "settings", &error)) << error;
  EXPECT_EQ(plat::ReadWholeFile(folder + "orvinelle_settings.dat"), "settings");
  EXPECT_EQ(plat::ListFolder(folder + "userlists", "*"), std::vector<std::string>{"last_list.lst"});
  EXPECT_TRUE(plat::DeleteFile(folder + "userlists/last_list.lst", &error)) << error;
  plat::SetWayStepHook(nullptr);
  for (const std::string& entry : walked) EXPECT_TRUE(entry.starts_with("/proc/self/fd/")) << entry;
  EXPECT_EQ(plat::ShownPaths(folder + "orvinelle_settings.dat"), way.away.string() + "/orvinelle_settings.dat");
  plat::HoldUserFolder(-1);
  plat::SetUserFolder("");
  EXPECT_EQ(LookOf(way.roots), roots);
  EXPECT_EQ(way.Mixed(), "");
  EXPECT_EQ(OwnerOf(way.away / "orvinelle_settings.dat"), way.user);
  EXPECT_EQ(OwnerOf(way.away / "userlists"), way.user);
}

// In the program folder, where the way is root's alone, who acts on a file
// is decided once: the next opening of it or of another file beside it
// walks nothing. Another user's folder or link there is still theirs.
TEST(FolderWay, RootsOwnProgramFolderIsWalkedOnce) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, with a folder of another user";
  if (Nobody().base.empty()) GTEST_SKIP() << Nobody().why;
  Way way("orv_once");
  way.Make(0755, 0);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const fs::path program = way.base / "program", data = program / "data";
  fs::create_directories(data / "theirs");
  for (const char* name : {"a.ppc", "b.ppc"}) std::ofstream(data / name) << name;
  fs::create_directory_symlink(way.roots, data / "link");
  for (const fs::path& p : {data / "theirs", data / "link"}) ASSERT_EQ(::lchown(p.c_str(), way.user, way.user), 0);
  plat::SetProgramFolder(program.string());
  int steps = 0;
  plat::SetWayStepHook([&](const std::string&) { ++steps; });
  auto actsAs = [](const fs::path& p) { return plat::AsOwnerOf(p.string()).uid(); };
  EXPECT_EQ(actsAs(data / "a.ppc"), 0u);
  EXPECT_GT(steps, 0);
  steps = 0;
  EXPECT_EQ(actsAs(data / "a.ppc"), 0u);
  EXPECT_EQ(actsAs(data / "b.ppc"), 0u);
  EXPECT_EQ(steps, 0) << "walked again";
  EXPECT_EQ(actsAs(data / "theirs"), way.user);
  EXPECT_EQ(actsAs(data / "theirs" / "x.ppc"), way.user);
  EXPECT_EQ(actsAs(data / "link"), way.user);
  EXPECT_EQ(actsAs(data / "link" / "root.txt"), way.user);
  EXPECT_FALSE(plat::ReadWholeFile((data / "link" / "root.txt").string()));
  plat::SetWayStepHook(nullptr);
  plat::SetProgramFolder("");
}

}  // namespace
