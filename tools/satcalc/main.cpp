// satcalc: the satellite computation from the command line.
//
//   satcalc sgp FILE MIN...
//   satcalc look FILE --site LAT,LONW,HEIGHT_M --at ISO
//   satcalc passes FILE --site LAT,LONW,HEIGHT_M --from ISO --days N [--min-el DEG]
//   satcalc track FILE --at ISO OUT.png
//
// FILE holds element sets as a name line and two lines, or two lines. Times
// are UT, YYYY-MM-DDTHH:MM[:SS]; the site's longitude is positive west.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "compute/calendar.h"
#include "platform/color.h"
#include "platform/image.h"
#include "platform/surface.h"
#include "skyevents/look_angles.h"
#include "skyevents/pass_search.h"
#include "skyevents/satellite_passes.h"
#include "skyevents/sgp.h"
#include "skyevents/tle.h"
#include "tools/tool_usage.h"

namespace {

// Turns satellite element sets from a text file into printed state vectors, look angles, pass
// tables or a ground-track picture. main picks the command, reads the sets once with ReadSets,
// then parses the options and hands both to one function per command, whose return value is the
// exit status: 0 done, 1 for a file that can't be read, holds no usable set or can't be saved, 2
// for a wrong command line. Times travel as Julian dates in days. The pass and track code uses
// each set's own element record as working storage, so results are taken from it before the next
// call.
constexpr double kDegPerRad = 57.29577951308232;

// One satellite: the two lines as read and the elements decoded from them. Passes and Track also
// read computed angles and positions back from el, which is why they take the sets as non-const.
struct ElementSet {
  std::string name, line1, line2;
  TLEElements el;
};

int Usage(bool asked = false) {
  return PrintUsage("usage: satcalc sgp FILE MIN...\n"
                    "       satcalc look FILE --site LAT,LONW,HEIGHT_M --at ISO\n"
                    "       satcalc passes FILE --site LAT,LONW,HEIGHT_M --from ISO --days N [--min-el DEG]\n"
                    "       satcalc track FILE --at ISO OUT.png\n"
                    "Times are UT (YYYY-MM-DDTHH:MM[:SS]); longitudes are positive west.\n",
                    asked);
}

// Strips only the end of the line, so a file with CR LF endings works and leading blanks stay,
// keeping the fixed columns in place.
std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// Element sets of the file; a damaged one is named on stderr and skipped.
bool ReadSets(const char* path, std::vector<ElementSet>* sets) {
  std::ifstream in(path);
  if (!in) {
    fprintf(stderr, "satcalc: cannot read %s\n", path);
    return false;
  }
  std::vector<std::string> lines;
  // Blank lines are dropped here, so the pairing below can index the first character of each line
  // and treat neighbours as adjacent even when the file spaces its sets apart.
  for (std::string line; std::getline(in, line);) {
    line = Trim(line);
    if (!line.empty()) lines.push_back(line);
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i][0] == '1' && i + 1 < lines.size() && lines[i + 1][0] == '2') {
      ElementSet set;
      set.line1 = lines[i];
      set.line2 = lines[i + 1];
      set.name = i > 0 && lines[i - 1][0] != '2' && lines[i - 1][0] != '1'
                     ? lines[i - 1]
                     : "NORAD " + set.line1.substr(2, std::min<size_t>(5, set.line1.size() - 2));
      std::string reason;
      // The length is tested before CheckTLE and DecodeTLE see the lines, so neither is given one
      // that is too long.
      if (set.line1.size() > kTLEFieldSize - 1 || set.line2.size() > kTLEFieldSize - 1) {
        reason = "a line is longer than 70 characters";
      } else if (CheckTLE(set.line1, set.line2, &reason)) {
        DecodeTLE(set.line1, set.line2, &set.el);
        sets->push_back(set);
        ++i;
        continue;
      }
      fprintf(stderr, "Damaged element set: %s (%s)\n", set.name.c_str(), reason.c_str());
      ++i;
    } else if (i + 1 < lines.size() && lines[i + 1][0] != '1' && lines[i][0] != '2') {
      // A name line followed by something other than line 1.
      fprintf(stderr, "Damaged element set: %s (line 1 missing)\n", lines[i].c_str());
    }
  }
  if (sets->empty()) fprintf(stderr, "satcalc: no usable element set in %s\n", path);
  return !sets->empty();
}

