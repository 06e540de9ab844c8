// Constellations and the encodings of star positions used by the builder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/ppcbuild/sources.h"

namespace ppc {

// ConstellationTable index of an abbreviation ("CMa" -> 20), -1 if unknown.
// Index 11 repeats Cancer and is never given: Cancer is 22.
int ConstellationIndex(const std::string& abbreviation);

// Finds constellations from J2000.0 positions with the B1875.0 boundaries.
class ConstellationFinder {
 public:
  [[nodiscard]] bool Init(const std::vector<BoundaryRow>& rows, std::string& error);
  // ConstellationTable index, or -1 when no row contains the position.
  int Find(double raHours, double decDegrees) const;

 private:
  struct Row {
    double raLow, raHigh, decLow;
    int index;
  };
  std::vector<Row> rows_;
};

// Rotates a J2000.0 position to the mean equator and equinox of a Julian
// date (IAU 1976 precession).
void PrecessFromJ2000(double raHours, double decDegrees, double jd, double& raOut,
                      double& decOut);

// Symbol-font glyph code of a Bayer abbreviation ("Alp" -> 'a'), 0 if none.
uint8_t BayerGlyph(const std::string& abbreviation);

// Signed sexagesimal parts, rounded to whole seconds; each part of a
// declination carries its sign.
struct Sexagesimal {
  int8_t a, b, c;
};
Sexagesimal RaParts(double hours);
Sexagesimal DecParts(double degrees);
// Whole arcseconds of a declination, as its parts encode it.
int32_t DecArcseconds(double degrees);

// Magnitude x 16 rounded, clamped to what an unsigned byte holds (0 to
// 15.94): magnitudes beyond it are clamped, never wrapped.
uint8_t MagnitudeCode(double magnitude);
int16_t Magnitude16(double magnitude);
// B-V x 10 rounded.
int8_t ColourCode(double bv);

}  // namespace ppc
