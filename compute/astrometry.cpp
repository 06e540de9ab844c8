/*
 * Turns a star's catalogue entry into apparent right ascension and declination, seen from the
 * Earth's centre or from a site on its surface. The star becomes a vector in AU on J2000.0 axes,
 * which is carried to the date by proper motion, shifted to the observer, bent by the Sun's
 * gravity, aberrated, and only then precessed and nutated to the axes of date and read back as
 * angles. Nutation comes from a series whose work area is built on first use, and earthtilt keeps
 * the last result by date. Both are plain globals without a lock, so callers must keep to one
 * thread at a time.
 */
#include "compute/astrometry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "compute/angles.h"
#include "compute/nutation_table.h"
#include "compute/series_trig.h"

namespace {

constexpr double kC = 173.14463348;  // speed of light, AU per day
constexpr double kKmPerAu = 149597870.0;
constexpr double kMetresPerAu = 1.4959787e11;
constexpr double kTwoGmSun = 2.65424876e20;          // 2 x heliocentric gravitational constant, m^3/s^2
constexpr double kEarthRadiusKm = 6378.14;
constexpr double kOneMinusFlattening = 0.99664719;
constexpr double kEarthRotation = 7.292115e-5;       // rad/s

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const double a[3]) { return std::sqrt(Dot(a, a)); }

// A sine sum and a cosine sum of the nutation series laid out side by side in
// their orders of addition: coefficient pairs (sine's, cosine's) and the slots
// of their arguments. The shorter sum ends in zero coefficients, which leave
// it unchanged. A sine coefficient carries its argument's sign
// (A sin(-x) = (-A) sin x, exactly).
struct NutationSums {
  int count = 0;
  DoublePair coef[kNutationTermCount];
  int16_t sineSlot[kNutationTermCount];
  int16_t cosineSlot[kNutationTermCount];
};

// Cosines and sines of the nutation arguments (see nutation_table.h) and the
// sums, (A, B) and their rates (At, Bt), laid out at allocation.
struct NutationWork {
  double c[kNutationSlotCount];
  double s[kNutationSlotCount];
  NutationSums constant, rate;
};
// Built by the first NutationSeries call and dropped by FreeNutationTable; the tables it is laid
// out from are constant, so it can be rebuilt at any time.
std::unique_ptr<NutationWork> g_nutationWork;

void LayOut(const int16_t* sineOrder, int sineCount, double NutationTerm::*sineCoef, const int16_t* cosineOrder,
            int cosineCount, double NutationTerm::*cosineCoef, NutationSums* sums) {
  sums->count = std::max(sineCount, cosineCount);
  for (int i = 0; i < sums->count; ++i) {
    sums->coef[i] = DoublePair{0.0, 0.0};
    // Slot 0 is a real slot, so a padded entry still reads a valid sine or cosine before its zero
    // coefficient cancels it.
    sums->sineSlot[i] = sums->cosineSlot[i] = 0;
    if (i < sineCount) {
      const NutationTerm& term = kNutationTerms[sineOrder[i]];
      // Only the sine side needs the sign; the cosine side ignores it because cos(-x) = cos x.
      sums->coef[i][0] = term.sign < 0 ? -(term.*sineCoef) : term.*sineCoef;
      sums->sineSlot[i] = term.slot;
    }
    if (i < cosineCount) {
      const NutationTerm& term = kNutationTerms[cosineOrder[i]];
      sums->coef[i][1] = term.*cosineCoef;
      sums->cosineSlot[i] = term.slot;
    }
  }
}

std::unique_ptr<NutationWork> MakeNutationWork() {
  auto w = std::make_unique<NutationWork>();
  LayOut(kNutationOrderLongSin, kNutationOrderLongSinCount, &NutationTerm::A, kNutationOrderOblCos,
         kNutationOrderOblCosCount, &NutationTerm::B, &w->constant);
  LayOut(kNutationOrderLongSinT, kNutationOrderLongSinTCount, &NutationTerm::At, kNutationOrderOblCosT,
         kNutationOrderOblCosTCount, &NutationTerm::Bt, &w->rate);
  return w;
}

// Cache of earthtilt.
struct TiltCache {
  double date = 0.0;
  double dpsi = 0.0, deps = 0.0;
};
TiltCache g_tilt;

