#!/usr/bin/python3
"""The equation of time at moments of the site's clock, from PyEphem
(python3-ephem): the Greenwich hour angle of the apparent Sun less the mean
Sun's, (UT - 12 h) x 15 degrees, in seconds of time. Around the December
solstice it changes by 30 s a day: two moments of one local date at each
site tell the moment's value from the date's.

equation_of_time.csv: site, offset (minutes east), year, month, day, hour,
minute (the site's clock), eot_seconds.

Run: /usr/bin/python3 tests/reference/equation_of_time_pyephem.py
(writes the file beside this script).
"""
import csv
import datetime
import math
import os

import ephem

# Two moments of one local date at each site: the value moves between them.
CASES = [
    ("Paris", 60, (2026, 12, 15, 0, 30)),
    ("Paris", 60, (2026, 12, 15, 23, 30)),
    ("New York", -300, (2026, 12, 15, 0, 30)),
    ("New York", -300, (2026, 12, 15, 21, 30)),
    ("Sydney", 600, (2026, 12, 20, 0, 30)),
    ("Sydney", 600, (2026, 12, 20, 23, 45)),
    ("Reykjavik", 0, (2026, 12, 24, 0, 15)),
    ("Reykjavik", 0, (2026, 12, 24, 23, 59)),
    ("Reykjavik", 0, (2027, 6, 21, 0, 30)),
    ("Reykjavik", 0, (2027, 6, 21, 23, 30)),
]


def eot_seconds(ut):
    obs = ephem.Observer()
    obs.lon, obs.lat, obs.elevation = "0", "0", 0
    obs.pressure = 0
    obs.date = ephem.Date(ut)
    sun = ephem.Sun(obs)
    ha = math.degrees(float(obs.sidereal_time()) - float(sun.g_ra))
    mean = (ut.hour + ut.minute / 60.0 + ut.second / 3600.0 - 12.0) * 15.0
    d = (ha - mean) % 360.0
    if d >= 180.0:
        d -= 360.0
    return d * 240.0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "equation_of_time.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["site", "offset", "year", "month", "day", "hour", "minute", "eot_seconds"])
        for site, offset, (y, mo, d, h, mi) in CASES:
            ut = datetime.datetime(y, mo, d, h, mi) - datetime.timedelta(minutes=offset)
            w.writerow([site, offset, y, mo, d, h, mi, "%.2f" % eot_seconds(ut)])


main()
