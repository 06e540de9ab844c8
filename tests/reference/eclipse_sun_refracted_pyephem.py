#!/usr/bin/python3
"""The Sun's altitude as an observer reads it at an eclipse's contacts, from
PyEphem (python3-ephem): Paris (48 51' N, 2 21' E) around sunset of the solar
eclipse of 12 August 2026, and Sydney around sunrise of 2 August 2027.

For moments at which the geometric altitude of the Sun's centre is a few
given values near the horizon (found by bisection with pressure 0), the
apparent altitude with PyEphem's refraction for 1010 mbar and 10 C.
Writes eclipse_sun_refracted.csv beside this script:
  site, lat, lon_east, year, month, day, ut_hours, geometric, refracted.
Run: /usr/bin/python3 tests/reference/eclipse_sun_refracted_pyephem.py
"""
import csv
import math
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = [  # site, latitude, longitude east, date, UT hours to search from (Sun going down / up)
    ("Paris", 48.8566, 2.3522, (2026, 8, 12), 17.0, -1),
    ("Sydney", -33.8688, 151.2093, (2027, 8, 1), 19.0, 1),
]
GEOMETRIC = [3.0, 1.0, 0.3, 0.0, -0.5, -0.8]


def altitude(lat, lon, when, pressure):
    o = ephem.Observer()
    o.lat, o.lon = str(lat), str(lon)
    o.elevation = 0
    o.pressure = pressure
    o.temp = 10.0
    o.date = when
    return math.degrees(ephem.Sun(o).alt)


def main():
    rows = []
    for site, lat, lon, (y, mo, d), start, sense in CASES:
        day = ephem.Date("%d/%d/%d" % (y, mo, d))
        for g in GEOMETRIC:
            # The Sun moves monotonically over these hours: bisect on the hour.
            lo, hi = start, start + 4.0
            for _ in range(60):
                mid = 0.5 * (lo + hi)
                a = altitude(lat, lon, day + mid * ephem.hour, 0)
                if (a - g) * sense < 0:
                    lo = mid
                else:
                    hi = mid
            t = 0.5 * (lo + hi)
            when = day + t * ephem.hour
            rows.append([site, "%.4f" % lat, "%.4f" % lon, y, mo, d, "%.6f" % t,
                         "%.4f" % altitude(lat, lon, when, 0), "%.4f" % altitude(lat, lon, when, 1010.0)])
    with open(os.path.join(HERE, "eclipse_sun_refracted.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["site", "lat", "lon_east", "year", "month", "day", "ut_hours", "geometric", "refracted"])
        w.writerows(rows)


if __name__ == "__main__":
    main()
