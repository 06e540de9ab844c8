"""Icon strips: the chart's object symbols and the solar-system body icons."""
import math

import numpy as np

from canvas import Canvas
from small_icons import moon_colours

# ---- chart symbol strip: 164 x 63, three rows of 21 x 21 cells ----
#
# Row 0 holds the large symbols (screens of scale 2 and up), row 1 the
# normal ones (scale 1), row 2 small ones. The strip is 164 pixels wide, so
# cell 7 has only 17 columns: its symbol stays within 6 pixels right of the
# cell's centre.

CHART_W, CHART_H, CELL = 164, 63, 21

# Cell: (name, what draws it)
CHART_CELLS = {
    0: "galaxy",
    1: "bright nebula",
    2: "open cluster",
    3: "globular cluster",
    4: "other object",
    5: "planetary nebula",
    6: "dark nebula",
    7: "multiple star",
}

# Symbol colours for a black and for a white chart background.
CHART_COLOURS = {
    "dark": {
        "galaxy": (236, 92, 74), "galaxy_core": (255, 214, 170),
        "nebula": (96, 214, 132), "cluster": (246, 212, 74), "globular": (246, 196, 70),
        "other": (176, 196, 232), "pn": (92, 222, 180), "dark_neb": (150, 150, 164),
        "star": (244, 244, 255), "star_edge": (150, 170, 220),
    },
    "light": {
        "galaxy": (196, 26, 26), "galaxy_core": (120, 0, 10),
        "nebula": (10, 128, 50), "cluster": (170, 110, 0), "globular": (160, 96, 0),
        "other": (40, 60, 130), "pn": (0, 120, 100), "dark_neb": (90, 90, 104),
        "star": (24, 24, 48), "star_edge": (24, 24, 48),
    },
}

# Sizes per row: symbol radius, line width, dot radius.
ROW_SIZES = [
    {"r": 8.6, "lw": 1.9, "dot": 1.25},   # large
    {"r": 5.6, "lw": 1.15, "dot": 0.75},  # normal
    {"r": 3.6, "lw": 1.0, "dot": 0.6},    # small
]


def chart_cell(cv, cell, row, pal):
    c = 10.5  # centre of a 21-pixel cell (pixel 10)
    s = ROW_SIZES[row]
    r, lw = s["r"], s["lw"]
    if cell == 0:      # galaxy: tilted ellipse with a bright core
        cv.paint(cv.ellipse(c, c, r + 0.4, r * 0.45 + 0.3, -32), pal["galaxy"])
        cv.paint(cv.ellipse(c, c, r * 0.42 + 0.2, r * 0.2 + 0.25, -32), pal["galaxy_core"])
    elif cell == 1:    # bright nebula: square outline with rounded corners
        h = r * 0.86
        outer = cv.round_rect(c - h, c - h, c + h, c + h, lw)
        inner = cv.round_rect(c - h + lw, c - h + lw, c + h - lw, c + h - lw, max(lw * 0.4, 0.01))
        cv.paint(outer * (1 - inner), pal["nebula"])
    elif cell == 2:    # open cluster: dashed circle
        n = 12 if row == 0 else (10 if row == 1 else 8)
        for i in range(n):
            a0 = 360.0 * i / n + 90.0 / n
            cv.paint(cv.arc(c, c, r, r, a0, a0 + 360.0 / n * 0.45, lw, n=6), pal["cluster"])
    elif cell == 3:    # globular cluster: circle with a cross
        cv.paint(cv.ring(c, c, r, lw), pal["globular"])
        arm = r - lw * 0.5
        cv.paint(cv.stroke([(c - arm, c), (c + arm, c)], lw), pal["globular"])
        cv.paint(cv.stroke([(c, c - arm), (c, c + arm)], lw), pal["globular"])
    elif cell == 4:    # any other object: diamond outline
        rr = r * 0.9
        cv.paint(cv.stroke([(c, c - rr), (c + rr, c), (c, c + rr), (c - rr, c)], lw, closed=True), pal["other"])
    elif cell == 5:    # planetary nebula: ring with four short spokes
        rr = r * 0.62
        cv.paint(cv.ring(c, c, rr, lw), pal["pn"])
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            cv.paint(cv.stroke([(c + dx * (rr + lw * 0.5), c + dy * (rr + lw * 0.5)),
                                (c + dx * r, c + dy * r)], lw), pal["pn"])
    elif cell == 6:    # dark nebula: dashed square
        h = r * 0.82
        pts = [(c - h, c - h), (c + h, c - h), (c + h, c + h), (c - h, c + h)]
        for i in range(4):
            (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % 4]
            for t0, t1 in ((0.0, 0.3), (0.7, 1.0)):
                cv.paint(cv.stroke([(x0 + (x1 - x0) * t0, y0 + (y1 - y0) * t0),
                                    (x0 + (x1 - x0) * t1, y0 + (y1 - y0) * t1)], lw), pal["dark_neb"])
    elif cell == 7:    # multiple star: star with a bar, kept inside 17 columns
        bar = min(r, 5.9)
        cv.paint(cv.stroke([(c - bar, c), (c + bar, c)], max(lw * 0.9, 1.0)), pal["star_edge"])
        cv.paint(cv.disc(c, c, r * 0.42 + 0.45), pal["star"])


