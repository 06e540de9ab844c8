#!/usr/bin/python3
"""Reference tables for the satellite computation.

Run once with Debian's python (python3-sgp4, python3-erfa, numpy installed):
    /usr/bin/python3 tests/reference/gen_satellites.py
Writes satellite_passes.csv, satellite_passes_long.csv and
satellite_gmst82.csv beside this script.

Sources:
  python3-sgp4 (Vallado's SGP4, WGS-72 constants) for the satellite's TEME
      position; our program propagates with plain SGP, which differs from SGP4
      by a few km for these drag-free sets: the tolerances allow for it;
  ERFA (eraGmst82) to turn TEME into the Earth's frame, and eraGd2gc for the
      WGS-84 site (height 0);
  the element sets are the test fixtures in tests/skyevents/data/.
Passes: the elevation is sampled every 10 s over two days from the epoch of
the set, each sign change refined by bisection to a millisecond; passes cut
by the window's ends are left out. The three columns after the middle
elevation are the tolerances; the last two give the culmination (the highest
point, by a golden-section search), whose tolerances the tests derive from
the AOS and LOS ones.

Long passes (satellite_passes_long.csv): a Molniya-like, a GTO-like and an
inclined geosynchronous set over three days, seen from 48 N at five
longitudes (two where a gap below the horizon between passes is shortest,
shorter than a sixth of the period) and from 34 S, found the same way. Near these sets' apogees SGP and
SGP4 (with its deep-space terms) part by tens of kilometres, so the AOS and
LOS tolerance is 30 s plus the time the elevation takes to change by 0.15
degree at the crossing, at most 15 minutes.
"""
import math
import os

import erfa
import numpy as np
from sgp4.api import Satrec, WGS72

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "skyevents", "data")

SITES = [  # name, latitude deg, longitude deg EAST
    ("equator", 0.0, 0.0),
    ("munich", 48.0, 11.0),
    ("patagonia", -60.0, -70.0),
]
SETS = ["iss_like.tle", "polar.tle"]
STEP_DAYS = 10.0 / 86400.0
WINDOW_DAYS = 2.0
AOS_LOS_TOL_S = 20.0
MID_EL_TOL_DEG = 0.5


def read_set(name):
    with open(os.path.join(DATA, name)) as f:
        lines = [l.rstrip("\n") for l in f if l.strip()]
    return lines[1], lines[2]


def elevation_deg(sat, site, jd):
    """Elevations (degrees) of the satellite at the UT Julian dates jd (array)."""
    jd = np.atleast_1d(jd)
    whole = np.floor(jd)
    frac = jd - whole
    err, r, _ = sat.sgp4_array(whole, frac)
    assert not err.any()
    theta = erfa.gmst82(whole, frac)
    c, s = np.cos(theta), np.sin(theta)
    x = c * r[:, 0] + s * r[:, 1]
    y = -s * r[:, 0] + c * r[:, 1]
    z = r[:, 2]
    _, lat, lon = site
    phi, lam = math.radians(lat), math.radians(lon)
    obs = erfa.gd2gc(1, lam, phi, 0.0) / 1000.0  # WGS-84, km
    dx, dy, dz = x - obs[0], y - obs[1], z - obs[2]
    up = (math.cos(phi) * math.cos(lam) * dx + math.cos(phi) * math.sin(lam) * dy
          + math.sin(phi) * dz)
    return np.degrees(np.arcsin(up / np.sqrt(dx * dx + dy * dy + dz * dz)))


def crossing(sat, site, lo, hi):
    elo = elevation_deg(sat, site, lo)[0]
    while hi - lo > 1e-3 / 86400.0:
        mid = (lo + hi) / 2
        em = elevation_deg(sat, site, mid)[0]
        if (em < 0) == (elo < 0):
            lo, elo = mid, em
        else:
            hi = mid
    return (lo + hi) / 2


def culmination(sat, site, aos, los):
    """The UT Julian date and elevation (degrees) of the pass's highest point:
    the best of 400 samples, then a golden-section search around it to 1 ms."""
    t = np.linspace(aos, los, 401)
    i = int(np.argmax(elevation_deg(sat, site, t)))
    lo, hi = t[max(i - 1, 0)], t[min(i + 1, 400)]
    g = (math.sqrt(5) - 1) / 2
    while hi - lo > 1e-3 / 86400.0:
        a, b = hi - g * (hi - lo), lo + g * (hi - lo)
        if elevation_deg(sat, site, a)[0] < elevation_deg(sat, site, b)[0]:
            lo = a
        else:
            hi = b
    jd = (lo + hi) / 2
    return jd, elevation_deg(sat, site, jd)[0]


