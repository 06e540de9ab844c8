/*
 * Turns sky positions and star data into the small codes of the catalogue, and finds the
 * constellation of a position. The finder is filled once by Init, which replaces names by table
 * indexes; Find then precesses a position to the date of the boundaries and searches the rows. The
 * encoders keep no state, and round to whole units before they split or clamp.
 */
#include "tools/ppcbuild/sky.h"

#include <cmath>

namespace ppc {

namespace {

// An entry's place is the index handed out, so the order can't change. 88 constellations fill 89
// places because Cancer stands at both 11 and 22.
const char* const kAbbreviations[89] = {
    "And", "Ant", "Aps", "Aql", "Aqr", "Ari", "Ara", "Aur", "Boo", "Cae", "Cam", "Cnc",
    "Cap", "Car", "Cas", "Cen", "Cep", "Cet", "Cha", "Cir", "CMa", "CMi", "Cnc", "Col",
    "Com", "CrA", "CrB", "Crt", "Cru", "Crv", "CVn", "Cyg", "Del", "Dor", "Dra", "Equ",
    "Eri", "For", "Gem", "Gru", "Her", "Hor", "Hya", "Hyi", "Ind", "Lac", "Leo", "Lep",
    "Lib", "LMi", "Lup", "Lyn", "Lyr", "Men", "Mic", "Mon", "Mus", "Nor", "Oct", "Oph",
    "Ori", "Pav", "Peg", "Per", "Phe", "Pic", "PsA", "Psc", "Pup", "Pyx", "Ret", "Scl",
    "Sco", "Sct", "Ser", "Sex", "Sge", "Sgr", "Tau", "Tel", "TrA", "Tri", "Tuc", "UMa",
    "UMi", "Vel", "Vir", "Vol", "Vul",
};

constexpr double kSkyPi = 3.14159265358979323846;
// Julian date of the epoch B1875.0, to which the boundaries refer.
constexpr double kB1875 = 2405889.25855;

}  // namespace

int ConstellationIndex(const std::string& abbreviation) {
  for (int i = 0; i < 89; ++i)
    if (i != 11 && abbreviation == kAbbreviations[i]) return i;
  return -1;
}

bool ConstellationFinder::Init(const std::vector<BoundaryRow>& rows, std::string& error) {
  rows_.clear();
  for (const BoundaryRow& r : rows) {
    int index = ConstellationIndex(r.constellation);
    if (index < 0) {
      error = "unknown constellation " + r.constellation + " in the boundaries";
      return false;
    }
    rows_.push_back({r.raLow, r.raHigh, r.decLow, index});
  }
  return true;
}

int ConstellationFinder::Find(double raHours, double decDegrees) const {
  double ra = 0, dec = 0;
  PrecessFromJ2000(raHours, decDegrees, kB1875, ra, dec);
  // A row has no upper declination, so the first match must be the right one: rows have to come
  // with the northern limits first. At declination 89 a row from 88 and a row from 60 both fit,
  // and the earlier wins.
  for (const Row& r : rows_)
    if (r.raLow <= ra && ra < r.raHigh && dec > r.decLow) return r.index;
  return -1;
}

void PrecessFromJ2000(double raHours, double decDegrees, double jd, double& raOut,
                      double& decOut) {
  // Julian centuries from J2000.0, negative for earlier dates: about -1.25 for B1875.0. The three
  // angles below are polynomials in t, in arcseconds, turned into radians.
  const double t = (jd - 2451545.0) / 36525.0;
  const double asec = kSkyPi / (180.0 * 3600.0);
  const double zeta = (2306.2181 + (0.30188 + 0.017998 * t) * t) * t * asec;
  const double z = (2306.2181 + (1.09468 + 0.018203 * t) * t) * t * asec;
  const double theta = (2004.3109 - (0.42665 + 0.041833 * t) * t) * t * asec;
  const double a = raHours * kSkyPi / 12.0, d = decDegrees * kSkyPi / 180.0;
  const double v[3] = {std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)};
  const double cz = std::cos(z), sz = std::sin(z), ct = std::cos(theta), st = std::sin(theta),
               cx = std::cos(zeta), sx = std::sin(zeta);
  const double p[3][3] = {
      {cz * ct * cx - sz * sx, -cz * ct * sx - sz * cx, -cz * st},
      {sz * ct * cx + cz * sx, -sz * ct * sx + cz * cx, -sz * st},
      {st * cx, -st * sx, ct},
  };
  double w[3];
  for (int i = 0; i < 3; ++i) w[i] = p[i][0] * v[0] + p[i][1] * v[1] + p[i][2] * v[2];
  double ra = std::atan2(w[1], w[0]) * 12.0 / kSkyPi;
  // atan2 gives -12 to 12 hours; the negative half moves up to 12 to 24.
  if (ra < 0) ra += 24.0;
  raOut = ra;
  // Rounding can push the component just past 1, where asin would give NaN.
  decOut = std::asin(std::fmax(-1.0, std::fmin(1.0, w[2]))) * 180.0 / kSkyPi;
}

