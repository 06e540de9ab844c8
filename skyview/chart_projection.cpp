/*
 * Converts between sky places, the chart plane and screen pixels for the Sky Map and the Horizon
 * View. Going forward, a J2000 place is reduced with ChartEpoch, turned into altitude and azimuth
 * for the site, laid on the plane as (v, u) and scaled to a pixel through ChartFrame; the inverse
 * functions walk the same steps backwards. SetChartEpoch or ClearChartEpoch chooses the reduction
 * and SetChartRotation stores latitude and turn, so both have to be current before a place is
 * projected. ProjectPoint also writes to the shared records: its work values and the cached matrix
 * rows.
 */
#include "skyview/chart_projection.h"

#include <cmath>
#include <cstdint>

#include "catalog/default_stars.h"
#include "catalog/object_record_codec.h"
#include "catalog/selection_list.h"
#include "skyview/chart_state.h"
#include "skyview/star_buffers.h"
#include "compute/altaz.h"
#include "compute/astrometry.h"
#include "compute/earth_ephemeris.h"
#include "compute/fixed_trig.h"
#include "compute/matrix.h"
#include "compute/reduction_matrices.h"
#include "records/preferences.h"
#include "shell/display_scale.h"

ChartProjectionRecord ChartProjection;
ChartEpochRecord ChartEpoch;

namespace {
constexpr int64_t kPi = kFixPi;
constexpr int64_t kTwoPi = kFixTwoPi;
constexpr int32_t kHalfPi = kFixHalfPi;
constexpr double kChartProjectionDegToRad = 0.0174532925199433;
constexpr double kRadToDeg = 57.29577951308232;

bool SkyMap() { return Preferences.ChartType == 0; }

constexpr double kLightAuPerDay = 173.1446326846693;
constexpr double kQ24 = 16777216.0;

// Direction (chart order) of RA hours and Dec degrees, and back.
void ToVector(double raHours, double decDeg, double v[3]) {
  const double a = raHours * 0.261799387799183, d = decDeg * kChartProjectionDegToRad;
  v[0] = std::sin(a) * std::cos(d);
  v[1] = std::cos(a) * std::cos(d);
  v[2] = std::sin(d);
}
void FromVector(const double v[3], double* raHours, double* decDeg) {
  // Aberration leaves a vector slightly off unit length, so the declination is taken from v[2] /
  // r; a zero vector ends as declination 0 instead of a division by zero.
  const double r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  double h = std::atan2(v[0], v[1]) * 3.819718634205488;
  if (h < 0.0) h += 24.0;
  // A tiny negative angle plus 24 can round to exactly 24.0, which this brings back to 0.
  if (h >= 24.0) h -= 24.0;
  *raHours = h;
  *decDeg = r > 0.0 ? std::asin(std::fmax(-1.0, std::fmin(1.0, v[2] / r))) * kRadToDeg : 0.0;
}

// The rows of ChartEpochRecord for the sidereal time lstQ24.
const int32_t* EpochRows(int32_t lstQ24) {
  // The rows are cached for one sidereal time, so projecting a whole catalogue at the same moment
  // builds the matrix once. The key is lstQ24 alone: whoever changes e.m must also clear
  // rowsValid.
  ChartEpochRecord& e = ChartEpoch;
  if (e.rowsValid && e.lstQ24 == lstQ24) return e.rowsQ24;
  const double l = lstQ24 / kQ24, sl = std::sin(l), cl = std::cos(l);
  // Applied to (cos d sin a, cos d cos a, sin d) this gives cos d cos(l - a) and cos d sin(l - a),
  // the hour angle form, so one matrix does both the reduction and the turn to the meridian.
  const double turn[9] = {sl, cl, 0.0, -cl, sl, 0.0, 0.0, 0.0, 1.0};
  double rows[9];
  MatMul3(turn, e.m, rows);
  for (int i = 0; i < 9; ++i) e.rowsQ24[i] = static_cast<int32_t>(std::lround(rows[i] * kQ24));
  e.lstQ24 = lstQ24;
  e.rowsValid = 1;
  return e.rowsQ24;
}

// Horizontal place (alt, az radians) of an inverse pixel, from the chart plane.
void PixelToAltAz(int x, int y, double* az, double* alt) {
  const ChartFrameRecord& f = ChartFrame;
  const ChartProjectionRecord& p = ChartProjection;
  if (SkyMap()) {
    // Inverts ChartPlaneToPixel: its shifts by 24 and 10 become a shift by 34, which needs 64
    // bits. With scale 65536, 64 pixels from the centre give 2^40 / 2^16 = 2^24, that is 1.0, the
    // horizon circle. A zero scale yields the centre.
    const auto plane = [](int d, int32_t scale) {
      if (scale == 0) return 0.0;
      return static_cast<double>((static_cast<int64_t>(d) << 34) / scale) / 16777216.0;
    };
    const double u = plane(f.centreX - x, f.pixelScaleX);
    const double v = plane(f.centreY - y, f.pixelScaleY);
    // Undoes the turn R. A pixel outside the horizon circle has r above 1 and so comes out with a
    // negative altitude.
    const double x0 = v * p.turnCos - u * p.turnSin;
    const double y0 = u * p.turnCos + v * p.turnSin;
    *az = std::atan2(y0, x0);
    // r from both components: dividing by cos A loses it near 90 and 270 degrees.
    const double r = std::hypot(x0, y0);
    *alt = 1.570796326794897 - 2.0 * std::atan(r);
  } else {
    // Pixels per degree: scale / 2^16, because u and v carry degrees x 2^18 here. Scale 65536 is
    // one pixel per degree.
    const double sx = f.pixelScaleX * (1.0 / 16777216.0) * 256.0;
    const double sy = f.pixelScaleY * (1.0 / 16777216.0) * 256.0;
    *az = sx != 0.0 ? (f.centreX - x) / sx * kChartProjectionDegToRad : 0.0;
    *alt = sy != 0.0 ? (f.centreY - y) / sy * kChartProjectionDegToRad : 0.0;
  }
}
}  // namespace

