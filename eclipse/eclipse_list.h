// The eclipse list (solar and lunar eclipses from a start date), the lunar
// greatest eclipse, and the computation of a selected eclipse: refinement of
// its instant, the five-point tables, the circumstances at greatest eclipse,
// the Besselian fit and the central point.
#pragma once

#include <array>
#include <cstdint>

#include "eclipse/besselian.h"
#include "eclipse/eclipse_instant.h"

struct EclipseRecord {
  int32_t kind = 0;    // 1 solar, 0 lunar
  double type = 0.0;   // 1 penumbral, 2 partial, 3 annular, 4 total
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;  // UT of greatest eclipse
  int32_t duration = 0;     // seconds (solar: 0 until computed, then the central duration)
  int32_t separation = -1;  // arcseconds; -1 until the row has been refined
};

inline constexpr int kEclipseListCapacity = 15;
inline constexpr int kEclipseListMaxWanted = kEclipseListCapacity - 1;

struct EclipseList {
  std::array<EclipseRecord, kEclipseListCapacity> records{};
  int count = 0;
};

// Fills `list` with the eclipses from the lunation of the date on, in time
// order (a lunation's solar eclipse before its lunar one), until at least
// `wanted` (at most 14) are listed; returns the count (one more is possible).
int ListYearEclipses(EclipseList* list, int wanted, int year, int month, int day);

// For a lunar eclipse tabulated at the UT date and time: the Julian date (UT)
// of the least separation of the Moon from the shadow's centre; the
// separation in arcseconds.
double LunarEclipseGreatest(int year, int month, int day, int hour, int minute, int second, double* separation);

// What the eclipse form keeps from a computed row.
struct EclipseSelection {
  int hour = 0, minute = 0, second = 0;  // UT time of interest
  double placeLatitude = 0.0;            // degrees
  double placeLongitude = 0.0;           // degrees, positive west
  int globeTilt = 0;                     // degrees
  int globeLongitude = 0;                // degrees
  bool central = false;                  // a central point was found
};

// Computes row `row` of the list: refines the record once, and for a solar
// eclipse builds the tables, fills `circumstances` at greatest eclipse, fits
// `fit` and finds the point of greatest eclipse on the central line. `sel`
// holds the form's previous place and globe on entry; they change only where
// a central point is found (solar) or for a lunar eclipse (the place).
// Returns 0 for a row outside the list, else 1.
int ComputeSelectedEclipse(EclipseList* list, int row, EclipseCircumstances* circumstances, BesselianFit* fit,
                           EclipseSelection* sel);
