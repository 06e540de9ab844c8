/*
 * Turns a list of script lines into one headless run of the built program and gathers what it
 * leaves. RunProgramScript writes the lines to a file, starts the program through the shell, waits
 * for it, then reads its error output back. PrepareHomeAt builds on such a run: it decodes the
 * settings left in the home, changes one saved site and writes them back, so a later run must set
 * keepHome or the prepared folder is wiped. ScriptRoadsTest gives each test an empty root_ for
 * these folders.
 */
#include "tests/support/script_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "records/preferences.h"
#include "records/settings_file.h"
#include "tests/support/saved_settings.h"

namespace fs = std::filesystem;

namespace {

const std::string kBuild = ORV_BUILD_DIR;

// Compares the whole first word; a line without a space is taken entire, since find then gives
// npos.
bool IsPenLine(const std::string& line) {
  const std::string first = line.substr(0, line.find(' '));
  return first == "tap" || first == "drag" || first == "down" || first == "move" || first == "up";
}

std::string ScaledLine(const std::string& line, int scale) {
  if (scale == 1 || !IsPenLine(line)) return line;
  std::istringstream words(line);
  std::string out, word;
  while (words >> word) {
    // Only words made of digits and minus signs are scaled, so at scale 2 "tap 40 10" becomes "tap
    // 80 20".
    const bool number = word.find_first_not_of("-0123456789") == std::string::npos;
    if (!out.empty()) out += ' ';
    out += number ? std::to_string(std::stoi(word) * scale) : word;
  }
  return out;
}

}  // namespace

std::string BytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One catalogue file stands for the whole set.
bool HaveBuiltCatalogues() { return fs::exists(fs::path(kBuild) / "data" / "orvinelle_default_stars.ppc"); }

ScriptRun RunProgramScript(const fs::path& home, const std::vector<std::string>& lines, int scale,
                           const std::string& clock) {
  return RunProgramScript(home, lines, scale, clock, ScriptOptions{});
}

fs::path ProgramFolderOf(const fs::path& folder, const std::vector<std::string>& own) {
  // Removing an earlier folder deletes its symlinks themselves, not the build files they point to.
  fs::remove_all(folder);
  fs::create_directories(folder / "data");
  const fs::path build(kBuild);
  const fs::path program = folder / "orvinelle";
  std::error_code ec;
  fs::create_hard_link(build / "orvinelle", program, ec);
  // A hard link cannot cross file systems; a copy serves there.
  if (ec) fs::copy_file(build / "orvinelle", program);
  for (const char* sub : {"resources", "bitmaps", "img", "fonts"})
    if (fs::exists(build / sub)) fs::create_directory_symlink(build / sub, folder / sub);
  for (const fs::directory_entry& e : fs::directory_iterator(build / "data")) {
    const std::string name = e.path().filename().string();
    if (std::find(own.begin(), own.end(), name) == own.end()) fs::create_symlink(e.path(), folder / "data" / name);
  }
  return program;
}

ScriptRun RunProgramScript(const fs::path& home, const std::vector<std::string>& lines, int scale,
                           const std::string& clock, const ScriptOptions& options) {
  if (!options.keepHome) fs::remove_all(home);
  fs::create_directories(home);
  // Both files lie beside the home, not in it, so the program's folder holds nothing of the
  // harness.
  const fs::path script = home.string() + ".script", log = home.string() + ".stderr";
  {
    // The inner block closes the stream, so the script is fully on disk before the program starts.
    std::ofstream out(script);
    for (const std::string& line : lines) {
      // The match counts at position 0 only: "shot menu" becomes a screenshot to menu.png in the
      // home.
      if (line.rfind("shot ", 0) == 0)
        out << "screenshot " << (home / (line.substr(5) + ".png")).string() << "\n";
      else
        out << ScaledLine(line, scale) << "\n";
    }
    out << "quit\n";
  }
  const std::string program = options.program.empty() ? kBuild + "/orvinelle" : options.program.string();
  const std::string command = "TZ=UTC0 ORVINELLE_SERIAL_PATIENCE_MS=" + std::to_string(plat::SerialPatienceMs()) +
                              " " + program + " --headless --home " + home.string() + " --clock " + clock +
                              " --screen " + (scale == 1 ? "240x320" : "480x640") +
                              (options.noSimulation ? " --no-simulation" : "") + " --script " + script.string() +
                              " 2>" + log.string();
  const int status = std::system(command.c_str());
  ScriptRun r;
  r.errors = BytesOf(log);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  fs::remove(script);
  fs::remove(log);
  return r;
}

void ScriptRoadsTest::SetUp() {
  const char* suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
  // The process id keeps parallel runs of one suite apart; tests within a process reuse the
  // folder, hence the wipe first.
  root_ = fs::path(kBuild) / "test_files" / (std::string(suite) + "_" + std::to_string(getpid()));
  fs::remove_all(root_);
  fs::create_directories(root_);
}

void ScriptRoadsTest::TearDown() { fs::remove_all(root_); }

std::string PrepareHomeAt(const fs::path& home, const char* name, double latitudeDeg, double longitudeEastDeg,
                          int gmtOffsetMinutes, const ScriptOptions& options) {
  // The first run has to start from an empty home, whatever the caller's keepHome says; the other
  // options still hold.
  ScriptOptions fresh = options;
  fresh.keepHome = false;
  RunProgramScript(home, {"wait 300"}, 1, "2026-12-15T21:30:00", fresh);
  const std::string bytes = BytesOf(home / kSettingsFileName);
  SavedSettings keep;  // the records the file is decoded into
  if (!DecodeSettings(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), Preferences, ObserverSite))
    return {};
  SavedSite& slot = ObserverSite.Saved[1];
  // Cuts a long name to fit the slot, its ending zero included.
  std::snprintf(slot.Name, sizeof slot.Name, "%s", name);
  slot.Latitude = static_cast<float>(latitudeDeg);
  // A place 15 degrees east is stored as -15.
  slot.Longitude = static_cast<float>(-longitudeEastDeg);  // west positive
  slot.Elevation = 0;
  slot.GmtOffset = static_cast<int16_t>(gmtOffsetMinutes);
  slot.DayLight = 0;
  const std::vector<uint8_t> image = EncodeSettings(Preferences, ObserverSite);
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // next run reads it.
  std::ofstream(home / kSettingsFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  return std::string(image.begin(), image.end());
}

// Coordinates stay unscaled here because RunProgramScript scales the taps; the waits keep their
// length.
std::vector<std::string> RoadToSite2() {
  return {"wait 500",  "tap 40 10", "wait 300", "tap 120 10", "wait 300", "tap 130 58", "wait 800",
          "tap 25 155", "wait 300", "tap 20 187", "wait 500", "tap 24 308", "wait 800"};
}
