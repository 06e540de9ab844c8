/*
 * Turns a lunation number and a phase into the instant of that phase, and tests new and full moons
 * for an eclipse. Mean polynomials in the lunation count give a rough instant and the angles, and
 * the term tables then correct it by sines of those angles. LunarPhaseEventOf does this work;
 * MoonPhaseAndEclipse wraps it for callers with a date and optional outputs, and
 * LunarPhasesBetween steps it through successive lunations. For a full moon the series only
 * screens candidates and supplies a starting time, which FindLunarEclipse refines. Times are
 * computed in dynamical time and leave in UT after Delta T is subtracted.
 */
#include "ephemeris/lunar_phases.h"

#include <cmath>

#include "compute/angles.h"
#include "compute/calendar.h"
#include "ephemeris/delta_t.h"
#include "ephemeris/lunar_eclipse.h"

namespace {

// Periodic term of ch. 49: coefficient (days) times E^ePower times
// sin/cos(mp M' + m M + f F + om Omega).
struct PhaseTerm {
  double coefficient;
  // Stored rather than derived from m: the small terms with m = 3, and one with m = 2, carry power
  // 0 in the tables.
  int ePower;
  int mp, m, f, om;
};

// A row reads coefficient, power of E, then the multipliers of M', M, F and Omega: the second row
// is 0.17241 E sin M, in days.
constexpr PhaseTerm kNewMoon[] = {
    {-0.40720, 0, 1, 0, 0, 0},  {0.17241, 1, 0, 1, 0, 0},   {0.01608, 0, 2, 0, 0, 0},
    {0.01039, 0, 0, 0, 2, 0},   {0.00739, 1, 1, -1, 0, 0},  {-0.00514, 1, 1, 1, 0, 0},
    {0.00208, 2, 0, 2, 0, 0},   {-0.00111, 0, 1, 0, -2, 0}, {-0.00057, 0, 1, 0, 2, 0},
    {0.00056, 1, 2, 1, 0, 0},   {-0.00042, 0, 3, 0, 0, 0},  {0.00042, 1, 0, 1, 2, 0},
    {0.00038, 1, 0, 1, -2, 0},  {-0.00024, 1, 2, -1, 0, 0}, {-0.00017, 0, 0, 0, 0, 1},
    {-0.00007, 0, 1, 2, 0, 0},  {0.00004, 0, 2, 0, -2, 0},  {0.00004, 0, 0, 3, 0, 0},
    {0.00003, 0, 1, 1, -2, 0},  {0.00003, 0, 2, 0, 2, 0},   {-0.00003, 0, 1, 1, 2, 0},
    {0.00003, 0, 1, -1, 2, 0},  {-0.00002, 0, 1, -1, -2, 0}, {-0.00002, 0, 3, 1, 0, 0},
    {0.00002, 0, 4, 0, 0, 0},
};

// Row for row the same arguments as kNewMoon; only the first seven coefficients differ.
constexpr PhaseTerm kFullMoon[] = {
    {-0.40614, 0, 1, 0, 0, 0},  {0.17302, 1, 0, 1, 0, 0},   {0.01614, 0, 2, 0, 0, 0},
    {0.01043, 0, 0, 0, 2, 0},   {0.00734, 1, 1, -1, 0, 0},  {-0.00515, 1, 1, 1, 0, 0},
    {0.00209, 2, 0, 2, 0, 0},   {-0.00111, 0, 1, 0, -2, 0}, {-0.00057, 0, 1, 0, 2, 0},
    {0.00056, 1, 2, 1, 0, 0},   {-0.00042, 0, 3, 0, 0, 0},  {0.00042, 1, 0, 1, 2, 0},
    {0.00038, 1, 0, 1, -2, 0},  {-0.00024, 1, 2, -1, 0, 0}, {-0.00017, 0, 0, 0, 0, 1},
    {-0.00007, 0, 1, 2, 0, 0},  {0.00004, 0, 2, 0, -2, 0},  {0.00004, 0, 0, 3, 0, 0},
    {0.00003, 0, 1, 1, -2, 0},  {0.00003, 0, 2, 0, 2, 0},   {-0.00003, 0, 1, 1, 2, 0},
    {0.00003, 0, 1, -1, 2, 0},  {-0.00002, 0, 1, -1, -2, 0}, {-0.00002, 0, 3, 1, 0, 0},
    {0.00002, 0, 4, 0, 0, 0},
};

// Shared by both quarters, with rows in a different order from the other two tables. What
// separates first from last quarter is the sign given to kQuarterW.
constexpr PhaseTerm kQuarter[] = {
    {-0.62801, 0, 1, 0, 0, 0},  {0.17172, 1, 0, 1, 0, 0},   {-0.01183, 1, 1, 1, 0, 0},
    {0.00862, 0, 2, 0, 0, 0},   {0.00804, 0, 0, 0, 2, 0},   {0.00454, 1, 1, -1, 0, 0},
    {0.00204, 2, 0, 2, 0, 0},   {-0.00180, 0, 1, 0, -2, 0}, {-0.00070, 0, 1, 0, 2, 0},
    {-0.00040, 0, 3, 0, 0, 0},  {-0.00034, 1, 2, -1, 0, 0}, {0.00032, 1, 0, 1, 2, 0},
    {0.00032, 1, 0, 1, -2, 0},  {-0.00028, 2, 1, 2, 0, 0},  {0.00027, 1, 2, 1, 0, 0},
    {-0.00017, 0, 0, 0, 0, 1},  {-0.00005, 0, 1, -1, -2, 0}, {0.00004, 0, 2, 0, 2, 0},
    {-0.00004, 0, 1, 1, 2, 0},  {0.00004, 0, 1, -2, 0, 0},  {0.00003, 0, 1, 1, -2, 0},
    {0.00003, 0, 0, 3, 0, 0},   {0.00002, 0, 2, 0, -2, 0},  {0.00002, 0, 1, -1, 2, 0},
    {-0.00002, 0, 3, 1, 0, 0},
};

// W of the quarters (cosine terms): added for the first, subtracted for the last.
constexpr PhaseTerm kQuarterW[] = {
    {0.00306, 0, 0, 0, 0, 0},  {-0.00038, 1, 0, 1, 0, 0}, {0.00026, 0, 1, 0, 0, 0},
    {-0.00002, 0, 1, -1, 0, 0}, {0.00002, 0, 1, 1, 0, 0},  {0.00002, 0, 0, 0, 2, 0},
};

// Planetary arguments A1..A14: A = a0 + perK K + t2 T^2 degrees; the additional
// correction is the sum of coefficient sin A.
struct PlanetaryArgument {
  double a0, perK, t2, coefficient;
};
// The first row's angle is written out again as a1 in the eclipse part of LunarPhaseEventOf, so a
// change to its constants belongs in both places.
constexpr PlanetaryArgument kPlanetary[] = {
    {299.77, 0.107408, -0.009173, 0.000325}, {251.88, 0.016321, 0, 0.000165},
    {251.83, 26.651886, 0, 0.000164},        {349.42, 36.412478, 0, 0.000126},
    {84.66, 18.206239, 0, 0.000110},         {141.74, 53.303771, 0, 0.000062},
    {207.14, 2.453732, 0, 0.000060},         {154.84, 7.306860, 0, 0.000056},
    {34.52, 27.261239, 0, 0.000047},         {207.19, 0.121824, 0, 0.000042},
    {291.34, 1.844379, 0, 0.000040},         {161.72, 24.198154, 0, 0.000037},
    {239.56, 25.513099, 0, 0.000035},        {331.55, 3.592518, 0, 0.000023},
};

struct Arguments {
  // e is the factor E that scales terms in the Sun's anomaly, not an orbital eccentricity; it is
  // close to 1 for dates near 2000. m and mp are the mean anomalies of the Sun and the Moon, f the
  // Moon's argument of latitude, om the longitude of its node.
  double e, m, mp, f, om;  // eccentricity factor; angles in radians
};

template <size_t N>
double SumTerms(const PhaseTerm (&terms)[N], const Arguments& a, bool cosine) {
  double sum = 0.0;
  for (const PhaseTerm& t : terms) {
    const double arg = t.mp * a.mp + t.m * a.m + t.f * a.f + t.om * a.om;
    sum += t.coefficient * std::pow(a.e, t.ePower) * (cosine ? std::cos(arg) : std::sin(arg));
  }
  return sum;
}

// Degrees reduced to [0, 360) by fmod, in radians.
double Mod360Rad(double degrees) {
  // fmod keeps the sign of its argument, so -30 stays -30 and needs the added turn to become 330.
  // Early lunations give such negative angles.
  double r = std::fmod(degrees, 360.0);
  if (r < 0.0) r += 360.0;
  return r * kDegToRad;
}

// Half-duration in days of a phase whose contact distance is `radius` (Earth
// radii; the Moon's centre at |gamma| at greatest) and hourly motion n; a
// phase that does not occur has none.
bool HalfDuration(double radius, double gamma, double n, double* days) {
  // The Moon crosses a circle of this radius along a chord whose half-length is sqrt(radius^2 -
  // gamma^2). With radius 1.0, gamma 0.6 and n 0.5 that is 0.8 / 0.5 = 1.6 hours, or 0.067 day.
  const double radicand = radius * radius - gamma * gamma;
  // Written as a negated test so that NaN also counts as no phase; a grazing contact, radicand 0,
  // does too. *days is then left untouched.
  if (!(radicand > 0.0)) return false;
  *days = std::sqrt(radicand) / n / 24.0;
  return true;
}

// Contacts before and after greatest, or kNoContact for both.
void SetContacts(double greatest, bool occurs, double halfDuration, double* before, double* after) {
  *before = occurs ? greatest - halfDuration : kNoContact;
  *after = occurs ? greatest + halfDuration : kNoContact;
}

int DeriveLunation(int year, int month, int day, int hour, int minute) {
  const double y = DateToFractionalYear(year, month, day, hour, minute, 0);
  // About 12.3685 lunations make a year, and the 0.5 rounds to the nearest: 2000.5 gives 6.18 +
  // 0.5 = 6.68, hence 6.
  int k = static_cast<int>((y - 2000.0) * 12.3685 + 0.5);
  if (k < 0) --k;
  return k;
}

}  // namespace

