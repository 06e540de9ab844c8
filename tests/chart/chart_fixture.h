// What the chart tests share: a fixture that starts and ends each test with
// the chart as a start leaves it, the site of a reference row, and the
// reference tables of tests/chart/data read a row at a time.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/selection_list.h"
#include "platform/core/clock.h"
#include "records/preferences.h"
#include "skyview/chart_time.h"
#include "skyview/projection_state.h"
#include "skyview/star_field_view.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"

// The observing site alone: latitude in degrees (north positive), longitude
// in degrees west, GMT offset in minutes, and the sine and cosine of the
// latitude that the engine reads.
inline void SetChartSite(double latDeg, double lonWestDeg, int gmtOffset) {
  constexpr double kDegPerRad = 57.29577951308232;
  ObserverSite = {};
  ObserverSite.Latitude = static_cast<float>(latDeg);
  ObserverSite.Longitude = static_cast<float>(lonWestDeg);
  ObserverSite.GmtOffset = static_cast<int16_t>(gmtOffset);
  ObserverSite.SinLatitude = static_cast<float>(std::sin(latDeg / kDegPerRad));
  ObserverSite.CosLatitude = static_cast<float>(std::cos(latDeg / kDegPerRad));
}

// The rows of the comma-separated table name in tests/chart/data, each read
// by read(fields, row) from its fields apart by white space; comment lines
// ('#') and empty ones left out.
template <class Row, class Read>
std::vector<Row> ReadChartTable(const std::string& name, Read read) {
  std::ifstream in(std::string(ORV_TEST_DATA) + "/" + name);
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    for (char& c : line)
      if (c == ',') c = ' ';
    std::istringstream fields(line);
    Row r;
    read(fields, r);
    rows.push_back(r);
  }
  return rows;
}

// A star's place at a site and time against ERFA (chart_projection.csv):
// RA hours and Dec degrees (J2000), the site (degrees, west longitude, GMT
// offset in minutes), the local date and time, and the altitude and azimuth
// in degrees: observed without refraction (Obs), and of the J2000 place
// turned by the mean sidereal time alone, unreduced to the date (Hd).
struct ProjectionRow {
  std::string name;
  double ra, dec, lat, lonW;
  int offset, y, mo, d, h, mi;
  double altObs, azObs, altHd, azHd;
};

inline std::vector<ProjectionRow> LoadProjectionRows() {
  return ReadChartTable<ProjectionRow>("chart_projection.csv", [](std::istream& s, ProjectionRow& r) {
    s >> r.name >> r.ra >> r.dec >> r.lat >> r.lonW >> r.offset >> r.y >> r.mo >> r.d >> r.h >> r.mi >> r.altObs >>
        r.azObs >> r.altHd >> r.azHd;
  });
}

// Each test starts and ends with the preferences, the site, the chart's
// state, the projection and the star field's view as a start leaves them;
// at its end the selection list is empty and the device clock the system's.
class ChartTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetChart(); }
  void TearDown() override {
    SelectionList.entries.clear();
    SelectionList.entryCount = 0;
    plat::SetClock(nullptr);
    ResetChart();
  }

 private:
  static void ResetChart() {
    Preferences = {};
    ObserverSite = {};
    ResetChartState();
    ProjectionState = {};
    StarFieldView = {};
  }
};

// A chart test that draws on a surface of its own (surface_, made by the
// test as the draw target), at the star-field tests' site (48.1 degrees
// north, 1.8 west, GMT+1) with no list row chosen; the surface and the fonts
// go at its end.
class ChartSurfaceTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    SelectionList.currentRow = -1;
    SetChartSite(48.1, 1.8, 60);
  }
  void TearDown() override {
    SetDrawTarget(nullptr);
    if (surface_) DeleteOffscreen(surface_);
    surface_ = nullptr;
    DeleteFonts();
    ChartTest::TearDown();
  }
  OffscreenWindow* surface_ = nullptr;
};
