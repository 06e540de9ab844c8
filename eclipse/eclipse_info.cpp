/*
 * Draws the figures of one eclipse in two places: the full Info view and the summary under the
 * list. Small formatters turn angles, durations, contact hours and ET-UT into text for both.
 * EclipseInfoView works on the selected record and the form's shared state and circumstances,
 * fills in the local contacts when they are missing, then moves down the screen row by row and
 * ends with a small map. DrawSolarEclipseInfo takes a list row instead and marks a place on a
 * world map, which it reads or writes through its latitude and longitude pointers depending on the
 * kind of eclipse.
 */
#include "eclipse/eclipse_info.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "compute/angle_format.h"
#include "compute/angles.h"
#include "compute/calendar.h"
#include "ephemeris/delta_t.h"
#include "eclipse/eclipse_engine.h"
#include "eclipse/eclipse_local.h"
#include "eclipse/eclipse_map.h"
#include "eclipse/eclipse_state.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/compat.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"

namespace {

void Text(const char* text, int x, int y) { DrawChars(text, static_cast<int>(std::strlen(text)), x, y); }
void TextAt(const char* text, int x, int y) { DrawTextAt(text, static_cast<int>(std::strlen(text)), x, y); }
int Tr(double v) { return EclipseTruncToInt(v); }

// An angle's magnitude in the tenths-of-minute format and its hemisphere.
void PlaceText(char* out, size_t size, double value, char positive, char negative) {
  // DMSToStr takes its format from the global preference, so the user's choice is swapped out for
  // this one call and put back straight after it.
  const int format = Preferences.DecFormat;
  Preferences.DecFormat = kAngleTextTenthsOfMinute;
  char angle[32];
  DMSToStr(angle, std::fabs(value), sizeof angle);
  Preferences.DecFormat = format;
  // The sign is carried by the letter alone, hence the fabs above; zero takes the positive letter.
  std::snprintf(out, size, "%s %c", angle, value >= 0 ? positive : negative);
}

}  // namespace

// Takes whole seconds. From one hour on the seconds are dropped, not rounded: 3599 gives "59m59s",
// 3725 gives "01h02m".
void SummaryDurationText(char* out, size_t size, int d) {
  if (d < 3600)
    std::snprintf(out, size, "%02dm%02ds", d / 60, d % 60);
  else
    std::snprintf(out, size, "%02dh%02dm", d / 3600, (d % 3600) / 60);
}

// Brings an hour angle of 0..360 to -180..180, positive west: 270 becomes -90, which is 90 east,
// while exactly 180 stays as it is.
double SubLunarLongitude(double gha) { return gha > 180.0 ? gha - 360.0 : gha; }

void DegreesAndTenths(char* out, size_t size, double degrees) {
  // Rounding comes before the split so that a carry reaches the whole degrees: 9.96 makes 100
  // tenths and prints "10.0". The sign depends on the rounded value too, so -0.04 prints "0.0"
  // without a minus.
  const double tenths = std::floor(std::fabs(degrees) * 10.0 + 0.5);
  std::snprintf(out, size, "%s%d.%d", degrees < 0 && tenths > 0 ? "-" : "", static_cast<int>(tenths / 10),
                static_cast<int>(std::fmod(tenths, 10.0)));
}

// Both values are signed degrees, north and west positive, so a negative longitude is shown with
// E.
void SetEclipseLocationFields(double longitude, double latitude) {
  char text[48];
  PlaceText(text, sizeof text, latitude, 'N', 'S');
  SetField(kCtlEclipseLatitude, text);
  PlaceText(text, sizeof text, longitude, 'W', 'E');
  SetField(kCtlEclipseLongitude, text);
}

