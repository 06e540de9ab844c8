#!/usr/bin/python3
"""What an observer reads of the Sun's day and of a solar eclipse, from
PyEphem (python3-ephem), at the white-night site Reykjavik (64 08' N,
21 56' W, GMT 0) and at Sydney (33 52' S, 151 13' E, GMT+10), and New York
(40 43' N, 74 00' W, GMT-5) for the eclipse.

observer_days.csv, one row per site and local date:
  day_hours: from the date's sunrise to the next sunset (upper limb with
    refraction, PyEphem's standard: pressure 1010 mbar, horizon -34');
    24 when the Sun stays up, 0 when it stays down;
  civil, nautical, astronomical: "cross" when the Sun's centre crosses -6,
    -12, -18 degrees (geometric) on the date, "always" when it stays above all
    the date, "never" when it stays below;
  night_start: the start of the astronomical night that follows the date's
    noon: the first descent of the Sun's centre below -18 degrees from 12 h of
    the date to 12 h of the next date, hours from the date's midnight (12 to
    36); "up" when the Sun stays above all that time, "down" below.

eclipse_sun.csv, one row per site for the solar eclipse of 2 August 2027:
  the partial phase from the topocentric separation of the Sun's and the
  Moon's centres falling below the sum of their apparent semi-diameters,
  begin and end in UT hours, the Sun's altitude (geometric, of its centre) at
  both, and the highest altitude over the phase.

Run: /usr/bin/python3 tests/reference/observer_days_pyephem.py
(writes both files beside this script).
"""
import csv
import datetime
import math
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
DAY_SITES = [  # name, latitude, longitude east, offset (minutes), dates
    ("Reykjavik", 64 + 8 / 60, -(21 + 56 / 60), 0,
     [(2027, 6, 21), (2027, 4, 4), (2027, 4, 10), (2027, 5, 1), (2027, 8, 20), (2027, 12, 21)]),
    ("Sydney", -(33 + 52 / 60), 151 + 13 / 60, 600, [(2027, 6, 21), (2027, 12, 21), (2027, 4, 4)]),
]
ECLIPSE_SITES = [
    ("New York", 40 + 43 / 60, -74.0),
    ("Sydney", -(33 + 52 / 60), 151 + 13 / 60),
]


def observer(lat, lon):
    o = ephem.Observer()
    o.lat, o.lon, o.elevation = str(lat), str(lon), 0
    return o


def sun_altitude(o, when):
    o.date = when
    s = ephem.Sun(o)
    return math.degrees(float(s.alt))


def day_hours(lat, lon, midnight):
    o = observer(lat, lon)  # standard refraction, upper limb
    o.date = midnight
    sun = ephem.Sun()
    try:
        rise = o.next_rising(sun)
        o.date = rise
        sett = o.next_setting(sun)
    except ephem.AlwaysUpError:
        return 24.0
    except ephem.NeverUpError:
        return 0.0
    return (float(sett) - float(rise)) * 24.0


def geometric_altitudes(lat, lon, start, minutes):
    o = observer(lat, lon)
    o.pressure = 0
    return [sun_altitude(o, ephem.Date(start + m * ephem.minute)) for m in range(minutes + 1)]


def course(alts, limit):
    above = [a > limit for a in alts]
    if all(above):
        return "always"
    if not any(above):
        return "never"
    return "cross"


def night_start(lat, lon, midnight):
    o = observer(lat, lon)
    o.pressure = 0
    noon = ephem.Date(midnight + 0.5)
    alt = lambda m: sun_altitude(o, ephem.Date(noon + m * ephem.minute))
    prev = alt(0)
    if prev <= -18.0:
        above_at_noon = False
    else:
        above_at_noon = True
    for m in range(1, 24 * 60 + 1):
        a = alt(m)
        if prev > -18.0 >= a:
            lo, hi = m - 1.0, float(m)
            for _ in range(20):
                mid = 0.5 * (lo + hi)
                if alt(mid) > -18.0:
                    lo = mid
                else:
                    hi = mid
            return "%.5f" % (12.0 + 0.5 * (lo + hi) / 60.0)
        prev = a
    return "up" if above_at_noon else "down"


def day_table():
    with open(os.path.join(HERE, "observer_days.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["site", "lat", "lon_east", "offset", "year", "month", "day", "day_hours", "civil", "nautical",
                    "astronomical", "night_start"])
        for name, lat, lon, offset, dates in DAY_SITES:
            for y, mo, d in dates:
                midnight = ephem.Date(ephem.Date(datetime.datetime(y, mo, d)) - offset * ephem.minute)
                alts = geometric_altitudes(lat, lon, midnight, 24 * 60)
                w.writerow([name, "%.6f" % lat, "%.6f" % lon, offset, y, mo, d,
                            "%.4f" % day_hours(lat, lon, midnight), course(alts, -6.0), course(alts, -12.0),
                            course(alts, -18.0), night_start(lat, lon, midnight)])


def eclipse_table():
    day = ephem.Date("2027/8/2")
    with open(os.path.join(HERE, "eclipse_sun.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["site", "lat", "lon_east", "year", "month", "day", "begin_ut", "end_ut", "sun_alt_begin",
                    "sun_alt_end", "sun_alt_max"])
        for name, lat, lon in ECLIPSE_SITES:
            o = observer(lat, lon)
            o.pressure = 0

            def overlap(t):
                o.date = t
                s, m = ephem.Sun(o), ephem.Moon(o)
                return float(s.radius) + float(m.radius) - float(ephem.separation(s, m))

            def alt(t):
                o.date = t
                return math.degrees(float(ephem.Sun(o).alt))

            steps = [ephem.Date(day + k * ephem.minute) for k in range(24 * 60 + 1)]
            edges = []
            for a, b in zip(steps, steps[1:]):
                if (overlap(a) > 0) != (overlap(b) > 0):
                    lo, hi = float(a), float(b)
                    for _ in range(30):
                        mid = 0.5 * (lo + hi)
                        if (overlap(mid) > 0) == (overlap(lo) > 0):
                            lo = mid
                        else:
                            hi = mid
                    edges.append(0.5 * (lo + hi))
            if len(edges) != 2:
                raise SystemExit("%s: %d contacts" % (name, len(edges)))
            begin, end = edges
            highest = max(alt(begin + k * (end - begin) / 200) for k in range(201))
            w.writerow([name, "%.6f" % lat, "%.6f" % lon, 2027, 8, 2, "%.5f" % ((begin - day) * 24),
                        "%.5f" % ((end - day) * 24), "%.3f" % alt(begin), "%.3f" % alt(end), "%.3f" % highest])


if __name__ == "__main__":
    day_table()
    eclipse_table()
