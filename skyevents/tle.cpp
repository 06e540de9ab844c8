/*
 * Turns the two lines of a satellite element set into orbit constants and tests whether such lines
 * are usable. DecodeTLE reads fixed columns leniently and reports no error, while CheckTLE applies
 * the strict tests and gives a reason, so unchecked text should pass CheckTLE first. Both clip the
 * lines alike and share the field readers and SemiMajorAxis. Angles and rates leave here in
 * radians and minutes, the units PropagateSGP works in.
 */
#include "skyevents/tle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The report's WGS-72 values.
constexpr double kMuKm3PerMin2 = 1434962880.0;  // 398600.8 km^3/s^2 x 3600
// Must equal kCk2 in sgp.cpp: the secular rates made here are combined there with periodic terms
// using that value.
constexpr double kTleCk2 = 5.413079e-4;             // J2 / 2, earth radii^2
constexpr double kMinutesPerDay = 1440.0;

// A column past the end reads as a blank, so the field readers need no length checks on short
// lines.
char At(std::string_view line, int index) {
  return index >= 0 && index < static_cast<int>(line.size()) ? line[index] : ' ';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Negative exponents, such as the -4 of a drag term, miss the table and go through pow.
double PowerOfTen(int n) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                       1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
  return n >= 0 && n <= 16 ? kPowers[n] : std::pow(10.0, n);
}

// The line as far as a record's field reaches.
std::string_view Clip(std::string_view line) {
  // Without a NUL, find gives npos and substr keeps the whole line.
  const size_t end = line.find('\0');
  line = line.substr(0, end);
  return line.substr(0, std::min<size_t>(line.size(), kTLEFieldSize));
}

// a0 from the Kozai mean motion n0 (rad/min), with cos^2 i0 and (1 - e0^2)^1.5.
double SemiMajorAxis(double n0, double ke, double cos2, double beta3) {
  // Kepler's third law gives a first guess, which the series in d1 then corrects for J2. Needs n0
  // > 0 and an eccentricity below 1.
  const double a1 = std::pow(ke / n0, 2.0 / 3.0);
  const double d1 = 1.5 * kTleCk2 * (3 * cos2 - 1) / (a1 * a1 * beta3);
  return a1 * (1 - d1 / 3 - d1 * d1 - 134.0 / 81.0 * Cube(d1));
}

}  // namespace

// The field may fill its whole size without a NUL, hence strnlen. The view points into the
// caller's buffer and must not outlive it.
std::string_view TLEFieldText(const char* field) {
  return std::string_view(field, strnlen(field, kTLEFieldSize));
}

double FractionalPart(double x) { return x - std::floor(x); }

// The result lies in [0, m) for negative x too: x = -1, m = 360 gives floor -1 and so 359.
double PositiveModulo(double x, double m) {
  double r = x - std::floor(x / m) * m;
  if (r < 0) r += m;
  if (r >= m) r = 0;  // x a hair below a multiple of m rounds up to m
  return r;
}

double WrapTwoPi(double x) { return PositiveModulo(x, kTwoPi); }

// `first` counts from 0. Digits gather as one integer, then the point's position scales it: "
// 51.6416" gives 516416 with the point at index 3 of 8, so it is divided by 10^4. Without a point
// the integer is returned and the caller scales it. Other characters are skipped, and a blank
// field gives 0.
double ReadTLEField(std::string_view line, int first, int length) {
  if (length <= 0) return 0;
  double value = 0;
  bool negative = false;
  int point = -1;  // index of the point within the field
  for (int i = 0; i < length; ++i) {
    const char c = At(line, first + i);
    if (IsDigit(c)) {
      value = value * 10 + (c - '0');
    } else if (c == '.') {
      point = i;
    } else if (c == '-') {
      negative = true;
    }
  }
  if (point >= 0) value /= PowerOfTen(length - 1 - point);
  return negative ? -value : value;
}

int ReadTLEExponent(std::string_view line, int first, int length) {
  if (length < 1) return 0;
  long value = 0;
  bool negative = false;
  for (int i = 0; i < length; ++i) {
    const char c = At(line, first + i);
    if (IsDigit(c)) {
      // The cap keeps the value at 999999999 or less, which fits an int.
      if (value < 100000000) value = value * 10 + (c - '0');  // no overflow on long fields
    } else if (c == '-') {
      negative = true;
    }
  }
  return static_cast<int>(negative ? -value : value);
}

// Gives the day before 1 January at 0h, because the epoch's day of year starts at 1. For 2000: a =
// 19, b = -13, and the sum is 2451543.5, one less than 1 January's 2451544.5.
double JulianDateOfYear(double year) {
  const double a = std::floor((year - 1) / 100);
  const double b = 2 - a + std::floor(a / 4);
  return std::floor(365.25 * (year - 1)) + 428 + 1720994.5 + b;
}

