/*
 * Draws the planet form's time strips and the view below them. DrawPlanetFormPage takes its layout
 * from PlanetFormState, paints the bands, samples positions row by row, joins them into traces and
 * then calls DrawStripCursor. That routine saves the pixels under the cursor, draws the line and
 * the configuration, and fills the date and time fields. DrawPlanetMoonsView enters the same
 * routine for a chosen point. Both paths compute their geometry from the same state, so a row
 * stands for the same time in each.
 */
#include "assistants/planet_strip.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "assistants/galilean_phenomena.h"
#include "compute/calendar.h"
#include "ephemeris/civil_time.h"
#include "services/globe.h"
#include "assistants/jupiter_moons.h"
#include "assistants/mars_drawings.h"
#include "assistants/mars_ephemeris.h"
#include "assistants/planet_form_state.h"
#include "assistants/planet_views.h"
#include "assistants/saturn_moons.h"
#include "compute/number_text.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "resources/planet_form_template.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/fonts.h"

PlanetStripCursorRecord PlanetStripCursor;

namespace {
int Scale(double n, double s) { return static_cast<int>(n * s); }

struct Instant {
  int year, month, day, hour, minute;
};

// The traces of one row: up to five x positions, each drawn or not.
struct Traces {
  int count = 0;
  int x[5] = {};
  bool drawn[5] = {};
  uint32_t colour[5] = {};
};

double LocalToJD(const Instant& t) {
  return CivilTimeToJdUt({t.year, t.month, t.day, t.hour, t.minute, 0}, ObserverSite.GmtOffset);
}

// Jupiter's moons are read from index 1 to 4 of the result arrays, the other planets' from index
// 0. Saturn and Mars go through the same routines as DrawConfiguration, but with other mode
// numbers.
Traces TracesAt(const Instant& t, const StripGeometry& g, int width) {
  const PlanetFormStateRecord& st = PlanetFormState;
  const PlanetViewOrientationRecord& o = PlanetViewOrientation;
  const int n = GetScreenDensity();
  Traces tr;
  double X[5] = {}, Y[5] = {};
  int32_t state[5] = {};
  if (st.planet == kPlanetJupiter) {
    GalileanConfigurationAt(LocalToJD(t), X, Y, state, -o.flipX, o.flipY);
    tr.count = 4;
    for (int i = 0; i < 4; ++i) {
      // The offset is truncated before it is subtracted: an X of 5.9 at density 1 and width 240
      // gives 120 - 11 = 109.
      tr.x[i] = width / 2 - static_cast<int>(2.0 * n * X[i + 1]);
      // A moon in eclipse or occultation is marked undrawn, which leaves a gap in its trace.
      tr.drawn[i] = state[i + 1] != kPhenomenonEclipse && state[i + 1] != kPhenomenonOccultation;
      tr.colour[i] = PlanetColorTable.moons[i];
    }
  } else if (st.planet == kPlanetSaturn) {
    DrawSaturnMoons(t.year, t.month, t.day, t.hour, t.minute, 0, g.viewTop, width, st.page == 0 ? 60 : 50, X, Y,
                    state, st.page == 0 ? 0 : 1, PlanetColorTable.moons, o.flipX, o.flipY);
    tr.count = 5;
    for (int i = 0; i < 5; ++i) {
      tr.x[i] = width / 2 + static_cast<int>(X[i]);
      tr.drawn[i] = true;
      tr.colour[i] = PlanetColorTable.moons[i];
    }
  } else if (st.page == 0) {
    DrawMarsSatellites(t.year, t.month, t.day, t.hour, t.minute, 0, g.viewTop, width, 60, X, Y, state, 0,
                       PlanetColorTable.moons, o.flipX, o.flipY);
    tr.count = 2;
    for (int i = 0; i < 2; ++i) {
      tr.x[i] = width / 2 + static_cast<int>(X[i]);
      tr.drawn[i] = state[i] != 0;
      tr.colour[i] = PlanetColorTable.moons[i];
    }
  } else {
    float cm = 0, P = 0, De = 0, d = 0;
    MarsPhysicalEphemeris(t.year, t.month, t.day, t.hour, t.minute, &cm, &P, &De, &d);
    // The two traces mirror each other about the centre and spread as the disc grows. With d = 0.2
    // at density 1, w is 18, so on a width of 240 they stand at 138 and 102.
    const int w = static_cast<int>((d * 90.0f + 0.5f) * static_cast<float>(n));
    tr.count = 2;
    tr.x[0] = width / 2 + w;
    tr.x[1] = width / 2 - w;
    tr.drawn[0] = tr.drawn[1] = true;
    tr.colour[0] = tr.colour[1] = PlanetColorTable.moons[1];
  }
  return tr;
}

// The configuration band below the strip at an instant.
void DrawConfiguration(const Instant& t, const StripGeometry& g, int width) {
  const PlanetFormStateRecord& st = PlanetFormState;
  const PlanetViewOrientationRecord& o = PlanetViewOrientation;
  double X[5] = {}, Y[5] = {};
  int32_t state[5] = {};
  if (st.planet == kPlanetJupiter) {
    DrawGalileanMoons(width, g.viewTop, t.year, t.month, t.day, t.hour, t.minute, o.flipX, o.flipY);
  } else if (st.planet == kPlanetSaturn) {
    DrawSaturnMoons(t.year, t.month, t.day, t.hour, t.minute, 0, g.viewTop, width, g.viewHeight, X, Y, state,
                    st.page == 0 ? 2 : 4, PlanetColorTable.moons, o.flipX, o.flipY);
  } else if (st.page == 0) {
    DrawMarsSatellites(t.year, t.month, t.day, t.hour, t.minute, 0, g.viewTop, width, g.viewHeight, X, Y, state, 2,
                       PlanetColorTable.moons, o.flipX, o.flipY);
  } else {
    float cm = 0, P = 0, De = 0, d = 0;
    MarsPhysicalEphemeris(t.year, t.month, t.day, t.hour, t.minute, &cm, &P, &De, &d);
    // The disc grows with the scale itself, not its whole part (below 1 the
    // disc would vanish); the diameter written beside it stays the planet's.
    DrawPlanetOrientation(0, g.viewTop, width, g.viewHeight, 0, P, De, d, 0, static_cast<float>(DisplayScaleX));
  }
  // Clears any clip left by the view routines, so that later drawing reaches the whole screen.
  ResetClip();
}

// The cursor line at row y and the configuration under it: at the row's own
// time, or at `exact` when given. 0 for a point outside the strip.
int DrawStripCursor(int x, int y, const Instant* exact);

void WriteFields(const Instant& t) {
  char text[32];
  DateToStr(text, t.day, t.month, t.year, sizeof text);
  SetField(kCtlPfDate, text);
  std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
  SetField(kCtlPfTime, text);
}

StripGeometry CurrentGeometry() {
  const PlanetFormStateRecord& st = PlanetFormState;
  return PlanetStripGeometry(st.planet, st.page, st.span, st.width, st.height, DisplayScaleX, DisplayScaleY);
}
}  // namespace

