// Saves of files others may save too: another copy's save landing at any
// step of this run's save stays, this run's is kept beside it, and what is
// said is what happened.
#include "platform/core/saved_versions.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/write_steps.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder for one case, removed afterwards.
struct VersionsFolder {
  explicit VersionsFolder(const std::string& tag, const fs::path& in = testing::TempDir()) {
    path = in /
           ("orv_versions_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + tag);
    fs::remove_all(path);
    fs::create_directories(path);
    plat::ForgetVersionsRead();
    plat::SetSavesBeside(false);
  }
  ~VersionsFolder() {
    plat::SetSaveStepHook(nullptr);
    plat::ForgetVersionsRead();
    plat::SetSavesBeside(false);
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  void Put(const std::string& name, const std::string& text) const {
    std::ofstream(path / name, std::ios::binary) << text;
  }
  // Another copy's save: a file written whole, renamed over the name.
  void Land(const std::string& name, const std::string& text) const {
    Put(".landing", text);
    fs::rename(path / ".landing", path / name);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(path)) names.insert(e.path().filename().string());
    return names;
  }
  fs::path path;
};

// A save of list.lst as it happens at the end of a run, with what the run
// held of it; check runs after it, with the folder and whether the save
// stepped past the pause where another's save landed.
struct VersionsCase {
  const char* what;
  std::function<void(const VersionsFolder&)> before;  // what the run read and did before
  std::function<bool(const VersionsFolder&, std::string*)> save;
  const char* landsAt;  // the file another's save lands on
};

std::vector<VersionsCase> VersionsCases() {
  auto saveOver = [](const VersionsFolder& f, std::string* error) {
    return plat::SaveOverOwnVersion(f / "list.lst", "mine", error);
  };
  return {
      {"a list read there",
       [](const VersionsFolder& f) {
         f.Put("list.lst", "read");
         plat::NoteVersionRead(f / "list.lst", "read");
       },
       saveOver, "list.lst"},
      {"no list there",
       [](const VersionsFolder& f) { plat::NoteVersionRead(f / "list.lst", std::nullopt); }, saveOver, "list.lst"},
      {"a list saved beside before, saved again",
       [](const VersionsFolder& f) {
         f.Put("list.lst", "another's earlier");
         plat::NoteVersionRead(f / "list.lst", "read");
         std::string error;
         ASSERT_TRUE(plat::SaveOverOwnVersion(f / "list.lst", "mine, earlier", &error)) << error;
         ASSERT_EQ(plat::SavedAs(f / "list.lst"), f / "list.session.lst");
         plat::TakeSavedBesideChanged();
       },
       saveOver, "list.session.lst"},
  };
}

// Runs c with another's save landing at the pause numbered at (none when
// at < 0): how many pauses the save passed.
int SaveWithLandingAt(const VersionsFolder& f, const VersionsCase& c, int at, std::string* error, bool* saved) {
  c.before(f);
  int pause = 0;
  plat::SetSaveStepHook([&](const std::string&) {
    if (pause++ == at) f.Land(c.landsAt, "theirs");
  });
  *saved = c.save(f, error);
  plat::SetSaveStepHook(nullptr);
  return pause;
}

TEST(SavedVersions, AnotherCopysSaveLandingAtAnyPauseOfASaveStays) {
  for (const VersionsCase& c : VersionsCases()) {
    int pauses = 0;
    {
      // Nobody else saves: this run's save takes the name, and nothing is said.
      VersionsFolder f("dry");
      std::string error;
      bool saved = false;
      pauses = SaveWithLandingAt(f, c, -1, &error, &saved);
      ASSERT_TRUE(saved) << c.what << ": " << error;
      EXPECT_EQ(f.Read(c.landsAt), "mine") << c.what;
      EXPECT_TRUE(plat::TakeSavedBesideChanged().empty()) << c.what;
    }
    ASSERT_GT(pauses, 0) << c.what;
    for (int at = 0; at < pauses; ++at) {
      VersionsFolder f(std::to_string(at));
      const std::set<std::string> before = [&] {
        VersionsFolder dry("names");
        c.before(dry);
        return dry.Names();
      }();
      std::string error;
      bool saved = false;
      SaveWithLandingAt(f, c, at, &error, &saved);
      ASSERT_TRUE(saved) << c.what << ", landing at pause " << at << ": " << error;
      // Theirs stays where it landed, this run's is beside it under one new
      // name, and that is what is said.
      EXPECT_EQ(f.Read(c.landsAt), "theirs") << c.what << ", landing at pause " << at;
      const std::string as = plat::SavedAs(f / "list.lst");
      EXPECT_EQ(fs::path(as).parent_path(), f.path) << c.what << ", landing at pause " << at;
      EXPECT_EQ(f.Read(fs::path(as).filename().string()), "mine") << c.what << ", landing at pause " << at;
      // Where the file this run had saved beside was changed, that is named too.
      const std::string earlier = c.landsAt == std::string("list.lst") ? std::string() : f / c.landsAt;
      const auto said = plat::TakeSavedBesideChanged();
      EXPECT_TRUE(said == (std::vector<plat::SavedBeside>{{f / "list.lst", as, earlier}}))
          << c.what << ", landing at pause " << at;
      // Nothing else: no temporary left, nothing of before lost.
      std::set<std::string> expected = before;
      expected.insert(c.landsAt);
      expected.insert(fs::path(as).filename().string());
      EXPECT_EQ(f.Names(), expected) << c.what << ", landing at pause " << at;
      EXPECT_TRUE(plat::TakeReplacedAfterLook().empty()) << c.what;
    }
  }
}

// An emptied list deletes the file only while it is the one read: another's
// save landing at any pause of the deletion stays.
TEST(SavedVersions, AnotherCopysSaveLandingWhileTheRunDeletesItsListStays) {
  int pauses = 0;
  for (int at = -1; at < pauses || at < 0; ++at) {
    VersionsFolder f(std::to_string(at + 1));
    f.Put("list.lst", "read");
    plat::NoteVersionRead(f / "list.lst", "read");
    int pause = 0;
    plat::SetSaveStepHook([&](const std::string&) {
      if (pause++ == at) f.Land("list.lst", "theirs");
    });
    std::string error;
    EXPECT_TRUE(plat::DeleteOwnVersion(f / "list.lst", &error)) << error;
    plat::SetSaveStepHook(nullptr);
    if (at < 0) {
      pauses = pause;
      ASSERT_GT(pauses, 0);
      EXPECT_TRUE(f.Names().empty());
      continue;
    }
    EXPECT_EQ(f.Read("list.lst"), "theirs") << "landing at pause " << at;
    EXPECT_EQ(f.Names(), std::set<std::string>{"list.lst"}) << "landing at pause " << at;
  }
}

// Another's names planted beside the file cost the save nothing: it takes
// one name beside it, "NAME.session.EXT" or, taken, one made unique, with
// one temporary written and two tries.
TEST(SavedVersions, ASaveBesideTakesOneNameWhateverIsPlantedThere) {
  VersionsFolder f("planted");
  f.Put("list.lst", "theirs");
  constexpr int kPlanted = 20000;
  for (int k = 1; k <= kPlanted; ++k) f.Put(k == 1 ? "list.session.lst" : "list.session" + std::to_string(k) + ".lst", "");
  plat::NoteVersionRead(f / "list.lst", "read");
  std::vector<std::string> steps;
  plat::SetSaveStepHook([&](const std::string& step) { steps.push_back(step); });
  std::string error;
  ASSERT_TRUE(plat::SaveOverOwnVersion(f / "list.lst", "mine", &error)) << error;
  plat::SetSaveStepHook(nullptr);
  const std::string as = plat::SavedAs(f / "list.lst");
  EXPECT_NE(as.find("list.session-"), std::string::npos) << as;
  EXPECT_EQ(f.Read(fs::path(as).filename().string()), "mine");
  EXPECT_EQ(f.Read("list.lst"), "theirs");
  // The exchange's three pauses, then one temporary beside, tried at the
  // first name, taken, and at a unique one.
  EXPECT_EQ(steps, (std::vector<std::string>{"written", "exchanged", "compared", "beside", "beside"}));
  EXPECT_EQ(f.Names().size(), size_t(kPlanted) + 2);
  for (int k = 2; k <= kPlanted; k += 997) EXPECT_EQ(f.Read("list.session" + std::to_string(k) + ".lst"), "");
}

// A folder on a file system that cannot exchange two files: a FUSE view
// (bindfs) of a folder, whose renames take no flags. Empty why when made.
struct ExchangelessMount {
  ExchangelessMount() {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
      why = "no /dev/fuse here";
      return;
    }
    const fs::path base = fs::path(testing::TempDir()) / ("orv_versions_fuse_" + std::to_string(::getpid()));
    source = base / "source";
    at = base / "view";
    fs::create_directories(source);
    fs::create_directories(at);
    const std::string mount = "bindfs --no-allow-other '" + source.string() + "' '" + at.string() + "' 2>/dev/null";
    if (std::system(mount.c_str()) != 0) {
      why = "no bindfs mount can be made here";
      return;
    }
    mounted = true;
    // Taken only where it is what it is made for.
    const std::string a = (at / "a").string(), b = (at / "b").string();
    std::ofstream(a) << "a";
    std::ofstream(b) << "b";
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0 || errno != EINVAL)
      why = "the mount exchanges two files";
    fs::remove(a);
    fs::remove(b);
  }
  ~ExchangelessMount() {
    const std::string view = "'" + at.string() + "'";
    if (mounted && std::system(("fusermount3 -u " + view + " 2>/dev/null || fusermount -u " + view +
                                " 2>/dev/null || umount " + view).c_str()) != 0)
      ADD_FAILURE() << "the view " << view << " stays mounted";
    std::error_code ec;
    fs::remove_all(source.parent_path(), ec);
  }
  std::string why;
  bool mounted = false;
  fs::path source, at;
};

