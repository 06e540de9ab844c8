/*
 * Covers the settings file from bytes to disk. EncodeSettings and DecodeSettings are checked in
 * memory first, then CheckSettings sorts images into good, damaged and newer. The remaining tests
 * go through LoadPreferences and SavePreferences, which work on the global Preferences and on the
 * path given to SetSettingsFilePath; that path has to be set before either call. Correction serves
 * as the marker that shows whether a load or save took effect.
 */
#include "records/settings_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/saved_versions.h"
#include "tests/support/odd_files.h"
#include "tests/support/saved_settings.h"
#include "tests/support/settings_images.h"

namespace {

void Fill(PreferencesRecord& p, ObserverSiteRecord& s) {
  // Zeroing the whole records clears padding bytes too, which the round-trip test relies on when
  // it compares two records with memcmp.
  std::memset(&p, 0, sizeof p);
  std::memset(&s, 0, sizeof s);
  p.ScopeDrive = 13;
  p.CurrentDeltaT = 120.5f;
  p.SavedAlignJD = 2454186.25;
  std::snprintf(p.UserCatalogName, sizeof p.UserCatalogName, "%s", "mine.pdb");
  std::snprintf(s.Saved[1].Name, sizeof s.Saved[1].Name, "%s", "Hill");
  s.Saved[1].Latitude = -33.5f;
  s.Saved[1].GmtOffset = -300;
  s.Elevation = 1200;
  s.DayLight = 1;
}

TEST(SettingsFile, RoundTripsBothRecords) {
  PreferencesRecord p, p2;
  ObserverSiteRecord s, s2;
  Fill(p, s);
  const SerialPortPaths ports{"/dev/serial/by-id/usb-FTDI_FT232R-if00-port0", "", "/dev/ttyACM0"};
  const std::vector<uint8_t> image = EncodeSettings(p, s, ports);
  // The first three terms make 1118, the length of a format 1 image. The other 6 bytes come with
  // the port paths even when all are empty, and the middle path is empty here, so it adds nothing.
  ASSERT_EQ(image.size(), 16u + 976u + 126u + 6u + ports.scope.size() + ports.camera.size());
  std::memset(&p2, 0, sizeof p2);
  std::memset(&s2, 0, sizeof s2);
  SerialPortPaths ports2{"x", "y", "z"};
  ASSERT_TRUE(DecodeSettings(image.data(), image.size(), p2, s2, &ports2));
  EXPECT_EQ(ports2, ports);
  EXPECT_EQ(std::memcmp(&p, &p2, sizeof p), 0);
  EXPECT_STREQ(s2.Saved[1].Name, "Hill");
  EXPECT_EQ(s2.Saved[1].Latitude, -33.5f);
  EXPECT_EQ(s2.Saved[1].GmtOffset, -300);
  EXPECT_EQ(s2.Elevation, 1200);
  EXPECT_EQ(s2.DayLight, 1);
}

// A file of the first format (no port paths) still loads, with no paths; a
// port block whose lengths run past the end is damage.
TEST(SettingsFile, FormatOneLoadsAndABadPortBlockIsDamage) {
  const SavedSettings keep;
  const std::vector<uint8_t> one = SettingsImageOfFormat(1);
  PreferencesRecord p;
  ObserverSiteRecord s;
  SerialPortPaths ports{"x", "y", "z"};
  ASSERT_TRUE(DecodeSettings(one.data(), one.size(), p, s, &ports));
  EXPECT_EQ(ports, SerialPortPaths{});

  std::vector<uint8_t> bad = SettingsImageOfFormat(2);
  bad[bad.size() - 6] = 9;  // the scope path claims 9 bytes that are not there
  // Sealing again makes the check value fit the changed bytes, so the refusal comes from the port
  // block and not from the check value.
  SealSettingsImage(bad);
  std::string reason;
  EXPECT_EQ(CheckSettings(bad.data(), bad.size(), &reason), SettingsImage::Damaged);
  EXPECT_NE(reason.find("port paths"), std::string::npos) << reason;
}

TEST(SettingsFile, RefusesDamagedImagesAndLeavesTheRecords) {
  PreferencesRecord p, out;
  ObserverSiteRecord s, outSite;
  Fill(p, s);
  const std::vector<uint8_t> good = EncodeSettings(p, s);
  struct Case {
    const char* what;
    std::vector<uint8_t> image;
  };
  std::vector<Case> cases{{"empty", {}}, {"short", {good.begin(), good.end() - 1}}, {"long", good}};
  cases[2].image.push_back(0);
  for (size_t at : {0ul, 5ul, 20ul, good.size() - 1}) {
    Case c{"flipped byte", good};
    c.image[at] ^= 0x10;
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    // A decode that fails must leave its outputs alone, so they start with a pattern: four bytes
    // of 0x5A read back as 0x5A5A5A5A in ScopeDrive.
    std::memset(&out, 0x5A, sizeof out);
    std::memset(&outSite, 0x5A, sizeof outSite);
    EXPECT_FALSE(DecodeSettings(c.image.data(), c.image.size(), out, outSite)) << c.what;
    EXPECT_EQ(out.ScopeDrive, 0x5A5A5A5A) << c.what;
  }
}

TEST(SettingsFile, TextsAreTerminatedWhateverTheFileHolds) {
  PreferencesRecord p;
  ObserverSiteRecord s;
  Fill(p, s);
  // These fills leave no terminator in the arrays. Decoding must end each text in its last byte,
  // giving a length of sizeof - 1.
  std::memset(p.UserCatalogName, 'x', sizeof p.UserCatalogName);
  std::memset(s.Name, 'y', sizeof s.Name);
  std::memset(s.Saved[2].Name, 'z', sizeof s.Saved[2].Name);
  const std::vector<uint8_t> image = EncodeSettings(p, s);
  ASSERT_TRUE(DecodeSettings(image.data(), image.size(), p, s));
  EXPECT_EQ(std::strlen(p.UserCatalogName), sizeof p.UserCatalogName - 1);
  EXPECT_EQ(std::strlen(s.Name), sizeof s.Name - 1);
  EXPECT_EQ(std::strlen(s.Saved[2].Name), sizeof s.Saved[2].Name - 1);
}

TEST(SettingsFile, ImagesAreGoodDamagedOrOfANewerFormat) {
  const SavedSettings keep;
  const std::vector<uint8_t> good = SettingsImageOfFormat(1);
  struct Case {
    const char* what;
    std::vector<uint8_t> image;
    SettingsImage kind;
    const char* reason;
  };
  // The rows also fix the order of the checks. A bad length is reported before a bad check value,
  // and a format 3 image counts as newer just when its check value holds: with one bit changed it
  // is damaged. Its length is not judged, since 100 extra bytes make no difference.
  std::vector<Case> cases{
      {"good", good, SettingsImage::Good, ""},
      {"one byte too many", good, SettingsImage::Damaged, "wrong length (1119 bytes, 1118 expected)"},
      {"one byte too many, sealed", SettingsImageOfFormat(1, 1), SettingsImage::Damaged, "wrong length"},
      {"format 0", SettingsImageOfFormat(0), SettingsImage::Damaged, "unknown format 0"},
      {"format 3", SettingsImageOfFormat(3), SettingsImage::Newer, "format 3, newer"},
      {"format 3, longer", SettingsImageOfFormat(3, 100), SettingsImage::Newer, "format 3"},
      {"format 3, damaged", SettingsImageOfFormat(3), SettingsImage::Damaged, "unknown format 3"},
      {"foreign", good, SettingsImage::Damaged, "not a settings file"},
      {"short", {good.begin(), good.begin() + 10}, SettingsImage::Damaged, "too short"},
      {"damaged contents", good, SettingsImage::Damaged, "check value"},
  };
  // These edits go by row number, so a row added or moved in the table needs the indexes changed
  // too. Row 7 is sealed again after its edit so that the foreign mark, not the check value, is
  // what gets reported.
  cases[1].image.push_back(0);
  cases[6].image[40] ^= 1;
  cases[7].image[4] = 'X';
  SealSettingsImage(cases[7].image);
  cases[9].image[500] ^= 1;
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_EQ(CheckSettings(c.image.data(), c.image.size(), &reason), c.kind) << c.what;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
  }
}

