#!/usr/bin/python3
"""The Moon's set that follows a date's rise on the next morning, from PyEphem
(python3-ephem), at Paris (48 51' N, 2 21' E, GMT+1) for the 21 dates from
2026 December 10: for each date without a set of its own, the first set after
its midnight (upper limb on the horizon with PyEphem's refraction for 1010
mbar), hours after the date's local midnight (24 to 28); dates that hold a
set give their own.
Writes moon_next_morning.csv beside this script:
  year, month, day, set_hours (24.x for the next morning).
Run: /usr/bin/python3 tests/reference/moon_next_morning_pyephem.py
"""
import csv
import datetime
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
LAT, LON, OFFSET = "48.8566", "2.3522", 60


def main():
    o = ephem.Observer()
    o.lat, o.lon = LAT, LON
    o.elevation = 0
    o.pressure = 1010.0
    o.temp = 10.0
    rows = []
    start = datetime.date(2026, 12, 10)
    for k in range(21):
        day = start + datetime.timedelta(days=k)
        midnight = ephem.Date(ephem.Date(datetime.datetime(day.year, day.month, day.day)) - OFFSET * ephem.minute)
        o.date = midnight
        s = o.next_setting(ephem.Moon())
        hours = (float(s) - float(midnight)) * 24.0
        rows.append([day.year, day.month, day.day, "%.4f" % hours])
    with open(os.path.join(HERE, "moon_next_morning.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["year", "month", "day", "set_hours"])
        w.writerows(rows)


if __name__ == "__main__":
    main()
