#!/usr/bin/python3
"""Reference tables for the calendar, sidereal-time and horizon functions.

Run once with Debian's python (python3-erfa, python3-ephem installed):
    /usr/bin/python3 tests/reference/gen_time_core.py
Writes time_*.csv beside this script. Each table starts with '#' lines naming
its source; the last column of every row is the tolerance of that row.

Sources:
  ERFA (eraCal2jd, eraJd2cal, eraD2tf, eraTf2d, eraGmst82, eraHd2ae) for the
      Gregorian calendar 1583-2400, sidereal time 1900-2100, horizon coordinates;
  PyEphem's calendar (libastro, Julian calendar before 1582-10-15) for the
      Julian calendar of the years 1 to 1582;
  Python's datetime / calendar modules (proleptic Gregorian) for the day of
      the week and leap years; month lengths and date stepping from Julian day
      numbers (eraCal2jd / eraJd2cal from 1582-10-15 on, libastro's Julian
      calendar before), so that both step over 1582-10-05 .. 14;
  Meeus, Astronomical Algorithms (2nd ed.), chapter 7: table 7.a and the
      examples 7.a, 7.b and 7.c, typed in from the book.
"""
import calendar
import datetime
import math
import os
import random

import ephem
import erfa

HERE = os.path.dirname(os.path.abspath(__file__))
rng = random.Random(20070326)  # fixed seed: the tables never change


def write(name, header, columns, rows):
    with open(os.path.join(HERE, name), "w") as f:
        for line in header:
            f.write("# " + line + "\n")
        f.write("# " + ",".join(columns) + "\n")
        for row in rows:
            f.write(",".join(fmt(v) for v in row) + "\n")


def fmt(v):
    if isinstance(v, float):
        return repr(v)
    return str(v)


def cal2jd(y, m, d):
    djm0, djm = erfa.cal2jd(y, m, d)
    return djm0 + djm


def day_number(y, m, d):
    """Julian day number of a date: Gregorian from 1582-10-15, Julian before."""
    if (y, m, d) >= (1582, 10, 15):
        return round(cal2jd(y, m, d) + 0.5)
    return round(float(ephem.Date((y, m, d))) + 2415020.0 + 0.5)


def date_of(n):
    """The date of a Julian day number, in the calendar of that day."""
    if n >= 2299161:
        y, m, d, _ = erfa.jd2cal(n - 0.5, 0.0)
        return int(y), int(m), int(d)
    y, m, d = ephem.Date(n - 0.5 - 2415020.0).triple()
    return y, m, int(round(d))