// Leaves *jd untouched on failure. The seconds are optional: five fields converted are enough, and
// s then keeps its 0.
bool ParseIso(const char* text, double* jd) {
  int y, mo, d, h, mi;
  double s = 0;
  const int n = sscanf(text, "%d-%d-%dT%d:%d:%lf", &y, &mo, &d, &h, &mi, &s);
  // Seconds below 61 let a leap second through. The day is checked against 31 only, whatever the
  // month.
  if (n < 5 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 ||
      s < 0 || s >= 61) {
    fprintf(stderr, "satcalc: not a UT time (YYYY-MM-DDTHH:MM[:SS]): %s\n", text);
    return false;
  }
  *jd = DateTimeToJD(y, mo, d, h, mi, 0, 0) + s / 86400.0;
  return true;
}

// Converts to the observer's units: radians, longitude positive east, height in kilometres. A site
// of 52,4.5,250 becomes 52 and -4.5 degrees in radians and 0.25 km.
bool ParseSite(const char* text, SatelliteObserver* observer) {
  double lat, lonWest, heightM;
  char tail;
  // The extra %c catches trailing text: "52,4.5,250x" converts four items instead of three and is
  // refused.
  if (sscanf(text, "%lf,%lf,%lf%c", &lat, &lonWest, &heightM, &tail) != 3 || std::fabs(lat) > 90 ||
      std::fabs(lonWest) > 360 || std::fabs(heightM) > 1e5) {
    fprintf(stderr, "satcalc: not a site (LAT,LONW,HEIGHT_M): %s\n", text);
    return false;
  }
  observer->latitude = DegToRad(lat);
  observer->longitude = -DegToRad(lonWest);
  observer->height = heightM / 1000.0;
  return true;
}

std::string UtText(double jd) {
  int y, mo, d, h, mi, s;
  JDToDateTime(jd, &y, &mo, &d, &h, &mi, &s);
  char text[32];
  snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
  return text;
}

// Option value after `name`, or null.
const char* Option(int argc, char** argv, const char* name) {
  // Stops one short of the end, so a match has a value after it; an option given last counts as
  // absent. The first match wins.
  for (int i = 0; i + 1 < argc; ++i) {
    if (strcmp(argv[i], name) == 0) return argv[i + 1];
  }
  return nullptr;
}

int Sgp(const std::vector<ElementSet>& sets, int argc, char** argv) {
  for (const ElementSet& set : sets) {
    printf("%s\n%8s %15s %15s %15s %13s %13s %13s\n", set.name.c_str(), "min", "x km", "y km",
           "z km", "xdot km/s", "ydot km/s", "zdot km/s");
    for (int i = 0; i < argc; ++i) {
      char* end = nullptr;
      const double t = strtod(argv[i], &end);
      // The whole argument must be a number: this refuses empty text, a tail as in "10x", and the
      // "inf" and "nan" that strtod accepts. Negative minutes are allowed.
      if (end == argv[i] || *end != '\0' || !std::isfinite(t)) {
        fprintf(stderr, "satcalc: not a number of minutes: %s\n", argv[i]);
        return 2;
      }
      StateVector pos, vel;
      if (!PropagateSGP(t, &pos, &vel, set.el)) {
        printf("%8.1f no position\n", t);
        continue;
      }
      ScaleSatelliteState(&pos, &vel);
      printf("%8.1f %15.8f %15.8f %15.8f %13.8f %13.8f %13.8f\n", t, pos.x, pos.y, pos.z, vel.x,
             vel.y, vel.z);
    }
  }
  return 0;
}

