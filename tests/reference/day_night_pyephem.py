#!/usr/bin/python3
"""Reference tables of the day and night map, from PyEphem (python3-ephem).

Writes two files beside this script (run with Debian's python3):

day_night_sun.csv: the Sun over 2000-2030 at 300 instants spread over the
days and the hours: year, month, day, UT hours, the subsolar longitude
(degrees east, -180 to 180: the apparent right ascension minus the apparent
Greenwich sidereal time) and the apparent geocentric declination (degrees).

day_night_twilight.csv: sunrise, sunset and the three twilights at six
sites on the 2024 equinoxes and solstices: latitude, longitude (degrees
east), GMT offset (minutes), year, month, day, altitude of the Sun's centre
(degrees), then the rise and set in hours of local time from the local
midnight, a status: "cross" (both found within the local day), "always"
(the Sun stays above the altitude all day), "never" (it stays below), and
"grazing" 1 when the altitude lies within 3 degrees of the Sun's highest or
lowest of the day (the crossing is slow there, its time less sharp). No
refraction (pressure 0): the altitudes are the geometric ones of the disc's
centre, -0.8333 standing for refraction and the half disc at sunrise.
"""
import csv
import math
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))


def subsolar(when):
    sun = ephem.Sun()
    sun.compute(when)
    obs = ephem.Observer()
    obs.lon, obs.lat, obs.elevation = "0", "0", 0
    obs.date = when
    gast = float(obs.sidereal_time())
    lon = math.degrees(float(sun.g_ra) - gast)
    lon = (lon + 180.0) % 360.0 - 180.0
    return lon, math.degrees(float(sun.g_dec))


def sun_table():
    rows = []
    start = ephem.Date("2000/1/1 00:00")
    span = float(ephem.Date("2030/12/31 00:00")) - float(start)
    for i in range(300):
        day = int(i * span / 300)
        hours = (i * 7.3) % 24.0  # spread over the clock
        t = ephem.Date(float(start) + day + hours / 24.0)
        y, mo, d, h, mi, s = t.tuple()
        ut = h + mi / 60.0 + s / 3600.0
        lon, dec = subsolar(t)
        rows.append([y, mo, d, f"{ut:.6f}", f"{lon:.5f}", f"{dec:.5f}"])
    with open(os.path.join(HERE, "day_night_sun.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["year", "month", "day", "ut_hours", "subsolar_lon_east", "dec"])
        w.writerows(rows)


SITES = [(0.0, 0.0, 0), (48.0, 15.0, 60), (65.0, 0.0, 0),
         # south, west, and an offset that is no whole hour
         (-33.9, 151.2, 600), (40.7, -74.0, -300), (28.6, 77.2, 330)]
DATES = [(2024, 3, 20), (2024, 6, 21), (2024, 9, 22), (2024, 12, 21)]
ALTITUDES = [-0.8333, -6.0, -12.0, -18.0]


def local_hours(event, midnight):
    return (float(event) - float(midnight)) * 24.0


def crossings(lat, lon, offset, date, alt):
    obs = ephem.Observer()
    obs.lat, obs.lon, obs.elevation = str(lat), str(lon), 0
    obs.pressure = 0
    obs.horizon = str(alt)
    midnight = ephem.Date(ephem.Date("%d/%d/%d" % date) - offset / 1440.0)
    obs.date = midnight
    sun = ephem.Sun()
    try:
        rise = local_hours(obs.next_rising(sun, use_center=True), midnight)
        obs.date = midnight
        sett = local_hours(obs.next_setting(sun, use_center=True), midnight)
    except ephem.AlwaysUpError:
        return "always", 0.0, 23.99
    except ephem.NeverUpError:
        return "never", 0.0, 0.0
    return "cross", rise, sett


def grazing(lat, date, alt):
    sun = ephem.Sun()
    sun.compute(ephem.Date("%d/%d/%d 12:00" % date))
    dec = math.degrees(float(sun.g_dec))
    highest = 90.0 - abs(lat - dec)
    lowest = -(90.0 - abs(lat + dec))
    return 1 if min(abs(alt - highest), abs(alt - lowest)) < 3.0 else 0


def twilight_table():
    with open(os.path.join(HERE, "day_night_twilight.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["lat", "lon_east", "gmt_offset", "year", "month", "day", "altitude", "rise", "set", "status", "grazing"])
        for lat, lon, offset in SITES:
            for date in DATES:
                for alt in ALTITUDES:
                    status, rise, sett = crossings(lat, lon, offset, date, alt)
                    w.writerow([lat, lon, offset, *date, alt, f"{rise:.5f}", f"{sett:.5f}", status,
                                grazing(lat, date, alt)])


if __name__ == "__main__":
    sun_table()
    twilight_table()
