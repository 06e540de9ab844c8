#!/usr/bin/python3
"""Bodies of a list built at one moment and drawn on a chart set to a later
one, from PyEphem (Debian's python3-ephem): the place the list holds (the
body seen from the site at the build, topocentric apparent of date) and the
altitude and azimuth the body has at the chart's moment (topocentric, no
refraction: pressure 0).

    /usr/bin/python3 tests/reference/chart_bodies_moved.py > tests/chart/data/chart_bodies_moved.csv
"""
import math
import ephem

SITES = [  # name, latitude, longitude east, offset (minutes)
    ('Paris', 48.8566, 2.3522, 60),
    ('Sydney', -33.8688, 151.2093, 600),
]
BODIES = [(1, ephem.Moon), (0, ephem.Sun), (4, ephem.Mars), (5, ephem.Jupiter), (3, ephem.Venus)]
MOMENTS = [  # local build moment, local chart moment
    ((2026, 12, 15, 18, 0), (2026, 12, 15, 23, 30)),
    ((2027, 3, 2, 4, 10), (2027, 3, 3, 6, 40)),
    ((2026, 12, 15, 17, 0), (2026, 12, 15, 21, 30)),
]


def local(o, when, offset):
    y, mo, d, h, mi = when
    o.date = ephem.Date((y, mo, d, h, mi, 0)) - offset / 1440.0


print('# PyEphem %s: site,lat,lon_west,offset,body,built y/mo/d/h/mi,ra_h,dec_deg held,'
      'chart y/mo/d/h/mi,alt,az at the chart moment (chart_bodies_moved.py)' % ephem.__version__)
for name, lat, lon, offset in SITES:
    o = ephem.Observer()
    o.lat, o.lon, o.elevation, o.pressure = str(lat), str(lon), 0, 0
    for built, chart in MOMENTS:
        for number, cls in BODIES:
            local(o, built, offset)
            b = cls(o)
            ra, dec = math.degrees(b.ra) / 15, math.degrees(b.dec)
            local(o, chart, offset)
            b = cls(o)
            print('%s,%.4f,%.4f,%d,%d,%d,%d,%d,%d,%d,%.7f,%.7f,%d,%d,%d,%d,%d,%.6f,%.6f' %
                  ((name, lat, -lon, offset, number) + built + (ra, dec) + chart +
                   (math.degrees(b.alt), math.degrees(b.az))))
