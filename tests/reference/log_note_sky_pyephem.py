#!/usr/bin/python3
"""The Moon's lit percentage and the Sun's altitude a new log note gives at
Paris (48.8566 N, 2.3522 E, GMT+1) and at the program's start-up site
(48.1 N, 1.8 W, on UT as the tests run it), from PyEphem (python3-ephem), at
moments whose values lie well inside a whole number's upper half, so that a
cut and a rounding give different whole numbers.

log_note_sky.csv, one row per moment (local time):
  site, lat, lon_east, offset (minutes);
  year, month, day, hour, minute;
  moon_percent: the Moon's illuminated fraction x 100 at the whole hour (the
    note and the main menu take the phase at the hour);
  sun_alt: the Sun's geometric altitude of its centre (degrees, pressure 0)
    at the hour and minute.

Run: /usr/bin/python3 tests/reference/log_note_sky_pyephem.py
(writes the file beside this script).
"""
import datetime
import math
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
SITES = [("Paris", 48.8566, 2.3522, 60, 2), ("Start", 48.1, -1.8, 0, 1)]  # moments of each side of the horizon


def values(lat, lon, offset, local):
    o = ephem.Observer()
    o.lat, o.lon, o.elevation, o.pressure = str(lat), str(lon), 0, 0
    ut = local - datetime.timedelta(minutes=offset)
    o.date = ephem.Date(ut.replace(minute=0))
    moon = ephem.Moon(o)
    o.date = ephem.Date(ut)
    sun = ephem.Sun(o)
    return 100.0 * moon.moon_phase, math.degrees(float(sun.alt))


def upper(v):
    """Well inside the upper half of a whole number's span (rounds away from the cut)."""
    f = abs(v) - math.floor(abs(v))
    return 0.65 <= f <= 0.85


def main():
    rows = []
    for site, lat, lon, offset, each in SITES:
        t = datetime.datetime(2026, 3, 2, 7, 40)
        # Moments three days, an hour and seven minutes apart until `each`
        # of each side of the horizon hold both values in an upper half.
        below = above = 0
        while below < each or above < each:
            moon, sun = values(lat, lon, offset, t)
            if upper(moon) and upper(sun) and abs(sun) > 1:
                if sun < 0 and below < each:
                    below += 1
                    rows.append((site, lat, lon, offset, t, moon, sun))
                elif sun > 0 and above < each:
                    above += 1
                    rows.append((site, lat, lon, offset, t, moon, sun))
            t += datetime.timedelta(days=3, hours=1, minutes=7)
    with open(os.path.join(HERE, "log_note_sky.csv"), "w") as f:
        f.write("# PyEphem %s: a new log note's sky, made by log_note_sky_pyephem.py\n" % ephem.__version__)
        f.write("site,lat,lon_east,offset,year,month,day,hour,minute,moon_percent,sun_alt\n")
        for site, lat, lon, offset, t, moon, sun in rows:
            f.write("%s,%.4f,%.4f,%d,%d,%d,%d,%d,%d,%.3f,%.3f\n" % (site, lat, lon, offset, t.year, t.month, t.day,
                                                                   t.hour, t.minute, moon, sun))


main()
