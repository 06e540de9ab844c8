// A lunar eclipse from the Sun's and the Moon's positions: greatest eclipse,
// magnitudes and the contacts found where the Moon's limb meets the edge of
// the Earth's penumbra or umbra.
#pragma once

// The Earth's shadow at the Moon at one instant, all angles in radians as
// seen from the Earth's centre.
struct EarthShadowAtMoon {
  double separation;  // Moon's centre from the shadow's axis
  double penumbra;    // radius of the penumbra at the Moon's distance
  double umbra;       // radius of the umbra at the Moon's distance
  double moonRadius;  // the Moon's semi-diameter
  double parallax;    // the Moon's equatorial horizontal parallax
  double north;       // the Moon's ecliptic latitude less the axis's (sign: north of the axis)
};

// The shadow at jdUt (JD, UT) with Delta T in seconds.
EarthShadowAtMoon EarthShadowAt(double jdUt, double deltaTSeconds);

// A lunar eclipse found near jdNear (JD, UT; within about an hour of greatest
// eclipse). Times are JD (UT).
struct LunarEclipseGeometry {
  double greatest;
  double p1, u1, u2, u3, u4, p4;  // -1 for a phase that does not occur
  double penumbralMagnitude, umbralMagnitude;
  double gamma;  // least distance of the Moon's centre from the axis, Earth radii, north positive
  double penumbralRadius, umbralRadius;  // Earth radii at the Moon's distance at greatest
};

// Fills `out` and returns true when the Moon touches the penumbra (penumbral
// magnitude above 0); false leaves `out` alone.
bool FindLunarEclipse(double jdNear, double deltaTSeconds, LunarEclipseGeometry* out);