// A settings file for the tests of what the program finds at start.
class SettingsFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    SetSettingsFilePath(path_);
  }
  void TearDown() override {
    SetSettingsFilePath("");
    std::filesystem::remove_all(dir_);
  }
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the next call. The folder must exist already.
  static void Put(const std::string& path, const std::vector<uint8_t>& image) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // lstat reports on a link itself and not on its target, which lets a test tell a link from a
  // file. 0 stands for nothing there.
  static mode_t Mode(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
  }

  const SavedSettings keep_;
  const Deadline deadline_{20};
  // The process id and test name keep parallel runs apart. path_ is built from dir_ and bad_ from
  // path_, so the three must stay declared in this order.
  const std::string dir_ = (std::filesystem::temp_directory_path() /
                            ("orv_settings_" + std::to_string(::getpid()) + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                               .string();
  const std::string path_ = dir_ + "/" + kSettingsFileName;
  const std::string bad_ = path_ + ".bad";
};

// A file that is there but cannot be used is moved aside once (beside an
// older copy, which stays), with a message naming it and the reason; the next
// save makes a new one, readable and writable by the user alone.
TEST_F(SettingsFileOnDisk, AFileThatCannotBeUsedIsMovedAsideOnce) {
  std::vector<uint8_t> longer = SettingsImageOfFormat(1);
  longer.push_back(0);
  struct Case {
    const char* what;
    std::function<void()> make;
    mode_t type;
    const char* reason;
  } cases[] = {
      {"one byte too many", [&] { Put(path_, longer); }, S_IFREG, "wrong length"},
      {"unknown format", [&] { Put(path_, SettingsImageOfFormat(0)); }, S_IFREG, "unknown format 0"},
      {"a folder", [&] { std::filesystem::create_directory(path_); }, S_IFDIR, "not a regular file"},
      {"a named pipe", [&] { ASSERT_TRUE(MakeFifo(path_)); }, S_IFIFO, "not a regular file"},
  };
  const std::string bad2 = bad_ + "2";
  for (const Case& c : cases) {
    std::filesystem::remove_all(bad_);
    std::filesystem::remove_all(bad2);
    // This older copy occupies .bad, so the file set aside must take the next name, .bad2.
    Put(bad_, {'o', 'l', 'd'});
    c.make();
    // Reading a named pipe would wait for a writer, so contents are kept for the regular files
    // alone.
    const std::string before = c.type == S_IFREG ? Read(path_) : "";
    // The 3 has to outlive the refused load, be written by the save below, and come back after the
    // record is set to 0.
    Preferences.Correction = 3;
    std::string message;
    EXPECT_EQ(LoadPreferences(&message), SettingsLoad::SetAside) << c.what;
    EXPECT_EQ(Preferences.Correction, 3) << c.what;  // the records as they were
    EXPECT_NE(message.find(path_), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_NE(message.find(std::string(kSettingsFileName) + ".bad2"), std::string::npos) << message;
    EXPECT_EQ(Read(bad_), "old") << c.what;
    EXPECT_EQ(Mode(bad2) & S_IFMT, c.type) << c.what;
    if (c.type == S_IFREG) {
      EXPECT_EQ(Read(bad2), before) << c.what;
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path_))) << c.what;
    EXPECT_EQ(LoadPreferences(&message), SettingsLoad::Missing) << c.what;  // once

    std::string error;
    EXPECT_TRUE(SavePreferences(&error)) << error;
    EXPECT_EQ(Mode(path_), static_cast<mode_t>(S_IFREG | 0600)) << c.what;
    Preferences.Correction = 0;
    EXPECT_EQ(LoadPreferences(), SettingsLoad::Loaded) << c.what;
    EXPECT_EQ(Preferences.Correction, 3) << c.what;
    std::filesystem::remove(path_);
  }
}