void ChartReductionAt(double jdUt, double m[9], double beta[3]) {
  // UT for TT: a minute moves the precession by a microarcsecond.
  double p[9], n[9], np[9];
  PrecessionMatrix(jdUt, p);
  NutationMatrix(jdUt, n);
  MatMul3(n, p, np);
  double mobl = 0, tobl = 0, eqeq = 0, dpsi = 0, deps = 0;
  earthtilt(jdUt, &mobl, &tobl, &eqeq, &dpsi, &deps);
  // RA from the mean equinox (the sidereal time is the mean one): a - eqeq.
  const double q = eqeq * 15.0 / 206264.80624709636, cq = std::cos(q), sq = std::sin(q);
  // Turns about the pole by q, which lowers the right ascension by the equation of the equinoxes;
  // eqeq is in seconds of time, so 1 s is 15 arcseconds.
  const double equinox[9] = {cq, -sq, 0.0, sq, cq, 0.0, 0.0, 0.0, 1.0};
  MatMul3(equinox, np, m);
  static const body earth = [] {
    body b{};
    set_body(0, 3, "Earth", &b);
    return b;
  }();
  double tdb = 0, pos[3], vel[3], hpos[3], hvel[3];
  if (get_earth(jdUt, earth, &tdb, pos, vel, hpos, hvel) == 0) {
    // The first two components are swapped because the chart order puts the y axis (sin a) before
    // the x axis (cos a).
    beta[0] = vel[1] / kLightAuPerDay;
    beta[1] = vel[0] / kLightAuPerDay;
    beta[2] = vel[2] / kLightAuPerDay;
  } else {
    beta[0] = beta[1] = beta[2] = 0.0;  // outside the Earth ephemeris: no aberration
  }
}

void SetChartEpoch(double jdUt) {
  ChartEpochRecord& e = ChartEpoch;
  ChartReductionAt(jdUt, e.m, e.beta);
  for (int i = 0; i < 3; ++i) e.betaQ24[i] = static_cast<int32_t>(std::lround(e.beta[i] * kQ24));
  e.set = 1;
  // The cached rows contain the old m, and EpochRows would go on returning them for an unchanged
  // sidereal time.
  e.rowsValid = 0;
}

void ClearChartEpoch() { ChartEpoch = ChartEpochRecord{}; }

void ChartPlaceOfDate(double* raHours, double* decDeg) {
  const ChartEpochRecord& e = ChartEpoch;
  if (!e.set) return;
  double v[3], w[3];
  ToVector(*raHours, *decDeg, v);
  const double dot = v[0] * e.beta[0] + v[1] * e.beta[1] + v[2] * e.beta[2];
  // Aberration comes before the matrix because beta is given in the J2000 frame. Subtracting dot *
  // v leaves only the part of beta across the line of sight.
  for (int i = 0; i < 3; ++i) v[i] += e.beta[i] - dot * v[i];
  MatVecMul3(e.m, v, w);
  FromVector(w, raHours, decDeg);
}

