#!/usr/bin/python3
"""Writes tests/ephemeris/data/comet_near_parabolic.csv: astrometric places
(light time included) and distances from PyEphem of near-parabolic and
hyperbolic comets from their perihelion elements, near perihelion, at the
closest approach to the Earth and far out:
  C/2022 E3 (ZTF), e 1.00027, 0.28 AU from the Earth on 2023 February 1-2;
  C/2021 A1 (Leonard), e 1.00015, 0.23 AU on 2021 December 12;
  C/2020 F3 (NEOWISE), e 0.99918, perihelion 0.29 AU on 2020 July 3;
  1I/'Oumuamua, e 1.20, and 2I/Borisov, e 3.36, hyperbolic far from 1.
Elements: the orbits published by the Minor Planet Center near the
perihelion (rounded as printed); both sides use the same numbers.

Places for the mean equinox of 1 January of the date's year, the equinox
our comet places are carried to; dates are UT.
Run: /usr/bin/python3 tests/reference/comet_near_parabolic_pyephem.py
"""
import csv
import math
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
# name, perihelion (UT date with day fraction), q AU, e, peri, node, incl (degrees J2000), dates
COMETS = [
    ("C/2022 E3 (ZTF)", (2023, 1, 12.7841), 1.112320, 1.000270, 145.8157, 302.5557, 109.1686,
     ["2023/2/1 21:00", "2023/2/2 6:00", "2023/1/12 18:00", "2023/2/10", "2022/6/1"]),
    ("C/2021 A1 (Leonard)", (2022, 1, 3.1898), 0.615466, 1.000147, 225.0729, 255.8555, 132.6836,
     ["2021/12/12 12:00", "2021/12/17", "2022/1/3 4:00", "2021/11/1"]),
    ("C/2020 F3 (NEOWISE)", (2020, 7, 3.6788), 0.294680, 0.999176, 37.2786, 61.0104, 128.9375,
     ["2020/7/3 16:00", "2020/7/23", "2020/9/30"]),
    ("1I/Oumuamua", (2017, 9, 9.4890), 0.255912, 1.201134, 241.8105, 24.5997, 122.7417,
     ["2017/10/14 12:00", "2017/9/9 12:00", "2018/1/2"]),
    ("2I/Borisov", (2019, 12, 8.5528), 2.006548, 3.356633, 209.1246, 308.1481, 44.0526,
     ["2019/12/28", "2020/6/1", "2019/9/10"]),
]


def body(q, e, peri, node, inc, t):
    if e < 1:
        b = ephem.EllipticalBody()
        b._a, b._e, b._M, b._epoch_M = q / (1 - e), e, 0.0, t
    else:
        b = ephem.HyperbolicBody()
        b._q, b._e, b._epoch_p = q, e, t
    b._inc, b._Om, b._om = inc, node, peri
    b._epoch = ephem.Date("2000/1/1 12:00")
    b._g, b._k = 6.0, 4.0
    return b


def main():
    out = os.path.join(HERE, "..", "ephemeris", "data", "comet_near_parabolic.csv")
    with open(out, "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["name", "T", "e", "q", "omega", "node", "incl", "jd", "year", "ra_h", "dec_deg", "delta_au"])
        for name, (y, mo, d), q, e, peri, node, inc, dates in COMETS:
            t = ephem.Date("%d/%d/1" % (y, mo)) + d - 1
            b = body(q, e, peri, node, inc, t)
            for date in dates:
                when = ephem.Date(date)
                year = when.triple()[0]
                b.compute(when, epoch=ephem.Date("%d/1/1" % year))
                w.writerow([name, "%.5f" % (float(t) + 2415020.0), "%.6f" % e, "%.6f" % q, "%.4f" % peri,
                            "%.4f" % node, "%.4f" % inc, "%.5f" % (float(when) + 2415020.0), year,
                            "%.7f" % (math.degrees(b.a_ra) / 15.0), "%.6f" % math.degrees(b.a_dec),
                            "%.6f" % b.earth_distance])


if __name__ == "__main__":
    main()