// A file of a newer format is left as it is, and this run saves nothing.
TEST_F(SettingsFileOnDisk, ANewerFileIsNeverOverwritten) {
  const std::vector<uint8_t> newer = SettingsImageOfFormat(3, 8);
  Put(path_, newer);
  Preferences.Correction = 3;
  std::string message;
  EXPECT_EQ(LoadPreferences(&message), SettingsLoad::Kept);
  EXPECT_EQ(Preferences.Correction, 3);
  EXPECT_NE(message.find(path_), std::string::npos) << message;
  EXPECT_NE(message.find("newer"), std::string::npos) << message;
  EXPECT_NE(message.find("not save"), std::string::npos) << message;
  // The save reports success although it writes nothing, so a caller cannot learn from the result
  // that the settings were held back.
  EXPECT_TRUE(SavePreferences());
  EXPECT_EQ(Read(path_), std::string(newer.begin(), newer.end()));
  EXPECT_FALSE(std::filesystem::exists(bad_));
  // Another file (another run) is saved again.
  SetSettingsFilePath(path_);
  // Setting the path again, even to the same file, ends the refusal, so this save replaces the
  // newer image with one that loads.
  EXPECT_TRUE(SavePreferences());
  EXPECT_EQ(LoadPreferences(), SettingsLoad::Loaded);
}

