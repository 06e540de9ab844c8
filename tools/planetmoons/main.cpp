// planetmoons jupiter YYYY-MM-DDTHH:MM [--site LAT,LONW,GMTMIN]
// planetmoons saturn YYYY-MM-DDTHH:MM [--site LAT,LONW,GMTMIN]
// planetmoons events YYYY-MM-DD [--site LAT,LONW,GMTMIN]
//
// Prints the satellite theories of the planet views for a local date and time
// (UT without --site): for Jupiter each satellite's X and Y1 (radii of
// Jupiter, west and north positive, Y1 stretched by 1.071374), u' (degrees),
// how the view draws it, its phenomenon code, the picture frame, the System
// II central meridian and the three Red Spot transits after the local
// midnight (GRS longitude 104; one of the next morning marked "+1", as the
// Jupiter assistant's Events page marks such a time); for Saturn the ring tilt B, the Earth's ring-plane longitude U and
// the five satellites' pixel offsets (96 dpi, orientation +1, +1) and states;
// for events the day's Galilean events table as the Events page lists it.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "assistants/galilean_phenomena.h"
#include "assistants/jupiter_events.h"
#include "assistants/jupiter_moons.h"
#include "assistants/red_spot.h"
#include "assistants/saturn_moons.h"
#include "ephemeris/civil_time.h"
#include "records/preferences.h"
#include "tools/tool_usage.h"

namespace {
constexpr double kDeg = 180.0 / 3.14159265358979323846;

int Usage(bool asked = false) {
  return PrintUsage("usage: planetmoons jupiter|saturn YYYY-MM-DDTHH:MM [--site LAT,LONW,GMTMIN]\n"
                    "       planetmoons events YYYY-MM-DD [--site LAT,LONW,GMTMIN]\n"
                    "  LAT degrees north, LONW degrees west, GMTMIN local time minus UT in minutes\n",
                    asked);
}

const char* Drawn(int visibility) {
  if (visibility > 0) return "front";
  if (visibility < 0) return "behind";
  return "hidden";
}

void Jupiter(int y, int mo, int d, int h, int mi) {
  const double jd = CivilTimeToJdUt({y, mo, d, h, mi, 0}, ObserverSite.GmtOffset);
  GalileanPositions g;
  GalileanPositionsAt(jd, &g);
  double X[5], Y[5];
  int32_t code[5];
  GalileanConfigurationAt(jd, X, Y, code, 1, 1);
  static const char* const kNames[4] = {"Io", "Europa", "Ganymede", "Callisto"};
  std::printf("JD %.5f UT\n", jd);
  std::printf("%-9s %8s %8s %8s  %-6s %s %s\n", "", "X", "Y1", "Z", "drawn", "shadow", "code");
  for (int i = 0; i < 4; ++i)
    std::printf("%-9s %+8.3f %+8.3f %+8.2f  %-6s %-6s %d\n", kNames[i], g.X[i], g.Y1[i], g.Z[i],
                Drawn(g.visibility[i]), g.shadow[i] ? "disc" : "-", code[i + 1]);
  int32_t th[3], tm[3];
  RedSpotTransitTimes(y, mo, d, th, tm);
  const double sinceTransit = (h + mi / 60.0) - (th[0] + tm[0] / 60.0);
  std::printf("picture frame %d\n", JupiterPictureFrame(sinceTransit, 1));
  std::printf("central meridian (System II) %.2f\n", JupiterCentralMeridianII(jd));
  std::printf("Red Spot transits (longitude %.1f, local time):", RedSpotLongitude());
  // One of the next morning as the Jupiter assistant's Events page writes it: "05h27+1".
  for (int k = 0; k < 3; ++k) {
    char text[16];
    FormatEventTime(th[k], tm[k], text, sizeof text);
    std::printf(" %s", text);
  }
  std::printf("\n");
}

void Saturn(int y, int mo, int d, int h, int mi) {
  const double jd = CivilTimeToJdUt({y, mo, d, h, mi, 0}, ObserverSite.GmtOffset);
  SaturnView v;
  SaturnViewAt(jd, 2, 1, 1, &v);
  static const char* const kNames[5] = {"Enceladus", "Tethys", "Dione", "Rhea", "Titan"};
  std::printf("JD %.5f UT  B %.3f  U %.3f\n", jd, v.B, v.U * kDeg);
  std::printf("%-10s %5s %5s  %s\n", "", "ox", "oy", "state");
  for (int s = 0; s < 5; ++s)
    std::printf("%-10s %5d %5d  %d %s\n", kNames[s], v.ox[s], v.oy[s], v.state[s], v.state[s] ? "behind" : "in front");
}
void Events(int y, int mo, int d) {
  JupiterEvent table[kJupiterEventSlots];
  ComputeJupiterEvents(table, y, mo, d, ObserverSite.GmtOffset);
  std::printf("%-10s %-6s %-6s %s\n", "Satellite", "Start", "End", "Event");
  int rows = 0;
  for (const JupiterEvent& e : table) {
    if (e.startDay == 0) continue;
    char start[12], end[12];
    FormatEventTime(e.startHour, e.startMinute, start, sizeof start);
    FormatEventTime(e.endHour, e.endMinute, end, sizeof end);
    std::printf("%-10s %-6s %-6s %s\n", JupiterSatelliteName(e.satellite), start, end, JupiterEventText(e.kind));
    ++rows;
  }
  if (rows > 10) std::printf("(the page shows the first ten: Too many events to display)\n");
}
}  // namespace

int main(int argc, char** argv) {
  if (AskedForHelp(argc, argv)) return Usage(true);
  if (argc < 3) return Usage();
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  const bool events = std::strcmp(argv[1], "events") == 0;
  const int fields = std::sscanf(argv[2], "%d-%d-%dT%d:%d", &y, &mo, &d, &h, &mi);
  if (fields != (events ? 3 : 5) || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59)
    return Usage();
  ObserverSite.GmtOffset = 0;
  for (int a = 3; a < argc; ++a) {
    float lat = 0, lon = 0;
    int gmt = 0;
    if (std::strcmp(argv[a], "--site") == 0 && a + 1 < argc &&
        std::sscanf(argv[a + 1], "%f,%f,%d", &lat, &lon, &gmt) == 3 && std::fabs(lat) <= 90 && std::fabs(lon) <= 360 &&
        std::abs(gmt) <= 24 * 60) {
      ObserverSite.Latitude = lat;
      ObserverSite.Longitude = lon;
      ObserverSite.GmtOffset = static_cast<int16_t>(gmt);
      ++a;
    } else {
      return Usage();
    }
  }
  Preferences.GrsLongitude = 104.0f;
  if (events)
    Events(y, mo, d);
  else if (std::strcmp(argv[1], "jupiter") == 0)
    Jupiter(y, mo, d, h, mi);
  else if (std::strcmp(argv[1], "saturn") == 0)
    Saturn(y, mo, d, h, mi);
  else
    return Usage();
  return 0;
}