// Returns true only when the time falls on another day than the record's date, even if `dated`
// forced the date into the text. A caller can therefore probe with false first and use the result
// to decide how to print a pair of times.
bool EclipseContactText(char* out, size_t size, const EclipseRecord& r, double hours, bool dated) {
  if (!EclipseTimeGiven(hours)) {
    std::snprintf(out, size, "%s", "--:--:--");
    return false;
  }
  int year, month, day;
  double ofDay;
  // Hours count from 0 h of the record's date and may run outside the day: 25.5 is 01:30 on the
  // next day, with a nonzero shift.
  const int shift = EclipseTimeOnItsDay(r.year, r.month, r.day, hours, &year, &month, &day, &ofDay);
  char time[24];
  HMSToStr(time, ofDay, sizeof time);
  if (shift == 0 && !dated) {
    std::snprintf(out, size, "%s", time);
    return false;
  }
  std::snprintf(out, size, "%02d/%02d %s", month, day, time);
  return shift != 0;
}

void DeltaTText(char* out, size_t size, double deltaT) {
  // Rounded once to whole milliseconds and then split, so the fraction carries into the seconds:
  // 63.9996 gives 64000 ms and prints 64.000.
  const long ms = std::lround(std::fabs(deltaT) * 1000.0);
  std::snprintf(out, size, "(ET-UT=%s%ld.%03lds)", deltaT < 0 ? "-" : "", ms / 1000, ms % 1000);
}

