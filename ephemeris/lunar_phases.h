// Instants of the Moon's phases (Meeus, Astronomical Algorithms, ch. 49) and
// the eclipse test of a new or full moon (ch. 54).
// Status: MoonPhaseAndEclipse returns 0 where it refuses; the core below
// returns true on success.
#pragma once

#include <vector>

// Eclipse type codes.
inline constexpr double kEclipseNone = -1;
inline constexpr double kEclipsePenumbral = 1;  // lunar only
inline constexpr double kEclipsePartial = 2;
inline constexpr double kEclipseAnnular = 3;    // solar only
inline constexpr double kEclipseTotal = 4;

// A contact of a phase that does not occur: every real contact is a JD above
// 0, so "contact > 0" (ContactOccurs) tells which phases occur.
inline constexpr double kNoContact = -1.0;
inline bool ContactOccurs(double jd) { return jd > 0.0; }

// Contacts and geometry of a lunar eclipse. Times are JD (UT); P1 and P4 always
// occur, U1/U4 (the umbral phase) and U2/U3 (totality) are kNoContact when the
// phase does not occur. Radii, gamma and u in equatorial Earth radii.
struct LunarEclipseContacts {
  double p1, u1, u2, greatest, u3, u4, p4;
  double umbralMagnitude, penumbralMagnitude;
  double penumbralRadius, umbralRadius;
  double gamma;  // signed least distance of the Moon's centre from the shadow axis
  double u;      // radius of the Moon's umbral cone in the fundamental plane
};

// Instant (JD, UT) of a phase of one lunation. phase: 0 new, 0.25 first quarter,
// 0.5 full, 0.75 last quarter. *lunation: k (lunation 0 has its new moon on
// 2000 January 6), or 0 to derive k from year/month/day/hour/minute, in which
// case the derived k is written back. ΔT is that of the given date.
// With eclipseTest, a new or full moon is tested: *type receives an eclipse
// type code (kEclipseNone when none), *greatest the JD (UT) of greatest eclipse
// or -1, and contacts (when given) is filled when an eclipse is found. A new
// moon is tested by Meeus's chapter 54; a full moon near a node by the Sun's
// and the Moon's positions (ephemeris/lunar_eclipse.h): it is an eclipse
// when its penumbral magnitude is above 0, a partial or total one when its
// umbral magnitude is, and its contacts are where the limb meets the shadow.
// Returns 0 for a phase outside [0, 1) quarters, or for an eclipse test of a
// new or full moon without a type pointer. type, greatest and contacts may be
// null.
double MoonPhaseAndEclipse(double phase, int eclipseTest, double* type, double* greatest, int* lunation,
                           const int* day, const int* month, const int* year, int hour, int minute,
                           LunarEclipseContacts* contacts);

// One phase of one lunation, with its eclipse when tested.
struct LunarPhaseEvent {
  double jd;        // instant of the phase, JD (UT)
  double type;      // eclipse type code; kEclipseNone when none or not tested
  double greatest;  // JD (UT) of greatest eclipse, or -1
  LunarEclipseContacts contacts;  // every contact kNoContact when type is kEclipseNone
};

// The work of MoonPhaseAndEclipse for lunation k (lunation 0 has its new
// moon on 2000 January 6) and Delta T in seconds; eclipseTest tests a new or
// full moon. False for a phase outside [0, 1) quarters.
[[nodiscard]] bool LunarPhaseEventOf(int lunation, double phase, bool eclipseTest, double deltaTSeconds,
                                     LunarPhaseEvent* out);

// The phases (0 new, 0.25 first quarter, 0.5 full, 0.75 last quarter) whose
// instants (JD, UT) fall within [startJd, endJd), in time order, a new or
// full moon tested for its eclipse when eclipseTest; each with Delta T of its
// own date. The one source of a phase's instant for every screen: the Events
// list lists these, the Moon calendar marks them.
std::vector<LunarPhaseEvent> LunarPhasesBetween(double phase, double startJd, double endJd, bool eclipseTest);

// The local civil date, at gmtOffsetMinutes ahead of UT, of a phase's
// instant (JD, UT): the date on which every screen shows it.
void LunarPhaseLocalDate(double jd, int gmtOffsetMinutes, int* year, int* month, int* day);
