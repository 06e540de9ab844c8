#!/usr/bin/python3
"""Azimuth and altitude of the Moon and Jupiter as the program's start-up site
sees them, for the chart's Position input opened on the chosen body.

The site: latitude 48.1 N, longitude 1.8 W as the program stores them
(single precision: 48.09999847 and 1.79999995), sea level, GMT offset 0;
local times in December 2026, every 5 s over the minute that follows (the
Moon's place moves 15" a second as the sky turns). PyEphem's apparent
topocentric place, no refraction (pressure 0); azimuth from north through
east, degrees.
Writes tests/data/data/position_input_altaz.csv.
Run: /usr/bin/python3 tests/reference/position_input_altaz_pyephem.py
"""
import math
import os
import struct

import ephem



def single(x):
    return struct.unpack("f", struct.pack("f", x))[0]


LAT = single(48.1)
LONE = -single(1.8)  # the program keeps longitudes west positive
CASES = [("Moon", ephem.Moon, "2026/12/15 21:30"), ("Jupiter", ephem.Jupiter, "2026/12/16 03:00")]

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "data", "position_input_altaz.csv")
with open(out, "w") as f:
    f.write("# body,local minute (UT),second,azimuth deg,altitude deg; PyEphem %s, tests/reference/%s\n"
            % (ephem.__version__, os.path.basename(__file__)))
    for name, body, minute in CASES:
        for second in range(0, 61, 5):
            site = ephem.Observer()
            site.lat = math.radians(LAT)
            site.lon = math.radians(LONE)
            site.elevation = 0
            site.pressure = 0
            site.date = ephem.Date(minute) + second * ephem.second
            b = body(site)
            f.write("%s,%s,%d,%.6f,%.6f\n" % (name, minute.replace("/", "-"), second, math.degrees(b.az),
                                              math.degrees(b.alt)))