def chart_strip(background):
    """The strip for a 'dark' (black, black key) or 'light' (white, white key) chart."""
    key = (0, 0, 0) if background == "dark" else (255, 255, 255)
    pal = CHART_COLOURS[background]
    out = np.zeros((CHART_H, CHART_W, 3), dtype=np.uint8)
    out[:, :] = key
    for row in range(3):
        for cell in CHART_CELLS:
            cv = Canvas(CELL, CELL)
            chart_cell(cv, cell, row, pal)
            img = cv.keyed(key)
            x0 = cell * CELL
            w = min(CELL, CHART_W - x0)
            out[row * CELL:(row + 1) * CELL, x0:x0 + w] = img[:, :w]
    return out


# ---- body icon strips: 3999 (18 x 18 cells) and 4111 (29 x 29) ----

BODY_CELLS = ["Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus",
              "Neptune", "Pluto", "Earth", "comet", "asteroid", "Earth's shadow"]

# Disc radius of each body in an 18-pixel cell; the 29-pixel cell scales them by 29/18.
BODY_RADIUS = {"Sun": 5.4, "Moon": 6.6, "Mercury": 4.2, "Venus": 6.0, "Mars": 5.0, "Jupiter": 7.6,
               "Saturn": 4.9, "Uranus": 5.6, "Neptune": 5.5, "Pluto": 3.6, "Earth": 6.4,
               "Earth's shadow": 6.6}


def _bands(cv, cx, cy, r, cols, tilt=0.0):
    """Colour array of horizontal cloud bands across a disc (cols from north to south)."""
    v = (cv.Y - cy) / r + tilt * (cv.X - cx) / r
    idx = np.clip(((v + 1.0) / 2.0 * len(cols)).astype(int), 0, len(cols) - 1)
    return np.asarray(cols, dtype=float)[idx]


def _shade(cv, cx, cy, r, col_arr, ambient=0.42):
    g = cv.sphere_shade(cx, cy, r, (255, 255, 255), ambient=ambient) / 255.0
    return np.clip(col_arr * g, 0, 255)