// Without a selected record nothing is drawn. `c` refers to the shared circumstances, so whatever
// is changed through it outlives this call unless it is put back.
void EclipseInfoView() {
  const EclipseRecord* r = EclipseSelectedRecord();
  EclipseFormStateRecord& s = EclipseFormState;
  EclipseCircumstances& c = EclipseFormCircumstances;
  if (!r) return;
  const double sX = DisplayScaleX, sY = DisplayScaleY;
  const int W = s.screenWidth, H = s.screenHeight;
  const int P = ScaledY(2) - Tr(-13.0 * sY);
  const int x0 = Tr(sX);
  const double deltaT = DeltaT(r->year, r->month, r->day);
  // At scale 1 the area starts at 68 and is H - 90 high, so it ends 22 pixels above the bottom and
  // leaves the button row alone.
  Rect area{0, -2 * Tr(-22.0 * sY) - Tr(-24.0 * sY), W, 3 * Tr(-22.0 * sY) - ScaledY(24) + H};
  SetDrawTextColor(GetForeColor());
  SetBackColor(GetBackColor());
  EraseRect(&area, 0);
  char text[96];
  DeltaTText(text, sizeof text, deltaT);
  TextAt(text, ScaledX(120), ScaledY(3) - Tr(-24.0 * sY));
  {
    // The instant may lie on the UT day before or after the eclipse's date
    // (hours below 0 or from 24): the field shows its time of day.
    int y, mo, d;
    double ofDay;
    EclipseTimeOnItsDay(r->year, r->month, r->day, s.hour + s.minute / 60.0 + s.second / 3600.0, &y, &mo, &d, &ofDay);
    // The half second guards against a sum of fractions landing just under a whole second:
    // 13:30:30 may come back as 48629.9999 s, which plain truncation would show as 13:30:29.
    const int seconds = static_cast<int>(ofDay * 3600.0 + 0.5);
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    SetField(kCtlEclipseTime, text);
  }
  SetEclipseLocationFields(c.placeLongitude, c.placeLatitude);
  // Contacts already present are kept; they are computed here only when the partial phase has no
  // start time.
  if (!EclipseTimeGiven(c.partialBegins))
    EclipseGreatestLocal(&c, r->year, r->month, r->day, r->hour, r->minute, c.latitude, c.longitude);

  // Row of the "Umbra transit" line. It stays 4 when there is no central phase; otherwise the
  // block below moves it to 12 on a narrow screen or 11 on a wider one.
  int n = 4;
  if (EclipseTimeGiven(c.centralBegins)) {
    FontSet(1);
    char alt[16], az[16];
    DegreesAndTenths(alt, sizeof alt, c.altitude);
    DegreesAndTenths(az, sizeof az, c.azimuth);
    std::snprintf(text, sizeof text, "Alt %s\xB0  Azimuth %s\xB0", alt, az);
    Text(text, x0, 4 * P);
    std::snprintf(text, sizeof text, "%02dm%02ds on center %dkm/h", Tr(c.centralDuration) / 60,
                  Tr(c.centralDuration + 0.5) % 60, c.speed);
    Text(text, x0, 5 * P);
    FontSet(2);
    const int perLine = W <= ScaledX(240) ? 3 : 4;
    const int step = -Tr(-76.0 * sX);
    int line = 6, column = 0;
    // A zero duration ends the table, so entries after it are not shown even if they are filled.
    for (int i = 0; i < 9 && c.outlineDuration[i] != 0; ++i) {
      std::snprintf(text, sizeof text, " %ds (%dkm, %ds)", c.outlineDuration[i], c.outlineOffset[i],
                    c.outlineShift[i]);
      TextAt(text, x0 + column * step, line * P);
      if (++column == perLine) column = 0, ++line;
    }
    FontSet(1);
    const int h = W <= ScaledX(240) ? 9 : 8;
    Text("Ellipse umbra", x0, h * P);
    if (GetScreenDensity() > 1) FontSet(4);
    std::snprintf(text, sizeof text, "  %c: %d\xB0", static_cast<char>(223), c.trackDirection);
    Text(text, x0, (h + 1) * P);
    std::snprintf(text, sizeof text, "  a: %dkm (%d\xB0)", c.semiMajorAxis, c.majorAxisDirection);
    Text(text, ScaledX(51), (h + 1) * P);
    std::snprintf(text, sizeof text, "  b: %dkm", c.shadowRadius);
    Text(text, ScaledX(141), (h + 1) * P);
    std::snprintf(text, sizeof text, "  L: %dkm", c.pathWidth);
    Text(text, x0, (h + 2) * P);
    std::snprintf(text, sizeof text, "  half Diam: %dkm", c.northHalfExtent);
    Text(text, ScaledX(51), (h + 2) * P);
    FontSet(1);
    n = h + 3;
  }
  Text("Umbra transit", 1, n * P);
  FontSet(4);
  const double m = c.magnitude;
  const int whole = Tr(m), thousandths = Tr((m - Tr(m)) * 1000.0 + 0.5);
  // A magnitude of exactly 1 still takes the percentage form.
  if (m > 1.0)
    std::snprintf(text, sizeof text, "(Total Eclipse m=%d.%03d)", whole, thousandths);
  else
    std::snprintf(text, sizeof text, "(Eclipse at %d%%, m=%d.%03d)", c.obscuration, whole, thousandths);
  Text(text, ScaledX(95), n * P);
  // A phase with a time on the UT day before or after the eclipse's date
  // shows both its times with their dates, the end on the line below.
  int row = n + 1;
  const auto phase = [&](const char* label, double begins, double ends) {
    char from[48], to[48];
    // This first pass only finds out whether either end needs a date. The second call may be
    // skipped, leaving `to` unset, which is harmless because both texts are written again below.
    const bool dated = EclipseContactText(from, sizeof from, *r, begins) ||
                       EclipseContactText(to, sizeof to, *r, ends);
    EclipseContactText(from, sizeof from, *r, begins, dated);
    EclipseContactText(to, sizeof to, *r, ends, dated);
    Text(label, x0, row * P);
    Text(from, ScaledX(86), row * P);
    if (dated) {
      // The row is advanced inside this call, before the end time is drawn, so "to" and the time
      // share the lower line. A dated phase thus uses two rows.
      Text("to", ScaledX(86) - CharsWidth("to ", 3), ++row * P);
      Text(to, ScaledX(86), row * P);
    } else {
      Text(to, ScaledX(146), row * P);
    }
    ++row;
  };
  // The contacts are UT; the Sun's altitude at the first and the last says
  // whether the place sees any of it.
  if (EclipseTimeGiven(c.partialBegins)) phase("  Partial UT", c.partialBegins, c.partialEnds);
  if (EclipseTimeGiven(c.centralBegins)) {
    // The row is still n + 1 only if no partial phase was printed.
    if (row == n + 1) ++row;  // the central phase keeps its line
    phase(EclipseTruncToInt(r->type) == 4 ? "  Total UT" : "  Annular UT", c.centralBegins, c.centralEnds);
  }
  if (EclipseTimeGiven(c.partialBegins) && EclipseTimeGiven(c.partialEnds)) {
    const EclipseSunSeen seen = EclipseSunSeenFrom(r->year, r->month, r->day, c.partialBegins, c.partialEnds,
                                                   c.placeLatitude, c.placeLongitude);
    char from[16], to[16];
    DegreesAndTenths(from, sizeof from, seen.atBegin);
    DegreesAndTenths(to, sizeof to, seen.atEnd);
    Text("  Sun alt", x0, row * P);
    std::snprintf(text, sizeof text, "%s\xB0", from);
    Text(text, ScaledX(86), row * P);
    std::snprintf(text, sizeof text, "%s\xB0", to);
    Text(text, ScaledX(146), row * P);
    ++row;
    if (!seen.visible) Text("  Not visible from here: the Sun is down", x0, row++ * P);
  }
  s.recentre = -1;
  // The small map ends above the bottom-row buttons.
  Rect button{};
  GetObjectBounds(EclipseFormDialog(), kCtlEclipseBack, &button);
  // A zero height means no button bounds were obtained, and the fixed bottom margin is used alone.
  const int mapBottom = button.height > 0 ? std::min(button.y - 1, H - ScaledY(22)) : H - ScaledY(22);
  Rect small{0, ScaledX(224), W, mapBottom - ScaledX(224)};
  // The axis point drawn on the small map is the place's, so that a place
  // off the path shows where the Moon's shadow is at the time of interest.
  if (!EclipseSelectedHasNoCentralLine()) {
    // EclipseMapView is given no circumstances, so the shared ones are set to the time of interest
    // while it draws. They are restored afterwards, because the figures above and later redraws
    // rely on the original values.
    EclipseCircumstances keep = c;
    if (EclipseCircumstancesAt(&c, r->year, r->month, r->day, s.hour, s.minute, s.second)) {
      c.placeLatitude = keep.placeLatitude;
      c.placeLongitude = keep.placeLongitude;
    }
    if (small.height > 0) EclipseMapView(0, &small);
    c = keep;
  } else if (small.height > 0) {
    EclipseMapView(0, &small);
  }
  s.recentre = -1;
  FontSet(0);
}

