// One row of the comet form's ephemeris: the values of a comet-file record at
// an instant, and their texts as the table shows them.
#pragma once

#include "catalog/feature_records.h"

struct OrbitRow {
  bool valid = false;  // false: damaged elements or an unsolvable orbit
  double raHours = 0, decDeg = 0;  // equinox of the year asked for
  double distanceAu = 0;           // Delta, from the Earth
  double sunDistanceAu = 0;        // r
  double elongationDeg = 0;
  double magnitude = 0;  // comets H, n law; minor planets H, G (catalog/comet_position)
  int constellation = -1;
};

// Values at jd (UT) with places carried to equinoxYear. The record is copied:
// its working fields are not written.
OrbitRow OrbitRowAt(const CometRecord& record, double jd, int equinoxYear);

struct OrbitRowText {
  char date[16], ra[32], dec[32], mag[16], elon[16], cnst[8], dist[16];
};

// The texts of one row; an invalid row shows "--" in every value column.
// The date is month/day/two-digit year.
OrbitRowText OrbitRowTexts(const OrbitRow& row, int year, int month, int day);
