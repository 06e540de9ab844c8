#!/usr/bin/python3
"""The Moon's set nearest to a date at Paris (48 51' N, 2 21' E, GMT+1) that
holds none of its own, from PyEphem (python3-ephem): 2026 December 16 (the
Moon sets after its midnight). Upper limb on the
horizon with PyEphem's refraction for 1010 mbar and 10 C; hours from the
date's local midnight (above 24: the next morning, below 0: the evening
before).
Writes moon_marks.csv beside this script: year, month, day, event, hours.
Run: /usr/bin/python3 tests/reference/moon_marks_pyephem.py
"""
import csv
import datetime
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
OFFSET = 60
CASES = [((2026, 12, 16), "set")]


def main():
    o = ephem.Observer()
    o.lat, o.lon = "48.8566", "2.3522"
    o.elevation = 0
    o.pressure = 1010.0
    o.temp = 10.0
    rows = []
    for (y, mo, d), event in CASES:
        midnight = ephem.Date(ephem.Date(datetime.datetime(y, mo, d)) - OFFSET * ephem.minute)
        o.date = midnight
        moon = ephem.Moon()
        after = o.next_setting(moon) if event == "set" else o.next_rising(moon)
        before = o.previous_setting(moon) if event == "set" else o.previous_rising(moon)
        # The date holds none: the nearer of the two just outside it.
        assert (float(after) - float(midnight)) * 24 >= 24
        hours_after = (float(after) - float(midnight)) * 24
        hours_before = (float(before) - float(midnight)) * 24
        hours = hours_after if hours_after - 24 < -hours_before else hours_before
        rows.append([y, mo, d, event, "%.4f" % hours])
    with open(os.path.join(HERE, "moon_marks.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["year", "month", "day", "event", "hours"])
        w.writerows(rows)


if __name__ == "__main__":
    main()
