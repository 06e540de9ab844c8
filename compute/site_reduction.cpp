/*
 * Turns a catalogue place into the place of date, altitude and azimuth for a site, and inverts
 * that reduction by iteration. The forward calls first build an Instant (a TT Julian date with its
 * Delta T) from the local date and time; ApparentAltAzAtInstant then brings the place to date as
 * the mode asks, and equ2hor gives the horizon coordinates. J2000OfPlaceAt runs the same reduction
 * repeatedly at one fixed Instant. A flag kept between calls limits how often the geocentric
 * fall-back is announced.
 */
#include "compute/site_reduction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "compute/astrometry.h"
#include "compute/calendar.h"
#include "compute/earth_ephemeris.h"
#include "compute/horizon.h"
#include "compute/reduction_matrices.h"
#include "compute/sidereal.h"
#include "platform/core/info.h"

namespace {

// Whether the fall-back to geocentric positions has been shown since the last topocentric
// reduction that worked: a list of objects at one bad date shows it once.
bool g_topoErrorShown = false;

site_info SiteInfoOf(const Site& site) {
  site_info info{};
  info.latitude = site.latitudeDeg;
  info.longitude = -site.longitudeWestDeg;  // west positive -> east positive
  info.height = site.elevationM;
  info.temperature = site.temperatureC;
  info.pressure = site.pressureMbar;
  return info;
}

// The two travel together because topo_star and equ2hor take both: TT for the positions, Delta T
// to get back to UT for the Earth's rotation.
struct Instant {
  double jdTT;
  double deltaT;  // seconds
};

// Delta T is the one of the site's local date.
Instant InstantAt(const Site& site, const DeltaTSetting& setting, double jdUT) {
  // The UT date can differ from the local one, so the Julian date is first turned into the site's
  // calendar date. InstantOf looks up Delta T by the same local date, which keeps the inverse in
  // step with the forward reduction.
  int year, month, day, hour, minute, second;
  LocalDateTimeOfJd(jdUT, site.gmtOffsetMinutes, &year, &month, &day, &hour, &minute, &second);
  const double deltaT = DeltaTFor(year, month, day, setting);
  return {jdUT + deltaT / 86400.0, deltaT};
}

Instant InstantOf(const Site& site, const DeltaTSetting& setting, int year, int month, int day, int hour,
                  int minute, int second) {
  const double deltaT = DeltaTFor(year, month, day, setting);
  const double jdUT = DateTimeToJD(year, month, day, hour, minute, second, site.gmtOffsetMinutes);
  return {jdUT + deltaT / 86400.0, deltaT};
}

void ApparentAltAzAtInstant(const Site& observer, const Instant& when, double ra, double dec, double* outRa,
                            double* outDec, double* altitude, double* azimuth, int mode) {
  const site_info site = SiteInfoOf(observer);

  double placeRa = ra, placeDec = dec;
  if (mode >= 2) {
    body earth{};
    if (set_body(0, 3, "Earth", &earth) != 0) {
      ShowInfo("The Earth's position could not be computed.", "");
      return;
    }
    // The zeroed fields mean no proper motion, parallax or radial velocity: only the place is
    // reduced.
    cat_entry star{};
    std::snprintf(star.catalog, sizeof star.catalog, "%s", "FK5");
    star.ra = ra;
    star.dec = dec;
    if (topo_star(when.jdTT, earth, when.deltaT, star, site, &placeRa, &placeDec) == 0) {
      g_topoErrorShown = false;
    } else {
      if (!g_topoErrorShown) {
        ShowInfo("The Earth ephemeris does not reach this date:", "positions are geocentric.");
        g_topoErrorShown = true;
      }
      // topo_star was given these same variables to write to, so the catalogue place is put back
      // before the geocentric reduction, which works in place.
      placeRa = ra;
      placeDec = dec;
      ApparentPlaceFast(when.jdTT, &placeRa, &placeDec);
    }
  } else if (mode >= 0) {
    ApparentPlaceFast(when.jdTT, &placeRa, &placeDec);
  }

  // Option 2 refracts with the temperature and pressure in site_info; 0 leaves refraction out.
  // Negative modes and those above 3 therefore get none.
  const int16_t option = (mode == 1 || mode == 3) ? 2 : 0;
  double zd = 0.0;
  equ2hor(when.jdTT, when.deltaT, 0.0, 0.0, site, placeRa, placeDec, option, &zd, azimuth, outRa, outDec);
  *altitude = 90.0 - zd;
}

}  // namespace

void ApparentAltAzAt(const Site& observer, const DeltaTSetting& deltaT, double ra, double dec, double* outRa,
                     double* outDec, double* altitude, double* azimuth, int mode, int year, int month, int day,
                     int hour, int minute, int second) {
  ApparentAltAzAtInstant(observer, InstantOf(observer, deltaT, year, month, day, hour, minute, second), ra, dec,
                         outRa, outDec, altitude, azimuth, mode);
}

void RefractedAltAzAt(const Site& observer, const DeltaTSetting& deltaT, double ra, double dec, double* outRa,
                      double* outDec, double* altitude, double* azimuth, int year, int month, int day, int hour,
                      int minute, int second) {
  const site_info site = SiteInfoOf(observer);
  const Instant when = InstantOf(observer, deltaT, year, month, day, hour, minute, second);
  double zd = 0.0;
  equ2hor(when.jdTT, when.deltaT, 0.0, 0.0, site, ra, dec, 2, &zd, azimuth, outRa, outDec);
  *altitude = 90.0 - zd;
}

void J2000OfPlaceAt(const Site& site, const DeltaTSetting& deltaT, double ra, double dec, int mode, double jdUT,
                    double* ra2000, double* dec2000) {
  const Instant when = InstantAt(site, deltaT, jdUT);
  // The reduction moves a place by at most a degree or so (precession over a
  // century, refraction near the horizon) and nearly rigidly: each step takes
  // off what the last guess missed.
  double guessRa = ra, guessDec = dec;
  // There is no failure report: if eight steps do not settle, the last guess is returned.
  for (int step = 0; step < 8; ++step) {
    double toRa = 0, toDec = 0, altitude = 0, azimuth = 0;
    ApparentAltAzAtInstant(site, when, guessRa, guessDec, &toRa, &toDec, &altitude, &azimuth, mode);
    // The remainder takes the short way round 0h: for ra 0.1 and toRa 23.9 the plain difference is
    // -23.8, the miss +0.2.
    const double missRa = std::remainder(ra - toRa, 24.0), missDec = dec - toDec;
    guessRa += missRa;
    guessDec = std::clamp(guessDec + missDec, -90.0, 90.0);
    // The miss in right ascension is turned into degrees on the sky (15 per hour, shrinking with
    // cos dec), so near the poles a large difference in hours does not keep the loop going.
    if (std::fabs(missRa) * 15 * std::cos(dec * 0.0174532925199433) < 1e-7 && std::fabs(missDec) < 1e-7) break;
  }
  // fmod keeps the sign, so -0.5 stays -0.5 and needs the 24 added below to become 23.5.
  guessRa = std::fmod(guessRa, 24.0);
  *ra2000 = guessRa < 0 ? guessRa + 24.0 : guessRa;
  *dec2000 = guessDec;
}
