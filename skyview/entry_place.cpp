/*
 * Recomputes the place of a list entry that is a planet or comet given for its date, by rebuilding
 * a small object record and asking SeenPlaceAt.
 */
#include "skyview/entry_place.h"

#include <cstdio>

#include "catalog/object_place.h"
#include "catalog/object_record_codec.h"
#include "catalog/selection_list.h"
#include "compute/calendar.h"
#include "records/preferences.h"
#include "resources/ids.h"

bool EntryPlaceAtChartMoment(const SelectionEntry& e, float* raHours, float* decDeg) {
  if ((e.CatalogCode() != kCatPlanet && e.CatalogCode() != kCatComet) || !e.PlaceOfDate()) return false;
  ObjectRecord rec{};
  rec.Catalog = static_cast<uint32_t>(e.CatalogCode());
  rec.Number = e.ObjectNumber();
  rec.Type = e.TypeIndex();
  // The name tells a body's entry from a user's object under its number.
  std::snprintf(rec.Name, sizeof rec.Name, "%.14s", e.Name());
  double ra = 0, dec = 0;
  // The moment is CurrentDateTime, so the chart's time must be set before the entries are placed.
  if (!SeenPlaceAt(rec, CurrentDateTimeJd(ObserverSite.GmtOffset), &ra, &dec)) return false;
  *raHours = static_cast<float>(ra);
  *decDeg = static_cast<float>(dec);
  return true;
}
