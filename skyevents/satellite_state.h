// The satellites form's state (2800): its date, the shown satellite and
// what its pages computed, and the form's window while it is open. The pages
// draw from it; the form on top changes it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "catalog/feature_records.h"
#include "catalog/selection_list.h"
#include "platform/messages.h"
#include "shell/draw_target.h"
#include "skyevents/look_angles.h"
#include "skyevents/tle.h"

enum SatellitePage { kSatInfo = 0, kSatSky = 1, kSatPass = 2, kSatNext = 3, kSatGlobe = 4, kSatData = 5 };

// Local civil time; year -1 until the first opening of a run.
struct SatelliteFormDateRecord {
  int32_t year = -1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
extern SatelliteFormDateRecord SatelliteFormDate;

inline constexpr int kMaxSatellitePasses = 30;
inline constexpr int kSkyTrackEntries = 30;  // the Moon and 29 positions

struct SatellitePass {
  double aos = 0;            // local civil Julian date
  double los = 0;            // local civil Julian date
  int32_t duration = 0;      // seconds
  double culmination = 0;    // local civil Julian date of the highest point
  int32_t maxElevation = 0;  // whole degrees at the highest point
  int32_t satellite = 0;     // record index
};

// Which page searched the list: a Next list of one pass is still a Next list.
enum class PassListKind { kNone, kPass, kNext };

struct SatellitePassList {
  std::vector<SatellitePass> passes;  // kMaxSatellitePasses slots while the form is open
  int32_t count = 0;
  PassListKind kind = PassListKind::kNone;
};

// Degrees, by the minimum-elevation row.
inline constexpr int32_t MinElevationTable[10] = {0, 5, 10, 15, 20, 25, 30, 35, 40, 45};

struct SatelliteFormStateRecord {
  int32_t current = -1;  // record index
  std::unique_ptr<SatelliteRecord> record;
  std::unique_ptr<TLEElements> elements;
  bool recordUsable = false;  // the record buffer holds a checked element set
  int32_t page = kSatInfo;
  int32_t stepRow = 0, fovRow = 1, minElevationRow = 0;
  int32_t passRow = -1;
  int32_t passListShrink = 0;  // pixels the pass list gave up to the old-elements notice
  int32_t mapDrawn = 0;
  int32_t dragged = 1;
  int32_t penX = 0, penY = 0, lastX = 0, lastY = 0;
  int32_t zoomX = 0, zoomY = 0;
  float viewAzimuth = 0, viewAltitude = 0;
  Rect view{};
  double trackTime = 0;     // local civil Julian date
  int32_t trackMinutes = -1;  // -1: one orbital period
  std::vector<SelectionEntry> track;
  int32_t trackCount = 0;
  SatellitePassList passList;
  int32_t globeRadius = 80, globeLeft = 0, globeTop = 0;
  int32_t globeLongitude = 0, globeLatitude = 0;
  Rect markerRect{};
  OffscreenWindow* marker = nullptr;
  OffscreenWindow* offscreen = nullptr;
  SatelliteObserver observer;
  int32_t screenWidth = 240, screenHeight = 320;
  int32_t savedChartType = 0, savedObjectNames = 0;
  int32_t justOpened = 1;
  int32_t penHeld = 0;
  bool open = false;
};
extern SatelliteFormStateRecord SatelliteFormState;

// The open form's window, else 0.
extern plat::WindowId SatelliteFormDialog;

// Reads record `index` into the form's record buffer and points the
// satellite computation at it: 1 when the element set passes CheckTLE, 0
// for a damaged set (with `announce` it says why, once), -1 when the read
// failed (the reader's message).
int LoadSatelliteRecord(int32_t index, bool announce);
// The record read without a message into `out` (the row callbacks' own).
int PeekSatelliteRecord(int32_t index, SatelliteRecord* out);
// The controls shown on a page (the title, 2801, 2802 and 2804 always).
void ShowSatelliteControls(int page);
// The date and time fields from SatelliteFormDate.
void WriteSatelliteDateFields();
// The form's time as a UT Julian date (site's GMT offset) and as a local one.
double SatelliteFormJDUT();
double SatelliteFormJDLocal();
