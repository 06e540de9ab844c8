/*
 * Turns RA and Dec into fixed-point direction vectors for the chart's date, site and frame.
 * SetSkyProjection compares its arguments with the cached ones, has ComputeProjectionMatrix fill
 * ProjectionState, then lets TransformDefaultStars recompute the star vectors. RaDecToVector reads
 * rotate, ofDate and the matrices from that shared state, so these must be set before anything is
 * transformed. List entries are not part of this chain: TransformObjectArray has to be called for
 * them after a change of frame.
 */
#include "skyview/projection_engine.h"

#include <array>
#include <cmath>

#include "catalog/default_stars.h"
#include "catalog/selection_list.h"
#include "skyview/chart_colours.h"
#include "skyview/chart_projection.h"
#include "skyview/chart_state.h"
#include "skyview/chart_time.h"
#include "skyview/entry_place.h"
#include "skyview/projection_state.h"
#include "compute/calendar.h"
#include "compute/fixed_trig.h"
#include "compute/matrix.h"
#include "compute/reduction_matrices.h"
#include "compute/sidereal.h"
#include "records/preferences.h"

namespace {
constexpr FixAngle kWrapTwoPi = kFixTurn;

void ToQ24(const double m[9], int32_t out[9]) {
  for (int i = 0; i < 9; ++i) out[i] = static_cast<int32_t>(m[i] * 16777216.0);
}

// x * perUnit truncated; an angle too large for the fixed point is first
// brought within a turn (same direction); NaN and infinities give 0.
FixAngle ToFix(double x, double turn, double perUnit) {
  // The product is kept as it is while it fits, so 30 h stays 30 h, but 500 h is too large and
  // becomes 20 h. The negated comparison also catches NaN, which fails any ordering test.
  double v = x * perUnit;
  if (!(std::fabs(v) < 2147483520.0)) v = std::isfinite(x) ? std::fmod(x, turn) * perUnit : 0.0;
  return static_cast<FixAngle>(v);
}
}  // namespace

FixAngle HoursToFix(double hours) { return ToFix(hours, 24.0, kFixPerHour); }
FixAngle DegreesToFix(double degrees) { return ToFix(degrees, 360.0, kFixPerDegree); }

int32_t SetSkyProjection(int32_t rotate, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                         int32_t second, int32_t force) {
  SetChartColours();
  ProjectionStateRecord& s = ProjectionState;
  // The site is not compared either: after ObserverSite changes, a caller must pass force or call
  // InvalidateSkyProjection first.
  if (force == 0 && s.rotate == rotate && s.year == year && s.month == month && s.day == day && s.hour == hour &&
      s.minute == minute)
    return 0;
  s.rotate = rotate;
  ComputeProjectionMatrix(year, month, day, hour, minute, second);
  // The equatorial view shows the sky of its date, as the horizon views do.
  s.ofDate = rotate == 0 ? 1 : 0;
  // Needs rotate, the matrices and ofDate from the lines above. The proper motions follow
  // CurrentDateTime, not the date passed in.
  TransformDefaultStars();
  s.year = year;
  s.month = month;
  s.day = day;
  s.hour = hour;
  s.minute = minute;
  s.second = second;
  s.gmtOffset = ObserverSite.GmtOffset;
  return s.gmtOffset;
}

void RefreshSkyProjection(int32_t rotate) {
  InvalidateSkyProjection();
  const ProjectionStateRecord& s = ProjectionState;
  SetSkyProjection(rotate, s.year, s.month, s.day, s.hour, s.minute, s.second, 1);
}

// -1 equals neither frame number, so the next comparison fails. Until then RaDecToVector treats it
// as a rotated frame and uses the active matrix.
void InvalidateSkyProjection() { ProjectionState.rotate = -1; }

