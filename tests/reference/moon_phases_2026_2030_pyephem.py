#!/usr/bin/python3
"""Every full and new moon of 2026-2030 from PyEphem, for the Moon calendar's
marks and the Events list's moon rows.

Run by hand with Debian's python:  /usr/bin/python3 tests/reference/moon_phases_2026_2030_pyephem.py
Writes tests/reference/moon_phases_2026_2030.csv: kind (full, new) and the
instant in UT to the second (PyEphem counts UT as its own time).
"""
import os

import ephem

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'moon_phases_2026_2030.csv')


def phases(step, kind):
    rows = []
    t = ephem.Date('2025/12/20')
    while True:
        t = step(t)
        if t >= ephem.Date('2031/01/10'):
            return rows
        rows.append((ephem.Date(t + 0.5 * ephem.second), kind))


rows = phases(ephem.next_full_moon, 'full') + phases(ephem.next_new_moon, 'new')
rows.sort()
with open(OUT, 'w') as f:
    f.write('# PyEphem %s: full and new moons from 2025-12-20 to 2031-01-10, UT to the second '
            '(see moon_phases_2026_2030_pyephem.py)\n' % ephem.__version__)
    f.write('kind,ut\n')
    for t, kind in rows:
        y, mo, d, h, mi, s = t.tuple()
        f.write('%s,%04d-%02d-%02d %02d:%02d:%02d\n' % (kind, y, mo, d, h, mi, int(s)))
