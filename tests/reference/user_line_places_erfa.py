#!/usr/bin/python3
"""The places of the user-catalogue lines of the user-line roads, as the
program's start-up site sees them on 2026-12-15 at 21:30 UT.

Each line's numbers are a J2000.0 place (whatever the line's type). For each:
  ra_app, dec_app: the apparent place of date (atci13, then the equation of
      the origins taken off: RA from the true equinox), what every road of
      date shows (hours, degrees);
  alt: the observed altitude (atco13, pressure 0: no refraction), degrees;
  constellation: astropy's get_constellation of the J2000.0 place (N. G.
      Roman's 1987 table; each place lies degrees from a boundary, so
      astropy's aberration does not move it across one).
The site: latitude 48.1 N, longitude 1.8 W as the program stores them
(single precision), sea level, GMT offset 0; dut1 0, no polar motion.
Writes tests/data/data/user_line_places.csv.
Run: /usr/bin/python3 tests/reference/user_line_places_erfa.py
"""
import math
import os
import struct

import astropy.units as u
import erfa
from astropy.coordinates import SkyCoord, get_constellation

PLACES = [  # RA hours, Dec degrees (J2000), as the lines give them
    (3.0, 17.0),
    (4.0, 50.0),
    (8.0, 20.0),
    (10.0, 30.0),
    (6.0, 40.0),
    (5.0, 30.0),
    (2.0, 60.0),
    (23.0, 10.0),
    (1.0, 25.0),
]


def single(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def main():
    lat, lon = math.radians(single(48.1)), -math.radians(single(1.8))
    u1, u2 = erfa.dtf2d("UTC", 2026, 12, 15, 21, 30, 0.0)
    tt1, tt2 = erfa.taitt(*erfa.utctai(u1, u2))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "data", "user_line_places.csv")
    with open(out, "w") as f:
        f.write("# ra_h,dec_deg (J2000),ra_app_h,dec_app_deg,alt_deg,constellation; pyerfa %s, tests/reference/%s\n"
                % (erfa.__version__, os.path.basename(__file__)))
        for ra, dec in PLACES:
            rr, dd = math.radians(ra * 15), math.radians(dec)
            ri, di, eo = erfa.atci13(rr, dd, 0, 0, 0, 0, tt1, tt2)
            aob, zob, hob, dob, rob, eo2 = erfa.atco13(
                rr, dd, 0, 0, 0, 0, u1, u2, 0.0, lon, lat, 0.0, 0, 0, 0.0, 0.0, 0.0, 0.55)
            constellation = get_constellation(SkyCoord(ra=ra * 15 * u.deg, dec=dec * u.deg, frame="icrs"),
                                              short_name=True)
            f.write("%.4f,%.4f,%.6f,%.6f,%.3f,%s\n" % (ra, dec, math.degrees(erfa.anp(ri - eo)) / 15,
                                                        math.degrees(di), 90 - math.degrees(zob), constellation))


main()
