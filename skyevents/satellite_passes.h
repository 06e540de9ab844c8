// The Sky, Pass and Next pages of the satellites form, the pass table and
// the pass-list logic they share (testable without drawing).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "skyevents/pass_search.h"
#include "skyevents/satellite_state.h"

void DrawSatelliteSkyTrack(int32_t index, double trackTime, int32_t trackMinutes);
void FindNextVisiblePass(int32_t index);
void ListVisiblePasses();
void DrawPassTable(int32_t row);

// Element sets older than this many days give passes that may be minutes off.
inline constexpr double kOldElementsDays = 30.0;
// The two lines the Pass and Next pages show under their list when the
// elements are older than kOldElementsDays (their age in whole days and how
// to load fresh ones); false, and nothing, for younger elements.
bool OldElementsNotice(double ageDays, std::string* first, std::string* second);
int ComparePasses(const SatellitePass& a, const SatellitePass& b);
void DrawPassRow(int16_t row, Rect* bounds, int selected);
void DrawNextPassRow(int16_t row, Rect* bounds, int selected);

// A pass from UT times: local times by the GMT offset (minutes), duration
// rounded to seconds, the elevation at the highest point rounded half up.
SatellitePass MakeSatellitePass(double aosUT, double losUT, const PassCulmination& top, int gmtOffset,
                                int32_t satellite);

// What the pass search asks of the satellite computation: the next pass
// (1 with AOS and LOS in UT, else 0) and the elevation at a UT date.
struct PassSource {
  std::function<int(double startUT, double endUT, double* aosUT, double* losUT)> find;
  std::function<double(double jdUT)> elevation;
};

// What the Pass page says instead of a list: an orbit that never brings the
// satellite above the site's horizon, and a geostationary satellite that
// stands above it (elevation in degrees, >= 0) or below it all the time.
inline constexpr char kNotVisibleWords[] = "This satellite is not visible from your location.";
inline constexpr char kAlwaysAboveWords[] =
    "This satellite stays above your horizon all the time: it does not rise or set.";
const char* StationKeeperWords(double elevationDeg);
// What stands instead of a pass list for `el` at `observer` from jdUT: the
// orbit never brings it above the horizon (kNotVisibleWords), or it keeps
// station (StationKeeperWords of its elevation then); nullptr when it rises
// and sets. The look angles of `el` are left at jdUT for a station keeper.
const char* NoPassWords(double jdUT, TLEElements* el, const SatelliteObserver& observer);

// Where the Pass page's next search starts after a pass that set at losUT:
// the first whole minute after it at which the satellite is below the
// horizon, at most one period (minutes) later.
double NextSearchStart(double losUT, double periodMin, const std::function<double(double jdUT)>& elevationDeg);

// The Pass page's search: windows of 30 days from startUT, the next one
// starting just after the LOS found (NextSearchStart), at most 31 windows;
// only passes with both times count; passes below the minimum elevation
// take no slot. Fills `list` (kind Pass); returns its count.
int SearchSatellitePasses(double startUT, double periodMin, int minElevation, int gmtOffset, int32_t satellite,
                          const PassSource& source, SatellitePassList* list);

// Adds a Next-page pass when it reaches the minimum elevation, keeping the
// list sorted by ComparePasses; 1 when added.
int AddNextPass(const SatellitePass& pass, int minElevation, SatellitePassList* list);

// The pass table's azimuth figure ("%d°" of az + 0.5) and the nearest of the
// eight compass points.
std::string AzimuthFigure(double azimuthDeg);
const char* CompassPoint(double azimuthDeg);
// The "Alt" column is drawn only above 1 degree.
inline bool ShowsPassAltitude(double elevationDeg) { return elevationDeg > 1.0; }
// The texts of a Pass-page row: date (month/day), AOS, LOS, elevation,
// duration.
struct PassRowTexts {
  std::string date, aos, los, elevation, duration;
};
PassRowTexts FormatPassRow(const SatellitePass& pass);
// The sky-track button's length: (duration + 30) / 60 whole minutes.
inline int32_t PassTrackMinutes(const SatellitePass& pass) { return (pass.duration + 30) / 60; }

// The track entries' names: "%d %02d:%02d:%02d" of a local Julian date.
std::string TrackEntryName(double localJD);
