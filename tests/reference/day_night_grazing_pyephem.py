#!/usr/bin/python3
"""Day & Night with a grazing Sun, from PyEphem (python3-ephem): sites and
dates where the Sun crosses its altitudes at a shallow slant, so a few
seconds of arc move its times by tens of seconds (Tromso in May and April,
Longyearbyen in February).

day_night_grazing.csv, one row per site and local date:
  rise, set: the Sun's centre at -0.8333 degrees (geometric, pressure 0,
    as seen from the site), the date's sunrise and the following sunset, in
    hours from the date's midnight;
  day_seconds: set less rise; change_seconds: less the day before's;
  civil_set, nautical_set: the first descent below -6 and -12 degrees from
    12 h of the date, hours from its midnight ("up" or "down" when there is
    none), as day_night_evenings_pyephem.py finds them.

Run: /usr/bin/python3 tests/reference/day_night_grazing_pyephem.py
(writes the file beside this script).
"""
import csv
import datetime
import os

import ephem

from day_night_evenings_pyephem import evening, sunrise_sunset

HERE = os.path.dirname(os.path.abspath(__file__))
SITES = [  # name, latitude, longitude east, offset (minutes), dates
    ("Tromso", 69.65, 18.95, 120, [(2027, 5, 17), (2027, 5, 12)]),
    ("Tromso", 69.65, 18.95, 60, [(2027, 4, 1)]),
    ("Longyearbyen", 78 + 13 / 60, 15 + 39 / 60, 60, [(2027, 2, 20), (2027, 2, 24)]),
]


def main():
    with open(os.path.join(HERE, "day_night_grazing.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["site", "lat", "lon_east", "offset", "year", "month", "day", "rise", "set", "day_seconds",
                    "change_seconds", "civil_set", "nautical_set"])
        for name, lat, lon, offset, dates in SITES:
            for date in dates:
                rise, set_ = sunrise_sunset(lat, lon, offset, date)
                before = datetime.date(*date) - datetime.timedelta(days=1)
                rise0, set0 = sunrise_sunset(lat, lon, offset, (before.year, before.month, before.day))
                length = (set_ - rise) * 3600.0
                w.writerow([name, "%.6f" % lat, "%.6f" % lon, offset, *date, "%.6f" % rise, "%.6f" % set_,
                            "%.1f" % length, "%.1f" % (length - (set0 - rise0) * 3600.0),
                            evening(lat, lon, offset, date, -6), evening(lat, lon, offset, date, -12)])


main()
