// Places as every chart mode draws them from the built catalogue, against
// ERFA's observed place without refraction at Paris in 2026 and 2100
// (tests/reference/chart_bodies_of_date.py,
// tests/chart/data/chart_bodies_of_date.csv): default stars of large proper
// motion (atco13 with the catalogue's place and proper motion) and Jupiter of
// the chart's list of bodies (PyEphem's apparent place, atio13).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/default_stars.h"
#include "catalog/selection_list.h"
#include "chart/chart_draw.h"
#include "platform/harness.h"
#include "records/preferences.h"
#include "shell/draw_target.h"
#include "skyview/chart_projection.h"
#include "skyview/chart_state.h"
#include "skyview/star_field_view.h"
#include "tools/chartshot/chartshot.h"

namespace {

constexpr double kPmRad = 57.29577951308232;
constexpr double kPmQ24 = 16777216.0;

struct PmStar {
  std::string kind, name;
  int hip = 0, y = 0, mo = 0, d = 0, h = 0, mi = 0;
  double ra = 0, dec = 0, pmA = 0, pmD = 0, alt = 0, az = 0;
};

std::vector<PmStar> PmRows(const char* wanted) {
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/tests/chart/data/chart_bodies_of_date.csv");
  std::vector<PmStar> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    for (char& c : line)
      if (c == ',') c = ' ';
    std::istringstream s(line);
    PmStar r;
    s >> r.kind >> r.name >> r.hip >> r.ra >> r.dec >> r.pmA >> r.pmD >> r.y >> r.mo >> r.d >> r.h >> r.mi >> r.alt >>
        r.az;
    if (r.kind == wanted) rows.push_back(r);
  }
  return rows;
}

// Altitude and azimuth (degrees) of a projected direction as the mode keeps
// it: Sky Map chart plane (turned), Horizon View altitude and azimuth x 2^18,
// the horizon frame's vector, the equator of date's vector.
void PmAltAz(int mode, const int32_t* v, double* alt, double* az) {
  if (mode == 0) {
    float tc = 1, ts = 0;
    GetChartRotation(&tc, &ts);
    const double pv = v[0] / kPmQ24, pu = v[1] / kPmQ24;
    const double x0 = pv * tc - pu * ts, y0 = pu * tc + pv * ts;
    *alt = 90.0 - 2.0 * std::atan(std::hypot(x0, y0)) * kPmRad;
    *az = std::atan2(y0, x0) * kPmRad;
    return;
  }
  if (mode == 1) {
    *alt = v[0] / 262144.0;
    *az = v[1] / 262144.0;
    return;
  }
  const double x = v[0], y = v[1], lat = std::atan2(double(v[2]), std::hypot(x, y));
  if (mode != 4) {
    *alt = lat * kPmRad;
    *az = std::atan2(-x, y) * kPmRad;
    return;
  }
  FixAngle a = 0, b = 0;
  FrameToHorizon(static_cast<FixAngle>(std::atan2(x, y) * kPmQ24), static_cast<FixAngle>(lat * kPmQ24), &a, &b);
  *alt = b / kPmQ24 * kPmRad;
  *az = a / kPmQ24 * kPmRad;
}

class ChartPlaceOfDateRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_regular_file(std::string(ORV_BUILD_DIR) + "/data/orvinelle_default_stars.ppc"))
        << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
  }
  void TearDown() override {
    DeleteOffscreen(surface_);
    surface_ = nullptr;
    harness_.reset();
    Preferences = {};
    ResetChartState();
  }
  // The whole chart of a mode at Paris at the row's local time.
  void Draw(const PmStar& r, int mode, const char* list = "") {
    DeleteOffscreen(surface_);
    surface_ = nullptr;
    harness_.reset();
    ChartShotOptions o;
    o.mode = mode;
    o.zoom = 2;
    o.width = 240, o.height = 320, o.dpi = 96;
    o.year = r.y, o.month = r.mo, o.day = r.d, o.hour = r.h, o.minute = r.mi;
    o.latitude = 48.8566f, o.longitudeWest = -2.3522f, o.gmtOffset = 60;
    o.starFile = 0;
    o.folder = ORV_BUILD_DIR;
    o.azimuth = r.az, o.altitude = r.alt;
    o.list = list;
    harness_ = std::make_unique<plat::Harness>(
        plat::HarnessOptions{o.width, o.height, o.dpi, plat::DateTime{r.y, r.mo, r.d, r.h, r.mi, 0}});
    std::string error;
    surface_ = DrawChartShot(o, &error);
    ASSERT_NE(surface_, nullptr) << error;
  }
  std::unique_ptr<plat::Harness> harness_;
  OffscreenWindow* surface_ = nullptr;
};

