// Saves of files others may save too: another copy's save landing at any
// step of this run's save stays, this run's is kept beside it, and what is
// said is what happened.
#include "platform/core/saved_versions.h"

#include <gtest/gtest.h>

#include <unistd.h>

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

namespace fs = std::filesystem;

namespace {

// A fresh folder for one case, removed afterwards.
struct VersionsFolder {
  explicit VersionsFolder(const std::string& tag) {
    path = fs::path(testing::TempDir()) /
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

}  // namespace
