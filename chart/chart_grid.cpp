/*
 * Draws the reference lines of the Sky Map and Horizon View: the equatorial or altitude grid, the
 * azimuth grid, the ecliptic and the constellation figures. Points pass through the chart
 * projection and the pixel scale and centre in ChartFrame, so those must be set before these
 * routines run. In the Horizon View azimuth repeats, so points are moved by one turn and lines
 * take the shorter way round. The figures also need DefaultStarList already projected and placed
 * on the screen.
 */
#include "chart/chart_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalog/constellation_lines.h"
#include "catalog/constellations.h"
#include "catalog/default_stars.h"
#include "skyview/chart_projection.h"
#include "skyview/chart_state.h"
#include "skyview/chart_symbols.h"
#include "skyview/star_layers.h"
#include "compute/fixed_trig.h"
#include "records/preferences.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"

namespace {
constexpr double kChartGridRadToDeg = 57.29577951308232;
constexpr double kChartGridDegToRad = 0.0174532925199433;
constexpr double kChartGridHoursToQ24 = kFixPerHour;
constexpr double kChartGridDegreesToQ24 = kFixPerDegree;

void Text(const char* s, int x, int y) { DrawTextAtCurrentFont(s, static_cast<int>(std::strlen(s)), x, y); }

// Pixels of 360 degrees of azimuth in the Horizon View, negative.
int AzimuthWrap() {
  // pixelScaleX / 2^24 * 256 is the pixels per degree, and 92160 is 360 times 256: a scale of
  // 65536 gives -360. DrawSkyChart uses the same formula for the list objects, and the two must
  // agree or lines and objects part at the seam.
  return -std::abs(static_cast<int>(ChartFrame.pixelScaleX * (1.0 / 16777216.0) * 92160));
}

bool HorizonView() { return Preferences.ChartType == 1; }

// Moves x by a single turn at most. wrap is negative, so x - wrap goes right: with wrap -360, x =
// -20 becomes 340. The result may still lie outside the chart.
int WrapOnce(int x, int left, int right, int wrap) {
  if (x < left) return x - wrap;
  if (x > right) return x + wrap;
  return x;
}

// Screen position of RA hours / Dec degrees; false below the horizon.
bool ProjectToScreen(int32_t lstQ24, double raHours, double decDeg, int* x, int* y) {
  // When the projection fails, x and y are left as the caller had them.
  int32_t v = 0, u = 0;
  if (!ProjectPoint(lstQ24, static_cast<int32_t>(raHours * kChartGridHoursToQ24), static_cast<int32_t>(decDeg * kChartGridDegreesToQ24),
                    &v, &u))
    return false;
  ChartPlaneToPixel(v, u, x, y);
  return true;
}

}  // namespace

// Aims at about five lines across the extent, rounded to a convenient step. For 480 pixels at 4
// per degree, 96 / 4 is 24, which gives 20; values from 3 to 10 give 5. A zero scale counts as
// 1000 and gives 30.
int AltAzGridStep(int extent, double pixelsPerDegree) {
  const double k = std::fabs(pixelsPerDegree);
  const int m = k > 0 ? static_cast<int>((extent / 5) / k) : 1000;
  if (m > 30) return 30;
  if (m > 20) return 20;
  if (m > 10) return 10;
  if (m >= 3) return 5;
  return 1;
}

namespace {
// Matches exact degrees, with the in-between letters on multiples of ten such as 50 and 140. Lines
// every 10 degrees meet all eight directions, while lines every 45 meet just N, E, S and W.
const char* CompassLetter(int a) {
  switch (a) {
    case 0:
    case 360: return "N";
    case 50: return "NE";
    case 90: return "E";
    case 140: return "SE";
    case 180: return "S";
    case 230: return "SW";
    case 270: return "W";
    case 320: return "NW";
    default: return nullptr;
  }
}
}  // namespace

// About 23.4393 degrees, a constant that does not follow the chart's date.
double EclipticObliquityRad() { return 0.4090927848297818; }

// Finds the declination rows worth drawing for a latitude, from firstRow down while the row is at
// least lastLimit. For latitude 40 and step 15 the top of 130 becomes 75 and the limit is -55, so
// the rows run from 75 to -45. A step below 1 would divide by zero and becomes 15.
void EquatorialGridRows(int latitudeDeg, int decStep, int* firstRow, int* lastLimit) {
  if (decStep < 1) decStep = 15;
  int topRow = latitudeDeg + 90;
  if (topRow > 90) topRow = 90 - decStep;
  int bottomLimit = latitudeDeg - 90;
  if (bottomLimit < -90) bottomLimit = decStep - 91;
  *firstRow = (topRow / decStep) * decStep;
  *lastLimit = bottomLimit - (std::abs(bottomLimit) % decStep);
}