// Where two files cannot be exchanged, a save looks at the file and then
// renames over it: another's save landing at any pause but the one between
// the two stays, this run's beside it; landing there, it is written over,
// and the save names the file so replaced. Nothing else is lost or left.
TEST(SavedVersions, WithoutAnExchangeASaveLooksThenRenamesAndSaysSo) {
  const ExchangelessMount mount;
  if (!mount.why.empty()) GTEST_SKIP() << mount.why;
  for (const VersionsCase& c : VersionsCases()) {
    std::vector<std::string> steps;
    bool looks = false;
    {
      VersionsFolder f("dry", mount.at);
      c.before(f);
      plat::TakeReplacedAfterLook();
      plat::SetSaveStepHook([&](const std::string& step) { steps.push_back(step); });
      std::string error;
      ASSERT_TRUE(c.save(f, &error)) << c.what << ": " << error;
      plat::SetSaveStepHook(nullptr);
      EXPECT_EQ(f.Read(c.landsAt), "mine") << c.what;
      EXPECT_TRUE(plat::TakeSavedBesideChanged().empty()) << c.what;
      looks = std::find(steps.begin(), steps.end(), "looked") != steps.end();
      const std::vector<std::string> looked = plat::TakeReplacedAfterLook();
      EXPECT_EQ(looked, looks ? std::vector<std::string>{f / c.landsAt} : std::vector<std::string>{}) << c.what;
    }
    ASSERT_FALSE(steps.empty()) << c.what;
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "exchanged"), 0) << c.what;
    for (size_t at = 0; at < steps.size(); ++at) {
      const std::set<std::string> before = [&] {
        VersionsFolder dry("names", mount.at);
        c.before(dry);
        return dry.Names();
      }();
      VersionsFolder f(std::to_string(at), mount.at);
      std::string error;
      bool saved = false;
      SaveWithLandingAt(f, c, static_cast<int>(at), &error, &saved);
      const std::string where = std::string(c.what) + ", landing at " + steps[at];
      ASSERT_TRUE(saved) << where << ": " << error;
      const std::vector<std::string> looked = plat::TakeReplacedAfterLook();
      const auto said = plat::TakeSavedBesideChanged();
      std::set<std::string> expected = before;
      expected.insert(c.landsAt);
      if (steps[at] == "looked") {
        // Between the look and the rename: written over, and said.
        EXPECT_EQ(f.Read(c.landsAt), "mine") << where;
        EXPECT_EQ(looked, std::vector<std::string>{f / c.landsAt}) << where;
        EXPECT_TRUE(said.empty()) << where;
      } else {
        EXPECT_EQ(f.Read(c.landsAt), "theirs") << where;
        const std::string as = plat::SavedAs(f / "list.lst");
        EXPECT_EQ(f.Read(fs::path(as).filename().string()), "mine") << where;
        const std::string earlier = c.landsAt == std::string("list.lst") ? std::string() : f / c.landsAt;
        EXPECT_TRUE(said == (std::vector<plat::SavedBeside>{{f / "list.lst", as, earlier}})) << where;
        EXPECT_TRUE(looked.empty()) << where;
        expected.insert(fs::path(as).filename().string());
      }
      EXPECT_EQ(f.Names(), expected) << where;
    }
  }
}

