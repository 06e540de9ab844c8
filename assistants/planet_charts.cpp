/*
 * Draws a chart of one quantity for bodies 2 to 6 over a little more than a year from a given
 * month. PlanetChartsView takes the scale from the quantity's axis row, paints legend, grid and
 * month letters, then steps through the days: each sample goes through ComputeBodyPosition,
 * QuantityOf and the axis scale to a line segment. It leaves GraphView.viewRect and GraphDayScale
 * set, and changes Preferences.Correction while the curves are drawn.
 */
#include "assistants/planet_charts.h"

#include <cstdio>
#include <cstring>

#include "services/night_graph.h"
#include "assistants/planet_assistant_state.h"
#include "catalog/object_tables.h"
#include "compute/altaz.h"
#include "compute/sidereal.h"
#include "ephemeris/body_position.h"
#include "platform/system.h"
#include "records/preferences.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/compat.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"

// Indexed by the quantity number, so the rows must keep the order of the kChart values that
// QuantityOf switches on.
const PlanetChartAxis PlanetChartAxes[5] = {
    {0, 180, 20, "\xB0", 2}, {0, 70, 10, "''", 2}, {-5, 8, 2, " ", 2}, {0, 100, 10, "%", 2}, {-90, 90, 30, "\xB0", 4},
};

namespace {
// Red sits in the lowest byte, which is why the night scaling can read it with & 0xFF.
constexpr uint32_t PlanetChartsRgb(int r, int g, int b) {
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}
constexpr uint32_t kDayCurves[5] = {PlanetChartsRgb(0, 255, 255), PlanetChartsRgb(255, 255, 0), PlanetChartsRgb(255, 0, 0), PlanetChartsRgb(255, 0, 255),
                                    PlanetChartsRgb(235, 235, 235)};
constexpr uint32_t kNightCurves[5] = {PlanetChartsRgb(255, 0, 0), PlanetChartsRgb(203, 0, 0), PlanetChartsRgb(153, 0, 0), PlanetChartsRgb(103, 0, 0),
                                      PlanetChartsRgb(53, 0, 0)};
constexpr const char* kMonthLetters[12] = {"J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"};
// Slightly more than the 380 days the width is scaled to, so the curves reach the right edge and
// the clip cuts the rest.
constexpr int kChartDays = 383;

// Each call truncates on its own, so sums may differ by a pixel: at scale 1.5, 21 and 13 give 31 +
// 19 = 50, but 34 gives 51.
int PlanetChartsSx(double n) { return static_cast<int>(n * DisplayScaleX); }
int PlanetChartsSy(double n) { return static_cast<int>(n * DisplayScaleY); }
void PlanetChartsText(const char* text, int x, int y) { DrawTextAt(text, static_cast<int>(std::strlen(text)), x, y); }

// Values come back in the axis units, so diameter goes from arcminutes to arcseconds. Only
// altitude reads lst; the other quantities get 0.
double QuantityOf(const BodyPosition& p, int quantity, double lst) {
  switch (quantity) {
    case kChartElongation: return p.elongation;
    case kChartDiameter: return p.diameter * 60.0;
    case kChartMagnitude: return p.magnitude;
    case kChartPhase: return p.illumination * 100.0;
    default: return AltitudeDeg(lst, p.ra, p.dec, ObserverSite.Latitude);
  }
}
}  // namespace