// IAU 1980 fundamental arguments: constant (") , turns and " per century,
// and the T^2, T^3 coefficients (").
struct FundamentalArg {
  // The rate per century is c1Turns whole turns plus c1Arcsec. For l' that is 99 * 1296000 +
  // 1292581.224 = 129596581.224 arcseconds.
  double c0, c1Turns, c1Arcsec, c2, c3;
};
constexpr FundamentalArg kFundamentalArgs[5] = {
    {485866.733, 1325.0, 715922.633, 31.310, 0.064},     // l, Moon's mean anomaly
    {1287099.804, 99.0, 1292581.224, -0.577, -0.012},    // l', Sun's mean anomaly
    {335778.877, 1342.0, 295263.137, -13.257, 0.011},    // F = L - Om
    {1072261.307, 1236.0, 1105601.328, -6.891, 0.019},   // D, elongation of the Moon
    {450160.280, -5.0, -482890.539, 7.455, 0.008},       // Om, Moon's ascending node
};

// sign * value for a sign of +1 or -1, on the sign bit (no conversion and
// multiplication in the chain of angle additions).
double Signed(int8_t sign, double value) {
  return std::bit_cast<double>(std::bit_cast<uint64_t>(value) ^ (static_cast<uint64_t>(sign < 0) << 63));
}

// The IAU 1980 nutation series for t (Julian centuries of TT) and its
// fundamental arguments a (fund_args of t): dpsi and deps in arcseconds.
void NutationSeries(double t, const double a[5], double* dpsi, double* deps) {
  if (!g_nutationWork) g_nutationWork = MakeNutationWork();
  NutationWork& w = *g_nutationWork;
  // Slots 0 to 4 hold the five fundamental arguments themselves, in the order of kFundamentalArgs.
  for (int k = 0; k < 5; ++k) SeriesSinCos(a[k], &w.s[k], &w.c[k]);
  // The other arguments by angle addition: slot = sa * slot[a] + sb * slot[b].
  for (int k = 5; k < kNutationSlotCount; ++k) {
    // A step may refer only to slots already filled, so the order of kNutationSteps matters. With
    // sa = 1 and sb = -1 the slot becomes the difference of its two arguments.
    const NutationStep& st = kNutationSteps[k];
    const double ca = w.c[st.a], sa = Signed(st.sa, w.s[st.a]);
    const double cb = w.c[st.b], sb = Signed(st.sb, w.s[st.b]);
    w.c[k] = ca * cb - sa * sb;
    w.s[k] = sa * cb + ca * sb;
  }
  // Each sum runs from its smallest coefficient to its largest, a sine sum
  // and a cosine sum side by side: (A, B) and (At, Bt).
  auto add = [&w](const NutationSums& sums) {
    DoublePair total = {0.0, 0.0};
    for (int i = 0; i < sums.count; ++i) {
      total += sums.coef[i] * DoublePair{w.s[sums.sineSlot[i]], w.c[sums.cosineSlot[i]]};
    }
    return total;
  };
  const DoublePair constant = add(w.constant), rate = add(w.rate);
  // Lane 0 carries the sine sums for dpsi, lane 1 the cosine sums for deps. The coefficients are
  // in ten-thousandths of an arcsecond, hence the division below.
  const double sumA = constant[0], sumB = constant[1], sumAt = rate[0], sumBt = rate[1];
  *dpsi = (sumA + t * sumAt) / 10000.0;
  *deps = (sumB + t * sumBt) / 10000.0;
}

}  // namespace

void starvectors(const cat_entry& star, double pos[3], double vel[3]) {
  // A parallax of zero or less would give no usable distance, so the star is put about 2.06e12 AU
  // away, where the shift to the observer has practically no effect on its direction.
  const double paralx = star.parallax <= 0.0 ? 1.0e-7 : star.parallax;
  const double dist = kArcsecPerRadian / paralx;  // AU
  const double r = star.ra * 15.0 * kDegToRad;
  const double d = star.dec * kDegToRad;
  double cra = 0.0, sra = 0.0, cdc = 0.0, sdc = 0.0;
  SeriesSinCos(r, &sra, &cra);
  SeriesSinCos(d, &sdc, &cdc);
  pos[0] = dist * cdc * cra;
  pos[1] = dist * cdc * sra;
  pos[2] = dist * sdc;
  // Proper motion in AU per day, radial velocity in AU per day.
  const double pmr = star.promora * 15.0 * cdc / (paralx * 36525.0);
  const double pmd = star.promodec / (paralx * 36525.0);
  const double rvl = star.radialvelocity * 86400.0 / kKmPerAu;
  // The sum of three motions along the unit vectors pointing east, north and outward from the
  // star's direction.
  vel[0] = -pmr * sra - pmd * sdc * cra + rvl * cdc * cra;
  vel[1] = pmr * cra - pmd * sdc * sra + rvl * cdc * sra;
  vel[2] = pmd * cdc + rvl * sdc;
}

