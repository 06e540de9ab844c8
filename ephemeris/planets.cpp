/*
 * Evaluates heliocentric positions by three independent routes. The first gets mean elements from
 * PlanetMeanElements, corrects them in GiantPlanetPerturbations, and, after the caller has solved
 * Kepler's equation, adds the leftovers from OuterPlanetCorrections; a PerturbationArguments value
 * carries the angles between the last two. The second sums periodic series for Mars, Jupiter and
 * Saturn, and the third sums a short table for Pluto. The first route counts T from 1900 and the
 * other two count it from J2000.0, so one T cannot serve them all. Results go out through pointers
 * and no state is kept between calls.
 */
#include "ephemeris/planets.h"

#include <cmath>

#include "compute/angles.h"
#include "ephemeris/planet_series_table.h"

void PlanetMeanElements(BodyId body, double T, double* L, double* a, double* e, double* i,
                        double* omega, double* Omega) {
  // The angles below are plain polynomials in degrees and are not reduced to one turn: Mercury's L
  // at T = 1 is 178.179 + 149474.071 + 0.0003 = 149652.25. Code that needs a value within 360 has
  // to reduce it.
  const double T2 = T * T, T3 = T2 * T;
  switch (body) {
    case kBodyMercury:
      *L = 178.179078 + 149474.07078 * T + 0.0003011 * T2;
      *a = 0.3870986;
      *e = 0.20561421 + 0.00002046 * T - 0.00000003 * T2;
      *i = 7.002881 + 0.0018608 * T - 0.0000183 * T2;
      *omega = 28.753753 + 0.3702806 * T + 0.0001208 * T2;
      *Omega = 47.145944 + 1.1852083 * T + 0.0001739 * T2;
      break;
    case kBodyVenus:
      *L = 342.767053 + 58519.21191 * T + 0.0003097 * T2;
      *a = 0.7233316;
      *e = 0.00682069 - 0.00004774 * T + 0.000000091 * T2;
      *i = 3.393631 + 0.0010058 * T - 0.000001 * T2;
      *omega = 54.384186 + 0.5081861 * T - 0.0013864 * T2;
      *Omega = 75.779647 + 0.89985 * T + 0.00041 * T2;
      break;
    case kBodyMars:
      *L = 293.737334 + 19141.69551 * T + 0.0003107 * T2;
      *a = 1.5236883;
      *e = 0.0933129 + 0.000092064 * T - 0.000000077 * T2;
      *i = 1.850333 - 0.000675 * T + 0.0000126 * T2;
      *omega = 285.431761 + 1.0697667 * T + 0.0001313 * T2 + 0.00000414 * T3;
      *Omega = 48.786442 + 0.7709917 * T - 0.0000014 * T2 - 0.00000533 * T3;
      break;
    case kBodyJupiter:
      *L = 238.049257 + 3036.301986 * T + 0.0003347 * T2 - 0.00000165 * T3;
      *a = 5.202561;
      *e = 0.04833475 + 0.00016418 * T - 0.0000004676 * T2 - 0.0000000017 * T3;
      *i = 1.308736 - 0.0056961 * T + 0.0000039 * T2;
      *omega = 273.277558 + 0.5994317 * T + 0.00070405 * T2 + 0.00000508 * T3;
      *Omega = 99.443414 + 1.01053 * T + 0.00035222 * T2 - 0.00000851 * T3;
      break;
    case kBodySaturn:
      *L = 266.564377 + 1223.509884 * T + 0.0003245 * T2 - 0.0000058 * T3;
      *a = 9.554747;
      *e = 0.05589232 - 0.0003455 * T - 0.000000728 * T2 + 0.00000000074 * T3;
      *i = 2.492519 - 0.0039189 * T - 0.00001549 * T2 + 0.00000004 * T3;
      *omega = 338.3078 + 1.0852207 * T + 0.00097854 * T2 + 0.00000992 * T3;
      *Omega = 112.790414 + 0.8731951 * T - 0.00015218 * T2 - 0.00000531 * T3;
      break;
    case kBodyUranus:
      *L = 244.19747 + 429.863546 * T + 0.000316 * T2 - 0.0000006 * T3;
      *a = 19.21814;
      *e = 0.0463444 - 0.00002658 * T + 0.000000077 * T2;
      *i = 0.772464 + 0.0006253 * T + 0.0000395 * T2;
      *omega = 98.071581 + 0.985765 * T - 0.0010745 * T2 - 0.00000061 * T3;
      *Omega = 73.477111 + 0.4986678 * T + 0.0013117 * T2;
      break;
    case kBodyNeptune:
      *L = 84.457994 + 219.885914 * T + 0.0003205 * T2 - 0.0000006 * T3;
      *a = 30.10957;
      *e = 0.00899704 + 0.00000633 * T - 0.000000002 * T2;
      *i = 1.779242 - 0.0095436 * T - 0.0000091 * T2;
      *omega = 276.045975 + 0.3256394 * T + 0.00014095 * T2 + 0.000004113 * T3;
      *Omega = 130.681389 + 1.098935 * T + 0.00024987 * T2 - 0.000004718 * T3;
      break;
    case kBodyPluto:
      // Pluto is placed by PlutoPosition; these elements serve orbit drawing.
      *L = 238.467028 + 0.00401595755 * T - 0.0090561 * T2;
      *a = 39.54034289999 + 0.0031310499 * T - 0.00003792 * T2;
      *e = 0.249005349999 + 0.00003885 * T - 0.000000561999999 * T2;
      *i = 17.145104 - 0.0054981 * T - 0.0000384 * T2;
      *omega = 224.1416299 + 1.3900789 * T + 0.0003019 * T2 - 110.0;
      *Omega = 110.318223 + 1.3506963 * T + 0.0004014 * T2;
      break;
    // The six outputs keep whatever the caller had in them, so variables left uninitialised before
    // the call stay that way.
    default:
      break;
  }
}

