#!/usr/bin/python3
"""Places of a minor planet passing 0.019 AU from the Earth, as an observer
at Paris and at Sydney reads them, from PyEphem (python3-ephem): its parallax
there is 3' to 8'.

The orbit is typed for the test (tests/catalog/near_earth_place_test.cpp
writes the same elements into a comet file): q 1.0 AU, e 0.33, i 0.6 deg,
node 173.3 deg, argument of perihelion 270 deg (J2000.0 ecliptic),
perihelion 2026 December 15.75 UT, H 22, G 0.15; a two-body orbit. It passes
the Earth on 15 December 2026, 10 deg south of the equator near opposition.

Columns: the site, its latitude and east longitude (degrees) and GMT offset
(minutes); the local date and time; the geocentric apparent place of date
(geo_ra_h hours, geo_dec_deg degrees); the topocentric apparent place of date
(topo_*); the topocentric altitude and azimuth without refraction (pressure
0, elevation 0; azimuth from north through east); the local apparent
sidereal time (hours) and the distance (AU).

Run: /usr/bin/python3 tests/reference/near_earth_places_pyephem.py > tests/reference/near_earth_places.csv
"""
import datetime
import math

import ephem

SITES = {  # latitude, longitude east (degrees), offset (minutes)
    "Paris": (48 + 51 / 60, 2 + 21 / 60, 60),
    "Sydney": (-(33 + 52 / 60), 151 + 13 / 60, 600),
}
# Local times: high and low in the sky at each site.
MOMENTS = [
    ("Paris", datetime.datetime(2026, 12, 15, 21, 30)),
    ("Paris", datetime.datetime(2026, 12, 16, 1, 0)),
    ("Sydney", datetime.datetime(2026, 12, 15, 18, 0)),
    ("Sydney", datetime.datetime(2026, 12, 15, 21, 30)),
]


def body():
    q, e = 1.0, 0.33
    b = ephem.EllipticalBody()
    b._a, b._e, b._M, b._epoch_M = q / (1 - e), e, 0.0, ephem.Date("2026/12/15 18:00")
    b._inc, b._Om, b._om = 0.6, 173.3, 270.0
    b._epoch = ephem.Date("2000/1/1 12:00")
    b._H, b._G = 22.0, 0.15
    return b


def deg(x):
    return math.degrees(float(x))


print("site,lat,lon_east,offset,year,month,day,hour,minute,geo_ra_h,geo_dec_deg,topo_ra_h,topo_dec_deg,"
      "alt_deg,az_deg,lst_h,distance_au")
for name, local in MOMENTS:
    lat, lon, offset = SITES[name]
    site = ephem.Observer()
    site.lat, site.lon = str(lat), str(lon)
    site.elevation, site.pressure = 0, 0
    site.date = ephem.Date(local - datetime.timedelta(minutes=offset))
    site.epoch = site.date
    b = body()
    b.compute(site)
    print("%s,%.6f,%.6f,%d,%d,%d,%d,%d,%d,%.7f,%.6f,%.7f,%.6f,%.5f,%.5f,%.7f,%.6f" % (
        name, lat, lon, offset, local.year, local.month, local.day, local.hour, local.minute,
        deg(b.g_ra) / 15, deg(b.g_dec), deg(b.ra) / 15, deg(b.dec), deg(b.alt), deg(b.az),
        deg(site.sidereal_time()) / 15, b.earth_distance))