double MoonPhaseAndEclipse(double phase, int eclipseTest, double* type, double* greatest, int* lunation,
                           const int* day, const int* month, const int* year, int hour, int minute,
                           LunarEclipseContacts* contacts) {
  // A null pointer and a stored 0 both mean "derive it from the date". The derived number is
  // written back before the phase is checked, so it is set even when the call then returns 0.
  int k = lunation ? *lunation : 0;
  if (k == 0) {
    k = DeriveLunation(*year, *month, *day, hour, minute);
    if (lunation) *lunation = k;
  }
  const int q = static_cast<int>(4.0 * phase);
  if (q < 0 || q > 3) return 0.0;
  // An eclipse test of a new or full moon needs the type pointer.
  const bool tested = eclipseTest && (q & 1) == 0;
  LunarPhaseEvent event;
  // The date is read here for Delta T even when the caller supplies the lunation, so year, month
  // and day must always point to values. Without a type pointer the eclipse test is switched off,
  // and the call returns 0 further down.
  if (!LunarPhaseEventOf(k, phase, tested && type, DeltaT(*year, *month, *day), &event)) return 0.0;
  if (type) *type = event.type;
  if (greatest) *greatest = event.greatest;
  if (tested && !type) return 0.0;
  if (contacts && event.type != kEclipseNone) *contacts = event.contacts;
  return event.jd;
}

