#!/usr/bin/python3
"""Day & Night's day length on dates with only a sunrise or only a sunset,
from PyEphem (python3-ephem): the first sunrise after the polar night, the
last sunset before it, the first sunset after the midnight Sun, at both
poles and at Tromso.

day_night_polar_days.csv, one row per site and local date:
  up_seconds: how long the Sun's centre stands above -0.8333 degrees
    (geometric, pressure 0: refraction and the half disc in the altitude)
    between the date's local midnight and the next one;
  before_seconds: the same for the day before;
  crossing: the date's one crossing (hours from its midnight);
  way: rise or set;
  tol_seconds: 60 s plus the time the Sun's altitude takes to change by
    0.0005 degree (1.8") at that crossing (at the pole it climbs a few
    hundredths of a degree an hour, so a small difference of place moves the
    time by minutes).
The altitude is sampled every two minutes over the day and each sign change
refined by bisection to 0.1 s.

Run: /usr/bin/python3 tests/reference/day_night_polar_days_pyephem.py
(writes the file beside this script).
"""
import datetime
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
LIMIT = -0.8333
CASES = [  # name, latitude, longitude east, offset (minutes), date
    ("North Pole", 90.0, 0.0, 0, (2027, 3, 18)),
    ("North Pole", 90.0, 0.0, 0, (2027, 9, 25)),
    ("Tromso", 69.65, 18.95, 60, (2027, 7, 26)),
    ("South Pole", -90.0, 0.0, 720, (2027, 3, 23)),
    ("South Pole", -90.0, 0.0, 720, (2027, 9, 21)),
]


def altitude(lat, lon, t):
    o = ephem.Observer()
    o.lat, o.lon, o.elevation = str(lat), str(lon), 0
    o.pressure = 0
    o.date = ephem.Date(t)
    s = ephem.Sun(o)
    return float(s.alt) * 180.0 / 3.141592653589793 - LIMIT


def crossings(lat, lon, start):
    step = 2.0 / 1440.0
    found = []
    a = altitude(lat, lon, start)
    first = a
    for k in range(1, 721):
        t = start + k * step
        b = altitude(lat, lon, t)
        if (a < 0) != (b < 0):
            lo, hi, flo = t - step, t, a
            while (hi - lo) * 86400.0 > 0.1:
                mid = (lo + hi) / 2
                fm = altitude(lat, lon, mid)
                if (fm < 0) == (flo < 0):
                    lo, flo = mid, fm
                else:
                    hi = mid
            found.append((lo + hi) / 2)
        a = b
    return first >= 0, found, first


def up_seconds(lat, lon, offset, date):
    start = float(ephem.Date(datetime.datetime(*date) - datetime.timedelta(minutes=offset)))
    above, times, _ = crossings(lat, lon, start)
    up, edge = 0.0, start
    for t in times:
        if above:
            up += t - edge
        edge, above = t, not above
    if above:
        up += start + 1.0 - edge
    return up * 86400.0, [(t - start) * 24.0 for t in times], start, not above


def main():
    with open(os.path.join(HERE, "day_night_polar_days.csv"), "w") as f:
        f.write("# The Sun's time above -0.8333 degrees in a local day, PyEphem (pressure 0),\n"
                "# made by day_night_polar_days_pyephem.py.\n")
        f.write("site,lat,lon_east,offset,year,month,day,up_seconds,before_seconds,crossing,way,tol_seconds\n")
        for name, lat, lon, offset, date in CASES:
            up, times, start, below_at_end = up_seconds(lat, lon, offset, date)
            d = datetime.date(*date) - datetime.timedelta(days=1)
            before, _, _, _ = up_seconds(lat, lon, offset, (d.year, d.month, d.day))
            assert len(times) == 1, (name, date, times)
            t = start + times[0] / 24.0
            h = 60.0 / 86400.0
            rate = abs(altitude(lat, lon, t + h) - altitude(lat, lon, t - h)) / 120.0  # deg/s
            tol = 60.0 + 0.0005 / rate
            way = "set" if below_at_end else "rise"
            f.write("%s,%.6f,%.6f,%d,%d,%d,%d,%.1f,%.1f,%.5f,%s,%.0f\n" % (name, lat, lon, offset, date[0], date[1],
                                                                        date[2], up, before, times[0], way, tol))


if __name__ == "__main__":
    main()
