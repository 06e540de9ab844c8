#!/usr/bin/python3
"""Astrometric J2000 places of the planet assistant's Sky View points.

Prints C++ table rows {body, year, month, day, RA hours, Dec degrees} for
the start markers of Mercury to Neptune on 2025-11-03 and for the last
point of the 30-day paths of Jupiter to Pluto, 300 days later
(2026-08-30), all at 00:00 UT. Run with Debian's python3 (python3-ephem);
the rows are pasted into tests/assistants/planet_sky_view_test.cpp.

The view's places are single-precision Keplerian ellipses without light
time: the test allows 0.3 degree (Saturn's elements are the worst).
"""
import ephem

BODIES = {2: ephem.Mercury, 3: ephem.Venus, 4: ephem.Mars, 5: ephem.Jupiter, 6: ephem.Saturn,
          7: ephem.Uranus, 8: ephem.Neptune, 9: ephem.Pluto}


def row(body, date):
    p = BODIES[body]()
    p.compute(ephem.Date(date))
    y, m, d = date.split('/')
    print("    {%d, %s, %s, %s, %.4f, %.4f}," % (body, y, int(m), int(d), float(p.a_ra) * 12 / ephem.pi,
                                                 float(p.a_dec) * 180 / ephem.pi))


for b in range(2, 9):
    row(b, "2025/11/03")
for b in range(5, 10):
    row(b, "2026/08/30")
