#!/usr/bin/python3
"""The planet assistant's planet events near the ends of its spans, from
PyEphem (Debian's python3-ephem).

Every event the Events view lists besides the Moon's, within 40 days of a
few chosen events and over the year from 2026-10-05, all from apparent
geocentric places of date (g_ra, g_dec):
  type 1: an opposition (Mars to Pluto) or inferior conjunction (Mercury,
          Venus): the planet's ecliptic longitude 180 degrees from the Sun's,
          or equal to it with the planet nearer than the Sun; a scan every
          6 h and bisection to a second;
  type 2, body2 0: the least separation of Mercury or Venus from the Sun
          about each inferior conjunction (golden section over 3 days each
          side), listed under 3 degrees;
  type 2: the least separation of two planets (Mercury to Pluto), each local
          least of the separation sampled every 6 h, narrowed by golden
          section to a second; listed under 2 degrees.
optional is 1 for a separation within 0.02 degree of its limit, or a pair's
least from which the separation turns down again before it has grown by 1'
(a wiggle of seconds of arc that places a few seconds apart may not have):
the program may list it or not. tol_minutes: 10 minutes and the time the planet's
longitude against the Sun's, or the pair's offset, takes to move 3' then
(the program's outer planets stand within about 1.5' of PyEphem's; a slow
pair's least separation is flat for days).

The spans: for each chosen event and a site at GMT 0, +10, +14 and -11, four
spans of 30 days from a local midnight: the one that ends at the first local
midnight after the event (it lists the event), the one after it, the one
that ends at the last local midnight before the event and the one after
that (it lists the event). And the road: 13 months side by side from
2026-10-05 at GMT 0, each to the same date of the next month (the first ends
9 h after Mercury's inferior conjunction of 2026-11-04).

    /usr/bin/python3 tests/reference/planet_event_edges_pyephem.py

writes planet_event_edges.csv (the events) and planet_event_spans.csv (the
spans: the set, the chosen event, the site's offset in minutes, the first
local date and the days) beside this script.
"""
import csv
import datetime
import math
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
BODIES = {2: ephem.Mercury, 3: ephem.Venus, 4: ephem.Mars, 5: ephem.Jupiter, 6: ephem.Saturn, 7: ephem.Uranus,
          8: ephem.Neptune, 9: ephem.Pluto}
NAMES = {0: 'Sun', 2: 'Mercury', 3: 'Venus', 4: 'Mars', 5: 'Jupiter', 6: 'Saturn', 7: 'Uranus', 8: 'Neptune',
         9: 'Pluto'}
PAIR_DEG, SUN_DEG, BORDER_DEG = 2.0, 3.0, 0.02
STEP = 0.25  # days
OFFSETS = [0, 600, 840, -660]
SPAN = 30
# The chosen events: type, body1, body2, a date near it. Mercury's inferior
# conjunction of 2026-11-04 with its Sun conjunction, its transit of
# 2052-11-09, Venus's inferior conjunction and Mars's and Saturn's
# oppositions; fast pairs of Mercury moving 2 to 3 degrees a day against the
# other (Venus 1.5 degrees apart, Saturn and Venus 1.9), Mercury and Venus
# meeting twice in eight days, and slow pairs.
CHOSEN = [
    (1, 2, 0, '2026/11/4'), (2, 2, 0, '2026/11/4'), (1, 2, 0, '2052/11/9'), (2, 2, 0, '2052/11/9'),
    (1, 3, 0, '2026/10/24'), (1, 4, 0, '2027/2/19'), (1, 6, 0, '2026/10/4'),
    (2, 2, 3, '2052/5/22'), (2, 2, 6, '2031/6/6'), (2, 2, 3, '2046/10/29'), (2, 2, 3, '2041/10/19'),
    (2, 2, 3, '2041/10/27'), (2, 6, 8, '2026/2/20'), (2, 5, 6, '2020/12/21'),
]
ROAD_START, ROAD_SPANS = datetime.datetime(2026, 10, 5), 13
MARGIN = 40  # days of events about each chosen one