void ChartPlaceToJ2000(double* raHours, double* decDeg) {
  const ChartEpochRecord& e = ChartEpoch;
  if (!e.set) return;
  double w[3], v[3];
  ToVector(*raHours, *decDeg, w);
  // Reads m by columns: the transpose of a rotation is its inverse. Aberration is then removed
  // last, the reverse of ChartPlaceOfDate. The correction is computed from the shifted direction,
  // so a round trip agrees only to first order in beta.
  for (int i = 0; i < 3; ++i) v[i] = e.m[i] * w[0] + e.m[3 + i] * w[1] + e.m[6 + i] * w[2];
  const double dot = v[0] * e.beta[0] + v[1] * e.beta[1] + v[2] * e.beta[2];
  for (int i = 0; i < 3; ++i) v[i] -= e.beta[i] - dot * v[i];
  FromVector(v, raHours, decDeg);
}

int ProjectPoint(int32_t lstQ24, int32_t raQ24, int32_t decQ24, int32_t* v, int32_t* u, int ofDate) {
  ChartProjectionRecord& p = ChartProjection;
  int32_t cDcH, sD, cDsH;
  // Both branches deliver the same three values, cos d cos H, cos d sin H and sin d of date, so
  // all that follows is shared.
  if (ChartEpoch.set && !ofDate) {
    // J2000 direction, aberration, then to hour angle and declination of date.
    int32_t cA, sA, cD0, sD0;
    FixSinCos(raQ24, &cA, &sA);
    FixSinCos(decQ24, &cD0, &sD0);
    int32_t d[3] = {FixedMul24(sA, cD0), FixedMul24(cA, cD0), sD0};
    const int32_t* b = ChartEpoch.betaQ24;
    const int32_t dot = FixedMul24(d[0], b[0]) + FixedMul24(d[1], b[1]) + FixedMul24(d[2], b[2]);
    for (int i = 0; i < 3; ++i) d[i] += b[i] - FixedMul24(dot, d[i]);
    const int32_t* m = EpochRows(lstQ24);
    cDcH = FixedMul24(m[0], d[0]) + FixedMul24(m[1], d[1]) + FixedMul24(m[2], d[2]);
    cDsH = FixedMul24(m[3], d[0]) + FixedMul24(m[4], d[1]) + FixedMul24(m[5], d[2]);
    sD = FixedMul24(m[6], d[0]) + FixedMul24(m[7], d[1]) + FixedMul24(m[8], d[2]);
    p.hourAngle = FixAtan2(cDsH, cDcH);
  } else {
    int64_t h = static_cast<int64_t>(lstQ24) - raQ24;
    // Removes whole turns in one step, leaving h within -pi..pi. Sidereal time 23h and right
    // ascension 1h differ by 22h, which becomes -2h. The 64-bit difference cannot overflow before
    // it is reduced.
    if (h > kPi) h -= ((h - kPi - 1) / kTwoPi + 1) * kTwoPi;
    if (h < -kPi) h += ((-kPi - 1 - h) / kTwoPi + 1) * kTwoPi;
    p.hourAngle = static_cast<int32_t>(h);
    int32_t cH, sH, cD;
    FixSinCos(p.hourAngle, &cH, &sH);
    FixSinCos(decQ24, &cD, &sD);
    cDcH = FixedMul24(cD, cH);
    cDsH = FixedMul24(cD, sH);
  }
  const int32_t sinAlt = FixedMul24(cDcH, p.cosLatQ24) + FixedMul24(sD, p.sinLatQ24);
  // On this return hourAngle already belongs to the new point, while altitude and azimuth still
  // hold those of the last point above the horizon.
  if (sinAlt < 0) return 0;
  const int32_t alt = FixAsin(sinAlt);
  // X points north and Y east in the horizon plane, both scaled by cos(alt). The common factor
  // drops out in the arctangent, and the azimuth runs from north through east.
  const int32_t X = FixedMul24(sD, p.cosLatQ24) - FixedMul24(cDcH, p.sinLatQ24);
  const int32_t Y = -cDsH;
  int32_t A = FixAtan2(Y, X);
  if (A < 0) A += static_cast<int32_t>(kTwoPi);
  p.altitude = alt;
  p.azimuth = A;
  if (!SkyMap()) {
    *u = FixedMul24(A, kRadiansToChartDegrees);
    *v = FixedMul24(alt, kRadiansToChartDegrees);
    return 1;
  }
  // Half the zenith distance is at most 45 degrees because points below the horizon have already
  // left, so r runs from 0 at the zenith to 1 at the horizon.
  const int32_t r = FixTanSeries((kHalfPi - alt) >> 1);
  int32_t cA, sA;
  FixSinCos(A, &cA, &sA);
  const int32_t x0 = FixedMul24(r, cA), y0 = FixedMul24(r, sA);
  *v = FixedMul24(x0, p.turnCosQ24) + FixedMul24(y0, p.turnSinQ24);
  *u = FixedMul24(y0, p.turnCosQ24) - FixedMul24(x0, p.turnSinQ24);
  return 1;
}