void ComputeProjectionMatrix(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
  ProjectionStateRecord& s = ProjectionState;
  const double jd = DateTimeToJD(year, month, day, hour, minute, second, ObserverSite.GmtOffset);
  const double lst =
      LocalSiderealTime(year, month, day, hour, minute, second, ObserverSite.Longitude, ObserverSite.GmtOffset);
  // At LST 18 h this is pi - 1.5 pi = -0.5 pi, which the next line brings to 1.5 pi; at 6 h it is
  // 0.5 pi at once.
  s.hourAngleOrigin = kFixPi - HoursToFix(lst);
  if (s.hourAngleOrigin < 0) s.hourAngleOrigin += kWrapTwoPi;
  // The horizon matrix turns by the mean sidereal time: the equatorial frame
  // counts RA from the mean equinox of date (ChartReductionAt).
  double h[9], p[9], n[9], np[9], npT[9], e[9], he[9];
  HorizonMatrix(year, month, day, hour, minute, second, h);
  ChartReductionAt(jd, s.equatorialD, s.betaD);
  MatMul3(h, s.equatorialD, s.fullD);
  // The equinox alone: equatorial x (nutation x precession)^T.
  PrecessionMatrix(jd, p);
  NutationMatrix(jd, n);
  MatMul3(n, p, np);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) npT[3 * i + j] = np[3 * j + i];
  // For a rotation the transpose is the inverse, so this product cancels nutation and precession
  // and keeps what equatorialD holds beyond them.
  MatMul3(s.equatorialD, npT, e);
  MatMul3(h, e, he);
  // The matrices are multiplied in double and converted only here, so truncation to Q24 does not
  // build up through the products.
  ToQ24(h, s.horizon);
  ToQ24(s.fullD, s.full);
  ToQ24(s.equatorialD, s.equatorial);
  ToQ24(e, s.equinox);
  ToQ24(he, s.horizonOfDate);
  for (int i = 0; i < 3; ++i) s.beta[i] = static_cast<int32_t>(s.betaD[i] * 16777216.0);
  // Copies full into active, so it has to follow the conversion of full above.
  LoadProjectionMatrix(s.full);
}

void LoadProjectionMatrix(const int32_t matrix[9]) {
  ProjectionStateRecord& s = ProjectionState;
  for (int i = 0; i < 9; ++i) s.active[i] = matrix[i];
  // Decided by address, not by content: a copy of full held elsewhere would be loaded as an
  // ordinary matrix, and J2000 places would get no aberration.
  s.activeIsFull = matrix == s.full ? 1 : 0;
}
void SelectFullProjection() { LoadProjectionMatrix(ProjectionState.full); }
void SelectHorizonProjection() { LoadProjectionMatrix(ProjectionState.horizon); }

void RaDecToVector(FixAngle ra, FixAngle dec, int32_t* x, int32_t* y, int32_t* z, bool ofDate) {
  int32_t cA, sA, cD, sD;
  FixSinCos(ra, &cA, &sA);
  FixSinCos(dec, &cD, &sD);
  // RA 0 h, Dec 0 gives (0, 1, 0) and RA 6 h, Dec 0 gives (1, 0, 0), in units of 2^24.
  int32_t v[3] = {FixedMul24(sA, cD), FixedMul24(cA, cD), sD};
  const ProjectionStateRecord& ps = ProjectionState;
  if (ps.rotate == 0 && !ps.ofDate) {
    *x = v[0];
    *y = v[1];
    *z = v[2];
    return;
  }
  const int32_t* m = ps.active;
  // At rotate 0 the active matrix is not used. In a rotated frame with the horizon matrix active,
  // both conditions fail and the vector is only turned, without aberration.
  if (ps.rotate == 0 || ps.activeIsFull) {
    if (ofDate) {
      m = ps.rotate == 0 ? ps.equinox : ps.horizonOfDate;
    } else {
      // Aberration (first order), then to the equator of date (and the horizon).
      const int32_t dot = FixedMul24(v[0], ps.beta[0]) + FixedMul24(v[1], ps.beta[1]) + FixedMul24(v[2], ps.beta[2]);
      // Adds the part of beta across the line of sight: a star along beta does not shift, one at
      // right angles shifts by all of it. Removing the part along v keeps the length 1 to first
      // order, and dot is computed beforehand because v changes here.
      for (int i = 0; i < 3; ++i) v[i] += ps.beta[i] - FixedMul24(dot, v[i]);
      m = ps.rotate == 0 ? ps.equatorial : ps.full;
    }
  }
  *x = FixedMul24(m[0], v[0]) + FixedMul24(m[1], v[1]) + FixedMul24(m[2], v[2]);
  *y = FixedMul24(m[3], v[0]) + FixedMul24(m[4], v[1]) + FixedMul24(m[5], v[2]);
  *z = FixedMul24(m[6], v[0]) + FixedMul24(m[7], v[1]) + FixedMul24(m[8], v[2]);
}

// The time is passed with offset 0, so the whole day steps at 12:00 of the chart's own clock,
// where a Julian day begins.
double DefaultStarMotionJd() {
  // Whole Julian days: a star moves 10" a year at most, 0.03" a day, and the
  // places of a day are computed once.
  return CurrentYear != 0 ? std::floor(DateTimeToJD(CurrentYear, CurrentMonth, CurrentDay, CurrentHour,
                                                    CurrentMinute, CurrentSecond, 0))
                          : 0.0;
}

