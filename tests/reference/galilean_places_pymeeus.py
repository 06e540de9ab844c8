#!/usr/bin/python3
"""The Galilean satellites' offsets from Jupiter by Meeus's higher-accuracy
method (Astronomical Algorithms 2nd ed., chapter 44: Lieske's E5), from
Debian's python3-pymeeus.

Writes galilean_places.csv beside this script: for instants of 1950-2060
(TT Julian dates), each satellite's X (toward the west), Y (toward Jupiter's
north) and Z (away from the Earth) in Jupiter's equatorial radii (E5's unit),
with Meeus's corrections for the differential light time and perspective.
Run with Debian's python3: /usr/bin/python3 galilean_places_pymeeus.py
"""
import os
from importlib.metadata import version

from pymeeus.Epoch import Epoch
from pymeeus.JupiterMoons import JupiterMoons

HERE = os.path.dirname(os.path.abspath(__file__))
# TT Julian dates: Meeus's example (1992 December 16, 0h UT), then one a few
# years apart at odd hours.
INSTANTS = [2448972.50068, 2433282.5, 2438000.3, 2442500.71, 2446000.15, 2451545.0, 2453000.42, 2456789.9,
            2458849.5, 2461430.25, 2463000.6, 2466154.1, 2469807.5, 2473459.8]


def main():
    rows = []
    for jd in INSTANTS:
        moons = JupiterMoons.rectangular_positions_jovian_equatorial(Epoch(jd))
        for i, (x, y, z) in enumerate(moons):
            rows.append(f"{jd},{i},{x:.6f},{y:.6f},{z:.6f}")
    with open(os.path.join(HERE, "galilean_places.csv"), "w") as f:
        f.write(f"# PyMeeus {version('PyMeeus')}: Meeus ch. 44, the higher-accuracy method (see the script)\n")
        f.write("jd_tt,satellite,x,y,z\n")
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
