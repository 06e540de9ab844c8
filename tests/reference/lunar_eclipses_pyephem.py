#!/usr/bin/python3
"""Lunar eclipses of the full moons 1990-2040 from PyEphem, for lunar_phases_test.

Run by hand with Debian's python:  /usr/bin/python3 tests/reference/lunar_eclipses_pyephem.py
Writes tests/ephemeris/data/lunar_eclipses.csv.

For every full moon: the instant of greatest eclipse (least geocentric distance
of the Moon's centre from the antisolar point, by golden-section search), the
penumbral and umbral magnitudes there, and the seven contacts (P1, U1, U2, U3,
U4, P4 by bisection; -1 for a phase that does not occur). The shadow follows
Danjon's rule, as NASA's Five Millennium Canon of Lunar Eclipses (Espenak and
Meeus, 2009) does: radii 1.01 Pm + Ps +- Ss (Pm, Ps the Moon's and the Sun's
equatorial horizontal parallaxes, Ss the Sun's semidiameter). Instants are JD
in UT, as PyEphem counts it.
"""
import csv
import math
import os

import ephem

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'ephemeris', 'data')
DUBLIN = 2415020.0  # ephem.Date(0) as a Julian date
EARTH_RADIUS_KM = 6378.137
AU_KM = 149597870.7
GOLDEN = (math.sqrt(5.0) - 1.0) / 2.0


def geometry(t):
    """Separation of the Moon from the shadow axis, penumbral and umbral radii
    and the Moon's semidiameter, all in radians, at ephem date t."""
    moon, sun = ephem.Moon(t), ephem.Sun(t)
    sep = float(ephem.separation((moon.g_ra, moon.g_dec), (sun.g_ra + math.pi, -sun.g_dec)))
    pm = math.asin(EARTH_RADIUS_KM / (moon.earth_distance * AU_KM))
    ps = math.asin(EARTH_RADIUS_KM / (sun.earth_distance * AU_KM))
    ss = float(sun.radius)
    return sep, 1.01 * pm + ps + ss, 1.01 * pm + ps - ss, float(moon.radius)


def greatest(full_moon):
    lo, hi = full_moon - 0.25, full_moon + 0.25
    a, b = hi - GOLDEN * (hi - lo), lo + GOLDEN * (hi - lo)
    fa, fb = geometry(a)[0], geometry(b)[0]
    while hi - lo > 1e-6:  # 0.09 s
        if fa < fb:
            hi, b, fb = b, a, fa
            a = hi - GOLDEN * (hi - lo)
            fa = geometry(a)[0]
        else:
            lo, a, fa = a, b, fb
            b = lo + GOLDEN * (hi - lo)
            fb = geometry(b)[0]
    return (lo + hi) / 2.0


def contact(t_in, t_out, margin):
    """Instant between t_in (margin(t) < 0) and t_out (> 0) where margin is 0."""
    while abs(t_out - t_in) > 1e-6:
        mid = (t_in + t_out) / 2.0
        if margin(mid) < 0.0:
            t_in = mid
        else:
            t_out = mid
    return (t_in + t_out) / 2.0


def main():
    rows = []
    t = ephem.Date((1990, 1, 1))
    end = ephem.Date((2041, 1, 1))
    while True:
        t = ephem.next_full_moon(t)
        if t >= end:
            break
        jd_full = float(t) + DUBLIN
        k = round((jd_full - 2451550.09766) / 29.530588861 - 0.5)
        g = greatest(float(t))
        sep, rp, ru, sm = geometry(g)
        pen_mag = (rp + sm - sep) / (2.0 * sm)
        umb_mag = (ru + sm - sep) / (2.0 * sm)
        contacts = []
        # P1/P4: outer edge of the penumbra; U1/U4 of the umbra; U2/U3 inner edge of the umbra.
        for which, occurs in ((lambda s, r, u, m: s - (r + m), pen_mag > 0),
                              (lambda s, r, u, m: s - (u + m), umb_mag > 0),
                              (lambda s, r, u, m: s - (u - m), umb_mag > 1)):
            if not occurs:
                contacts.append((-1.0, -1.0))
                continue
            margin = lambda x, f=which: f(*geometry(x))
            contacts.append((contact(g, g - 0.3, margin) + DUBLIN, contact(g, g + 0.3, margin) + DUBLIN))
        (p1, p4), (u1, u4), (u2, u3) = contacts
        rows.append((k, g + DUBLIN, pen_mag, umb_mag, p1, u1, u2, u3, u4, p4))
        t = ephem.Date(t + 1)
    with open(os.path.join(OUT, 'lunar_eclipses.csv'), 'w', newline='') as f:
        f.write('# Full moons 1990-2040 from PyEphem with the shadow of Danjon\'s rule (the rule of\n'
                '# NASA\'s Five Millennium Canon): lunation k (0: the full moon of 2000 January 21),\n'
                '# greatest eclipse (JD UT), penumbral and umbral magnitudes there, contacts (JD UT,\n'
                '# -1 for a phase that does not occur). Made by tests/reference/lunar_eclipses_pyephem.py.\n')
        w = csv.writer(f, lineterminator='\n')
        w.writerow(['k', 'greatest', 'pen_mag', 'umb_mag', 'p1', 'u1', 'u2', 'u3', 'u4', 'p4'])
        for r in rows:
            w.writerow([r[0]] + ['%.6f' % r[1], '%.4f' % r[2], '%.4f' % r[3]] +
                       ['%.6f' % v if v > 0 else '-1' for v in r[4:]])


main()
