/*
 * Places each requested body on an ellipse whose elements drift linearly with the day count, in
 * float once the date is reduced. The Earth's heliocentric vector comes first, because a planet's
 * direction is its own vector less the Earth's and the Sun's is the Earth's reversed. Those
 * directions are turned from ecliptic to equator and stored as RA and Dec, while the mode decides
 * the plotting triple. A mode other than 0, 1 or 2 fills only radec.
 */
#include "ephemeris/fast_planets.h"

#include <cmath>

#include "compute/angles.h"
#include "ephemeris/kepler.h"
#include "records/preferences.h"

PlanetStripFrame PlanetStripView;

namespace {

// Approximate Keplerian elements of the major planets for J2000.0 (JPL, valid
// 1800-2050), rates per day. Degrees and AU.
struct Element {
  float value, ratePerDay;
  float At(float d) const { return value + ratePerDay * d; }
};
struct PlanetElements {
  Element incl, node, perihelion, axis, ecc, meanLon;
  float plotScale;
};

// Rows are indexed by body number less kFastFirstBody, so their order is fixed; the Earth's slot
// has no row.
constexpr PlanetElements kElements[] = {
    // 2 Mercury
    {{7.00487f, -1.78797e-7f}, {48.33167f, -3.3942e-6f}, {77.45645f, 4.36208e-6f},
     {0.38709893f, 1.80698e-11f}, {0.20563069f, 6.91855e-10f}, {252.25084f, 4.092338796f}, 40.5f},
    // 3 Venus
    {{3.39471f, -2.17507e-8f}, {76.68069f, -7.5815e-6f}, {131.53298f, -8.27439e-7f},
     {0.72333199f, 2.51882e-11f}, {0.00677323f, -1.35195e-9f}, {181.97973f, 1.602130474f}, 40.5f},
    // 4 Mars
    {{1.85061f, -1.93703e-7f}, {49.57854f, -7.7587e-6f}, {336.04084f, 1.187e-5f},
     {1.52366231f, -1.977e-9f}, {0.09341233f, -3.25859e-9f}, {355.45332f, 0.524033035f}, 40.5f},
    // 5 Jupiter
    {{1.3053f, -3.15613e-8f}, {100.55615f, 9.25675e-6f}, {14.75385f, 6.38779e-6f},
     {5.20336301f, 1.66289e-8f}, {0.04839266f, -3.52635e-9f}, {34.40438f, 0.083086762f}, 14.85f},
    // 6 Saturn
    {{2.48446f, 4.64674e-8f}, {113.71504f, -1.21e-5f}, {92.43194f, -1.48216e-5f},
     {9.53707032f, -8.25544e-8f}, {0.0541506f, -1.00649e-8f}, {49.94432f, 0.033470629f}, 8.85f},
    // 7 Uranus
    {{0.76986f, -1.58947e-8f}, {74.22988f, 1.27873e-5f}, {170.96424f, 9.9822e-6f},
     {19.19126393f, 4.16222e-8f}, {0.04716771f, -5.24298e-9f}, {313.23218f, 0.011731294f}, 3.9f},
    // 8 Neptune
    {{1.76917f, -2.76827e-8f}, {131.72169f, -1.1503e-6f}, {44.97135f, -6.42201e-6f},
     {30.06896348f, -3.42768e-8f}, {0.00858587f, 6.88296e-10f}, {304.88003f, 0.0059810572f}, 2.55f},
    // 9 Pluto
    {{17.14175f, 8.41889e-8f}, {110.30347f, -2.839e-7f}, {224.06676f, -1.00578e-6f},
     {39.48168677f, -2.10574e-8f}, {0.24880766f, 1.77002e-9f}, {238.92881f, 0.0039755766f}, 2.4f},
};
// The Earth (its orbit defines the ecliptic: no inclination, no node).
constexpr Element kEarthPerihelion{102.94719f, 9.11309e-6f};
constexpr Element kEarthAxis{1.00000011f, -1.36893e-12f};
constexpr Element kEarthEcc{0.01671022f, -1.04148e-9f};
constexpr Element kEarthMeanLon{100.46435f, 0.985609101f};
constexpr float kEarthPlotScale = 40.5f;

// Single precision throughout: the float values of 2 pi and pi / 180.
constexpr float kTwoPiF = static_cast<float>(kTwoPi);
constexpr float kDegToRadF = static_cast<float>(kDegToRad);
constexpr float kObliquity = 23.4392911f * kDegToRadF;  // J2000

float ReduceTwoPi(float angle) {
  // fmod keeps the sign of its argument: -1 radian stays -1 until the added turn makes it about
  // 5.28.
  angle = std::fmod(angle, kTwoPiF);
  if (angle < 0.0f) angle += kTwoPiF;
  return angle;
}

// True anomaly in [0, 2 pi) and radius of an ellipse.
void TrueAnomalyAndRadius(float m, float e, float a, float& nu, float& r) {
  const float E = SolveKeplerToResidual(m, e, 1e-5f);
  // The half-angle form gives -pi to pi, negative once E passes pi, hence the added turn. The root
  // needs e below 1.
  nu = 2.0f * std::atan(std::sqrt((1.0f + e) / (1.0f - e)) * std::tan(E / 2.0f));
  if (nu < 0.0f) nu += kTwoPiF;
  r = a * (1.0f - e * e) / (1.0f + e * std::cos(nu));
}

// RA (hours, [0, 24)) and Dec (degrees) of an ecliptic J2000 direction.
void EclipticToRaDec(float x, float y, float z, float& raHours, float& decDeg) {
  const float xq = x;
  const float yq = y * std::cos(kObliquity) - z * std::sin(kObliquity);
  const float zq = z * std::cos(kObliquity) + y * std::sin(kObliquity);
  float ra;
  if (xq == 0.0f) {
    ra = yq >= 0.0f ? 6.0f : 18.0f;
  } else {
    // atan spans only -6h to 6h, so the signs pick the quadrant: (1, -1) gives -3h and becomes
    // 21h, (-1, 1) gives -3h and becomes 9h.
    ra = std::atan(yq / xq) / kDegToRadF / 15.0f;
    if (xq < 0.0f) {
      ra += 12.0f;
    } else if (yq < 0.0f) {
      ra += 24.0f;
    }
  }
  // A tiny negative RA plus 24 can round to exactly 24 in float.
  if (ra >= 24.0f) ra -= 24.0f;
  raHours = ra;
  decDeg = std::atan(zq / std::sqrt(xq * xq + yq * yq)) / kDegToRadF;
}

// One degree of declination is one row, whatever the frame's height. In the default frame RA 6h,
// Dec 23.4 gives (60, 17); Dec -23.4 gives row 64, since floor takes it to -24.
void StripPoint(const PlanetStripFrame& f, float raHours, float decDeg, float* out) {
  out[0] = static_cast<float>(f.x0 + static_cast<int>(std::floor(f.width * raHours / 24.0f)));
  out[1] = static_cast<float>(f.y0 + f.height / 2 - static_cast<int>(std::floor(decDeg)));
}

}  // namespace

