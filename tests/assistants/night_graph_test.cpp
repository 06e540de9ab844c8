// The night graph and its cursor, the planet labels, and the pieces of the
// planet views that decide what is shown; PNGs of the graph at 240 x 320 and
// 480 x 640, by day and at night, under build/assistants/.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "services/night_graph.h"
#include "assistants/planet_assistant_state.h"
#include "assistants/planet_assistant_views.h"
#include "assistants/planet_charts.h"
#include "services/planet_labels.h"
#include "compute/calendar.h"
#include "platform/harness.h"
#include "platform/system.h"
#include "tests/shell/drawing_fixture.h"

namespace {
constexpr uint32_t Rgb(int r, int g, int b) {
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}
plat::Pixel Packed(uint32_t colour) {
  return static_cast<plat::Pixel>(PackColor16(0, colour & 255, colour >> 8 & 255, colour >> 16 & 255));
}

class NightGraph : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    saved_ = ObserverSite;
    SetSite(48.0f, 0);
  }
  void TearDown() override {
    FreePlanetOffscreen();
    harness_.reset();
    ObserverSite = saved_;
    DrawingTest::TearDown();
  }
  static void SetSite(float latitude, int gmtOffset) {
    ObserverSite.Latitude = latitude;
    ObserverSite.Longitude = 0;
    ObserverSite.SinLatitude = std::sin(latitude * 3.14159265f / 180);
    ObserverSite.CosLatitude = std::cos(latitude * 3.14159265f / 180);
    ObserverSite.GmtOffset = static_cast<int16_t>(gmtOffset);
    ObserverSite.DayLight = 0;
    ObserverSite.Elevation = 0;
  }
  void Open(int width, int height, int dpi, int night = 0) {
    harness_.reset();
    plat::HarnessOptions options;
    options.width = width;
    options.height = height;
    options.dpi = dpi;
    harness_ = std::make_unique<plat::Harness>(options);
    Reset(dpi);
    Preferences.NightMode = night;
    InitColorScheme();
  }
  // Geometry as the graph lays it out.
  struct Geometry {
    float pph;
    int y0, x0;
    int Y(double hours) const { return y0 + static_cast<int>(hours * pph); }
  };
  static Geometry Layout(int height) {
    const int top = static_cast<int>(24 * DisplayScaleY);
    const float pph = static_cast<float>(height - static_cast<int>(22 * DisplayScaleY) - top) / 24.0f;
    return {pph, top - static_cast<int>(13 * pph), static_cast<int>(20 * DisplayScaleX)};
  }
  // Column of a day index.
  static int Column(const Geometry& g, int d) { return g.x0 + static_cast<int>(d * GraphDayScale); }
  static void Save(const OffscreenWindow* s, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(ORV_BUILD_DIR) / "assistants";
    std::filesystem::create_directories(dir);
    WritePng(*s->bitmap, (dir / name).string());
  }
  std::unique_ptr<plat::Harness> harness_;
  ObserverSiteRecord saved_{};
};

TEST_F(NightGraph, DaysByScreenWidth) {
  const struct {
    int width, height, dpi, days;
  } cases[] = {{240, 320, 96, 380}, {480, 640, 192, 380}, {320, 240, 96, 720}, {640, 480, 96, 720},
               {640, 480, 192, 720}};
  for (const auto& c : cases) {
    Open(c.width, c.height, c.dpi);
    EXPECT_EQ(night_graph::DayCount(c.width), c.days) << c.width << "@" << c.dpi;
    SurfaceHolder t(Target(c.width, c.height));
    DrawNightGraph(nullptr, -1, 0, -1, 2025, 1, 0);
    EXPECT_FLOAT_EQ(GraphDayScale, static_cast<float>(c.width - static_cast<int>(8 * DisplayScaleX)) / c.days);
  }
}

