#!/usr/bin/python3
"""Reference tables of the alignment tests: tests/reference/alignment_tables.inc.

1. A perfectly aligned alt-azimuth mount: azimuth and altitude of stars from
   ERFA's hour-angle-to-horizon conversion (erfa.hd2ae). The clock runs in
   degrees of time from T0; the sidereal time advances 1.002737909350795 times
   as fast. Agreement expected within 1e-8 degree.
2. Pointing-model fits: synthetic stars with injected terms and a little
   deterministic noise, solved by numpy's least squares from the design rows
   written out here independently. Agreement expected within 0.1 arcsecond.

Run: /usr/bin/python3 tests/reference/gen_alignment_reference.py > tests/reference/alignment_tables.inc
"""
import math

import erfa
import numpy as np

K = 1.002737909350795
D2R = math.pi / 180


def horizon_table():
    phi = 48.85 * D2R
    theta0 = 1.234  # sidereal time at clock zero, radians
    t0_deg = 300.0  # reference time, degrees of time (20:00)
    stars = [  # time (deg of time), ra (deg), dec (deg)
        (300.0, 279.2347, 38.7837), (301.5, 213.9153, 19.1824), (302.0, 310.3580, 45.2803),
        (305.25, 101.2872, -16.7161), (310.0, 88.7929, 7.4071), (320.0, 37.9546, 89.2641),
        (330.5, 165.9320, 61.7510), (345.0, 344.4127, -29.6222), (355.9, 0.5, 0.0),
        (356.5, 250.0, -5.0),
    ]
    rows = []
    for time_deg, ra, dec in stars:
        lst = theta0 + K * (time_deg - t0_deg) * D2R + K * t0_deg * D2R
        ha = lst - ra * D2R
        az, alt = erfa.hd2ae(ha, dec * D2R, phi)
        rows.append((time_deg, ra, dec, math.degrees(az) % 360, math.degrees(alt)))
    # Keep stars above the horizon only.
    return [r for r in rows if r[4] > 1.0]


def rows_equatorial(a, b, lst, terms):
    h = (lst * 15 - a) * D2R
    ar, br = a * D2R, b * D2R
    first = [1, 0, 1 / math.cos(br), math.tan(br), -math.cos(h) * math.tan(br), math.sin(h) * math.tan(br)]
    second = [0, 1, 0, 0, math.sin(h), math.cos(h)]
    return first[:terms], second[:terms]


def rows_altaz(a, b, lst, terms):
    ar, br = a * D2R, b * D2R
    first = [1, 0, 1 / math.cos(br), math.tan(br), 0, math.sin(ar) * math.tan(br), -math.cos(ar) * math.tan(br)]
    second = [0, 1, 0, 0, math.cos(br), math.cos(ar), math.sin(ar)]
    return first[:terms], second[:terms]


def pointing_table(rows_fn, terms, injected, seed):
    rng = np.random.default_rng(seed)
    stars = []
    design, rhs = [], []
    for i in range(12):
        a = (i * 31.0 + 7) % 360
        b = -20 + (i * 37) % 95 if rows_fn is rows_equatorial else 15 + (i * 13) % 65
        lst = (i * 1.7 + 3.1) % 24
        f, s = rows_fn(a, b, lst, terms)
        noise = rng.normal(0, 2e-6, 2)  # radians, about 0.4 arcsecond
        dp = sum(x * c for x, c in zip(f, injected)) + noise[0]
        dq = sum(x * c for x, c in zip(s, injected)) + noise[1]
        p, q = a + math.degrees(dp), b + math.degrees(dq)
        stars.append((a, b, p, q, lst))
        design += [f, s]
        rhs += [(p - a) * D2R, (q - b) * D2R]
    solution = np.linalg.lstsq(np.array(design), np.array(rhs), rcond=None)[0]
    return stars, solution


def emit_stars(name, stars, fmt):
    print(f"constexpr {name}[] = {{")
    for s in stars:
        print("    {" + ", ".join(fmt % v for v in s) + "},")
    print("};")


def main():
    print("// Made by tests/reference/gen_alignment_reference.py (ERFA, numpy); do not edit.")
    print("// Horizon rows: time (degrees of time), ra, dec, azimuth, altitude (degrees);")
    print("// site latitude 48.85, T0 = 20:00:00. Tolerance 1e-8 degree.")
    emit_stars("HorizonRow kErfaHorizon", horizon_table(), "%.12f")
    eq_injected = [30e-5, -20e-5, 8e-5, -5e-5, 12e-5, -9e-5]  # IH ID CH NP MA ME, radians
    stars, solution = pointing_table(rows_equatorial, 6, eq_injected, 1)
    print("// Pointing rows: A, B, P, Q (degrees), Lst (hours); solutions in radians. Tolerance 0.1 arcsecond.")
    emit_stars("PointingRow kEquatorialStars", stars, "%.12f")
    print("constexpr double kEquatorialSolution[] = {" + ", ".join("%.15e" % v for v in solution) + "};")
    az_injected = [-15e-5, 25e-5, 6e-5, 4e-5, -7e-5, 11e-5, 3e-5]
    stars, solution = pointing_table(rows_altaz, 7, az_injected, 2)
    emit_stars("PointingRow kAltAzimuthStars", stars, "%.12f")
    print("constexpr double kAltAzimuthSolution[] = {" + ", ".join("%.15e" % v for v in solution) + "};")


main()
