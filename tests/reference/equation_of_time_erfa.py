#!/usr/bin/python3
"""The equation of time from ERFA (python3-erfa, the Python face of
liberfa): the Greenwich hour angle of the apparent Sun, ERFA's apparent
sidereal time (eraGst06a) less the Sun's apparent right ascension (the
Earth's place from eraEpv00, light deflection left out, aberration by eraAb,
precession and nutation by eraPnm06a), less the mean Sun's, (UT - 12 h) x 15
degrees; in seconds of time. UT is taken for UT1; Delta T comes from the
polynomials of Espenak and Meeus (the result moves by 0.003 s per second of
Delta T).

equation_of_time_erfa.csv: site, offset (minutes east), year, month, day,
hour, minute (the site's clock), eot_seconds.

Run: /usr/bin/python3 tests/reference/equation_of_time_erfa.py
(writes the file beside this script).
"""
import csv
import datetime
import math
import os

import erfa
import numpy

CASES = [
    ("Paris", 60, (2026, 12, 15, 21, 30)),
    ("Sydney", 600, (2027, 1, 10, 0, 30)),
    ("Paris", 60, (1900, 1, 1, 12, 0)),
    ("Greenwich", 0, (1900, 7, 26, 12, 0)),
    ("New York", -300, (1925, 11, 3, 9, 0)),
    ("Delhi", 330, (1950, 2, 11, 18, 45)),
    ("Greenwich", 0, (2000, 1, 1, 12, 0)),
    ("Santiago", -240, (2024, 4, 15, 22, 10)),
    ("Reykjavik", 0, (2027, 6, 21, 23, 30)),
    ("Tonga", 780, (2027, 9, 1, 0, 20)),
    ("Luxor", 120, (2062, 5, 14, 6, 0)),
    ("St. John's", -210, (2099, 12, 31, 23, 59)),
]


def delta_t(year):
    """Espenak and Meeus, seconds, for 1900 to 2150."""
    if year < 1920:
        t = year - 1900
        return -2.79 + 1.494119 * t - 0.0598939 * t ** 2 + 0.0061966 * t ** 3 - 0.000197 * t ** 4
    if year < 1941:
        t = year - 1920
        return 21.20 + 0.84493 * t - 0.076100 * t ** 2 + 0.0020936 * t ** 3
    if year < 1961:
        t = year - 1950
        return 29.07 + 0.407 * t - t ** 2 / 233 + t ** 3 / 2547
    if year < 1986:
        t = year - 1975
        return 45.45 + 1.067 * t - t ** 2 / 260 - t ** 3 / 718
    if year < 2005:
        t = year - 2000
        return 63.86 + 0.3345 * t - 0.060374 * t ** 2 + 0.0017275 * t ** 3 + 0.000651814 * t ** 4
    if year < 2050:
        t = year - 2000
        return 62.92 + 0.32217 * t + 0.005589 * t ** 2
    return -20 + 32 * ((year - 1820) / 100) ** 2 - 0.5628 * (2150 - year)


def eot_seconds(ut):
    frac = (ut.hour + ut.minute / 60.0) / 24.0
    d1, d2 = erfa.cal2jd(ut.year, ut.month, ut.day)
    d2 = d2 + frac
    t2 = d2 + delta_t(ut.year + (ut.month - 0.5) / 12) / 86400.0
    pvh, pvb = erfa.epv00(d1, t2)
    sun = -numpy.array(pvh[0])
    distance = math.sqrt((sun ** 2).sum())
    velocity = numpy.array(pvb[1]) * (erfa.DAU / erfa.DAYSEC) / erfa.CMPS
    apparent = erfa.ab(sun / distance, velocity, distance, math.sqrt(1 - (velocity ** 2).sum()))
    ra, _ = erfa.c2s(erfa.rxp(erfa.pnm06a(d1, t2), apparent))
    hour_angle = erfa.gst06a(d1, d2, d1, t2) - ra
    mean = (frac * 24.0 - 12.0) * 15.0 * math.pi / 180.0
    return math.degrees(math.remainder(hour_angle - mean, 2 * math.pi)) * 240.0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "equation_of_time_erfa.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["site", "offset", "year", "month", "day", "hour", "minute", "eot_seconds"])
        for site, offset, (y, mo, d, h, mi) in CASES:
            ut = datetime.datetime(y, mo, d, h, mi) - datetime.timedelta(minutes=offset)
            w.writerow([site, offset, y, mo, d, h, mi, "%.2f" % eot_seconds(ut)])


main()
