#!/usr/bin/python3
"""Writes tests/catalog/data/ceres_pyephem.csv: astrometric J2000.0 places
of Ceres from PyEphem, propagating JPL's elements at MJD 59800 (as the
Small-Body Database gives them in kstars-data's asteroids.dat, also the
builder's test input tests/catalog/data/bodies/asteroids.dat).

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
    out.writerow(["jd", "ra_hours", "dec_deg"])
    for jd in (2459800.5, 2459870.5, 2459950.5, 2460000.5, 2460100.5):
        body.compute(ephem.Date(jd - 2415020.0), epoch=ephem.J2000)
        out.writerow(["%.1f" % jd, "%.6f" % (math.degrees(body.a_ra) / 15.0),
                      "%.5f" % math.degrees(body.a_dec)])


if __name__ == "__main__":
    main()