int Look(std::vector<ElementSet>& sets, const SatelliteObserver& site, double jd) {
  for (ElementSet& set : sets) {
    StateVector pos, vel;
    printf("%s at %s UT\n", set.name.c_str(), UtText(jd).c_str());
    // PropagateSGP takes minutes from the set's epoch, so the difference in days is multiplied by
    // 1440: half a day after epoch is 720.
    if (!PropagateSGP((jd - set.el.epochJD) * 1440.0, &pos, &vel, set.el)) {
      printf("  no position\n");
      continue;
    }
    ScaleSatelliteState(&pos, &vel);
    // A fresh copy for each set, because the calls below take a non-const pointer and site must
    // stay as given.
    SatelliteObserver observer = site;
    LookAngles look, radec;
    ComputeLookAngles(jd, pos, vel, &observer, &look);
    LookAnglesToRaDec(jd, pos, vel, &observer, &radec);
    SubSatellitePoint point;
    ComputeSubSatellitePoint(jd, pos, &point);
    printf("  azimuth %9.4f deg  elevation %9.4f deg\n", look.azimuth * kDegPerRad,
           look.elevation * kDegPerRad);
    printf("  range %12.3f km  range rate %9.5f km/s\n", look.range, look.rangeRate);
    // LookAnglesToRaDec returns right ascension in the azimuth field and declination in the
    // elevation field, both in radians. Dividing degrees by 15 gives hours: 180 degrees is 12 h.
    printf("  RA %10.6f h  Dec %9.4f deg (topocentric, of date)\n", radec.azimuth * kDegPerRad / 15,
           radec.elevation * kDegPerRad);
    printf("  sub-satellite point: latitude %9.4f deg  longitude %9.4f deg W  altitude %10.3f km\n",
           point.latitude * kDegPerRad, point.longitude * kDegPerRad, point.altitude);
  }
  return 0;
}

int Passes(std::vector<ElementSet>& sets, const SatelliteObserver& site, double from, double days,
           double minElevationDeg) {
  // No window, key or cursor here: progress and keys go nowhere.
  PassSearchHooks hooks;
  hooks.drawText = [](const char*, int, int, int) {};
  hooks.keyDown = [] { return 0; };
  hooks.showWait = [](int) {};
  hooks.resetIdle = [] {};
  const double end = from + days;
  for (ElementSet& set : sets) {
    printf("%s\n%-19s %6s  %-19s %6s %6s  %-19s %6s\n", set.name.c_str(), "AOS UT", "az", "highest UT",
           "az", "el", "LOS UT", "az");
    // A set that never rises, or keeps station, is told apart as the
    // Satellites form tells it.
    if (const char* words = NoPassWords(from, &set.el, site)) {
      printf("  %s\n", words);
      continue;
    }
    double start = from;
    int count = 0;
    // Each turn finds one pass and moves start beyond its end; the loop finishes when the search
    // reports anything but kFound or start reaches the end of the window.
    while (start < end) {
      double aos, los;
      PassSearchEnd why;
      FindAosLos(start, end, &aos, &los, &set.el, site, 0, 0, &why, &hooks);
      if (why != PassSearchEnd::kFound) break;
      // The lambda leaves the elevation of its latest sample in set.el, so the angles are computed
      // again at aos, middle and los, each copied out before the next call overwrites them.
      const double middle = FindPassCulmination(aos, los, [&](double jd) {
                              SatelliteLookAnglesAt(jd, &set.el, site);
                              return set.el.elevationDeg;
                            }).jd;
      SatelliteLookAnglesAt(aos, &set.el, site);
      const double aosAz = set.el.azimuthDeg;
      SatelliteLookAnglesAt(middle, &set.el, site);
      const double midAz = set.el.azimuthDeg, midEl = set.el.elevationDeg;
      SatelliteLookAnglesAt(los, &set.el, site);
      const double losAz = set.el.azimuthDeg;
      // The limit applies to the highest elevation of the pass, and the count covers printed
      // passes only.
      if (midEl >= minElevationDeg) {
        printf("%s %6.1f  %s %6.1f %6.1f  %s %6.1f\n", UtText(aos).c_str(), aosAz,
               UtText(middle).c_str(), midAz, midEl, UtText(los).c_str(), losAz);
        ++count;
      }
      start = los + 1.0 / 1440;  // a minute after the set, as the Pass page chains them
    }
    printf("  %d passes\n", count);
  }
  return 0;
}

