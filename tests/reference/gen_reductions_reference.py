#!/usr/bin/python3
"""Reference tables for the star reductions, computed with ERFA (python3-erfa).

Run once with Debian's python (/usr/bin/python3) from the project root:
    /usr/bin/python3 tests/reference/gen_reductions_reference.py
It writes tests/reference/reductions_*.csv. Dates are spread pseudo-randomly
(fixed seed) over 1900-2100; angles are radians unless a column says otherwise.

Tables:
  reductions_precession.csv  IAU 1976 precession matrix between two general
                             epochs (eraPrec76 angles, R3(-z) R2(theta) R3(-zeta)).
  reductions_nutation.csv    IAU 1980 nutation (eraNut80, arcsec), mean obliquity
                             (eraObl80, arcsec), equation of the equinoxes
                             (eraEqeq94, seconds of time), GMST (eraGmst82 at the
                             same date taken as UT1, hours), nutation matrix
                             (eraNutm80, mean -> true).
  reductions_aberration.csv  eraAb: natural -> proper direction for the Earth's
                             barycentric velocity of eraEpv00.
  reductions_deflection.csv  eraLdsun: light deflection by the Sun for a star at
                             infinity, the observer at the Earth of eraEpv00.
  reductions_horizon.csv     eraHd2ae: azimuth and zenith distance (degrees) of a
                             place of date, sidereal time eraGmst82(UT) +
                             eraEqeq94(TT).
  reductions_earth.csv       eraEpv00: barycentric and heliocentric Earth
                             position (AU) and velocity (AU/day), J2000 frame.
  reductions_apparent.csv    apparent places of date (ra hours, dec degrees) of
                             stars at infinity without proper motion, the chain
                             eraLdsun -> eraAb -> eraPmat76 -> eraNutm80 with the
                             Earth of eraEpv00; the topocentric columns add the
                             observer's state from eraPvtob (GAST as the Earth's
                             angle, no polar motion).
"""
import math
import os
import random

import erfa
import numpy as np

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)))
JD_1900 = 2415020.5
JD_2100 = 2488069.5
C_AU_DAY = 173.14463348  # speed of light in AU/day (the reductions' value)
rng = random.Random(20240608)


def dates(n):
    return [rng.uniform(JD_1900, JD_2100) for _ in range(n)]


def unit(ra, dec):
    return np.array([math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec)])


def random_dir():
    return unit(rng.uniform(0, 2 * math.pi), math.asin(rng.uniform(-1, 1)))


def write(name, header, rows):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(",".join(header) + "\n")
        for r in rows:
            f.write(",".join(repr(float(x)) for x in r) + "\n")


def tdb_minus_tt(jd):
    # ERFA's full TDB-TT model at the geocentre (seconds).
    return erfa.dtdb(jd, 0.0, 0.0, 0.0, 0.0, 0.0)


def precession_rows():
    rows = []
    pairs = [(2451545.0, d) for d in dates(15)] + [(a, b) for a, b in zip(dates(15), dates(15))]
    for jd1, jd2 in pairs:
        zeta, z, theta = erfa.prec76(jd1, 0.0, jd2, 0.0)
        r = erfa.ir()
        r = erfa.rz(-zeta, r)
        r = erfa.ry(theta, r)
        r = erfa.rz(-z, r)
        rows.append([jd1, jd2] + list(np.asarray(r).ravel()))
    return rows


def nutation_rows():
    rows = []
    for jd in dates(30) + [2446895.5, 2451545.0]:
        dpsi, deps = erfa.nut80(jd, 0.0)
        obl = erfa.obl80(jd, 0.0)
        ee = erfa.eqeq94(jd, 0.0)
        gmst = erfa.gmst82(jd, 0.0)
        n = erfa.nutm80(jd, 0.0)
        rows.append([jd, dpsi * erfa.DR2AS, deps * erfa.DR2AS, obl * erfa.DR2AS, ee * erfa.DR2AS / 15.0,
                     gmst * 12.0 / math.pi] + list(np.asarray(n).ravel()))
    return rows


def earth_state(jd):
    pvh, pvb = erfa.epv00(jd, 0.0)
    return (np.asarray(pvb["p"]), np.asarray(pvb["v"]), np.asarray(pvh["p"]), np.asarray(pvh["v"]))


def aberration_rows():
    rows = []
    for jd in dates(30):
        pb, vb, ph, vh = earth_state(jd)
        p = random_dir()
        v = vb / C_AU_DAY
        bm1 = math.sqrt(1.0 - np.dot(v, v))
        out = erfa.ab(p, v, np.linalg.norm(ph), bm1)
        rows.append([jd] + list(p) + list(vb) + list(ph) + list(out))
    return rows


