#!/usr/bin/python3
"""Reference altitudes and azimuths of the compass chart, from PyEphem.

Writes compass_chart.csv beside this script (run with Debian's python3).
Site 48.1 N, 1.8 W, sea level, local time UT+1; 2024-03-10 at 21:00 local
time. Columns: body (sun, moon, star), k (hours after 21:00; the marks are
k = 0), altitude and azimuth in degrees (azimuth from north through east),
without refraction (pressure 0).

The Sun and the Moon: PyEphem's apparent geocentric right ascension and
declination turned to altitude and azimuth with the apparent local
sidereal time (the chart's marks are geocentric). The star: a fixed place
given for the equinox of the date (so no precession enters), altitude and
azimuth as PyEphem computes them.
"""
import csv
import math
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
STAR_RA_HOURS = 18.6156
STAR_DEC_DEG = 38.7837


def observer(ut):
    o = ephem.Observer()
    o.lat, o.lon, o.elevation = "48.1", "-1.8", 0
    o.pressure = 0
    o.date = ut
    return o


def altaz(lst, ra, dec, lat):
    h = lst - ra
    alt = math.asin(math.sin(lat) * math.sin(dec) + math.cos(lat) * math.cos(dec) * math.cos(h))
    az = math.atan2(-math.cos(dec) * math.sin(h), math.sin(dec) * math.cos(lat) - math.cos(dec) * math.sin(lat) * math.cos(h))
    return math.degrees(alt), math.degrees(az) % 360.0


def main():
    base = ephem.Date("2024/03/10 20:00:00")  # 21:00 local
    rows = []
    o = observer(base)
    for name, body in (("sun", ephem.Sun()), ("moon", ephem.Moon())):
        body.compute(o)
        rows.append((name, 0) + altaz(float(o.sidereal_time()), float(body.g_ra), float(body.g_dec), float(o.lat)))
    for k in (-2, 0, 5, 11, 22):
        o = observer(ephem.Date(base + k * ephem.hour))
        star = ephem.FixedBody()
        star._ra = math.radians(STAR_RA_HOURS * 15.0)
        star._dec = math.radians(STAR_DEC_DEG)
        star._epoch = o.date
        star.compute(o)
        rows.append(("star", k, math.degrees(float(star.alt)), math.degrees(float(star.az))))
    with open(os.path.join(HERE, "compass_chart.csv"), "w", newline="") as f:
        f.write("# PyEphem %s: tests/reference/compass_chart_pyephem.py\n" % ephem.__version__)
        w = csv.writer(f)
        w.writerow(["body", "k", "altitude", "azimuth"])
        for r in rows:
            w.writerow([r[0], r[1], "%.5f" % r[2], "%.5f" % r[3]])


if __name__ == "__main__":
    main()