// A settings file that is a link stays one: its target is read, replaced in
// its own folder, and moved aside there when it cannot be used. A link to
// something other than a regular file is moved aside itself, never what it
// points at.
TEST_F(SettingsFileOnDisk, ALinkStaysALink) {
  const std::string real = dir_ + "/real";
  std::filesystem::create_directories(real);
  Put(real + "/orv.dat", SettingsImageOfFormat(1));
  ::chmod((real + "/orv.dat").c_str(), 0640);
  // The target is relative, so it is resolved from the folder of the link, dir_. A save that
  // renamed its new file over path_ would replace the link, which the read_symlink checks below
  // would catch.
  std::filesystem::create_symlink("real/orv.dat", path_);
  Preferences.Correction = 0;
  EXPECT_EQ(LoadPreferences(), SettingsLoad::Loaded);
  Preferences.Correction = 2;
  EXPECT_TRUE(SavePreferences());
  EXPECT_EQ(std::filesystem::read_symlink(path_), "real/orv.dat");
  EXPECT_EQ(Mode(real + "/orv.dat"), static_cast<mode_t>(S_IFREG | 0640));  // the target's
  EXPECT_EQ(LoadPreferences(), SettingsLoad::Loaded);
  EXPECT_EQ(Preferences.Correction, 2);

  Put(real + "/orv.dat", SettingsImageOfFormat(0));
  std::string message;
  EXPECT_EQ(LoadPreferences(&message), SettingsLoad::SetAside);
  EXPECT_NE(message.find(real + "/orv.dat.bad"), std::string::npos) << message;
  EXPECT_TRUE(std::filesystem::is_regular_file(real + "/orv.dat.bad"));
  EXPECT_TRUE(std::filesystem::is_symlink(path_));
  // The link now points at nothing, and the save must create the target through it.
  EXPECT_TRUE(SavePreferences());
  EXPECT_EQ(std::filesystem::read_symlink(path_), "real/orv.dat");
  EXPECT_EQ(LoadPreferences(), SettingsLoad::Loaded);

  std::filesystem::remove(path_);
  ASSERT_TRUE(MakeFifo(real + "/pipe", 0666));
  std::filesystem::create_symlink(real + "/pipe", path_);
  EXPECT_EQ(LoadPreferences(&message), SettingsLoad::SetAside);
  // The name .bad is free beside the link, as the earlier copy went into the real folder. The link
  // moves there with its text unchanged, and the pipe keeps its type and mode.
  EXPECT_EQ(std::filesystem::read_symlink(bad_), real + "/pipe");
  EXPECT_EQ(Mode(real + "/pipe"), static_cast<mode_t>(S_IFIFO | 0666));
  EXPECT_TRUE(SavePreferences());
  EXPECT_EQ(Mode(path_), static_cast<mode_t>(S_IFREG | 0600));
  EXPECT_EQ(Mode(real + "/pipe"), static_cast<mode_t>(S_IFIFO | 0666));
}

TEST(SettingsFile, SaveWritesWholeAndLoadReadsBack) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orv_settings_file_test_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const PreferencesRecord savedPrefs = Preferences;
  const ObserverSiteRecord savedSite = ObserverSite;
  SetSettingsFilePath((dir / kSettingsFileName).string());
  Preferences.Correction = 3;
  SavePreferences();
  EXPECT_FALSE(std::filesystem::exists(dir / (std::string(kSettingsFileName) + ".tmp")));
  Preferences.Correction = 0;
  EXPECT_EQ(LoadPreferences(), SettingsLoad::Loaded);
  EXPECT_EQ(Preferences.Correction, 3);
  // A write that cannot happen says why, naming the file.
  const std::string nowhere = (dir / "missing" / kSettingsFileName).string();
  SetSettingsFilePath(nowhere);
  std::string error;
  EXPECT_FALSE(SavePreferences(&error));
  EXPECT_EQ(error.rfind(nowhere + ": ", 0), 0u) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_EQ(LoadPreferences(), SettingsLoad::Missing);
  SetSettingsFilePath("");
  Preferences = savedPrefs;
  ObserverSite = savedSite;
  std::filesystem::remove_all(dir);
}