// Adds to the elements in place, so it must run once per set of mean elements, after
// PlanetMeanElements and before Kepler's equation is solved; a second call would apply the
// corrections twice.
void GiantPlanetPerturbations(BodyId body, double T, double* L, double* a, double* e,
                              double* M, PerturbationArguments* args) {
  // The range test relies on the four giant planets having consecutive BodyId values. It returns
  // before args is touched, so a caller's struct keeps its earlier contents for other bodies.
  if (body < kBodyJupiter || body > kBodyNeptune) return;
  // Mean longitudes of Jupiter, Saturn and Uranus (degrees, unreduced).
  const double P = 237.475 + 3034.9061 * T;
  const double Q = 265.916 + 1222.1139 * T;
  const double S = 243.52 + 428.47 * T;
  PerturbationArguments g;
  g.v = T / 5.0 + 0.1;
  g.P = ReducedRad(P);
  g.Q = ReducedRad(Q);
  g.S = ReducedRad(S);
  // The combination 5Q - 2P is nearly resonant: it advances 5 * 1222.1139 - 2 * 3034.9061 = 40.76
  // degrees a century, one turn in about 883 years. Its sine and cosine therefore give the slow,
  // long-period part of the corrections to Jupiter and Saturn.
  g.V = ReducedRad(5.0 * Q - 2.0 * P);
  // The meaning of zeta and eta depends on the body. Uranus's pair decreases with time and
  // Neptune's increases, and the signs of the sine terms in OuterPlanetCorrections are matched to
  // that, so the two cannot share one formula. For Jupiter and Saturn eta keeps its initial 0.
  if (body == kBodyUranus) {
    g.zeta = ReducedRad(S - P);
    g.eta = ReducedRad(S - Q);
  } else if (body == kBodyNeptune) {
    g.zeta = ReducedRad(153.71 + 2816.42 * T);
    g.eta = ReducedRad(182.15 + 1003.62 * T);
  } else {
    g.zeta = ReducedRad(Q - P);
  }
  // Neither angle matters to Jupiter or Saturn: H drives the Uranus and Neptune cases below, while
  // X is just stored for OuterPlanetCorrections.
  g.X = ReducedRad(200.25 - 209.98 * T);
  g.H = ReducedRad(284.02 + 8.51 * T);

  const double v = g.v, v2 = v * v, V = g.V, z = g.zeta, q = g.Q, H = g.H;
  const double sV = std::sin(V), cV = std::cos(V);
  const double sz = std::sin(z), cz = std::cos(z), s2z = std::sin(2 * z), c2z = std::cos(2 * z);
  const double s3z = std::sin(3 * z), c3z = std::cos(3 * z), s4z = std::sin(4 * z),
               c4z = std::cos(4 * z);
  const double sQ = std::sin(q), cQ = std::cos(q), s2Q = std::sin(2 * q), c2Q = std::cos(2 * q);
  const double sH = std::sin(H), cH = std::cos(H), s2H = std::sin(2 * H), c2H = std::cos(2 * H);

  // A shifts the mean longitude and B the perihelion, the latter scaled by the eccentricity, which
  // is why M changes by A - B / e. With Jupiter's e of 0.0483, a B of 0.01 degree moves M by 0.207
  // degree. M has to be updated before e, because the division expects the mean eccentricity.
  double A = 0, B = 0, de = 0, da = 0;  // degrees, degrees, 1e-6, 1e-6 AU
  switch (body) {
    case kBodyJupiter:
      A = (0.3314 - 0.0103 * v - 0.0047 * v2) * sV + (0.0032 - 0.0644 * v + 0.0021 * v2) * cV +
          0.0136 * sz + 0.0185 * s2z + 0.0067 * s3z +
          (0.0073 * sz + 0.0064 * s2z - 0.0338 * cz) * sQ -
          (0.0357 * sz + 0.0063 * cz + 0.0067 * c2z) * cQ;
      de = (361 + 13 * v) * sV + (129 - 58 * v) * cV + (128 * cz - 676 * sz - 111 * s2z) * sQ +
           (607 * cz + 99 * c2z + 51 * c3z + 146 * sz - 82) * cQ - (100 * cz + 96 * sz) * s2Q +
           (102 * cz - 96 * sz) * c2Q;
      B = (0.0072 - 0.0031 * v) * sV - 0.0204 * cV +
          (0.0073 * sz + 0.034 * cz + 0.0056 * c2z) * sQ +
          (0.0378 * sz + 0.0062 * s2z - 0.0066 * cz) * cQ - 0.0054 * sz * s2Q +
          0.0055 * cz * c2Q;
      da = -263 * cV + 205 * cz + 693 * c2z + 312 * c3z + 299 * sz * sQ +
           (204 * s2z - 337 * cz) * cQ;
      break;
    case kBodySaturn:
      A = (-0.8142 + 0.0181 * v + 0.0167 * v2) * sV + (-0.0105 + 0.1609 * v - 0.0041 * v2) * cV -
          0.1488 * sz - 0.0408 * s2z - 0.0152 * s3z +
          (0.0089 * sz - 0.0165 * s2z + 0.0813 * cz + 0.015 * c2z) * sQ +
          (0.0856 * sz + 0.0253 * cz + 0.0144 * c2z) * cQ + 0.0092 * s2z * s2Q;
      de = (-793 + 255 * v) * sV + (1338 + 123 * v) * cV + 1241 * sQ + (39 - 62 * v) * sz * sQ +
           (2660 * cz - 469 * c2z - 187 * c3z - 82 * c4z) * sQ -
           (1270 * sz + 420 * s2z + 150 * s3z + 62 * s4z) * cQ +
           (221 * sz - 221 * s2z - 57 * s3z - 278 * cz + 202 * c2z) * s2Q +
           (216 * c2z + 56 * c3z - 159 * cz - 284 * sz) * c2Q;
      B = (0.0771 + 0.0072 * v) * sV + (0.0458 - 0.0148 * v) * cV -
          (0.0758 * sz + 0.0248 * s2z + 0.0086 * s3z) * sQ -
          (0.0726 + 0.1504 * cz - 0.0269 * c2z - 0.0101 * c3z) * cQ -
          (0.0136 * sz - 0.0136 * c2z) * s2Q +
          (0.0149 * cz - 0.0131 * c2z - 0.0137 * sz + 0.012 * s2z) * c2Q;
      // Saturn has the largest change of axis here: at 1e-6 AU a unit, the leading term alone
      // moves a by up to 0.0336 AU.
      da = 33629 * cz - 3081 * c2z - 1423 * c3z - 671 * c4z + 2933 * cV +
           (1098 - 2812 * sz + 688 * s2z + 2138 * cz - 999 * c2z - 642 * c3z) * sQ +
           (2206 * sz - 1590 * s2z - 647 * s3z + 2885 * cz + 2172 * c2z - 890) * cQ -
           778 * cz * s2Q - 856 * sz * c2Q;
      break;
    case kBodyUranus:
      A = 0.8643 * sH + (0.0822 - 0.0068 * v) * cH + 0.036 * s2H;
      de = -335 * sH + 2098 * cH + 131 * c2H;
      B = 0.1203 * sH + 0.0195 * cH + 0.0062 * s2H;
      da = -3825 * cH;
      break;
    // Neptune is the one body that can arrive here, since the range test at the top has turned
    // away everything outside the four giants.
    default:  // Neptune
      A = -0.5898 * sH - 0.0561 * cH - 0.0243 * s2H;
      de = 439 * sH + 426 * cH + 113 * s2H + 109 * c2H;
      B = 0.024 * sH - 0.0253 * cH;
      da = -817 * sH + 8189 * cH + 781 * c2H;
      break;
  }
  *L += A;
  *M += A - B / *e;  // with the uncorrected eccentricity
  *e += de * 1e-6;
  *a += da * 1e-6;
  // A caller that does not go on to OuterPlanetCorrections may pass null.
  if (args) *args = g;
}

