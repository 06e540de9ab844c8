"""Thumbnails of the Messier objects (bitmaps 3000 to 3109, 2999 + n for M n)
and the neutral frame 3110, drawn from facts, not photographs: each object in
the style of its type at its shape -- a galaxy at its axis ratio and position
angle, an open cluster's stars, a globular's ball, a nebula's glow, a
planetary's ring, a remnant's filaments, a double star.

The facts (type, axes in arc minutes, position angle) are read from
messier_thumbnails.csv, made once from ../shared/reference/messier.csv and
OpenNGC (as kstars-data ships it) by

    /usr/bin/python3 tools/bitmaps/messier_thumbnails.py --table [OpenNGC.kscat]

North is up and east to the left, as on the chart.
"""
import csv
import math
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "messier_thumbnails.csv")
SIZE = 40  # design pixels (the chart's thumbnail box is 40 x 40 scaled)

# OpenNGC object types (kstars numbering) -> our drawing styles.
STYLE = {3: "open", 4: "globular", 5: "nebula", 6: "planetary", 7: "remnant", 8: "galaxy",
         13: "open", 14: "galaxy", 17: "double", 0: "double", 1: "double"}


def make_table(kscat):
    import sqlite3
    db = sqlite3.connect(f"file:{kscat}?mode=ro", uri=True)
    ref = os.path.normpath(os.path.join(HERE, "..", "..", "..", "shared", "reference", "messier.csv"))
    rows = []
    with open(ref, encoding="utf-8") as f:
        for r in csv.DictReader(f):
            m = int(r["messier"])
            style, major, minor, pa = "open", 0.0, 0.0, 0.0
            if r["catalog"]:
                ident = f'{r["catalog"]}{int(r["number"]):04d}'
                hit = db.execute("select type, major_axis, minor_axis, position_angle from cat"
                                 " where catalog_identifier = ?", (ident,)).fetchone()
                if hit:
                    style = STYLE.get(hit[0], "open")
                    major, minor, pa = hit[1] or 0.0, hit[2] or 0.0, hit[3] or 0.0
            if m == 40:
                style = "double"
            if m == 45:
                style, major, minor = "open", 110.0, 110.0
            if m == 24:
                style = "cloud"
            rows.append((m, style, round(major, 2), round(minor or major, 2), round(pa, 1)))
    with open(TABLE, "w", encoding="utf-8") as f:
        f.write("# messier,style,major_arcmin,minor_arcmin,pa_deg (from OpenNGC and shared/reference/messier.csv)\n")
        for r in rows:
            f.write("%d,%s,%s,%s,%s\n" % r)