def months_later(d, n):
    """The same date n months later, the day clamped to that month's length."""
    index = d.year * 12 + d.month - 1 + n
    year, month = index // 12, index % 12 + 1
    following = datetime.datetime(year + (month == 12), month % 12 + 1, 1)
    return d.replace(year=year, month=month, day=min(d.day, (following - datetime.timedelta(days=1)).day))


def place(code, t):
    b = BODIES[code]() if code else ephem.Sun()
    b.compute(ephem.Date(t))
    return b


def separation(i, j, t):
    a, b = place(i, t), place(j, t)
    return math.degrees(ephem.separation((a.g_ra, a.g_dec), (b.g_ra, b.g_dec)))


def longitude(b, t):
    return math.degrees(ephem.Ecliptic(ephem.Equatorial(b.g_ra, b.g_dec, epoch=ephem.Date(t)),
                                       epoch=ephem.Date(t)).lon)


def from_sun(code, t):
    """The planet's longitude less the Sun's less the target, degrees in [-180, 180)."""
    target = 180.0 if code >= 4 else 0.0
    d = longitude(place(code, t), t) - longitude(place(0, t), t) - target
    return (d + 180.0) % 360.0 - 180.0


def golden(f, lo, hi):
    g = (math.sqrt(5) - 1) / 2
    x1, x2 = hi - g * (hi - lo), lo + g * (hi - lo)
    f1, f2 = f(x1), f(x2)
    while hi - lo > 1 / 86400.0:
        if f1 < f2:
            hi, x2, f2 = x2, x1, f1
            x1 = hi - g * (hi - lo)
            f1 = f(x1)
        else:
            lo, x1, f1 = x1, x2, f2
            x2 = lo + g * (hi - lo)
            f2 = f(x2)
    return 0.5 * (lo + hi)


def offset_rate(i, j, t, s):
    """Arcminutes an hour the pair's offset moves at its least separation s."""
    later = separation(i, j, t + 0.25)
    return 60 * math.sqrt(max(0.0, later * later - s * s)) / 6


def shallow(i, j, at, s):
    """Whether the pair's separation turns down again, either side of its least
    s at `at`, before it has grown by 1'."""
    for way in (-1, 1):
        last = s
        for k in range(1, 241):
            v = separation(i, j, at + way * k * STEP)
            if v > s + 1 / 60.0:
                break
            if v < last:
                return True
            last = v
    return False


def tolerance(rate):
    return 10 + 3 / max(rate, 1e-3) * 60


def sun_alignments(a, b):
    """Each body's alignments with the Sun from about a to b (PyEphem dates):
    its longitude from the Sun's crossing 0 on the near side (within 90
    degrees; an inner planet nearer than the Sun), body by body, as
    (instant, code, rate in arc minutes an hour)."""
    for code in BODIES:
        t, f = a, from_sun(code, a)
        while t < b:
            g = from_sun(code, t + STEP)
            if (f < 0) != (g < 0) and abs(f) < 90 and abs(g) < 90 and \
                    (code >= 4 or place(code, t).earth_distance < place(0, t).earth_distance):
                lo, hi, flo = t, t + STEP, f
                while hi - lo > 1 / 86400.0:
                    mid = 0.5 * (lo + hi)
                    if (from_sun(code, mid) < 0) == (flo < 0):
                        lo = mid
                    else:
                        hi = mid
                when = 0.5 * (lo + hi)
                rate = 60 * abs(from_sun(code, when + 1 / 24.0) - from_sun(code, when - 1 / 24.0)) / 2
                yield when, code, rate
            t, f = t + STEP, g


def events_within(a, b):
    """Every listed event with its instant in [a, b) (PyEphem dates)."""
    out = []
    for when, code, rate in sun_alignments(a - 1, b + 1):
        out.append((when, 1, code, 0, 0.0, tolerance(rate), 0))
        if code <= 3:
            at = golden(lambda x: separation(code, 0, x), when - 3, when + 3)
            s = separation(code, 0, at)
            if s < SUN_DEG + BORDER_DEG:
                out.append((at, 2, code, 0, s, tolerance(offset_rate(code, 0, at, s)),
                            1 if s >= SUN_DEG - BORDER_DEG else 0))
    codes = sorted(BODIES)
    for n, i in enumerate(codes):
        for j in codes[n + 1:]:
            t = a - 1
            s0, s1 = separation(i, j, t - STEP), separation(i, j, t)
            while t < b + 1:
                s2 = separation(i, j, t + STEP)
                if s1 < s0 and s1 <= s2 and s1 < PAIR_DEG + 1:
                    at = golden(lambda x: separation(i, j, x), t - STEP, t + STEP)
                    s = separation(i, j, at)
                    if s < PAIR_DEG + BORDER_DEG:
                        out.append((at, 2, i, j, s, tolerance(offset_rate(i, j, at, s)),
                                    1 if s >= PAIR_DEG - BORDER_DEG or shallow(i, j, at, s) else 0))
                t, s0, s1 = t + STEP, s1, s2
    return [e for e in out if a <= e[0] < b]