// Band spans from the crossings of a column's two dates (hours of each date,
// as given), and where dots fall.
TEST_F(NightGraph, BandSpansAndDots) {
  using night_graph::BandDay;
  auto day = [](bool above, std::initializer_list<LimitCrossing> crossings) {
    BandDay d;
    d.aboveAtStart = above;
    for (const LimitCrossing& c : crossings) d.crossings[d.count++] = c;
    return d;
  };
  const struct Case {
    const char* what;
    BandDay today, tomorrow;
    std::vector<std::pair<double, double>> spans;
  } cases[] = {
      {"never that low", day(true, {}), day(true, {}), {}},
      {"never above: the whole night", day(false, {}), day(false, {}), {{14, 34}}},
      {"a night", day(false, {{5.5, true}, {20.5, false}}), day(false, {{5.4, true}, {20.6, false}}),
       {{20.5, 29.4}}},
      {"starts after midnight", day(true, {{0.2, false}, {1.4, true}}), day(true, {{0.25, false}, {1.35, true}}),
       {{24.25, 25.35}}},
      {"the same crossing seen by both dates", day(false, {{1.0, true}, {23.9999, false}}),
       day(true, {{0.0001, false}, {1.1, true}}), {{23.9999, 25.1}}},
      {"a dip before midnight", day(true, {{22.4, false}, {23.6, true}}), day(true, {{22.4, false}, {23.6, true}}),
       {{22.4, 23.6}}},
      {"dark from 14 h", day(false, {{9, true}, {12, false}}), day(false, {{9.1, true}, {12, false}}), {{14, 33.1}}},
      {"the first night after the midnight Sun", day(true, {}), day(true, {{0.5, false}, {0.6, true}}),
       {{24.5, 24.6}}},
  };
  for (const Case& c : cases) {
    night_graph::BandSpan spans[night_graph::kMaxBandSpans];
    const int count = night_graph::BandSpans(c.today, c.tomorrow, spans);
    ASSERT_EQ(count, int(c.spans.size())) << c.what;
    for (int i = 0; i < count; ++i) {
      EXPECT_DOUBLE_EQ(spans[i].evening, c.spans[i].first) << c.what;
      EXPECT_DOUBLE_EQ(spans[i].morning, c.spans[i].second) << c.what;
    }
  }
  const struct {
    double t;
    bool drawn;
    double hour;
  } dots[] = {{14, true, 14}, {23.99, true, 23.99}, {0, true, 24}, {10, true, 34}, {10.01, false, 0},
              {13.99, false, 0}};
  for (const auto& c : dots) {
    double hour = -1;
    EXPECT_EQ(night_graph::DotHour(c.t, &hour), c.drawn) << c.t;
    if (c.drawn) {
      EXPECT_DOUBLE_EQ(hour, c.hour) << c.t;
    }
  }
}

// 48 N 15 E in early June and July, UT scale: the Sun dips below -18 degrees
// around 23h and climbs back before midnight. The night band covers that dip
// and leaves the morning hours alone (they are daylight).
TEST_F(NightGraph, NightBandThatEndsBeforeMidnight) {
  SetSite(48, 0);
  ObserverSite.Longitude = -15;  // east
  Open(240, 320, 96);
  SurfaceHolder t(Target(240, 320));
  DrawNightGraph(nullptr, -1, 0, -1, 2025, 6, 2);
  const Geometry g = Layout(320);
  const plat::Pixel background = Packed(Rgb(102, 102, 153));
  for (const int d : {5, 35}) {  // June 5, July 5
    const int x = Column(g, d);
    EXPECT_EQ(t.at(x, g.Y(23) + 1), Packed(0)) << "night at 23h, day " << d;
    for (const double h : {28.5, 31.5, 33.5}) EXPECT_EQ(t.at(x, g.Y(h)), background) << h << "h, day " << d;
  }
  Save(t.s, "night_graph_48N15E_ut_240x320_day.png");
}

TEST_F(NightGraph, TimeModes) {
  SetSite(48, 120);
  ObserverSite.DayLight = 1;
  const struct {
    int mode, month, d, offset;
  } cases[] = {
      {0, 6, 10, 60}, {2, 6, 10, 0}, {1, 1, 0, 60}, {1, 4, 0, 120},  // 120: day count 120
      {1, 3, 20, 60},                                                 // 110: not yet
      {1, 3, 21, 120},                                                // 111
      {1, 10, 20, 120},                                               // 320
      {1, 10, 21, 60},                                                // 321
      {1, 12, 400, 60},                                               // (360 + 400) mod 365 = 30
  };
  for (const auto& c : cases)
    EXPECT_EQ(night_graph::MinuteOffset(c.mode, c.month, c.d), c.offset) << c.mode << " " << c.month << " " << c.d;
}

