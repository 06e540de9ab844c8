/*
 * Fetches the four Galilean satellites' positions and codes for an instant and moves them from
 * entries 0..3 to 1..4, applying the caller's axis factors.
 */
#include "assistants/galilean_phenomena.h"

#include <cmath>

#include "assistants/jupiter_moons.h"
#include "assistants/planet_views.h"
#include "ephemeris/civil_time.h"
#include "records/preferences.h"

// Floor rounds downwards, so negative angles wrap too: -30 gives -30 + 360 = 330.
double NormalizeDegrees(double x) { return x - 360.0 * std::floor(x / 360.0); }

void GalileanConfigurationAt(double jdUT, double X[5], double Y[5], int32_t code[5], int sx, int sy) {
  GalileanPositions g;
  GalileanPositionsAt(jdUT, &g);
  for (int i = 0; i < 4; ++i) {
    X[i + 1] = sx * g.X[i];
    Y[i + 1] = sy * g.Y1[i];
    code[i + 1] = g.code[i];
  }
}

void GalileanConfiguration(double X[5], double Y[5], int32_t code[5], int sx, int sy) {
  const PlanetFormDateRecord& f = PlanetFormDate;
  const double jd = CivilTimeToJdUt({f.year, f.month, f.day, f.hour, f.minute, 0}, ObserverSite.GmtOffset);
  GalileanConfigurationAt(jd, X, Y, code, sx, sy);
}
