#!/usr/bin/python3
"""Writes tests/catalog/data/constellations_astropy.csv: J2000.0 positions
with the constellation astropy's get_constellation gives them (N. G. Roman's
1987 table, the same as ours).

Usage: tests/reference/constellations_astropy.py BOUNDARIES.csv > tests/catalog/data/constellations_astropy.csv

BOUNDARIES.csv: the Roman table (ra_low_s, ra_high_s, dec_low_arcsec, abbr).
Needs python3-astropy. Half the positions are random over the sphere; the
other half lie 3' above or below a lower boundary of a random row (in
B1875.0) and 3' inside its right-ascension range, far enough that
astropy's geocentric frame (which adds aberration, up to 20") lands on the
same side.
"""
import csv
import math
import random
import sys

import astropy.units as u
from astropy.coordinates import FK5, SkyCoord, get_constellation
from astropy.time import Time


def main():
    rows = list(csv.DictReader(open(sys.argv[1], newline="")))
    rng = random.Random(20261215)
    b1875 = FK5(equinox=Time("B1875", scale="tt"))
    points = []
    for _ in range(200):
        ra = rng.uniform(0, 360)
        dec = rng.uniform(-1, 1)
        points.append((ra, math.degrees(math.asin(dec)), "random"))
    for _ in range(200):
        r = rows[rng.randrange(len(rows))]
        lo, hi = int(r["ra_low_s"]) / 240.0, int(r["ra_high_s"]) / 240.0
        dec = int(r["dec_low_arcsec"]) / 3600.0 + rng.choice((-3, 3)) / 60.0
        if dec >= 90 or dec <= -90:
            continue
        # 3' of arc from the edges of the row's right-ascension range too.
        margin = (3 / 60.0) / math.cos(math.radians(dec))
        if hi - lo <= 2 * margin:
            continue
        ra = rng.uniform(lo + margin, hi - margin)
        c = SkyCoord(ra=ra * u.deg, dec=dec * u.deg, frame=b1875).transform_to(FK5(equinox="J2000"))
        points.append((c.ra.deg, c.dec.deg, "boundary"))
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(["ra_hours", "dec_deg", "abbr", "kind"])
    for ra, dec, kind in points:
        c = SkyCoord(ra=ra * u.deg, dec=dec * u.deg, frame="icrs")
        out.writerow(["%.7f" % (ra / 15.0), "%.7f" % dec, get_constellation(c, short_name=True), kind])


if __name__ == "__main__":
    main()