// 70 degrees north: no band at all in June (the Sun stays above -1), the
// Sun-set band over the whole night in December; 10h to 14h stays empty.
TEST_F(NightGraph, PolarSummerAndWinter) {
  SetSite(70, 0);
  Open(240, 320, 96);
  SurfaceHolder t(Target(240, 320));
  DrawNightGraph(nullptr, -1, 0, -1, 2025, 1, 2);
  const Geometry g = Layout(320);
  const plat::Pixel background = Packed(Rgb(102, 102, 153));
  const plat::Pixel night = Packed(0);
  const int june = Column(g, 31 + 28 + 31 + 30 + 31 + 21);
  const int december = Column(g, 365 - 10);
  for (int y = g.Y(14) + 1; y < g.Y(34); ++y) {
    if (y == g.Y(14) || y == g.Y(16) || y == g.Y(18) || y == g.Y(20) || y == g.Y(22) || y == g.Y(24) ||
        y == g.Y(26) || y == g.Y(28) || y == g.Y(30) || y == g.Y(32))
      continue;  // hour lines
    EXPECT_EQ(t.at(june, y), background) << "June row " << y;
    EXPECT_NE(t.at(december, y), background) << "December row " << y;
  }
  EXPECT_EQ(t.at(june, g.Y(24) + 2), background);
  EXPECT_EQ(t.at(december, g.Y(24) + 2), night);  // -43 degrees at midnight
  // Between 13h and 14h nothing is drawn in any column.
  for (int x = g.x0; x < 240; ++x)
    for (int y = g.Y(13) + 1; y < g.Y(14); ++y) ASSERT_EQ(t.at(x, y), background) << x << "," << y;
  Save(t.s, "night_graph_70N_240x320_day.png");
}

// Dots: a star that never rises leaves none; a circumpolar one its transits
// alone (it has no rise or set to mark).
TEST_F(NightGraph, NeverRisingAndCircumpolarObjects) {
  Open(240, 320, 96);
  const Geometry g = Layout(320);
  const auto count = [](const SurfaceHolder& t, uint32_t colour) {
    int n = 0;
    for (int y = 0; y < 320; ++y)
      for (int x = 20; x < 240; ++x) n += t.at(x, y) == Packed(colour);
    return n;
  };
  {
    SurfaceHolder t(Target(240, 320));
    DrawNightGraph("South", 6.0f, -80.0f, -1, 2025, 1, 2);
    // The legend's three lines are in these colours too: 21 pixels each.
    const int legend = static_cast<int>(20 * DisplayScaleX) + 1;
    EXPECT_EQ(count(t, Rgb(255, 255, 0)), legend);
    EXPECT_EQ(count(t, Rgb(150, 255, 0)), legend);
    EXPECT_EQ(count(t, Rgb(255, 0, 0)), legend);
  }
  {
    SurfaceHolder t(Target(240, 320));
    DrawNightGraph("Polaris", 2.5f, 89.3f, -1, 2025, 1, 2);
    // The transit shows in every column but those of the day gap.
    const plat::Pixel transit = Packed(Rgb(255, 0, 0));
    int transits = 0;
    for (int x = g.x0 + 1; x < 230; ++x)
      for (int y = g.Y(14); y <= g.Y(34); ++y) transits += t.at(x, y) == transit;
    EXPECT_GT(transits, 150);
    Save(t.s, "night_graph_polaris_240x320_day.png");
  }
}

// A held key leaves the day loop and the charts' samples at once: no band,
// no curve, but the hour lines and the axes; released, the next drawing is
// whole.
TEST_F(NightGraph, HeldKeyStopsTheLoops) {
  Open(240, 320, 96);
  const Geometry g = Layout(320);
  const auto count = [](const SurfaceHolder& t, uint32_t colour, int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 21; x < 236; ++x) n += t.at(x, y) == Packed(colour);
    return n;
  };
  const int yb = 320 - 45;  // the charts' bottom line
  plat::InputEvent key;
  key.type = plat::InputEvent::KeyDown;
  key.key = plat::key::kRight;
  for (int held : {1, 0}) {
    key.type = held ? plat::InputEvent::KeyDown : plat::InputEvent::KeyUp;
    plat::PushInput(key);
    {
      SurfaceHolder t(Target(240, 320));
      DrawNightGraph("Jupiter", 0, 0, 5, 2025, 9, 0);
      const int nightBand = count(t, 0, g.Y(22) + 1, g.Y(26));
      if (held) {
        EXPECT_EQ(nightBand, 0);
      } else {
        EXPECT_GT(nightBand, 1000);
      }
      EXPECT_EQ(t.at(100, g.Y(24)), Packed(Rgb(60, 60, 102))) << "the midnight line";
    }
    {
      SurfaceHolder t(Target(240, 320));
      PlanetChartsView(2025, 11, kChartElongation);
      const int mercury = count(t, Rgb(0, 255, 255), 45, yb);
      if (held) {
        EXPECT_EQ(mercury, 0);
      } else {
        EXPECT_GT(mercury, 100);
      }
      EXPECT_EQ(t.at(100, yb), Packed(Rgb(60, 60, 102))) << "the 0-degree line";
    }
  }
}

