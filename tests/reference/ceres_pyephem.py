#!/usr/bin/python3
"""Writes tests/catalog/data/ceres_pyephem.csv: astrometric places of Ceres
from PyEphem for the mean equinox of each date (1 January of a year, where
our comet places, carried by whole years of precession, are of that same
equinox), propagating JPL's elements at MJD 59800 (as the Small-Body
Database gives them in kstars-data's asteroids.dat, also the builder's test
input tests/catalog/data/bodies/asteroids.dat). The first row gives the
perihelion passage before the epoch, T = epoch - M / n, as PyEphem's
calendar date (year, month, day with fraction) in the place of a position.

Usage: tests/reference/ceres_pyephem.py > tests/catalog/data/ceres_pyephem.csv
"""
import csv
import math
import sys

import ephem

# 1 Ceres: e, a, q (AU), i, node, peri, M (degrees), H, G; epoch MJD 59800.
E, A, I, NODE, PERI, M, H, G = (.07863575691875528, 2.766619044655007, 10.58679512153367,
                                80.2664361119415, 73.53162522557164, 334.3271698971151,
                                3.33, 0.12)
EPOCH_JD = 59800 + 2400000.5


def main():
    body = ephem.EllipticalBody()
    body._inc, body._Om, body._om = I, NODE, PERI
    body._a, body._e, body._M = A, E, M
    body._epoch_M = ephem.Date(EPOCH_JD - 2415020.0)
    body._epoch = ephem.Date("2000/1/1 12:00")
    body._H, body._G = H, G
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(["jd_or_year", "ra_hours_or_month", "dec_deg_or_day"])
    n = 0.9856076686 / A ** 1.5
    y, m, d = ephem.Date(EPOCH_JD - M / n - 2415020.0).triple()
    out.writerow([y, m, "%.6f" % d])
    for year in (2022, 2023, 2024):
        date = ephem.Date("%d/1/1" % year)
        body.compute(date, epoch=date)
        out.writerow(["%.1f" % (float(date) + 2415020.0), "%.6f" % (math.degrees(body.a_ra) / 15.0),
                      "%.5f" % math.degrees(body.a_dec)])


if __name__ == "__main__":
    main()
