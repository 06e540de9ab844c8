#!/usr/bin/python3
"""Writes tests/catalog/data/comet_places_pyephem.csv: astrometric places,
distances and magnitudes from PyEphem of two comets of kstars-data's
cometels.json (the builder's comet source) and of the minor planet 1 Ceres,
each from its perihelion elements: C/2021 P4 (ATLAS) two days before its
perihelion (near-parabolic, e 0.9967), C/1995 O1 (Hale-Bopp) 25 years after
its perihelion, far out, and Ceres, whose perihelion time comes from JPL's
elements of tests/reference/ceres_pyephem.py (T = epoch - M / n).

Places are for the mean equinox of 1 January of the date's year, the
equinox our comet places are carried to. Comet magnitudes are PyEphem's
g, k model (m = g + 5 log delta + 2.5 k log r), the minor planet's its
H, G model; PyEphem keeps magnitudes to 0.01.

Usage: tests/reference/comet_places_pyephem.py [cometels.json.gz] \
           > tests/catalog/data/comet_places_pyephem.csv
(default source: ~/.cache/orvinelle/src/usr/share/kstars/cometels.json.gz,
which scripts/build-data.sh unpacks.)
"""
import csv
import gzip
import json
import math
import os
import sys

import ephem

COMETS = (("C/2021 P4 (ATLAS)", "2022/7/28"), ("C/1995 O1 (Hale-Bopp)", "2022/1/15"))

# 1 Ceres (as in ceres_pyephem.py): e, a (AU), i, node, peri, M (degrees) at
# MJD 59800, H, G.
CERES = (.07863575691875528, 2.766619044655007, 10.58679512153367, 80.2664361119415,
         73.53162522557164, 334.3271698971151, 3.33, 0.12)
CERES_EPOCH_JD = 59800 + 2400000.5
CERES_DATE = "2023/3/21"


def perihelion_date(year, month, day):
    return ephem.Date("%d/%d/1" % (year, month)) + day - 1


def comet_body(e, q, peri, node, inc, t, h, slope):
    if e < 1:
        b = ephem.EllipticalBody()
        b._a, b._e, b._M, b._epoch_M = q / (1 - e), e, 0.0, t
    elif e == 1:
        b = ephem.ParabolicBody()
        b._q, b._epoch_p = q, t
    else:
        b = ephem.HyperbolicBody()
        b._q, b._e, b._epoch_p = q, e, t
    b._inc, b._Om, b._om = inc, node, peri
    b._epoch = ephem.Date("2000/1/1 12:00")
    if slope is None:
        b._H, b._G = h
    else:
        b._g, b._k = h, slope
    return b


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else os.path.expanduser(
        "~/.cache/orvinelle/src/usr/share/kstars/cometels.json.gz")
    records = {c["Designation_and_name"]: c for c in json.load(gzip.open(source))}
    rows = []
    for name, date in COMETS:
        c = records[name]
        t = perihelion_date(c["Year_of_perihelion"], c["Month_of_perihelion"], c["Day_of_perihelion"])
        rows.append((name, 13, c["Year_of_perihelion"], c["Month_of_perihelion"], c["Day_of_perihelion"],
                     c["Perihelion_dist"], c["e"], c["Peri"], c["Node"], c["i"], c["H"], c["G"], date,
                     comet_body(c["e"], c["Perihelion_dist"], c["Peri"], c["Node"], c["i"], t, c["H"], c["G"])))
    e, a, inc, node, peri, m, h, g = CERES
    n = 0.9856076686 / a ** 1.5
    t = ephem.Date(CERES_EPOCH_JD - m / n - 2415020.0)
    y, mo, d = t.triple()
    body = comet_body(e, a * (1 - e), peri, node, inc, t, (h, g), None)
    rows.append(("1 Ceres", 18, y, mo, d, a * (1 - e), e, peri, node, inc, h, g, CERES_DATE, body))

    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(["name", "type", "peri_year", "peri_month", "peri_day", "q_au", "e", "peri_deg", "node_deg",
                  "incl_deg", "h", "slope", "jd_ut", "ra_hours", "dec_deg", "delta_au", "r_au", "earth_sun_au",
                  "mag"])
    for name, kind, y, mo, d, q, e, peri, node, inc, h, slope, date, body in rows:
        when = ephem.Date(date)
        body.compute(when, epoch=ephem.Date("%d/1/1" % when.triple()[0]))
        sun = ephem.Sun(when)
        out.writerow([name, kind, y, mo, "%.6f" % d, "%.8f" % q, "%.8f" % e, "%.6f" % peri, "%.6f" % node,
                      "%.6f" % inc, h, slope, "%.1f" % (float(when) + 2415020.0),
                      "%.7f" % (math.degrees(body.a_ra) / 15.0), "%.6f" % math.degrees(body.a_dec),
                      "%.6f" % body.earth_distance, "%.6f" % body.sun_distance, "%.6f" % sun.earth_distance,
                      "%.2f" % body.mag])


if __name__ == "__main__":
    main()
