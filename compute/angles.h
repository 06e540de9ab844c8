// Angle constants and small angle helpers shared by all computation: one home
// for each, so that every caller converts with the same digits.
// Angles are radians unless a name says degrees or hours.
#pragma once

#include <cmath>
#include <numbers>

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;
inline constexpr double kHalfPi = 0.5 * std::numbers::pi;
inline constexpr double kThreeHalfPi = 1.5 * std::numbers::pi;
inline constexpr double kDegToRad = std::numbers::pi / 180.0;
inline constexpr double kRadToDeg = 180.0 / std::numbers::pi;
inline constexpr double kHoursToRad = std::numbers::pi / 12.0;
inline constexpr double kRadToHours = 12.0 / std::numbers::pi;
inline constexpr double kArcsecPerRadian = 648000.0 / std::numbers::pi;
inline constexpr double kArcsecPerTurn = 1296000.0;

inline void SinCos(double radians, double* sine, double* cosine) {
  if (sine) *sine = std::sin(radians);
  if (cosine) *cosine = std::cos(radians);
}

// Degrees reduced to [0, 360).
double Mod360(double degrees);

// Degrees cut to (-360, 360) by fmod (the sign kept), in radians: the
// reduction of the series' mean arguments.
inline double ReducedRad(double degrees) { return std::fmod(degrees, 360.0) * kDegToRad; }

// The same angle in [-12, 12] hours (12 and -12 stay as they are). Values of
// 100000 hours or more in size come back unchanged.
double NormalizeHours(double hours);

// value brought into [0, period] (both ends kept) as repeated additions or
// subtractions of the period would; far-out values are first cut down with
// fmod. Non-finite values give 0.
double WrapToPeriod(double value, double period);

// Angle of the point (x, y), radians in [0, 2pi); x first. (0, 0) gives 0.
double Atan2Positive(double x, double y);

// Angle between two directions given as (right ascension hours, declination
// degrees), radians. Close directions use the flat formula, comparing the
// right ascensions the short way round 0h.
double AngularSeparation(double ra1Hours, double dec1Deg, double ra2Hours, double dec2Deg);

// Great-circle distance in degrees between two places (RA hours, Dec
// degrees), by the haversine form; the root's argument is held in [0, 1], so
// rounding never leaves the asin without a number.
double AngularDistanceDeg(double ra1Hours, double dec1Deg, double ra2Hours, double dec2Deg);