// The catalogue place drifts with the proper motion: in 2100 61 Cygni has
// moved 8.9', Arcturus 3.8'. Sky Map and Horizon View drew the J2000 place;
// the star-field modes already carried it. 0.005 degree as for any star.
TEST_F(ChartPlaceOfDateRoad, EveryModeDrawsAStarAtItsPlaceOfTheDate) {
  constexpr double kTol = 0.005;
  int checked = 0;
  std::string stars;
  for (const PmStar& r : PmRows("star")) {
    if (r.alt < 1.0 || r.alt > 88.0) continue;
    Draw(r, 0);  // loads the default stars
    const int i = DefaultStarOfHip(r.hip);
    if (i < 0) continue;
    SCOPED_TRACE(r.name + " " + std::to_string(r.y) + "-" + std::to_string(r.mo) + "-" + std::to_string(r.d));
    const DefaultStarRecord& s = DefaultStarList[static_cast<size_t>(i)];
    // The catalogue holds the reference's place and motion.
    EXPECT_NEAR(s.Ra / kPmQ24 * kPmRad / 15, r.ra, 2e-5);
    EXPECT_NEAR(s.Dec / kPmQ24 * kPmRad, r.dec, 2e-4);
    EXPECT_NEAR(DefaultStarMotions[static_cast<size_t>(i)].pmRaCosDecMas, r.pmA, 0.01);
    EXPECT_NEAR(DefaultStarMotions[static_cast<size_t>(i)].pmDecMas, r.pmD, 0.01);
    for (int mode = 0; mode <= 4; ++mode) {
      for (int fixed = 0; fixed <= 1; ++fixed) {
        if (mode >= 2 && !fixed) continue;  // the star field has one route
        Preferences.Rendering = fixed ? 0 : 1;
        Draw(r, mode);
        double alt = 0, az = 0;
        if (mode <= 1) {
          EXPECT_EQ(s.Flag, 0);
        }
        PmAltAz(mode, s.Direction, &alt, &az);
        EXPECT_NEAR(alt, r.alt, kTol) << "mode " << mode << " fixed " << fixed;
        EXPECT_NEAR(std::remainder(az - r.az, 360.0), 0.0, kTol / std::cos(r.alt / kPmRad))
            << "mode " << mode << " fixed " << fixed;
      }
    }
    stars += " " + r.name;
    ++checked;
  }
  std::cout << "[ checked  ]" << stars << "\n";
  EXPECT_GE(checked, 3);
}

// Jupiter of the chart's list of bodies: the program's own apparent place,
// marked as a place of date, is drawn at ERFA's observed place in every mode
// within 0.01 degree (the ephemeris included); reduced a second time it stood
// 4' to 20' away.
TEST_F(ChartPlaceOfDateRoad, JupiterOfTheListOfBodiesInEveryMode) {
  constexpr double kTol = 0.01;
  int checked = 0;
  for (const PmStar& r : PmRows("body")) {
    if (r.name != "Jupiter") continue;
    SCOPED_TRACE(std::to_string(r.y) + "-" + std::to_string(r.mo) + "-" + std::to_string(r.d) + " " +
                 std::to_string(r.h) + ":" + std::to_string(r.mi));
    for (int mode = 0; mode <= 4; ++mode) {
      if (mode <= 1 && (r.alt < 1.0 || r.alt > 88.0)) continue;
      Draw(r, mode, "planets");
      const SelectionListRecord& l = SelectionList;
      const SelectionEntry* jupiter = nullptr;
      for (int i = 0; i < l.entryCount; ++i)
        if (l.entries[static_cast<size_t>(i)].RecordIndex() == 5) jupiter = &l.entries[static_cast<size_t>(i)];
      ASSERT_NE(jupiter, nullptr) << "mode " << mode;
      EXPECT_EQ(jupiter->Frame(), kFrameOfDate);
      // Visible Sky leaves out what is below the horizon.
      EXPECT_EQ(jupiter->ScreenMark(), mode == 3 && r.alt < 0 ? 1 : 0) << "mode " << mode;
      int32_t v[3] = {jupiter->Direction(0), jupiter->Direction(1), jupiter->Direction(2)};
      double alt = 0, az = 0;
      PmAltAz(mode, v, &alt, &az);
      EXPECT_NEAR(alt, r.alt, kTol) << "mode " << mode;
      EXPECT_NEAR(std::remainder(az - r.az, 360.0), 0.0, kTol / std::cos(r.alt / kPmRad)) << "mode " << mode;
    }
    ++checked;
  }
  EXPECT_GE(checked, 4);
}

}  // namespace
