/*
 * Holds the constellation names with their label places, and finds the constellation that contains
 * a position. FindConstellation makes a unit vector of the position, rotates it to the equinox of
 * the boundaries, and takes the first boundary row that contains the result. The rotation is kept
 * in one cache shared by successive calls, and a call with another date replaces it.
 */
#include "catalog/constellations.h"

#include <cmath>

#include "compute/astrometry.h"

// The index of a row is the constellation's number, used by the boundary table and by the criteria
// form, so inserting or removing a row renumbers those after it. Label places are scaled integers:
// 564 and 3925 for Andromeda mean 0.564 h and 39.25 degrees.
const ConstellationRow ConstellationTable[kConstellationRows] = {
    {"And", "Andromedae", 564, 3925},
    {"Ant", "Antliae", 10118, -3365},
    {"Aps", "Apodis", 16134, -7641},
    {"Aql", "Aquilae", 19690, 337},
    {"Aqr", "Aquarii", 22697, -1053},
    {"Ari", "Arietis", 2676, 2257},
    {"Ara", "Arae", 17231, -5189},
    {"Aur", "Aurigae", 5947, 4281},
    {"Boo", "Bootis", 14687, 3233},
    {"Cae", "Caeli", 4721, -3883},
    {"Cam", "Camelopardalis", 6151, 7196},
    {"Cnc", "Cancri", 8497, 2356},
    {"Cap", "Capricorni", 21048, -1965},
    {"Car", "Carinae", 7761, -5717},
    {"Cas", "Cassiopeiae", 870, 6030},
    {"Cen", "Centauri", 12950, -4400},
    {"Cep", "Cephei", 23417, 7256},
    {"Cet", "Ceti", 1709, -664},
    {"Cha", "Chamaeleontis", 12000, -8199},
    {"Cir", "Circini", 14527, -6770},
    {"CMa", "Canis Majoris", 6830, -2269},
    {"CMi", "Canis Minoris", 7324, 576},
    {"Cnc", "Cancri", 8497, 2356},
    {"Col", "Columbae", 5705, -3708},
    {"Com", "Comae Berenices", 12748, 2265},
    {"CrA", "Coronae Austrinae", 18655, -4125},
    {"CrB", "Coronae Borealis", 15880, 3263},
    {"Crt", "Crateris", 11348, -1325},
    {"Cru", "Crucis", 12481, -6070},
    {"Crv", "Corvi", 12387, -1836},
    {"CVn", "Canum Venaticorum", 13020, 4435},
    {"Cyg", "Cygni", 20598, 4958},
    {"Del", "Delphini", 20663, 1210},
    {"Dor", "Doradus", 5333, -6399},
    {"Dra", "Draconis", 17945, 6606},
    {"Equ", "Equulei", 21251, 794},
    {"Eri", "Eridani", 3876, -1701},
    {"For", "Fornacis", 2766, -2694},
    {"Gem", "Geminorum", 6848, 2482},
    {"Gru", "Gruis", 22457, -4586},
    {"Her", "Herculis", 17425, 3123},
    {"Hor", "Horologii", 3212, -5200},
    {"Hya", "Hydrae", 9136, -1132},
    {"Hyi", "Hydri", 2589, -7208},
    {"Ind", "Indi", 21138, -5268},
    {"Lac", "Lacertae", 22514, 4467},
    {"Leo", "Leonis", 10000, 700},
    {"Lep", "Leporis", 5436, -1935},
    {"Lib", "Librae", 15187, -1545},
    {"LMi", "Leonis Minoris", 10316, 3324},
    {"Lup", "Lupi", 15376, -4228},
    {"Lyn", "Lyncis", 7734, 4783},
    {"Lyr", "Lyrae", 18608, 3565},
    {"Men", "Mensae", 5500, -7999},
    {"Mic", "Microscopii", 20942, -3620},
    {"Mon", "Monocerotis", 6962, -374},
    {"Mus", "Muscae", 12460, -6987},
    {"Nor", "Normae", 16042, -5229},
    {"Oct", "Octantis", 22173, -8473},
    {"Oph", "Ophiuchi", 17037, -265},
    {"Ori", "Orionis", 5566, 359},
    {"Pav", "Pavonis", 19160, -6514},
    {"Peg", "Pegasi", 22617, 1965},
    {"Per", "Persei", 3514, 4489},
    {"Phe", "Phoenicis", 732, -4823},
    {"Pic", "Pictoris", 5381, -5163},
    {"PsA", "Piscis Austrini", 22410, -3143},
    {"Psc", "Piscium", 891, 1548},
    {"Pup", "Puppis", 7873, -3239},
    {"Pyx", "Pyxidis", 8891, -2921},
    {"Ret", "Reticuli", 3899, -6049},
    {"Scl", "Sculptoris", 1000, -3849},
    {"Sco", "Scorpii", 16865, -3567},
    {"Sct", "Scuti", 18651, -1011},
    {"Ser", "Serpentis", 15931, 1085},
    {"Sex", "Sextantis", 10102, -187},
    {"Sge", "Sagittae", 19667, 1700},
    {"Sgr", "Sagittarii", 19385, -2911},
    {"Tau", "Tauri", 4095, 1734},
    {"Tel", "Telescopii", 19244, -5154},
    {"TrA", "Trianguli Australis", 16124, -6590},
    {"Tri", "Trianguli", 2043, 3234},
    {"Tuc", "Tucanae", 23828, -6406},
    {"UMa", "Ursae Majoris", 10263, 5748},
    {"UMi", "Ursae Minoris", 14974, 8204},
    {"Vel", "Velorum", 9337, -4851},
    {"Vir", "Virginis", 13343, -349},
    {"Vol", "Volantis", 7659, -6939},
    {"Vul", "Vulpeculae", 20367, 2503},
};

