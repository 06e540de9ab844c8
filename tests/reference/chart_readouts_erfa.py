#!/usr/bin/python3
"""Reference readouts of the sky chart for bright stars of the Bright Star
Catalogue, as the program's catalogue files are built from it (Debian's
xplanet package, usr/share/xplanet/stars/BSC: Dec, RA, V magnitude, HR).

For each star, at the program's start-up site (48.1 N, 1.8 W, sea level,
GMT + 60 min) on 2027-03-15 22:00 local time:
  mag: the catalogue's V magnitude, as the source gives it;
  ra_app, dec_app: the apparent place of date from ERFA (atci13, then the
      equation of the origins taken off: RA from the true equinox);
  alt_obs, az_obs: ICRS -> observed by atco13 with pressure 0 (no
      refraction), dut1 = 0, no polar motion.
Writes tests/chart/data/chart_readouts.csv.
Run: /usr/bin/python3 tests/reference/chart_readouts_erfa.py [BSC file]
(the file defaults to the one scripts/build-data.sh unpacks).
"""
import math
import os
import sys

import warnings

import erfa

HR = [3982, 4057, 3748, 2943, 2990, 2891, 4534, 4301, 1708, 2061, 1713, 2491, 3165, 5340, 4905, 4295]
SITE = (48.1, 1.8, 60)  # latitude N, longitude W, GMT offset minutes
WHEN = (2027, 3, 15, 22, 0)


def read_bsc(path):
    stars = {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            head, _, tail = line.partition('"')
            name, _, rest = tail.partition('"')
            dec, ra, mag = (float(v) for v in head.split()[:3])
            hr = int(rest.split()[0])
            stars[hr] = (name.strip(), ra, dec, mag)
    return stars


def main():
    warnings.simplefilter("ignore")  # "dubious year": the last leap second is kept
    path = sys.argv[1] if len(sys.argv) > 1 else "/root/.cache/orvinelle/src/usr/share/xplanet/stars/BSC"
    stars = read_bsc(path)
    lat, lonw, off = SITE
    y, mo, d, h, mi = WHEN
    u1, u2 = erfa.dtf2d("UTC", y, mo, d, 0, 0, 0.0)
    u2 += (h * 60 + mi - off) / 1440.0
    tt1, tt2 = erfa.taitt(*erfa.utctai(u1, u2))
    rows = []
    for hr in HR:
        name, ra, dec, mag = stars[hr]
        rr, dd = math.radians(ra * 15), math.radians(dec)
        aob, zob, _, _, _, _ = erfa.atco13(rr, dd, 0, 0, 0, 0, u1, u2, 0.0, math.radians(-lonw), math.radians(lat),
                                           0.0, 0, 0, 0.0, 0.0, 0.0, 0.55)
        ri, di, eo = erfa.atci13(rr, dd, 0, 0, 0, 0, tt1, tt2)
        rows.append((name.replace(" ", "_"), hr, ra, dec, mag, math.degrees(erfa.anp(ri - eo)) / 15,
                     math.degrees(di), 90 - math.degrees(zob), math.degrees(aob) % 360))
    out = os.path.join(os.path.dirname(__file__), "..", "chart", "data", "chart_readouts.csv")
    with open(out, "w") as f:
        f.write("name,hr,ra_h,dec_deg,mag,ra_app_h,dec_app_deg,alt_obs,az_obs\n")
        for r in rows:
            f.write("%s,%d,%.4f,%.4f,%.2f,%.7f,%.6f,%.6f,%.6f\n" % r)


if __name__ == "__main__":
    main()
