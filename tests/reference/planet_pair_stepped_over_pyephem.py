#!/usr/bin/python3
"""Mercury and Pluto in January 2016, from PyEphem (Debian's python3-ephem):
a least separation of 1.69 degrees on 01-23, then a bump of seconds of arc
and the meeting of 01-30, 0.51 degree. Each least of the separation of the
apparent geocentric places sampled every 6 h, narrowed by golden section to
a second; the rise between them.

    /usr/bin/python3 tests/reference/planet_pair_stepped_over_pyephem.py
"""
import math
import os
import sys

import ephem

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from planet_event_edges_pyephem import golden, separation, stamp  # noqa: E402

start, step = float(ephem.Date('2016/1/18')), 0.25
values = [separation(2, 9, start + k * step) for k in range(70)]
leasts = []
for k in range(1, len(values) - 1):
    if values[k] < values[k - 1] and values[k] <= values[k + 1]:
        at = golden(lambda x: separation(2, 9, x), start + (k - 1) * step, start + (k + 1) * step)
        leasts.append(at)
        print('least %s UT %.5f deg' % (stamp(at), separation(2, 9, at)))
if len(leasts) == 2:
    bump = max(separation(2, 9, leasts[0] + i / 96.0) for i in range(int((leasts[1] - leasts[0]) * 96)))
    print('rise between them %.1f arcsec' % ((bump - separation(2, 9, leasts[0])) * 3600))
