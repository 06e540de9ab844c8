#!/usr/bin/python3
"""Reference places of date for the chart's reduction of J2000 places, which
takes a moment as a UT Julian date.

For each moment (UT) and star (J2000 place, no proper motion): the apparent
place of date from ERFA (atci13, the equation of the origins taken off: RA
from the true equinox), then the equation of the equinoxes (ee06a) taken
off, so that RA counts from the mean equinox of date as the chart's hour
angle does (mean sidereal time minus RA).
Writes tests/chart/data/chart_reduction.csv.
Run: /usr/bin/python3 tests/reference/chart_reduction_erfa.py
"""
import math
import os
import warnings

import erfa

STARS = [  # name, RA hours, Dec degrees (J2000)
    ("Polaris", 2.530301, 89.264109),
    ("Betelgeuse", 5.919529, 7.407064),
    ("Sirius", 6.752481, -16.716116),
    ("Acrux", 12.443311, -63.099093),
    ("Deneb", 20.690532, 45.280339),
]
MOMENTS = [  # UT
    (2026, 12, 15, 20, 30),
    (2027, 1, 10, 11, 0),
    (2100, 12, 15, 20, 30),
    (1950, 6, 1, 3, 15),
]


def main():
    warnings.simplefilter("ignore")  # "dubious year" far from the present
    rows = []
    for (y, mo, d, h, mi) in MOMENTS:
        u1, u2 = erfa.dtf2d("UTC", y, mo, d, h, mi, 0.0)
        tt1, tt2 = erfa.taitt(*erfa.utctai(u1, u2))
        ee = erfa.ee06a(tt1, tt2)
        for name, ra, dec in STARS:
            ri, di, eo = erfa.atci13(math.radians(ra * 15), math.radians(dec), 0, 0, 0, 0, tt1, tt2)
            ra_mean = erfa.anp(ri - eo - ee)
            rows.append((name, ra, dec, u1 + u2, math.degrees(ra_mean) / 15, math.degrees(di)))
    out = os.path.join(os.path.dirname(__file__), "..", "chart", "data", "chart_reduction.csv")
    with open(out, "w") as f:
        f.write("# name,ra_h,dec_deg,jd_ut,ra_of_date_h,dec_of_date_deg (erfa atci13 - eo - ee06a: RA from the"
                " mean equinox of date)\n")
        for r in rows:
            f.write("%s,%.6f,%.6f,%.6f,%.8f,%.7f\n" % r)


if __name__ == "__main__":
    main()
