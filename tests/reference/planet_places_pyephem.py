#!/usr/bin/python3
"""Geometric places of Mars and Saturn from PyEphem (python3-ephem, VSOP87),
with ERFA's mean obliquity (python3-erfa), for the body engine's tests.

Writes tests/ephemeris/data/planet_places.csv: for 160 instants, whole hours
of Terrestrial Time drawn at random (fixed seed) over 1900-2100, each
planet's heliocentric ecliptic longitude and latitude (degrees, mean
ecliptic and equinox of date) and distance from the Sun (AU), and its
geometric geocentric right ascension and declination of date (the
planet's heliocentric place less the Earth's, both at the instant: no light
time, aberration or nutation; mean equator and equinox of date) and distance.
The apparent places PyEphem gives (light time, aberration, nutation) are
written beside them (app_ra_h, app_dec_deg).

PyEphem takes UT: each instant is passed as TT less PyEphem's own Delta T.

Run by hand: /usr/bin/python3 tests/reference/planet_places_pyephem.py
"""
import math
import os
import random

import ephem
import erfa

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "ephemeris", "data", "planet_places.csv")
DUBLIN_JD = 2415020.0  # PyEphem's dates count days from this Julian date
BODIES = (("Mars", 4, ephem.Mars), ("Saturn", 6, ephem.Saturn))


def vector(lon, lat, r):
    return (r * math.cos(lat) * math.cos(lon), r * math.cos(lat) * math.sin(lon), r * math.sin(lat))


def main():
    rng = random.Random(69)
    jd0 = 2415020.5  # 1900 January 1.0
    span = 2488069.5 - jd0  # to 2100 December 31.0
    instants = sorted((jd0 + math.floor(rng.random() * span), rng.randrange(24)) for _ in range(160))
    with open(OUT, "w") as f:
        f.write("# PyEphem %s (VSOP87) and ERFA's mean obliquity; TT instants; geometric places of date\n"
                % ephem.__version__)
        f.write("year,month,day,hour,jd_tt,body,hlon_deg,hlat_deg,r_au,ra_h,dec_deg,dist_au,app_ra_h,app_dec_deg\n")
        for day_jd, hour in instants:
            jd = day_jd + hour / 24.0
            year, month, day, _ = erfa.jd2cal(day_jd, 0.0)
            tt = ephem.Date(jd - DUBLIN_JD)
            ut = ephem.Date(tt - ephem.delta_t(tt) / 86400.0)
            sun = ephem.Sun()
            sun.compute(ut, epoch=ut)  # for the Sun, hlon and hlat are the Earth's
            earth = vector(float(sun.hlon), float(sun.hlat), sun.earth_distance)
            eps = erfa.obl80(jd, 0.0)
            for _, body_id, make in BODIES:
                body = make()
                body.compute(ut, epoch=ut)
                lon, lat, r = float(body.hlon), float(body.hlat), body.sun_distance
                p = vector(lon, lat, r)
                x, y, z = (p[k] - earth[k] for k in range(3))
                # Ecliptic of date to equator of date.
                ye = y * math.cos(eps) - z * math.sin(eps)
                ze = y * math.sin(eps) + z * math.cos(eps)
                ra = math.degrees(math.atan2(ye, x)) % 360.0 / 15.0
                dec = math.degrees(math.atan2(ze, math.hypot(x, ye)))
                dist = math.sqrt(x * x + ye * ye + ze * ze)
                f.write("%d,%d,%d,%d,%.6f,%d,%.7f,%.7f,%.8f,%.8f,%.7f,%.8f,%.8f,%.7f\n" % (
                    year, month, day, hour, jd, body_id, math.degrees(lon) % 360.0, math.degrees(lat), r,
                    ra, dec, dist, math.degrees(float(body.g_ra)) / 15.0, math.degrees(float(body.g_dec))))


if __name__ == "__main__":
    main()