namespace {
// A jd of 0 means that the chart has no date, and then no star moves.
bool Moves(int i, double jd) {
  const DefaultStarMotion& m = DefaultStarMotions[static_cast<size_t>(i)];
  return jd != 0.0 && (m.pmRaCosDecMas != 0 || m.pmDecMas != 0);
}

// The last place computed for each star, with what it was computed from.
struct MovedPlace {
  // A fresh entry has jd 0, a date Moves rejects, so it cannot be mistaken for a computed place.
  double jd = 0, raHours = 0, decDeg = 0;
  FixAngle baseRa = 0, baseDec = 0;
  float pmRa = 0, pmDec = 0;
};
std::array<MovedPlace, kDefaultStarCapacity> movedPlaces;

// Call only when Moves is true. One place is kept per star, so a call with another jd overwrites
// what an earlier reference shows. The catalogue place and motion are compared too, so a reloaded
// star list is not served old results.
const MovedPlace& MovedPlaceAt(int i, double jd) {
  MovedPlace& p = movedPlaces[static_cast<size_t>(i)];
  const DefaultStarRecord& s = DefaultStarList[static_cast<size_t>(i)];
  const DefaultStarMotion& m = DefaultStarMotions[static_cast<size_t>(i)];
  if (p.jd != jd || p.baseRa != s.Ra || p.baseDec != s.Dec || p.pmRa != m.pmRaCosDecMas || p.pmDec != m.pmDecMas) {
    DefaultStarPlaceAt(i, jd, &p.raHours, &p.decDeg);
    p.jd = jd;
    p.baseRa = s.Ra;
    p.baseDec = s.Dec;
    p.pmRa = m.pmRaCosDecMas;
    p.pmDec = m.pmDecMas;
  }
  return p;
}
}  // namespace

void DefaultStarPlace(int i, double jd, double* raHours, double* decDeg) {
  if (Moves(i, jd)) {
    const MovedPlace& p = MovedPlaceAt(i, jd);
    *raHours = p.raHours;
    *decDeg = p.decDeg;
    return;
  }
  const DefaultStarRecord& s = DefaultStarList[static_cast<size_t>(i)];
  // Q24 radians to degrees: 26353589 (a quarter turn) gives 90 degrees, which is 6 h after the
  // division by 15.
  constexpr double kFixToDeg = 57.29577951308232 / 16777216.0;
  *raHours = s.Ra * kFixToDeg / 15.0;
  *decDeg = s.Dec * kFixToDeg;
}

int DefaultStarMovedPlace(int i, double jd, FixAngle* ra, FixAngle* dec) {
  if (!Moves(i, jd)) return 0;
  const MovedPlace& p = MovedPlaceAt(i, jd);
  *ra = HoursToFix(p.raHours);
  *dec = DegreesToFix(p.decDeg);
  return 1;
}

void TransformDefaultStars() {
  LoadDefaultStars(1);
  // Comes before DefaultStarMotionJd, which reads the date this call refreshes.
  UpdateCurrentTime(1);
  // A star that carries a proper motion stands at its place of the chart's date.
  const double jd = DefaultStarMotionJd();
  for (int i = 0; i < kDefaultStarCount; ++i) {
    DefaultStarRecord& s = DefaultStarList[static_cast<size_t>(i)];
    // Preset to the catalogue place, because DefaultStarMovedPlace leaves both untouched for a
    // star that does not move.
    FixAngle ra = s.Ra, dec = s.Dec;
    DefaultStarMovedPlace(i, jd, &ra, &dec);
    RaDecToVector(ra, dec, &s.Direction[0], &s.Direction[1], &s.Direction[2]);
  }
}

void TransformObjectArray(SelectionEntry* entries, int32_t count) {
  if (!entries) return;
  if (Preferences.ChartType < 2) InvalidateChartCache();
  for (int32_t i = 0; i < count; ++i) {
    SelectionEntry& e = entries[i];
    float ra = e.Ra(), dec = e.Dec();
    EntryPlaceAtChartMoment(e, &ra, &dec);
    // With depth 0, such an entry fails the least depth of 1 that DrawStarField asks of entries.
    int32_t x = 0, y = 0, z = 0;  // no direction: in front of no view
    if (std::isfinite(ra) && std::isfinite(dec) && std::fabs(ra) < 1e6f && std::fabs(dec) < 1e6f)
      RaDecToVector(HoursToFix(ra), DegreesToFix(dec), &x, &y, &z, e.PlaceOfDate());
    e.SetDirection(0, x);
    e.SetDirection(1, y);
    e.SetDirection(2, z);
  }
}

void SetStarFieldTrackLines(int32_t on) { ProjectionState.trackLines = on; }
void SetStarFieldDefaultMode(int32_t value) { ProjectionState.defaultMode = value; }
