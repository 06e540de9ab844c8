#include "catalog/object_place.h"

#include "catalog/object_record_codec.h"
#include "ephemeris/body_position.h"
#include "ephemeris/delta_t.h"
#include "ephemeris/observer_altaz.h"
#include "records/preferences.h"

namespace {

// The Sun, the Moon and the planets: type 27 numbered by BodyId.
bool IsBody(const ObjectRecord& rec) { return rec.Type == 27 && rec.Number >= kBodySun && rec.Number <= kBodyPluto; }

}  // namespace

ShownPlace ObjectPlaceAt(const ObjectRecord& rec, int year, int month, int day, int hour, int minute,
                         int second) {
  ShownPlace s{};
  ApparentAltAz(rec.Ra, rec.Dec, &s.ra, &s.dec, &s.altitude, &s.azimuth,
                ReductionModeOf(rec, Preferences.Correction), year, month, day, hour, minute, second);
  if (IsBody(rec)) BodyAltAz(rec.Number, year, month, day, hour, minute, second, &s.altitude, &s.azimuth);
  // Comets and minor planets are geocentric places whatever the setting.
  s.topocentric = Preferences.Correction >= kTopocentric && (rec.Type == 27 || !PlaceIsOfDate(rec));
  return s;
}

GotoPlace GotoPlaceOf(const ObjectRecord& rec, int year, int month, int day, int hour, int minute, int second) {
  if (!PlaceIsOfDate(rec)) return {rec.Ra, rec.Dec, kTopocentricRefract};
  GotoPlace g{rec.Ra, rec.Dec, -1};
  BodyPosition p{};
  if (IsBody(rec) && BodyPositionAt(&p, static_cast<BodyId>(rec.Number),
                                    CivilTime{year, month, day, hour, minute, second}, SiteOf(ObserverSite),
                                    kTopocentric, DeltaT(year, month, day))) {
    g.ra = p.ra;
    g.dec = p.dec;
  }
  return g;
}
