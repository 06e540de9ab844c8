#!/usr/bin/python3
"""Hour angle of Polaris for the polar finder tests, from ERFA.

The star is the FK5 record the finder uses (taken as ICRS: the frames differ
by milliarcseconds). Apparent right ascension: ICRS -> CIRS (atci13) minus the
equation of the origins (eo06a); local apparent sidereal time from gst06a and
the site's longitude (degrees, west positive). Delta T: 69 s (it moves the
apparent place by far less than the tolerance). The program works from mean
sidereal time, so rows agree to the equation of the equinoxes (about 1 s);
the test allows 2 s of time.

Writes polar_hour_angle.csv beside this script.
Declinations: CIRS and the true equator of date share the pole, so the
CIRS declination is the apparent one.
"""
import math
import os

import erfa

DELTA_T = 69.0
RA_H, DEC_D = 2.5301955556, 89.2640888889
PM_RA_S_CY, PM_DEC_AS_CY = 19.877, -1.52  # s of time / century, " / century
PARALLAX, RV = 0.007, -17.0

# year, month, day, hour, minute (local), lon west deg, GMT offset min
CASES = [
    (2000, 1, 1, 12, 0, 0.0, 0),
    (2005, 3, 20, 21, 30, -2.35, 60),
    (2010, 6, 21, 23, 45, 74.0, -240),
    (2012, 9, 5, 2, 15, -139.7, 540),
    (2015, 12, 31, 22, 0, 122.4, -480),
    (2018, 7, 14, 0, 30, -13.4, 120),
    (2020, 2, 29, 19, 0, 0.0, 0),
    (2023, 11, 11, 3, 10, 58.4, -180),
    (2026, 4, 5, 20, 50, -7.5, 60),
    (2030, 8, 1, 23, 59, 105.0, -420),
    (2035, 10, 20, 18, 5, -151.2, 600),
    (2040, 1, 15, 4, 40, 43.1, -180),
]


def main():
    pr = math.radians(PM_RA_S_CY * 15.0 / 3600.0 / 100.0)  # rad/year of RA
    pd = math.radians(PM_DEC_AS_CY / 3600.0 / 100.0)
    rc, dc = math.radians(RA_H * 15.0), math.radians(DEC_D)
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "polar_hour_angle.csv")
    with open(out, "w") as f:
        f.write("# Polaris hour angle (hours, -12..12) from ERFA: atci13, eo06a, gst06a; "
                "apparent declination (deg, equinox of date) from atci13; made by polar_hour_angle_erfa.py; "
                "tolerances 2 s of time and 1 arcsecond\n")
        f.write("year,month,day,hour,minute,lon_west_deg,gmt_offset_min,hour_angle_h,dec_app_deg\n")
        for (y, mo, d, h, mi, lon_w, off) in CASES:
            u1, u2 = erfa.dtf2d("UTC", y, mo, d, h, mi, 0.0)
            u2 -= off / 1440.0  # local -> UT
            t1, t2 = u1, u2 + DELTA_T / 86400.0
            ri, di, eo = erfa.atci13(rc, dc, pr, pd, PARALLAX, RV, t1, t2)
            ra_app = erfa.anp(ri - eo)
            last = erfa.gst06a(u1, u2, t1, t2) - math.radians(lon_w)
            ha = math.degrees(erfa.anpm(last - ra_app)) / 15.0
            f.write(f"{y},{mo},{d},{h},{mi},{lon_w},{off},{ha:.8f},{math.degrees(di):.8f}\n")
    print("wrote", out)


if __name__ == "__main__":
    main()