// An emptied list's deletion there: the file moved aside by a link and an
// unlink, compared, and removed only while it is the one read.
TEST(SavedVersions, WithoutAnExchangeAnotherCopysSaveLandingWhileTheRunDeletesItsListStays) {
  const ExchangelessMount mount;
  if (!mount.why.empty()) GTEST_SKIP() << mount.why;
  int pauses = 0;
  for (int at = -1; at < pauses || at < 0; ++at) {
    VersionsFolder f(std::to_string(at + 1), mount.at);
    f.Put("list.lst", "read");
    plat::NoteVersionRead(f / "list.lst", "read");
    int pause = 0;
    plat::SetSaveStepHook([&](const std::string&) {
      if (pause++ == at) f.Land("list.lst", "theirs");
    });
    std::string error;
    EXPECT_TRUE(plat::DeleteOwnVersion(f / "list.lst", &error)) << error;
    plat::SetSaveStepHook(nullptr);
    if (at < 0) {
      pauses = pause;
      ASSERT_GT(pauses, 0);
      EXPECT_TRUE(f.Names().empty());
      continue;
    }
    EXPECT_EQ(f.Read("list.lst"), "theirs") << "landing at pause " << at;
    EXPECT_EQ(f.Names(), std::set<std::string>{"list.lst"}) << "landing at pause " << at;
  }
}

