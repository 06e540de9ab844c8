#!/usr/bin/python3
"""The evenings of the day and night map, from PyEphem (python3-ephem): the
twilights that begin after local midnight at a white-night site, and the day
length and its change when the sunset falls after midnight.

day_night_evenings.csv, one row per site and local date:
  civil_set, nautical_set, astronomical_set: the Sun's centre's first descent
    below -6, -12, -18 degrees (geometric, no refraction) from 12 h of the
    date to 12 h of the next date, in hours from the date's midnight (12 to
    36); "up" when it stays above all that time, "down" below;
  day_hours: from the date's sunrise to the next sunset (centre at -0.8333
    degrees, geometric: refraction and the half disc in the altitude);
  change_seconds: day_hours less the day before's, in seconds.

Run: /usr/bin/python3 tests/reference/day_night_evenings_pyephem.py
(writes the file beside this script).
"""
import csv
import datetime
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
SITES = [  # name, latitude, longitude east, offset (minutes), dates
    ("Reykjavik", 64 + 8 / 60, -(21 + 56 / 60), 0,
     [(2027, 4, 5), (2027, 4, 6), (2027, 4, 8), (2027, 5, 8), (2027, 6, 18), (2027, 6, 21),
      (2027, 7, 25), (2027, 12, 21)]),
    ("Paris", 48 + 51 / 60, 2 + 21 / 60, 60, [(2027, 4, 5), (2027, 6, 21)]),
    ("Sydney", -(33 + 52 / 60), 151 + 13 / 60, 600, [(2027, 6, 21), (2027, 12, 21)]),
]


def observer(lat, lon, alt):
    o = ephem.Observer()
    o.lat, o.lon, o.elevation = str(lat), str(lon), 0
    o.pressure = 0
    o.horizon = str(alt)
    return o


def midnight_ut(date, offset):
    return ephem.Date(datetime.datetime(*date) - datetime.timedelta(minutes=offset))


def evening(lat, lon, offset, date, alt):
    o = observer(lat, lon, alt)
    start = midnight_ut(date, offset)
    o.date = ephem.Date(start + 0.5)
    try:
        t = o.next_setting(ephem.Sun(), use_center=True)
    except ephem.AlwaysUpError:
        return "up"
    except ephem.NeverUpError:
        return "down"
    hours = (float(t) - float(start)) * 24.0
    if hours >= 36.0:
        sun = ephem.Sun()
        o.date = ephem.Date(start + 0.5)
        sun.compute(o)
        return "up" if float(sun.alt) > ephem.degrees(str(alt)) else "down"
    return "%.5f" % hours


def sunrise_sunset(lat, lon, offset, date):
    """The date's sunrise and the following sunset, hours from its midnight."""
    o = observer(lat, lon, -0.8333)
    start = midnight_ut(date, offset)
    o.date = start
    rise = o.next_rising(ephem.Sun(), use_center=True)
    o.date = rise
    set_ = o.next_setting(ephem.Sun(), use_center=True)
    return (float(rise) - float(start)) * 24.0, (float(set_) - float(start)) * 24.0


def day_hours(lat, lon, offset, date):
    rise, set_ = sunrise_sunset(lat, lon, offset, date)
    return set_ - rise


def main():
    with open(os.path.join(HERE, "day_night_evenings.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["site", "lat", "lon_east", "offset", "year", "month", "day", "civil_set", "nautical_set",
                    "astronomical_set", "day_hours", "change_seconds"])
        for name, lat, lon, offset, dates in SITES:
            for date in dates:
                before = (datetime.date(*date) - datetime.timedelta(days=1)).timetuple()[:3]
                length = day_hours(lat, lon, offset, date)
                change = (length - day_hours(lat, lon, offset, before)) * 3600.0
                sets = [evening(lat, lon, offset, date, a) for a in (-6, -12, -18)]
                w.writerow([name, "%.6f" % lat, "%.6f" % lon, offset, *date, *sets, "%.5f" % length,
                            "%.1f" % change])


if __name__ == "__main__":
    main()
