#!/usr/bin/python3
"""Reference times of the main menu summary, from PyEphem (python3-ephem).

Site: 48.1 N, 1.8 W (the start-up site), local time = UT + 60 min (as the tests set it).
For each local date and hour: local sidereal time; the Sun's rise and set
(centre at -0.8333 deg, no refraction model: the standard altitude already
holds it) and the end of evening astronomical twilight (centre at -18 deg);
the Moon's rise and set (PyEphem's standard: upper limb, refraction,
topocentric); the Moon's illuminated fraction. Times are local hours from
local midnight of the date; -1 when the event does not happen on that date.

Run: /usr/bin/python3 tests/reference/gen_main_menu_summary.py > tests/mainmenu/data/summary_reference.csv
"""
import datetime
import math

import ephem

LAT, LON_EAST, OFFSET_MIN = "48.1", "-1.8", 60
CASES = [(2007, 3, 26, 21), (2007, 5, 1, 12), (2007, 12, 21, 8), (2010, 1, 15, 23)]


def site(pressure):
    o = ephem.Observer()
    o.lat, o.lon, o.elevation = LAT, LON_EAST, 0
    o.pressure = pressure
    return o


def local_hours(d, day_start_ut):
    if d is None:
        return -1.0
    dt = ephem.Date(d).datetime()
    return (dt - day_start_ut).total_seconds() / 3600.0


def event(body, which, start, horizon, pressure, use_center):
    o = site(pressure)
    o.horizon = horizon
    o.date = start
    try:
        if which == "rise":
            d = o.next_rising(body, use_center=use_center)
        else:
            d = o.next_setting(body, use_center=use_center)
    except (ephem.AlwaysUpError, ephem.NeverUpError):
        return None
    if ephem.Date(d) - ephem.Date(start) >= 1.0:
        return None
    return d


print("year,month,day,hour,lst,sun_rise,sun_set,night,moon_rise,moon_set,moon_fraction")
for y, m, d, h in CASES:
    day_start_ut = datetime.datetime(y, m, d) - datetime.timedelta(minutes=OFFSET_MIN)
    start = ephem.Date(day_start_ut)
    o = site(0)
    o.date = ephem.Date(day_start_ut + datetime.timedelta(hours=h))
    lst = float(o.sidereal_time()) * 12 / math.pi
    sun, moon = ephem.Sun(), ephem.Moon()
    rows = [
        event(sun, "rise", start, "-0:50", 0, True),
        event(sun, "set", start, "-0:50", 0, True),
        event(sun, "set", start, "-18", 0, True),
        event(moon, "rise", start, "0", 1010, False),
        event(moon, "set", start, "0", 1010, False),
    ]
    moon.compute(o)
    values = [lst] + [local_hours(r, day_start_ut) for r in rows] + [moon.moon_phase]
    print(f"{y},{m},{d},{h}," + ",".join(f"{v:.5f}" for v in values))