// g must come from a GiantPlanetPerturbations call for the same body and T, because zeta and eta
// are defined differently for Uranus and Neptune. Both outputs are zeroed first, so a caller can
// add them for any body without testing which one it has.
void OuterPlanetCorrections(BodyId body, const PerturbationArguments& g, double* dl,
                            double* dr) {
  *dl = 0.0;
  *dr = 0.0;
  const double v = g.v, S = g.S, eta = g.eta, z = g.zeta, X = g.X;
  if (body == kBodyUranus) {
    *dl = (0.0101 - 0.001 * v) * std::sin(S + eta) - (0.0386 - 0.002 * v) * std::cos(S + eta) +
          (0.035 - 0.001 * v) * std::cos(2 * S + eta) - 0.0148 * std::sin(z) +
          0.0099 * std::sin(X) + 0.0088 * std::sin(2 * X);
    *dr = -0.02595 + 0.00498 * std::cos(z) - 0.00123 * std::cos(S) + 0.00335 * std::cos(eta) +
          (0.00579 * std::cos(S) - 0.00116 * std::sin(S) + 0.00139 * std::cos(2 * S)) *
              std::sin(eta) +
          (0.0057 * std::sin(S) + 0.00135 * std::cos(S) + 0.00139 * std::sin(2 * S)) *
              std::cos(eta) +
          0.00089 * (std::cos(X) - std::cos(3 * X)) + 0.0009 * std::cos(2 * X);
  } else if (body == kBodyNeptune) {
    *dl = 0.0096 * std::sin(z) + 0.0052 * std::sin(eta);
    *dr = -0.0406 + 0.00499 * std::cos(z) + 0.00274 * std::cos(eta) + 0.00204 * std::cos(X) +
          0.00105 * std::cos(2 * X);
  }
}