uint8_t BayerGlyph(const std::string& abbreviation) {
  // Greek letters as the symbol font places them: U+0350 + code is the
  // Unicode Greek small letter (final sigma, 'r' + 1, is skipped).
  static const char* const kGreek[24] = {"Alp", "Bet", "Gam", "Del", "Eps", "Zet", "Eta", "The",
                                         "Iot", "Kap", "Lam", "Mu",  "Nu",  "Xi",  "Omi", "Pi",
                                         "Rho", "Sig", "Tau", "Ups", "Phi", "Chi", "Psi", "Ome"};
  // "Rho" (16) gives 0x71, and "Sig" (17) skips one code to 0x73.
  for (int i = 0; i < 24; ++i)
    if (abbreviation == kGreek[i]) return uint8_t(0x61 + i + (i >= 17 ? 1 : 0));
  return 0;
}

Sexagesimal RaParts(double hours) {
  // Rounding before splitting means no part can become 60: 23.99999 hours is 86399.96 seconds,
  // rounds to 86400 and wraps to 0, 0, 0.
  long s = std::lround(hours * 3600.0);
  s %= 86400;
  if (s < 0) s += 86400;
  return {int8_t(s / 3600), int8_t(s / 60 % 60), int8_t(s % 60)};
}

int32_t DecArcseconds(double degrees) {
  long s = std::lround(degrees * 3600.0);
  if (s > 324000) s = 324000;
  if (s < -324000) s = -324000;
  return int32_t(s);
}

Sexagesimal DecParts(double degrees) {
  const int32_t s = DecArcseconds(degrees);
  const int32_t a = s < 0 ? -s : s;
  // The sign goes on each part since zero degrees can't carry it: -0.5125 degrees is -1845
  // arcseconds and becomes 0, -30, -45.
  const int sign = s < 0 ? -1 : 1;
  return {int8_t(sign * (a / 3600)), int8_t(sign * (a / 60 % 60)), int8_t(sign * (a % 60))};
}

// The star entry's byte is unsigned: a star brighter than 0 keeps 0 there,
// and its signed magnitude in the default-star file.
uint8_t MagnitudeCode(double magnitude) {
  // 6.5 gives 104, -1.46 gives 0 and 20 gives 255.
  const long code = std::lround(magnitude * 16.0);
  if (code < 0) return 0;
  if (code > 255) return 255;
  return uint8_t(code);
}

// Keeps the sign that MagnitudeCode drops: -1.46 gives -23. There is no clamp, so the magnitude
// must lie within about 2047 either way.
int16_t Magnitude16(double magnitude) { return int16_t(std::lround(magnitude * 16.0)); }

int8_t ColourCode(double bv) {
  long code = std::lround(bv * 10.0);
  if (code < -128) code = -128;
  if (code > 127) code = 127;
  return int8_t(code);
}

}  // namespace ppc
