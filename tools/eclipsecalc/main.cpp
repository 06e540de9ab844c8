// eclipsecalc: the eclipse list, the circumstances at an instant, the
// Besselian fit, local circumstances and the central line, as text; and a
// plain latitude-longitude plot of the path. Dates and times are UT.
//
// Delta T is the program's: the user's value (--delta-t, else the value the
// program starts with, the model's for 1 January of the clock's year) for the
// dates of the clock's year, the model for the others; with --delta-t the
// value stands for the year of the date given instead.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "ephemeris/delta_t.h"
#include "eclipse/besselian.h"
#include "eclipse/eclipse_engine.h"
#include "eclipse/eclipse_instant.h"
#include "eclipse/eclipse_list.h"
#include "eclipse/eclipse_local.h"
#include "platform/core/clock.h"
#include "platform/core/info.h"
#include "platform/image.h"
#include "platform/surface.h"
#include "records/preferences.h"
#include "tools/tool_usage.h"

namespace {

// The value goes back through main as the exit status, so a bad argument anywhere ends the run
// with a plain return of this call.
int Usage(bool asked = false) {
  return PrintUsage("usage: eclipsecalc [--delta-t SECONDS] COMMAND ...\n"
                    "       eclipsecalc list YYYY-MM-DD [N]\n"
                    "       eclipsecalc at YYYY-MM-DDTHH:MM:SS\n"
                    "       eclipsecalc bessel YYYY-MM-DD\n"
                    "       eclipsecalc local YYYY-MM-DD LAT LONW\n"
                    "       eclipsecalc line YYYY-MM-DD\n"
                    "       eclipsecalc map YYYY-MM-DD OUT.png\n"
                    "LAT degrees north (-90..90), LONW degrees west (-180..180).\n"
                    "--delta-t: TT - UT (0..1000 s) for the dates of the year of the date given;\n"
                    "other years take the program's model.\n",
                    asked);
}

// The time fields stay zero when the text is parsed without a time.
struct Date {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The extra %c catches trailing text: "2024-04-08x" converts four items instead of three and is
// refused. Fields may already be overwritten when the result is false, so a failed Date must not
// be used.
bool ParseDate(const char* text, Date* d, bool withTime) {
  char tail = 0;
  int n;
  if (withTime) {
    n = std::sscanf(text, "%d-%d-%dT%d:%d:%d%c", &d->year, &d->month, &d->day, &d->hour, &d->minute,
                    &d->second, &tail);
    if (n != 6) return false;
    if (d->hour < 0 || d->hour > 23 || d->minute < 0 || d->minute > 59 || d->second < 0 || d->second > 59)
      return false;
  } else {
    n = std::sscanf(text, "%d-%d-%d%c", &d->year, &d->month, &d->day, &tail);
    if (n != 3) return false;
  }
  // The month is checked first because DaysInMonth is then called with it. 2023-02-29 fails on the
  // day, 2024-02-29 passes.
  if (d->year < -4000 || d->year > 8000 || d->month < 1 || d->month > 12) return false;
  return d->day >= 1 && d->day <= DaysInMonth(d->year, d->month);
}

// Accepts a number only if it fills the whole text and lies in lo..hi, both ends included. On
// failure *value is untouched, which lets a caller keep a default in it.
bool ParseNumber(const char* text, double lo, double hi, double* value) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  // The finite test is needed for "nan", which strtod accepts and which would pass both range
  // comparisons.
  if (end == text || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
  *value = v;
  return true;
}

const char* TypeName(const EclipseRecord& r) {
  switch (static_cast<int>(r.type)) {
    case 1: return "Penumbral";
    case 2: return "Partial";
    case 3: return "Annular";
    case 4: return "Total";
    default: return "?";
  }
}

// Rounds to whole seconds before splitting, so a carry reaches the minutes and hours: 1.99999 h is
// 7199.96 s, becomes 7200 and prints 02:00:00, not 01:59:60. Values below -0.5 count as absent.
std::string Hours(double t) {
  if (t < -0.5) return "--:--:--";
  double s = std::floor(t * 3600.0 + 0.5);
  const double h = std::floor(s / 3600.0);
  s -= h * 3600.0;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(h), static_cast<int>(s / 60.0),
                static_cast<int>(std::fmod(s, 60.0)));
  return text;
}

// An observer's time: hours of the eclipse's UT date, with the date when it
// falls on another UT day; "--:--:--" when absent.
std::string LocalTime(const EclipseRecord& r, double t) {
  if (!EclipseTimeGiven(t)) return "--:--:--";
  int y, m, d;
  double ofDay;
  const int shift = EclipseTimeOnItsDay(r.year, r.month, r.day, t, &y, &m, &d, &ofDay);
  if (shift == 0) return Hours(ofDay);
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d ", y, m, d);
  return date + Hours(ofDay);
}

// The first solar eclipse from the day before the date on, computed.
bool SelectSolar(const Date& d, EclipseList* list, int* row, EclipseCircumstances* c, BesselianFit* fit,
                 EclipseSelection* sel) {
  // Starting a day early also admits an eclipse dated the day before the one asked for. AddDays
  // changes the three values in place, and both the listing and the cut-off below use the result.
  int y = d.year, m = d.month, day = d.day;
  AddDays(&y, &m, &day, -1);
  // The rows mix Moon and Sun (kind 1), so several are requested to find one solar eclipse. If
  // none of them qualifies, the result is false and the outputs hold no eclipse.
  ListYearEclipses(list, 4, y, m, day);
  const double from = DateToJD(y, m, day);
  for (int i = 0; i < list->count; ++i) {
    const EclipseRecord& r = list->records[i];
    if (r.kind == 1 && DateToJD(r.year, r.month, r.day) >= from) {
      *row = i;
      // This call may refine the record inside the list, so callers read the row's date and type
      // from the list afterwards.
      ComputeSelectedEclipse(list, i, c, fit, sel);
      return true;
    }
  }
  return false;
}

// Each row shows an eclipse twice: as first listed, then as computed in full.
int List(const Date& d, int wanted) {
  EclipseList list;
  ListYearEclipses(&list, wanted, d.year, d.month, d.day);
  std::printf("%-10s %-5s %-4s %-9s %8s   %-19s %8s %8s\n", "date", "UT", "body", "type", "duration",
              "refined UT", "duration", "sep\"");
  for (int i = 0; i < list.count; ++i) {
    // A copy, not a reference: ComputeSelectedEclipse rewrites the record in place, and the
    // left-hand columns need the values from before.
    const EclipseRecord before = list.records[i];
    EclipseCircumstances c;
    BesselianFit fit;
    EclipseSelection sel;
    ComputeSelectedEclipse(&list, i, &c, &fit, &sel);
    const EclipseRecord& r = list.records[i];
    std::printf("%04d/%02d/%02d %02d:%02d %-4s %-9s %8d   %04d/%02d/%02d %02d:%02d:%02d %8d %8d\n", before.year,
                before.month, before.day, before.hour, before.minute, r.kind ? "Sun" : "Moon", TypeName(r),
                before.duration, r.year, r.month, r.day, r.hour, r.minute, r.second, r.duration, r.separation);
  }
  return 0;
}

// Works straight from the instant, with no list or Besselian fit. An axis that misses the Earth is
// a valid answer, so it still exits with 0.
int At(const Date& d) {
  // Set ahead of EclipseCircumstancesAt, which takes no argument for it.
  EclipseSetFastEphemeris(0);
  EclipseCircumstances c;
  if (!EclipseCircumstancesAt(&c, d.year, d.month, d.day, d.hour, d.minute, d.second)) {
    std::printf("no central eclipse: the shadow axis misses the Earth at %s UT\n", Hours(c.utHours).c_str());
    return 0;
  }
  // Gets the ratio back from the magnitude, taken as half the ratio plus 0.50005: a magnitude of
  // 1.02805 gives 1.05600.
  const double k = 2.0 * (c.magnitude - 0.50005);
  std::printf("axis point      %.4f N  %.4f W\n", c.latitude, c.longitude);
  std::printf("diameter ratio  %.5f   magnitude %.5f\n", k, c.magnitude);
  std::printf("duration        %d s\n", static_cast<int>(c.centralDuration));
  std::printf("Sun             altitude %.2f  azimuth %.2f\n", c.altitude, c.azimuth);
  std::printf("speed           %d km/h   track %d deg\n", c.speed, c.trackDirection);
  std::printf("path width      %d km   shadow %d x %d km, axis %d deg, north half-extent %d km\n", c.pathWidth,
              c.semiMajorAxis, c.shadowRadius, c.majorAxisDirection, c.northHalfExtent);
  std::printf("outline         offset km  duration s  shift s\n");
  // The outline has up to nine entries; a zero duration marks the end of a shorter one.
  for (int i = 0; i < 9 && c.outlineDuration[i] != 0; ++i) {
    std::printf("                %9d  %10d  %7d\n", c.outlineOffset[i], c.outlineDuration[i], c.outlineShift[i]);
  }
  return 0;
}

// The caller gives the number of coefficients, which must not exceed the array's length; the fixed
// width keeps the rows in columns.
void PrintPoly(const char* name, const double* c, int n) {
  std::printf("%-7s", name);
  for (int i = 0; i < n; ++i) std::printf(" %14.7f", c[i]);
  std::printf("\n");
}

// Prints the fit that SelectSolar leaves behind. Delta T is taken for the eclipse's own date,
// which can be later than the date asked for.
int Bessel(const Date& d) {
  EclipseList list;
  int row;
  EclipseCircumstances c;
  BesselianFit fit;
  EclipseSelection sel;
  if (!SelectSolar(d, &list, &row, &c, &fit, &sel)) {
    std::printf("no eclipse\n");
    return 0;
  }
  const EclipseRecord& r = list.records[row];
  std::printf("eclipse %04d-%02d-%02d %s, t0 = %.0f h TT, Delta T %.1f s\n", r.year, r.month, r.day, TypeName(r),
              fit.t0, DeltaT(r.year, r.month, r.day));
  PrintPoly("x", fit.x, 4);
  PrintPoly("y", fit.y, 4);
  PrintPoly("d", fit.d, 3);
  PrintPoly("mu", fit.mu, 2);
  PrintPoly("l1", fit.l1, 3);
  PrintPoly("l2", fit.l2, 3);
  std::printf("tan f1 %.7f   tan f2 %.7f\n", fit.tanF1, fit.tanF2);
  return 0;
}

// SelectSolar first fills c for the eclipse as a whole; EclipseGreatestLocal then reuses it for
// the given place, so all values printed from c below are local ones.
int Local(const Date& d, double latitude, double longitude) {
  EclipseList list;
  int row;
  EclipseCircumstances c;
  BesselianFit fit;
  EclipseSelection sel;
  if (!SelectSolar(d, &list, &row, &c, &fit, &sel)) {
    std::printf("no eclipse\n");
    return 0;
  }
  const EclipseRecord& r = list.records[row];
  bool none = false;
  // EclipseGreatestLocal tells of a missing eclipse through the info sink, so any message during
  // the call is taken as "none here". The previous sink goes back right after it, because the
  // lambda refers to a local variable.
  const InfoSink previous = SetInfoSink([&](std::string_view, std::string_view) { none = true; });
  EclipseGreatestLocal(&c, r.year, r.month, r.day, r.hour, r.minute, latitude, longitude);
  SetInfoSink(previous);
  if (none) {
    std::printf("no eclipse at %.4f N %.4f W\n", latitude, longitude);
    return 0;
  }
  std::printf("eclipse %04d-%02d-%02d %s at %.4f N %.4f W, Delta T %.2f s\n", r.year, r.month, r.day, TypeName(r),
              latitude, longitude, DeltaT(r.year, r.month, r.day));
  std::printf("greatest        %s UT  magnitude %.4f  obscuration %d %%\n", LocalTime(r, c.greatest).c_str(),
              c.magnitude, c.obscuration);
  std::printf("Sun             altitude %.2f  azimuth %.2f\n", c.altitude, c.azimuth);
  std::printf("partial         %s - %s UT\n", LocalTime(r, c.partialBegins).c_str(),
              LocalTime(r, c.partialEnds).c_str());
  // Both contacts must be present before they are subtracted. The times are in hours, so a
  // difference of 0.07 prints as 252 s.
  if (EclipseTimeGiven(c.centralBegins) && EclipseTimeGiven(c.centralEnds)) {
    std::printf("central         %s - %s UT (%.0f s)\n", LocalTime(r, c.centralBegins).c_str(),
                LocalTime(r, c.centralEnds).c_str(), (c.centralEnds - c.centralBegins) * 3600.0);
  } else {
    std::printf("central         none\n");
  }
  return 0;
}

// Lists the central line at round ten-minute instants between its two ends, all worked out from
// the fit and one Delta T.
int Line(const Date& d) {
  EclipseList list;
  int row;
  EclipseCircumstances c;
  BesselianFit fit;
  EclipseSelection sel;
  if (!SelectSolar(d, &list, &row, &c, &fit, &sel)) {
    std::printf("no eclipse\n");
    return 0;
  }
  const EclipseRecord& r = list.records[row];
  const double deltaT = DeltaT(r.year, r.month, r.day);
  double begins, ends;
  if (!CentralLineEnds(fit, deltaT, &begins, &ends)) {
    std::printf("no central line\n");
    return 0;
  }
  std::printf("central line %s - %s UT\n", Hours(begins).c_str(), Hours(ends).c_str());
  std::printf("%-8s %9s %10s %8s %8s\n", "UT", "lat", "lon W", "dur s", "width km");
  // Rounds the start up to a multiple of ten minutes: 16.63 h times 6 is 99.78, rounded up to 100,
  // so the table starts at 16:40. Instants for which no position is found are left out.
  for (double t = std::ceil(begins * 6.0) / 6.0; t <= ends; t += 1.0 / 6.0) {
    double lat, lon, dur, width;
    if (CentralLineCircumstances(fit, t, deltaT, &lat, &lon, &dur, &width)) {
      std::printf("%-8s %9.3f %10.3f %8.0f %8.0f\n", Hours(t).c_str(), lat, lon, dur, width);
    }
  }
  return 0;
}

// The plot has two pixels per degree, with north at the top. When no eclipse is found no file is
// written and the status is still 0; only a failed save gives 1.
int Map(const Date& d, const char* path) {
  EclipseList list;
  int row;
  EclipseCircumstances c;
  BesselianFit fit;
  EclipseSelection sel;
  if (!SelectSolar(d, &list, &row, &c, &fit, &sel)) {
    std::printf("no eclipse\n");
    return 0;
  }
  const EclipseRecord& r = list.records[row];
  const double deltaT = DeltaT(r.year, r.month, r.day);
  plat::Surface map(720, 360);
  // Packs three 5-bit channels, each 0..31, with red highest: rgb(31, 4, 4) is 31744 + 128 + 4 =
  // 31876.
  auto rgb = [](int r5, int g5, int b5) { return static_cast<plat::Pixel>((r5 << 10) | (g5 << 5) | b5); };
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 720; ++x) map.set(x, y, rgb(2, 4, 8));
  // The last line, at 360 degrees, would fall on column 720, one past the edge, so it is held at
  // 719. The latitude lines below are held at row 359 likewise.
  for (int lon = 0; lon <= 360; lon += 30)
    for (int y = 0; y < 360; ++y) map.set(std::min(lon * 2, 719), y, rgb(6, 8, 12));
  for (int lat = 0; lat <= 180; lat += 30)
    for (int x = 0; x < 720; ++x) map.set(x, std::min(lat * 2, 359), rgb(6, 8, 12));
  // The equator and the zero meridian come after the grid, so their lighter colour replaces it.
  for (int x = 0; x < 720; ++x) map.set(x, 180, rgb(10, 12, 16));
  for (int y = 0; y < 360; ++y) map.set(360, y, rgb(10, 12, 16));
  // Longitudes positive west: east is to the right.
  auto plot = [&](double lat, double lonWest, plat::Pixel colour) {
    // For 48.1 N, 1.8 W this gives x = floor(356.4) = 356 and y = floor(83.8) = 83. Each point is
    // drawn two pixels wide.
    const int x = static_cast<int>(std::floor((180.0 - lonWest) * 2.0));
    const int y = static_cast<int>(std::floor((90.0 - lat) * 2.0));
    map.set(x, y, colour);
    map.set(x + 1, y, colour);
  };
  // Limits: the partial (q = 0) and central (q = 1) curves on both sides,
  // kept where the eclipse reaches that magnitude with the Sun up.
  for (int side = -1; side <= 1; side += 2) {
    for (int q = 0; q <= 1; ++q) {
      for (int x = 0; x < 720; ++x) {
        // Takes the longitude at the middle of the column: 179.75 W for x = 0. The half-pixel
        // offset makes plot's floor return to the same column.
        const double lonWest = 180.0 - (x + 0.5) / 2.0;
        const double lat = CentralLinePosition(fit, lonWest, 0.0, q, deltaT, side);
        // A latitude of 90 or beyond, on either side, counts as no curve at this longitude.
        if (std::fabs(lat) >= 90.0) continue;
        // The search for the local time starts from the record's time. Each of the five passes
        // goes on from the t left by the one before, and a failed pass drops the column.
        double t = r.hour + r.minute / 60.0;
        BesselianLocal local;
        bool ok = true;
        for (int i = 0; i < 5 && ok; ++i) ok = BesselianLocalCircumstances(fit, 0, lat, lonWest, 0.0, deltaT, &t, &local);
        // The result must confirm the curve: for q = 1 a local magnitude of 0.99 is kept and 0.97
        // is dropped. Testing ok first keeps local from being read after a failure.
        if (!ok || local.altitude < 0.0 || std::fabs(local.magnitude - q) > 0.02) continue;
        plot(lat, lonWest, q == 0 ? rgb(8, 20, 31) : rgb(31, 24, 0));
      }
    }
  }
  double begins, ends;
  // Drawn last, so the central line lies over the limits, in steps of 15 seconds. An eclipse
  // without one still gets its map.
  if (CentralLineEnds(fit, deltaT, &begins, &ends)) {
    for (double t = begins; t <= ends; t += 1.0 / 240.0) {
      double lat, lon, dur, width;
      if (CentralLineCircumstances(fit, t, deltaT, &lat, &lon, &dur, &width)) plot(lat, lon, rgb(31, 4, 4));
    }
  } else {
    std::printf("no central line\n");
  }
  std::string error;
  if (!plat::SavePng(map, path, &error)) {
    std::fprintf(stderr, "eclipsecalc: %s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %s\n", path);
  return 0;
}

// Expects the command in argv[1], the date in argv[2] and further arguments from argv[3]. A wrong
// count falls through to the usage text just as an unknown command does; for "at", main has
// already checked the count.
int Run(const std::string& command, const Date& d, int argc, char** argv) {
  if (command == "at") return At(d);
  if (command == "list") {
    // A double because ParseNumber writes one; six rows are listed when no number is given. The
    // cast drops a fraction, so 3.7 lists three.
    double n = 6;
    if (argc > 4 || (argc == 4 && !ParseNumber(argv[3], 1, kEclipseListMaxWanted, &n))) return Usage();
    return List(d, static_cast<int>(n));
  }
  if (command == "bessel" && argc == 3) return Bessel(d);
  if (command == "line" && argc == 3) return Line(d);
  if (command == "map" && argc == 4) return Map(d, argv[3]);
  if (command == "local" && argc == 5) {
    double latitude, longitude;
    if (!ParseNumber(argv[3], -90.0, 90.0, &latitude) || !ParseNumber(argv[4], -180.0, 180.0, &longitude))
      return Usage();
    return Local(d, latitude, longitude);
  }
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  if (AskedForHelp(argc, argv)) return Usage(true);
  double deltaT = 0.0;
  bool userDeltaT = false;
  // The option is recognised only ahead of the command.
  if (argc >= 3 && std::strcmp(argv[1], "--delta-t") == 0) {
    if (!ParseNumber(argv[2], 0.0, 1000.0, &deltaT)) return Usage();
    userDeltaT = true;
    // Moves the arguments along by two, so that the command is again argv[1] for the code below
    // and for Run.
    argc -= 2;
    argv += 2;
  }
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  Date d;
  // Only "at" takes a time. The other commands refuse one, as the "T" after the day counts as
  // trailing text.
  if (command == "at") {
    if (argc != 3 || !ParseDate(argv[2], &d, true)) return Usage();
  } else if (!ParseDate(argv[2], &d, false)) {
    return Usage();
  }
  // The user's Delta T serves the clock's year: a set value makes the date's
  // year the clock's.
  std::optional<plat::FakeClock> clock;
  // The clock lives in the optional outside this block because SetClock receives its address and
  // Run still needs it. It must be set before Run computes anything.
  if (userDeltaT) {
    clock.emplace(plat::DateTime{d.year, 7, 1, 12, 0, 0});
    plat::SetClock(&*clock);
    Preferences.CurrentDeltaT = static_cast<float>(deltaT);
  } else {
    Preferences.CurrentDeltaT = static_cast<float>(DeltaTStartValue(plat::GetClock().LocalTime().year));
  }
  const int status = Run(command, d, argc, argv);
  // Clears the pointer before the local clock is destroyed on return.
  plat::SetClock(nullptr);
  return status;
}
