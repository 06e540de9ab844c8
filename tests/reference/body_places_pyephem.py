#!/usr/bin/python3
"""Places of the Moon, Mars, Jupiter, Saturn and the minor planet 1 Ceres as an
observer reads them, from PyEphem (python3-ephem), at the four sites of the
observer tests at 21:30 local time on 15 December 2026, and at Paris and
Sydney at 23:30 local time on 19 February 2027 too, with Mars at opposition.

Columns: geocentric apparent place of date (g_ra, g_dec: hours, degrees),
topocentric apparent place of date (ra, dec) and the topocentric altitude and
azimuth without refraction (pressure 0, elevation 0; azimuth from north
through east). Ceres has the elements of tests/skyevents/orbit_fixture.h
(q, e, i, node, peri, perihelion time; J2000.0 ecliptic), as a two-body orbit.

Run: /usr/bin/python3 tests/reference/body_places_pyephem.py > tests/reference/body_places.csv
"""
import datetime
import math

import ephem

SITES = [  # name, latitude, longitude east (degrees), offset (minutes)
    ("Paris", 48 + 51 / 60, 2 + 21 / 60, 60),
    ("New York", 40 + 43 / 60, -74.0, -300),
    ("Sydney", -(33 + 52 / 60), 151 + 13 / 60, 600),
    ("Reykjavik", 64 + 8 / 60, -(21 + 56 / 60), 0),
]
LOCAL = datetime.datetime(2026, 12, 15, 21, 30, 0)
OPPOSITION = datetime.datetime(2027, 2, 19, 23, 30, 0)  # local time, at Paris and Sydney

# The fixture's Ceres: q (AU), e, i, node, peri (degrees), perihelion date.
CERES = (2.549, 0.0786, 10.587, 80.27, 73.53, "2022/12/18")


def ceres():
    q, e, inc, node, peri, t = CERES
    b = ephem.EllipticalBody()
    b._a, b._e, b._M, b._epoch_M = q / (1 - e), e, 0.0, ephem.Date(t)
    b._inc, b._Om, b._om = inc, node, peri
    b._epoch = ephem.Date("2000/1/1 12:00")
    b._H, b._G = 3.34, 0.15
    return b


def deg(x):
    return math.degrees(float(x))


print("site,lat,lon_east,offset,year,month,day,hour,minute,body,geo_ra_h,geo_dec_deg,topo_ra_h,topo_dec_deg,"
      "alt_deg,az_deg")
for name, lat, lon, offset in SITES:
    for local in (LOCAL, OPPOSITION) if name in ("Paris", "Sydney") else (LOCAL,):
        site = ephem.Observer()
        site.lat, site.lon = str(lat), str(lon)
        site.elevation, site.pressure = 0, 0
        site.date = ephem.Date(local - datetime.timedelta(minutes=offset))
        site.epoch = site.date
        for body_name, body in (("Moon", ephem.Moon()), ("Mars", ephem.Mars()), ("Jupiter", ephem.Jupiter()),
                                ("Saturn", ephem.Saturn()), ("Ceres", ceres())):
            body.compute(site)
            print("%s,%.6f,%.6f,%d,%d,%d,%d,%d,%d,%s,%.6f,%.5f,%.6f,%.5f,%.5f,%.5f" % (
                name, lat, lon, offset, local.year, local.month, local.day, local.hour, local.minute, body_name,
                deg(body.g_ra) / 15, deg(body.g_dec), deg(body.ra) / 15, deg(body.dec), deg(body.alt),
                deg(body.az)))