namespace {

// The rotation from the equinox of one date to B1875.0, kept for the last
// date asked: the callers pass one date for a whole list.
struct PrecessionCache {
  // NaN equals no date, so the first call computes the matrix.
  double jd = NAN;
  double m[3][3] = {};
};
PrecessionCache cache;

void RotationTo1875(double jd) {
  if (jd == cache.jd) return;
  // Columns are the images of the unit vectors.
  for (int c = 0; c < 3; ++c) {
    double unit[3] = {0, 0, 0}, image[3];
    unit[c] = 1.0;
    // Precession is a rotation, hence linear: three calls give the whole matrix, and each position
    // then costs one matrix product instead of a call.
    precession(jd, unit, kB1875JulianDate, image);
    for (int r = 0; r < 3; ++r) cache.m[r][c] = image[r];
  }
  // Set last, when the matrix belongs to this date.
  cache.jd = jd;
}

}  // namespace

int FindConstellation(double raHours, double decDegrees, double jd) {
  // This also keeps a NaN date out of the cache.
  if (!std::isfinite(raHours) || !std::isfinite(decDegrees) || !std::isfinite(jd)) return -1;
  // The factors are pi / 12 for hours and pi / 180 for degrees.
  const double a = raHours * 0.26179938779914946, d = decDegrees * 0.0174532925199433;
  const double v[3] = {std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)};
  RotationTo1875(jd);
  double p[3];
  for (int r = 0; r < 3; ++r)
    p[r] = cache.m[r][0] * v[0] + cache.m[r][1] * v[1] + cache.m[r][2] * v[2];
  double ra = std::atan2(p[1], p[0]) * 13750.987083139758;  // seconds of time
  // atan2 gives -43200 to 43200 seconds, while the table counts from 0: -3600 becomes 82800, which
  // is 23 h.
  if (ra < 0) ra += 86400.0;
  const double norm = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
  double s = p[2] / norm;
  // Rounding can carry the ratio just past 1, where asin would give NaN and no row would match.
  s = s > 1.0 ? 1.0 : (s < -1.0 ? -1.0 : s);
  const double dec = std::asin(s) * 206264.80624709636;  // arcseconds
  // The rows hold no upper declination, so the falling order of the table is what makes the first
  // match the right one. The right-ascension range is half open: a point on a shared edge goes to
  // the row that begins there.
  for (const ConstellationBoundary& row : ConstellationBoundaryTable)
    if (row.RaLow <= ra && ra < row.RaHigh && dec > row.DecLow) return row.Constellation;
  return -1;
}
