// chartshot -o OUT.png [--mode 0..4] [--zoom 0..12] [--clock YYYY-MM-DDTHH:MM]
//           [--screen WxH] [--dpi N] [--centre RA,DEC | --altaz AZ,ALT | --target M31]
//           [--list messier|planets] [--night 0..3] [--background 0..2]
//           [--starfile 0..6] [--site LAT,LONW[,OFFSET]] [--on NAME,...]
//           [--off NAME,...] [--folder DIR]
//
// Draws one sky chart as the chart form would, without the form: modes 0 Sky
// Map, 1 Horizon View, 2 Whole Sky, 3 Visible Sky, 4 Equatorial Sky. Times
// are the site's (GMT offset in minutes, 0 unless --site gives it). RA hours,
// Dec, azimuth (from north through east) and altitude degrees. --target
// takes a catalogue prefix and number: M31, C14, HR2061, HIP27989. --on and
// --off switch chart options (tools/chartshot/chartshot.h lists them). DIR
// holds data/ (default: the build folder of this executable).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/harness.h"
#include "platform/image.h"
#include "shell/draw_target.h"
#include "tools/chartshot/chartshot.h"
#include "tools/tool_usage.h"

namespace {

int Usage(bool asked = false) {
  return PrintUsage("usage: chartshot -o OUT.png [--mode 0..4] [--zoom 0..12] [--clock YYYY-MM-DDTHH:MM]\n"
                    "  [--screen WxH] [--dpi N] [--centre RA,DEC | --altaz AZ,ALT | --target M31]\n"
                    "  [--list messier|planets] [--night 0..3] [--background 0..2] [--starfile 0..6]\n"
                    "  [--site LAT,LONW[,OFFSET]] [--on NAME,...] [--off NAME,...] [--folder DIR]\n",
                    asked);
}

std::string DefaultFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().parent_path().parent_path().string();  // build/dev/tools/chartshot/chartshot
}

bool IntIn(const char* text, int lo, int hi, int* out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end || v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (AskedForHelp(argc, argv)) return Usage(true);
  ChartShotOptions o;
  o.folder = DefaultFolder();
  std::string out;
  for (int a = 1; a < argc; ++a) {
    const std::string opt = argv[a];
    if (a + 1 >= argc) return Usage();
    const char* v = argv[++a];
    bool ok = true;
    if (opt == "-o") out = v;
    else if (opt == "--mode") ok = IntIn(v, 0, 4, &o.mode);
    else if (opt == "--zoom") ok = IntIn(v, 0, 12, &o.zoom);
    else if (opt == "--dpi") ok = IntIn(v, 48, 400, &o.dpi);
    else if (opt == "--night") ok = IntIn(v, 0, 3, &o.night);
    else if (opt == "--background") ok = IntIn(v, 0, 2, &o.background);
    else if (opt == "--starfile") ok = IntIn(v, 0, 6, &o.starFile);
    else if (opt == "--clock")
      ok = std::sscanf(v, "%d-%d-%dT%d:%d", &o.year, &o.month, &o.day, &o.hour, &o.minute) == 5 && o.month >= 1 &&
           o.month <= 12 && o.day >= 1 && o.day <= 31 && o.hour >= 0 && o.hour <= 23 && o.minute >= 0 &&
           o.minute <= 59;
    else if (opt == "--screen")
      ok = std::sscanf(v, "%dx%d", &o.width, &o.height) == 2 && o.width >= 120 && o.height >= 160 &&
           o.width <= 2000 && o.height <= 2000;
    else if (opt == "--centre" || opt == "--center")
      ok = std::sscanf(v, "%lf,%lf", &o.centreRa, &o.centreDec) == 2 && o.centreRa >= 0 && o.centreRa < 24 &&
           std::fabs(o.centreDec) <= 90;
    else if (opt == "--altaz")
      ok = std::sscanf(v, "%lf,%lf", &o.azimuth, &o.altitude) == 2 && std::fabs(o.azimuth) <= 360 &&
           std::fabs(o.altitude) <= 90;
    else if (opt == "--site")
      ok = std::sscanf(v, "%f,%f,%d", &o.latitude, &o.longitudeWest, &o.gmtOffset) >= 2 &&
           std::fabs(o.latitude) <= 90 && std::fabs(o.longitudeWest) <= 180 && std::abs(o.gmtOffset) <= 1439;
    else if (opt == "--target") o.target = v;
    else if (opt == "--list") {
      o.list = v;
      ok = o.list == "messier" || o.list == "planets";
    } else if (opt == "--on") o.on = v;
    else if (opt == "--off") o.off = v;
    else if (opt == "--folder") o.folder = v;
    else ok = false;
    if (!ok) return Usage();
  }
  if (out.empty()) return Usage();

  plat::Harness harness(plat::HarnessOptions{o.width, o.height, o.dpi,
                                             plat::DateTime{o.year, o.month, o.day, o.hour, o.minute, 0}});
  std::string error;
  OffscreenWindow* surface = DrawChartShot(o, &error);
  if (!surface) {
    std::fprintf(stderr, "chartshot: %s\n", error.c_str());
    return 1;
  }
  const bool saved = plat::SavePng(*surface->bitmap, out, &error);
  DeleteOffscreen(surface);
  if (!saved) {
    std::fprintf(stderr, "chartshot: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