double JulianDateOfEpoch(double epoch) {
  const double yy = std::floor(epoch / 1000);
  // Two-digit years 57-99 mean 1957-1999 and 0-56 mean 2000-2056; epoch 24001.5 is noon on 1
  // January 2024.
  const double year = yy < 57 ? 2000 + yy : 1900 + yy;
  return JulianDateOfYear(year) + (epoch - yy * 1000);
}

void DecodeTLE(std::string_view line1, std::string_view line2, TLEElements* out) {
  line1 = Clip(line1);
  line2 = Clip(line2);
  TLEElements& el = *out;
  const double radPerRevPerDay = kTwoPi / kMinutesPerDay;

  el.epoch = ReadTLEField(line1, 18, 14);
  el.epochJD = JulianDateOfEpoch(el.epoch);
  // The field already holds half the first derivative, so PropagateSGP doubles it for the mean
  // motion.
  el.nDot2 = ReadTLEField(line1, 33, 10) * radPerRevPerDay / kMinutesPerDay;
  // The mantissa has an implied point before its five digits: " 12345-4" is 12345 x 1e-5 x 1e-4 =
  // 1.2345e-5.
  el.nDdot6 = ReadTLEField(line1, 44, 6) * 1e-5 * PowerOfTen(ReadTLEExponent(line1, 50, 2)) *
              radPerRevPerDay / (kMinutesPerDay * kMinutesPerDay);
  el.bstar = ReadTLEField(line1, 53, 6) * 1e-5 * PowerOfTen(ReadTLEExponent(line1, 59, 2));

  el.inclination = DegToRad(ReadTLEField(line2, 8, 8));
  el.ascendingNode = DegToRad(ReadTLEField(line2, 17, 8));
  el.eccentricity = ReadTLEField(line2, 26, 7) * 1e-7;
  el.argPerigee = DegToRad(ReadTLEField(line2, 34, 8));
  el.meanAnomaly = DegToRad(ReadTLEField(line2, 43, 8));
  el.meanMotion = ReadTLEField(line2, 52, 11) * radPerRevPerDay;

  el.ke = std::sqrt(kMuKm3PerMin2 / Cube(kEarthRadiusKm));
  el.cosI = std::cos(el.inclination);
  el.sinI = std::sin(el.inclination);
  el.L0 = el.meanAnomaly + el.argPerigee + el.ascendingNode;
  // Cleared before the early return, so a set without mean motion carries no stale values and
  // PropagateSGP refuses it.
  el.a0 = el.q0 = el.nodeRate = el.perigeeRate = el.periodMin = 0;
  if (!(el.meanMotion > 0)) return;  // no orbit: nothing to divide by

  const double e0 = el.eccentricity;
  const double beta3 = std::pow(1 - e0 * e0, 1.5);
  const double cos2 = el.cosI * el.cosI;
  el.a0 = SemiMajorAxis(el.meanMotion, el.ke, cos2, beta3);
  const double p0 = el.a0 * (1 - e0 * e0);
  // PropagateSGP holds this perigee distance fixed while drag changes the semi-major axis, and
  // gets the eccentricity from the two.
  el.q0 = el.a0 * (1 - e0);
  el.nodeRate = -3 * kTleCk2 * el.cosI * el.meanMotion / (p0 * p0);
  // Changes sign where 5 cos^2 i = 1, near 63.4 deg, where the perigee stands still.
  el.perigeeRate = 1.5 * kTleCk2 * (5 * cos2 - 1) * el.meanMotion / (p0 * p0);

  // The period uses the mean motion corrected for J2, so it differs slightly from 2 pi /
  // meanMotion.
  const double d0 = 1.5 * kTleCk2 * (3 * cos2 - 1) / (beta3 * el.a0 * el.a0);
  el.periodMin = kTwoPi / (el.meanMotion / (1 + d0));
}

namespace {

struct NumericField {
  int line;         // 1 or 2
  int first, last;  // 1-based columns
  bool sign;        // may hold '+' or '-'
  const char* name;
};

// These ranges are the columns DecodeTLE reads, counted from 1: 19-32 here is (18, 14) there.
// Change both together, and keep the last columns within CheckTLE's minimum line lengths.
constexpr NumericField kNumericFields[] = {
    {1, 19, 32, false, "epoch"},
    {1, 34, 43, true, "first derivative"},
    {1, 45, 50, true, "second derivative"},
    {1, 51, 52, true, "second derivative exponent"},
    {1, 54, 59, true, "drag term"},
    {1, 60, 61, true, "drag term exponent"},
    {2, 9, 16, false, "inclination"},
    {2, 18, 25, false, "node"},
    {2, 27, 33, false, "eccentricity"},
    {2, 35, 42, false, "argument of perigee"},
    {2, 44, 51, false, "mean anomaly"},
    {2, 53, 63, false, "mean motion"},
};

// Returns 0 so that a caller can refuse in one statement; `reason` may be null.
int Refuse(std::string* reason, const char* text) {
  if (reason) *reason = text;
  return 0;
}

// The modulo-10 checksum of columns 1-68: digits count their value, a minus 1.
int Checksum(std::string_view line) {
  int sum = 0;
  for (int i = 0; i < 68; ++i) {
    const char c = At(line, i);
    if (IsDigit(c)) sum += c - '0';
    if (c == '-') sum += 1;
  }
  return sum % 10;
}

}  // namespace

