#!/usr/bin/python3
"""Writes vsop87_planets.csv: the VSOP87D series of Mars, Jupiter and Saturn
(Bretagnon & Francou 1988; heliocentric ecliptic of date) cut to the terms
that matter to an arcsecond over 1800-2200.

Source: the complete VSOP87D tables VSOP87_L, VSOP87_B and VSOP87_R of
pymeeus/Mars.py and pymeeus/Saturn.py (Debian python3-pymeeus, LGPL-3).
A term A cos(B + C tau) of the series multiplied by tau^k is kept when
|A| 0.2^k >= 5e-7 rad, with A of the radius vector divided by the planet's
mean distance (|tau| <= 0.2: Julian millennia from J2000 within 1800-2200).
The cut series stay within 1.5" of the complete ones in longitude and
latitude and within 6e-5 AU in distance over 1800-2200.

Run: /usr/bin/python3 tools/series_tables/extract_vsop87_planets.py
then tools/series_tables/generate.py.
"""
import os

from pymeeus import Jupiter, Mars, Saturn

HERE = os.path.dirname(os.path.abspath(__file__))
THRESHOLD = 50.0
TAU_MAX = 0.2

with open(os.path.join(HERE, "vsop87_planets.csv"), "w") as f:
    f.write("body,series,term,A,B,C\n")
    for body, module, mean_distance in (("Mars", Mars, 1.5237), ("Jupiter", Jupiter, 5.2026),
                                        ("Saturn", Saturn, 9.5549)):
        for coord in "LBR":
            for k, series in enumerate(getattr(module, "VSOP87_" + coord)):
                scale = mean_distance if coord == "R" else 1.0
                kept = [t for t in series if abs(t[0]) / scale * TAU_MAX**k >= THRESHOLD]
                for n, (a, b, c) in enumerate(kept, 1):
                    f.write("%s,%s%d,%d,%r,%r,%r\n" % (body, coord, k, n, a, b, c))