// Takes the first step that is both large enough and wide enough for the labels. At 4 pixels per
// degree, with a span of 70 and a minimum of 10, step 15 gives 60 and fails, and 30 gives 120 and
// is taken. The steps all divide 360, so lines fall on the same degrees in every turn.
int AzimuthLabelStep(double pixelsPerDegree, int labelSpan, int minimumStep) {
  static constexpr int kSteps[] = {1, 2, 5, 10, 15, 30, 45, 90};
  const double k = std::fabs(pixelsPerDegree);
  for (int step : kSteps)
    if (step >= minimumStep && step * k >= labelSpan) return step;
  return 90;
}

// Rewritten by DrawAltAzGrid with its step and the left and right pixel of each recorded label.
HorizonAxisRecord HorizonAxis;

// -60 becomes 300 and 400 becomes 40. One turn at most is added, so a must not be below -360; the
// grid starts at -60 or above.
int AzimuthLabelDegrees(int a) {
  if (a < 0) return a + 360;
  return a >= 360 ? a % 360 : a;
}

// Draws the zenith mark and the horizon circle, then either altitude circles or the RA/Dec net.
// The clip it sets is reset on every way out, so a caller that needs its own clip has to set it
// again.
void DrawEquatorialGrid(float lst, int32_t targetRaHours, int32_t targetDecDeg, int zoom, uint32_t gridColour,
                        uint32_t highlightColour, int, int decStep, int left, int right, int top, int bottom) {
  if (decStep < 1) decStep = 15;
  const Rect clip{left, top, right - left, bottom - top};
  SetClip(&clip);
  const int32_t lstQ24 = static_cast<int32_t>(lst * kChartGridHoursToQ24);
  int labelHour = 0, labelRow = 0;
  if (zoom > 2) {
    // The double remainder keeps the hour within 0 to 23 for negative input: -1 becomes 23. The
    // row below is cut toward zero, so with step 15 both 40 and -40 give a row of size 30.
    labelHour = ((targetRaHours % 24) + 24) % 24;
    labelRow = (targetDecDeg / decStep) * decStep;
  }
  SetForeColor(gridColour);
  SetDrawTextColor(gridColour);
  const int density = ChartDensity();
  if (zoom < 10) {
    int32_t zx = 0, zy = 0, hx = 0, hy = 0;
    AltAzToScreen(0, 90, &zx, &zy);
    DrawScopeMarker(gridColour, zx, zy);
    AltAzToScreen(0, 0, &hx, &hy);
    // The radius is measured from the zenith to one point of the horizon. It is drawn before the
    // HideGrid test, so hiding the grid leaves this circle.
    DrawCircle(zx, zy, static_cast<int>(std::hypot(double(hx - zx), double(hy - zy))));
  }
  if (Preferences.HideGrid != 0) {
    ResetClip();
    return;
  }
  char text[16];
  if (Preferences.AltAzGrid != 0) {
    int32_t zx = 0, zy = 0;
    AltAzToScreen(0, 90, &zx, &zy);
    for (int alt = decStep; alt < 90; alt += decStep) {
      int32_t x = 0, y = 0;
      AltAzToScreen(0, static_cast<float>(alt), &x, &y);
      DrawCircle(zx, zy, static_cast<int>(std::hypot(double(x - zx), double(y - zy))));
      std::snprintf(text, sizeof text, "%d\xB0", alt);
      Text(text, x, y);
    }
    ResetClip();
    return;
  }
  int d0 = 0, lastLimit = 0;
  EquatorialGridRows(static_cast<int>(ObserverSite.Latitude), decStep, &d0, &lastLimit);
  struct Point {
    bool seen;
    int x, y;
  };
  // Two neighbouring rows are enough: hour lines join row to previous, and the declination circle
  // is drawn along previous.
  std::array<Point, 24> previous{}, row{};
  bool first = true;
  for (int d = d0; d >= lastLimit; d -= decStep) {
    for (int h = 0; h < 24; ++h) {
      int32_t v = 0, u = 0;
      Point& p = row[static_cast<size_t>(h)];
      // Multiplying by 4392265, which is 2 * pi / 24 times 2^24, turns whole hours into the
      // fixed-point angle; 23 hours is 101022095, well within int32_t.
      p.seen = ProjectPoint(lstQ24, h * 4392265, d * kFixUnitsPerDegree, &v, &u) != 0;
      if (p.seen) ChartPlaneToPixel(v, u, &p.x, &p.y);
    }
    if (!first) {
      for (int h = 0; h < 24; ++h) {
        const Point& a = row[static_cast<size_t>(h)];
        const Point& b = previous[static_cast<size_t>(h)];
        // A segment with one end below the horizon is left out, not shortened.
        if (a.seen && b.seen) {
          SetForeColor(h == 0 || h == 12 ? highlightColour : gridColour);
          DrawLine(a.x, a.y, b.x, b.y);
        }
        if (h == labelHour && a.seen) {
          std::snprintf(text, sizeof text, "%d\xB0", d);
          Text(text, a.x + 1, a.y + 1);
        }
      }
      // The circle being drawn belongs to the row above, so its declination is d + decStep: with
      // step 15 the equator is highlighted while d is -15.
      const int circle = d + decStep;
      SetForeColor(circle == 0 ? highlightColour : gridColour);
      for (int h = 0; h < 24; ++h) {
        const Point& a = previous[static_cast<size_t>(h)];
        // The remainder joins 23h back to 0h and closes the circle.
        const Point& b = previous[static_cast<size_t>((h + 1) % 24)];
        if (!a.seen || !b.seen) continue;
        DrawLine(a.x, a.y, b.x, b.y);
        const Point& here = row[static_cast<size_t>(h)];
        if (d == labelRow && here.seen) {
          std::snprintf(text, sizeof text, "%dh", h);
          Text(text, here.x + 1, here.y - 6 * density);
        }
      }
    }
    previous = row;
    first = false;
  }
  ResetClip();
}