def stamp(t):
    d = ephem.Date(t).datetime()
    d = (d + datetime.timedelta(microseconds=500000)).replace(microsecond=0)
    return d.strftime('%Y-%m-%d %H:%M:%S')


def to_ephem(d):
    return ephem.Date(d.strftime('%Y/%m/%d %H:%M:%S'))


def main():
    # The chosen events, precisely, from the events about their dates.
    chosen = []
    for type_, b1, b2, date in CHOSEN:
        near = float(ephem.Date(date))
        found = [e for e in events_within(near - 3, near + 3) if e[1:4] == (type_, b1, b2)]
        assert len(found) == 1, (type_, b1, b2, date, found)
        chosen.append((found[0][0], '%s %s-%s of %s' % ('alignment' if type_ == 1 else 'pair', NAMES[b1], NAMES[b2],
                                                        ephem.Date(found[0][0]).datetime().strftime('%Y-%m-%d'))))
    windows = [(t - MARGIN, t + MARGIN) for t, _ in chosen]
    road = float(to_ephem(ROAD_START))
    windows.append((road - 2, float(to_ephem(months_later(ROAD_START, ROAD_SPANS))) + 2))
    windows.sort()
    merged = []
    for a, b in windows:
        if merged and a <= merged[-1][1]:
            merged[-1] = (merged[-1][0], max(merged[-1][1], b))
        else:
            merged.append((a, b))
    events = []
    for a, b in merged:
        events += events_within(a, b)
    events.sort()

    spans = []
    for t, what in chosen:
        when = ephem.Date(t).datetime()
        for offset in OFFSETS:
            local = when + datetime.timedelta(minutes=offset)
            after = datetime.datetime(local.year, local.month, local.day) + datetime.timedelta(days=1)
            before = after - datetime.timedelta(days=1)
            for kind, first in (('ends just after', after - datetime.timedelta(days=SPAN)), ('follows', after),
                                ('ends just before', before - datetime.timedelta(days=SPAN)),
                                ('starts just before', before)):
                spans.append(('edge', '%s %s' % (what, kind), offset, first, SPAN))
    for k in range(ROAD_SPANS):
        first = months_later(ROAD_START, k)
        spans.append(('road', 'month %d' % (k + 1), 0, first, (months_later(ROAD_START, k + 1) - first).days))

    version = ephem.__version__
    with open(os.path.join(HERE, 'planet_event_edges.csv'), 'w', newline='') as f:
        f.write('# PyEphem %s: planet events about the ends of spans (planet_event_edges_pyephem.py)\n' % version)
        w = csv.writer(f, lineterminator='\n')
        w.writerow(['type', 'body1', 'body2', 'event', 'separation', 'ut', 'tol_minutes', 'optional'])
        for t, type_, b1, b2, s, tol, optional in events:
            w.writerow([type_, b1, b2, '%s-%s' % (NAMES[b1], NAMES[b2]), '%.4f' % s, stamp(t), '%.0f' % tol,
                        optional])
    with open(os.path.join(HERE, 'planet_event_spans.csv'), 'w', newline='') as f:
        f.write('# PyEphem %s: spans of 30 days about chosen planet events and months side by side '
                '(planet_event_edges_pyephem.py)\n' % version)
        w = csv.writer(f, lineterminator='\n')
        w.writerow(['set', 'span', 'offset', 'year', 'month', 'day', 'days'])
        for set_, what, offset, first, days in spans:
            w.writerow([set_, what, offset, first.year, first.month, first.day, days])


if __name__ == '__main__':
    main()
