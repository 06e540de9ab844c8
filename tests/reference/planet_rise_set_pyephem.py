#!/usr/bin/python3
"""Rise, transit and set of the five bright planets on 15 December 2026 (the
site's date) at four sites, from PyEphem (python3-ephem): the centre 34'
below the horizon (refraction; no pressure model, pressure 0), at sea level.

planet_rise_set.csv: site, lat, lon_east, offset (minutes east), body (the
program's number: 2 Mercury .. 6 Saturn), rise, transit, set (hours of the
site's clock from its midnight; empty when the event does not fall on the
date).

Run: /usr/bin/python3 tests/reference/planet_rise_set_pyephem.py
(writes the file beside this script).
"""
import csv
import datetime
import os

import ephem

SITES = [
    ("Paris", 48 + 51 / 60, 2 + 21 / 60, 60),
    ("New York", 40 + 43 / 60, -74.0, -300),
    ("Sydney", -(33 + 52 / 60), 151 + 13 / 60, 600),
    ("Reykjavik", 64 + 8 / 60, -(21 + 56 / 60), 0),
]
BODIES = [(2, ephem.Mercury), (3, ephem.Venus), (4, ephem.Mars), (5, ephem.Jupiter), (6, ephem.Saturn)]
DATE = datetime.datetime(2026, 12, 15)


def local_hours(when, start, offset):
    t = ephem.Date(when).datetime() + datetime.timedelta(minutes=offset)
    h = (t - (start + datetime.timedelta(minutes=offset))).total_seconds() / 3600.0
    return "%.5f" % h if 0.0 <= h < 24.0 else ""


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "planet_rise_set.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["site", "lat", "lon_east", "offset", "body", "rise", "transit", "set"])
        for site, lat, lon, offset in SITES:
            obs = ephem.Observer()
            obs.lat, obs.lon = str(lat), str(lon)
            obs.elevation = 0
            obs.pressure = 0
            obs.horizon = "-0:34"
            start = DATE - datetime.timedelta(minutes=offset)  # the local midnight, UT
            for number, body in BODIES:
                row = [site, "%.6f" % lat, "%.6f" % lon, offset, number]
                for event in ("rise", "transit", "set"):
                    obs.date = ephem.Date(start)
                    b = body()
                    try:
                        if event == "rise":
                            t = obs.next_rising(b, use_center=True)
                        elif event == "set":
                            t = obs.next_setting(b, use_center=True)
                        else:
                            t = obs.next_transit(b)
                        row.append(local_hours(t, start, offset))
                    except (ephem.AlwaysUpError, ephem.NeverUpError):
                        row.append("")
                w.writerow(row)


main()
