#!/usr/bin/python3
"""Reference horizontal places for the chart projection tests, from ERFA.

For each star (J2000 RA/Dec), site and local civil time two places:
  obs: ICRS -> observed by atco13 with pressure 0 (no refraction), dut1 = 0,
       no polar motion: what the rotated projection vectors approximate;
  hd:  the J2000 place turned by the mean local sidereal time (gmst82) alone
       through hd2ae: the place without reduction to the date.
Writes tests/chart/data/chart_projection.csv.
Run: /usr/bin/python3 tests/reference/gen_chart_projection.py
"""
import math
import os

import erfa

STARS = [  # name, RA hours, Dec degrees (J2000)
    ("Betelgeuse", 5.919529, 7.407064),
    ("Rigel", 5.242298, -8.201640),
    ("Sirius", 6.752481, -16.716116),
    ("Polaris", 2.530301, 89.264109),
    ("Vega", 18.615649, 38.783689),
    ("Capella", 5.278155, 45.997991),
    ("Alnilam", 5.603559, -1.201919),
    ("Deneb", 20.690532, 45.280339),
    ("Antares", 16.490128, -26.432002),
    ("Canopus", 6.399197, -52.695661),
]
SITES = [  # latitude, longitude WEST, GMT offset minutes
    (48.1, -11.6, 60),
    (-33.9, -151.2, 600),
    (40.7, 74.0, -300),
]
TIMES = [(2024, 1, 15, 21, 0), (2007, 3, 26, 21, 0), (2030, 8, 1, 3, 30)]


def main():
    rows = []
    for lat, lonw, off in SITES:
        for (y, mo, d, h, mi) in TIMES:
            ut_min = h * 60 + mi - off
            u1, u2 = erfa.dtf2d("UTC", y, mo, d, 0, 0, 0.0)
            u2 += ut_min / 1440.0
            ut1 = (u1, u2)
            tt1, tt2 = erfa.taitt(*erfa.utctai(u1, u2))
            gmst = erfa.gmst82(*ut1)
            last = gmst - math.radians(lonw)
            for name, ra, dec in STARS:
                rr, dd = math.radians(ra * 15), math.radians(dec)
                aob, zob, hob, dob, rob, eo = erfa.atco13(
                    rr, dd, 0, 0, 0, 0, u1, u2, 0.0, math.radians(-lonw), math.radians(lat), 0.0, 0, 0,
                    0.0, 0.0, 0.0, 0.55)
                az_hd, el_hd = erfa.hd2ae(last - rr, dd, math.radians(lat))
                rows.append((name, ra, dec, lat, lonw, off, y, mo, d, h, mi,
                             90 - math.degrees(zob), math.degrees(aob) % 360,
                             math.degrees(el_hd), math.degrees(az_hd) % 360))
    out = os.path.join(os.path.dirname(__file__), "..", "chart", "data", "chart_projection.csv")
    with open(out, "w") as f:
        f.write("# name,ra_h,dec_deg,lat,lon_west,gmt_offset_min,year,month,day,hour,minute,"
                "alt_obs,az_obs,alt_hd,az_hd (degrees; erfa atco13 without refraction; hd2ae at gmst82)\n")
        for r in rows:
            f.write("%s,%.6f,%.6f,%.1f,%.1f,%d,%d,%d,%d,%d,%d,%.6f,%.6f,%.6f,%.6f\n" % r)


if __name__ == "__main__":
    main()
