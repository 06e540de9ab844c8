#!/usr/bin/python3
"""The Moon's altitude at its transit, from PyEphem (python3-ephem): the
first upper transit after the local date's midnight, and the Moon's
topocentric altitude then (no refraction, pressure 0), for the NightTripper's
"Alt at Transit".

night_tripper_moon.csv: site, lat, lon_east, offset (minutes), year, month,
day, hour, minute (the list's local date and time), transit_hours (from the
date's midnight), alt_at_transit (degrees).

Run: /usr/bin/python3 tests/reference/night_tripper_moon_pyephem.py
(writes the file beside this script).
"""
import csv
import datetime
import math
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = [
    ("New York", 40.7128, -74.0060, -300, (2026, 12, 16, 0, 15)),
    ("Paris", 48.85, 2.35, 60, (2027, 3, 10, 21, 0)),
    ("Sydney", -33.8667, 151.2167, 600, (2027, 6, 21, 20, 0)),
    ("Reykjavik", 64.1333, -21.9333, 0, (2027, 1, 12, 22, 0)),
]


def main():
    with open(os.path.join(HERE, "night_tripper_moon.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["site", "lat", "lon_east", "offset", "year", "month", "day", "hour", "minute", "transit_hours",
                    "alt_at_transit"])
        for site, lat, lon, offset, (y, mo, d, h, mi) in CASES:
            o = ephem.Observer()
            o.lat, o.lon, o.elevation = str(lat), str(lon), 0
            o.pressure = 0
            start = ephem.Date(datetime.datetime(y, mo, d) - datetime.timedelta(minutes=offset))
            o.date = start
            moon = ephem.Moon()
            t = o.next_transit(moon)
            o.date = t
            moon.compute(o)
            w.writerow([site, lat, lon, offset, y, mo, d, h, mi, "%.4f" % ((float(t) - float(start)) * 24),
                        "%.3f" % math.degrees(float(moon.alt))])


main()