TEST_F(NightGraph, Screenshots) {
  struct Screen {
    int width, height, dpi;
  };
  for (const Screen s : {Screen{240, 320, 96}, Screen{480, 640, 192}, Screen{640, 480, 96}})
    for (int night : {0, 1}) {
      Open(s.width, s.height, s.dpi, night);
      SurfaceHolder t(Target(s.width, s.height));
      DrawNightGraph("Jupiter", 0, 0, 5, 2025, 9, 0);
      Save(t.s, "night_graph_jupiter_" + std::to_string(s.width) + "x" + std::to_string(s.height) +
                    (night ? "_night" : "_day") + ".png");
      const Geometry g = Layout(s.height);
      // The background in the day gap; a night column at midnight in January.
      const plat::Pixel background = Packed(night ? 0 : Rgb(102, 102, 153));
      EXPECT_EQ(t.at(s.width - 3, g.Y(13) + 2), background);
      EXPECT_EQ(t.at(Column(g, 130), g.Y(24) + 1), Packed(0));
    }
}

TEST_F(NightGraph, CursorDatesAndBounds) {
  Open(240, 320, 96);
  SurfaceHolder t(Target(240, 320));
  DrawNightGraph(nullptr, -1, 0, -1, 2025, 11, 0);
  const int x0 = 20;
  int y = 0, m = 0, d = 0;
  night_graph::CursorDate(x0, 2025, 11, &y, &m, &d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20251101);
  // 0.61 pixel a day: x0 + 37 is day 60 (December 31), x0 + 38 day 62.
  night_graph::CursorDate(x0 + 37, 2025, 11, &y, &m, &d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20251231);
  night_graph::CursorDate(x0 + 38, 2025, 11, &y, &m, &d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20260102);

  GraphView.screenWidth = 240;
  GraphView.screenHeight = 320;
  EXPECT_EQ(TrackGraphCursor(5, 100, 0, 0, 2025, 11), 0);
  EXPECT_EQ(GraphView.chartCursorX, x0);
  EXPECT_EQ(TrackGraphCursor(260, 100, 0, 0, 2025, 11), 0);
  EXPECT_EQ(GraphView.chartCursorX, 240);
  EXPECT_EQ(TrackGraphCursor(100, 100, 0, 0, 2025, 11), 1);
  EXPECT_EQ(t.at(100, 100), Packed(Rgb(155, 0, 0)));
  ASSERT_NE(GraphCursorPicture.saved, nullptr);
  // The next position puts the picture back under the old line.
  const plat::Pixel under = GraphCursorPicture.saved->bitmap->get(0, 100 - 0);
  EXPECT_EQ(TrackGraphCursor(101, 100, 0, 0, 2025, 11), 1);
  EXPECT_EQ(t.at(100, 100), under);
  FreePlanetOffscreen();
  EXPECT_EQ(GraphCursorPicture.saved, nullptr);
  FreePlanetOffscreen();  // nothing saved: nothing happens
  EXPECT_EQ(GraphCursorPicture.saved, nullptr);
}