namespace {

// Sum over the powers of tau (Julian millennia) of one coordinate's series,
// in the series' units (1e-8 rad or AU).
double SumPlanetSeries(const SeriesSpan (&powers)[4], double T) {
  // Two time units are in play: the powers use tau in millennia, while the cosine arguments
  // multiply nu by T in centuries. Changing one to match the other would break either the secular
  // growth or the frequencies.
  const double tau = T / 10.0;
  double sum = 0.0, tauPower = 1.0;
  for (const SeriesSpan& span : powers) {
    double s = 0.0;
    for (int k = 0; k < span.count; ++k) s += span.terms[k].a * std::cos(span.terms[k].b + span.terms[k].nu * T);
    sum += s * tauPower;
    // The power advances even after a span with count 0, which keeps each later span on its own
    // exponent. For T = -0.5, tau is -0.05 and the fourth span is weighted by -0.000125.
    tauPower *= tau;
  }
  return sum;
}

}  // namespace

namespace {

void SeriesPosition(const PlanetSeries& series, double T, double* l, double* b, double* r) {
  double lon = std::fmod(SumPlanetSeries(series.l, T) / 1e8, 2.0 * kPi);
  // fmod keeps the sign of its argument, so a negative sum needs one more turn: -7 rad becomes
  // -0.7168 and then 5.5664. Latitude needs no such step.
  if (lon < 0) lon += 2.0 * kPi;
  *l = lon;
  *b = SumPlanetSeries(series.b, T) / 1e8;
  *r = SumPlanetSeries(series.r, T) / 1e8;
}

}  // namespace

