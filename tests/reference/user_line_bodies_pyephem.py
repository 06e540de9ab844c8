#!/usr/bin/python3
"""Mars and Jupiter as the program's start-up site sees them on 2026-12-15 at
21:30 UT, for the user-catalogue line under a body's number on the chart.

The site: latitude 48.1 N, longitude 1.8 W as the program stores them
(single precision), sea level, GMT offset 0. PyEphem's apparent topocentric
place of date (ra, dec; hours and degrees), no refraction (pressure 0).
Writes tests/data/data/user_line_bodies.csv.
Run: /usr/bin/python3 tests/reference/user_line_bodies_pyephem.py
"""
import math
import os
import struct

import ephem


def single(x):
    return struct.unpack("f", struct.pack("f", x))[0]


site = ephem.Observer()
site.lat = math.radians(single(48.1))
site.lon = math.radians(-single(1.8))
site.elevation = 0
site.pressure = 0
site.date = ephem.Date("2026/12/15 21:30")
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "data", "user_line_bodies.csv")
with open(out, "w") as f:
    f.write("# body,ra hours,dec deg; PyEphem %s, tests/reference/%s\n" % (ephem.__version__, os.path.basename(__file__)))
    for name, body in (("Mars", ephem.Mars), ("Jupiter", ephem.Jupiter)):
        b = body(site)
        f.write("%s,%.6f,%.6f\n" % (name, math.degrees(b.ra) / 15, math.degrees(b.dec)))
