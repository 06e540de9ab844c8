// orbitcalc: the comet form's Ephemeris rows from the command line.
//
//   orbitcalc NAME|INDEX --from YYYY-MM-DD[THH:MM] [--step DAYS] [--rows N] [--model]
//             [--folder DIR]
//
// NAME is the start of a record's name (case ignored), INDEX a record
// number of the comet file DIR/data/orvinelle_comet.ppc (default: the build
// folder). Times are UT. --model adds the 3D view's model at zoom 5.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "catalog/record_file.h"
#include "catalog/catalog_set.h"
#include "catalog/feature_records.h"
#include "compute/calendar.h"
#include "records/preferences.h"
#include "skyevents/orbit_rows.h"
#include "skyevents/orbit_view3d.h"
#include "tools/tool_usage.h"

namespace {

int Usage(bool asked = false) {
  return PrintUsage("usage: orbitcalc NAME|INDEX --from YYYY-MM-DD[THH:MM] [--step DAYS] [--rows N] [--model]"
                    " [--folder DIR]\n",
                    asked);
}

std::string DefaultFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().parent_path().parent_path().string();  // build/dev/tools/orbitcalc/orbitcalc
}

// The program's one-byte degree signs as a terminal wants them (UTF-8).
std::string Utf8Degrees(const char* text) {
  std::string out;
  for (; *text; ++text) out += *text == '\xB0' ? std::string("\xC2\xB0") : std::string(1, *text);
  return out;
}

bool StartsWithNoCase(const char* name, const char* prefix) {
  for (; *prefix; ++name, ++prefix)
    if (std::tolower(static_cast<unsigned char>(*name)) != std::tolower(static_cast<unsigned char>(*prefix)))
      return false;
  return true;
}

// The record named or numbered by key; -1 when there is none.
int32_t FindRecord(const char* key, CometRecord* record) {
  char* end = nullptr;
  const long n = std::strtol(key, &end, 10);
  if (end != key && *end == '\0') {
    if (n < 0 || n >= CometCount() || !GetCometRecord(int32_t(n), record)) return -1;
    return int32_t(n);
  }
  for (int32_t i = 0; i < CometCount(); ++i) {
    if (!GetCometRecord(i, record)) continue;
    // "Encke" finds "2P/Encke": the designation may come first.
    const char* slash = std::strchr(record->Name, '/');
    if (StartsWithNoCase(record->Name, key) || (slash && StartsWithNoCase(slash + 1, key))) return i;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (AskedForHelp(argc, argv)) return Usage(true);
  if (argc < 2) return Usage();
  const char* key = argv[1];
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, step = 7, rows = 16;
  bool model = false, haveDate = false;
  std::string folder = DefaultFolder();
  for (int a = 2; a < argc; ++a) {
    if (std::strcmp(argv[a], "--from") == 0 && a + 1 < argc) {
      const int n = std::sscanf(argv[++a], "%d-%d-%dT%d:%d", &y, &mo, &d, &h, &mi);
      if ((n != 3 && n != 5) || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59)
        return Usage();
      haveDate = true;
    } else if (std::strcmp(argv[a], "--step") == 0 && a + 1 < argc) {
      step = std::atoi(argv[++a]);
      if (step < 1 || step > 3650) return Usage();
    } else if (std::strcmp(argv[a], "--rows") == 0 && a + 1 < argc) {
      rows = std::atoi(argv[++a]);
      if (rows < 1 || rows > 1000) return Usage();
    } else if (std::strcmp(argv[a], "--model") == 0) {
      model = true;
    } else if (std::strcmp(argv[a], "--folder") == 0 && a + 1 < argc) {
      folder = argv[++a];
    } else {
      return Usage();
    }
  }
  if (!haveDate) return Usage();
  SetProgramFolder(folder);
  // The program's default angle formats (unit letters), as the page shows
  // its rows with the settings untouched.
  Preferences.RaFormat = Preferences.DecFormat = 2;
  if (OpenCatalogFile(CometSlot, kDataFolder, kCometFile) != 1) {
    std::fprintf(stderr, "orbitcalc: cannot open %s/data/%s\n", folder.c_str(), kCometFile);
    return 1;
  }
  CometRecord record{};
  const int32_t index = FindRecord(key, &record);
  if (index < 0) {
    std::fprintf(stderr, "orbitcalc: no record \"%s\" among %d\n", key, CometCount());
    return 1;
  }
  std::printf("%d %s (%s)\n", index, record.Name, record.Type == kCometTypeComet ? "comet" : "minor planet");
  std::printf("%-9s %-9s %-10s %5s %5s %4s %8s\n", "Date", "Ra", "Dec", "Mag", "Elon", "Cnst", "Dist");
  int ry = y, rmo = mo, rd = d;
  for (int r = 0; r < rows; ++r) {
    const OrbitRow row = OrbitRowAt(record, DateTimeToJD(ry, rmo, rd, h, mi, 0, 0), ry);
    const OrbitRowText t = OrbitRowTexts(row, ry, rmo, rd);
    std::printf("%-9s %-9s %-11s %5s %6s %4s %8s\n", t.date, t.ra, Utf8Degrees(t.dec).c_str(), t.mag,
                Utf8Degrees(t.elon).c_str(), t.cnst, t.dist);
    AddDays(&ry, &rmo, &rd, step);
  }
  if (model) {
    OrbitBody bodies[kOrbitBodyCount];
    BuildOrbitModel(&record, y, mo, d, h, mi, 0, 5, bodies);
    const OrbitBody& c = bodies[kOrbitCometBody];
    std::printf("model at zoom 5 (1 AU = 32 px)\n");
    for (int k = 0; k < kOrbitBodyCount; ++k)
      std::printf("  %-2d %-31s a %6d px  b %6d px  kind %d  %s\n", k, bodies[k].name, bodies[k].semiMajor,
                  bodies[k].semiMinor, bodies[k].kind, OrbitBodyDrawn(bodies[k], k) ? "drawn" : "not drawn");
    if (c.placed)
      std::printf("comet: Earth (AU): %.3f  Sun (AU): %.3f\n", double(c.earthDistance), double(c.sunDistance));
    else
      std::printf("comet: not placed\n");
  }
  return 0;
}
