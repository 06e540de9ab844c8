// The one place every form shows and sends for an object record at a local
// date and time of the observing site: the finder, the object information,
// the night tripper, the chart's title and the mounts' goto.
#pragma once

struct ObjectRecord;

struct ShownPlace {
  double ra;        // hours of date: geocentric or topocentric as the Correction setting says
  double dec;       // degrees of date, likewise
  double altitude;  // degrees, as the observer sees it (a body's with parallax)
  double azimuth;   // degrees from north through east, [0, 360)
  bool topocentric;  // whether ra and dec are the site's (else the Earth's centre's)
};

// A catalogue place (J2000.0) is reduced by the Correction setting; the
// Sun's, the Moon's or a planet's place (type 27) and a comet's or minor
// planet's of the comet file are computed for the moment, geocentric or,
// under a topocentric setting, with the site's parallax, whatever place of
// date the record holds (a chart's is the one seen from the site, the
// finder's the setting's); another record of date is shown as it is. The
// altitude and azimuth
// of the Sun, the Moon, the planets, comets and minor planets are always
// topocentric: the Moon's parallax reaches a degree, a near-Earth object's
// minutes of arc.
ShownPlace ObjectPlaceAt(const ObjectRecord& rec, int year, int month, int day, int hour, int minute,
                         int second);

// Where a body stands in the observer's sky, the place every chart draws it
// at: the topocentric place of date (hours, degrees) of the Sun, the Moon, a
// planet, a comet or a minor planet of the comet file at a UT Julian date,
// whatever the Correction setting says of the places shown; false, with ra
// and dec untouched, for any other record.
bool SeenPlaceAt(const ObjectRecord& rec, double jdUT, double* ra, double* dec);

// The names of a shown RA and Dec: whose place they are, the Earth's centre's
// or the site's.
inline const char* RaLabelOf(bool topocentric) { return topocentric ? "Top RA" : "Geo RA"; }
inline const char* DecLabelOf(bool topocentric) { return topocentric ? "Top Dec" : "Geo Dec"; }

// What a goto sends for the record computed for that moment: the place
// (hours, degrees) and its reduction mode for the mount (CorrectionMode; -1
// the place is of date as given). A body's, comet's or minor planet's place
// is its topocentric one, the direction the telescope must take; a catalogue
// place is reduced topocentrically with refraction.
struct GotoPlace {
  double ra, dec;
  int mode;
};
GotoPlace GotoPlaceOf(const ObjectRecord& rec, int year, int month, int day, int hour, int minute, int second);

// The inverse of the goto's reduction of a catalogue place: the J2000.0
// place (hours, degrees) whose goto at the UT Julian date jdUT sends the
// mount to ra, dec of date (topocentric, refracted). What a mount reads is
// such a place.
void J2000OfGotoPlace(double ra, double dec, double jdUT, double* ra2000, double* dec2000);

// Whether the telescope may not be sent to the record at that moment: at 2
// degrees or lower above the site's horizon (as the object information shows
// its altitude) it says "This object is below the horizon" and returns true.
bool GotoBelowHorizon(const ObjectRecord& rec, int year, int month, int day, int hour, int minute, int second);

// GotoPlaceOf at the device clock, the moment the mount moves (the drive
// reduces the place at it too), whatever date and time the program shows:
// what a goto or a sync of the mount to the record hands the drive.
GotoPlace GotoPlaceNow(const ObjectRecord& rec);
// A goto of the record as the mount makes it, judged at that same moment:
// false, after GotoBelowHorizon's box, when it may not be sent; else *place
// is GotoPlaceNow.
bool GotoAllowedNow(const ObjectRecord& rec, GotoPlace* place);
