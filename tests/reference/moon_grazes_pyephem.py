#!/usr/bin/python3
# The Moon grazing its rising limit at polar sites, from PyEphem (Debian's
# python3-ephem): its topocentric centre (pressure 0, so no refraction) with
# its upper limb at -34' (PyEphem's semi-diameter). The dates are those of
# moon_grazes.csv at McMurdo, Longyearbyen and Alert, whose Moon crosses.
#
#   /usr/bin/python3 tests/reference/moon_grazes_pyephem.py
#
# Writes moon_grazes_pyephem.csv beside this script: the site, its place and
# offset (minutes), the date, the turn's distance from the limit (arcminutes,
# below it negative), the rise and the set in hours from the local midnight,
# and the seconds the Moon takes there to move 0.1' against the limit (the
# program's Moon stands within about 6" of PyEphem's).
import csv, math, os, ephem

here = os.path.dirname(os.path.abspath(__file__))


def above(o, m, t):
    """Arcminutes of the upper limb above -34' at moment t."""
    o.date = t
    m.compute(o)
    return (math.degrees(m.alt) + math.degrees(m.radius)) * 60 + 34


def crossings(lat, lon, off, y, mo, d):
    o = ephem.Observer()
    o.lat, o.lon, o.elevation, o.pressure = str(lat), str(lon), 0, 0
    m = ephem.Moon()
    t0 = ephem.Date('%d/%d/%d' % (y, mo, d)) - off / 1440.0
    step = 1 / 1440.0
    out = {}
    prev, t = above(o, m, t0), t0
    while t < t0 + 1:
        t2 = t + step
        f = above(o, m, t2)
        if (prev < 0) != (f < 0):
            lo, hi, flo = t, t2, prev
            for _ in range(40):
                mid = 0.5 * (lo + hi)
                if (above(o, m, mid) < 0) == (flo < 0):
                    lo = mid
                else:
                    hi = mid
            at = 0.5 * (lo + hi)
            # seconds per 0.1' from the rate over a minute about the crossing
            rate = abs(above(o, m, at + 30 / 86400.0) - above(o, m, at - 30 / 86400.0))  # ' per minute
            out['rise' if f > 0 else 'set'] = ((at - t0) * 24, 60 * 0.1 / max(rate, 1e-6))
        prev, t = f, t2
    # the turn between the crossings, to the minute
    a, b = sorted((out['rise'][0], out['set'][0]))
    ext = [above(o, m, t0 + (a + k * (b - a) / 200) / 24) for k in range(201)]
    out['turn'] = min(ext) if out['set'][0] < out['rise'][0] else max(ext)
    return out


rows = []
with open(os.path.join(here, 'moon_grazes.csv')) as f:
    for r in csv.DictReader(line for line in f if not line.startswith('#')):
        if r['site'] not in ('McMurdo', 'Longyearbyen', 'Alert') or r['course'] != 'cross':
            continue
        c = crossings(float(r['lat']), float(r['lon_east']), int(r['offset']), int(r['year']), int(r['month']),
                      int(r['day']))
        rows.append([r['site'], r['lat'], r['lon_east'], r['offset'], r['year'], r['month'], r['day'],
                     '%.2f' % c['turn'], '%.5f' % c['rise'][0], '%.0f' % c['rise'][1], '%.5f' % c['set'][0],
                     '%.0f' % c['set'][1]])

with open(os.path.join(here, 'moon_grazes_pyephem.csv'), 'w') as f:
    f.write('# PyEphem %s: the Moon grazing its limit, hours of local time (moon_grazes_pyephem.py)\n' %
            ephem.__version__)
    f.write('site,lat,lon_east,offset,year,month,day,turn_arcmin,rise,rise_per_tenth,set,set_per_tenth\n')
    for row in rows:
        f.write(','.join(row) + '\n')
