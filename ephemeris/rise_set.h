// Rise, transit and set on one civil date at the observing site (Meeus,
// Astronomical Algorithms, ch. 15), three-point interpolation (ch. 3) and the
// closest approach of two moving bodies (ch. 17).
//
// Times are hours of local civil time from local midnight of the requested
// date, not reduced: an event just outside the day gives a value slightly
// below 0 or above 24 (rises and sets are taken from 4 h before the date to
// 4 h after it). Through the entry points that give three doubles, a body
// that stays below the limit all day gives rise and set 0; one that stays
// above gives rise 0 and set 23.99. RiseTransitSetTimes says so by its
// course instead, with no time in rise and set. The transit is the day's
// meridian passage in both cases (at a pole, where there is none, 12 when up
// and 0 when down), except that ObjectRiseSet gives 0 for an object that
// never rises.
// Status: the int results are not statuses; each says what it means.
#pragma once

#include <functional>
#include <optional>

#include "compute/site.h"
#include "ephemeris/civil_time.h"

inline constexpr double kNeverSetsEnd = 23.99;     // "set" of a body that stays up
inline constexpr double kMoonRiseAltitude = 0.125;  // degrees, centre, geocentric
inline constexpr double kSunRiseAltitude = -0.833333;
inline constexpr double kPlanetRiseAltitude = -34.0 / 60.0;  // degrees, centre: refraction
inline constexpr double kAstronomicalTwilight = -18.0;

// Rise, transit and set of a moving body from its geocentric positions at the
// same local clock time (callers use 0 h) on the day before, the day itself and
// the day after: RA in hours, Dec in degrees. h0: altitude of the centre in
// degrees at rising. Site: ObserverSite (its stored sine and cosine of the
// latitude), Delta T of the date. Returns 0 when the body stays above h0 all
// day, else 1.
// Whether it crosses h0 is decided by its altitude over the day. A crossing
// day gives the rise and the set within the day (else the nearest within 4 h
// of it); with no rise that near the body is up at 0 h and rise is 0, with no
// set that near it is still up at the day's end and set is 23.99.
int RiseTransitSet(int year, int month, int day, int hour, int minute, int second, double ra1,
                   double dec1, double ra2, double dec2, double ra3, double dec3, double h0, double* rise,
                   double* transit, double* set);

// The Moon for h0 = +0.125 degree from the quick Moon at the three local
// midnights; returns RiseTransitSet's result.
int MoonRiseSet(int year, int month, int day, double* rise, double* transit, double* set);

// The Sun for h0 = -0.833333 degree from the quick Sun and, when twilightEnd
// is given, the end of evening astronomical twilight (-18 degrees; 23.99 when
// the Sun stays above -18 all day, 0 when it never climbs above it). Returns
// the sunrise result.
int SunRiseSet(int year, int month, int day, double* rise, double* transit, double* set,
               double* twilightEnd);

// The work of the three above with the site and Delta T as arguments; each
// returns what its entry point returns. Of the site they read the sine and
// cosine of the latitude, the longitude and the GMT offset.
// Whether the body crosses its limit within the day or stays on one side of
// it all day.
enum class DayCourse { kCrosses, kUpAllDay, kDownAllDay };
// The words that stand in a rise's or a set's place when the day holds none,
// the same on every form: the body stays above or below its limit all day;
// for a twilight, the Sun never gets that low, or never that high.
inline constexpr const char kUpAllDayWords[] = "up all day";
inline constexpr const char kDownAllDayWords[] = "down all day";
inline constexpr const char kNoDarkHoursWords[] = "no dark hours";
inline constexpr const char kNoTwilightWords[] = "no twilight";
// kUpAllDayWords or kDownAllDayWords; nullptr for a body that crosses.
const char* DayCourseWords(DayCourse course);
// A second crossing of one way in a day beside the first (a second rise or a
// second set: near the poles the Moon can set just after midnight and again
// before the next): its time in hours of local civil time, or none. Every
// form and panel takes it in this one form.
using SecondCrossing = std::optional<double>;

