#!/usr/bin/python3
"""Writes tests/skyevents/data/orbit_rows_pyephem.csv: PyEphem's places of the
comet form's fixture orbits (tests/skyevents/orbit_fixture.h), each built as
an XEphem-format record (e, p, h lines for elliptic, parabolic and
hyperbolic orbits) read with ephem.readdb.

Places are astrometric, for the mean equinox of 1 January of the date's
year, the equinox the form's rows are carried to; distances from the Earth
and the Sun in AU.

Usage: /usr/bin/python3 tests/reference/orbit_rows_pyephem.py \
           > tests/skyevents/data/orbit_rows_pyephem.csv
"""
import csv
import math
import sys

import ephem

# index in the fixture, q (AU), e, i, node, peri (degrees), perihelion
# year, month, day with fraction; dates (UT) to compute.
FIXTURE = (
    (1, 0.8, 1.0, 40.0, 100.0, 50.0, 2024, 6, 15.25, ("2024/5/1", "2024/6/15", "2024/8/20")),
    (2, 1.2, 1.05, 120.0, 200.0, 300.0, 2024, 3, 10.5, ("2024/1/20", "2024/3/10", "2024/6/1")),
    (3, 0.6, 0.95, 70.0, 30.0, 150.0, 2024, 8, 1.0, ("2024/6/1", "2024/8/1", "2024/10/15")),
    (4, 2.0, 1.2, 10.0, 80.0, 20.0, 2024, 5, 1.0, ("2024/2/1", "2024/5/1", "2024/9/1")),
    (5, 27.0, 0.1, 5.0, 60.0, 90.0, 2010, 1, 1.0, ("2010/1/1", "2024/6/1", "2026/12/15")),
    (6, 2.549, 0.0786, 10.587, 80.27, 73.53, 2022, 12, 18.0, ("2023/3/21", "2024/1/10", "2025/8/1 18:00",
                                                               "2027/5/5")),
    (0, 2.2091404 * (1.0 - 0.8502196), 0.8502196, 11.94524, 334.75006, 186.23352, 1990, 10, 28.54502,
     ("1990/8/15", "1990/12/1 6:00", "1991/3/1")),
    (9, 0.914141, 0.995068, 89.4304, 282.4704, 130.5887, 1997, 4, 1.1373,
     ("1996/10/1", "1997/3/20 21:00", "1997/6/1", "1998/6/1")),
)


def record(q, e, inc, node, peri, year, month, day):
    date = "%d/%.6f/%d" % (month, day, year)
    if e < 1.0:
        a = q / (1.0 - e)
        # Elliptic: mean anomaly 0 at the perihelion date as the epoch.
        return "x,e,%.6f,%.6f,%.6f,%.8f,0,%.8f,0,%s,2000,g0,4" % (inc, node, peri, a, e, date)
    if e == 1.0:
        return "x,p,%s,%.6f,%.6f,%.8f,%.6f,2000,g0,4" % (date, inc, peri, q, node)
    return "x,h,%s,%.6f,%.6f,%.6f,%.8f,%.8f,2000,g0,4" % (date, inc, node, peri, e, q)


def main():
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(["index", "jd_ut", "ra_hours", "dec_deg", "delta_au", "r_au"])
    for index, q, e, inc, node, peri, year, month, day, dates in FIXTURE:
        body = ephem.readdb(record(q, e, inc, node, peri, year, month, day))
        for d in dates:
            when = ephem.Date(d)
            body.compute(when, epoch=ephem.Date("%d/1/1" % when.triple()[0]))
            out.writerow([index, "%.5f" % (float(when) + 2415020.0), "%.7f" % (math.degrees(body.a_ra) / 15.0),
                          "%.6f" % math.degrees(body.a_dec), "%.6f" % body.earth_distance,
                          "%.6f" % body.sun_distance])


if __name__ == "__main__":
    main()
