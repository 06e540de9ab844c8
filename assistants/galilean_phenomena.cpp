#include "assistants/galilean_phenomena.h"

#include <cmath>

#include "assistants/jupiter_moons.h"
#include "assistants/planet_views.h"
#include "records/preferences.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

bool InsideDisc(double x, double y) { return x * x + y * y < 1; }
}  // namespace

double NormalizeDegrees(double x) { return x - 360.0 * std::floor(x / 360.0); }

void GalileanConfigurationAt(double jdUT, double X[5], double Y[5], int32_t code[5], int sx, int sy) {
  GalileanPositions g;
  GalileanPositionsAt(jdUT, &g);
  for (int i = 0; i < 4; ++i) {
    const double u = ReduceRadians(g.u[i]);
    const bool front = u < kPi / 2 || u > 3 * kPi / 2;
    int c = kPhenomenonNone;
    if (front && InsideDisc(g.X[i], g.Y1[i])) c = kPhenomenonTransit;
    if (front && InsideDisc(g.X[i] + g.Sx[i], g.Y1[i] + g.Sy[i]))
      c = c == kPhenomenonTransit ? kPhenomenonTransitShadow : kPhenomenonShadow;
    if (1.58 < u && u < 4.71 && InsideDisc(g.X[i] - g.Sx[i], g.Y1[i] - g.Sy[i])) c = kPhenomenonEclipse;
    if (2.79 < u && u < 3.49 && InsideDisc(g.X[i], g.Y1[i])) c = kPhenomenonOccultation;
    X[i + 1] = sx * g.X[i];
    Y[i + 1] = sy * g.Y1[i];
    code[i + 1] = c;
  }
}

void GalileanConfiguration(double X[5], double Y[5], int32_t code[5], int sx, int sy) {
  const PlanetFormDateRecord& f = PlanetFormDate;
  const double jd = GregorianDayToJD(f.year, f.month, f.day) + f.hour / 24.0 +
                    (f.minute - ObserverSite.GmtOffset) / 1440.0;
  GalileanConfigurationAt(jd, X, Y, code, sx, sy);
}