bool IsYearStrip(int planet, int page) {
  return (planet == kPlanetSaturn && page == 1) || (planet == kPlanetMars && page == 3);
}

bool IsStripPage(int planet, int page) {
  return page == 0 || IsYearStrip(planet, page);
}

// On a 240 by 320 screen at scale 1 the top is 24 and the strip is 320 - 86 - 22 - 24 = 188 rows
// high. Span row 1 then gives two bands of 94 rows, and row 3 gives 13 bands of 14, leaving six
// rows without a band. Mars's page 3 gives up 23 more rows to make room for its taller view.
StripGeometry PlanetStripGeometry(int planet, int page, int span, int width, int height, double scaleX,
                                  double scaleY) {
  (void)scaleX;
  StripGeometry g;
  const int top = Scale(24, scaleY);
  const bool size = planet == kPlanetMars && page == 3;
  int stripH = height - Scale(86, scaleY) - Scale(22, scaleY) - top;
  if (size) stripH -= Scale(23, scaleY);
  if (stripH < 1) stripH = 1;
  static const int kDivisors[3] = {1, 2, 4};
  int unit = span >= 0 && span < 3 ? stripH / kDivisors[span] : Scale(1, scaleY) + Scale(13, scaleY);
  // The row and time conversions divide by the unit, so it must not reach 0 on a very small
  // screen.
  if (unit < 1) unit = 1;
  g.strip = {0, top, width, stripH};
  g.unit = unit;
  g.bands = stripH / unit;
  g.viewTop = stripH + top;
  g.viewHeight = Scale(size ? 110 : 86, scaleY);
  g.step = planet == kPlanetMars ? 1 : 2;
  return g;
}

