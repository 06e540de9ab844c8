#!/usr/bin/python3
"""Reference places of the Sun, the Moon and the planets from Swiss Ephemeris.

Runs the `swetest` program (Debian packages swetest and swe-basic-data) and
writes tests/ephemeris/data/bodies_swetest.csv: for 200 instants, whole hours
of Terrestrial Time drawn at random (fixed seed) over 1900-2100, the apparent
geocentric right ascension and declination of date (degrees), geometric
distance (AU; swetest's apparent distance of the Moon carries the Earth's
motion during the light time, about 35 km),
elongation (degrees), illuminated fraction, magnitude and apparent diameter
(arcminutes) of bodies 0 (Sun) to 9 (Pluto). Rows with body 101 are the
Moon's topocentric place for the site written in the file's header; their
last column is the Delta T (TT - UT, seconds) swetest used for the instant,
whose UT gives the sidereal time of the topocentric place.

Run by hand: /usr/bin/python3 tests/reference/bodies_swetest.py
"""
import datetime
import os
import random
import re
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "ephemeris", "data", "bodies_swetest.csv")
SITE_EAST, SITE_NORTH, SITE_ELEV = -71.0, -30.25, 2200  # degrees, degrees, metres
JD_1900 = 2415020.5  # 1900 January 1.0


def dms(text):
    m = re.match(r"\s*(-?)\s*(\d+)°\s*(\d+)'\s*([\d.]+)", text)
    sign = -1.0 if m.group(1) else 1.0
    return sign * (int(m.group(2)) + int(m.group(3)) / 60 + float(m.group(4)) / 3600)


def swetest(jd, extra=()):
    cmd = ["swetest", f"-j{jd:.6f}", "-p0123456789", "-fpadR*-=/", "-head", "-g,", "-eswe", *extra]
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    rows = []
    for line in out.strip().splitlines():
        f = [c.strip() for c in line.split(",")]
        rows.append((int(f[0]), float(f[1]), float(f[2]), float(f[3]), dms(f[4]), float(f[5]),
                     float(f[6].rstrip("m")), dms(f[7]) * 60))
    return rows


def delta_t(jd):
    """Delta T in seconds that swetest takes for the TT instant jd."""
    cmd = ["swetest", f"-j{jd:.6f}", "-p0", "-eswe"]
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    return float(re.search(r"delta t:\s*(-?[\d.]+) sec", out).group(1))


def main():
    rng = random.Random(20240611)
    start = datetime.datetime(1900, 1, 1)
    span_hours = (datetime.datetime(2101, 1, 1) - start).days * 24
    lines = ["# Swiss Ephemeris (swetest, -eswe), apparent places of date, geometric distances, TT instants",
             f"# topocentric site (body 101): east {SITE_EAST} deg, north {SITE_NORTH} deg, "
             f"{SITE_ELEV} m",
             "year,month,day,hour,jd_tt,body,ra_deg,dec_deg,dist_au,elong_deg,illum,mag,diam_arcmin,delta_t"]
    for hours in sorted(rng.randrange(span_hours) for _ in range(200)):
        t = start + datetime.timedelta(hours=hours)
        jd = JD_1900 + hours / 24
        date = f"{t.year},{t.month},{t.day},{t.hour},{jd:.6f}"
        geometric = {row[0]: row[3] for row in swetest(jd, ["-true"])}
        for body, ra, dec, _, elong, illum, mag, diam in swetest(jd):
            dist = geometric[body]
            lines.append(f"{date},{body},{ra:.7f},{dec:.7f},{dist:.9f},{elong:.5f},"
                         f"{illum:.6f},{mag:.3f},{diam:.5f},")
        topo = swetest(jd, [f"-topo{SITE_EAST},{SITE_NORTH},{SITE_ELEV}"])[1]
        lines.append(f"{date},101,{topo[1]:.7f},{topo[2]:.7f},{topo[3]:.9f},,,,,{delta_t(jd):.3f}")
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
