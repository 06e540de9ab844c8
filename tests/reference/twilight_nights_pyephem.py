#!/usr/bin/python3
"""Astronomical nights around the June solstice, from PyEphem (python3-ephem).

For each site and date d: the span of the night that starts on the evening
of d where the Sun's centre is below -18 degrees (geometric, no refraction),
looked for from 14 h of d to 10 h of d + 1 local time (UT + offset). evening
and morning are hours after the local midnight that starts d (14 to 34); -1
for both when the Sun stays above -18 degrees all that night. The Sun's
geocentric apparent place (g_ra, g_dec) against the site's apparent sidereal
time, every minute, each change of side refined by bisection to a second.

Run: /usr/bin/python3 tests/reference/twilight_nights_pyephem.py > tests/skyevents/data/twilight_nights_pyephem.csv
"""
import datetime
import math

import ephem

# latitude, longitude east, offset (minutes), first date, last date
SITES = [
    (48.0, 15.0, 60, datetime.date(2025, 5, 25), datetime.date(2025, 7, 20)),
    (60.0, 10.75, 60, datetime.date(2025, 4, 10), datetime.date(2025, 8, 31)),
]
LIMIT = -18.0


def altitude(sun, site, when):
    site.date = when
    sun.compute(site)
    hour_angle = float(site.sidereal_time()) - float(sun.g_ra)
    phi, dec = float(site.lat), float(sun.g_dec)
    s = math.sin(phi) * math.sin(dec) + math.cos(phi) * math.cos(dec) * math.cos(hour_angle)
    return math.degrees(math.asin(s))


print("lat,lon_east,offset,year,month,day,evening,morning")
for lat, lon_east, offset, first, last in SITES:
    site = ephem.Observer()
    site.lat, site.lon, site.elevation, site.pressure = str(lat), str(lon_east), 0, 0
    sun = ephem.Sun()
    day = first
    while day <= last:
        midnight = ephem.Date(datetime.datetime(day.year, day.month, day.day) - datetime.timedelta(minutes=offset))
        below = lambda minutes: altitude(sun, site, ephem.Date(midnight + minutes * ephem.minute)) < LIMIT
        minutes = list(range(14 * 60, 34 * 60 + 1))
        sides = [below(m) for m in minutes]
        edges = []
        for k in range(len(minutes) - 1):
            if sides[k] == sides[k + 1]:
                continue
            lo, hi = float(minutes[k]), float(minutes[k + 1])
            for _ in range(12):
                mid = 0.5 * (lo + hi)
                if below(mid) == sides[k]:
                    lo = mid
                else:
                    hi = mid
            edges.append(0.5 * (lo + hi) / 60.0)
        if sides[0] or sides[-1] or len(edges) not in (0, 2):
            raise SystemExit(f"unexpected night on {day} at {lat}: {edges}")
        evening, morning = (edges[0], edges[1]) if edges else (-1.0, -1.0)
        print(f"{lat},{lon_east},{offset},{day.year},{day.month},{day.day},{evening:.5f},{morning:.5f}")
        day += datetime.timedelta(days=1)
