#!/usr/bin/python3
"""J2000.0 positions precessed to the mean equator and equinox of B1875.0
(JD 2405889.25855) with ERFA's IAU 1976 precession matrix (erfa.pmat76).
Writes precession_b1875.csv; run with Debian's python3 (python3-erfa)."""
import math
import erfa

JD = 2405889.25855
rows = [  # ra hours, dec degrees (J2000.0)
    (6.7525, -16.7161), (2.5302, 89.2641), (6.0, -30.0), (18.6156, 38.7836),
    (0.0, 0.0), (23.99, -89.5), (12.0, 45.0), (14.66, -60.8353),
]
m = erfa.pmat76(2400000.5, JD - 2400000.5)
with open("precession_b1875.csv", "w") as out:
    out.write("ra_j2000_h,dec_j2000_deg,ra_b1875_h,dec_b1875_deg\n")
    for ra, dec in rows:
        v = erfa.s2c(ra * math.pi / 12, dec * math.pi / 180)
        w = erfa.rxp(m, v)
        a, d = erfa.c2s(w)
        a = erfa.anp(a)
        out.write(f"{ra},{dec},{a * 12 / math.pi:.9f},{d * 180 / math.pi:.9f}\n")
