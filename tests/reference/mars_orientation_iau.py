#!/usr/bin/python3
"""Mars's central meridian (west longitude), De and P from the IAU 2009
rotation model (Archinal et al. 2011) and PyEphem's astrometric place, for
the table in tests/assistants/mars_ephemeris_test.cpp.

alpha0 = 317.68143 - 0.1061 T, delta0 = 52.88650 - 0.0609 T,
W = 176.630 + 350.89198226 d (d in TT days from J2000, at emission time).
The sub-Earth point is the Mars-to-Earth direction in the body frame."""
import math

import ephem
import numpy as np

# Delta T in seconds at the dates (IERS values; 2035 extrapolated).
CASES = [((2003, 8, 27, 9, 51), 64.5), ((2010, 1, 29, 20, 0), 66.1), ((2018, 7, 31, 12, 0), 69.0),
         ((2020, 10, 6, 0, 0), 69.4), ((2025, 1, 16, 3, 0), 69.2), ((2035, 9, 15, 0, 0), 72.0)]


def rz(a):
    c, s = math.cos(a), math.sin(a)
    return np.array([[c, s, 0], [-s, c, 0], [0, 0, 1]])


def rx(a):
    c, s = math.cos(a), math.sin(a)
    return np.array([[1, 0, 0], [0, c, s], [0, -s, c]])


def orientation(when, delta_t):
    date = ephem.Date(when)
    mars = ephem.Mars(date)
    ra, dec, dist = float(mars.a_ra), float(mars.a_dec), mars.earth_distance
    d = float(date) + 2415020.0 + delta_t / 86400.0 - dist * 0.0057755183 - 2451545.0
    t = d / 36525.0
    a0 = math.radians(317.68143 - 0.1061 * t)
    d0 = math.radians(52.88650 - 0.0609 * t)
    w = math.radians((176.630 + 350.89198226 * d) % 360.0)
    to_earth = -np.array([math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec)])
    b = rz(w) @ rx(math.pi / 2 - d0) @ rz(math.pi / 2 + a0) @ to_earth
    cm = (-math.degrees(math.atan2(b[1], b[0]))) % 360.0
    de = math.degrees(math.asin(b[2]))
    p = math.degrees(math.atan2(math.cos(d0) * math.sin(a0 - ra),
                                math.sin(d0) * math.cos(dec) - math.cos(d0) * math.sin(dec) * math.cos(a0 - ra))) % 360.0
    return cm, de, p


for when, delta_t in CASES:
    cm, de, p = orientation(when, delta_t)
    print("{%d, %d, %d, %d, %d, %.3f, %.3f, %.3f}," % (*when, cm, de, p))