void StarPlaceAtEpoch(double raHours, double decDeg, double pmRaCosDecMas, double pmDecMas, double tjd,
                      double* raHoursOut, double* decDegOut) {
  const double a = raHours * 15.0 * kDegToRad, d = decDeg * kDegToRad;
  const double ca = std::cos(a), sa = std::sin(a), cd = std::cos(d), sd = std::sin(d);
  // Radians moved over the interval along the east and north unit vectors.
  const double years = (tjd - kT0) / 365.25;
  // The right ascension motion already contains cos(dec), so unlike in starvectors no such factor
  // is applied. 1000 mas per year over 10 years is 10 arcseconds, or 4.85e-5 radians.
  const double east = pmRaCosDecMas * years / (1000.0 * kArcsecPerRadian);
  const double north = pmDecMas * years / (1000.0 * kArcsecPerRadian);
  // Stepping along unit vectors avoids dividing by cos(dec), so the pole needs no special case.
  // The result is slightly longer than 1, which doesn't matter because the atan2 calls use only
  // ratios.
  const double p[3] = {cd * ca - east * sa - north * sd * ca, cd * sa + east * ca - north * sd * sa, sd + north * cd};
  double ra = std::atan2(p[1], p[0]) / kDegToRad / 15.0;
  if (ra < 0.0) ra += 24.0;
  *raHoursOut = ra;
  *decDegOut = std::atan2(p[2], std::hypot(p[0], p[1])) / kDegToRad;
}

void proper_motion(double tjd1, const double pos[3], const double vel[3], double tjd2, double pos2[3]) {
  for (int i = 0; i < 3; ++i) pos2[i] = pos[i] + vel[i] * (tjd2 - tjd1);
}

void bary_to_geo(const double pos[3], const double earthvector[3], double pos2[3], double* lighttime) {
  for (int i = 0; i < 3; ++i) pos2[i] = pos[i] - earthvector[i];
  *lighttime = Norm(pos2) / kC;
}

int16_t sun_field(const double pos[3], const double earthvector[3], double pos2[3]) {
  const double pmag = Norm(pos), emag = Norm(earthvector);
  double phat[3], ehat[3];
  for (int i = 0; i < 3; ++i) {
    phat[i] = pos[i] / pmag;
    ehat[i] = earthvector[i] / emag;
  }
  // earthvector runs from the Sun to the observer, so the minus sign makes this the cosine of the
  // star's angular distance from the Sun as the observer sees it.
  const double cosd = -Dot(ehat, phat);
  // Within about 2.9 arcseconds of the Sun's direction, or of the point opposite, sind approaches
  // zero and the divisions below would blow up, so the vector is passed on unbent.
  if (std::fabs(cosd) > 0.9999999999) {
    for (int i = 0; i < 3; ++i) pos2[i] = pos[i];
    return 0;
  }
  const double sind = std::sqrt(1.0 - cosd * cosd);
  const double b = emag * sind;  // impact parameter, AU
  const double bm = b * kMetresPerAu;
  // Distance from the Sun to the star, by the law of cosines.
  const double qmag = std::sqrt(pmag * pmag + emag * emag - 2.0 * pmag * emag * cosd);
  // xi1 and xi0 place the observer and the star along the light path, measured from the point
  // closest to the Sun in units of the impact parameter. For a very distant star the bracket in
  // phi tends to cosd + 1. At 90 degrees from the Sun and 1 AU this bends the light by 1.97e-8
  // radians, about 0.004 arcseconds.
  const double xi1 = emag * cosd / b;
  const double xi0 = (emag * cosd - pmag) / b;
  constexpr double c2 = (kC * kMetresPerAu / 86400.0) * (kC * kMetresPerAu / 86400.0);  // (m/s)^2
  const double phi = kTwoGmSun / (bm * c2) *
                     (xi1 / std::sqrt(1.0 + xi1 * xi1) - xi0 / std::sqrt(1.0 + xi0 * xi0));
  // Turns the total bend into the angle seen at the observer; for a distant star qmag dwarfs emag
  // and the two agree.
  const double phiSeen = phi / (1.0 + emag / qmag);
  const double f = phiSeen * pmag / sind;
  // cosd * phat + ehat is the part of ehat perpendicular to the star's direction, with length
  // sind. The star therefore moves away from the Sun by phiSeen * pmag, which is an angle of
  // phiSeen.
  for (int i = 0; i < 3; ++i) pos2[i] = pos[i] + f * (cosd * phat[i] + ehat[i]);
  return 0;
}

