#!/usr/bin/python3
"""Galilean satellite events of twenty dates of 2024-2026, from PyEphem.

Writes galilean_events.csv beside this script: for each date (UT day), each
satellite (0 Io .. 3 Callisto) and each kind (transit, shadow, eclipse,
occultation), the first and last minute (of the UT day) at which the condition holds,
sampled minute by minute from 00:00, an event begun before 24:00 followed to
its end (at most 24:59); and the impact: the least distance, in radii, of the
line of sight (transit, occultation) or of the Sun's ray (shadow, eclipse)
through the satellite from Jupiter's centre during the event. Run with Debian's python3 (python3-ephem).

Conditions, from PyEphem's x, y, z (planet radii; x east, y south, z toward
the Earth) and its visibility flags:
  transit      z > 0 and the satellite inside the disc;
  shadow       the satellite's shadow falls on the Earth-facing half of Jupiter;
  eclipse      the satellite inside Jupiter's shadow cylinder (on the side
               away from the Sun, within 1 radius of the axis, the polar
               axis stretched) while earth_visible is 1 (an occultation
               hides an eclipse). PyEphem's own sun_visible flag is not used:
               its eclipses near opposition last up to 40 % less than the
               time its satellites take to cross the shadow (Ganymede on
               2025-09-03: 115 minutes for a chord that takes 180);
  occultation  earth_visible is 0.
The disc is Jupiter's flattened outline: sky offsets are turned by the
position angle of the axis (IAU pole 268.057, 64.495) and the polar
component stretched by 1.071374 before the unit-circle test.
"""
import math
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
STRETCH = 1.071374
DATES = [
    "2024/01/07", "2024/02/19", "2024/03/30", "2024/05/02", "2024/07/21", "2024/08/30", "2024/10/11",
    "2024/11/17", "2024/12/06", "2025/01/14", "2025/02/26", "2025/04/05", "2025/05/10", "2025/09/03",
    "2025/10/18", "2025/11/23", "2025/12/29", "2026/02/08", "2026/03/19", "2026/04/24",
]
MOONS = [ephem.Io, ephem.Europa, ephem.Ganymede, ephem.Callisto]
KINDS = ["transit", "shadow", "eclipse", "occultation"]


def unit(ra, dec):
    return (math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec))


def sky_frame(ra, dec):
    """East, north and toward-the-Earth unit vectors at a body's place."""
    east = (-math.sin(ra), math.cos(ra), 0.0)
    north = (-math.sin(dec) * math.cos(ra), -math.sin(dec) * math.sin(ra), math.cos(dec))
    toward = tuple(-c for c in unit(ra, dec))
    return east, north, toward


def dot(a, b):
    return sum(p * q for p, q in zip(a, b))


def conditions(when):
    jup = ephem.Jupiter(when)
    sun = ephem.Sun(when)
    ra, dec = float(jup.g_ra), float(jup.g_dec)
    a0, d0 = math.radians(268.057), math.radians(64.495)
    p = math.atan2(math.cos(d0) * math.sin(a0 - ra),
                   math.sin(d0) * math.cos(dec) - math.cos(d0) * math.sin(dec) * math.cos(a0 - ra))
    east, north, toward = sky_frame(ra, dec)
    # The Sun seen from Jupiter, in the sky frame (equatorial vectors in AU).
    jv = tuple(float(jup.earth_distance) * c for c in unit(ra, dec))
    sv = tuple(float(sun.earth_distance) * c for c in unit(float(sun.g_ra), float(sun.g_dec)))
    to_sun = tuple(s - j for s, j in zip(sv, jv))
    n = math.sqrt(dot(to_sun, to_sun))
    s = (dot(to_sun, east) / n, dot(to_sun, north) / n, dot(to_sun, toward) / n)
    out = []
    for moon in MOONS:
        m = moon(when)
        e, nn, z = m.x, -m.y, m.z
        # Along the equator (east) and along the projected axis (north).
        qe = e * math.cos(p) - nn * math.sin(p)
        qn = e * math.sin(p) + nn * math.cos(p)
        se = s[0] * math.cos(p) - s[1] * math.sin(p)
        sn = s[0] * math.sin(p) + s[1] * math.cos(p)
        transit = z > 0 and qe * qe + (STRETCH * qn) ** 2 < 1
        # The shadow: the satellite moved away from the Sun until it meets
        # the (stretched) sphere; on the visible half when z > 0 there.
        P = (qe, STRETCH * qn, z)
        D = (-se, -STRETCH * sn, -s[2])
        a = dot(D, D)
        b = 2 * dot(P, D)
        c = dot(P, P) - 1
        disc = b * b - 4 * a * c
        shadow = False
        if disc > 0:
            t = (-b - math.sqrt(disc)) / (2 * a)
            if t > 0:
                shadow = P[2] + t * D[2] > 0
        # Closest approach to the centre: along the line of sight for the
        # satellite, along the Sun's direction for its shadow.
        n2 = math.sqrt(a)
        along = dot(P, D) / n2
        d_sun = math.sqrt(max(0.0, dot(P, P) - along * along))
        d_los = math.hypot(qe, STRETCH * qn)
        eclipsed = along > 0 and d_sun < 1 and bool(m.earth_visible)
        out.append(((transit, shadow, eclipsed, not m.earth_visible), (d_los, d_sun, d_sun, d_los)))
    return out


def main():
    rows = []
    for date in DATES:
        start = ephem.Date(date)
        seen = {}  # (satellite, kind): [first minute, last minute, least impact]
        for minute in range(0, 25 * 60):
            c = conditions(ephem.Date(start + minute / 1440.0))
            for i in range(4):
                for k in range(4):
                    if not c[i][0][k]:
                        continue
                    # One record a satellite and kind a day, from the first
                    # start to the last end, as the events table keeps them.
                    if (i, k) not in seen:
                        if minute >= 24 * 60:
                            continue
                        seen[(i, k)] = [minute, minute, 99.0]
                    e = seen[(i, k)]
                    if minute - e[1] > 1 and e[1] >= 24 * 60:
                        continue
                    e[1] = minute
                    e[2] = min(e[2], c[i][1][k])
        for (i, k), (s0, e0, impact) in sorted(seen.items(), key=lambda kv: kv[1][0]):
            rows.append((date, i, KINDS[k], s0, e0, impact))
    path = os.path.join(HERE, "galilean_events.csv")
    with open(path, "w") as f:
        f.write("# PyEphem " + ephem.__version__ + ": Galilean events, minutes of the UT day (see the script)\n")
        f.write("date,satellite,kind,start_minute,end_minute,impact\n")
        for date, i, kind, s0, e0, impact in rows:
            f.write(f"{date.replace('/', '-')},{i},{kind},{s0},{e0},{impact:.3f}\n")
    print(len(rows), "events written to", path)


if __name__ == "__main__":
    main()