void PlanetChartsView(int year, int month, int quantity) {
  if (quantity < 0 || quantity > 4) quantity = 0;
  const PlanetChartAxis& axis = PlanetChartAxes[quantity];
  PlanetAssistantState& st = PlanetAssistant;
  GetScreenSize(&GraphView.screenWidth, &GraphView.screenHeight);
  const int W = GraphView.screenWidth, H = GraphView.screenHeight;
  const bool night = Preferences.NightMode > 0;
  const uint32_t background = night ? 0 : PlanetChartsRgb(102, 102, 153);
  // At night the reds are scaled to the level's night red: no curve is
  // brighter than the program's other screens.
  const int level = GetNightRedLevel();
  uint32_t nightCurves[5];
  for (int i = 0; i < 5; ++i) nightCurves[i] = PlanetChartsRgb(static_cast<int>(kNightCurves[i] & 0xFF) * level / 255, 0, 0);
  const uint32_t axisColour = night ? PlanetChartsRgb(230 * level / 255, 0, 0) : PlanetChartsRgb(60, 60, 102);
  const uint32_t* curves = night ? nightCurves : kDayCurves;

  const Rect band{0, PlanetChartsSy(24), W, PlanetChartsSy(21)};
  EraseRect(&band, 0);
  GraphView.viewRect = {0, PlanetChartsSy(24) + PlanetChartsSx(21), W, H - PlanetChartsSy(22) - PlanetChartsSx(21) - PlanetChartsSy(24)};
  const Rect view{GraphView.viewRect.x, GraphView.viewRect.y, GraphView.viewRect.w, GraphView.viewRect.h};
  SetForeColor(background);
  FillRectangle(&view, 0);
  SetClip(&view);
  SetBackColor(background);

  const int x0 = PlanetChartsSx(20);
  const int plot = H - PlanetChartsSy(22) - PlanetChartsSy(21) - PlanetChartsSy(13) - PlanetChartsSy(24);
  const float k = static_cast<float>(plot) / static_cast<float>(axis.maximum - axis.minimum);
  // Row of the value 0, from which every value is drawn upwards as y0 - v * k. With minimum -5 and
  // k 20 it lies 99 pixels above yb, the bottom of the plot.
  const int y0 = H - PlanetChartsSy(21) - PlanetChartsSy(24) + static_cast<int>(axis.minimum * k + 0.5f);
  const int yb = y0 - static_cast<int>(axis.minimum * k + 0.5f);

  // Legend.
  const uint32_t text = SetDrawTextColor(0);
  for (int i = 0; i < 5; ++i) {
    DrawIconStrip(2 + i, 0, PlanetChartsSx(3) + PlanetChartsSx(49) * i, yb + PlanetChartsSy(13) + 5);
    SetDrawTextColor(curves[i]);
    PlanetChartsText(BodyNames[2 + i], PlanetChartsSx(12) + PlanetChartsSx(49) * i, yb + PlanetChartsSy(13));
  }
  // Grid.
  SetDrawTextColor(night ? GetForeColor() : axisColour);
  char label[16];
  for (int v = axis.minimum; v <= axis.maximum; v += axis.step) {
    const int y = y0 - static_cast<int>(v * k);
    SetForeColor(axisColour);
    DrawLine(x0, y, W, y);
    std::snprintf(label, sizeof label, "%d%s", v, axis.unit);
    PlanetChartsText(label, 1, y - 4);
  }
  // Time axis: month letters every 30 days, a line at each January.
  GraphDayScale = static_cast<float>(W - x0) / 380.0f;
  int previous = -1;
  for (int n = 0; n < kChartDays; ++n) {
    const int px = static_cast<int>(n * GraphDayScale + 0.5f);
    if (px == previous) continue;
    previous = px;
    if (n % 30 != 0) continue;
    // Counts 30 days as a month: starting in December (12), day 30 gives (1 + 11) % 12 = 0,
    // January.
    const int m = (n / 30 + month - 1) % 12;
    PlanetChartsText(kMonthLetters[m], x0 + px, yb + 3);
    if (m == 0) {
      SetForeColor(axisColour);
      DrawLine(x0 + px, yb + 3, x0 + px, y0 - static_cast<int>(axis.maximum * k + 3.5f));
    }
  }
  // Curves.
  const int32_t correction = Preferences.Correction;
  // The preference is global, so an early return added before it is restored would lose the user's
  // setting.
  Preferences.Correction = 0;
  int lastX[5] = {0}, lastY[5] = {0};
  bool started[5] = {false};
  float lastSample = -1e9f;
  for (int n = 0; n < kChartDays; ++n) {
    const float x = n * GraphDayScale;
    // At 0.79 pixels a day and a spacing of 2, every third day is sampled.
    if (n > 0 && x - lastSample < axis.sampleSpacing) continue;
    lastSample = x;
    const int s = static_cast<int>(x);
    double lst = 0;
    if (quantity == kChartAltitude) {
      // n runs from 0 to 382 as the day of the month, so the callee must accept days outside it.
      lst = LocalSiderealTime(year, month, n, st.hour, st.minute, 0, ObserverSite.Longitude, ObserverSite.GmtOffset);
    }
    for (int i = 0; i < 5; ++i) {
      // Leaves only the body loop: the remaining days pass without computing while the key is
      // held, and the restoring steps below still run.
      if (ArrowKeyDown()) break;
      // Body 2 uses every sample, the others only those at a pixel offset divisible by 3. Offset 0
      // qualifies, so all five start at the left edge.
      if (i > 0 && s % 3 != 0) continue;
      BodyPosition p{};
      ComputeBodyPosition(&p, 2 + i, year, month, n, 0, 0, 0);
      const int px = x0 + s;
      const int py = y0 - static_cast<int>(QuantityOf(p, quantity, lst) * k);
      // Without this the first segment would start at the screen corner (0, 0).
      if (!started[i]) {
        lastX[i] = px;
        lastY[i] = py;
        started[i] = true;
      }
      SetForeColor(curves[i]);
      DrawLine(lastX[i], lastY[i], px, py);
      lastX[i] = px;
      lastY[i] = py;
    }
  }
  Preferences.Correction = correction;
  SetDrawTextColor(text);
  ResetClip();
  // The keyboard's repeats that came while drawing go; a key pressed stays.
  plat::DropKeyRepeats();
}
