/*
 * Draws two pages of the comet form from the shared OrbitFormState. The Ephemeris page first
 * computes every line, then measures the texts to place the columns, and last paints striped rows,
 * with rise and set bars on wide screens. The Sky View steps a local copy of the date through the
 * track, storing each computable place as a selection entry, and passes the list through
 * transformation and filtering to the star field. Both pages reload the record into the state,
 * stop if it cannot be read, and advance by the same step from OrbitStepDays.
 */
#include "skyevents/orbit_pages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "services/planet_labels.h"
#include "catalog/catalog_files.h"
#include "catalog/comet_position.h"
#include "catalog/constellations.h"
#include "catalog/limiting_magnitudes.h"
#include "catalog/rise_set_bar.h"
#include "skyview/projection_engine.h"
#include "skyview/star_field.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "ephemeris/rise_set.h"
#include "platform/color.h"
#include "records/preferences.h"
#include "resources/orbit_template.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "skyevents/orbit_form_state.h"
#include "skyevents/orbit_rows.h"

namespace {

int OrbitPagesSx(double v) { return static_cast<int>(v * DisplayScaleX); }
int OrbitPagesSy(double v) { return static_cast<int>(v * DisplayScaleY); }

int Width(const char* text) { return CharsWidth(text, static_cast<int>(std::strlen(text))); }

// Measures in the font selected at the time, so the drawing font must already be set or the right
// edge will not line up.
void DrawRight(const char* text, int right, int y) {
  DrawTextAt(text, static_cast<int>(std::strlen(text)), right - Width(text), y);
}

constexpr double kOrbitPagesDegPerRad = 57.29577951308232;

constexpr int kEphemerisColumns = 6;
constexpr const char* kEphemerisHeadings[kEphemerisColumns] = {"Ra", "Dec", "Mag", "Elon", "Cnst", "Dist"};

std::array<const char*, kEphemerisColumns> ColumnTexts(const OrbitRowText& t) {
  return {t.ra, t.dec, t.mag, t.elon, t.cnst, t.dist};
}

// A heading's width in the headings' bold font.
int HeadingWidth(const char* text) {
  // FontSet hands back the previous font, which is restored so that the values measured next still
  // use the caller's font.
  const int font = FontSet(1);
  const int width = Width(text);
  FontSet(font);
  return width;
}

// Where the Ephemeris page's columns end: the dates from x = 1, then each
// value column's right edge (values and headings end there).
struct EphemerisColumns {
  int dateEdge = 0;
  std::array<int, kEphemerisColumns> right{};
};

// Each column as wide as the widest of its heading and the values shown, a
// blank at least between two; a table to fill `width` shares what is left
// between its gaps, one followed by a bar (width 0) has two blanks.
EphemerisColumns LayOutEphemeris(const std::vector<OrbitEphemerisLine>& lines, int width) {
  // This sample text is the least width of the date column, so the layout also works for an empty
  // list of lines.
  int dateWidth = Width("00/00/00");
  std::array<int, kEphemerisColumns> widths{};
  for (int c = 0; c < kEphemerisColumns; ++c) widths[c] = HeadingWidth(kEphemerisHeadings[c]);
  for (const OrbitEphemerisLine& l : lines) {
    dateWidth = std::max(dateWidth, Width(l.text.date));
    const std::array<const char*, kEphemerisColumns> values = ColumnTexts(l.text);
    for (int c = 0; c < kEphemerisColumns; ++c) widths[c] = std::max(widths[c], Width(values[c]));
  }
  EphemerisColumns out;
  out.dateEdge = 1 + dateWidth;
  int used = out.dateEdge;
  for (int w : widths) used += w;
  const int blank = Width(" ");
  // With 238 pixels, 150 of them used, and a blank of 3, the gap is 88 / 6 = 14. When the texts
  // nearly fill the width the division falls below a blank, and the blank wins even if the table
  // then runs past the width.
  const int gap = width > 0 ? std::max(blank, (width - used) / kEphemerisColumns) : 2 * blank;
  int edge = out.dateEdge;
  // The edge accumulates from left to right, so each right edge is the previous one plus the gap
  // plus the column's own width.
  for (int c = 0; c < kEphemerisColumns; ++c) out.right[c] = edge += gap + widths[c];
  return out;
}

}  // namespace