def load_table():
    out = {}
    with open(TABLE, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            m, style, major, minor, pa = line.strip().split(",")
            out[int(m)] = (style, float(major), float(minor), float(pa))
    return out


_TABLE = None


def table():
    global _TABLE
    if _TABLE is None:
        _TABLE = load_table()
    return _TABLE


def _grid(n):
    c = (n - 1) / 2.0
    y, x = np.mgrid[0:n, 0:n].astype(np.float64)
    return x - c, y - c


def _add_star(img, x, y, r, colour, n):
    xs, ys = _grid(n)
    d2 = (xs - x) ** 2 + (ys - y) ** 2
    img += np.exp(-d2 / (2 * r * r))[..., None] * np.asarray(colour, dtype=np.float64)


def _finish(img):
    return np.clip(img, 0, 255).astype(np.uint8)


def thumbnail(m, scale):
    n = SIZE * scale
    style, major, minor, pa = table().get(m, ("open", 0.0, 0.0, 0.0))
    rng = np.random.default_rng(1000 + m)
    img = np.zeros((n, n, 3))
    xs, ys = _grid(n)
    half = n / 2.0
    if style == "galaxy":
        ratio = max(0.15, min(1.0, (minor / major) if major > 0 else 1.0))
        a = half * 0.85
        b = a * ratio
        t = math.radians(pa)
        # Major axis towards the position angle: from north (up) through east (left).
        u = -xs * math.sin(t) - ys * math.cos(t)
        v = xs * math.cos(t) - ys * math.sin(t)
        r2 = (u / a) ** 2 + (v / b) ** 2
        img += (np.exp(-r2 * 3.0) * 200 + np.exp(-r2 * 40.0) * 120)[..., None] * np.array([0.95, 0.9, 0.8])
    elif style == "globular":
        r2 = (xs ** 2 + ys ** 2) / (half * 0.45) ** 2
        img += (np.exp(-r2) * 230)[..., None] * np.array([1.0, 0.95, 0.8])
        for _ in range(120):
            rr = abs(rng.normal(0, half * 0.35))
            ang = rng.uniform(0, 2 * math.pi)
            _add_star(img, rr * math.cos(ang), rr * math.sin(ang), 0.5 * scale, (180, 180, 160), n)
    elif style in ("open", "cloud"):
        count = 25 if style == "open" else 150
        for _ in range(count):
            x, y = rng.uniform(-half * 0.85, half * 0.85, 2)
            bright = rng.uniform(80, 255)
            _add_star(img, x, y, rng.uniform(0.5, 1.2) * scale, (bright, bright, bright * 1.05), n)
        if style == "cloud":
            img += (np.exp(-(xs ** 2 + ys ** 2) / (half * 0.7) ** 2) * 60)[..., None] * np.array([1.0, 0.9, 0.7])
    elif style == "nebula":
        glow = np.zeros((n, n))
        for _ in range(6):
            cx, cy = rng.uniform(-half * 0.4, half * 0.4, 2)
            s = rng.uniform(0.25, 0.5) * half
            glow += np.exp(-((xs - cx) ** 2 + (ys - cy) ** 2) / (2 * s * s))
        glow = glow / glow.max()
        img += (glow * 220)[..., None] * np.array([1.0, 0.35, 0.45])
        for _ in range(8):
            x, y = rng.uniform(-half * 0.8, half * 0.8, 2)
            _add_star(img, x, y, 0.6 * scale, (220, 220, 230), n)
    elif style == "planetary":
        r = np.hypot(xs, ys)
        ring = np.exp(-((r - half * 0.45) ** 2) / (2 * (half * 0.12) ** 2))
        img += (ring * 230)[..., None] * np.array([0.4, 0.95, 0.9])
        _add_star(img, 0, 0, 0.7 * scale, (230, 230, 255), n)
    elif style == "remnant":
        for _ in range(14):
            cx, cy = rng.uniform(-half * 0.3, half * 0.3, 2)
            rad = rng.uniform(0.4, 0.8) * half
            a0 = rng.uniform(0, 2 * math.pi)
            for k in range(40):
                ang = a0 + k * 0.04
                x, y = cx + rad * math.cos(ang), cy + rad * math.sin(ang)
                _add_star(img, x, y, 0.6 * scale, (70, 30, 25), n)
        img += (np.exp(-(xs ** 2 + ys ** 2) / (half * 0.5) ** 2) * 40)[..., None] * np.array([0.6, 0.8, 1.0])
    else:  # double star
        _add_star(img, -half * 0.2, half * 0.1, 1.6 * scale, (255, 230, 170), n)
        _add_star(img, half * 0.25, -half * 0.15, 1.2 * scale, (170, 200, 255), n)
    # A thin grey frame, like the neutral one.
    img[0, :] = img[-1, :] = img[:, 0] = img[:, -1] = 90
    return _finish(img)


def neutral_frame(scale):
    n = SIZE * scale
    img = np.zeros((n, n, 3), dtype=np.uint8)
    img[0, :] = img[-1, :] = img[:, 0] = img[:, -1] = 90
    return img


def entries(Entry):
    """The registration block of make_bitmaps.py."""
    e = []
    for m in range(1, 111):
        style = table().get(m, ("open",))[0]
        e.append(Entry(2999 + m, "thumbnails", f"M{m}: {style}, shape from OpenNGC (CC BY-SA 4.0)", None,
                       lambda s, m=m: thumbnail(m, s)))
    e.append(Entry(3110, "thumbnails", "no Messier object: a neutral frame", None, neutral_frame))
    return e


if __name__ == "__main__" and len(sys.argv) > 1 and sys.argv[1] == "--table":
    make_table(sys.argv[2] if len(sys.argv) > 2 else "/usr/share/kstars/OpenNGC.kscat")
