#!/usr/bin/python3
"""Jupiter's System II central meridian and the side of Saturn its satellites
are on, from PyEphem. Run once with Debian's python3 (python3-ephem):
    /usr/bin/python3 tests/reference/jupiter_saturn_views_pyephem.py

jupiter_cm2.csv: forty moments (UT) from 1990 to 2040, spread over the
orbit and the hours of the day, with PyEphem's cmlII (degrees). PyEphem
computes it by Meeus's low-accuracy method (light time included).

saturn_moons_side.csv: Enceladus, Tethys, Dione, Rhea and Titan (0 .. 4) at
sixty moments of 2000-2035, with PyEphem's x (Saturn radii, east) and z
(Saturn radii, positive toward the Earth: the satellite is in front of the
planet), and x one hour later, which shows the direction of motion.
"""
import math
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))


def moments(first, count, step_days, hour_step):
    start = ephem.Date(first)
    for k in range(count):
        yield ephem.Date(start + k * step_days + (k * hour_step % 24) / 24.0)


def main():
    with open(os.path.join(HERE, "jupiter_cm2.csv"), "w") as f:
        f.write("# PyEphem %s: Jupiter's System II central meridian (see the script)\n" % ephem.__version__)
        f.write("jd_ut,cm2_deg\n")
        # 457 days apart: 40 steps cover the 12-year orbit several times.
        for d in moments("1990/1/3", 40, 457.3, 7):
            j = ephem.Jupiter(d)
            f.write("%.6f,%.4f\n" % (float(d) + 2415020.0, math.degrees(float(j.cmlII)) % 360.0))
    moons = [ephem.Enceladus, ephem.Tethys, ephem.Dione, ephem.Rhea, ephem.Titan]
    with open(os.path.join(HERE, "saturn_moons_side.csv"), "w") as f:
        f.write("# PyEphem %s: Saturn's satellites, x east and z toward the Earth (see the script)\n"
                % ephem.__version__)
        f.write("jd_ut,moon,x,z,x_later\n")
        for d in moments("2000/2/11", 60, 211.7, 5):
            later = ephem.Date(d + 1.0 / 24.0)
            for i, moon in enumerate(moons):
                m, m2 = moon(d), moon(later)
                f.write("%.6f,%d,%.4f,%.4f,%.4f\n" % (float(d) + 2415020.0, i, m.x, m.z, m2.x))


main()