struct RiseTransitSetTimes {
  double rise, transit, set;  // hours of local civil time, as above
  // A body up or down all day: rise and set are 0 and hold no time.
  DayCourse course = DayCourse::kCrosses;
  // On a day it crosses, whether rise and set hold a crossing (within the
  // day or the nearest just outside it) rather than the bounds of a day it
  // stays up through one of them: rise 0 (up from the day's start), set
  // 23.99 (still up at its end).
  bool rises = false, sets = false;
  // Near the poles the time between two moonsets (or moonrises) can be
  // shorter than a day: the Moon sets just after midnight, rises, and sets
  // again before the next. A second crossing of that way besides rise (set),
  // both within the day.
  SecondCrossing otherRise, otherSet;
};
// The body's places: ra[0..2] hours and dec[0..2] degrees on the day before,
// the day and the day after. deltaTSeconds: Delta T of the date.
int RiseTransitSetAt(const Site& site, double deltaTSeconds, const CivilTime& at, const double ra[3],
                     const double dec[3], double h0, RiseTransitSetTimes* out);
// deltaTSeconds: Delta T on the day before, the date and the day after (the
// quick position of each midnight takes its own day's). The Moon's rise and
// set are found on the three midnights' places, then again on its precise
// place and parallax at their own moments (the limit 0.7275 pi - 34'), which
// near a circumpolar spell moves them by minutes; `lowering` (degrees) lowers
// the limit, for a raised or dipped horizon.
int MoonRiseSetAt(const Site& site, const double deltaTSeconds[3], int year, int month, int day,
                  RiseTransitSetTimes* out);
int MoonRiseSetAt(const Site& site, const double deltaTSeconds[3], int year, int month, int day, double lowering,
                  RiseTransitSetTimes* out);
int SunRiseSetAt(const Site& site, const double deltaTSeconds[3], int year, int month, int day,
                 RiseTransitSetTimes* out, double* twilightEnd);
// The Sun's day with its astronomical twilight (-18 degrees: its rise is the
// morning's end of night, its set the evening's start) whole, at the observing
// site with its Delta T; twilight may be null. Returns the sunrise result.
int SunTimesOfDay(int year, int month, int day, RiseTransitSetTimes* sun, RiseTransitSetTimes* twilight);
// The Moon's day at the observing site; returns MoonRiseSet's result.
int MoonTimesOfDay(int year, int month, int day, RiseTransitSetTimes* moon);

// A body's crossing of its limit: hours of local civil time within the date
// (0 to 24), and its way.
struct LimitCrossing {
  double hours;
  bool rising;
};
inline constexpr int kMaxDayCrossings = 16;
// The Sun's crossings of the altitude h0 (degrees, of the centre as seen
// from the site) within the local date, in time order: found on the places
// of three midnights as SunRiseSetAt finds its times, then each again on the
// Sun's place at its own moment (a grazing Sun's times move by tens of
// seconds); whether the Sun is above h0 at the day's start goes to
// aboveAtStart. Returns the count.
int SunCrossingsAt(const Site& site, const double deltaTSeconds[3], int year, int month, int day, double h0,
                   LimitCrossing out[kMaxDayCrossings], bool* aboveAtStart);

// The Sun's crossing of an altitude on one side of a local date's noon, in
// hours from the date's midnight: in the evening its first descent from 12 h
// of the date to 12 h of the next date (12 to 36: at a white-night site dusk
// may fall after midnight), in the morning its last ascent from 12 h of the
// day before to 12 h of the date (-12 to 12). When the Sun does not cross it
// that way in that time, course says whether it stands above or below the
// altitude at the date's noon and hours is 0. The crossings are
// SunCrossingsAt's. deltaTSeconds: Delta T of the date.
struct SunEvent {
  DayCourse course = DayCourse::kCrosses;
  double hours = 0;
};
SunEvent SunEveningAt(const Site& site, double deltaTSeconds, int year, int month, int day, double h0);
SunEvent SunMorningAt(const Site& site, double deltaTSeconds, int year, int month, int day, double h0);

// The start of the astronomical night that follows a local date's noon: the
// evening's descent below -18 degrees.
using NightStart = SunEvent;
NightStart NightStartAt(const Site& site, double deltaTSeconds, int year, int month, int day);
// The same at the observing site with its Delta T.
NightStart TonightsNightStart(int year, int month, int day);