// Draws vertical azimuth lines with degrees and compass letters along the top, then horizontal
// altitude lines. Positions follow from scale and centre alone, without the point projection.
void DrawAltAzGrid(int zoom, uint32_t gridColour, uint32_t letterColour, uint32_t labelColour, int32_t scale,
                   int32_t centreX, int32_t centreY, int) {
  if (Preferences.HideGrid != 0) return;
  int width = 0, height = 0;
  GetScreenSize(&width, &height);
  int signX = 1, signY = 1;
  ApplyZoomViewFlip(zoom, &signX, &signY);
  // Signed pixels per degree. The sign starts at 1 here because x is centreX plus a * k, where the
  // chart projection subtracts and so starts at -1.
  const double k = scale * (1.0 / 16777216.0) * 256.0 * signX;
  if (k == 0) return;
  SetForeColor(gridColour);
  SetDrawTextColor(labelColour);
  // The labels keep apart at every zoom: a label ("359\xB0" right of its
  // line) and the next line's compass letter ("NE" left of it) fit between
  // two lines.
  const int font = FontSet(5);
  const int letterWidth = CharsWidth("NE", 2);
  FontSet(0);
  const int labelWidth = CharsWidth("359\xB0", 4);
  FontSet(font);
  const int sx = static_cast<int>(DisplayScaleX);
  const int span = labelWidth + static_cast<int>(2 * DisplayScaleX) + std::max(letterWidth, 11 * sx) + 3 * sx;
  const int step = AzimuthLabelStep(k, span, AltAzGridStep(width, k));
  // The first line is at or just left of the screen's edge: with centreX -100, k 4 and step 10,
  // 2.5 is floored to 2, so the line is 20 degrees at x = -20. The next line keeps the start from
  // going below -60.
  int a0 = static_cast<int>(std::floor(-centreX / k / step)) * step;
  if (a0 < -60) a0 = -60 / step * step;
  const int n = static_cast<int>((width - centreX) / k);
  // For n of 0 or more this is n plus its remainder by 5: 97 gives 99, a little past the right
  // edge.
  const int end = 2 * n - 5 * (n / 5);
  const int labelY = static_cast<int>(21 * DisplayScaleY);
  const int tick = static_cast<int>(static_cast<int>(13 * DisplayScaleY) * DisplayScaleY);
  char text[16];
  HorizonAxis = HorizonAxisRecord{};
  HorizonAxis.step = step;
  for (int a = a0; a <= end; a += step) {
    const int x = static_cast<int>(a * k + centreX);
    std::snprintf(text, sizeof text, "%d\xB0", AzimuthLabelDegrees(a));
    const int lx = x + static_cast<int>(2 * DisplayScaleX);
    Text(text, lx, labelY);
    DrawLine(lx, labelY, lx, labelY + tick);
    int left = lx;
    if (const char* letter = CompassLetter(a)) {
      SetDrawTextColor(letterColour);
      FontSet(5);
      const int dx = static_cast<int>((letter[1] ? 11 : 5) * DisplayScaleX);
      Text(letter, x - dx, labelY);
      left = x - dx;
      SetDrawTextColor(labelColour);
      FontSet(0);
    }
    // Labels beyond kMax are still drawn but not recorded, so the arrays cannot overflow.
    if (HorizonAxis.count < HorizonAxisRecord::kMax) {
      HorizonAxis.left[HorizonAxis.count] = left;
      HorizonAxis.right[HorizonAxis.count] = lx + CharsWidth(text, static_cast<int>(std::strlen(text)));
      ++HorizonAxis.count;
    }
  }
  const double k2 = scale * (1.0 / 16777216.0) * 256.0 * signY;
  const int stepH = AltAzGridStep(height, k2);
  const int minY = static_cast<int>(18 * DisplayScaleY);
  for (int h = 0; h < 90; h += stepH) {
    const int y = static_cast<int>(centreY - h * k2);
    // Lines that would run through the strip of azimuth labels are skipped.
    if (y <= minY) continue;
    DrawLine(0, y, static_cast<int>(240 * DisplayScaleX), y);
    std::snprintf(text, sizeof text, "%d\xB0", h);
    Text(text, 0, y + static_cast<int>(DisplayScaleY));
  }
}

