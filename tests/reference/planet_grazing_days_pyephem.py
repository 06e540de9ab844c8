#!/usr/bin/python3
"""Planets near their circumpolar limit at Ny-Alesund, from PyEphem: the local
days around each stretch below or above the rising limit shorter than three
hours, with every crossing the local date holds.

Run by hand with Debian's python:  /usr/bin/python3 tests/reference/planet_grazing_days_pyephem.py
Writes tests/reference/planet_grazing_days.csv.

The limit: the centre's topocentric altitude -34' without refraction
(pressure 0). Stretches are found on the altitude every 5 minutes over
2026-2028; each local day (at GMT 0, +1 and +2) holding one of their
crossings is then sampled every 30 s, each change of side bisected to 0.1 s.
Days with a crossing within 6 minutes of a midnight are left out (which
date holds it is then a matter of seconds).
"""
import math
import os

import ephem

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'planet_grazing_days.csv')
LAT, LON = 78.0 + 55.0 / 60, 11.0 + 56.0 / 60
LIMIT = math.radians(-34.0 / 60)
OFFSETS = (0, 60, 120)


def observer():
    obs = ephem.Observer()
    obs.lat = str(LAT)
    obs.lon = str(LON)
    obs.pressure = 0
    obs.elevation = 0
    return obs


def above(obs, body, t):
    obs.date = t
    body.compute(obs)
    return float(body.alt) - LIMIT


def crossings(body, start, end, step):
    obs = observer()
    out = []
    prev_t, prev = start, above(obs, body, start)
    n = int(round((end - start) / step))
    for i in range(1, n + 1):
        t = start + i * step
        a = above(obs, body, t)
        if (prev < 0) != (a < 0):
            lo, hi = prev_t, t
            while (hi - lo) * 86400 > 0.1:
                mid = 0.5 * (lo + hi)
                if (above(obs, body, mid) < 0) == (prev < 0):
                    lo = mid
                else:
                    hi = mid
            out.append((0.5 * (lo + hi), a > 0))
        prev_t, prev = t, a
    return out


def main():
    rows = []
    for name in ('Mercury', 'Venus', 'Mars'):
        body = getattr(ephem, name)()
        found = crossings(body, float(ephem.Date('2026/1/1')), float(ephem.Date('2029/1/1')), 5.0 / 1440)
        days = set()
        for (t1, _), (t2, _) in zip(found, found[1:]):
            if t2 - t1 < 3.0 / 24:
                for off in OFFSETS:
                    for t in (t1, t2):
                        y, m, d = ephem.Date(t + off / 1440.0).triple()
                        days.add((off, int(y), int(m), int(d)))
        for off, y, m, d in sorted(days):
            start = float(ephem.Date((y, m, d))) - off / 1440.0
            day = crossings(body, start, start + 1.0, 30.0 / 86400)
            hours = [((t - start) * 24.0, r) for t, r in day]
            if any(h < 0.1 or h > 23.9 for h, _ in hours):
                continue
            text = ';'.join('%.5f%s' % (h, 'r' if r else 's') for h, r in hours)
            rows.append('%s,%d,%d,%d,%d,%s' % (name.lower(), off, y, m, d, text))
    with open(OUT, 'w') as f:
        f.write('# PyEphem %s: planets near their circumpolar limit at Ny-Alesund 78.9167 N 11.9333 E '
                '(see planet_grazing_days_pyephem.py); crossings in hours of local time\n' % ephem.__version__)
        f.write('body,offset,year,month,day,crossings\n')
        for r in rows:
            f.write(r + '\n')


if __name__ == '__main__':
    main()
