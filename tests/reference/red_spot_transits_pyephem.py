#!/usr/bin/python3
"""The first three transits of Jupiter's Great Red Spot (System II longitude
104 degrees) after a local midnight, from PyEphem's System II central
meridian (cmlII, Meeus's low-accuracy method with the light time), for a few
dates at sites of GMT 0, +10 h and -5 h.

    /usr/bin/python3 tests/reference/red_spot_transits_pyephem.py

writes red_spot_transits.csv beside this script: the local date, the
offset (minutes), and the three transits in hours from the local midnight
(the third often past 24: the next morning's).
"""
import math
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
LONGITUDE = 104.0
DATES = ['2024/1/1', '2024/1/2', '2026/3/10', '2031/7/15']
OFFSETS = [0, 600, -300]


def past(t):
    """Degrees the spot stands past the central meridian, in [-180, 180)."""
    cm = math.degrees(float(ephem.Jupiter(ephem.Date(t)).cmlII))
    return (cm - LONGITUDE + 180.0) % 360.0 - 180.0


def transits(midnight):
    out = []
    step = 10 / 1440.0
    t, f = midnight, past(midnight)
    while len(out) < 3:
        g = past(t + step)
        if f < 0 <= g:
            lo, hi = t, t + step
            while hi - lo > 0.5 / 86400:
                mid = 0.5 * (lo + hi)
                if past(mid) < 0:
                    lo = mid
                else:
                    hi = mid
            out.append((0.5 * (lo + hi) - midnight) * 24)
        t, f = t + step, g
    return out


def main():
    with open(os.path.join(HERE, 'red_spot_transits.csv'), 'w') as f:
        f.write('# PyEphem %s: Red Spot transits at System II %.1f after a local midnight '
                '(red_spot_transits_pyephem.py)\n' % (ephem.__version__, LONGITUDE))
        f.write('date,offset,first,second,third\n')
        for date in DATES:
            for offset in OFFSETS:
                midnight = ephem.Date(date) - offset / 1440.0
                first, second, third = transits(midnight)
                y, m, d = ephem.Date(date).triple()
                f.write('%04d-%02d-%02d,%d,%.4f,%.4f,%.4f\n' % (y, m, int(d), offset, first, second, third))


if __name__ == '__main__':
    main()
