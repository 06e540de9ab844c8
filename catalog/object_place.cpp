#include "catalog/object_place.h"

#include "catalog/comet_position.h"
#include "catalog/feature_records.h"
#include "catalog/object_record_codec.h"
#include "catalog/selection_list.h"
#include "compute/calendar.h"
#include "ephemeris/body_position.h"
#include "ephemeris/delta_t.h"
#include "ephemeris/observer_altaz.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "shell/device_utils.h"
#include "resources/ids.h"

namespace {

// The site's civil time of a UT Julian date, to the second.
CivilTime LocalTimeOf(double jdUT) {
  CivilTime t{};
  LocalDateTimeOfJd(jdUT, ObserverSite.GmtOffset, &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second);
  return t;
}

// The Sun, the Moon and the planets: type 27 of their own catalogue,
// numbered by BodyId and named by it; a user's line of the planet type under
// a body's number and another name or none is its own object.
bool IsBody(const ObjectRecord& rec) { return RecordIsProgramBody(rec); }

// A comet or minor planet of the comet file, numbered by its record there.
bool IsCometRecord(const ObjectRecord& rec) {
  return rec.Catalog == kCatComet && (rec.Type == kCometTypeComet || rec.Type == kCometTypeMinorPlanet) && rec.Number >= 0;
}

// Its geocentric place (equinox of the site's local year then, as the comet
// rows give it) and distance at a UT Julian date; false when the record
// cannot be read or its orbit solved.
bool CometPlaceAtMoment(const ObjectRecord& rec, double jdUT, CometPlace* place) {
  CometRecord comet{};
  if (!IsCometRecord(rec) || !PeekCometRecord(rec.Number, &comet)) return false;
  const CivilTime local = LocalTimeOf(jdUT);
  return ComputeCometPlace(&comet, jdUT, local.year, place);
}

// A body's place of date at a UT Julian date, seen from the site
// (topocentric) or from the Earth's centre; false for no body. The
// ephemeris takes the site's civil time, Delta T that of its date.
bool BodyPlaceAtMoment(const ObjectRecord& rec, bool topocentric, double jdUT, double* ra, double* dec) {
  if (!IsBody(rec)) return false;
  const CivilTime t = LocalTimeOf(jdUT);
  BodyPosition p{};
  if (!BodyPositionAt(&p, static_cast<BodyId>(rec.Number), t, SiteOf(ObserverSite),
                      topocentric ? kTopocentric : kGeocentric, DeltaT(t.year, t.month, t.day)))
    return false;
  *ra = p.ra;
  *dec = p.dec;
  return true;
}

}  // namespace

ShownPlace ObjectPlaceAt(const ObjectRecord& rec, int year, int month, int day, int hour, int minute,
                         int second) {
  ShownPlace s{};
  s.topocentric = Preferences.Correction >= kTopocentric;
  const double jdUT = DateTimeToJD(year, month, day, hour, minute, second, ObserverSite.GmtOffset);
  CometPlace comet;
  if (CometPlaceAtMoment(rec, jdUT, &comet)) {
    // A near-Earth object's parallax reaches minutes of arc: seen from the
    // site as the Moon is.
    double topoRa = 0, topoDec = 0;
    TopocentricPlaceAt(comet.raHours, comet.decDeg, comet.distanceAu, jdUT, &topoRa, &topoDec);
    s.ra = s.topocentric ? topoRa : comet.raHours;
    s.dec = s.topocentric ? topoDec : comet.decDeg;
    SeenAltAz(topoRa, topoDec, year, month, day, hour, minute, second, &s.altitude, &s.azimuth);
    return s;
  }
  ApparentAltAz(rec.Ra, rec.Dec, &s.ra, &s.dec, &s.altitude, &s.azimuth,
                ReductionModeOf(rec, Preferences.Correction), year, month, day, hour, minute, second);
  // A body's record may hold its place seen from the site (a chart's) or
  // from the Earth's centre (the finder's): the place shown is the one the
  // setting names, computed for the moment.
  if (BodyPlaceAtMoment(rec, s.topocentric, jdUT, &s.ra, &s.dec))
    BodyAltAz(rec.Number, year, month, day, hour, minute, second, &s.altitude, &s.azimuth);
  // A comet whose record cannot be read keeps the geocentric place it came with.
  s.topocentric = s.topocentric && (rec.Type == 27 || !PlaceIsOfDate(rec));
  return s;
}

bool SeenPlaceAt(const ObjectRecord& rec, double jdUT, double* ra, double* dec) {
  if (BodyPlaceAtMoment(rec, true, jdUT, ra, dec)) return true;
  CometPlace comet;
  if (!CometPlaceAtMoment(rec, jdUT, &comet)) return false;
  TopocentricPlaceAt(comet.raHours, comet.decDeg, comet.distanceAu, jdUT, ra, dec);
  return true;
}

GotoPlace GotoPlaceOf(const ObjectRecord& rec, int year, int month, int day, int hour, int minute, int second) {
  if (!PlaceIsOfDate(rec)) return {rec.Ra, rec.Dec, kTopocentricRefract};
  GotoPlace g{rec.Ra, rec.Dec, -1};
  SeenPlaceAt(rec, DateTimeToJD(year, month, day, hour, minute, second, ObserverSite.GmtOffset), &g.ra, &g.dec);
  return g;
}

void J2000OfGotoPlace(double ra, double dec, double jdUT, double* ra2000, double* dec2000) {
  J2000OfApparent(ra, dec, kTopocentricRefract, jdUT, ra2000, dec2000);
}

bool GotoBelowHorizon(const ObjectRecord& rec, int year, int month, int day, int hour, int minute, int second) {
  const double altitude = ObjectPlaceAt(rec, year, month, day, hour, minute, second).altitude;
  if (altitude > 2.0) return false;  // a NaN altitude is refused too
  ShowInfo("This object is below the horizon", "");
  return true;
}

namespace {

struct DeviceMoment {
  int year, month, day, hour, minute, second;
  DeviceMoment() { GetLocalDateTime(&year, &month, &day, &hour, &minute, &second); }
};

}  // namespace

GotoPlace GotoPlaceNow(const ObjectRecord& rec) {
  const DeviceMoment t;
  return GotoPlaceOf(rec, t.year, t.month, t.day, t.hour, t.minute, t.second);
}

bool GotoAllowedNow(const ObjectRecord& rec, GotoPlace* place) {
  const DeviceMoment t;
  if (GotoBelowHorizon(rec, t.year, t.month, t.day, t.hour, t.minute, t.second)) return false;
  *place = GotoPlaceOf(rec, t.year, t.month, t.day, t.hour, t.minute, t.second);
  return true;
}