void DrawWrappedLine(int ax, int ay, int bx, int by, int wrap) {
  const int period = std::abs(wrap);
  if (period == 0) {
    DrawLine(ax, ay, bx, by);
    return;
  }
  // The end's copy nearest the start: a segment never spans half a turn.
  int near = bx;
  while (near - ax > period / 2) near -= period;
  while (ax - near > period / 2) near += period;
  DrawLine(ax, ay, near, by);
  if (near != bx) DrawLine(ax + (bx - near), ay, bx, by);
}

namespace {

// Sky place of ecliptic longitude lambda (degrees) on the screen; false below
// the horizon.
bool EclipticPoint(int32_t lstQ24, double lambda, int* x, int* y) {
  const double eps = EclipticObliquityRad();
  const double l = lambda * kChartGridDegToRad;
  // Standard turn from ecliptic to equatorial coordinates, with degrees divided by 15 to give
  // hours. Longitude 90 gives 6h and a declination equal to the obliquity.
  double ra = std::atan2(std::sin(l) * std::cos(eps), std::cos(l)) * kChartGridRadToDeg / 15.0;
  if (ra < 0) ra += 24.0;
  const double dec = std::asin(std::sin(l) * std::sin(eps)) * kChartGridRadToDeg;
  return ProjectToScreen(lstQ24, ra, dec, x, y);
}

// The last point above the horizon between a longitude above it and one
// below it (degrees), by halving.
void HorizonPoint(int32_t lstQ24, double above, double below, int* x, int* y) {
  // Gives x and y a valid place before the halving, provided "above" really is above the horizon.
  // Sixteen halvings narrow a 10 degree chord to about 0.00015 degrees.
  EclipticPoint(lstQ24, above, x, y);
  for (int i = 0; i < 16; ++i) {
    const double mid = 0.5 * (above + below);
    int mx = 0, my = 0;
    if (EclipticPoint(lstQ24, mid, &mx, &my)) {
      above = mid;
      *x = mx;
      *y = my;
    } else {
      below = mid;
    }
  }
}

}  // namespace

// Follows the ecliptic once round in short chords, remembering the last point and whether it was
// seen, and cuts a chord at the horizon when just one end is up.
void DrawEcliptic(float lst, uint32_t colour, int left, int right) {
  const int32_t lstQ24 = static_cast<int32_t>(lst * kChartGridHoursToQ24);
  const int wrap = AzimuthWrap();
  const bool horizon = HorizonView();
  SetForeColor(colour);
  const auto place = [&](double lambda, int* x, int* y) {
    const bool seen = EclipticPoint(lstQ24, lambda, x, y);
    if (seen && horizon) *x = WrapOnce(*x, left, right, wrap);
    return seen;
  };
  const auto line = [&](int ax, int ay, int bx, int by) {
    if (horizon) DrawWrappedLine(ax, ay, bx, by, wrap);
    else DrawLine(ax, ay, bx, by);
  };
  // Chords of about 20 pixels or less follow the curve; 10 degrees at most.
  const double perDegree = std::abs(wrap) / 360.0;
  // At 10 pixels per degree a chord spans 2 degrees, which makes 180 chords. The floor of 1e-6
  // avoids dividing by zero when the scale is 0.
  const double step = std::clamp(20.0 / std::max(perDegree, 1e-6), 0.5, 10.0);
  const int points = static_cast<int>(std::ceil(360.0 / step));
  bool previousSeen = false;
  int px = 0, py = 0;
  double previousLambda = 0;
  // Runs to points inclusive, so the last chord ends at 360 degrees and closes the curve.
  for (int i = 0; i <= points; ++i) {
    const double lambda = 360.0 * i / points;
    int x = 0, y = 0;
    const bool seen = place(lambda, &x, &y);
    if (i > 0 && seen != previousSeen) {
      // The chord that crosses the horizon is drawn to it.
      int hx = 0, hy = 0;
      // The arguments are swapped as needed so that the longitude above the horizon comes first,
      // as HorizonPoint requires.
      HorizonPoint(lstQ24, seen ? lambda : previousLambda, seen ? previousLambda : lambda, &hx, &hy);
      if (horizon) hx = WrapOnce(hx, left, right, wrap);
      if (seen) line(hx, hy, x, y);
      else line(px, py, hx, hy);
    } else if (i > 0 && seen) {
      line(px, py, x, y);
    }
    px = x;
    py = y;
    previousSeen = seen;
    previousLambda = lambda;
  }
}