bool PlanetSeriesPosition(BodyId body, double T, double* l, double* b, double* r) {
  // Jupiter ends up with nullptr although its series exists, so callers asking for its body place
  // fall back to the mean elements; JupiterSeriesPosition reaches the series directly.
  const PlanetSeries* series = body == kBodyMars ? &kMarsSeries : body == kBodySaturn ? &kSaturnSeries : nullptr;
  if (series == nullptr) return false;
  SeriesPosition(*series, T, l, b, r);
  return true;
}

void JupiterSeriesPosition(double T, double* l, double* b, double* r) { SeriesPosition(kJupiterSeries, T, l, b, r); }

void PlutoPosition(double T, double* l, double* b, double* r) {
  // Leading terms of Meeus's Table 37.A: multiples of Pluto's mean longitude
  // P and the argument S - P (degrees for l and b, AU for r).
  struct Term {
    // Each pair holds the sine amplitude (A) and the cosine amplitude (B) of one argument, for
    // longitude, latitude and distance.
    double lA, lB, bA, bB, rA, rB;
  };
  static constexpr Term kTerms[7] = {
      {-19.799805, 19.850055, -5.452852, -14.974862, 6.6865439, 6.8951812},
      {0.897144, -4.954829, 3.527812, 1.67279, -1.1827535, -0.0332538},
      {0.611149, 1.211027, -1.050748, 0.327647, 0.1593179, -0.143889},
      {-0.341243, -0.189585, 0.17869, -0.292153, -0.0018444, 0.048322},
      {0.129287, -0.034992, 0.01865, 0.10034, -0.0065977, -0.0085431},
      {-0.038164, 0.030893, -0.030697, -0.025823, 0.0031174, 0.0006032},
      {0.020442, -0.009987, -0.004878, 0.011248, -0.0005794, 0.0022161},
  };
  // These letters are local to Pluto and count from J2000.0. S here moves at 1222.1138 degrees a
  // century, close to the rate of Q in GiantPlanetPerturbations and not to that of S there.
  const double P = (238.96 + 144.96 * T) * kDegToRad;
  const double S = (50.08 + 1222.1138 * T) * kDegToRad;
  // The sums start from the secular part: longitude grows linearly at the rate of P, while
  // latitude and distance start from constants. Longitude is later cut with fmod but not lifted
  // above zero, so early dates can give a negative angle: at T = -2 the linear part is -50.96
  // degrees.
  double lon = 238.958116 + 144.96 * T, lat = -3.908239, rad = 40.7241346;
  for (int k = 0; k < 7; ++k) {
    // Row k of the table belongs to the argument (k + 1)P for the first six rows, and the last row
    // to S - P, so the order of the rows is part of the formula.
    const double arg = k < 6 ? (k + 1) * P : S - P;
    const double s = std::sin(arg), c = std::cos(arg);
    lon += kTerms[k].lA * s + kTerms[k].lB * c;
    lat += kTerms[k].bA * s + kTerms[k].bB * c;
    rad += kTerms[k].rA * s + kTerms[k].rB * c;
  }
  *l = std::fmod(lon, 360.0) * kDegToRad;
  *b = std::fmod(lat, 360.0) * kDegToRad;
  *r = rad;
}