def month_length(y, m):
    """Days from the month's first to the next month's first (21 in 1582-10)."""
    return day_number(y + m // 12, m % 12 + 1, 1) - day_number(y, m, 1)


def random_gregorian_date(y0, y1):
    y = rng.randint(y0, y1)
    m = rng.randint(1, 12)
    d = rng.randint(1, calendar.monthrange(y, m)[1])
    return y, m, d


# Boundary dates: first and last days of months around leap and century years.
boundary = []
for y in (1583, 1584, 1600, 1700, 1800, 1899, 1900, 1999, 2000, 2001, 2100, 2399, 2400):
    for m in range(1, 13):
        boundary.append((y, m, 1))
        boundary.append((y, m, calendar.monthrange(y, m)[1]))
boundary.append((1582, 10, 15))
boundary.append((1582, 12, 31))

# ---------------------------------------------------------------- calendar
rows = []
dates = boundary + [random_gregorian_date(1583, 2400) for _ in range(500)]
for (y, m, d) in dates:
    jd = cal2jd(y, m, d)
    dow = (datetime.date(y, m, d).weekday() + 1) % 7  # Sunday 0
    rows.append((y, m, d, jd, dow, int(calendar.isleap(y)), month_length(y, m), 0.0))
write("time_gregorian_dates.csv",
      ["Gregorian dates 1582-10-15 .. 2400: Julian date at 0h from eraCal2jd;",
       "day of week (0 Sunday) and leap year from Python's calendar; month length",
       "from the Julian day numbers of its first and the next month's first.",
       "Julian dates are exact (half-integers): tolerance 0 days."],
      ["year", "month", "day", "jd", "dow", "leap", "days_in_month", "tol_days"], rows)

# Julian calendar, years 1 to 1582-10-04, from libastro.
rows = []
julian = [(1582, 10, 4), (1582, 10, 1), (1500, 2, 29), (1000, 12, 31), (1, 1, 1), (4, 2, 29),
          (100, 2, 29), (1200, 3, 1)]
while len(julian) < 300:
    y = rng.randint(1, 1582)
    m = rng.randint(1, 12)
    if (y, m) > (1582, 9):
        continue
    length = [31, 29 if y % 4 == 0 else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][m - 1]
    julian.append((y, m, rng.randint(1, length)))
for (y, m, d) in julian:
    rows.append((y, m, d, float(ephem.Date((y, m, d))) + 2415020.0, 0.0))
write("time_julian_dates.csv",
      ["Julian-calendar dates of the years 1 .. 1582-10-04: Julian date at 0h",
       "from PyEphem's calendar (libastro). Exact: tolerance 0 days."],
      ["year", "month", "day", "jd", "tol_days"], rows)

# Meeus chapter 7: table 7.a and examples 7.a-7.c, as printed.
meeus = [
    (2000, 1, 1.5, 2451545.0), (1999, 1, 1.0, 2451179.5), (1987, 1, 27.0, 2446822.5),
    (1987, 6, 19.5, 2446966.0), (1988, 1, 27.0, 2447187.5), (1988, 6, 19.5, 2447332.0),
    (1900, 1, 1.0, 2415020.5), (1600, 1, 1.0, 2305447.5), (1600, 12, 31.0, 2305812.5),
    (837, 4, 10.3, 2026871.8), (-123, 12, 31.0, 1676496.5), (-122, 1, 1.0, 1676497.5),
    (-1000, 7, 12.5, 1356001.0), (-1000, 2, 29.0, 1355866.5), (-1001, 8, 17.9, 1355671.4),
    (-4712, 1, 1.5, 0.0),
    (1957, 10, 4.81, 2436116.31),  # example 7.a
    (333, 1, 27.5, 1842713.0),     # example 7.b
    (-584, 5, 28.63, 1507900.13),  # example 7.c
]
rows = []
for (y, m, dd, jd) in meeus:
    d = int(dd)
    secs = round((dd - d) * 86400)
    rows.append((y, m, d, secs // 3600, secs // 60 % 60, secs % 60, jd, 1e-8))
write("time_meeus_ch7.csv",
      ["Meeus, Astronomical Algorithms, chapter 7 (table 7.a, examples 7.a-7.c):",
       "calendar date and time (the printed day fraction as h:m:s) and Julian date.",
       "Tolerance 1e-8 days: the printed Julian dates are exact to their decimals."],
      ["year", "month", "day", "hour", "minute", "second", "jd", "tol_days"], rows)

# Julian date -> calendar fields, truncated and rounded, 1583 .. 2400.
rows = []


def fields(jd):
    y, m, d, fd = erfa.jd2cal(jd, 0.0)
    _, (h, mi, s, ms) = erfa.d2tf(3, fd)
    return int(y), int(m), int(d), int(h), int(mi), int(s)


instants = [(y, m, d, 23, 59, 59) for (y, m, d) in boundary] + \
           [random_gregorian_date(1583, 2400) + (rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59))
            for _ in range(400)]
for i, (y, m, d, h, mi, s) in enumerate(instants):
    part = 0.75 if i % 2 == 0 else 0.25  # a quarter second from any whole second
    jd = cal2jd(y, m, d) + erfa.tf2d("+", h, mi, s + part)
    rows.append((jd,) + fields(jd) + fields(jd + 0.5 / 86400.0) + (0,))
write("time_jd_to_date.csv",
      ["Julian dates 1583 .. 2400 a quarter second from a whole second, and their",
       "calendar fields from eraJd2cal + eraD2tf: truncated, then rounded to the nearest",
       "second (the instant plus half a second, truncated; ERFA carries into the date).",
       "Fields exact (tolerance 0): a Julian date near 2.4e6 resolves 40 microseconds."],
      ["jd", "year", "month", "day", "hour", "minute", "second",
       "r_year", "r_month", "r_day", "r_hour", "r_minute", "r_second", "tol"], rows)

# Local date and time with a GMT offset -> UT Julian date.
rows = []
for _ in range(300):
    y, m, d = random_gregorian_date(1583, 2400)
    h, mi, s = rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59)
    offset = rng.randint(-12 * 60, 14 * 60)
    jd = cal2jd(y, m, d) + erfa.tf2d("+", h, mi, s) - offset / 1440.0
    rows.append((y, m, d, h, mi, s, offset, jd, 1e-9))
write("time_datetime_to_jd.csv",
      ["Local date and time with a GMT offset (minutes, local minus UT) -> UT Julian",
       "date: eraCal2jd + eraTf2d - offset / 1440. Tolerance 1e-9 days (two units in",
       "the last place of a Julian date near 2.4e6)."],
      ["year", "month", "day", "hour", "minute", "second", "offset", "jd", "tol_days"], rows)

# Date stepping by whole minutes and days counted on Julian day numbers.
rows = []
starts = []
for (y, m, d) in boundary:
    if y <= 2399:
        starts.append((y, m, d))
starts += [random_gregorian_date(1600, 2399) for _ in range(100)]
for (y, m, d) in starts:
    h, mi = rng.choice([(0, 0), (23, 59), (rng.randint(0, 23), rng.randint(0, 59))])
    step = rng.choice([1, -1, 1440, -1440, rng.randint(-5000, 5000), rng.randint(-600000, 600000)])
    minutes = day_number(y, m, d) * 1440 + h * 60 + mi + step
    t = date_of(minutes // 1440) + (minutes % 1440 // 60, minutes % 60)
    days = rng.choice([1, -1, rng.randint(-70, 70), rng.randint(-1500, 1500)])
    u = date_of(day_number(y, m, d) + days)
    rows.append((y, m, d, h, mi, step) + t + (days,) + u + (0,))
write("time_date_steps.csv",
      ["AddMinutes and AddDays from dates around month, year and century ends:",
       "counted on Julian day numbers (eraCal2jd / eraJd2cal from 1582-10-15, libastro's",
       "Julian calendar before: 1582-10-04 is followed by 1582-10-15). Fields exact",
       "(tolerance 0)."],
      ["year", "month", "day", "hour", "minute", "step_minutes",
       "m_year", "m_month", "m_day", "m_hour", "m_minute",
       "step_days", "d_year", "d_month", "d_day", "tol"], rows)

# ---------------------------------------------------------------- sidereal time
rows = []
for (y, m, d) in [random_gregorian_date(1900, 2100) for _ in range(300)] + \
        [(1900, 1, 1), (2000, 1, 1), (2100, 12, 31), (1987, 4, 10)]:
    gmst = erfa.gmst82(cal2jd(y, m, d), 0.0) * 12.0 / math.pi
    rows.append((y, m, d, gmst, 0.01 / 3600.0))
write("time_gmst0h.csv",
      ["Greenwich mean sidereal time at 0h UT, hours, 1900 .. 2100: eraGmst82",
       "(IAU 1982) with UT1 = UT. Tolerance 0.01 s of time (2.78e-6 h)."],
      ["year", "month", "day", "gmst_hours", "tol_hours"], rows)

rows = []
for _ in range(300):
    y, m, d = random_gregorian_date(1900, 2100)
    h, mi, s = rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59)
    offset = rng.randint(-12 * 60, 14 * 60)
    lon_west = rng.uniform(-180.0, 180.0)
    djm0, djm = erfa.cal2jd(y, m, d)
    ut = djm + erfa.tf2d("+", h, mi, s) - offset / 1440.0
    lst = (erfa.gmst82(djm0, ut) * 12.0 / math.pi - lon_west / 15.0) % 24.0
    rows.append((y, m, d, h, mi, s, repr(lon_west), offset, lst, 0.01 / 3600.0))
write("time_lst.csv",
      ["Local mean sidereal time, hours, for local date and time, longitude",
       "(degrees, positive west) and GMT offset (minutes, local minus UT), 1900 .. 2100:",
       "eraGmst82 of the UT Julian date minus longitude / 15, reduced to [0, 24).",
       "Compare modulo 24 h. Tolerance 0.01 s of time (2.78e-6 h)."],
      ["year", "month", "day", "hour", "minute", "second", "lon_west_deg", "offset",
       "lst_hours", "tol_hours"], rows)

# ---------------------------------------------------------------- horizon
rows = []
for i in range(400):
    lst = rng.uniform(0.0, 24.0)
    ra = rng.uniform(0.0, 24.0)
    dec = math.degrees(math.asin(rng.uniform(-1.0, 1.0)))
    lat = rng.uniform(-89.0, 89.0) if i % 10 else rng.choice([0.0, 48.1, -33.9, 89.5])
    az, el = erfa.hd2ae(math.radians((lst - ra) * 15.0), math.radians(dec), math.radians(lat))
    rows.append((lst, ra, dec, lat, math.degrees(el), math.degrees(az), 1e-9))
write("time_altaz.csv",
      ["Altitude and azimuth (degrees, azimuth from north through east) from local",
       "sidereal time and right ascension (hours), declination and latitude (degrees):",
       "eraHd2ae. Tolerance 1e-9 degrees on both; azimuths compared modulo 360."],
      ["lst_hours", "ra_hours", "dec_deg", "lat_deg", "alt_deg", "az_deg", "tol_deg"], rows)
