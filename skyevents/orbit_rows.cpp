/*
 * Turns a comet record and a Julian date into one table row, first as numbers and then as texts.
 * OrbitRowAt sets the valid flag only when the place was computed, and OrbitRowTexts reads it to
 * choose between formatted values and dashes. The row holds no date, so the caller passes it again
 * for the text.
 */
#include "skyevents/orbit_rows.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "catalog/comet_position.h"
#include "catalog/constellations.h"
#include "compute/angle_format.h"
#include "compute/number_text.h"

OrbitRow OrbitRowAt(const CometRecord& record, double jd, int equinoxYear) {
  OrbitRow row;
  // ComputeCometPlace takes a pointer it may write through, so it gets a copy of the const record.
  CometRecord copy = record;
  CometPlace place;
  if (!ComputeCometPlace(&copy, jd, equinoxYear, &place)) return row;
  row.valid = true;
  row.raHours = place.raHours;
  row.decDeg = place.decDeg;
  row.distanceAu = place.distanceAu;
  row.sunDistanceAu = place.sunDistanceAu;
  row.elongationDeg = place.elongationRad * 57.29577951308232;
  row.magnitude = place.magnitude;
  row.constellation = FindConstellation(row.raHours, row.decDeg, jd);
  return row;
}

namespace {
// The angle writers end in seconds; the table drops the last three characters.
void CutLastThree(char* text) {
  const size_t n = std::strlen(text);
  // A text of three characters or fewer becomes empty; "12:34:56" would become "12:34".
  text[n > 3 ? n - 3 : 0] = '\0';
}
}  // namespace

OrbitRowText OrbitRowTexts(const OrbitRow& row, int year, int month, int day) {
  OrbitRowText t{};
  DateToStrShort(t.date, day, month, year, sizeof t.date);
  if (!row.valid) {
    // Inside this loop sizeof field would be the size of a pointer, hence the literal 8, which
    // every listed array must be able to hold.
    for (char* field : {t.ra, t.dec, t.mag, t.elon, t.cnst, t.dist}) std::snprintf(field, 8, "--");
    return t;
  }
  HMSToStr(t.ra, row.raHours, sizeof t.ra);
  CutLastThree(t.ra);
  DMSToStr(t.dec, row.decDeg, sizeof t.dec);
  CutLastThree(t.dec);
  DoubleToStr(t.mag, row.magnitude, 1, sizeof t.mag);
  // Whole degrees, cut: 179.9 shows 179.
  std::snprintf(t.elon, sizeof t.elon, "%d\xB0", static_cast<int>(row.elongationDeg));
  // An index outside the table leaves the abbreviation empty, since t starts zeroed.
  if (row.constellation >= 0 && row.constellation < kConstellationRows)
    std::snprintf(t.cnst, sizeof t.cnst, "%s", ConstellationTable[row.constellation].Abbreviation);
  DoubleToStr(t.dist, row.distanceAu, 3, sizeof t.dist);
  return t;
}