int Track(std::vector<ElementSet>& sets, double jd, const char* out) {
  // Two pixels to a degree: 360 by 180 degrees give 720 by 360.
  constexpr int kWidth = 720, kHeight = 360;
  plat::Surface surface(kWidth, kHeight);
  surface.Fill(plat::ToPixel(plat::Rgb(16, 24, 48)));
  const plat::Pixel grid = plat::ToPixel(plat::Rgb(70, 80, 110));
  const plat::Pixel axis = plat::ToPixel(plat::Rgb(140, 150, 180));
  for (int lon = -180; lon <= 180; lon += 30) {
    // Longitude 180 would fall on column 720, one beyond the last, so it is clamped to 719;
    // latitude -90 is likewise clamped to row 359.
    for (int y = 0; y < kHeight; ++y) surface.set(std::min((lon + 180) * 2, kWidth - 1), y, lon == 0 ? axis : grid);
  }
  for (int lat = -90; lat <= 90; lat += 30) {
    for (int x = 0; x < kWidth; ++x) surface.set(x, std::min((90 - lat) * 2, kHeight - 1), lat == 0 ? axis : grid);
  }
  const plat::Pixel colours[] = {plat::ToPixel(plat::Rgb(255, 220, 60)),
                                 plat::ToPixel(plat::Rgb(90, 230, 120)),
                                 plat::ToPixel(plat::Rgb(255, 110, 110))};
  int index = 0;
  for (ElementSet& set : sets) {
    const plat::Pixel colour = colours[index++ % 3];
    // One revolution forward from jd, in days. With a 95-minute period the 2000 steps are 2.85
    // seconds apart, close enough for the dots to join into a line.
    const double period = set.el.periodMin / 1440.0;
    const int steps = 2000;
    for (int i = 0; i <= steps; ++i) {
      const double t = jd + period * i / steps;
      if (!SatelliteGroundPointAt(t, &set.el)) continue;
      // East to the right: the record's longitude is west positive.
      const int x = static_cast<int>(std::lround((180.0 - set.el.lonWestDeg) * 2)) % kWidth;
      const int y = static_cast<int>(std::lround((90.0 - set.el.latDeg) * 2));
      surface.set(x, y, colour);
      surface.set(x, y + 1, colour);
      surface.set(x + 1, y, colour);
      surface.set(x + 1, y + 1, colour);
    }
  }
  std::string error;
  if (!plat::SavePng(surface, out, &error)) {
    fprintf(stderr, "satcalc: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Tested before the argument count, so a lone --help gets the text on standard output and status
  // 0.
  if (AskedForHelp(argc, argv)) return Usage(true);
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  std::vector<ElementSet> sets;
  if (command != "sgp" && command != "look" && command != "passes" && command != "track") return Usage();
  if (!ReadSets(argv[2], &sets)) return 1;
  if (command == "sgp") return Sgp(sets, argc - 3, argv + 3);

  double jd = 0;
  SatelliteObserver site;
  if (command == "track") {
    const char* at = Option(argc, argv, "--at");
    // The output name is read by position, so the count must be exactly six, with --at and its
    // time before it.
    if (!at || argc != 6 || !ParseIso(at, &jd)) return Usage();
    return Track(sets, jd, argv[5]);
  }
  const char* siteText = Option(argc, argv, "--site");
  if (!siteText || !ParseSite(siteText, &site)) return Usage();
  if (command == "look") {
    const char* at = Option(argc, argv, "--at");
    if (!at || !ParseIso(at, &jd)) return Usage();
    return Look(sets, site, jd);
  }
  const char* from = Option(argc, argv, "--from");
  const char* daysText = Option(argc, argv, "--days");
  const char* minText = Option(argc, argv, "--min-el");
  if (!from || !daysText || !ParseIso(from, &jd)) return Usage();
  const double days = atof(daysText);
  // Without --min-el the limit is -90 degrees, which keeps each pass found.
  const double minElevation = minText ? atof(minText) : -90.0;
  // Written as a negated range so that NaN is refused too; text that isn't a number becomes 0 in
  // atof and fails here as well.
  if (!(days > 0 && days <= 366)) {
    fprintf(stderr, "satcalc: --days must lie in (0, 366]\n");
    return 2;
  }
  return Passes(sets, site, jd, days, minElevation);
}