def find_passes(sets, sites, window_days, tolerances):
    """Rows of the passes of `sets` over `sites` within the window from each
    set's epoch; tolerances(sat, site, aos, los) gives the last three cells."""
    rows = []
    for name in sets:
        l1, l2 = read_set(name)
        sat = Satrec.twoline2rv(l1, l2, WGS72)
        start = sat.jdsatepoch + sat.jdsatepochF
        t = start + np.arange(0.0, window_days, STEP_DAYS)
        for site in sites:
            el = elevation_deg(sat, site, t)
            up = el >= 0
            aos = None
            for i in range(1, len(t)):
                if up[i] and not up[i - 1]:
                    aos = crossing(sat, site, t[i - 1], t[i])
                elif not up[i] and up[i - 1] and aos is not None:
                    los = crossing(sat, site, t[i - 1], t[i])
                    mid_el = elevation_deg(sat, site, (aos + los) / 2)[0]
                    max_jd, max_el = culmination(sat, site, aos, los)
                    rows.append((name, site[0], site[1], -site[2] + 0.0, "%.8f" % start,
                                 "%.8f" % aos, "%.8f" % los, "%.4f" % mid_el)
                                + tolerances(sat, site, aos, los)
                                + ("%.8f" % max_jd, "%.4f" % max_el))
                    aos = None
    return rows


def write_passes(file_name, header, rows):
    with open(os.path.join(HERE, file_name), "w") as f:
        f.write(header)
        f.write("set,site,lat_deg,lon_west_deg,window_start_jd,aos_jd,los_jd,mid_el_deg,"
                "aos_tol_s,los_tol_s,mid_el_tol_deg,max_jd,max_el_deg\n")
        for row in rows:
            f.write(",".join(str(v) for v in row) + "\n")


def passes():
    rows = find_passes(SETS, SITES, WINDOW_DAYS,
                       lambda sat, site, aos, los: (AOS_LOS_TOL_S, AOS_LOS_TOL_S, MID_EL_TOL_DEG))
    write_passes("satellite_passes.csv",
                 "# Passes of the fixture element sets: python3-sgp4 (WGS-72, TEME) turned into\n"
                 "# look angles with ERFA's GMST 1982 and a WGS-84 site at height 0; made by\n"
                 "# gen_satellites.py. Times are UT Julian dates; the window is two days from\n"
                 "# window_start_jd; passes cut by its ends are left out.\n", rows)
    return rows


LONG_SETS = ["molniya_like.tle", "gto_like.tle", "igso_like.tle"]
LONG_SITES = [  # name, latitude deg, longitude deg EAST
    ("munich48", 48.0, 11.0),
    ("maryland48", 48.0, -77.0),
    ("heilongjiang48", 48.0, 128.0),
    ("manitoba48", 48.0, -90.0),  # the Molniya-like set's shortest gap: 1.97 h
    ("kazakhstan48", 48.0, 70.0),  # the GTO-like set's: 1.18 h
    ("sydney", -33.9, 151.2),
]
LONG_WINDOW_DAYS = 3.0


def crossing_tolerance_s(sat, site, jd):
    """30 s plus the time for a change of 0.15 degree at the crossing."""
    h = 30.0 / 86400.0
    rate = abs(elevation_deg(sat, site, jd + h)[0] - elevation_deg(sat, site, jd - h)[0]) / 60.0  # deg/s
    return min(900.0, 30.0 + (0.15 / rate if rate > 0 else 900.0))


def long_passes():
    rows = find_passes(LONG_SETS, LONG_SITES, LONG_WINDOW_DAYS,
                       lambda sat, site, aos, los: ("%.0f" % crossing_tolerance_s(sat, site, aos),
                                                    "%.0f" % crossing_tolerance_s(sat, site, los), 1.0))
    write_passes("satellite_passes_long.csv",
                 "# Passes of long-period fixture sets: python3-sgp4 (WGS-72, TEME, deep-space\n"
                 "# terms) turned into look angles with ERFA's GMST 1982 and a WGS-84 site at\n"
                 "# height 0; made by gen_satellites.py. Times are UT Julian dates; the window\n"
                 "# is three days from window_start_jd; passes cut by its ends are left out.\n", rows)
    return rows


def gmst():
    rows = []
    for i in range(20):
        # 1980-01-01 0h UT plus steps of 1111.37 days: spread over 1980-2040,
        # at every hour of the day.
        jd = 2444239.5 + i * 1111.37
        whole = math.floor(jd)
        rows.append(("%.5f" % jd, "%.12f" % erfa.gmst82(whole, jd - whole), 1e-9))
    with open(os.path.join(HERE, "satellite_gmst82.csv"), "w") as f:
        f.write("# Greenwich mean sidereal time (IAU 1982), ERFA eraGmst82 with UT1 = UT;\n"
                "# made by gen_satellites.py. Angles in radians, 0..2pi.\n")
        f.write("jd_ut,gmst_rad,tol_rad\n")
        for row in rows:
            f.write(",".join(str(v) for v in row) + "\n")


if __name__ == "__main__":
    rows = passes()
    long_rows = long_passes()
    print(len(long_rows), "long passes")
    gmst()
    print(len(rows), "passes; lowest middle elevation",
          min(float(r[7]) for r in rows))
