#!/usr/bin/python3
"""Close pairs of slow planets from PyEphem (Debian's python3-ephem): Jupiter,
Saturn, Uranus and Neptune with one another and with Mars near its stations,
2000-2100. For each pair and date below (a day or so from the meeting), the
least geocentric separation (apparent places of date, g_ra/g_dec) and its
instant, found on daily places within 10 days and then to 20 s by golden
section; flat_arcsec, how much wider the pair stands a day each side, and
rate_arcsec_day, the rate at which the pair's offset moves then
(sqrt((s + flat)^2 - s^2)): the slower, the less the instant is fixed by the
places.

    /usr/bin/python3 tests/reference/planet_pairs_slow_pyephem.py > tests/reference/planet_pairs_slow.csv
"""
import math
import ephem

BODIES = {4: ephem.Mars, 5: ephem.Jupiter, 6: ephem.Saturn, 7: ephem.Uranus, 8: ephem.Neptune}
NAMES = {4: 'Mars', 5: 'Jupiter', 6: 'Saturn', 7: 'Uranus', 8: 'Neptune'}
CASES = [  # body1, body2 (the program's numbers), a date near the meeting
    (5, 6, '2000/5/28'), (5, 6, '2020/12/21'), (5, 6, '2040/10/31'), (5, 6, '2060/4/7'), (5, 6, '2100/9/18'),
    (5, 7, '2010/6/8'), (5, 7, '2011/1/4'), (5, 7, '2024/4/21'), (5, 7, '2038/2/19'), (5, 7, '2038/3/30'),
    (5, 7, '2052/5/29'), (5, 7, '2093/10/21'),
    (5, 8, '2009/5/27'), (5, 8, '2009/7/9'), (5, 8, '2009/12/21'), (5, 8, '2099/5/7'),
    (6, 7, '2032/6/28'), (6, 7, '2079/2/27'), (6, 7, '2079/8/31'), (6, 7, '2079/10/22'),
    (6, 8, '2025/7/6'), (6, 8, '2026/2/20'), (6, 8, '2096/8/27'),
    (4, 7, '2063/5/27'), (4, 7, '2099/11/16'),
]


def separation(i, j, t):
    a, b = BODIES[i](ephem.Date(t)), BODIES[j](ephem.Date(t))
    return math.degrees(ephem.separation((a.g_ra, a.g_dec), (b.g_ra, b.g_dec)))


def least(i, j, near):
    days = [near + k for k in range(-10, 11)]
    seps = [separation(i, j, t) for t in days]
    k = min(range(1, 20), key=lambda n: seps[n])
    lo, hi = days[k] - 1, days[k] + 1
    g = (math.sqrt(5) - 1) / 2
    x1, x2 = hi - g * (hi - lo), lo + g * (hi - lo)
    f1, f2 = separation(i, j, x1), separation(i, j, x2)
    while hi - lo > 20 / 86400.0:
        if f1 < f2:
            hi, x2, f2 = x2, x1, f1
            x1 = hi - g * (hi - lo)
            f1 = separation(i, j, x1)
        else:
            lo, x1, f1 = x1, x2, f2
            x2 = lo + g * (hi - lo)
            f2 = separation(i, j, x2)
    t = 0.5 * (lo + hi)
    s = separation(i, j, t)
    flat = 0.5 * (separation(i, j, t - 1) + separation(i, j, t + 1)) - s
    return t, s, flat * 3600


print('# PyEphem %s: least geocentric separation of slow pairs (planet_pairs_slow_pyephem.py)' % ephem.__version__)
print('body1,body2,pair,separation,ut,flat_arcsec,rate_arcsec_day')
for i, j, date in CASES:
    t, s, flat = least(i, j, ephem.Date(date))
    rate = math.sqrt((s * 3600 + flat) ** 2 - (s * 3600) ** 2)
    print('%d,%d,%s-%s,%.4f,%s,%.1f,%.1f' % (i, j, NAMES[i], NAMES[j], s,
                                             ephem.Date(t).datetime().strftime('%Y-%m-%d %H:%M'), flat, rate))
