#!/usr/bin/python3
"""The Moon's illuminated fraction at local noon of the 1st, 2nd and 15th of
each month of 2027 at four sites' clocks (Paris GMT+1, New York GMT-5, Sydney
GMT+10, Reykjavik GMT 0), from PyEphem (python3-ephem): the values the Moon
calendar writes under its days (geocentric: the site changes only the
clock).

moon_calendar.csv: site, offset (minutes east), year, month, day, fraction.

Run: /usr/bin/python3 tests/reference/moon_calendar_pyephem.py
(writes the file beside this script).
"""
import csv
import datetime
import os

import ephem

SITES = [("Paris", 60), ("New York", -300), ("Sydney", 600), ("Reykjavik", 0)]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "moon_calendar.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["site", "offset", "year", "month", "day", "fraction"])
        for site, offset in SITES:
            for month in range(1, 13):
                for day in (1, 2, 15):
                    ut = datetime.datetime(2027, month, day, 12) - datetime.timedelta(minutes=offset)
                    moon = ephem.Moon(ephem.Date(ut))
                    w.writerow([site, offset, 2027, month, day, "%.5f" % moon.moon_phase])


main()
