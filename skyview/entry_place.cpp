#include "skyview/entry_place.h"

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
  double ra = 0, dec = 0;
  if (!SeenPlaceAt(rec, CurrentDateTimeJd(ObserverSite.GmtOffset), &ra, &dec)) return false;
  *raHours = static_cast<float>(ra);
  *decDeg = static_cast<float>(dec);
  return true;
}