int16_t aberration(const double pos[3], const double vel[3], double lighttime, double pos2[3]) {
  const double vmag = Norm(vel);
  double tlight = lighttime, pmag = 0.0;
  // A light time of zero asks for it to be worked out from pos; otherwise the length of pos is
  // recovered from it.
  if (lighttime == 0.0) {
    pmag = Norm(pos);
    tlight = pmag / kC;
  } else {
    pmag = tlight * kC;
  }
  const double beta = vmag / kC;
  const double dot = Dot(pos, vel);
  // A zero vector has no direction; cosd = 0 avoids dividing by zero, and with zero velocity pos
  // comes out unchanged.
  const double cosd = (pmag > 0.0 && vmag > 0.0) ? dot / (pmag * vmag) : 0.0;
  const double gammai = std::sqrt(1.0 - beta * beta);
  const double p = beta * cosd;
  // The relativistic addition of velocities, with gammai the inverse Lorentz factor. For a star at
  // right angles to the motion p is 0 and the shift is close to v/c: at 29.8 km/s about 20.5
  // arcseconds.
  const double q = (1.0 + p / (1.0 + gammai)) * tlight;
  const double r = 1.0 + p;
  for (int i = 0; i < 3; ++i) pos2[i] = (gammai * pos[i] + q * vel[i]) / r;
  return 0;
}

int16_t nutate(double tjd, int16_t fn, const double pos[3], double pos2[3]) {
  double oblm = 0.0, oblt = 0.0, eqeq = 0.0, psi = 0.0, eps = 0.0;
  earthtilt(tjd, &oblm, &oblt, &eqeq, &psi, &eps);
  double cobm = 0.0, sobm = 0.0, cobt = 0.0, sobt = 0.0, cpsi = 0.0, spsi = 0.0;
  SeriesSinCos(oblm * kDegToRad, &sobm, &cobm);
  SeriesSinCos(oblt * kDegToRad, &sobt, &cobt);
  SeriesSinCos(psi / kArcsecPerRadian, &spsi, &cpsi);
  // Rotation from the mean to the true equator and equinox: about x by the mean obliquity, about z
  // by psi, then back about x by the true obliquity.
  const double n[9] = {
      cpsi, -spsi * cobm, -spsi * sobm,
      spsi * cobt, cpsi * cobm * cobt + sobm * sobt, cpsi * sobm * cobt - cobm * sobt,
      spsi * sobt, cpsi * cobm * sobt - sobm * cobt, cpsi * sobm * sobt + cobm * cobt,
  };
  // Copied first, so that pos and pos2 may be the same array.
  const double x = pos[0], y = pos[1], z = pos[2];
  if (fn == 0) {
    for (int i = 0; i < 3; ++i) pos2[i] = n[i * 3 + 0] * x + n[i * 3 + 1] * y + n[i * 3 + 2] * z;
  } else {
    // The inverse of a rotation is its transpose, so reading the matrix by columns takes a
    // true-of-date vector back to the mean equator.
    for (int i = 0; i < 3; ++i) pos2[i] = n[0 * 3 + i] * x + n[1 * 3 + i] * y + n[2 * 3 + i] * z;
  }
  return 0;
}

void earthtilt(double tjd, double* mobl, double* tobl, double* eqeq, double* psi, double* eps) {
  const double t = (tjd - kT0) / 36525.0;
  double a[5];
  // Needed even when the cache hits, since the equation of the equinoxes below uses a[4].
  fund_args(t, a);
  // 1e-6 day is 0.0864 s, over which nutation doesn't noticeably change. topo_star reaches this
  // four times with one tdb, once directly and three times through nutate, so the later calls can
  // reuse the first one's series.
  if (std::fabs(tjd - g_tilt.date) > 1.0e-6) {
    NutationSeries(t, a, &g_tilt.dpsi, &g_tilt.deps);
    g_tilt.date = tjd;
  }
  const double t2 = t * t, t3 = t2 * t;
  const double obm = 84381.448 - 46.815 * t - 0.00059 * t2 + 0.001813 * t3;  // arcseconds
  const double obt = obm + g_tilt.deps;
  double sinOm = 0.0, cosOm = 0.0, sinObm = 0.0, cosObm = 0.0;
  SeriesSinCos(a[4], &sinOm, &cosOm);  // sin 2 Om = 2 sin Om cos Om
  SeriesSinCos(obm / kArcsecPerRadian, &sinObm, &cosObm);
  // In arcseconds, then divided by 15 into seconds of time, the unit sidereal_time adds directly.
  const double ee = g_tilt.dpsi * cosObm + 0.00264 * sinOm + 0.000063 * (2.0 * sinOm * cosOm);
  *psi = g_tilt.dpsi;
  *eps = g_tilt.deps;
  *eqeq = ee / 15.0;
  *mobl = obm / 3600.0;
  *tobl = obt / 3600.0;
}