// Returns 1 when the lines pass, else 0 with the first failure in `reason`. Layout comes before
// values, since the readers skip stray characters and would hide them.
int CheckTLE(std::string_view line1, std::string_view line2, std::string* reason) {
  line1 = Clip(line1);
  line2 = Clip(line2);
  char text[96];
  // 61 and 63 are the last columns in kNumericFields, so the indexing below stays inside the
  // lines.
  if (line1.size() < 61) return Refuse(reason, "line 1 is shorter than 61 characters");
  if (line2.size() < 63) return Refuse(reason, "line 2 is shorter than 63 characters");
  if (line1[0] != '1' || line2[0] != '2') return Refuse(reason, "the line numbers are not 1 and 2");
  // Compared as text, so "00005" and "    5" count as different.
  if (line1.substr(2, 5) != line2.substr(2, 5)) {
    return Refuse(reason, "the catalogue numbers of the two lines differ");
  }
  for (const NumericField& f : kNumericFields) {
    const std::string_view line = f.line == 1 ? line1 : line2;
    bool digit = false;
    int points = 0;
    for (int col = f.first; col <= f.last; ++col) {
      const char c = line[col - 1];
      // A sign leads the number; one point at most.
      const bool sign = f.sign && (c == '+' || c == '-') && !digit && points == 0;
      digit = digit || IsDigit(c);
      if (c == '.') ++points;
      if (IsDigit(c) || c == ' ' || (c == '.' && points == 1) || sign) continue;
      snprintf(text, sizeof text, "line %d: the %s holds '%c'", f.line, f.name,
               c >= 32 && c < 127 ? c : '?');
      return Refuse(reason, text);
    }
    if (!digit) {
      snprintf(text, sizeof text, "line %d: the %s holds no digit", f.line, f.name);
      return Refuse(reason, text);
    }
  }
  for (int n = 1; n <= 2; ++n) {
    const std::string_view line = n == 1 ? line1 : line2;
    // The checksum is optional: a line that ends before column 69, or has no digit there, is
    // accepted without it.
    if (line.size() >= 69 && IsDigit(line[68]) && line[68] - '0' != Checksum(line)) {
      snprintf(text, sizeof text, "line %d: checksum %c, the line sums to %d", n, line[68],
               Checksum(line));
      return Refuse(reason, text);
    }
  }
  const double revPerDay = ReadTLEField(line2, 52, 11);
  if (!(revPerDay > 0 && revPerDay <= 17)) {
    snprintf(text, sizeof text, "mean motion %.8g rev/day is not above 0 and at most 17",
             revPerDay);
    return Refuse(reason, text);
  }
  const double inclinationDeg = ReadTLEField(line2, 8, 8);
  if (inclinationDeg < 0 || inclinationDeg > 180) {
    snprintf(text, sizeof text, "inclination %.4f deg lies outside 0-180", inclinationDeg);
    return Refuse(reason, text);
  }
  const double e0 = ReadTLEField(line2, 26, 7) * 1e-7;
  const double cosI = std::cos(DegToRad(inclinationDeg));
  const double n0 = revPerDay * kTwoPi / kMinutesPerDay;
  const double ke = std::sqrt(kMuKm3PerMin2 / Cube(kEarthRadiusKm));
  // The Keplerian perigee too: near e = 1 the J2 term of a0 is no longer
  // small and can throw a0 far out.
  const double keplerA0 = std::pow(ke / n0, 2.0 / 3.0);
  const double q0 = std::min(SemiMajorAxis(n0, ke, cosI * cosI, std::pow(1 - e0 * e0, 1.5)), keplerA0) * (1 - e0);
  // Written as a negation so that a NaN is refused too.
  if (!(q0 >= 1.0)) {
    // The depth told is the Keplerian one: the thrown-out a0 would give
    // depths of millions of kilometres, which mean nothing to a reader.
    const double depthKm = (1.0 - keplerA0 * (1 - e0)) * kEarthRadiusKm;
    // Below half a kilometre the text would round to "0 km", and the depth is negative when only
    // the J2-corrected perigee is under the surface.
    if (depthKm > 0.5)
      snprintf(text, sizeof text, "eccentricity %.7f: the perigee lies %.0f km below the Earth's surface", e0,
               depthKm);
    else
      snprintf(text, sizeof text, "eccentricity %.7f: the perigee lies below the Earth's surface", e0);
    return Refuse(reason, text);
  }
  return 1;
}