int ProjectPointFloat(float lstHours, float raHours, float decDeg, int32_t* v, int32_t* u, int ofDate) {
  // A NaN would pass the horizon test below, since NaN < 0 is false, and reach the conversion to
  // int.
  if (!std::isfinite(lstHours) || !std::isfinite(raHours) || !std::isfinite(decDeg)) return 0;
  double ra = raHours, dec = decDeg;
  if (!ofDate) ChartPlaceOfDate(&ra, &dec);
  float h = lstHours - static_cast<float>(ra);
  h = std::remainder(h, 24.0f);  // into [-12, 12]
  const double hr = h * 0.261799387799183, d = dec * kChartProjectionDegToRad;
  const double sinLat = ObserverSite.SinLatitude, cosLat = ObserverSite.CosLatitude;
  const double sinAlt = cosLat * std::cos(d) * std::cos(hr) + sinLat * std::sin(d);
  if (sinAlt < 0) return 0;
  // Rounding near the zenith can push the sine just above 1, where asin gives NaN; the lower end
  // is covered by the test above.
  const double alt = std::asin(std::fmin(1.0, sinAlt));
  double A = std::atan2(-(std::cos(d) * std::sin(hr)), cosLat * std::sin(d) - sinLat * std::cos(d) * std::cos(hr));
  if (A < 0) A += 6.283185307179586;
  // 0.8952465548 is 57.29578 / 64, so times 2^24 it gives degrees x 2^18, matching
  // kRadiansToChartDegrees.
  if (!SkyMap()) {
    *u = static_cast<int32_t>(A * 0.8952465548 * 16777216);
    *v = static_cast<int32_t>(alt * 0.8952465548 * 16777216);
    return 1;
  }
  const double r = std::tan((1.570796326794897 - alt) / 2);
  const double x0 = r * std::cos(A), y0 = r * std::sin(A);
  const ChartProjectionRecord& p = ChartProjection;
  *v = static_cast<int32_t>((x0 * p.turnCos + y0 * p.turnSin) * 16777216);
  *u = static_cast<int32_t>((y0 * p.turnCos - x0 * p.turnSin) * 16777216);
  return 1;
}

// A positive u moves left and a positive v moves up when the scales are positive. Example: u =
// 2^24 with scale 65536 gives 65536 >> 10 = 64 pixels.
void ChartPlaneToPixel(int32_t v, int32_t u, int32_t* x, int32_t* y) {
  *x = ChartFrame.centreX - (FixedMul24(u, ChartFrame.pixelScaleX) >> 10);
  *y = ChartFrame.centreY - (FixedMul24(v, ChartFrame.pixelScaleY) >> 10);
}

void SetChartRotation(int32_t turnDeg) {
  ChartProjectionRecord& p = ChartProjection;
  // ProjectPoint reads latitude from these copies, not from ObserverSite, so a change of site
  // needs this call as well. The Q24 turn values start at 0 and would put each Sky Map point at
  // the centre until it is made.
  p.sinLatQ24 = static_cast<int32_t>(ObserverSite.SinLatitude * 16777216);
  p.cosLatQ24 = static_cast<int32_t>(ObserverSite.CosLatitude * 16777216);
  p.turnCos = static_cast<float>(std::cos(turnDeg * kChartProjectionDegToRad));
  p.turnSin = static_cast<float>(std::sin(turnDeg * kChartProjectionDegToRad));
  p.turnCosQ24 = static_cast<int32_t>(p.turnCos * 16777216);
  p.turnSinQ24 = static_cast<int32_t>(p.turnSin * 16777216);
}

void GetChartRotation(float* turnCos, float* turnSin) {
  if (turnCos) *turnCos = ChartProjection.turnCos;
  if (turnSin) *turnSin = ChartProjection.turnSin;
}