// For kind 0 the place is an output, overwritten with the point beneath the Moon; for a solar
// eclipse it is an input and must be set beforehand. A row outside the list, or an eclipse without
// a central line, leaves it untouched.
void DrawSolarEclipseInfo(const EclipseList* list, int row, double* latitude, double* longitude, int W, int H) {
  if (!list || row < 0 || row >= list->count) return;
  const double sX = DisplayScaleX, sY = DisplayScaleY;
  const int x0 = Tr(sX);
  Rect listBox{0, 0, 0, 0};
  GetObjectBounds(EclipseFormDialog(), kCtlEclipseList, &listBox);
  const int yl = listBox.y + listBox.height;
  Rect band{0, yl, W, H - yl - ScaledY(22)};
  SetDrawTextColor(GetForeColor());
  SetBackColor(GetBackColor());
  if (band.height > 0) EraseRect(&band, 0);
  const EclipseRecord& r = list->records[row];
  char text[96];
  const bool solar = r.kind == 1;
  const bool noLine = (solar && EclipseTruncToInt(r.type) == 2) || (r.kind != 0 && r.kind != 1) ||
                      (solar && EclipseSelectedHasNoCentralLine());
  const int sep = r.separation < 0 ? 0 : r.separation;
  if (noLine) {
    // The separation is split by 60, so 1935 reads 32'15; negative values were raised to 0 above.
    std::snprintf(text, sizeof text, "At %02dh%02d'%02dUT No Central Line (%02d'%02d)", r.hour, r.minute, r.second,
                  sep / 60, sep % 60);
    Text(text, x0, yl);
    return;
  }
  char duration[16];
  SummaryDurationText(duration, sizeof duration, r.duration);
  std::snprintf(text, sizeof text, "At %02dh%02d'%02dUT duration %s(%02d'%02d)", r.hour, r.minute, r.second, duration,
                sep / 60, sep % 60);
  Text(text, x0, yl);
  const int my = yl - Tr(-13.0 * sY);
  const int mx = W / 2 - ScaledX(120) + x0;
  const int Wm = ScaledX(240), Hm = ScaledX(120);
  DrawBitmap(Tr(sX) == 2 ? 6010 : 1221, mx, my);
  int yb = my - Tr(-121.0 * sY);
  // The line stays above the bottom-row buttons (over the map's southern
  // edge on a screen too short for both).
  Rect button{};
  GetObjectBounds(EclipseFormDialog(), kCtlEclipseBack, &button);
  if (button.height > 0 && yb + CharsHeight() > button.y - 1) yb = button.y - 1 - CharsHeight();
  if (r.kind == 0) {
    double gha = 0.0, dec = 0.0;
    MoonGreenwichPlace(r.year, r.month, r.day, r.hour, r.minute, 0, &gha, &dec);
    const uint32_t fore = SetForeColor(NightFilterColor(0x999999, NightLevel()));
    // The band of the map where the Moon is down stops above the place line.
    const int bottom = std::min(my + ScaledY(120), yb - 1);
    for (int i = 0; i < Wm; ++i) {
      const int y = std::min(my + LunarHorizonRow(i, Wm, ScaledY(120), dec, gha), bottom);
      // One vertical line per map column. With the Moon north of the equator the shading rises
      // from the bottom edge to the horizon curve, otherwise it hangs from the top edge.
      DrawLine(mx + i, dec >= 0 ? bottom : my, mx + i, y);
    }
    const double L = SubLunarLongitude(gha);
    *latitude = dec;
    *longitude = L;
    // West is on the left: at scale 1, longitude 90 west lies 240 * 90 / 360 = 60 pixels from the
    // map's left edge, and declination 0 lies 60 below its top.
    const int ix = Tr(mx + Wm * (180.0 - L) / 360.0), iy = Tr(my + Hm * (90.0 - dec) / 180.0);
    DrawIconStrip(1, 0, ix - bodyIconSize / 2, iy - bodyIconSize / 2);
    SetForeColor(fore);
  } else {
    const uint32_t fore = SetForeColor(NightFilterColor(0x0000FF, NightLevel()));
    // A horizontal measure: the x scale (the map is 240 x-scaled pixels wide).
    const int x = Tr(W / 2 + x0 + Tr(-120.0 * sX) * *longitude / 180.0);
    const int y = Tr(my + Hm * (90.0 - *latitude) / 180.0);
    const int a = ScaledX(8);
    DrawLine(x - a, y, x + a, y);
    DrawLine(x, y - a, x, y + a);
    SetForeColor(fore);
  }
  // The line clears its row of the map first, whole across the screen.
  const Rect line{0, yb, W, CharsHeight()};
  EraseRect(&line, 0);
  Text("Best place", x0, yb);
  // For kind 0 these are the values just stored, the place where the Moon stands overhead.
  PlaceText(text, sizeof text, *latitude, 'N', 'S');
  Text(text, x0 - Tr(-65.0 * sX), yb);
  PlaceText(text, sizeof text, *longitude, 'W', 'E');
  Text(text, x0 - Tr(-130.0 * sX), yb);
}
