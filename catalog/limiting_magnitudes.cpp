/*
 * Copies the program's current date and time, narrowed to 16 bits, into the shared selection
 * criteria and returns the telescope limit stored there.
 */
#include "catalog/limiting_magnitudes.h"

#include <cstdint>

#include "compute/calendar.h"
#include "records/selection_criteria.h"

float UpdateLimitingMagnitudes() {
  SelectionCriteriaRecord& c = SelectionCriteria;
  c.Year = static_cast<int16_t>(CurrentYear);
  c.Month = static_cast<int16_t>(CurrentMonth);
  c.Day = static_cast<int16_t>(CurrentDay);
  c.Hour = static_cast<int16_t>(CurrentHour);
  c.Minute = static_cast<int16_t>(CurrentMinute);
  return c.ScopeLimit;
}