// What the exit compares with is the settings file the start parsed:
// another copy's save landing at any step of the start's read, or just
// after it, is never taken for this run's own; it stays, and this session's
// settings go beside it, unless the start read that very save.
TEST(SettingsFile, ASaveLandingWhileTheSettingsAreReadIsNeverTakenForTheRunsOwn) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("orv_settings_landing_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const PreferencesRecord savedPrefs = Preferences;
  const fs::path file = dir / kSettingsFileName;
  // Makes a genuine settings image by saving to a side file. It leaves both the settings path and
  // Preferences.Correction changed, so the loop below sets the path again and the end restores
  // Preferences.
  auto image = [&](int16_t correction) {
    SetSettingsFilePath((dir / "image").string());
    Preferences.Correction = correction;
    EXPECT_TRUE(SavePreferences());
    std::ifstream in(dir / "image", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Correction tells the three writers apart: 1 is the file the start finds, 2 the other copy's
  // save and 3 this session's.
  const std::string read = image(1), theirs = image(2);
  // Writing beside and renaming makes the other save appear whole in one step, so the load cannot
  // meet a half-written file.
  auto land = [&] {
    std::ofstream(dir / ".landing", std::ios::binary) << theirs;
    fs::rename(dir / ".landing", file);
  };
  // Round -1 lands nothing and counts the steps of a load; its count then becomes the loop's
  // bound. With 4 steps, rounds 0 to 3 land at one step each, and round 4 lands after the load has
  // returned.
  int steps = 0;
  // The steps of the read, then once more: just after it.
  for (int at = -1; at <= steps; ++at) {
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
      if (e.path().filename().string().find(".session") != std::string::npos) fs::remove(e.path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << read;
    // What the previous round recorded about versions and saving beside would carry over, so both
    // are reset before the load.
    plat::ForgetVersionsRead();
    plat::SetSavesBeside(false);
    SetSettingsFilePath(file.string());
    int step = 0;
    plat::SetWayStepHook([&](const std::string&) {
      if (step++ == at) land();
    });
    EXPECT_EQ(LoadPreferences(), SettingsLoad::Loaded);
    // The hook holds references to step and at, which belong to this round, so it is taken off
    // once the load has returned.
    plat::SetWayStepHook(nullptr);
    if (at < 0) {
      steps = step;
      EXPECT_EQ(Preferences.Correction, 1);
      continue;
    }
    if (at == steps) land();
    // Depending on the step, the load sees the old file or the landed one. If it read 2, the save
    // may replace the file; if it read 1, the save must go beside it and leave the landed bytes.
    const bool readTheirs = Preferences.Correction == 2;
    Preferences.Correction = 3;
    std::string error;
    ASSERT_TRUE(SavePreferences(&error)) << error;
    const std::string as = plat::SavedAs(file.string());
    Preferences.Correction = 0;
    SetSettingsFilePath(as);
    EXPECT_EQ(LoadPreferences(), SettingsLoad::Loaded) << "landing at step " << at;
    EXPECT_EQ(Preferences.Correction, 3) << "landing at step " << at;
    if (readTheirs) {
      EXPECT_EQ(as, file.string()) << "landing at step " << at;
    } else {
      std::ifstream in(file, std::ios::binary);
      EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == theirs)
          << "another's save taken for the run's own, landing at step " << at;
      EXPECT_NE(as, file.string()) << "landing at step " << at;
    }
  }
  // Without this, a hook that is not called would leave just the landing after the load tested.
  EXPECT_GT(steps, 0);
  plat::ForgetVersionsRead();
  plat::SetSavesBeside(false);
  SetSettingsFilePath("");
  Preferences = savedPrefs;
  fs::remove_all(dir);
}

}  // namespace