def body_cell(cv, name, n):
    """Draws one body centred in an n-pixel cell."""
    k = n / 18.0
    c = n / 2.0
    r = BODY_RADIUS.get(name, 6.0) * k
    if name == "Sun":
        rays = np.zeros((cv.H, cv.W))
        for i in range(12):
            a = math.radians(i * 30 + 15)
            w = 0.26
            rays = np.maximum(rays, cv.polygon([
                (c + (r + 0.3 * k) * math.cos(a - w), c + (r + 0.3 * k) * math.sin(a - w)),
                (c + (n / 2.0 - 0.3) * math.cos(a), c + (n / 2.0 - 0.3) * math.sin(a)),
                (c + (r + 0.3 * k) * math.cos(a + w), c + (r + 0.3 * k) * math.sin(a + w))]))
        cv.paint(rays, (255, 176, 36))
        cv.paint(cv.disc(c, c, r + 0.7 * k), (236, 112, 18))
        cv.paint(cv.disc(c, c, r), cv.sphere_shade(c, c, r * 1.2, (255, 234, 104), ambient=0.72, specular=0.5))
    elif name == "Moon":
        mask, col = moon_colours(cv, c, c, r, 1.0)
        cv.paint(mask, col)
    elif name == "Mercury":
        col = cv.sphere_shade(c, c, r, (184, 172, 160), ambient=0.40)
        cv.paint(cv.disc(c, c, r), col)
        cv.paint(cv.disc(c + 0.35 * r, c - 0.1 * r, 0.28 * r) * cv.disc(c, c, r), col * 0.8)
    elif name == "Venus":
        col = _bands(cv, c, c, r, [(250, 238, 196), (244, 226, 170), (250, 236, 190), (238, 218, 160)], 0.3)
        cv.paint(cv.disc(c, c, r), _shade(cv, c, c, r, col, 0.5))
    elif name == "Mars":
        base = np.zeros((cv.H, cv.W, 3)) + np.array([222.0, 98.0, 52.0])
        dark = cv.ellipse(c + 0.2 * r, c + 0.15 * r, 0.55 * r, 0.22 * r, -15)
        base = base * (1 - 0.32 * dark[..., None])
        cap = cv.ellipse(c, c - 0.86 * r, 0.5 * r, 0.22 * r)
        base = base * (1 - cap[..., None]) + np.array([250.0, 246.0, 240.0]) * cap[..., None]
        cv.paint(cv.disc(c, c, r), _shade(cv, c, c, r, base, 0.45))
    elif name == "Jupiter":
        col = _bands(cv, c, c, r, [(214, 196, 170), (238, 222, 190), (182, 124, 84), (240, 226, 196),
                                   (196, 140, 96), (236, 220, 188), (206, 186, 160)], 0.08)
        spot = cv.ellipse(c + 0.35 * r, c + 0.36 * r, 0.24 * r, 0.13 * r)
        col = col * (1 - spot[..., None]) + np.array([204.0, 96.0, 64.0]) * spot[..., None]
        cv.paint(cv.disc(c, c, r), _shade(cv, c, c, r, col, 0.5))
    elif name == "Saturn":
        tilt = -18.0
        ra, rb = 8.4 * k, 2.9 * k
        ring_col = (222, 200, 146)
        outer = cv.ellipse(c, c, ra, rb, tilt)
        inner = cv.ellipse(c, c, ra * 0.66, rb * 0.58, tilt)
        gap = cv.ellipse(c, c, ra * 0.86, rb * 0.82, tilt) * (1 - cv.ellipse(c, c, ra * 0.80, rb * 0.76, tilt))
        ring = outer * (1 - inner)
        # Back half of the ring first, then the globe, then the front half.
        t = math.radians(tilt)
        front = ((cv.Y - c) * math.cos(t) - (cv.X - c) * math.sin(t) > 0).astype(float)
        cv.paint(ring * (1 - front), ring_col)
        cv.paint(gap * (1 - front), (150, 128, 90))
        col = _bands(cv, c, c, r, [(236, 214, 150), (230, 204, 136), (214, 182, 118), (232, 208, 146)], 0.3)
        cv.paint(cv.disc(c, c, r), _shade(cv, c, c, r, col, 0.5))
        cv.paint(ring * front, ring_col)
        cv.paint(gap * front, (150, 128, 90))
    elif name == "Uranus":
        col = cv.sphere_shade(c, c, r, (170, 228, 232), ambient=0.5)
        cv.paint(cv.disc(c, c, r), col)
    elif name == "Neptune":
        col = _bands(cv, c, c, r, [(96, 136, 238), (84, 124, 232), (104, 146, 240), (88, 128, 232)])
        spot = cv.ellipse(c - 0.25 * r, c + 0.2 * r, 0.24 * r, 0.14 * r)
        col = col * (1 - 0.4 * spot[..., None])
        cv.paint(cv.disc(c, c, r), _shade(cv, c, c, r, col, 0.5))
    elif name == "Pluto":
        base = np.zeros((cv.H, cv.W, 3)) + np.array([204.0, 176.0, 150.0])
        heart = cv.disc(c + 0.25 * r, c + 0.2 * r, 0.45 * r)
        base = base * (1 - heart[..., None]) + np.array([244.0, 232.0, 216.0]) * heart[..., None]
        cv.paint(cv.disc(c, c, r), _shade(cv, c, c, r, base, 0.45))
    elif name == "Earth":
        base = np.zeros((cv.H, cv.W, 3)) + np.array([52.0, 112.0, 220.0])
        land = np.maximum(cv.ellipse(c - 0.25 * r, c - 0.2 * r, 0.4 * r, 0.3 * r, 30),
                          cv.ellipse(c + 0.1 * r, c + 0.35 * r, 0.22 * r, 0.4 * r, -20))
        base = base * (1 - land[..., None]) + np.array([86.0, 160.0, 76.0]) * land[..., None]
        cloud = np.maximum(cv.ellipse(c + 0.35 * r, c - 0.35 * r, 0.42 * r, 0.12 * r, -10),
                           cv.ellipse(c - 0.3 * r, c + 0.5 * r, 0.35 * r, 0.1 * r, 10))
        base = base * (1 - cloud[..., None]) + np.array([244.0, 248.0, 252.0]) * cloud[..., None]
        cv.paint(cv.disc(c, c, r), _shade(cv, c, c, r, base, 0.45))
    elif name == "comet":
        # Head at the lower left, tail widening towards the upper right.
        hx, hy = c - 4.4 * k, c + 4.4 * k
        ux, uy = math.sqrt(0.5), -math.sqrt(0.5)        # along the tail
        px_, py_ = -uy, ux                                # across it
        length = 12.6 * k
        along = (cv.X - hx) * ux + (cv.Y - hy) * uy
        across = (cv.X - hx) * px_ + (cv.Y - hy) * py_
        half = 1.2 * k + along * 0.30
        tail = ((along >= 0) & (along <= length) & (np.abs(across) <= half)).astype(float)
        f = np.clip(along / length, 0.0, 1.0)[..., None]
        core = np.clip(1.0 - np.abs(across) / np.maximum(half, 1e-6), 0, 1)[..., None]
        tail_col = (np.array([250.0, 244.0, 220.0]) * (1 - f) + np.array([96.0, 130.0, 200.0]) * f) \
            * (0.72 + 0.28 * core)
        cv.paint(tail, tail_col)
        cv.paint(cv.disc(hx, hy, 2.6 * k), (200, 236, 255))
        cv.paint(cv.disc(hx, hy, 1.6 * k), (255, 255, 255))
    elif name == "asteroid":
        rng = np.random.default_rng(5)
        pts = []
        for i in range(11):
            a = 2 * math.pi * i / 11
            rr = (4.6 + rng.uniform(-0.9, 0.9)) * k
            pts.append((c + rr * 1.15 * math.cos(a), c + rr * 0.8 * math.sin(a)))
        body = cv.polygon(pts)
        col = cv.sphere_shade(c, c, 5.2 * k, (178, 160, 140), ambient=0.42)
        cv.paint(body, col)
        for (dx, dy, cr) in ((-1.6, -0.6, 1.1), (1.8, 1.0, 0.9), (0.6, -1.8, 0.7)):
            cv.paint(cv.disc(c + dx * k, c + dy * k, cr * k) * body, col * 0.7)
    elif name == "Earth's shadow":
        d = np.hypot(cv.X - c, cv.Y - c) / r
        col = np.array([120.0, 40.0, 32.0]) + np.clip(d, 0, 1)[..., None] * np.array([80.0, 44.0, 28.0])
        cv.paint(cv.disc(c, c, r), col)


def body_strip(n):
    cells = len(BODY_CELLS)
    out = np.zeros((n, n * cells, 3), dtype=np.uint8)
    for i, name in enumerate(BODY_CELLS):
        cv = Canvas(n, n)
        body_cell(cv, name, n)
        out[:, i * n:(i + 1) * n] = cv.keyed((0, 0, 0))
    return out