// Adding delta to R is a plain rotation of (v, u), so cached places can be turned without
// projecting them again. Entries with Flag or ScreenMark set keep their old values, and object
// number -1 ends the list.
void RotateProjectedPositions(int32_t deltaDeg) {
  MarkStarBufferEmpty();
  MarkObjectBufferEmpty();
  int32_t cosD, sinD;
  FixSinCos(deltaDeg * kFixDegreeTruncated, &cosD, &sinD);
  const auto turn = [&](int32_t& v, int32_t& u) {
    const int32_t u2 = FixedMul24(u, cosD) - FixedMul24(v, sinD);
    const int32_t v2 = FixedMul24(u, sinD) + FixedMul24(v, cosD);
    v = v2;
    u = u2;
  };
  for (int i = 0; i < kDefaultStarCount; ++i) {
    DefaultStarRecord& s = DefaultStarList[static_cast<size_t>(i)];
    if (s.Flag) continue;
    turn(s.Direction[0], s.Direction[1]);
    ChartPlaneToPixel(s.Direction[0], s.Direction[1], &s.X, &s.Y);
  }
  SelectionListRecord& l = SelectionList;
  for (int i = 0; i < l.entryCount && static_cast<size_t>(i) < l.entries.size(); ++i) {
    SelectionEntry& e = l.entries[static_cast<size_t>(i)];
    if (e.ObjectNumber() == -1) break;
    if (e.ScreenMark()) continue;
    int32_t v = e.Direction(0), u = e.Direction(1), x, y;
    turn(v, u);
    e.SetDirection(0, v);
    e.SetDirection(1, u);
    ChartPlaneToPixel(v, u, &x, &y);
    e.SetScreen(x, y);
  }
}

void TurnSkyMapToTarget(const ObjectRecord* target, int32_t* turnAngle, float lstHours) {
  if (!target || !turnAngle || Preferences.ChartType != 0) return;
  double ra = target->Ra, dec = target->Dec;
  if (!PlaceIsOfDate(*target)) ChartPlaceOfDate(&ra, &dec);
  // With R = azimuth - 180 the target has v = -r and u near 0, below the centre. The cast cuts to
  // whole degrees: azimuth 135.7 gives -44.
  const int32_t r = static_cast<int32_t>(
      AzimuthDeg(lstHours, ra, dec, ObserverSite.Latitude) - 180.0);
  // The cached positions still stand at the old angle, so the difference must be taken before
  // turnAngle is overwritten. SetChartRotation then puts later projections at the same turn.
  RotateProjectedPositions(r - *turnAngle);
  *turnAngle = r;
  SetChartRotation(r);
}

void ScreenToRaDec(int x, int y, float* raHours, float* decDeg) {
  double A, h;
  PixelToAltAz(x, y, &A, &h);
  const double lat = ObserverSite.Latitude * kChartProjectionDegToRad;
  const double cosLat = std::cos(lat), sinLat = std::sin(lat);
  const double dec = std::asin(std::fmax(-1.0, std::fmin(1.0, std::cos(A) * cosLat * std::cos(h) + sinLat * std::sin(h))));
  const double H = std::atan2(-(std::cos(h) * std::sin(A)), cosLat * std::sin(h) - sinLat * std::cos(h) * std::cos(A)) /
                   15.0 * kRadToDeg;
  // H lies within -12..12, so adding 24 keeps the sum positive: sidereal time 2h and H = 5h give
  // 21h. The result is still of date until ChartPlaceToJ2000.
  double ra = ChartLst.hours - H + 24.0;
  while (ra > 24.0) ra -= 24.0;
  while (ra < 0.0) ra += 24.0;
  double decOut = dec * kRadToDeg;
  ChartPlaceToJ2000(&ra, &decOut);
  if (raHours) *raHours = static_cast<float>(ra);
  if (decDeg) *decDeg = static_cast<float>(decOut);
}

void ScreenToAltAz(int x, int y, float* azDeg, float* altDeg) {
  double A, h;
  PixelToAltAz(x, y, &A, &h);
  double az = A * kRadToDeg;
  const double alt = h * kRadToDeg;
  while (az < 0.0) az += 360.0;
  while (az > 360.0) az -= 360.0;
  if (azDeg) *azDeg = static_cast<float>(az);
  if (altDeg) *altDeg = static_cast<float>(alt);
}

// Has no horizon or chart type test: an altitude below 0 lands outside the horizon circle.
// Altitude 30 gives r = tan(30) = 0.577, about 37 pixels from the centre at scale 65536.
int AltAzToScreen(float azDeg, float altDeg, int32_t* x, int32_t* y) {
  const double r = std::tan((1.570796326794897 - altDeg * kChartProjectionDegToRad) / 2);
  const double x0 = r * std::cos(azDeg * kChartProjectionDegToRad), y0 = r * std::sin(azDeg * kChartProjectionDegToRad);
  const ChartProjectionRecord& p = ChartProjection;
  const double v = x0 * p.turnCos + y0 * p.turnSin, u = y0 * p.turnCos - x0 * p.turnSin;
  ChartPlaneToPixel(static_cast<int32_t>(v * 16777216), static_cast<int32_t>(u * 16777216), x, y);
  return 1;
}
