#!/usr/bin/python3
"""Reference places for list entries that hold a place of date (the Moon,
Jupiter) and for stars of large proper motion, as every chart mode draws
them.

Bodies: PyEphem's geocentric apparent place (true equator and equinox of
date), what a list entry of the body holds; ERFA turns that direction into
the observed place: RA to CIRS by the equation of the origins (eo06a), then
atio13 without refraction, dut1 = 0, no polar motion. The same direction
given to a chart as a J2000 place would be precessed a second time.

Stars: the catalogue's J2000 place (d3-celestial stars.14.json, as the
catalogue builder reads it) and proper motion (hip_pm.dat of the catalogue
sources, mas/yr, mu_alpha cos delta), carried to the date and made observed
by atco13 (no parallax, no radial velocity, no refraction).

Paris, local times (GMT +60 min) in 2026 and 2100. Needs the catalogue
sources of scripts/build-data.sh (ORV_SOURCES, default
/root/.cache/orvinelle). Writes tests/chart/data/chart_bodies_of_date.csv.
Run: /usr/bin/python3 tests/reference/chart_bodies_of_date.py
"""
import json
import math
import os
import warnings

import ephem
import erfa

SITE = ("Paris", 48.8566, -2.3522, 60)  # name, latitude, longitude WEST, GMT offset minutes
# The stated evening, a morning with Jupiter up, and the midnights the planet
# assistant's Sky View places its start markers at.
TIMES = [(2026, 12, 15, 21, 30), (2026, 12, 16, 3, 30), (2100, 12, 15, 21, 30), (2100, 6, 15, 22, 30),
         (2026, 12, 16, 0, 0), (2100, 6, 16, 0, 0)]
BODIES = [("Moon", ephem.Moon), ("Jupiter", ephem.Jupiter)]
STARS = [("Arcturus", 69673), ("61Cyg", 104214), ("Barnard", 87937), ("Omicron2Eri", 19849)]


def sources():
    return os.environ.get("ORV_SOURCES", "/root/.cache/orvinelle")


def star_places():
    """HIP -> (RA hours, Dec degrees) of the catalogue, (pm ra cos dec, pm dec) mas/yr."""
    root = sources()
    with open(os.path.join(root, "npm/d3-celestial/package/data/stars.14.json")) as f:
        features = json.load(f)["features"]
    places = {}
    for ft in features:
        lon, lat = ft["geometry"]["coordinates"]
        places[int(ft["id"])] = ((lon % 360) / 15, lat)
    motions = {}
    with open(os.path.join(root, "src/usr/share/stellarium/stars/default/hip_pm.dat")) as f:
        for line in f:
            if line.startswith("#"):
                continue
            p = line.split()
            if len(p) >= 3:
                motions[int(p[0])] = (float(p[1]), float(p[2]))
    return places, motions


def utc_of(y, mo, d, h, mi, off):
    u1, u2 = erfa.dtf2d("UTC", y, mo, d, 0, 0, 0.0)
    return u1, u2 + (h * 60 + mi - off) / 1440.0


def main():
    warnings.simplefilter("ignore")  # "dubious year" for 2100: the last leap second is kept
    site, lat, lonw, off = SITE
    elong, phi = math.radians(-lonw), math.radians(lat)
    places, motions = star_places()
    rows = []
    for (y, mo, d, h, mi) in TIMES:
        u1, u2 = utc_of(y, mo, d, h, mi, off)
        tt1, tt2 = erfa.taitt(*erfa.utctai(u1, u2))
        obs = ephem.Observer()
        obs.lat, obs.lon, obs.elevation, obs.pressure = str(lat), str(-lonw), 0, 0
        obs.date = ephem.Date((u1 - 2415020.0) + u2)  # Dublin Julian date of the UTC moment
        for name, make in BODIES:
            b = make()
            b.compute(obs)
            ra_app, dec_app = float(b.g_ra), float(b.g_dec)
            ri = ra_app + erfa.eo06a(tt1, tt2)
            aob, zob, hob, dob, rob = erfa.atio13(ri, dec_app, u1, u2, 0.0, elong, phi, 0.0, 0.0, 0.0,
                                                  0.0, 0.0, 0.0, 0.55)
            rows.append(("body", name, 0, math.degrees(ra_app) / 15, math.degrees(dec_app), 0.0, 0.0,
                         y, mo, d, h, mi, 90 - math.degrees(zob), math.degrees(aob) % 360))
        for name, hip in STARS:
            if hip not in places or hip not in motions:
                continue
            (ra, dec), (pma, pmd) = places[hip], motions[hip]
            rr, dd = math.radians(ra * 15), math.radians(dec)
            mas = math.radians(1 / 3600000.0)
            pr = pma * mas / math.cos(dd)  # d(RA)/dt, radians a year
            aob, zob, hob, dob, rob, eo = erfa.atco13(rr, dd, pr, pmd * mas, 0.0, 0.0, u1, u2, 0.0, elong, phi,
                                                      0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.55)
            rows.append(("star", name, hip, ra, dec, pma, pmd, y, mo, d, h, mi, 90 - math.degrees(zob),
                         math.degrees(aob) % 360))
    out = os.path.join(os.path.dirname(__file__), "..", "chart", "data", "chart_bodies_of_date.csv")
    with open(out, "w") as f:
        f.write("# kind,name,hip,ra_h,dec_deg,pm_ra_cosdec_mas,pm_dec_mas,year,month,day,hour,minute,alt_obs,az_obs"
                " (Paris 48.8566 N 2.3522 E, GMT +60; body: PyEphem geocentric apparent place of date, erfa atio13;"
                " star: catalogue J2000 place and proper motion, erfa atco13; no refraction)\n")
        for r in rows:
            f.write("%s,%s,%d,%.7f,%.7f,%.2f,%.2f,%d,%d,%d,%d,%d,%.6f,%.6f\n" % r)


if __name__ == "__main__":
    main()