// With a unit of 94, row 47 is 720 minutes, or noon. The product is formed in 64 bits before the
// division.
int StripRowMinutes(int offset, int unit) { return static_cast<int>(int64_t{offset} * 1440 / unit); }
int StripRowDays(int offset, int unit) { return offset * 366 / unit; }
// Rounding down loses time within a row: 725 minutes at unit 94 gives row 47, which converts back
// to 720. This is why the page passes its exact time to the cursor.
int StripMinutesRow(int minutes, int unit) { return static_cast<int>(int64_t{minutes} * unit / 1440); }
int StripDaysRow(int days, int unit) { return static_cast<int>(int64_t{days} * unit / 366); }

// Call this before a page is redrawn. If the record stayed filled, the next DrawStripCursor would
// copy pixels of the old page onto the new one.
void DropStripCursorBand() {
  if (MoonViewCursorBand.bits) DeleteOffscreen(MoonViewCursorBand.bits);
  MoonViewCursorBand = {};
}

void DrawPlanetFormPage() {
  PlanetFormStateRecord& st = PlanetFormState;
  const PlanetFormDateRecord saved = PlanetFormDate;
  const bool year = IsYearStrip(st.planet, st.page);
  const StripGeometry g = CurrentGeometry();
  const int W = st.width;
  st.strip = g.strip;
  st.unit = g.unit;
  st.bands = g.bands;
  // The table must be filled before the first fill below, since the bands, traces and cursor all
  // take their colours from it.
  SetPlanetViewColors();
  const bool night = Preferences.NightMode > 0;

  const Rect strip = g.strip;
  EraseRect(&strip, 0);
  // The cursor saves three rows from its own row down, so on the last strip row it reaches two
  // rows past the strip; the fill covers those too.
  const Rect filled{0, strip.y, W, strip.height + 2};
  const uint32_t oldFore = SetForeColor(PlanetColorTable.stripBackground);
  FillRectangle(&filled, 0);
  // At night stripBackground equals the stripe colour, so the odd bands use black and the central
  // stripe stays visible on them.
  const auto bandColour = [&](int k) {
    return k % 2 == 0 ? PlanetColorTable.lightBand : (night ? 0u : PlanetColorTable.stripBackground);
  };
  for (int k = 0; k < g.bands; ++k) {
    const Rect band{0, strip.y + g.unit * k, W, g.unit};
    SetForeColor(bandColour(k));
    FillRectangle(&band, 0);
  }

  // Year strips start at 1 January and day strips at midnight of the form's date. The sampling
  // loop uses only the year, month and day of this value.
  Instant now{saved.year, year ? 1 : saved.month, year ? 1 : saved.day, saved.hour, saved.minute};
  DrawConfiguration({saved.year, saved.month, saved.day, saved.hour, saved.minute}, g, W);

  static const int kStripe[3] = {4, 6, 10};
  const int stripeW = kStripe[st.planet];
  const Rect stripe{(W - stripeW) / 2, strip.y, stripeW, g.unit * g.bands};
  SetForeColor(PlanetColorTable.stripe);
  FillRectangle(&stripe, 0);
  const int oldFont = GetScreenDensity() > 1 ? FontSet(4) : GetCurrentFont();
  const uint32_t oldText = SetDrawTextColor(PlanetColorTable.text);
  const uint32_t oldBack = SetBackColor(PlanetColorTable.stripBackground);

  Traces previous;
  const int end = g.bands * g.unit;
  for (int r = 0; r < end; r += g.step) {
    // Each sample is counted afresh from the strip's start, so truncated minutes do not add up
    // down the strip. At unit 94 a step of two rows moves on by about 30 minutes.
    Instant t{now.year, now.month, now.day, 0, 0};
    if (year) {
      AddDays(&t.year, &t.month, &t.day, StripRowDays(r, g.unit));
    } else {
      AddMinutes(&t.year, &t.month, &t.day, &t.hour, &t.minute, StripRowMinutes(r, g.unit));
    }
    const Traces tr = TracesAt(t, g, W);
    if (r > 0) {
      for (int i = 0; i < tr.count; ++i) {
        // A segment needs both of its ends visible, so no line crosses the time a moon is hidden.
        if (!tr.drawn[i] || !previous.drawn[i]) continue;
        SetForeColor(tr.colour[i]);
        DrawLine(previous.x[i], strip.y + r - g.step, tr.x[i], strip.y + r);
      }
    }
    previous = tr;
    const int p = r - g.step;
    // A two-row step can miss the first row of a band, so either of its first two rows will do:
    // with unit 47, row 48 labels band 1. On the first pass p is negative, which also passes the
    // test and labels band 0. Labels come after the traces of their row and so lie over them.
    if (p % g.unit < 2) {
      char label[16];
      if (year) {
        std::snprintf(label, sizeof label, "%04d", t.year);
      } else {
        DateToStr(label, t.day, t.month, t.year, sizeof label);
        // Only the first five characters of the date are kept.
        label[5] = '\0';
      }
      const int band = p / g.unit;
      // The text background follows the band, so the label leaves no box of another colour.
      SetBackColor(bandColour(band));
      DrawTextAt(label, static_cast<int>(std::strlen(label)), 1, strip.y + g.unit * band);
    }
  }
  FontSet(oldFont);
  SetDrawTextColor(oldText);
  SetBackColor(oldBack);
  SetForeColor(oldFore);
  PlanetFormDate = saved;

  int y = strip.y;
  if (year) {
    // 1 March of a common year is 59 days after 1 January, which at unit 94 is row 15. A date
    // within its year, like a time within its day, falls in the first band.
    const int days = static_cast<int>(DateToJD(saved.year, saved.month, saved.day) - DateToJD(saved.year, 1, 1));
    y += StripDaysRow(days, g.unit);
  } else {
    y += StripMinutesRow(saved.hour * 60 + saved.minute, g.unit);
  }
  PlanetStripCursor.y = y;
  // The cursor lies on the band's row nearest the date, but the view and the
  // fields show the form's date itself: a page drawn changes no date.
  const Instant exact{saved.year, saved.month, saved.day, saved.hour, saved.minute};
  DrawStripCursor(W / 2, y, &exact);
}