// Each piece is scaled and truncated separately, as the drawing code does. At scale 1.33, 21 and
// 24 give 27 + 31 = 58, while 45 in one go would give 59, so merging the terms would shift the
// rows against the heading band.
OrbitTableLayout OrbitEphemerisLayout(int screenHeight, double scaleY) {
  const auto s = [scaleY](double v) { return static_cast<int>(v * scaleY); };
  OrbitTableLayout t{};
  t.pitch = s(13) + s(2);
  t.top = s(21) + s(24) + s(13);
  const int used = s(21) + s(24) + s(22) + s(13);
  // At scale 1 and height 320 the pitch is 15, the top 58 and 80 pixels are used, which leaves 240
  // / 15 = 16 rows. A scale too small for a one-pixel pitch, or a screen too low, gives 0 rows
  // instead of a bad division.
  t.rows = t.pitch > 0 && screenHeight > used ? (screenHeight - used) / t.pitch : 0;
  return t;
}

std::vector<OrbitEphemerisLine> OrbitEphemerisLines(const CometRecord& record, int year, int month, int day, int hour,
                                                    int minute, int gmtOffset, int stepDays, int count) {
  std::vector<OrbitEphemerisLine> lines;
  // A negative count would turn into a huge unsigned size here, so it reserves nothing and the
  // loop does not run.
  lines.reserve(count > 0 ? count : 0);
  for (int r = 0; r < count; ++r) {
    OrbitEphemerisLine l{year, month, day, {}, {}};
    // The clock time stays the same for every row, and the equinox is the row's own year, so it
    // changes when the table crosses a new year.
    l.row = OrbitRowAt(record, DateTimeToJD(year, month, day, hour, minute, 0, gmtOffset), year);
    l.text = OrbitRowTexts(l.row, year, month, day);
    lines.push_back(l);
    // Moves the by-value parameters on only after the line is stored; the caller's date is
    // untouched.
    AddDays(&year, &month, &day, stepDays);
  }
  return lines;
}

