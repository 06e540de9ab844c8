#!/usr/bin/python3
"""Reference places for the roads that hand the chart an object: the Moon as
the site sees it, a mount's reading of a star, bright stars with their
proper motion.

Paris (48.8566 N, 2.3522 E, sea level, GMT +60 min), local times in 2026 and
2100; dut1 = 0, no polar motion.
  moon: PyEphem's apparent place of date, geocentric (g_ra, g_dec) and seen
      from the site (ra, dec); ERFA turns the topocentric direction into the
      observed place without refraction (RA to CIRS by the equation of the
      origins, atio13) and into its J2000 (ICRS astrometric) place (atic13).
  mount: a star's catalogue place and proper motion (d3-celestial
      stars.14.json and hip_pm.dat of the catalogue sources, as the
      catalogue builder reads them) made observed by atco13 with refraction
      at 1010 hPa and 10 C (the program's weather), the place of date a goto
      sends a mount to (RA from the true equinox); its J2000 place back by
      atoc13 from that place ('R').
  star: the catalogue place carried to the date by its proper motion
      (pmsafe, J2000 frame) and observed without refraction (atco13).
Writes tests/chart/data/chart_roads.csv.
Run: /usr/bin/python3 tests/reference/chart_roads_erfa.py (needs the
catalogue sources of scripts/build-data.sh, ORV_SOURCES, default
/root/.cache/orvinelle).
"""
import json
import math
import os
import warnings

import ephem
import erfa

LAT, LONW, OFF = 48.8566, -2.3522, 60
TIMES = [(2026, 12, 15, 21, 30), (2100, 12, 15, 21, 30)]
MOUNT = [("Betelgeuse", 27989)]
STARS = [("Sirius", 32349), ("Arcturus", 69673), ("61Cyg", 104214), ("Barnard", 87937), ("Procyon", 37279),
         ("Betelgeuse", 27989)]


def sources():
    return os.environ.get("ORV_SOURCES", "/root/.cache/orvinelle")


def star_places():
    root = sources()
    with open(os.path.join(root, "npm/d3-celestial/package/data/stars.14.json")) as f:
        features = json.load(f)["features"]
    places = {int(ft["id"]): ((ft["geometry"]["coordinates"][0] % 360) / 15, ft["geometry"]["coordinates"][1])
              for ft in features}
    motions = {}
    with open(os.path.join(root, "src/usr/share/stellarium/stars/default/hip_pm.dat")) as f:
        for line in f:
            p = line.split()
            if not line.startswith("#") and len(p) >= 3:
                motions[int(p[0])] = (float(p[1]), float(p[2]))
    return places, motions


def main():
    warnings.simplefilter("ignore")  # "dubious year" for 2100
    elong, phi = math.radians(-LONW), math.radians(LAT)
    places, motions = star_places()
    mas = math.radians(1 / 3600000.0)
    rows = []
    for (y, mo, d, h, mi) in TIMES:
        u1, u2 = erfa.dtf2d("UTC", y, mo, d, 0, 0, 0.0)
        u2 += (h * 60 + mi - OFF) / 1440.0
        tt1, tt2 = erfa.taitt(*erfa.utctai(u1, u2))
        eo = erfa.eo06a(tt1, tt2)
        when = (y, mo, d, h, mi)
        obs = ephem.Observer()
        obs.lat, obs.lon, obs.elevation, obs.pressure = str(LAT), str(-LONW), 0, 0
        obs.date = ephem.Date((u1 - 2415020.0) + u2)
        moon = ephem.Moon()
        moon.compute(obs)
        ri, di = float(moon.ra) + eo, float(moon.dec)
        aob, zob, _, _, _ = erfa.atio13(ri, di, u1, u2, 0.0, elong, phi, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.55)
        ra2000, dec2000, _ = erfa.atic13(ri, di, tt1, tt2)
        rows.append(("moon", "Moon", 0) + when + (
            math.degrees(float(moon.g_ra)) / 15, math.degrees(float(moon.g_dec)),
            math.degrees(float(moon.ra)) / 15, math.degrees(float(moon.dec)),
            90 - math.degrees(zob), math.degrees(aob) % 360,
            math.degrees(erfa.anp(ra2000)) / 15, math.degrees(dec2000)))
        for kind, table in (("mount", MOUNT), ("star", STARS)):
            for name, hip in table:
                (ra, dec), (pma, pmd) = places[hip], motions[hip]
                rr, dd = math.radians(ra * 15), math.radians(dec)
                pr, pd = pma * mas / math.cos(dd), pmd * mas
                # The catalogue place at the date, J2000 frame.
                r2, d2, _, _, _, _ = erfa.pmsafe(rr, dd, pr, pd, 0.0, 0.0, 2451545.0, 0.0, tt1, tt2)
                if kind == "mount":
                    aob, zob, hob, dob, rob, eo2 = erfa.atco13(rr, dd, pr, pd, 0.0, 0.0, u1, u2, 0.0, elong, phi,
                                                               0.0, 0.0, 0.0, 1010.0, 10.0, 0.0, 0.55)
                    back_ra, back_dec = erfa.atoc13("R", rob, dob, u1, u2, 0.0, elong, phi, 0.0, 0.0, 0.0,
                                                    1010.0, 10.0, 0.0, 0.55)
                    rows.append((kind, name, hip) + when + (
                        math.degrees(erfa.anp(rob - eo2)) / 15, math.degrees(dob),
                        math.degrees(erfa.anp(r2)) / 15, math.degrees(d2),
                        90 - math.degrees(zob), math.degrees(aob) % 360,
                        math.degrees(erfa.anp(back_ra)) / 15, math.degrees(back_dec)))
                else:
                    aob, zob, _, _, _, _ = erfa.atco13(rr, dd, pr, pd, 0.0, 0.0, u1, u2, 0.0, elong, phi,
                                                       0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.55)
                    rows.append((kind, name, hip) + when + (
                        ra, dec, math.degrees(erfa.anp(r2)) / 15, math.degrees(d2),
                        90 - math.degrees(zob), math.degrees(aob) % 360,
                        math.degrees(erfa.anp(r2)) / 15, math.degrees(d2)))
    out = os.path.join(os.path.dirname(__file__), "..", "chart", "data", "chart_roads.csv")
    with open(out, "w") as f:
        f.write("# kind,name,hip,year,month,day,hour,minute,a_ra_h,a_dec_deg,b_ra_h,b_dec_deg,alt,az,"
                "j2000_ra_h,j2000_dec_deg (Paris 48.8566 N 2.3522 E, GMT +60, sea level)\n"
                "# moon: a geocentric, b topocentric apparent place of date (PyEphem); alt az observed without"
                " refraction (erfa atio13); j2000 of the topocentric direction (atic13)\n"
                "# mount: a the observed place of date with refraction at 1010 hPa, 10 C (atco13, RA from the"
                " true equinox); b the catalogue place at the date (pmsafe); alt az observed with refraction;"
                " j2000 back from a (atoc13 'R')\n"
                "# star: a the catalogue J2000 place; b that place carried to the date (pmsafe); alt az"
                " observed without refraction (atco13); j2000 as b\n")
        for r in rows:
            f.write("%s,%s,%d,%d,%d,%d,%d,%d,%.8f,%.7f,%.8f,%.7f,%.6f,%.6f,%.8f,%.7f\n" % r)


if __name__ == "__main__":
    main()
