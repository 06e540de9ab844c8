#!/usr/bin/python3
"""Stars carried by their proper motion, from ERFA (python3-erfa).

Rows: a star's J2000 place (ICRS, epoch J2000.0; hours, degrees) and
Hipparcos proper motion (mu_alpha cos delta, mu_delta, mas/yr), a Julian date,
and its place at that date by eraStarpm (no radial velocity: the program's
star files carry none), hours and degrees. The last columns give
the apparent place of date, geocentric, for the date taken as TT: the moved
direction through eraLdsun -> eraAb -> eraPmat76 -> eraNutm80 with the Earth
of eraEpv00 (the chain of the reductions' own reference tables).

Run: /usr/bin/python3 tests/reference/star_proper_motion_erfa.py > tests/reference/star_proper_motion.csv
"""
import math

import erfa
import numpy as np

C_AU_DAY = 173.14463348

# name, RA (h m s), Dec (d m s), pm RA cos dec, pm Dec (mas/yr), parallax
# (mas): Hipparcos. The parallax only gives eraStarpm a distance (it needs one
# to move a star in space); without radial velocity the places differ from
# a motion on the sky by the third power of the angle moved, under 0.01".
STARS = [
    ("Arcturus", (14, 15, 39.672), (19, 10, 56.67), -1093.39, -2000.06, 88.83),
    ("Sirius", (6, 45, 8.917), (-16, -42, -58.02), -546.01, -1223.07, 379.21),
    ("Polaris", (2, 31, 49.09), (89, 15, 50.8), 44.48, -11.85, 7.54),
    ("61 Cyg A", (21, 6, 53.940), (38, 44, 57.90), 4168.34, 3269.2, 286.0),
    ("Barnard", (17, 57, 48.50), (4, 41, 36.2), -798.58, 10328.12, 549.01),
    ("alpha Cen A", (14, 39, 36.49), (-60, -50, -2.3), -3679.25, 473.67, 742.12),
]
# 1950.0, 1990-01-01, 2026-12-15 21:00 UT, 2100.0
DATES = [2433282.4235, 2447892.5, 2461390.375, 2488070.0]


def hours(hms):
    h, m, s = hms
    return h + m / 60 + s / 3600


def degrees(dms):
    d, m, s = dms
    return d + m / 60 + s / 3600


print("star,ra_h,dec_deg,pm_ra_mas,pm_dec_mas,jd,ra2_h,dec2_deg,app_ra_h,app_dec_deg")
for name, ra, dec, pmra, pmdec, px in STARS:
    ra_h, dec_d = hours(ra), degrees(dec)
    a, d = math.radians(ra_h * 15), math.radians(dec_d)
    for jd in DATES:
        # eraStarpm takes d(RA)/dt in radians per year.
        pmr = math.radians(pmra / 3.6e6) / math.cos(d)
        pmd = math.radians(pmdec / 3.6e6)
        a2, d2, _, _, _, _ = erfa.starpm(a, d, pmr, pmd, px / 1000.0, 0.0, 2451545.0, 0.0, jd, 0.0)
        p = np.array([math.cos(d2) * math.cos(a2), math.cos(d2) * math.sin(a2), math.sin(d2)])
        pvh, pvb = erfa.epv00(jd, 0.0)
        ph, vb = pvh[0], pvb[1]
        em = np.linalg.norm(ph)
        q = erfa.ldsun(p, ph / em, em)
        v = vb / C_AU_DAY
        q = erfa.ab(q, v, em, math.sqrt(1.0 - np.dot(v, v)))
        q = erfa.rxp(erfa.rxr(erfa.nutm80(jd, 0.0), erfa.pmat76(jd, 0.0)), q)
        ar, dr = erfa.c2s(q)
        print(f"{name},{ra_h:.9f},{dec_d:.9f},{pmra},{pmdec},{jd},"
              f"{math.degrees(erfa.anp(a2)) / 15:.10f},{math.degrees(d2):.10f},"
              f"{math.degrees(erfa.anp(ar)) / 15:.10f},{math.degrees(dr):.10f}")
