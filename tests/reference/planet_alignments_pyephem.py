#!/usr/bin/python3
"""Oppositions of Mars, Jupiter and Saturn and inferior conjunctions of
Mercury and Venus, 2000-2030, from PyEphem.

Writes planet_alignments.csv beside this script: for each event the body
(2 Mercury, 3 Venus, 4 Mars, 5 Jupiter, 6 Saturn) and the instant (UT) at
which the planet's heliocentric ecliptic longitude equals the Earth's, found
by a daily scan for a sign change of their difference and bisection to a
second. The Earth's heliocentric longitude is the Sun's geocentric one plus
180 degrees, both of date. Run with Debian's python3 (python3-ephem).

The planet assistant samples once a day and dates an event by the day of the
smallest angle, so its dates agree with these instants within one day.
"""
import math
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
BODIES = {2: ephem.Mercury, 3: ephem.Venus, 4: ephem.Mars, 5: ephem.Jupiter, 6: ephem.Saturn}


def difference(body, t):
    """Planet minus Earth heliocentric longitude, radians in (-pi, pi]."""
    planet = body()
    planet.compute(ephem.Date(t), epoch=ephem.Date(t))
    sun = ephem.Sun()
    sun.compute(ephem.Date(t), epoch=ephem.Date(t))
    earth = float(ephem.Ecliptic(sun, epoch=ephem.Date(t)).lon) + math.pi
    d = float(planet.hlon) - earth
    return math.atan2(math.sin(d), math.cos(d))


def main():
    start = ephem.Date("2000/1/1")
    end = ephem.Date("2031/1/1")
    rows = []
    for code, body in BODIES.items():
        t = float(start)
        prev = difference(body, t)
        while t < float(end):
            nxt = difference(body, t + 1)
            # A crossing of 0 (not of the +-pi seam, the superior side).
            if prev <= 0 < nxt or prev >= 0 > nxt:
                if abs(prev) < 1 and abs(nxt) < 1:
                    lo, hi = t, t + 1
                    flo = prev
                    while hi - lo > 1.0 / 86400:
                        mid = 0.5 * (lo + hi)
                        fm = difference(body, mid)
                        if (fm <= 0) == (flo <= 0):
                            lo, flo = mid, fm
                        else:
                            hi = mid
                    when = ephem.Date(0.5 * (lo + hi))
                    y, mo, d, h, mi, s = when.tuple()
                    rows.append((when, code, y, mo, d, h, mi))
            prev = nxt
            t += 1
    rows.sort()
    with open(os.path.join(HERE, "planet_alignments.csv"), "w") as f:
        f.write("# Heliocentric alignments with the Earth, 2000-2030, UT (planet_alignments_pyephem.py)\n")
        f.write("# Tolerance in the test: the event's day within 1 day of the instant.\n")
        f.write("body,year,month,day,hour,minute\n")
        for _, code, y, mo, d, h, mi in rows:
            f.write("%d,%d,%d,%d,%d,%d\n" % (code, y, mo, d, h, mi))


if __name__ == "__main__":
    main()
