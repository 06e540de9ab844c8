// monkey: the random-input test's generator (run by scripts/monkey.sh).
//   monkey script SEED [EVENTS]   a run's script (with its options in its header) on standard output
//   monkey drive HOME DRIVE       sets the scope drive in the user folder HOME's settings, as the
//                                 preference page would (the file is made when missing)
//   monkey fill HOME              changes settings, names a user catalogue and writes it and an
//                                 N-star list (tests/monkey/make-home.sh makes the filled folder)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/settings_defaults.h"
#include "records/preferences.h"
#include "records/settings_file.h"
#include "scope/nstar_file.h"
#include "tools/monkey/monkey_script.h"
#include "tools/tool_usage.h"

namespace {

int Usage(bool asked = false) {
  return PrintUsage("usage: monkey script SEED [EVENTS]\n       monkey drive HOME DRIVE\n       monkey fill HOME\n",
                    asked);
}

bool Number(const char* text, long long lo, long long hi, long long* out) {
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || value < lo || value > hi) return false;
  *out = value;
  return true;
}

// Reads HOME's settings as a start does, lets change alter them and saves.
template <typename Change>
int EditSettings(const std::string& home, Change change) {
  SetSettingsFilePath(home + "/" + kSettingsFileName);
  std::string why;
  const bool loaded = LoadPreferences(&why) == SettingsLoad::Loaded;
  const PreferencesRecord stored = Preferences;
  InitPreferences();
  if (loaded) KeepStoredChoices(stored);
  change(Preferences);
  if (!SavePreferences(&why)) {
    std::fprintf(stderr, "monkey: %s\n", why.c_str());
    return 1;
  }
  return 0;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

int Fill(const std::string& home) {
  static constexpr char kCatalog[] = "monkey.txt";
  std::filesystem::create_directories(home + "/usercatalogs");
  if (!WriteText(home + "/usercatalogs/" + kCatalog,
                 "M;31;Andromeda;GALXY;Sb;00:42:44;+41:16:09;3.4;178;63;35\n"
                 "U;1;Polar spot;OPNCL;I;02:31:49;+89:15:51;2.0;10;0;0\n"
                 "U;2;South;GLOCL;IV;13:26:47;-47:28:46;3.7;36;0;0\n"
                 "U;3;Zero;DRKNB;;00:00:00;+00:00:00;9.9;0;0;0\n"))
    return 1;
  AlignStarRecord stars[3];
  const char* names[] = {"Vega", "Deneb", "Altair"};
  const double places[][2] = {{279.23, 38.78}, {310.36, 45.28}, {297.70, 8.87}};
  for (int i = 0; i < 3; ++i) {
    stars[i].source = i + 1;
    std::snprintf(stars[i].name, sizeof stars[i].name, "%s", names[i]);
    stars[i].Time = 300 + 10 * i;
    stars[i].Ra = places[i][0];
    stars[i].Dec = places[i][1];
    stars[i].MHor = 40 + 30 * i;
    stars[i].MElv = 20 + 15 * i;
    stars[i].Lst = 20 + i;
    stars[i].catalogCode = 1;
  }
  if (!WriteText(home + "/" + kNStarFileName, FormatNStarFile(stars, 3))) return 1;
  return EditSettings(home, [](PreferencesRecord& p) {
    std::snprintf(p.UserCatalogName, sizeof p.UserCatalogName, "%s", kCatalog);
    p.RaFormat = 1;
    p.DecFormat = 1;
    p.MountType = 1;
    p.EncoderAzSteps = 4000;
    p.EncoderAltSteps = -4000;
    p.Experience = 2;
    p.Background = 1;
    p.StarsShown = 1;
    p.HideGrid = 1;
    p.Telrad = 1;
    p.ConstNames = 1;
    p.Ecliptic = 1;
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (AskedForHelp(argc, argv)) return Usage(true);
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  long long a = 0, b = 0;
  if (command == "script" && (argc == 3 || argc == 4) && Number(argv[2], 0, INT64_MAX, &a)) {
    if (argc == 4 && !Number(argv[3], 0, 1000000, &b)) return Usage();
    const monkey::RunPlan plan = monkey::MakeRun(static_cast<uint64_t>(a), argc == 4 ? static_cast<int>(b) : 1000,
                                                 monkey::ControlPlaces());
    std::fputs(plan.Text().c_str(), stdout);
    return 0;
  }
  if (command == "drive" && argc == 4 && Number(argv[3], 0, 1000, &a))
    return EditSettings(argv[2], [&](PreferencesRecord& p) { p.ScopeDrive = static_cast<int>(a); });
  if (command == "fill" && argc == 3) return Fill(argv[2]);
  return Usage();
}