// Draws lines between default stars and then the names. A shifted drawing skips the lines but
// still projects and writes the names.
void DrawConstellationFigures(float lst, uint32_t namesColour, uint32_t lineColour, int left, int right, int,
                              int, int shifted, int zoom) {
  const int wrap = AzimuthWrap();
  const int density = ChartDensity();
  const bool horizon = HorizonView();
  if (!shifted) {
    OffscreenWindow* target = GetDrawTarget();
    const int n = std::min<int>(ConstellationLines.Count, static_cast<int>(ConstellationLines.Entries.size()));
    for (int i = 0; i < n; ++i) {
      const ConstellationLine& line = ConstellationLines.Entries[static_cast<size_t>(i)];
      // Star numbers come from the line table, so both are checked before they index
      // DefaultStarList.
      if (line.Start < 0 || line.Start >= kDefaultStarCount || line.End < 0 || line.End >= kDefaultStarCount) continue;
      const DefaultStarRecord& a = DefaultStarList[static_cast<size_t>(line.Start)];
      const DefaultStarRecord& b = DefaultStarList[static_cast<size_t>(line.End)];
      // Flag marks a star that could not be projected; a line is dropped if either end has it.
      if (a.Flag || b.Flag) continue;
      int ax = a.X, bx = b.X;
      if (horizon) {
        ax = WrapOnce(ax, left, right, wrap);
        bx = WrapOnce(bx, left, right, wrap);
      }
      if (Preferences.ConstLines != 0) {
        SetForeColor(lineColour);
        if (horizon) DrawWrappedLine(ax, a.Y, bx, b.Y, wrap);
        else DrawLine(ax, a.Y, bx, b.Y);
      }
      if (zoom <= 2) {
        const int bump = density == 1 ? 1 : 0;
        // Drawn after the line, so the stars lie over its ends. Magnitudes are in sixteenths: 40
        // is 2.5 and gives 2, or 3 with the bump at density 1.
        DrawStarSprite(target, zoom, (b.Magnitude16 >> 4) + bump, b.ColourCode, bx, b.Y);
        DrawStarSprite(target, zoom, (a.Magnitude16 >> 4) + bump, a.ColourCode, ax, a.Y);
      }
    }
  }
  if (density == 1 || Preferences.ConstNames == 0) return;
  SetDrawTextColor(namesColour);
  const int previous = FontSet(Preferences.FontSize == 1 ? 4 : 0);
  const int32_t lstQ24 = static_cast<int32_t>(lst * kChartGridHoursToQ24);
  for (int r = 0; r < kConstellationRows; ++r) {
    const ConstellationRow& row = ConstellationTable[r];
    int x = 0, y = 0;
    // LabelRa is in thousandths of an hour and LabelDec in hundredths of a degree: 5500 and -250
    // mean 5.5h and -2.5 degrees.
    if (!ProjectToScreen(lstQ24, row.LabelRa * 0.001, row.LabelDec * 0.01, &x, &y)) continue;
    if (horizon) x = WrapOnce(x, left, right, wrap);
    // Bounded by the field's size, because an abbreviation that fills it has no terminator.
    const int len = static_cast<int>(strnlen(row.Abbreviation, sizeof row.Abbreviation));
    if (Preferences.FontSize == 2) DrawTextAtCurrentFont(row.Abbreviation, len, x, y);
    else DrawTextAt(row.Abbreviation, len, x, y);
  }
  FontSet(previous);
}
