#!/usr/bin/python3
"""Reference places for the chart modes that project one star at a time
(Sky Map, Horizon View) and the equatorial star field, from ERFA.

For each star (J2000 place without proper motion), site and local civil time:
  alt_obs, az_obs: ICRS -> observed by atco13 with pressure 0 (no
      refraction), dut1 = 0, no polar motion;
  ra_app, dec_app: the apparent place of date (atci13, then the equation of
      the origins taken off: RA from the true equinox), what a planet's
      list entry holds.
Paris and Sydney now and in 2100. Writes tests/chart/data/chart_place_of_date.csv.
Run: /usr/bin/python3 tests/reference/chart_place_of_date_erfa.py
"""
import math
import os
import warnings

import erfa

STARS = [  # name, RA hours, Dec degrees (J2000)
    ("Polaris", 2.530301, 89.264109),
    ("Betelgeuse", 5.919529, 7.407064),
    ("Sirius", 6.752481, -16.716116),
    ("Capella", 5.278155, 45.997991),
    ("Deneb", 20.690532, 45.280339),
    ("Canopus", 6.399197, -52.695661),
    ("Achernar", 1.628556, -57.236753),
    ("Acrux", 12.443311, -63.099093),
    ("Rigel", 5.242298, -8.201640),
]
CASES = [  # site, latitude, longitude WEST, GMT offset minutes, local date and time
    ("Paris", 48.8566, -2.3522, 60, (2026, 12, 15, 21, 30)),
    ("Paris", 48.8566, -2.3522, 60, (2100, 12, 15, 21, 30)),
    ("Sydney", -33.8688, -151.2093, 660, (2027, 1, 10, 22, 0)),
    ("Sydney", -33.8688, -151.2093, 660, (2100, 1, 10, 22, 0)),
]


def main():
    warnings.simplefilter("ignore")  # "dubious year" for 2100: the last leap second is kept
    rows = []
    for site, lat, lonw, off, (y, mo, d, h, mi) in CASES:
        u1, u2 = erfa.dtf2d("UTC", y, mo, d, 0, 0, 0.0)
        u2 += (h * 60 + mi - off) / 1440.0
        tt1, tt2 = erfa.taitt(*erfa.utctai(u1, u2))
        for name, ra, dec in STARS:
            rr, dd = math.radians(ra * 15), math.radians(dec)
            aob, zob, hob, dob, rob, eo = erfa.atco13(
                rr, dd, 0, 0, 0, 0, u1, u2, 0.0, math.radians(-lonw), math.radians(lat), 0.0, 0, 0,
                0.0, 0.0, 0.0, 0.55)
            ri, di, eo2 = erfa.atci13(rr, dd, 0, 0, 0, 0, tt1, tt2)
            ra_app = erfa.anp(ri - eo2)
            rows.append((site, name, ra, dec, lat, lonw, off, y, mo, d, h, mi,
                         90 - math.degrees(zob), math.degrees(aob) % 360,
                         math.degrees(ra_app) / 15, math.degrees(di)))
    out = os.path.join(os.path.dirname(__file__), "..", "chart", "data", "chart_place_of_date.csv")
    with open(out, "w") as f:
        f.write("# site,name,ra_h,dec_deg,lat,lon_west,gmt_offset_min,year,month,day,hour,minute,"
                "alt_obs,az_obs,ra_app_h,dec_app_deg (erfa atco13 without refraction; atci13 - eo)\n")
        for r in rows:
            f.write("%s,%s,%.7f,%.7f,%.4f,%.4f,%d,%d,%d,%d,%d,%d,%.6f,%.6f,%.7f,%.6f\n" % r)


if __name__ == "__main__":
    main()
