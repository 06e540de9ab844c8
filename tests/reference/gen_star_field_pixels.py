#!/usr/bin/python3
"""Reference pixels of bright stars on the star field, from ERFA.

The star field projects a direction orthographically on the plane tangent at
the view centre (alpha, delta), written here from the geometry alone:
  X = x cos a - y sin a, U = x sin a + y cos a, Y = z cos d - U sin d,
  pixel = (cx - s X, cy - s Y), s = half / tan(field / 2) pixels per unit,
with half = 80 x the screen density (2 at 96 dpi, 4 at 192 dpi), direction
(sin l cos b, cos l cos b, sin b).
Equatorial Sky: the J2000 place itself. Whole Sky: the horizon frame,
(west, north, zenith) of ERFA's observed place (atco13, no refraction).
The view centre is the star's place moved by (+6, -4) degrees.
Writes tests/chart/data/star_field_pixels.csv.
Run: /usr/bin/python3 tests/reference/gen_star_field_pixels.py
"""
import math
import os

import erfa

STARS = [("Vega", 18.615649, 38.783689), ("Betelgeuse", 5.919529, 7.407064), ("Polaris", 2.530301, 89.264109)]
LAT, LONW, OFFSET = 48.1, 1.8, 60  # the program's default site, UT+1
WHEN = (2024, 1, 15, 21, 0)
FOV = {0: 110.0, 6: 38.1, 9: 7.1}
SCREENS = [(240, 320, 2), (480, 640, 4)]


def frame_place(frame, ra, dec):
    rr, dd = math.radians(ra * 15), math.radians(dec)
    if frame == 0:
        return rr, dd
    y, mo, d, h, mi = WHEN
    u1, u2 = erfa.dtf2d("UTC", y, mo, d, 0, 0, 0.0)
    u2 += (h * 60 + mi - OFFSET) / 1440.0
    aob, zob, *_ = erfa.atco13(rr, dd, 0, 0, 0, 0, u1, u2, 0.0, math.radians(-LONW), math.radians(LAT), 0.0,
                               0, 0, 0.0, 0.0, 0.0, 0.55)
    alt = math.pi / 2 - zob
    # Horizon frame longitude grows from north towards the west.
    x, yv = -math.sin(aob) * math.cos(alt), math.cos(aob) * math.cos(alt)
    return math.atan2(x, yv), alt


def main():
    rows = []
    for frame in (0, 1):
        for name, ra, dec in STARS:
            l, b = frame_place(frame, ra, dec)
            cl, cb = math.degrees(l) + 6.0, math.degrees(b) - 4.0
            x, y, z = math.sin(l) * math.cos(b), math.cos(l) * math.cos(b), math.sin(b)
            a, dl = math.radians(cl), math.radians(cb)
            X = x * math.cos(a) - y * math.sin(a)
            U = x * math.sin(a) + y * math.cos(a)
            Y = z * math.cos(dl) - U * math.sin(dl)
            for zoom, fov in FOV.items():
                for w, hgt, dens in SCREENS:
                    s = 80 * dens / math.tan(math.radians(fov / 2))
                    px, py = w // 2 - s * X, hgt // 2 - s * Y
                    if not (-30 <= px <= w + 30 and -30 <= py <= hgt + 30):
                        continue
                    rows.append((name, ra, dec, frame, zoom, w, hgt, dens * 48, cl % 360, cb, px, py))
    out = os.path.join(os.path.dirname(__file__), "..", "chart", "data", "star_field_pixels.csv")
    with open(out, "w") as f:
        f.write("# name,ra_h,dec_deg,frame(0 equatorial 1 horizon),zoom,width,height,dpi,centre_lon_deg,"
                "centre_lat_deg,px,py (erfa atco13 without refraction; site 48.1N 1.8W UT+1, 2024-01-15 21:00)\n")
        for r in rows:
            f.write("%s,%.6f,%.6f,%d,%d,%d,%d,%d,%.6f,%.6f,%.3f,%.3f\n" % r)


if __name__ == "__main__":
    main()
