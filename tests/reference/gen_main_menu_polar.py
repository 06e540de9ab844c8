#!/usr/bin/python3
"""Reference days of the main menu's Sun and Moon lines at high latitudes and
one mid-latitude site, from PyEphem (python3-ephem) positions.

For each site and local date: the geocentric apparent places of the Sun and
the Moon every minute of the local day (PyEphem's g_ra, g_dec and the site's
apparent sidereal time), their altitude against the program's limits (the
Sun's centre at -0.8333 deg for rise and set and -18 deg for the start of
night, the Moon's centre at +0.125 deg, no refraction model: the limits hold
it), each change of side refined by bisection to a second. course: cross
when the body crosses the limit within the day, up or down when it stays on
one side all day; rise and set: local hours of the first rising and the
first setting within the day, -1 when the day holds none. margin: how near
(degrees) the body comes to the limit on a day it does not cross it.

Run: /usr/bin/python3 tests/reference/gen_main_menu_polar.py > tests/mainmenu/data/summary_polar.csv
"""
import datetime
import math

import ephem

# latitude, longitude east, GMT offset (minutes), dates
SITES = [
    (70.0, 25.0, 60, [(2026, 12, 21), (2026, 6, 21), (2026, 3, 21)]),
    (78.2, 15.6, 60, [(2026, 12, 15), (2026, 12, 5), (2026, 12, 25), (2026, 6, 10)]),
    (90.0, 0.0, 0, [(2026, 12, 21), (2026, 6, 21)]),
    (-90.0, 0.0, 0, [(2026, 12, 21)]),
    (48.1, -1.8, 60, [(2026, 12, 21)]),
]
LIMITS = [("sun", -0.833333), ("night", -18.0), ("moon", 0.125)]


def altitude(body, lat, lon_east, when):
    o = ephem.Observer()
    o.lat, o.lon, o.elevation, o.pressure = str(lat), str(lon_east), 0, 0
    o.date = when
    body.compute(o)
    hour_angle = float(o.sidereal_time()) - float(body.g_ra)
    phi, dec = math.radians(lat), float(body.g_dec)
    s = math.sin(phi) * math.sin(dec) + math.cos(phi) * math.cos(dec) * math.cos(hour_angle)
    return math.degrees(math.asin(max(-1.0, min(1.0, s))))


def day_events(kind, limit, lat, lon_east, start):
    body = ephem.Moon() if kind == "moon" else ephem.Sun()
    alt = lambda minutes: altitude(body, lat, lon_east, ephem.Date(start + minutes * ephem.minute)) - limit
    samples = [alt(k) for k in range(0, 1441)]
    rise = set_ = -1.0
    crossings = 0
    for k in range(1440):
        a, b = samples[k], samples[k + 1]
        if (a < 0) == (b < 0):
            continue
        crossings += 1
        lo, hi = float(k), float(k + 1)
        for _ in range(12):
            mid = 0.5 * (lo + hi)
            if (alt(mid) < 0) == (a < 0):
                lo = mid
            else:
                hi = mid
        hours = 0.5 * (lo + hi) / 60.0
        if a < 0 and rise < 0:
            rise = hours
        if a >= 0 and set_ < 0:
            set_ = hours
    if crossings:
        return "cross", rise, set_, 0.0
    margin = min(abs(v) for v in samples)
    return ("up" if samples[0] >= 0 else "down"), -1.0, -1.0, margin


print("lat,lon_east,offset,year,month,day,body,course,rise,set,margin")
for lat, lon_east, offset, dates in SITES:
    for y, m, d in dates:
        start = ephem.Date(datetime.datetime(y, m, d) - datetime.timedelta(minutes=offset))
        for kind, limit in LIMITS:
            course, rise, set_, margin = day_events(kind, limit, lat, lon_east, start)
            print(f"{lat},{lon_east},{offset},{y},{m},{d},{kind},{course},{rise:.5f},{set_:.5f},{margin:.3f}")