bool LunarPhaseEventOf(int lunation, double phase, bool eclipseTest, double deltaTSeconds,
                       LunarPhaseEvent* out) {
  const int q = static_cast<int>(4.0 * phase);
  if (q < 0 || q > 3) return false;

  // The phase is the fraction of a lunation: lunation 0 at full moon gives 0.5, and a mean instant
  // of 2451550.098 + 14.765 = 2451564.863.
  const double bigK = lunation + phase;
  // Julian centuries from 2000, at 1236.85 lunations to a century.
  const double t = bigK / 1236.85;
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  Arguments a;
  a.e = 1.0 - 0.002516 * t - 0.0000074 * t2;
  const double jde = 2451550.09766 + 29.530588861 * bigK + 0.00015437 * t2 - 0.000000150 * t3 +
                     0.00000000073 * t4;
  a.m = Mod360Rad(2.5534 + 29.10535670 * bigK - 0.0000014 * t2 - 0.00000011 * t3);
  a.mp = Mod360Rad(201.5643 + 385.81693528 * bigK + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4);
  a.f = Mod360Rad(160.7108 + 390.67050284 * bigK - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4);
  a.om = Mod360Rad(124.7746 - 1.56375588 * bigK + 0.0020672 * t2 + 0.00000215 * t3);

  double additional = 0.0;
  for (const PlanetaryArgument& p : kPlanetary) {
    additional += p.coefficient * std::sin((p.a0 + p.perK * bigK + p.t2 * t2) * kDegToRad);
  }

  double periodic;
  if (q == 0) {
    periodic = SumTerms(kNewMoon, a, false);
  } else if (q == 2) {
    periodic = SumTerms(kFullMoon, a, false);
  } else {
    // The first row of kQuarterW has only zero multipliers, so its cosine is 1 and it adds a
    // constant 0.00306 day; with sines it would vanish.
    const double w = SumTerms(kQuarterW, a, true);
    periodic = SumTerms(kQuarter, a, false) + (q == 1 ? w : -w);
  }

  const double deltaTDays = deltaTSeconds / 86400.0;
  const double jd = jde + periodic + additional - deltaTDays;

  out->jd = jd;
  out->type = kEclipseNone;
  out->greatest = -1.0;
  out->contacts = LunarEclipseContacts{};
  LunarEclipseContacts* contacts = &out->contacts;
  // Set before the first early return, so that an untested phase or a moon without an eclipse
  // still leaves every contact marked as absent.
  contacts->p1 = contacts->u1 = contacts->u2 = contacts->greatest = kNoContact;
  contacts->u3 = contacts->u4 = contacts->p4 = kNoContact;
  // The returns of true from here on mean that the instant is good; the absence of an eclipse
  // shows only in type.
  if (!eclipseTest || (q & 1)) return true;
  // F is near 0 or 180 degrees at a node, and its sine is small at both. The limit 0.36 is about
  // 21 degrees from a node, beyond which no eclipse can happen.
  if (std::fabs(std::sin(a.f)) > 0.36) return true;

  // Ch. 54.
  const double m = a.m, mp = a.mp, e = a.e;
  const double f1 = a.f - 0.02665 * kDegToRad * std::sin(a.om);
  const double p = 0.2070 * e * std::sin(m) + 0.0024 * e * std::sin(2 * m) - 0.0392 * std::sin(mp) +
                   0.0116 * std::sin(2 * mp) - 0.0073 * e * std::sin(mp + m) + 0.0067 * e * std::sin(mp - m) +
                   0.0118 * std::sin(2 * f1);
  const double qq = 5.2207 - 0.0048 * e * std::cos(m) + 0.0020 * e * std::cos(2 * m) - 0.3299 * std::cos(mp) -
                    0.0060 * e * std::cos(mp + m) + 0.0041 * e * std::cos(mp - m);
  const double w = std::fabs(std::cos(f1));
  // Signed least distance of the shadow axis, in Earth radii: from the Earth's centre at new moon,
  // from the Moon's centre at full moon. The sign is kept for the output, while the tests use
  // absGamma.
  const double gamma = (p * std::cos(f1) + qq * std::sin(f1)) * (1.0 - 0.0048 * w);
  const double u = 0.0059 + 0.0046 * e * std::cos(m) - 0.0182 * std::cos(mp) + 0.0004 * std::cos(2 * mp) -
                   0.0005 * std::cos(m + mp);
  const double absGamma = std::fabs(gamma);

  // Meeus's magnitudes: how far the Moon's limb reaches into the umbra and
  // the penumbra, in Moon diameters.
  const double umbralMagnitude = (1.0128 - u - absGamma) / 0.545;
  // The divisor 0.545 is the Moon's diameter in Earth radii. With u = 0, the -0.1 limit below lets
  // through full moons up to absGamma 1.6118 instead of 1.5573.
  const double penumbralMagnitude = (1.5573 + u - absGamma) / 0.545;
  double eclipseType;
  double c1, c2;
  if (phase == 0.5) {
    // Meeus's magnitudes are good to about 0.01 and his half-durations grow
    // poor where the Moon grazes a shadow: they only tell which full moons
    // to look at, with a wide margin; the eclipse itself comes from the
    // Sun's and the Moon's positions (below).
    if (!(penumbralMagnitude > -0.1)) return true;
    eclipseType = kEclipseNone;
    c1 = -0.4065;
    c2 = 0.1727;
  } else {
    if (absGamma > 1.5433 + u) return true;
    // This case must come before the square root below, which needs absGamma under 1. For gamma
    // 0.6 the dividing value of u is 0.00464 * 0.8 = 0.0037: u = 0.003 is total and u = 0.004
    // annular.
    if (absGamma >= 1.0) {
      eclipseType = kEclipsePartial;
    } else if (u < 0.0) {
      eclipseType = kEclipseTotal;
    } else if (u > 0.0047) {
      eclipseType = kEclipseAnnular;
    } else {
      // Annular-total eclipses count as total.
      eclipseType = (u < 0.00464 * std::sqrt(1.0 - gamma * gamma)) ? kEclipseTotal : kEclipseAnnular;
    }
    // Only the two leading coefficients of the time of greatest eclipse depend on whether the moon
    // is new or full; the terms below are shared.
    c1 = -0.4075;
    c2 = 0.1721;
  }

  const double a1 = (299.77 + 0.107408 * bigK - 0.009173 * t2) * kDegToRad;
  const double om = a.om;
  // Starts again from the mean instant jde, not from jd, because this series has its own periodic
  // terms and would otherwise count the corrections twice.
  const double greatestJd = jde + c1 * std::sin(mp) + c2 * e * std::sin(m) + 0.0161 * std::sin(2 * mp) -
                            0.0097 * std::sin(2 * f1) + 0.0073 * e * std::sin(mp - m) -
                            0.0050 * e * std::sin(mp + m) - 0.0023 * std::sin(mp - 2 * f1) +
                            0.0021 * e * std::sin(2 * m) + 0.0012 * std::sin(mp + 2 * f1) +
                            0.0006 * e * std::sin(2 * mp + m) - 0.0004 * std::sin(3 * mp) -
                            0.0003 * e * std::sin(m + 2 * f1) + 0.0003 * std::sin(a1) -
                            0.0002 * e * std::sin(m - 2 * f1) - 0.0002 * e * std::sin(2 * mp - m) -
                            0.0002 * std::sin(om) - deltaTDays;
  if (phase == 0.5) {
    LunarEclipseGeometry g;
    // FindLunarEclipse can succeed yet fail to bracket the penumbral contacts, leaving p1 at -1.
    // Such a moon is reported as no eclipse, which keeps the promise that P1 and P4 exist whenever
    // a lunar type is set.
    if (!FindLunarEclipse(greatestJd, deltaTSeconds, &g) || !(g.p1 > 0.0)) return true;
    // The type follows the phases that occur.
    out->type = g.u2 > 0.0 ? kEclipseTotal : g.u1 > 0.0 ? kEclipsePartial : kEclipsePenumbral;
    out->greatest = g.greatest;
    contacts->p1 = g.p1, contacts->u1 = g.u1, contacts->u2 = g.u2, contacts->greatest = g.greatest;
    contacts->u3 = g.u3, contacts->u4 = g.u4, contacts->p4 = g.p4;
    contacts->umbralMagnitude = g.umbralMagnitude;
    contacts->penumbralMagnitude = g.penumbralMagnitude;
    contacts->penumbralRadius = g.penumbralRadius;
    contacts->umbralRadius = g.umbralRadius;
    contacts->gamma = g.gamma;
    // The one value here still taken from the series; the others come from the computed positions.
    contacts->u = u;
    return true;
  }
  // The full-moon branch has returned on each of its paths, so the series values below never
  // overwrite its contacts.
  out->type = eclipseType;
  out->greatest = greatestJd;

  // Contacts from the half-durations (Meeus's semidurations in hours / 24).
  const double n = 0.5458 + 0.04 * std::cos(mp);
  double pen = 0.0, par = 0.0, tot = 0.0;
  // The three distances are the radii stored below plus or minus the Moon's radius 0.2725: 1.2848
  // + 0.2725 = 1.5573, 0.7403 + 0.2725 = 1.0128 and 0.7403 - 0.2725 = 0.4678.
  const bool penumbral = HalfDuration(1.5573 + u, gamma, n, &pen);
  const bool umbral = HalfDuration(1.0128 - u, gamma, n, &par);
  const bool total = HalfDuration(0.4678 - u, gamma, n, &tot);
  SetContacts(greatestJd, penumbral, pen, &contacts->p1, &contacts->p4);
  SetContacts(greatestJd, umbral, par, &contacts->u1, &contacts->u4);
  SetContacts(greatestJd, total, tot, &contacts->u2, &contacts->u3);
  contacts->greatest = greatestJd;
  contacts->umbralMagnitude = umbralMagnitude;
  contacts->penumbralMagnitude = penumbralMagnitude;
  contacts->penumbralRadius = 1.2848 + u;
  contacts->umbralRadius = 0.7403 - u;
  contacts->gamma = gamma;
  contacts->u = u;
  return true;
}

