#!/usr/bin/python3
"""Short dips below and brief rises above the rising limit, from PyEphem: the
Sun at polar sites near the start and end of the midnight sun and of the
polar night, the Moon and a planet near their circumpolar limits.

Run by hand with Debian's python:  /usr/bin/python3 tests/reference/short_dips_pyephem.py
Writes tests/reference/short_dips.csv.

Limits of the centre's topocentric altitude without refraction (pressure 0):
the Sun -50', a planet -34', the Moon's upper limb -34'. For each site,
body and span of dates, the local days (at each offset) whose altitude
crosses the limit in a stretch (below or above it) shorter than an hour
between two crossings (or straddling midnight within an hour of it); each row holds every crossing of the local date:
hours of local time, 'r' rise or 's' set, ';' between them. The altitude is
sampled every 30 s and each change of side bisected to 0.1 s.
"""
import math
import os

import ephem

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'short_dips.csv')

SITES = {  # latitude, longitude east (degrees)
    'nyalesund': (78.0 + 55.0 / 60, 11.0 + 56.0 / 60),
    'longyearbyen': (78.2232, 15.6267),
    'alert': (82.5018, -62.3481),
    'mcmurdo': (-77.8419, 166.6863),
    'tromso': (69.6492, 18.9553),
    'utqiagvik': (71.2906, -156.7887),
    'bearisland': (74.5, 19.0),
    'hopen': (76.5, 25.07),
    'eureka': (79.9889, -85.9408),
    # Just north of Ny-Alesund and Bear Island, where the Sun's least (or
    # greatest) altitude of the season's last such day passes the line by
    # a fraction of an arc minute: dips and rises of a few minutes.
    'nyalesund_n1': (78.935, 11.9333),
    'nyalesund_n2': (78.945, 11.9333),
    'bearisland_n1': (74.52, 19.0),
    'bearisland_n2': (74.53, 19.0),
}
CASES = [  # site, body, first date, days, offsets (minutes)
    ('nyalesund', 'sun', '2027/08/20', 14, [0, 60, 120]),
    ('nyalesund', 'sun', '2027/04/12', 14, [0, 60, 120]),
    ('nyalesund', 'sun', '2027/10/20', 14, [60, 120]),
    ('nyalesund', 'sun', '2027/02/12', 14, [60]),
    ('alert', 'sun', '2027/08/28', 14, [-240, -300]),
    ('mcmurdo', 'sun', '2027/02/15', 14, [720, 780]),
    ('longyearbyen', 'moon', '2027/01/01', 120, [60]),
    ('nyalesund', 'mars', '2026/06/01', 400, [60]),
    ('nyalesund', 'venus', '2026/01/01', 500, [60]),
]
# Sites scanned for the shortest dips and rises of a season only (no
# straddling rows): site, first date, days, offsets.
SCANS = [
    ('tromso', '2027/07/15', 20, [60, 120]),
    ('tromso', '2027/05/12', 20, [120]),
    ('utqiagvik', '2027/07/25', 20, [-480, -540]),
    ('bearisland', '2027/08/01', 25, [60, 120]),
    ('bearisland', '2027/10/25', 25, [60]),
    ('hopen', '2027/08/10', 25, [60, 120]),
    ('hopen', '2027/04/20', 25, [120]),
    ('eureka', '2027/08/25', 25, [-300, -360]),
    ('eureka', '2027/10/08', 25, [-300]),
    ('nyalesund_n1', '2027/08/24', 5, [0, 60, 120]),
    ('nyalesund_n2', '2027/08/24', 5, [0, 60, 120]),
    ('bearisland_n1', '2027/11/04', 6, [60]),
    ('bearisland_n2', '2027/11/04', 6, [60]),
]
LIMITS = {'sun': ('-0:50', True), 'moon': ('-0:34', False), 'mars': ('-0:34', True), 'venus': ('-0:34', True)}
BODIES = {'sun': ephem.Sun, 'moon': ephem.Moon, 'mars': ephem.Mars, 'venus': ephem.Venus}


def above(obs, body, limit, upper_limb, t):
    obs.date = t
    body.compute(obs)
    alt = float(body.alt)
    if upper_limb:
        alt += float(body.radius)
    return alt - limit


def crossings(site, name, offset, y, m, d):
    lat, lon = SITES[site]
    obs = ephem.Observer()
    obs.lat, obs.lon, obs.elevation, obs.pressure = str(lat), str(lon), 0, 0
    body = BODIES[name]()
    horizon, centre = LIMITS[name]
    limit = float(ephem.degrees(horizon))
    start = ephem.Date((y, m, d)) - offset / 1440.0
    f = lambda t: above(obs, body, limit, not centre, t)
    out = []
    step = 30.0 / 86400
    a, fa = start, f(start)
    for k in range(1, 2881):
        b = start + k * step
        fb = f(b)
        if (fa < 0) != (fb < 0):
            lo, hi, rising = a, b, fa < 0
            while hi - lo > 0.1 / 86400:
                mid = (lo + hi) / 2
                if (f(mid) < 0) == rising:
                    lo = mid
                else:
                    hi = mid
            out.append(((lo + hi) / 2 - start) * 24.0 if True else 0)
            out[-1] = (out[-1], 'r' if rising else 's')
        a, fa = b, fb
    return out


rows = []
for site, name, first, days, offsets in CASES:
    t0 = ephem.Date(first)
    for offset in offsets:
        for k in range(days):
            y, m, d = ephem.Date(t0 + k).triple()
            d = int(d)
            c = crossings(site, name, offset, y, m, d)
            # A short stretch within the day, or one that begins or ends
            # within an hour of the day's start or end (it straddles midnight).
            short = any(0 < c[i + 1][0] - c[i][0] < 1.0 for i in range(len(c) - 1)) or (
                c and ((c[0][0] < 1.0 and (len(c) == 1 or c[1][0] - c[0][0] > 12)) or
                       (c[-1][0] > 23.0 and (len(c) == 1 or c[-1][0] - c[-2][0] > 12))))
            if short:
                lat, lon = SITES[site]
                rows.append('%s,%.4f,%.4f,%d,%s,%d,%d,%d,%s' % (
                    site, lat, lon, offset, name, y, m, d, ';'.join('%.5f%s' % (h, w) for h, w in c)))
for site, first, days, offsets in SCANS:
    t0 = ephem.Date(first)
    for offset in offsets:
        for k in range(days):
            y, m, d = ephem.Date(t0 + k).triple()
            d = int(d)
            c = crossings(site, 'sun', offset, y, m, d)
            if any(0 < c[i + 1][0] - c[i][0] < 1.0 for i in range(len(c) - 1)):
                lat, lon = SITES[site]
                rows.append('%s,%.4f,%.4f,%d,%s,%d,%d,%d,%s' % (
                    site, lat, lon, offset, 'sun', y, m, d, ';'.join('%.5f%s' % (h, w) for h, w in c)))
with open(OUT, 'w') as f:
    f.write('# PyEphem %s: days with a stretch below or above the rising limit shorter than an hour '
            '(see short_dips_pyephem.py); crossings in hours of local time\n' % ephem.__version__)
    f.write('site,lat,lon_east,offset,body,year,month,day,crossings\n')
    for r in rows:
        f.write(r + '\n')
print(len(rows))