void FastPlanetPositions(int year, int month, int day, int hour, int minute, float* xyz, float* radec,
                         int mode, int first, int last) {
  FastPlanetPositionsAt(year, month, day, hour, minute, ObserverSite.GmtOffset, PlanetStripView, xyz, radec,
                        mode, first, last);
}

void FastPlanetPositionsAt(int year, int month, int day, int hour, int minute, int gmtOffsetMinutes,
                           const PlanetStripFrame& frame, float* xyz, float* radec, int mode, int first,
                           int last) {
  // The clamps keep the table index in range. If first then exceeds last, the loop does nothing,
  // yet modes 1 and 2 still write the Earth's triple.
  if (first < kFastFirstBody) first = kFastFirstBody;
  if (last > kFastEarthSlot) last = kFastEarthSlot;

  // Days from J2000.0 (UT), no century rule: valid 1900-03-01 .. 2100-02-28.
  const float hoursUt = static_cast<float>(hour) + static_cast<float>(minute - gmtOffsetMinutes) / 60.0f;
  // The divisions must stay integral. 2000 January 1 gives 734000 - 3500 + 30 + 1 = 730531, so d
  // is -0.5 at 0h UT and 0 at noon.
  const long dayNumber = 367L * year - 7L * (year + (month + 9) / 12) / 4 + 275L * month / 9 + day;
  // hoursUt can be negative or pass 24 after the zone offset; added as a fraction, it carries into
  // the neighbouring day.
  const float d = static_cast<float>(static_cast<double>(dayNumber) - 730531.5) + hoursUt / 24.0f;

  // The Earth first.
  const float earthPeri = kEarthPerihelion.At(d) * kDegToRadF;
  float earthNu, earthR;
  TrueAnomalyAndRadius(ReduceTwoPi(kEarthMeanLon.At(d) * kDegToRadF - earthPeri), kEarthEcc.At(d),
                       kEarthAxis.At(d), earthNu, earthR);
  const float xEarth = earthR * std::cos(earthNu + earthPeri);
  const float yEarth = earthR * std::sin(earthNu + earthPeri);

  for (int b = first; b <= last; ++b) {
    float ra, dec;
    if (b == kFastEarthSlot) {
      EclipticToRaDec(-xEarth, -yEarth, 0.0f, ra, dec);
      radec[2 * b] = ra;
      radec[2 * b + 1] = dec;
      if (mode == 0) StripPoint(frame, ra, dec, &xyz[3 * b]);
      continue;
    }
    const PlanetElements& el = kElements[b - kFastFirstBody];
    const float incl = el.incl.At(d) * kDegToRadF;
    const float node = el.node.At(d) * kDegToRadF;
    const float peri = el.perihelion.At(d) * kDegToRadF;
    const float a = el.axis.At(d);
    const float e = el.ecc.At(d);
    float nu, r;
    TrueAnomalyAndRadius(ReduceTwoPi(el.meanLon.At(d) * kDegToRadF - peri), e, a, nu, r);
    // Angle along the orbit from the ascending node. peri is a longitude that already includes the
    // node, so the node is taken off here and put back by the rotation below.
    const float u = nu + peri - node;
    const float x = r * (std::cos(node) * std::cos(u) - std::cos(incl) * std::sin(u) * std::sin(node));
    const float y = r * (std::cos(incl) * std::sin(u) * std::cos(node) + std::cos(u) * std::sin(node));
    const float z = r * std::sin(incl) * std::sin(u);

    EclipticToRaDec(x - xEarth, y - yEarth, z, ra, dec);
    radec[2 * b] = ra;
    radec[2 * b + 1] = dec;
    float* out = &xyz[3 * b];
    if (mode == 0) {
      StripPoint(frame, ra, dec, out);
    } else if (mode == 1) {
      // The axes are swapped and negated. The third value is the scaled distance from the
      // ellipse's centre to the Sun, for Mercury about 40.5 * 0.387 * 0.2056 = 3.2.
      out[0] = -el.plotScale * y;
      out[1] = -el.plotScale * x;
      out[2] = -el.plotScale * a * e;
    } else if (mode == 2) {
      out[0] = x;
      out[1] = y;
      out[2] = z;
    }
  }

  // Found before the loop, the Earth's vector is ready even when slot 10 lies outside first..last.
  float* earth = &xyz[3 * kFastEarthSlot];
  if (mode == 1) {
    earth[0] = -kEarthPlotScale * yEarth;
    earth[1] = -kEarthPlotScale * xEarth;
    earth[2] = 0.0f;
  } else if (mode == 2) {
    earth[0] = xEarth;
    earth[1] = yEarth;
    earth[2] = 0.0f;
  }
}