def deflection_rows():
    rows = []
    for jd in dates(30):
        pb, vb, ph, vh = earth_state(jd)
        em = np.linalg.norm(ph)
        e = ph / em
        # Elongation from the Sun between 0.5 and 179.5 degrees.
        elong = math.radians(rng.uniform(0.5, 179.5))
        sun = -e
        # A direction at that angle from the Sun, about a random axis.
        axis = np.cross(sun, random_dir())
        axis /= np.linalg.norm(axis)
        p = sun * math.cos(elong) + np.cross(axis, sun) * math.sin(elong)
        out = erfa.ldsun(p, e, em)
        rows.append([jd] + list(p) + list(ph) + list(out))
    return rows


def horizon_rows():
    rows = []
    for jd in dates(40):
        deltat = rng.uniform(-5.0, 120.0)
        lat = rng.uniform(-89.0, 89.0)
        lon_east = rng.uniform(-180.0, 180.0)
        ra_h = rng.uniform(0.0, 24.0)
        dec = math.degrees(math.asin(rng.uniform(-1, 1)))
        ujd = jd - deltat / 86400.0
        gast = erfa.gmst82(ujd, 0.0) + erfa.eqeq94(jd, 0.0)
        ha = gast + math.radians(lon_east) - ra_h * math.pi / 12.0
        az, el = erfa.hd2ae(ha, math.radians(dec), math.radians(lat))
        rows.append([jd, deltat, lat, lon_east, ra_h, dec, 90.0 - math.degrees(el), math.degrees(az)])
    return rows


def earth_rows():
    rows = []
    for jd in dates(60):
        pb, vb, ph, vh = earth_state(jd)
        rows.append([jd] + list(pb) + list(vb) + list(ph) + list(vh))
    return rows


def apparent_rows():
    rows = []
    for jd in dates(40):
        tdb = jd + tdb_minus_tt(jd) / 86400.0
        pb, vb, ph, vh = earth_state(tdb)
        ra = rng.uniform(0, 2 * math.pi)
        dec = math.asin(rng.uniform(-1, 1))
        p = unit(ra, dec)
        npm = erfa.rxr(erfa.nutm80(tdb, 0.0), erfa.pmat76(tdb, 0.0))

        def place(pbo, vbo, pho):
            em = np.linalg.norm(pho)
            q = erfa.ldsun(p, pho / em, em)
            v = vbo / C_AU_DAY
            q = erfa.ab(q, v, em, math.sqrt(1.0 - np.dot(v, v)))
            q = erfa.rxp(npm, q)
            r, d = erfa.c2s(q)
            return (erfa.anp(r) * 12.0 / math.pi, math.degrees(d))

        geo = place(pb, vb, ph)
        # Observer: a random site, GAST as the Earth's angle, true equator of
        # date -> J2000 by the transpose of N P.
        deltat = rng.uniform(20.0, 70.0)
        lat = rng.uniform(-80.0, 80.0)
        lon_east = rng.uniform(-180.0, 180.0)
        height = rng.uniform(0.0, 3000.0)
        ujd = jd - deltat / 86400.0
        gast = erfa.gmst82(ujd, 0.0) + erfa.eqeq94(tdb, 0.0)
        pv = erfa.pvtob(math.radians(lon_east), math.radians(lat), height, 0.0, 0.0, 0.0, gast)
        po = erfa.trxp(npm, np.asarray(pv["p"])) / erfa.DAU
        vo = erfa.trxp(npm, np.asarray(pv["v"])) / erfa.DAU * 86400.0
        topo = place(pb + po, vb + vo, ph + po)
        rows.append([jd, ra * 12.0 / math.pi, math.degrees(dec), geo[0], geo[1], deltat, lat, lon_east, height,
                     topo[0], topo[1]])
    return rows


def main():
    m = ["m%d%d" % (i, j) for i in range(3) for j in range(3)]
    write("reductions_precession.csv", ["jd1", "jd2"] + m, precession_rows())
    write("reductions_nutation.csv", ["jd", "dpsi_as", "deps_as", "obl_as", "eqeq_s", "gmst_h"] + m,
          nutation_rows())
    write("reductions_aberration.csv",
          ["jd", "px", "py", "pz", "vx_au_d", "vy_au_d", "vz_au_d", "sx_au", "sy_au", "sz_au", "qx", "qy", "qz"],
          aberration_rows())
    write("reductions_deflection.csv",
          ["jd", "px", "py", "pz", "ex_au", "ey_au", "ez_au", "qx", "qy", "qz"], deflection_rows())
    write("reductions_horizon.csv",
          ["jd_tt", "deltat_s", "lat_deg", "lon_east_deg", "ra_h", "dec_deg", "zd_deg", "az_deg"], horizon_rows())
    write("reductions_earth.csv",
          ["jd_tdb", "bpx", "bpy", "bpz", "bvx", "bvy", "bvz", "hpx", "hpy", "hpz", "hvx", "hvy", "hvz"],
          earth_rows())
    write("reductions_apparent.csv",
          ["jd_tt", "ra_h", "dec_deg", "app_ra_h", "app_dec_deg", "deltat_s", "lat_deg", "lon_east_deg",
           "height_m", "topo_ra_h", "topo_dec_deg"], apparent_rows())


if __name__ == "__main__":
    main()
