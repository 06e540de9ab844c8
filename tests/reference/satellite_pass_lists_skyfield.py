#!/usr/bin/python3
"""The Pass page's lists against skyfield and SGP4: every pass of five kinds
of orbit over a few days, from local midnight of 2026-12-16.

Run once with Debian's python (python3-skyfield, python3-sgp4):
    /usr/bin/python3 tests/reference/satellite_pass_lists_skyfield.py
Writes satellite_pass_lists.csv beside this script.

Sources: python3-sgp4 through skyfield's EarthSatellite (SGP4 with its
deep-space terms, WGS-72), seen from a WGS-84 site at height 0 (skyfield's
wgs84.latlon); the elevation (geometric, no refraction) sampled every 20 s
and each crossing of 0 degree refined by bisection to a millisecond; the
highest elevation the best of 400 samples of the pass. The element sets are the fixtures
tests/skyevents/data/*_dec2026.tle (epoch 2026-12-15 12:00 UT): LEO (51.6
degrees, 15.5 rev/day), sun-synchronous (98.7, 14.2), Molniya-type (63.4,
e 0.70, 2.006), transfer (27, e 0.73, 2.25), geostationary (0.05,
1.00273), and two geosynchronous sets that do rise and set: Tundra-type
(63.4, e 0.2684, 1.00273) and inclined geosynchronous (55, e 0.075,
1.00273).

Rows: one per pass whose AOS and LOS both lie in the window (passes cut by
its ends are left out), AOS and LOS as UT Julian dates, the highest
elevation. A set that never crosses the horizon in the window gets one row
with empty times and its lowest and highest elevation (20-second samples),
in min_el_deg and max_el_deg.

Tolerances (columns aos_tol_s, los_tol_s): the program propagates with
plain SGP, which has no deep-space term; near the apogee of the high orbits
SGP and SGP4 part by tens of kilometres, so a crossing's tolerance is 30 s
plus the time the elevation takes to change by 0.15 degree there, at most
15 minutes; the highest elevation within 1 degree.
"""
import math
import os

import numpy as np
from skyfield.api import EarthSatellite, load, wgs84

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "skyevents", "data")

SITES = {  # latitude, longitude east (degrees), offset from UT (minutes)
    "paris": (48.8566, 2.3522, 60),
    "tromso": (69.6492, 18.9553, 60),
    "sydney": (-33.8688, 151.2093, 660),
    "longyearbyen": (78.2232, 15.6267, 60),
}
CASES = [  # set, site, window in days
    ("leo_dec2026.tle", "paris", 2.0),
    ("sso_dec2026.tle", "longyearbyen", 1.0),
    ("molniya_dec2026.tle", "paris", 5.0),
    ("molniya_dec2026.tle", "tromso", 5.0),
    ("molniya_dec2026.tle", "sydney", 5.0),
    ("transfer_dec2026.tle", "paris", 5.0),
    ("geostationary_dec2026.tle", "paris", 3.0),
    ("geostationary_dec2026.tle", "sydney", 3.0),
    ("tundra_dec2026.tle", "paris", 3.0),
    ("tundra_dec2026.tle", "sydney", 3.0),
    ("igso_dec2026.tle", "paris", 3.0),
    ("igso_dec2026.tle", "sydney", 3.0),
]
TS = load.timescale(builtin=True)
STEP_DAYS = 20.0 / 86400.0


def read_set(name):
    with open(os.path.join(DATA, name)) as f:
        lines = [l.rstrip("\n") for l in f if l.strip()]
    return EarthSatellite(lines[1], lines[2], lines[0], TS)


def elevation(sat, site, jd):
    return (sat - site).at(TS.ut1_jd(jd)).altaz()[0].degrees


def tolerance_s(sat, site, jd):
    h = 30.0 / 86400.0
    rate = abs(elevation(sat, site, jd + h) - elevation(sat, site, jd - h)) / 60.0  # deg/s
    return min(900.0, 30.0 + (0.15 / rate if rate > 0 else 900.0))


def crossing(sat, site, lo, hi):
    """The crossing of 0 degree between lo and hi (UT Julian dates), to 1 ms."""
    elo = elevation(sat, site, lo)
    while (hi - lo) * 86400.0 > 1e-3:
        mid = (lo + hi) / 2
        em = elevation(sat, site, mid)
        if (em < 0) == (elo < 0):
            lo, elo = mid, em
        else:
            hi = mid
    return (lo + hi) / 2


def rows_of(set_name, site_name, days):
    sat = read_set(set_name)
    lat, lon, offset = SITES[site_name]
    site = wgs84.latlon(lat, lon, 0.0)
    # Local midnight of 2026-12-16 as a UT Julian date.
    start = 2461390.5 - offset / 1440.0
    t = start + np.arange(0.0, days, STEP_DAYS)
    el = (sat - site).at(TS.ut1_jd(t)).altaz()[0].degrees
    up = el >= 0
    rows = []
    aos = None
    for i in range(1, len(t)):
        if up[i] and not up[i - 1]:
            aos = crossing(sat, site, t[i - 1], t[i])
        elif not up[i] and up[i - 1] and aos is not None:
            los = crossing(sat, site, t[i - 1], t[i])
            samples = aos + (los - aos) * np.arange(401) / 400.0
            peak = float(np.max((sat - site).at(TS.ut1_jd(samples)).altaz()[0].degrees))
            rows.append((set_name, site_name, lat, lon, offset, "%.8f" % start, "%.8f" % aos, "%.8f" % los,
                         "%.3f" % peak, "", "%.0f" % tolerance_s(sat, site, aos),
                         "%.0f" % tolerance_s(sat, site, los)))
            aos = None
    if not up.any() or up.all():
        rows.append((set_name, site_name, lat, lon, offset, "%.8f" % start, "", "", "%.3f" % el.max(),
                     "%.3f" % el.min(), "", ""))
    return rows


def main():
    with open(os.path.join(HERE, "satellite_pass_lists.csv"), "w") as f:
        f.write("# Pass lists from local midnight of 2026-12-16: skyfield + SGP4 (deep-space\n"
                "# terms), WGS-84 site at height 0, made by satellite_pass_lists_skyfield.py.\n"
                "# UT Julian dates; passes cut by the window's ends are left out; a set that\n"
                "# never crosses the horizon has one row without times (min_el_deg, max_el_deg:\n"
                "# its elevation's range). Tolerances in seconds; max_el within 1 degree.\n")
        f.write("set,site,lat_deg,lon_east_deg,gmt_offset_min,window_start_jd,aos_jd,los_jd,max_el_deg,"
                "min_el_deg,aos_tol_s,los_tol_s\n")
        for set_name, site_name, days in CASES:
            for row in rows_of(set_name, site_name, days):
                f.write(",".join(str(v) for v in row) + "\n")


if __name__ == "__main__":
    main()
