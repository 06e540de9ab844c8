#!/usr/bin/python3
"""Days on which the Moon rises twice or sets twice, from PyEphem (Debian's
python3-ephem), at Alert, Longyearbyen, McMurdo and Tromso in 2026 and 2027.

At high latitudes the time between two moonsets (or moonrises) can be
shorter than a day: the Moon sets just after midnight, rises, and sets again
before the next midnight (Alert, 2027-06-11: 00:12 and 21:56).

The Moon's topocentric centre (pressure 0, no refraction) with its upper limb
at -34' (PyEphem's semi-diameter), as moon_grazes_pyephem.py takes it; each
local day (the site's offset, minutes) scanned every 5 minutes and each change
of side bisected to a tenth of a second.

    /usr/bin/python3 tests/reference/moon_two_crossings_pyephem.py

writes moon_two_crossings.csv beside this script: the site, its latitude,
east longitude and offset, the date, the way that happens twice ("rise" or
"set"), its two times (first, second) and the time of the other way between
them (hours from the local midnight), and tol_minutes: a minute and a half,
or the time the Moon takes at the slowest of the three to move 0.2' against
its limit (the program's Moon stands within about 6" of PyEphem's), whichever
is longer.
"""
import csv
import datetime
import math
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
SITES = [('Alert', 82.5018, -62.3481, -300), ('Longyearbyen', 78.2232, 15.6267, 60),
         ('McMurdo', -77.85, 166.6667, 780), ('Tromso', 69.6492, 18.9553, 60)]
FIRST, LAST = datetime.date(2026, 1, 1), datetime.date(2027, 12, 31)


def days(name, lat, lon, offset):
    o = ephem.Observer()
    o.lat, o.lon, o.elevation, o.pressure = str(lat), str(lon), 0, 0
    moon = ephem.Moon()

    def above(t):
        """Arcminutes of the upper limb above -34' at moment t."""
        o.date = t
        moon.compute(o)
        return (math.degrees(moon.alt) + math.degrees(moon.radius)) * 60 + 34

    day = FIRST
    while day <= LAST:
        t0 = ephem.Date(day.strftime('%Y/%m/%d')) - offset / 1440.0
        step = 5 / 1440.0
        crossings = []
        t, f = t0, above(t0)
        while t < t0 + 1 - 1e-9:
            t2 = min(t + step, t0 + 1)
            g = above(t2)
            if (f < 0) != (g < 0):
                lo, hi, flo = t, t2, f
                while hi - lo > 0.1 / 86400:
                    mid = 0.5 * (lo + hi)
                    if (above(mid) < 0) == (flo < 0):
                        lo = mid
                    else:
                        hi = mid
                at = 0.5 * (lo + hi)
                rate = abs(above(at + 30 / 86400.0) - above(at - 30 / 86400.0))  # arcminutes a minute
                crossings.append(('rise' if g > 0 else 'set', (at - t0) * 24, 0.2 / max(rate, 1e-6)))
            t, f = t2, g
        ways = [c[0] for c in crossings]
        for way in ('rise', 'set'):
            if ways.count(way) == 2 and len(crossings) == 3:
                tol = max(1.5, max(c[2] for c in crossings))
                yield (name, lat, lon, offset, day, way, crossings[0][1], crossings[2][1], crossings[1][1], tol)
        day += datetime.timedelta(days=1)


def main():
    with open(os.path.join(HERE, 'moon_two_crossings.csv'), 'w', newline='') as f:
        f.write('# PyEphem %s: days the Moon rises or sets twice (moon_two_crossings_pyephem.py)\n'
                % ephem.__version__)
        w = csv.writer(f, lineterminator='\n')
        w.writerow(['site', 'lat', 'lon_east', 'offset', 'year', 'month', 'day', 'twice', 'first', 'second', 'other',
                    'tol_minutes'])
        for site in SITES:
            for name, lat, lon, offset, day, way, first, second, other, tol in days(*site):
                w.writerow([name, lat, lon, offset, day.year, day.month, day.day, way, '%.4f' % first,
                            '%.4f' % second, '%.4f' % other, '%.1f' % tol])


if __name__ == '__main__':
    main()