TEST_F(NightGraph, PlanetLabels) {
  Open(240, 320, 96);
  const struct {
    int x, limit;
    bool right;
  } cases[] = {{100, 100, true}, {101, 100, true}, {99, 100, false}};
  for (const auto& c : cases) {
    SurfaceHolder t(Target(240, 100, 0x7FFF));
    SetDrawTextColor(0);
    DrawPlanetLabel("Mars", c.x, 50, c.limit);
    int left = 0, right = 0;
    for (const auto& p : Drawn(t.s, 0x7FFF)) (p.first > c.x ? right : left)++;
    EXPECT_EQ(right > 0 && left == 0, c.right) << c.x;
    EXPECT_EQ(left > 0 && right == 0, !c.right) << c.x;
  }
  for (int night : {0, 1}) {
    Open(240, 320, 96, night);
    SurfaceHolder t(Target(240, 40, 0x1234));
    DrawHighlightedLabel("Rise", 100, 10);
    const plat::Pixel back = Packed(night ? GetBackColor() : Rgb(255, 255, 255));
    const plat::Pixel fore = Packed(night ? GetForeColor() : 0);
    int backs = 0, fores = 0;
    for (const auto& p : Drawn(t.s, 0x1234)) {
      backs += t.at(p.first, p.second) == back;
      fores += t.at(p.first, p.second) == fore;
    }
    EXPECT_GT(backs, 10) << night;
    EXPECT_GT(fores, 5) << night;
  }
}

// The Charts view started in November: the year line stands at the third
// month letter (day 60, the first "J"), nowhere else; the magnitude axis
// runs from -5 on the bottom line, its zero 5 units above.
TEST_F(NightGraph, ChartYearLineAndMagnitudeAxis) {
  Open(240, 320, 96);
  SurfaceHolder t(Target(240, 320));
  PlanetAssistant.hour = 21;
  PlanetChartsView(2025, 11, kChartMagnitude);
  const plat::Pixel axis = Packed(Rgb(60, 60, 102));
  const int x0 = 20, yb = 320 - 45;
  const float k = static_cast<float>(320 - 22 - 21 - 13 - 24) / 13.0f;
  const int y0 = 320 - 21 - 24 + static_cast<int>(-5 * k + 0.5f);
  EXPECT_GT(yb - y0, 90);  // 5 magnitudes of 18.5 pixels
  const auto column = [&](int x) {
    int n = 0;
    for (int y = y0 - 20; y < yb; ++y) n += t.at(x, y) == axis;
    return n;
  };
  for (int n = 0; n < 383; n += 30) {
    const int x = x0 + static_cast<int>(n * GraphDayScale + 0.5f);
    if (n == 60 || n == 60 + 360) {
      EXPECT_GT(column(x), 10) << n;
    } else {
      EXPECT_LT(column(x), 6) << n;  // only the grid lines cross it
    }
  }
  // The grid starts at -5 on the bottom line.
  EXPECT_EQ(t.at(x0 + 5, y0 - static_cast<int>(-5 * k)), axis);
  EXPECT_EQ(t.at(x0 + 5, y0 - static_cast<int>(-3 * k)), axis);
  Save(t.s, "planet_chart_magnitude_240x320_day.png");
}

// The Rise&Set rows: each bar stands on its row's colour with its hour
// labels in the row's text colour (the bar's upper half was the scheme's
// white, the labels black boxes on it, the last "h" a box past its end).
TEST_F(NightGraph, RiseSetBarsOnTheirRows) {
  Open(240, 320, 96);
  SurfaceHolder t(Target(240, 320));
  PlanetAssistant = PlanetAssistantState{};
  GraphView = GraphViewRecord{};
  PlanetAssistant.year = 2025, PlanetAssistant.month = 11, PlanetAssistant.day = 3;
  PlanetAssistant.hour = 21, PlanetAssistant.minute = 0;
  PlanetAssistant.view = kPlanetViewRiseSet;
  PlanetInfoView();
  const plat::Pixel white = Packed(Rgb(255, 255, 255)), base = Packed(Rgb(255, 255, 180));
  // Label pixels, smoothed into the row's blue: more red than blue.
  const auto yellowish = [](plat::Pixel p) { return (p >> 10 & 31) > (p & 31) + 4; };
  const int r = (GraphView.viewRect.h - 24) / 10;
  for (int i = 0; i < 10; ++i) {
    const int top = r * i + 24 + 13 + r / 4 + 1, half = (r - 2) / 2;
    int left = -1;
    for (int x = 0; x < 240 && left < 0; ++x)
      if (t.at(x, top + half + 1) == base) left = x;
    ASSERT_GT(left, 100) << i;
    int whites = 0, labels = 0;
    for (int y = top; y < top + half; ++y) {
      for (int x = left - 2; x < 240; ++x) {
        whites += t.at(x, y) == white;
        labels += yellowish(t.at(x, y)) && t.at(x, y) != base ? 1 : 0;
      }
    }
    EXPECT_EQ(whites, 0) << i;
    EXPECT_GT(labels, 20) << i;
  }
  Save(t.s, "planet_rise_set_rows_240x320_day.png");
}