void OrbitDrawEphemeris() {
  OrbitFormStateRecord& s = OrbitFormState;
  char text[64];
  std::snprintf(text, sizeof text, "%02d:%02d", s.hour, s.minute);
  SetField(kCtlOrbitTime, text);

  // Night mode stays within red: even rows use half the current red level and odd rows are black.
  const bool night = Preferences.NightMode != kNightOff;
  uint32_t textColour, even, odd;
  if (night) {
    const int level = GetNightRedLevel();
    textColour = GetForeColor();
    even = plat::Rgb(level / 2, 0, 0);
    odd = plat::Rgb(0, 0, 0);
  } else {
    textColour = plat::Rgb(230, 230, 60);
    even = plat::Rgb(41, 41, 140);
    odd = plat::Rgb(21, 21, 120);
  }
  const int W = s.screenWidth;
  const Rect band{0, OrbitPagesSy(21) + OrbitPagesSy(24), W, OrbitPagesSy(13)};
  // Cleared before the record is read, so headings of an earlier drawing do not remain when there
  // is no comet.
  EraseRect(&band, 0);
  const OrbitTableLayout layout = OrbitEphemerisLayout(s.screenHeight, DisplayScaleY);

  if (OrbitCometIndex < 0 || !GetCometRecord(OrbitCometIndex, &s.record)) return;
  const CometRecord record = s.record;

  // The value font has to be chosen before LayOutEphemeris, which measures with whatever font is
  // current.
  const int oldFont = FontSet(4);
  const uint32_t oldText = SetDrawTextColor(textColour);
  const uint32_t oldBack = SetBackColor(even);
  const uint32_t oldFore = SetForeColor(even);
  // Bars need a screen wider than 240 scaled units. The layout then gets width 0, which packs the
  // columns to the left and frees the rest of the row.
  const bool bars = W > OrbitPagesSx(240);
  const std::vector<OrbitEphemerisLine> lines = OrbitEphemerisLines(
      record, s.year, s.month, s.day, s.hour, s.minute, ObserverSite.GmtOffset, OrbitStepDays[s.stepIndex], layout.rows);
  const EphemerisColumns columns = LayOutEphemeris(lines, bars ? 0 : W - OrbitPagesSx(2));
  // Each heading ends where its column's values end.
  const int density = std::max(1, GetScreenDensity());
  const auto heading = [density](const char* name, int right, int y) {
    const int w = HeadingWidth(name);
    DrawHighlightedLabel(name, right - w + w / density, y);
  };
  heading("Date", columns.dateEdge, band.y);
  for (int c = 0; c < kEphemerisColumns; ++c) heading(kEphemerisHeadings[c], columns.right[c], band.y);
  for (int r = 0; r < layout.rows; ++r) {
    // The lines were made with layout.rows as their count, so this index always exists.
    const OrbitRow& row = lines[r].row;
    const OrbitRowText& t = lines[r].text;
    const int top = layout.top + r * layout.pitch;
    const uint32_t colour = r % 2 == 0 ? even : odd;
    const Rect area{0, top, W, layout.pitch};
    // The stripe is filled with the foreground colour and the text drawn on the background colour,
    // so both are set to the row's colour.
    SetForeColor(colour);
    FillRectangle(&area, 0);
    SetBackColor(colour);
    SetDrawTextColor(textColour);

    DrawTextAt(t.date, static_cast<int>(std::strlen(t.date)), 1, top);
    const std::array<const char*, kEphemerisColumns> values = ColumnTexts(t);
    for (int c = 0; c < kEphemerisColumns; ++c) DrawRight(values[c], columns.right[c], top);
    const int edge = columns.right[kEphemerisColumns - 1] + Width(" ");
    // A row without a computed place has no coordinates to find rising and setting from, so it
    // gets no bar.
    if (bars && row.valid) {
      double rise = 0, transit = 0, set = 0;
      DayCourse course = DayCourse::kCrosses;
      ObjectRiseSet(s.year, s.month, s.day, ObserverSite.Latitude, ObserverSite.Longitude, ObserverSite.GmtOffset,
                    ObserverSite.Elevation, GetHorizonAltitude(), row.raHours, row.decDeg, &rise, &transit, &set,
                    &course);
      // The time is passed as decimal hours, 18:30 as 18.5. The bar begins one blank after the
      // last column and ends 5 scaled units before the screen edge.
      DrawRiseSetBar(edge, top, W - OrbitPagesSx(5) - edge, static_cast<int>(DisplayScaleX) + OrbitPagesSy(13),
                     static_cast<float>(s.hour + s.minute / 60.0), static_cast<float>(rise),
                     static_cast<float>(transit), static_cast<float>(set), course);
      SetBackColor(colour);
      // The next row is measured and drawn in font 4, so it is selected again after the bar.
      FontSet(4);
    }
  }
  SetForeColor(oldFore);
  SetBackColor(oldBack);
  SetDrawTextColor(oldText);
  FontSet(oldFont);
}

