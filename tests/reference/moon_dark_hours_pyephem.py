#!/usr/bin/python3
"""The Moon assistant's DarkHours nights from PyEphem (python3-ephem): for
each date, the night from 12:00 local of the date to 12:00 of the next, the
stretches in which the Sun's centre is below -18 degrees and the Moon's
upper limb below the horizon with 34' of refraction (topocentric, no
atmosphere model: pressure 0), and of those the longest.

Sites: Reykjavik in spring and autumn (dusk after midnight), Tromso in
winter (the Moon up all night), Paris in January.

moon_dark_hours.csv: site, lat, lon_east (degrees), offset (minutes east),
year, month, day, course ("none": no astronomical night, "moon": the Moon up
all of it, "dark"), start, end (hours from the date's midnight, 12 to 36, of
the longest stretch), astro (minutes of astronomical night in the window).

Run: /usr/bin/python3 tests/reference/moon_dark_hours_pyephem.py
(writes the file beside this script).
"""
import csv
import datetime
import math
import os

import ephem

SITES = [
    ("Reykjavik", "64:08", "-21:56", 0, [(2027, 3, 26, 18), (2027, 9, 1, 14), (2027, 6, 20, 2)]),
    ("Tromso", "69:39", "18:57", 60, [(2026, 12, 19, 9), (2027, 1, 15, 10)]),
    ("Paris", "48:51", "2:21", 60, [(2027, 1, 1, 20)]),
]

STEP = 2.0 / 1440  # days between samples


def night(observer, t0):
    sun, moon = ephem.Sun(), ephem.Moon()

    def state(t):
        observer.date = t
        sun.compute(observer)
        moon.compute(observer)
        sun_dark = math.degrees(sun.alt) < -18
        moon_down = math.degrees(moon.alt + moon.radius) < -34 / 60
        return sun_dark, sun_dark and moon_down

    def edge(a, b, which, sa):
        # bisect to a second between samples a and b where state[which] changes
        while b - a > 0.5 / 86400:
            mid = (a + b) / 2
            if state(mid)[which] == sa:
                a = mid
            else:
                b = mid
        return (a + b) / 2

    n = int(round(1.0 / STEP))
    samples = [state(t0 + k * STEP) for k in range(n + 1)]
    astro = sum(s[0] for s in samples[:-1]) * STEP * 1440
    spans, start = [], None
    for k in range(n + 1):
        dark = samples[k][1]
        if k == 0:
            start = t0 if dark else None
            continue
        if dark != samples[k - 1][1]:
            t = edge(t0 + (k - 1) * STEP, t0 + k * STEP, 1, samples[k - 1][1])
            if dark:
                start = t
            else:
                spans.append((start, t))
                start = None
    if start is not None:
        spans.append((start, t0 + 1.0))
    return astro, spans


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "moon_dark_hours.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["site", "lat", "lon_east", "offset", "year", "month", "day", "course", "start", "end", "astro"])
        for site, lat, lon, offset, runs in SITES:
            o = ephem.Observer()
            o.lat, o.lon, o.elevation, o.pressure = lat, lon, 0, 0
            for year, month, day, count in runs:
                for k in range(count):
                    date = datetime.date(year, month, day) + datetime.timedelta(days=k)
                    midnight = ephem.Date(datetime.datetime(date.year, date.month, date.day)
                                          - datetime.timedelta(minutes=offset))
                    astro, spans = night(o, ephem.Date(midnight + 0.5))
                    if astro == 0:
                        course, start, end = "none", "", ""
                    elif not spans:
                        course, start, end = "moon", "", ""
                    else:
                        a, b = max(spans, key=lambda s: s[1] - s[0])
                        course = "dark"
                        start, end = "%.4f" % ((a - midnight) * 24), "%.4f" % ((b - midnight) * 24)
                    w.writerow([site, "%.4f" % math.degrees(ephem.degrees(lat)),
                                "%.4f" % math.degrees(ephem.degrees(lon)), offset,
                                date.year, date.month, date.day, course, start, end, "%d" % round(astro)])


main()