std::vector<LunarPhaseEvent> LunarPhasesBetween(double phase, double startJd, double endJd, bool eclipseTest) {
  std::vector<LunarPhaseEvent> out;
  // An empty or reversed range, or a NaN bound, gives an empty list.
  if (!(endJd > startJd)) return out;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  JDToDate(startJd, &y, &mo, &d, &h, &mi, &s);
  // The lunation nearest the start may lie after its phase: start one earlier.
  int k = DeriveLunation(y, mo, d, h, mi) - 1;
  // A cap on the steps, with room for the early start and for rounding: 365 days allow 12 + 4 = 16
  // lunations. The loop normally ends sooner, at the first phase past the end.
  const int most = static_cast<int>((endJd - startJd) / 29.5) + 4;
  for (int i = 0; i < most; ++i, ++k) {
    // Delta T of the phase's own date, from its mean instant.
    JDToDate(2451550.09766 + 29.530588861 * (k + phase), &y, &mo, &d, &h, &mi, &s);
    LunarPhaseEvent event;
    if (!LunarPhaseEventOf(k, phase, eclipseTest && (static_cast<int>(4.0 * phase) & 1) == 0, DeltaT(y, mo, d),
                           &event))
      break;
    // Successive instants are about 29.5 days apart and the corrections far smaller, so they rise
    // with k and nothing later can fall in range. Excluding endJd keeps a phase on a shared
    // boundary from appearing in two adjoining ranges.
    if (event.jd >= endJd) break;
    if (event.jd >= startJd) out.push_back(event);
  }
  return out;
}

void LunarPhaseLocalDate(double jd, int gmtOffsetMinutes, int* year, int* month, int* day) {
  int h = 0, mi = 0, s = 0;
  // Shifting the Julian date by the offset makes the UT calendar conversion yield the local date:
  // 23:30 UT at +60 minutes falls on the next day. The time of day is discarded.
  JDToDate(jd + gmtOffsetMinutes / 1440.0, year, month, day, &h, &mi, &s);
}