void OrbitDrawSkyView(int32_t index) {
  OrbitFormStateRecord& s = OrbitFormState;
  if (index < 0 || !GetCometRecord(index, &s.record)) return;
  const CometRecord record = s.record;
  // Sized once and reused by later drawings. Entries from trackCount on may be left from an
  // earlier track, so the calls below get trackCount and not the vector's size.
  if (s.track.size() != kOrbitTrackPoints) s.track.assign(kOrbitTrackPoints, SelectionEntry{});
  // Points that cannot be computed (damaged elements) are left out: the
  // view never shows a place the orbit does not give.
  int y = s.year, mo = s.month, d = s.day;
  s.trackCount = 0;
  for (int i = 0; i < kOrbitTrackPoints; ++i) {
    // Track points are for 0h local time, unlike the Ephemeris rows, which use the form's hour and
    // minute.
    const double jd = DateTimeToJD(y, mo, d, 0, 0, 0, ObserverSite.GmtOffset);
    CometRecord copy = record;
    CometPlace place;
    if (ComputeCometPlace(&copy, jd, y, &place)) {
      // Good points are packed together, so after a failure an entry's index is lower than its
      // step number.
      SelectionEntry& e = s.track[s.trackCount++];
      char name[16];
      DateToStr(name, d, mo, y, sizeof name);
      e.SetName(name);
      e.SetObjectNumber(index);
      e.SetRecordIndex(11);
      e.SetCatalogCode(12);
      e.SetTypeIndex(static_cast<int16_t>(record.Type));
      e.SetConstellation(static_cast<int16_t>(FindConstellation(place.raHours, place.decDeg, jd)));
      e.SetPosition(place.raHours, place.decDeg);
      e.SetFrame(kFrameOfDate);
      e.SetListCode(12);
      e.SetMagnitude10(0);
    }
    // Runs for failed points as well, so the remaining ones keep their dates. With a 7-day step
    // the last point is 98 days after the first.
    AddDays(&y, &mo, &d, OrbitStepDays[s.stepIndex]);
  }
  // On a 240 by 320 screen at scale 1 the area starts at y = 45 and is 320 - 22 - 45 = 253 high.
  s.sky = {0, OrbitPagesSy(21) + OrbitPagesSy(24), s.screenWidth, s.screenHeight - OrbitPagesSy(22) - (OrbitPagesSy(21) + OrbitPagesSy(24))};
  // A centre of 0, 0 means none is chosen yet. Once computed it stays in the state, so later
  // drawings keep the view until it is set back to 0, 0.
  if (s.skyCentre[0] == 0 && s.skyCentre[1] == 0 && s.trackCount > 0) {
    // A full track is centred on its seventh point, a shorter one on its middle entry: 9 points
    // give index 4.
    const SelectionEntry& mid = s.track[s.trackCount == kOrbitTrackPoints ? 6 : s.trackCount / 2];
    const double fix = 16777216.0;
    int32_t c1 = 0, c2 = 0, c3 = 0;
    // Hours and degrees become radians with 24 fraction bits; 6 hours is 1.5708, stored as about
    // 26.35 million.
    RaDecToVector(static_cast<FixAngle>(mid.Ra() * fix * M_PI / 12.0),
                  static_cast<FixAngle>(mid.Dec() * fix * M_PI / 180.0), &c1, &c2, &c3, mid.PlaceOfDate());
    const double q = 1.0 / fix;
    s.skyCentre[0] = static_cast<float>(std::atan2(c1 * q, c2 * q) * kOrbitPagesDegPerRad);
    // Fixed-point rounding can push c3 slightly past 1, where asin would return NaN, so the value
    // is clamped first.
    s.skyCentre[1] = static_cast<float>(std::asin(std::fmax(-1.0, std::fmin(1.0, c3 * q))) * kOrbitPagesDegPerRad);
  }
  TransformObjectArray(s.track.data(), s.trackCount);
  if (Preferences.CardCatalog != 0) OpenStarFile(s.skyZoom);
  UpdateLimitingMagnitudes();
  FilterSelectionList(0, s.track.data(), s.trackCount);
  DrawStarField(s.track.data(), s.trackCount, s.sky, s.surface, s.skyZoom, s.skyCentre[0], s.skyCentre[1], 1);
  s.centreX = s.sky.x + s.sky.width / 2;
  s.centreY = s.sky.y + s.sky.height / 2;
}