// A version a save or a deletion moves to a name of its temporaries is
// held locked from before the move: another copy's save of the file, which
// first clears the temporaries killed saves left, never takes it for one,
// at any pause. Another's save that landed before stays; this run's is
// beside it.
TEST(SavedVersions, AVersionMovedToATemporaryNameIsNeverTakenForAKilledSaves) {
  struct Case {
    const char* what;
    std::function<bool(const VersionsFolder&, std::string*)> act;
    bool mineBeside;
  };
  const Case cases[] = {
      {"a save", [](const VersionsFolder& f, std::string* error) {
         return plat::SaveOverOwnVersion(f / "list.lst", "mine", error);
       }, true},
      {"a deletion", [](const VersionsFolder& f, std::string* error) {
         return plat::DeleteOwnVersion(f / "list.lst", error);
       }, false},
  };
  for (const Case& c : cases) {
    int pauses = 0;
    for (int at = -1; at < pauses || at < 0; ++at) {
      VersionsFolder f(std::to_string(at + 1));
      f.Put("list.lst", "read");
      plat::NoteVersionRead(f / "list.lst", "read");
      f.Land("list.lst", "theirs");
      int pause = 0;
      plat::SetSaveStepHook([&](const std::string&) {
        if (pause++ == at) plat::RemoveStaleFiles(f.path.string(), plat::TemporaryPrefix("list.lst"));
      });
      std::string error;
      const std::string where = std::string(c.what) + ", cleared at pause " + std::to_string(at);
      ASSERT_TRUE(c.act(f, &error)) << where << ": " << error;
      plat::SetSaveStepHook(nullptr);
      if (at < 0) pauses = pause;
      EXPECT_EQ(f.Read("list.lst"), "theirs") << where;
      std::set<std::string> expected{"list.lst"};
      if (c.mineBeside) {
        EXPECT_EQ(f.Read("list.session.lst"), "mine") << where;
        expected.insert("list.session.lst");
      }
      EXPECT_EQ(f.Names(), expected) << where;
      plat::TakeSavedBesideChanged();
    }
    EXPECT_GT(pauses, 0) << c.what;
  }
}

}  // namespace