// With no exact time the row decides: the result goes to the view and the fields, while
// PlanetFormDate is not assigned here.
int DrawPlanetMoonsView(int x, int y) { return DrawStripCursor(x, y, nullptr); }

namespace {

int DrawStripCursor(int x, int y, const Instant* exact) {
  const PlanetFormStateRecord& st = PlanetFormState;
  const StripGeometry g = CurrentGeometry();
  const Rect& s = g.strip;
  // The right and bottom edges lie outside. Past this test the row offset is never negative, as
  // the divisions below expect.
  if (x < s.x || x >= s.x + s.width || y < s.y || y >= s.y + s.height) return 0;
  const int W = st.width;
  // The old band goes back before the new one is saved; otherwise the old line could be saved with
  // the pixels and reappear on the next move.
  if (MoonViewCursorBand.bits && MoonViewCursorBand.y != 0) {
    RestoreBits(MoonViewCursorBand.bits, MoonViewCursorBand.x, MoonViewCursorBand.y);
    MoonViewCursorBand = {};
  }
  const Rect band{0, y, W, 3};
  MoonViewCursorBand.bits = SaveBits(&band);
  MoonViewCursorBand.x = 0;
  MoonViewCursorBand.y = y;
  // Without saved pixels the line and the configuration are still drawn, and the empty record
  // makes the next move skip the restore.
  if (!MoonViewCursorBand.bits) {
    MoonViewCursorBand = {};
    ShowInfo("Not enough memory to draw this view.", "");
  }
  // The inner ends leave a gap around the central stripe. For Jupiter on a width of 240 the line
  // runs from 80 to 115 and from 124 to 160.
  static const int kInner[3][2] = {{5, 4}, {8, 6}, {12, 10}};
  static const int kOuter[3] = {40, 80, 80};
  const uint32_t oldFore = SetForeColor(PlanetColorTable.cursorRed);
  const int c = W / 2;
  DrawLine(c - kOuter[st.planet], y, c - kInner[st.planet][0], y);
  DrawLine(c + kInner[st.planet][1], y, c + kOuter[st.planet], y);
  SetForeColor(oldFore);

  const PlanetFormDateRecord& d = PlanetFormDate;
  Instant t{d.year, d.month, d.day, 0, 0};
  const int offset = y - s.y;
  if (exact) {
    t = *exact;
  } else if (IsYearStrip(st.planet, st.page)) {
    // 366 days a band from the year's first day, as the traces are drawn.
    t.month = 1;
    t.day = 1;
    AddDays(&t.year, &t.month, &t.day, StripRowDays(offset, g.unit));
  } else {
    // Whole days are split off first, so the minutes stay below 1440. At unit 94, row 141 is one
    // day and 47 rows, which is noon of the second day.
    const int days = offset / g.unit;
    AddDays(&t.year, &t.month, &t.day, days);
    AddMinutes(&t.year, &t.month, &t.day, &t.hour, &t.minute, StripRowMinutes(offset - g.unit * days, g.unit));
  }
  DrawConfiguration(t, g, W);
  WriteFields(t);
  return 1;
}

}  // namespace
