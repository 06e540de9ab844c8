// Every catalogue file the build makes, absent, empty, cut to half or with a
// byte flipped, one at a time, along the roads that read them (the chart, the
// finder, the Moon with its features and map, the planets, Mars's globe and
// map, comets, satellites, eclipses, the scope control, a goto on the
// simulated mount and the object information): the program shows at most one
// box about it, naming the file and the reason, and goes on to a clean quit.
// Each run is the whole program, headless, on a temporary program folder
// whose data/ holds the damaged copy and links to the build's other files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/app.h"
#include "assistants/moon_state.h"
#include "catalog/selected_object.h"
#include "catalog/constellation_lines.h"
#include "catalog/default_stars.h"
#include "chart/chart_zoom.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "platform/core/files.h"
#include "platform/core/info.h"
#include "resources/finder_template.h"
#include "resources/ids.h"
#include "resources/moon_templates.h"
#include "resources/planet_form_template.h"
#include "scope/lx200.h"
#include "shell/bitmaps.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "catalog/record_file.h"
#include "platform/messages.h"
#include "tests/support/program_fixture.h"
#include "tools/ppcbuild/body_builder.h"

namespace fs = std::filesystem;

namespace {

// The last three keep the file whole and its length what the header says:
// the count and the record size swapped, the check sum 0, the records grown
// to 65536 under a check sum made to match.
enum class FileDamage { kAbsent, kEmpty, kHalf, kFlipped, kHeaderLie, kNoChecksum, kTooMany };
const char* DamageName(FileDamage d) {
  switch (d) {
    case FileDamage::kAbsent: return "absent";
    case FileDamage::kEmpty: return "empty";
    case FileDamage::kHalf: return "cut to half";
    case FileDamage::kFlipped: return "a byte flipped";
    case FileDamage::kHeaderLie: return "count and record size swapped";
    case FileDamage::kNoChecksum: return "no check sum";
    case FileDamage::kTooMany: return "65536 records";
  }
  return "";
}

// The reason each damage must be told with.
const char* DamageReason(FileDamage d) {
  switch (d) {
    case FileDamage::kAbsent: return "is missing";
    case FileDamage::kEmpty: return "is empty";
    case FileDamage::kHalf: return "is cut short";
    case FileDamage::kFlipped:
    case FileDamage::kHeaderLie: return "is damaged (its check sum does not match)";
    case FileDamage::kNoChecksum: return "has no check sum";
    case FileDamage::kTooMany: return "holds 65536 records, more than the 65535 the program reads";
  }
  return "";
}

struct DamageRoad {
  int command;
  uint32_t form;
};
// Each road opens its form from the one before.
const DamageRoad kDamageRoads[] = {
    {kCmdSkyChart, kFormSkyChart},         {kCmdFinder, kFormFinder},
    {kCmdObjectInfo, kFormObjectInfo},     {kCmdMoon, kFormMoonAssistant},
    {kCmdPlanets, kFormPlanetAssistant},   {kCmdMars, kFormPlanet},
    {kCmdComets, kFormOrbitAssistant},     {kCmdSatellites, kFormSatellitesAssistant},
    {kCmdEclipses, kFormEclipseAssistant}, {kCmdScopeControl, kFormScopeControl},
    {kCmdSkyChart, kFormSkyChart},
};

struct ShownBox {
  std::string text1, text2;
  std::string whole() const { return text1 + "\n" + text2; }
};

class CatalogueDamage : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    built_ = fs::path(ORV_BUILD_DIR) / "data";
    ASSERT_TRUE(fs::is_regular_file(built_ / "orvinelle_default_stars.ppc"))
        << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
    folder_ = fs::temp_directory_path() / ("orv_damage_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "data");
    for (const char* beside : {"img", "fonts"})
      if (fs::exists(fs::path(ORV_BUILD_DIR) / beside))
        fs::create_directory_symlink(fs::path(ORV_BUILD_DIR) / beside, folder_ / beside);
    // One picture folder: the drawn pictures of the source tree and those
    // the data step made (the Mars and Moon maps).
    fs::create_directories(folder_ / "bitmaps");
    for (const fs::path& from : {fs::path(ORV_SOURCE_DIR) / "resources" / "bitmaps", fs::path(ORV_BUILD_DIR) / "bitmaps"})
      if (fs::is_directory(from))
        for (const fs::directory_entry& e : fs::directory_iterator(from))
          if (!fs::exists(folder_ / "bitmaps" / e.path().filename()))
            fs::create_symlink(e.path(), folder_ / "bitmaps" / e.path().filename());
    for (const fs::directory_entry& e : fs::directory_iterator(built_))
      if (e.path().extension() == ".ppc") {
        files_.push_back(e.path().filename().string());
        fs::create_symlink(e.path(), folder_ / "data" / e.path().filename());
      }
    std::sort(files_.begin(), files_.end());
  }
  void TearDown() override {
    ProgramTest::TearDown();
    SetBitmapFolder("");
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  // The damaged copy in place of the link to the build's file.
  void Spoil(const std::string& name, FileDamage d) {
    const fs::path path = folder_ / "data" / name;
    fs::remove(path);
    if (d == FileDamage::kAbsent) return;
    std::ifstream in(built_ / name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d == FileDamage::kEmpty) bytes.clear();
    if (d == FileDamage::kHalf) bytes.resize(bytes.size() / 2);
    // One bit of one record: nothing but the check sum can tell.
    if (d == FileDamage::kFlipped) bytes[16 + (bytes.size() - 16) / 2] ^= 0x10;
    auto* header = reinterpret_cast<uint8_t*>(bytes.data());
    if (d == FileDamage::kHeaderLie) {
      const uint32_t count = ReadU32LE(header + 8), size = ReadU32LE(header + 12);
      WriteU32LE(header + 8, size);
      WriteU32LE(header + 12, count);
    }
    if (d == FileDamage::kNoChecksum) WriteU32LE(header + 4, 0);
    if (d == FileDamage::kTooMany) {
      const uint32_t size = ReadU32LE(header + 12);
      std::vector<uint8_t> records(bytes.begin() + 16, bytes.end());
      records.resize(size_t(65536) * size);
      const std::vector<uint8_t> image = CatalogFileImage(ReadU32LE(header), size, records.data(), 65536);
      bytes.assign(image.begin(), image.end());
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  }
  void Mend(const std::string& name) {
    fs::remove(folder_ / "data" / name);
    fs::create_symlink(built_ / name, folder_ / "data" / name);
  }

  // Starts the program on the folder, walks every road, quits; the boxes
  // shown on the way. A run that would show more than kBoxLimit boxes stops
  // answering them, so that the run ends as stuck instead of looping.
  std::vector<ShownBox> Walk(const std::string& what) {
    static constexpr size_t kBoxLimit = 12;
    std::vector<ShownBox> shown;
    // A new process: nothing of the files is loaded yet.
    ResetProgramState();
    ForgetDefaultStars();
    ForgetConstellationLines();
    SetProgramFolder(folder_.string());
    SetBitmapFolder((folder_ / "bitmaps").string());
    plat::HarnessOptions options;
    options.start = {2026, 12, 15, 21, 30, 0};
    Start(options);
    if (HasFatalFailure()) return shown;
    // The start's boxes were recorded without a window; from here on each
    // box is real and answered with Return as it comes up.
    for (const InfoRecorder::Message& m : info_->messages()) shown.push_back({m.text1, m.text2});
    // A user who shows the figures, the Hipparcos stars and the deep-sky
    // objects: the chart reads every star file of the build and the object
    // index on its way through the zooms.
    Preferences.CardCatalog = 4;
    Preferences.StarsShown = 1;
    Preferences.ConstLines = 1;
    Preferences.ObjDrilldown = 1;
    InstallMessageBoxSink();
    InfoSink box = SetInfoSink({});
    SetInfoSink([&, box](std::string_view a, std::string_view b) {
      shown.push_back({std::string(a), std::string(b)});
      if (shown.size() <= kBoxLimit) harness_->input().Key(plat::key::kReturn);
      box(a, b);
    });
    for (const DamageRoad& road : kDamageRoads) {
      Command(road.command);
      if (GetCurrentFormId() != road.form) {
        EXPECT_TRUE(RunUntilForm(road.form)) << what << ": form " << road.form;
      }
      Settle();
      if (road.form == kFormSkyChart)
        for (int zoom : {3, 5, 6, 7, 8, 2}) {
          SetChartZoom(zoom);
          plat::InvalidateRect(OpenFormWindow, nullptr, true);
          Settle();
        }
      // The views that read the Moon's and Mars's features: the Moon's
      // Features view and its map, Mars's globe and map pages.
      if (road.form == kFormMoonAssistant) {
        EXPECT_TRUE(ChooseInPopup(kCtlMoonView, kCtlMoonViewList, kMoonViewFeatures)) << what;
        if (GetCurrentFormId() == kFormMoonAssistant) ChooseInPopup(kCtlMoonView, kCtlMoonViewList, kMoonViewMap);
        if (GetCurrentFormId() != kFormMoonMap) RunUntilForm(kFormMoonMap);
        Settle();
      }
      if (road.form == kFormPlanet)
        for (int page : {1, 2}) {  // View, Map
          EXPECT_TRUE(ChooseInPopup(kCtlPfPage, kCtlPfPageList, page)) << what << ": Mars page " << page;
        }
      // A goto on the simulated mount: the finder on Saturn, whose Goto opens
      // the scope control following the slew.
      if (road.form == kFormScopeControl) {
        Preferences.ScopeDrive = 5;  // LX200
        SimulationFlag = 1;
        OpenFinder(kFormScopeControl, kCatPlanet);
        EXPECT_TRUE(RunUntilForm(kFormFinder)) << what;
        Settle();
        SelectListRow(Control(kCtlFinderObjectList), 6);
        plat::PostMessage(OpenFormWindow, plat::msg::kCommand,
                          plat::MakeCommandParam(kCtlFinderObject, kCtlFinderObjectList));
        Settle();
        SimulatedMount.TargetRa = SimulatedMount.TargetDec = -99;
        Tap(kCtlFinderGoto);
        if (GetCurrentFormId() != kFormScopeControl) {
          EXPECT_TRUE(RunUntilForm(kFormScopeControl)) << what << ": the goto";
        }
        Settle();
        EXPECT_NE(SimulatedMount.TargetDec, -99) << what << ": no goto went out";
      }
      EXPECT_EQ(harness_->failure(), "") << what << ": form " << road.form;
      if (!harness_->failure().empty()) break;
    }
    if (harness_->failure().empty()) {
      EXPECT_EQ(Quit(), 0) << what;
    }
    SetInfoSink({});
    return shown;
  }

  fs::path built_, folder_;
  std::vector<std::string> files_;
};

// Files the roads read: their damage is always told. The others (the star
// indexes, the bright stars, the cities, the eyepieces, the small object file
// beside the large one) are read by roads a user takes further, and are told
// there.
bool ReadOnTheRoads(const std::string& name, FileDamage d) {
  // Without them the lists offer no eyepiece and the chart no deep-sky
  // objects, silently as when the files were never installed.
  if (d == FileDamage::kAbsent && (name == "orvinelle_eyepiece.ppc" || name == "orvinelle_obj_1k_idx.ppc" ||
                               name == "orvinelle_obj_18k.ppc"))
    return false;
  for (const char* always : {"orvinelle_default_stars.ppc", "orvinelle_obj_18k.ppc", "orvinelle_constellation.ppc",
                             "orvinelle_comet.ppc", "orvinelle_satellites.ppc", "orvinelle_obj_1k_idx.ppc",
                             "orvinelle_moon.ppc", "orvinelle_mars.ppc", "orvinelle_hr.ppc", "orvinelle_hip_16k.ppc",
                             "orvinelle_hip_32k.ppc", "orvinelle_hip_64k.ppc", "orvinelle_hip_110k.ppc"})
    if (name == always) return true;
  return false;
}

// One kind of damage a run, every file in turn: the kinds run side by side
// (each walks the roads once a file, and long under the sanitizers).
class CatalogueDamageKinds : public CatalogueDamage, public testing::WithParamInterface<FileDamage> {};

TEST_P(CatalogueDamageKinds, EachFileIsToldOnceNamingItAndTheReason) {
  const FileDamage d = GetParam();
  // What the roads show with every file whole is shown in every run.
  const std::vector<ShownBox> usual = Walk("whole files");
  ASSERT_FALSE(HasFatalFailure());
  for (const ShownBox& b : usual) ADD_FAILURE() << "with whole files: " << b.whole();
  auto isUsual = [&](const ShownBox& b) {
    return std::any_of(usual.begin(), usual.end(), [&](const ShownBox& u) { return u.whole() == b.whole(); });
  };
  int told = 0;
  for (const std::string& name : files_) {
    const std::string what = name + " " + DamageName(d);
    Spoil(name, d);
    const std::vector<ShownBox> shown = Walk(what);
    Mend(name);
    if (HasFatalFailure()) return;
    int naming = 0;
    for (const ShownBox& b : shown) {
      if (isUsual(b)) continue;
      const std::string text = b.whole();
      EXPECT_NE(text.find(name), std::string::npos) << what << ": a box about something else: " << text;
      EXPECT_NE(text.find(DamageReason(d)), std::string::npos) << what << ": " << text;
      ++naming;
    }
    EXPECT_LE(naming, 1) << what;
    if (ReadOnTheRoads(name, d)) {
      EXPECT_EQ(naming, 1) << what;
    }
    told += naming;
  }
  EXPECT_GT(told, 0);
}

INSTANTIATE_TEST_SUITE_P(Each, CatalogueDamageKinds,
                         testing::Values(FileDamage::kAbsent, FileDamage::kEmpty, FileDamage::kHalf,
                                         FileDamage::kFlipped),
                         [](const testing::TestParamInfo<FileDamage>& kind) {
                           std::string name = DamageName(kind.param);
                           name.erase(std::remove_if(name.begin(), name.end(),
                                                     [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
                                      name.end());
                           return name;
                         });

// The program itself, headless, from a copy in the temporary program folder:
// a damaged file is said once on standard error (the box's line), the run
// answers the box and quits with status 0, and no sanitizer speaks up.
TEST_F(CatalogueDamage, TheProgramSaysItOnceAndQuits) {
  fs::copy_file(fs::path(ORV_BUILD_DIR) / "orvinelle", folder_ / "orvinelle");
  // 240 x 320: the title menu, Tools, SkyChart; the title menu, Assistants,
  // Comets&Asteroids. Return answers
  // the box when one is open.
  const std::string chart = "tap 18 12\ntap 40 199\nwait 2000\nkey return\nwait 500\nquit\n";
  const std::string comets = "tap 18 12\ntap 70 12\ntap 90 86\nwait 1000\nkey return\nwait 500\nquit\n";
  // Assistants, Satellites: opening the form tells a missing file.
  const std::string satellites = "tap 18 12\ntap 70 12\ntap 90 212\nwait 1000\nkey return\nwait 500\nquit\n";
  const struct {
    const char* name;  // "" whole files
    FileDamage damage;
    const std::string& script;
    int lines;  // of standard error naming the file
  } cases[] = {
      {"", FileDamage::kAbsent, chart, 0},
      {"orvinelle_default_stars.ppc", FileDamage::kHalf, chart, 1},
      {"orvinelle_constellation.ppc", FileDamage::kFlipped, chart, 1},
      {"orvinelle_obj_1k_idx.ppc", FileDamage::kEmpty, chart, 1},
      {"orvinelle_comet.ppc", FileDamage::kAbsent, comets, 1},
      {"orvinelle_comet.ppc", FileDamage::kHalf, comets, 1},
      {"orvinelle_satellites.ppc", FileDamage::kAbsent, satellites, 1},
      {"orvinelle_constellation.ppc", FileDamage::kHeaderLie, chart, 1},
      {"orvinelle_comet.ppc", FileDamage::kNoChecksum, comets, 1},
      {"orvinelle_constellation.ppc", FileDamage::kTooMany, chart, 1},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(*c.name ? c.name : "whole files") + " " + DamageName(c.damage);
    if (*c.name) Spoil(c.name, c.damage);
    const fs::path home = folder_ / "home", script = folder_ / "script.txt", errors = folder_ / "stderr.txt";
    fs::remove_all(home);
    fs::create_directories(home);
    std::ofstream(script) << c.script;
    const std::string command = "timeout 120 " + (folder_ / "orvinelle").string() + " --headless --home " +
                                home.string() + " --clock 2026-12-15T21:30:00 --script " + script.string() + " 2>" +
                                errors.string();
    const int status = std::system(command.c_str());
    if (*c.name) Mend(c.name);
    std::ifstream in(errors);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << ": status " << status << "\n" << said;
    EXPECT_EQ(said.find("runtime error"), std::string::npos) << what << "\n" << said;
    EXPECT_EQ(said.find("Sanitizer"), std::string::npos) << what << "\n" << said;
    int lines = 0;
    size_t at = 0;
    if (*c.name)
      while ((at = said.find(std::string(c.name) + " in ", at)) != std::string::npos) {
        ++lines;
        ++at;
      }
    EXPECT_EQ(lines, c.lines) << what << "\n" << said;
    if (*c.name) {
      EXPECT_NE(said.find(DamageReason(c.damage)), std::string::npos) << what << "\n" << said;
    }
  }
}

// A satellite file built from element sets of the user's (ppcbuild --tle)
// whose second set has e = 0.9999999 and a good checksum: the next satellite
// is told once, naming the set and why, and a quit or an end signal with that
// box open ends the program as Quit does.
TEST_F(CatalogueDamage, ADamagedElementSetIsToldOnceAndAnEndWithItsBoxOpenIsClean) {
  const fs::path built = folder_ / "built", tle = folder_ / "sets.tle";
  std::ofstream(tle) << "HST\n"
                        "1 20580U 90037B   18020.43993022  .00000491  00000-0  19169-4 0  9991\n"
                        "2 20580  28.4708  11.7463 0002625 356.7372 136.7243 15.08965836323135\n"
                        "ISS (ZARYA)\n"
                        "1 25544U 98067A   18020.89808844  .00002078  00000-0  38550-4 0  9992\n"
                        "2 25544  51.6424  32.9776 9999999  28.7227  39.5332 15.54190080 95618\n";
  const std::string bodies = std::string(ORV_SOURCE_DIR) + "/tests/catalog/data/bodies/";
  ppc::BodySources sources;
  sources.comets = bodies + "cometels.json";
  sources.minorPlanets = bodies + "asteroids.dat";
  sources.eyepieces = std::string(ORV_SOURCE_DIR) + "/tools/ppcbuild/eyepieces.csv";
  sources.tleFile = tle.string();
  std::string log, error;
  ASSERT_TRUE(ppc::BuildBodyFiles(sources, built.string(), log, error)) << error;
  ASSERT_NE(log.find("2 satellites kept"), std::string::npos) << log;
  fs::remove(folder_ / "data" / "orvinelle_satellites.ppc");
  fs::copy_file(built / "orvinelle_satellites.ppc", folder_ / "data" / "orvinelle_satellites.ppc");

  // In-process: the boxes shown, and a quit from inside the box's loop.
  ResetProgramState();
  ForgetDefaultStars();
  ForgetConstellationLines();
  SetProgramFolder(folder_.string());
  SetBitmapFolder((folder_ / "bitmaps").string());
  plat::HarnessOptions options;
  options.start = {2026, 12, 15, 21, 30, 0};
  Start(options);
  ASSERT_FALSE(HasFatalFailure());
  std::vector<ShownBox> shown;
  InstallMessageBoxSink();
  InfoSink box = SetInfoSink({});
  SetInfoSink([&, box](std::string_view a, std::string_view b) {
    shown.push_back({std::string(a), std::string(b)});
    box(a, b);
  });
  Command(kCmdSatellites);
  ASSERT_TRUE(RunUntilForm(kFormSatellitesAssistant));
  Settle();
  EXPECT_TRUE(shown.empty()) << shown.front().whole();
  harness_->input().Key(plat::key::kDown);
  EXPECT_EQ(RunProgramUntil([&] { return !shown.empty(); }), 0);
  SetInfoSink({});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text1, "ISS (ZARYA): damaged element set");
  EXPECT_NE(shown[0].text2.find("eccentricity 0.9999999"), std::string::npos) << shown[0].text2;
  EXPECT_TRUE(fs::exists(home_ / "orvinelle_settings.dat"));

  // The program itself: the box open, a script's quit or SIGTERM. The
  // screenshot after the key marks the box as open; the ones after it keep
  // the run going until the signal comes.
  fs::copy_file(fs::path(ORV_BUILD_DIR) / "orvinelle", folder_ / "orvinelle");
  const fs::path marker = folder_ / "box.png";
  const std::string open = "tap 63 12\ntap 65 12\ntap 80 212\nkey down\n";  // the title menu, Satellites
  std::string waiting = open + "screenshot " + marker.string() + "\n";
  for (int i = 0; i < 2000; ++i) waiting += "screenshot " + (folder_ / "later.png").string() + "\n";
  const struct {
    const char* what;
    std::string script;
    bool signal;
  } endings[] = {{"quit", open + "quit\n", false}, {"SIGTERM", waiting, true}};
  for (const auto& e : endings) {
    const fs::path home = folder_ / "home", script = folder_ / "script.txt", errors = folder_ / "stderr.txt";
    fs::remove_all(home);
    fs::create_directories(home);
    fs::remove(marker);
    std::ofstream(script) << e.script;
    const std::string program = (folder_ / "orvinelle").string();
    std::vector<std::string> args = {program, "--headless", "--home", home.string(), "--clock", "2026-12-15T21:30:00",
                                     "--script", script.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    bool ended = false;
    if (e.signal) {
      while (!fs::exists(marker) && !(ended = ::waitpid(pid, &status, WNOHANG) == pid)) ::usleep(10000);
      EXPECT_FALSE(ended) << e.what << ": the run ended before the box was open";
      if (!ended) ::kill(pid, SIGTERM);
    }
    if (!ended) {
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    }
    std::ifstream in(errors);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << e.what << ": status " << status << "\n" << said;
    EXPECT_EQ(said.find("runtime error"), std::string::npos) << e.what << "\n" << said;
    EXPECT_EQ(said.find("Sanitizer"), std::string::npos) << e.what << "\n" << said;
    EXPECT_TRUE(fs::exists(home / "orvinelle_settings.dat")) << e.what;
    for (const fs::directory_entry& f : fs::directory_iterator(home)) {
      const std::string name = f.path().filename().string();
      EXPECT_TRUE(name.find(".tmp") == std::string::npos && name.find(".sock") == std::string::npos)
          << e.what << ": " << name << " left";
    }
  }
}

}  // namespace