// A body's side of its limit over a stretch of hours: whether it is below at
// the stretch's start, and the hours at which it crosses, in order (each
// crossing changes the side).
struct LimitSides {
  bool belowAtStart = false;
  int count = 0;
  double hours[kMaxDayCrossings] = {};
};
// The longest stretch within [from, to] (hours) in which both bodies are
// below their limits, the earlier of two as long. False when there is none.
bool LongestBothBelow(const LimitSides& a, const LimitSides& b, double from, double to, double* start,
                      double* end);

// The night that begins on a local date, from 12 h of the date to 12 h of the
// next: its astronomical night (the Sun's centre below -18 degrees) and, of
// that, the longest stretch while the Moon is down (its upper limb below the
// horizon with 34' of refraction: the centre's geocentric altitude below
// 0.7275 pi - 34', pi its parallax), both from the Sun's and the Moon's
// places at each moment. Hours from the date's midnight (12 to 36).
// deltaTSeconds: Delta T of the date.
enum class NightDark { kNoNight, kMoonUp, kDark };
struct MoonlessDark {
  NightDark course = NightDark::kNoNight;  // no astronomical night; the Moon up all of it; a dark stretch
  double start = 0, end = 0;               // the stretch when kDark
};
MoonlessDark MoonlessDarkAt(const Site& site, double deltaTSeconds, int year, int month, int day);

// A fixed object (RA hours, Dec degrees) at a site given by latitude (degrees),
// longitude (degrees west), GMT offset (minutes), elevation (metres, for the
// dip of the horizon) and horizon altitude (degrees). Refraction and the dip
// lower the horizon. The rise and the set are those within the date: a rise
// after the transit, or a set before it, belongs to the transit a sidereal
// day away. course, when given, says whether the object crosses the horizon
// on the date. Returns 0.
int ObjectRiseSet(int year, int month, int day, double latitudeDeg, double longitudeWestDeg, int gmtOffset,
                  int elevation, double horizonAltitudeDeg, double raHours, double decDeg, double* rise,
                  double* transit, double* set, DayCourse* course = nullptr);

// A moving body's geocentric place (RA hours, Dec degrees, of date) at
// `hours` of local civil time from midnight of the date (any value).
using BodyPlaceAt = std::function<void(double hours, double* raHours, double* decDeg)>;

// Rise, transit and set of a planet or another moving body, each event found
// again from the place at its own time; the centre's altitude at rise and set
// is kPlanetRiseAltitude (refraction; a planet's semi-diameter is seconds)
// below the horizon altitude and the dip from the elevation. Site arguments
// and results as ObjectRiseSet's; course, when given, says whether the body
// crosses that altitude on the date, and rises and sets whether a day it
// crosses holds a rise and a set (without one: rise 0, up from the day's
// start; set 23.99, still up at its end). Returns 0.
int MovingBodyRiseSet(int year, int month, int day, double latitudeDeg, double longitudeWestDeg, int gmtOffset,
                      int elevation, double horizonAltitudeDeg, const BodyPlaceAt& placeAt, double* rise,
                      double* transit, double* set, DayCourse* course = nullptr, bool* rises = nullptr,
                      bool* sets = nullptr);

// The dip of the horizon seen from `elevation` metres (none below sea
// level), degrees.
double HorizonDipDegrees(int elevation);
// The Sun's rise, transit and set from the quick Sun at the three local
// midnights for the centre's altitude h0 (degrees).
int SunRiseSetForLimit(const Site& site, const double deltaTSeconds[3], int year, int month, int day, double h0,
                       RiseTransitSetTimes* out);

// Three-point interpolation: n in tabular intervals from the middle value;
// n = -1, 0, 1 give y1, y2, y3.
double Interpolate3(double y1, double y2, double y3, double n);

// Offsets (u, v) of the second body from the first in the tangent plane,
// arcseconds. Angles in radians.
void TangentPlaneOffsets(double ra1, double dec1, double ra2, double dec2, double* u, double* v);

// Least separation (arcseconds) of two bodies from three positions of each
// (radians) at the given times, and its instant in the unit of times.
void ClosestApproach(const double times[3], const double ra1[3], const double dec1[3], const double ra2[3],
                     const double dec2[3], double* separation, double* time);