void fund_args(double t, double a[5]) {
  for (int i = 0; i < 5; ++i) {
    const FundamentalArg& f = kFundamentalArgs[i];
    const double arcsec = f.c0 + ((f.c1Turns * kArcsecPerTurn + f.c1Arcsec) + (f.c2 + f.c3 * t) * t) * t;
    // Reduced while still in arcseconds; a negative remainder gets one turn so that the arguments
    // are never negative.
    double r = ArcsecWithinTurn(arcsec) / kArcsecPerRadian;
    if (r < 0.0) r += kTwoPi;
    a[i] = r;
  }
}

int16_t nutation_angles(double t, double* longnutation, double* obliqnutation) {
  double a[5];
  fund_args(t, a);
  // Runs the series directly, neither reading nor changing earthtilt's cache, but it does
  // overwrite the shared work area.
  NutationSeries(t, a, longnutation, obliqnutation);
  return 0;
}

// Frees only the work area: earthtilt's cached angles stay valid, and the next series builds the
// area again.
void FreeNutationTable() { g_nutationWork.reset(); }

// ee is the equation of the equinoxes in seconds of time: 0 gives mean sidereal time, earthtilt's
// eqeq gives apparent.
void sidereal_time(double julianhi, double julianlo, double ee, double* gst) {
  const double th = (julianhi - kT0) / 36525.0;
  const double tl = julianlo / 36525.0;
  const double t = th + tl;
  const double t2 = t * t, t3 = t2 * t;
  // IAU 1982 GMST in seconds; the products with th and tl are kept apart so
  // that a date split in two keeps its precision.
  const double st = ee - 6.2e-6 * t3 + 0.093104 * t2 + 67310.54841 + 8640184.812866 * tl + 3155760000.0 * tl +
                    8640184.812866 * th + 3155760000.0 * th;
  // At kT0 with ee = 0 the sum is 67310.54841 s, or 18.69737 hours. Before that date it can be
  // negative, and fmod keeps the sign, hence the added day.
  double h = std::fmod(st / 3600.0, 24.0);
  if (h < 0.0) h += 24.0;
  *gst = h;
}

void terra(const site_info& locale, double st, double pos[3], double vel[3]) {
  const double df2 = kOneMinusFlattening * kOneMinusFlattening;
  const double phi = locale.latitude * kDegToRad;
  const double sinphi = std::sin(phi), cosphi = std::cos(phi);
  // c and s flatten the Earth. At the equator c is 1 and the radius 6378.14 km; at the pole
  // kEarthRadiusKm * s comes to 6356.755 km. The height is in metres and counts along the local
  // vertical.
  const double c = 1.0 / std::sqrt(cosphi * cosphi + df2 * sinphi * sinphi);
  const double s = df2 * c;
  const double ach = kEarthRadiusKm * c + locale.height / 1000.0;
  const double ash = kEarthRadiusKm * s + locale.height / 1000.0;
  // st is in hours and longitude in degrees, east positive; their sum is the local sidereal angle.
  const double stlocl = (st * 15.0 + locale.longitude) * kDegToRad;
  const double sinst = std::sin(stlocl), cosst = std::cos(stlocl);
  pos[0] = ach * cosphi * cosst / kKmPerAu;
  pos[1] = ach * cosphi * sinst / kKmPerAu;
  pos[2] = ash * sinphi / kKmPerAu;
  // The time derivative of pos for a rotation about z, turned from km per second into AU per day.
  vel[0] = -kEarthRotation * ach * cosphi * sinst / kKmPerAu * 86400.0;
  vel[1] = kEarthRotation * ach * cosphi * cosst / kKmPerAu * 86400.0;
  vel[2] = 0.0;
}

