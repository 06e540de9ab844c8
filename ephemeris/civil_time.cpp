#include "ephemeris/civil_time.h"

#include "compute/calendar.h"

double CivilTimeToJdUt(const CivilTime& local, int gmtOffsetMinutes) {
  // Summed in this order, whole seconds last, so that a time without seconds
  // gives the same double the satellite views were drawn with.
  return GregorianDayToJD(local.year, local.month, local.day) + local.hour / 24.0 +
         (local.minute - gmtOffsetMinutes) / 1440.0 + local.second / 86400.0;
}
