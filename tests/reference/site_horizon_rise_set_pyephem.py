#!/usr/bin/python3
"""Rise, transit and set of the Sun, the Moon and the planets for a site's
horizon, from PyEphem (python3-ephem): the astronomical horizon raised by a
horizon altitude and, for the planets only, lowered by the dip of the site's
elevation, d = acos(R / (R + h)) with R = 6378140 m; no refraction model
(pressure 0), each body's own standard below that horizon: the Sun's centre
50' (refraction and the half disc), a planet's centre 34', the Moon's upper
limb 34' (topocentric, so its parallax and its half disc count).

site_horizon_rise_set.csv, one row per site, date, horizon altitude and body
(0 Sun, 1 Moon, 2 Mercury ... 9 Pluto): the rise, transit and set in hours
from the date's local midnight, "up" or "down" for a body that stays above or
below that horizon all the date, "none" for a rise or set the date does not
hold; the transit is the upper culmination of the date.

Run: /usr/bin/python3 tests/reference/site_horizon_rise_set_pyephem.py
(writes the file beside this script).
"""
import csv
import datetime
import math
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
BODIES = [ephem.Sun, ephem.Moon, ephem.Mercury, ephem.Venus, ephem.Mars, ephem.Jupiter, ephem.Saturn,
          ephem.Uranus, ephem.Neptune, ephem.Pluto]
CASES = [  # site, latitude, longitude east, GMT offset (minutes), elevation (m), date, horizon altitude (deg)
    ("Denver", 39.7392, -104.9903, -420, 1609, (2027, 3, 10), 0),
    ("Denver", 39.7392, -104.9903, -420, 1609, (2027, 3, 10), 5),
    ("Reykjavik", 64 + 8 / 60, -(21 + 56 / 60), 0, 20, (2027, 6, 21), 0),
    ("Paris", 48.85, 2.35, 60, 35, (2026, 12, 15), 0),
    ("Tromso", 69.6496, 18.9560, 60, 0, (2026, 12, 20), 0),
]


def dip_degrees(elevation):
    return math.degrees(math.acos(6378140.0 / (6378140.0 + elevation))) if elevation > 0 else 0.0


def hours(t, start):
    return (float(t) - float(start)) * 24.0


def events(body_class, lat, lon, offset, elevation, date, horizon):
    index = BODIES.index(body_class)
    below = 50 / 60 if index == 0 else 34 / 60
    o = ephem.Observer()
    o.lat, o.lon, o.elevation = str(lat), str(lon), 0
    o.pressure = 0
    dip = dip_degrees(elevation) if index >= 2 else 0.0
    o.horizon = str(horizon - dip - below)
    start = ephem.Date(datetime.datetime(*date) - datetime.timedelta(minutes=offset))
    body = body_class()
    center = index != 1
    out = []
    for find in (o.next_rising, o.next_transit, o.next_setting):
        o.date = start
        try:
            t = find(body) if find == o.next_transit else find(body, use_center=center)
        except ephem.AlwaysUpError:
            return ["up", transit_of(o, body, start), "up"]
        except ephem.NeverUpError:
            return ["down", transit_of(o, body, start), "down"]
        h = hours(t, start)
        out.append("%.4f" % h if h < 24.0 else "none")
    return out


def transit_of(o, body, start):
    o.date = start
    h = hours(o.next_transit(body), start)
    return "%.4f" % h if h < 24.0 else "none"


def main():
    with open(os.path.join(HERE, "site_horizon_rise_set.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["site", "lat", "lon_east", "offset", "elevation", "year", "month", "day", "horizon", "body",
                    "rise", "transit", "set"])
        for site, lat, lon, offset, elevation, date, horizon in CASES:
            for i, body in enumerate(BODIES):
                w.writerow([site, "%.4f" % lat, "%.4f" % lon, offset, elevation, *date, horizon, i,
                            *events(body, lat, lon, offset, elevation, date, horizon)])


main()
