// Default stars of large proper motion as every chart mode draws them from
// the built catalogue, against ERFA's observed place (atco13 with the
// catalogue's place and proper motion, no refraction) at Paris in 2026 and
// 2100 (tests/reference/chart_bodies_of_date.py,
// tests/chart/data/chart_bodies_of_date.csv).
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
  std::string name;
  int hip = 0, y = 0, mo = 0, d = 0, h = 0, mi = 0;
  double ra = 0, dec = 0, pmA = 0, pmD = 0, alt = 0, az = 0;
};

std::vector<PmStar> PmStars() {
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/tests/chart/data/chart_bodies_of_date.csv");
  std::vector<PmStar> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    for (char& c : line)
      if (c == ',') c = ' ';
    std::istringstream s(line);
    std::string kind;
    PmStar r;
    s >> kind >> r.name >> r.hip >> r.ra >> r.dec >> r.pmA >> r.pmD >> r.y >> r.mo >> r.d >> r.h >> r.mi >> r.alt >>
        r.az;
    if (kind == "star") rows.push_back(r);
  }
  return rows;
}

class ChartProperMotion : public ::testing::Test {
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
  void Draw(const PmStar& r, int mode) {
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
TEST_F(ChartProperMotion, EveryModeDrawsAStarAtItsPlaceOfTheDate) {
  constexpr double kTol = 0.005;
  int checked = 0;
  std::string stars;
  for (const PmStar& r : PmStars()) {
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
        const int32_t* v = s.Direction;
        double alt = 0, az = 0;
        if (mode == 0) {
          EXPECT_EQ(s.Flag, 0);
          // Sky Map as chartshot turns it: back through the turn angle.
          float tc = 1, ts = 0;
          GetChartRotation(&tc, &ts);
          const double pv = v[0] / kPmQ24, pu = v[1] / kPmQ24;
          const double x0 = pv * tc - pu * ts, y0 = pu * tc + pv * ts;
          alt = 90.0 - 2.0 * std::atan(std::hypot(x0, y0)) * kPmRad;
          az = std::atan2(y0, x0) * kPmRad;
        } else if (mode == 1) {
          EXPECT_EQ(s.Flag, 0);
          alt = v[0] / 262144.0;
          az = v[1] / 262144.0;
        } else if (mode != 4) {
          alt = std::asin(v[2] / kPmQ24) * kPmRad;
          az = std::atan2(-double(v[0]), double(v[1])) * kPmRad;
        } else {
          FixAngle a = 0, b = 0;
          FrameToHorizon(static_cast<FixAngle>(std::atan2(double(v[0]), double(v[1])) * kPmQ24),
                         static_cast<FixAngle>(std::asin(v[2] / kPmQ24) * kPmQ24), &a, &b);
          alt = b / kPmQ24 * kPmRad;
          az = a / kPmQ24 * kPmRad;
        }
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

}  // namespace