// A body down all day has an empty bar and one up all day a full one, as
// their rows' words say (a Sun or Moon down all day was drawn up all day):
// Tromso, the Sun in the polar night and the midnight sun, the Moon down all
// of 2027-06-21 (PyEphem: it stays below the horizon that day).
TEST_F(NightGraph, RiseSetBarsOfBodiesUpOrDownAllDay) {
  Open(240, 320, 96);
  SurfaceHolder t(Target(240, 320));
  SetSite(69.65f, 60);
  ObserverSite.Longitude = -18.95f;
  const plat::Pixel base = Packed(Rgb(255, 255, 180)), span = Packed(Rgb(249, 210, 20));
  const struct {
    int year, month, day, row;
    bool up;
  } cases[] = {{2026, 12, 20, 0, false}, {2027, 6, 21, 0, true}, {2027, 6, 21, 1, false}};
  for (const auto& c : cases) {
    PlanetAssistant = PlanetAssistantState{};
    GraphView = GraphViewRecord{};
    PlanetAssistant.year = c.year, PlanetAssistant.month = c.month, PlanetAssistant.day = c.day;
    PlanetAssistant.hour = 12, PlanetAssistant.minute = 0;
    PlanetAssistant.view = kPlanetViewRiseSet;
    PlanetInfoView();
    const int r = (GraphView.viewRect.h - 24) / 10;
    const int top = r * c.row + 24 + 13 + r / 4 + 1, half = (r - 2) / 2;
    int bases = 0, spans = 0;
    for (int x = 100; x < 240; ++x) {
      bases += t.at(x, top + half + 2) == base;
      spans += t.at(x, top + half + 2) == span;
    }
    const std::string where = std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day) +
                              " row " + std::to_string(c.row);
    EXPECT_EQ(c.up ? bases : spans, 0) << where;
    EXPECT_GT(c.up ? spans : bases, 60) << where;
  }
  Save(t.s, "planet_rise_set_up_down_all_day_240x320_day.png");
}

TEST(PlanetViewPieces, TextsAndPlaces) {
  using namespace planet_views;
  EXPECT_DOUBLE_EQ(WrapDayHours(-0.5), 23.5);
  EXPECT_DOUBLE_EQ(WrapDayHours(24.25), 0.25);
  EXPECT_DOUBLE_EQ(WrapDayHours(12), 12);
  EXPECT_EQ(StripX(240, 0.01), 239);
  EXPECT_EQ(StripX(240, 23.99), 0);
  EXPECT_EQ(StripX(480, 12), 240);
  char text[32];
  const struct {
    void (*f)(char*, int, int, double);
    int body;
    double value;
    const char* expected;
  } cases[] = {
      {DistanceText, 1, 0.0026, "-"},       {DistanceText, 0, 0.9833, "1.0"},   {PhaseText, 0, 1.0, "-"},
      {PhaseText, 1, 0.504, "50%"},         {ElongationText, 0, 0, "-"},        {ElongationText, 1, 120, "-"},
      {ElongationText, 4, 179.6, "180\xB0"}, {DiameterText, 0, 32.54, "32.5'"}, {DiameterText, 5, 0.7, "42''"},
  };
  for (const auto& c : cases) {
    c.f(text, sizeof text, c.body, c.value);
    EXPECT_STREQ(text, c.expected) << c.body << " " << c.value;
  }
  const struct {
    int row, first, last;
  } groups[] = {{0, 2, 4}, {2, 2, 4}, {3, 4, 6}, {5, 4, 6}, {6, 5, 9}, {8, 5, 9}};
  for (const auto& c : groups) {
    int first = 0, last = 0;
    SkyPathGroup(c.row, &first, &last);
    EXPECT_EQ(first, c.first) << c.row;
    EXPECT_EQ(last, c.last) << c.row;
  }
}

}  // namespace
