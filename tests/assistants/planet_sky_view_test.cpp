// The planet assistant's Sky View entries (markers and paths) against
// PyEphem, and the views without an offscreen surface.
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "assistants/planet_assistant.h"
#include "services/night_graph.h"
#include "assistants/planet_assistant_state.h"
#include "assistants/planet_assistant_views.h"
#include "catalog/object_tables.h"
#include "catalog/selection_list.h"
#include "records/preferences.h"
#include "tests/shell/drawing_fixture.h"
#include "tests/support/info_recorder.h"

namespace {

constexpr double kPlanetSkyRad = 0.017453292519943295;

double PlanetSkySeparationDeg(double ra1, double dec1, double ra2, double dec2) {
  const double a1 = ra1 * 15 * kPlanetSkyRad, d1 = dec1 * kPlanetSkyRad;
  const double a2 = ra2 * 15 * kPlanetSkyRad, d2 = dec2 * kPlanetSkyRad;
  const double c = std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos(a1 - a2);
  return std::acos(std::fmin(1.0, c)) / kPlanetSkyRad;
}

class PlanetSkyEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = ObserverSite;
    ObserverSite.GmtOffset = 0;  // 00:00 local is 00:00 UT
  }
  void TearDown() override { ObserverSite = saved_; }
  ObserverSiteRecord saved_{};
  SelectionEntry entries_[60]{};
};

// The 30-day period: markers of Mercury to Neptune at the date, then ten
// points each of Jupiter to Pluto, the last 300 days on. Places from
// tests/reference/planet_sky_paths_pyephem.py (astrometric J2000, 00:00 UT).
TEST_F(PlanetSkyEntries, ThirtyDayPathsOfJupiterToPlutoAgainstPyEphem) {
  ASSERT_EQ(planet_views::FillSkyEntries(entries_, 2025, 11, 3, 6), 57);
  const struct {
    int body, year, month, day;
    double ra, dec;
  } places[] = {
      {2, 2025, 11, 3, 16.0728, -23.7202}, {3, 2025, 11, 3, 13.5616, -8.2223}, {4, 2025, 11, 3, 15.7471, -20.2336},
      {5, 2025, 11, 3, 7.7736, 21.2773},   {6, 2025, 11, 3, 23.7802, -4.1077}, {7, 2025, 11, 3, 3.8462, 19.9078},
      {8, 2025, 11, 3, 23.9988, -1.4985},  {5, 2026, 8, 30, 9.0353, 17.4402},  {6, 2026, 8, 30, 0.8913, 2.8548},
      {7, 2026, 8, 30, 4.2243, 21.0234},   {8, 2026, 8, 30, 0.2414, 0.0299},   {9, 2026, 8, 30, 20.4363, -23.6258},
  };
  for (const auto& p : places) {
    // A marker is entry body - 2; the last path point entry 7 + 9 + 10 x (body - 5).
    const int i = p.year == 2025 ? p.body - 2 : 16 + 10 * (p.body - 5);
    const SelectionEntry& e = entries_[i];
    SCOPED_TRACE(e.Name());
    EXPECT_EQ(e.RecordIndex(), p.body);
    EXPECT_EQ(e.TypeIndex(), 27);
    EXPECT_EQ(e.ListCodeValue(), kListBody);
    EXPECT_EQ(e.Magnitude10(), 0);
    char name[24];
    std::snprintf(name, sizeof name, "%s %02d/%02d", BodyNames[p.body], p.month, p.day);
    EXPECT_STREQ(e.Name(), name);
    EXPECT_LT(PlanetSkySeparationDeg(e.Ra(), e.Dec(), p.ra, p.dec), 0.3);
  }
  // Each body's ten points together, 30 days apart: Jupiter's first on
  // 2025-12-03, Pluto's points in the last ten entries.
  EXPECT_STREQ(entries_[7].Name(), "Jupiter 12/03");
  for (int i = 7; i < 57; ++i) EXPECT_EQ(entries_[i].RecordIndex(), 5 + (i - 7) / 10) << i;
}

TEST_F(PlanetSkyEntries, CountsByPeriodGroup) {
  const struct {
    int row, count, firstPath;
  } cases[] = {{0, 37, 2}, {2, 37, 2}, {3, 37, 4}, {5, 37, 4}, {6, 57, 5}, {8, 57, 5}};
  for (const auto& c : cases) {
    EXPECT_EQ(planet_views::FillSkyEntries(entries_, 2024, 12, 30, c.row), c.count) << c.row;
    EXPECT_EQ(entries_[7].RecordIndex(), c.firstPath) << c.row;
    // The markers stay those of Mercury to Neptune.
    for (int b = 2; b <= 8; ++b) EXPECT_EQ(entries_[b - 2].RecordIndex(), b) << c.row;
  }
  // One day a step from December 30: across the year's end.
  planet_views::FillSkyEntries(entries_, 2024, 12, 30, 0);
  EXPECT_STREQ(entries_[7].Name(), "Mercury 12/31");
  EXPECT_STREQ(entries_[8].Name(), "Mercury 01/01");
}

// The centre the star field takes from a horizon vector: frame longitude
// atan2(x, y) in 0..360, altitude asin(z).
TEST(PlanetSkyCentre, FromHorizonVector) {
  const double q = 16777216.0;
  const struct {
    double lon, alt;
  } cases[] = {{0, 0}, {90, 10}, {200, -30}, {359.5, 80}};
  for (const auto& c : cases) {
    const double l = c.lon * kPlanetSkyRad, a = c.alt * kPlanetSkyRad;
    float lon = 0, alt = 0;
    planet_views::VectorToCentre(static_cast<int32_t>(std::sin(l) * std::cos(a) * q),
                                 static_cast<int32_t>(std::cos(l) * std::cos(a) * q),
                                 static_cast<int32_t>(std::sin(a) * q), &lon, &alt);
    EXPECT_NEAR(lon, c.lon, 1e-4) << c.lon;
    EXPECT_NEAR(alt, c.alt, 1e-4) << c.lon;
  }
}

// Without an offscreen surface (a zero screen here) each opening says so
// once; the redraws say nothing.
class PlanetSkyNoSurface : public DrawingTest {
 protected:
  void TearDown() override {
    PlanetAssistantClose();
    PlanetAssistant = PlanetAssistantState{};
    GraphView = GraphViewRecord{};
    DrawingTest::TearDown();
  }
};

TEST_F(PlanetSkyNoSurface, OpeningSaysItOnce) {
  InfoRecorder info;
  SurfaceHolder t(Target(240, 320));
  PlanetAssistant.savedYear = 2025;
  PlanetAssistant.savedMonth = 11;
  PlanetAssistant.savedDay = 3;
  PlanetAssistant.view = kPlanetViewInfo;
  PlanetAssistantInit();
  ASSERT_EQ(PlanetAssistant.drawSurface, nullptr);
  ASSERT_EQ(info.messages().size(), 1u);
  EXPECT_EQ(info.messages()[0].text1, "Not enough memory to draw this view.");
  // Redraws, stepping included, say nothing more.
  PlanetAssistant.stepping = 1;
  PlanetAssistantRedraw();
  PlanetAssistant.stepping = 0;
  PlanetAssistantRedraw();
  EXPECT_EQ(info.messages().size(), 1u);
  // A second opening that fails says it again, once.
  PlanetAssistantClose();
  PlanetAssistantInit();
  EXPECT_EQ(info.messages().size(), 2u);
}

}  // namespace