// Returns 0 normally, 1 for a zero vector and 2 for a vector along the axis, where right ascension
// has no meaning and is set to 0.
int16_t vector2radec(const double pos[3], double* ra, double* dec) {
  const double xyproj = std::sqrt(pos[0] * pos[0] + pos[1] * pos[1]);
  if (xyproj == 0.0 && pos[2] == 0.0) {
    *ra = 0.0;
    *dec = 0.0;
    return 1;
  }
  if (xyproj == 0.0) {
    *ra = 0.0;
    *dec = pos[2] < 0.0 ? -90.0 : 90.0;
    return 2;
  }
  // 54000 is the number of arcseconds in an hour of right ascension.
  double r = std::atan2(pos[1], pos[0]) * kArcsecPerRadian / 54000.0;
  if (r < 0.0) r += 24.0;
  *ra = r;
  *dec = std::atan2(pos[2], xyproj) * kArcsecPerRadian / 3600.0;
  return 0;
}

int16_t app_star(double tjd, const body& earth, const cat_entry& star, double* ra, double* dec) {
  double tdb = 0.0, peb[3], veb[3], pes[3], ves[3];
  // On failure the code is passed on and both outputs are zeroed, so a caller must test the code
  // before using 0, 0 as a place.
  const int16_t code = get_earth(tjd, earth, &tdb, peb, veb, pes, ves);
  if (code != 0) {
    *ra = 0.0;
    *dec = 0.0;
    return code;
  }
  double pos1[3], vel1[3], pos2[3], pos3[3], pos4[3], pos5[3], pos6[3], pos7[3], lighttime = 0.0;
  starvectors(star, pos1, vel1);
  proper_motion(kT0, pos1, vel1, tdb, pos2);
  bary_to_geo(pos2, peb, pos3, &lighttime);
  // Deflection needs the position relative to the Sun (pes), whereas the shift above and
  // aberration use the barycentric position and velocity.
  sun_field(pos3, pes, pos4);
  aberration(pos4, veb, lighttime, pos5);
  precession(kT0, pos5, tdb, pos6);
  nutate(tdb, 0, pos6, pos7);
  vector2radec(pos7, ra, dec);
  return 0;
}

int16_t topo_star(double tjd, const body& earth, double deltat, const cat_entry& star, const site_info& location,
                  double* ra, double* dec) {
  // The Earth's rotation follows this date, the orbit follows tjd. A deltat of 69 s left out would
  // turn the site by about 0.29 degrees.
  const double ujd = tjd - deltat / 86400.0;
  double tdb = 0.0, peb[3], veb[3], pes[3], ves[3];
  const int16_t code = get_earth(tjd, earth, &tdb, peb, veb, pes, ves);
  if (code != 0) {
    *ra = 0.0;
    *dec = 0.0;
    return code;
  }
  double oblm = 0.0, oblt = 0.0, eqeq = 0.0, psi = 0.0, eps = 0.0, gast = 0.0;
  earthtilt(tdb, &oblm, &oblt, &eqeq, &psi, &eps);
  sidereal_time(ujd, 0.0, eqeq, &gast);

  // Observer's geocentric state, true equator of date -> J2000.0.
  double pog[3], vog[3], pos1[3], vel1[3], pog2[3], vog2[3];
  terra(location, gast, pos1, vel1);
  // Nutation is undone before precession, the reverse of the order used for the star below. The
  // velocity takes the same two rotations.
  nutate(tdb, 1, pos1, pog2);
  precession(tdb, pog2, kT0, pog);
  nutate(tdb, 1, vel1, vog2);
  precession(tdb, vog2, kT0, vog);
  double pob[3], vob[3], pos[3];
  // Adding the site's offset and velocity brings in its parallax and the daily aberration, up to
  // about 0.32 arcseconds at the equator.
  for (int i = 0; i < 3; ++i) {
    pob[i] = peb[i] + pog[i];
    vob[i] = veb[i] + vog[i];
    pos[i] = pes[i] + pog[i];
  }

  double spos[3], svel[3], pos2[3], pos3[3], pos4[3], pos5[3], pos6[3], pos7[3], lighttime = 0.0;
  starvectors(star, spos, svel);
  proper_motion(kT0, spos, svel, tdb, pos2);
  bary_to_geo(pos2, pob, pos3, &lighttime);
  sun_field(pos3, pos, pos4);
  aberration(pos4, vob, lighttime, pos5);
  precession(kT0, pos5, tdb, pos6);
  nutate(tdb, 0, pos6, pos7);
  vector2radec(pos7, ra, dec);
  return 0;
}
