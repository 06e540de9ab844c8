"""Buttons of the home board: 30 x 28 tiles, opaque.

Every tile is a rounded night-sky panel with a lighter rim, standing on the
board's black; the symbol is drawn in warm, light colours so that it keeps
its contrast under the red night filter, which keeps little besides red.
"""
import math

import numpy as np

from canvas import Canvas, mix
from small_icons import moon_colours
from strips import _bands, _shade

W, H = 30, 28
BOARD = (0, 0, 0)
RIM = (104, 120, 178)
SKY_TOP, SKY_BOTTOM = (40, 60, 124), (12, 20, 54)
STAR = (255, 250, 232)
LINE = (150, 186, 236)


def tile(scale):
    cv = Canvas(W, H, scale)
    outer = cv.round_rect(0.0, 0.0, W, H, 5.0)
    inner = cv.round_rect(1.2, 1.2, W - 1.2, H - 1.2, 4.0)
    cv.paint(outer, RIM)
    t = np.clip((cv.Y - 1.2) / (H - 2.4), 0, 1)[..., None]
    cv.paint(inner, mix(SKY_TOP, SKY_BOTTOM, t))
    gloss = cv.round_rect(1.2, 1.2, W - 1.2, 9.0, 4.0) * inner
    cv.paint(gloss * 0.10, (255, 255, 255))
    return cv


def soft(cv, cx, cy, sigma, strength=1.0):
    return strength * np.exp(-((cv.X - cx) ** 2 + (cv.Y - cy) ** 2) / (2 * sigma * sigma))


def dot_star(cv, x, y, r, col=STAR):
    cv.paint(cv.disc(x, y, r), col)


def sparkle(cv, x, y, r, col=STAR, glow=True):
    if glow:
        cv.paint(soft(cv, x, y, r * 0.45, 0.55), (255, 236, 180))
    cv.paint(cv.star(x, y, r, r * 0.24, 4), col)
    cv.paint(cv.disc(x, y, r * 0.26), (255, 255, 255))


# ---- symbols ----

def planets(cv):
    cv.paint(cv.arc(15.0, 33.0, 19.0, 24.0, 196, 300, 1.1), (190, 160, 96))
    cv.paint(cv.disc(6.8, 19.2, 2.5), cv.sphere_shade(6.8, 19.2, 2.5, (200, 190, 180)))
    cv.paint(cv.disc(13.6, 13.6, 3.3), cv.sphere_shade(13.6, 13.6, 3.3, (236, 110, 60)))
    col = _bands(cv, 21.6, 8.8, 5.4, [(220, 200, 170), (244, 228, 196), (190, 132, 90), (244, 230, 200),
                                      (200, 146, 102), (226, 208, 180)])
    cv.paint(cv.disc(21.6, 8.8, 5.4), _shade(cv, 21.6, 8.8, 5.4, col, 0.45))


def galaxy(cv):
    for x, y in ((4.5, 5.5), (25.5, 22.5), (24.0, 5.0), (6.0, 23.0)):
        dot_star(cv, x, y, 0.6, (200, 210, 240))
    cx, cy, tilt, squash = 15.0, 14.0, math.radians(-28), 0.62
    cv.paint(soft(cv, cx, cy, 5.5, 0.35), (150, 170, 230))
    for arm in (0.0, math.pi):
        th = 0.0
        while th < 3.1 * math.pi / 2 + math.pi:
            rr = 1.4 * math.exp(0.30 * th)
            if rr > 12.0:
                break
            x, y = rr * math.cos(th + arm), rr * math.sin(th + arm) * squash
            px = cx + x * math.cos(tilt) - y * math.sin(tilt)
            py = cy + x * math.sin(tilt) + y * math.cos(tilt)
            f = min(1.0, rr / 12.0)
            col = mix((255, 240, 210), (150, 184, 255), f)
            cv.paint(cv.disc(px, py, 1.55 - 0.75 * f), col)
            th += 0.12
    cv.paint(cv.ellipse(cx, cy, 3.2, 2.2, -28), (255, 226, 168))
    cv.paint(cv.ellipse(cx, cy, 1.6, 1.1, -28), (255, 252, 236))


def cloud(cv, cx, cy, r, seed, lobes=7):
    """Billowing cloud: overlapping discs around a centre, soft only at the rim."""
    rng = np.random.default_rng(seed)
    m = cv.disc(cx, cy, r * 0.62)
    for i in range(lobes):
        a = 2 * math.pi * i / lobes + rng.uniform(-0.3, 0.3)
        d = r * rng.uniform(0.35, 0.55)
        m = np.maximum(m, cv.disc(cx + d * math.cos(a), cy + d * math.sin(a) * 0.85, r * rng.uniform(0.38, 0.52)))
    return m


def nebula(cv):
    for x, y in ((4.5, 6.0), (25.0, 23.0), (24.5, 5.0)):
        dot_star(cv, x, y, 0.6, (200, 210, 240))
    cv.paint(soft(cv, 15.0, 14.0, 7.0, 0.45), (150, 60, 160))
    cv.paint(cloud(cv, 8.5, 19.0, 4.6, 4, 5) * 0.8, (96, 120, 230))
    cv.paint(cloud(cv, 14.5, 14.5, 10.0, 1, 8) * 0.85, (196, 50, 116))
    cv.paint(cloud(cv, 15.5, 13.5, 7.0, 2, 6) * 0.9, (236, 92, 122))
    cv.paint(cloud(cv, 16.0, 13.0, 4.2, 3, 5) * 0.9, (252, 170, 120))
    cv.paint(cv.disc(16.2, 12.8, 1.9), (255, 236, 210))
    sparkle(cv, 16.2, 12.8, 3.4, glow=False)
    dot_star(cv, 10.0, 17.5, 0.8)
    dot_star(cv, 20.5, 18.0, 0.7)


def cluster(cv):
    rng = np.random.default_rng(3)
    cv.paint(soft(cv, 15.0, 14.0, 4.2, 0.85), (255, 226, 160))
    for _ in range(70):
        x, y = rng.normal(15.0, 4.3), rng.normal(14.0, 4.0)
        if 3.0 < x < 27.0 and 3.0 < y < 25.0:
            r = 0.45 + 0.45 * rng.random()
            dot_star(cv, x, y, r, mix((255, 246, 214), (255, 200, 120), rng.random()))
    cv.paint(cv.disc(15.0, 14.0, 2.2), (255, 250, 230))


def comet(cv):
    hx, hy = 8.0, 20.0
    d = np.hypot(cv.X - hx, cv.Y - hy)
    fade = np.clip(1.0 - d / 24.0, 0.0, 1.0)
    dust = cv.polygon([(hx - 2.0, hy - 1.2), (14.0, 9.0), (22.0, 2.6), (27.6, 3.0), (27.0, 9.0),
                       (18.0, 15.6), (hx + 1.4, hy + 2.0)])
    cv.paint(dust * fade, (255, 240, 200))
    cv.paint(cv.stroke([(hx, hy), (27.5, 4.5)], 1.0) * (0.4 + 0.6 * fade), (150, 200, 255))
    cv.paint(soft(cv, hx, hy, 2.0, 0.8), (220, 250, 255))
    cv.paint(cv.disc(hx, hy, 1.9), (255, 255, 255))
    dot_star(cv, 24.0, 21.0, 0.7)
    dot_star(cv, 5.0, 6.0, 0.7)


def bright_stars(cv):
    sparkle(cv, 11.5, 15.5, 9.0)
    sparkle(cv, 22.5, 7.5, 4.6, (255, 226, 170))
    sparkle(cv, 22.0, 21.0, 3.0, (190, 214, 255), glow=False)


def moon_tile(cv):
    mask, col = moon_colours(cv, 15.0, 14.0, 10.6, 0.62, True)
    cv.paint(mask, col)
    dot_star(cv, 3.8, 4.6, 0.6)
    dot_star(cv, 27.0, 23.5, 0.6)


def jupiter(cv):
    cx, cy, r = 12.5, 14.0, 8.0
    col = _bands(cv, cx, cy, r, [(214, 196, 170), (238, 222, 190), (182, 124, 84), (242, 228, 198),
                                 (196, 140, 96), (238, 222, 190), (200, 178, 150)], 0.06)
    spot = cv.ellipse(cx + 3.0, cy + 2.7, 2.0, 1.1)
    col = col * (1 - spot[..., None]) + np.array([206.0, 98.0, 64.0]) * spot[..., None]
    cv.paint(cv.disc(cx, cy, r), _shade(cv, cx, cy, r, col, 0.45))
    for x, y, rr in ((23.2, 13.3, 1.1), (26.6, 14.6, 0.95), (2.9, 14.9, 0.95)):
        dot_star(cv, x, y, rr, (240, 236, 226))


def saturn(cv):
    cx, cy, tilt = 15.0, 14.0, -20.0
    ra, rb = 13.2, 4.6
    outer = cv.ellipse(cx, cy, ra, rb, tilt)
    inner = cv.ellipse(cx, cy, ra * 0.68, rb * 0.6, tilt)
    gap = cv.ellipse(cx, cy, ra * 0.88, rb * 0.84, tilt) * (1 - cv.ellipse(cx, cy, ra * 0.82, rb * 0.77, tilt))
    ring = outer * (1 - inner)
    t = math.radians(tilt)
    front = ((cv.Y - cy) * math.cos(t) - (cv.X - cx) * math.sin(t) > 0).astype(float)
    ring_col = (232, 210, 158)
    cv.paint(ring * (1 - front), ring_col)
    cv.paint(gap * (1 - front), (96, 84, 70))
    col = _bands(cv, cx, cy, 6.4, [(240, 220, 160), (232, 206, 140), (214, 182, 118), (236, 212, 150)], 0.35)
    cv.paint(cv.disc(cx, cy, 6.4), _shade(cv, cx, cy, 6.4, col, 0.45))
    cv.paint(ring * front, ring_col)
    cv.paint(gap * front, (96, 84, 70))


def orbits(cv):
    cx, cy = 15.0, 14.0
    cv.paint(cv.arc(cx, cy, 6.6, 4.6, 0, 360, 1.1, -12, n=64), (150, 176, 220))
    cv.paint(cv.arc(cx, cy, 12.0, 9.2, 0, 360, 1.1, -12, n=96), (150, 176, 220))
    cv.paint(soft(cv, cx, cy, 2.2, 0.7), (255, 200, 80))
    cv.paint(cv.disc(cx, cy, 2.6), cv.sphere_shade(cx, cy, 3.0, (255, 226, 96), ambient=0.75))

    def on(rx, ry, a):
        t, a = math.radians(-12), math.radians(a)
        x, y = rx * math.cos(a), ry * math.sin(a)
        return cx + x * math.cos(t) - y * math.sin(t), cy + x * math.sin(t) + y * math.cos(t)
    x, y = on(6.6, 4.6, 215)
    cv.paint(cv.disc(x, y, 1.8), cv.sphere_shade(x, y, 1.8, (110, 170, 255), ambient=0.6))
    x, y = on(12.0, 9.2, 35)
    cv.paint(cv.disc(x, y, 2.3), cv.sphere_shade(x, y, 2.3, (240, 120, 70), ambient=0.55))


def sky_chart(cv):
    # Faint coordinate grid, then the Plough with its lines.
    cv.paint(cv.arc(15.0, 46.0, 30.0, 30.0, 235, 305, 0.8), (70, 96, 150))
    cv.paint(cv.arc(15.0, 46.0, 40.0, 40.0, 240, 300, 0.8), (70, 96, 150))
    cv.paint(cv.stroke([(15.0, 3.0), (15.0, 25.0)], 0.8), (70, 96, 150))
    stars = [(3.8, 8.0), (8.6, 9.2), (12.6, 11.8), (16.4, 14.0), (17.6, 20.2), (24.8, 21.6), (26.0, 15.0)]
    cv.paint(cv.stroke(stars + [stars[3]], 1.05), LINE)
    for i, (x, y) in enumerate(stars):
        dot_star(cv, x, y, 1.5 if i in (0, 3, 6) else 1.25)


def log_book(cv):
    page = cv.round_rect(5.0, 4.0, 21.0, 24.5, 1.2)
    cv.paint(cv.round_rect(5.8, 4.8, 21.8, 25.3, 1.2), (20, 28, 60))
    cv.paint(page, (246, 238, 214))
    for i in range(5):
        y = 8.4 + i * 3.3
        cv.paint(cv.rect(7.5, y, 18.8 - (4.0 if i == 4 else 0.0), y + 1.05), (128, 146, 186))
    cv.paint(cv.rect(5.0, 4.0, 21.0, 5.8), (196, 70, 60))
    # Pencil across the page's corner.
    p0, p1 = (26.0, 7.0), (16.6, 21.6)
    cv.paint(cv.stroke([p0, p1], 3.0), (248, 196, 60))
    cv.paint(cv.stroke([(26.8, 5.8), (25.6, 7.6)], 3.0), (236, 140, 150))
    tipdir = (p1[0] - p0[0], p1[1] - p0[1])
    n = math.hypot(*tipdir)
    ux, uy = tipdir[0] / n, tipdir[1] / n
    tip = (p1[0] + ux * 3.4, p1[1] + uy * 3.4)
    cv.paint(cv.polygon([(p1[0] - uy * 1.5, p1[1] + ux * 1.5), (p1[0] + uy * 1.5, p1[1] - ux * 1.5), tip]),
             (236, 206, 160))
    cv.paint(cv.disc(tip[0] - ux * 0.7, tip[1] - uy * 0.7, 0.8), (60, 56, 60))


def telescope(cv):
    leg = (196, 170, 130)
    head = (16.0, 17.0)
    for fx in (8.5, 15.5, 22.5):
        cv.paint(cv.stroke([head, (fx, 25.6)], 1.4), leg)
    a0, a1 = (4.5, 20.0), (24.5, 7.0)
    cv.paint(cv.stroke([a0, a1], 4.4), (236, 238, 246))
    cv.paint(cv.stroke([(19.0, 10.6), (25.4, 6.4)], 5.6), (226, 228, 238))
    cv.paint(cv.stroke([(12.6, 14.7), (14.6, 13.4)], 4.8), (200, 60, 50))
    cv.paint(cv.stroke([(4.0, 20.3), (5.6, 19.3)], 3.2), (90, 96, 110))
    cv.paint(cv.disc(head[0], head[1], 1.7), (150, 156, 170))
    # Dark lens at the open end.
    cv.paint(cv.ellipse(25.9, 6.1, 1.0, 2.6, -57), (70, 120, 200))


def camera(cv):
    body = cv.round_rect(3.6, 9.0, 26.4, 23.6, 2.4)
    cv.paint(cv.polygon([(10.0, 9.4), (12.0, 5.6), (18.0, 5.6), (20.0, 9.4)]), (176, 182, 198))
    cv.paint(body, (176, 182, 198))
    cv.paint(cv.round_rect(3.6, 13.0, 26.4, 20.0, 0.01) * body, (120, 126, 146))
    cv.paint(cv.disc(15.0, 16.2, 6.2), (56, 60, 72))
    glass = cv.sphere_shade(15.0, 16.2, 4.6, (90, 140, 220), light=(-0.5, -0.7), ambient=0.45, specular=0.9)
    cv.paint(cv.disc(15.0, 16.2, 4.4), glass)
    cv.paint(cv.rect(6.0, 7.6, 9.0, 9.2), (220, 70, 54))
    cv.paint(cv.disc(22.6, 11.4, 1.1), (250, 236, 180))


def finder(cv):
    cx, cy, r = 12.2, 11.8, 6.8
    cv.paint(cv.stroke([(17.2, 16.8), (25.4, 25.0)], 3.6), (168, 120, 70))
    cv.paint(cv.stroke([(16.0, 15.6), (18.4, 18.0)], 3.0), (196, 200, 210))
    cv.paint(cv.disc(cx, cy, r - 0.9), (54, 82, 150))
    cv.paint(cv.disc(cx, cy, r - 0.9) * soft(cv, cx - 2.0, cy - 2.2, 3.0, 0.5), (200, 220, 255))
    sparkle(cv, cx + 0.4, cy + 0.6, 3.8, glow=False)
    cv.paint(cv.ring(cx, cy, r - 0.3, 2.0), (222, 226, 236))


def user_objects(cv):
    cv.paint(cv.star(12.5, 13.0, 9.6, 4.0, 5), (255, 206, 70))
    cv.paint(cv.star(12.5, 13.0, 6.0, 2.5, 5) * 0.35, (255, 250, 200))
    bx, by = 21.8, 20.0
    cv.paint(cv.disc(bx, by, 5.6), (20, 28, 60))
    cv.paint(cv.disc(bx, by, 4.8), (92, 184, 120))
    cv.paint(cv.disc(bx, by - 1.7, 1.5), (255, 255, 255))
    cv.paint(cv.ellipse(bx, by + 2.6, 2.8, 1.9) * cv.disc(bx, by, 4.8) * cv.rect(0, by + 0.9, W, H),
             (255, 255, 255))


def night_list(cv):
    cv.paint(cv.round_rect(4.0, 4.6, 20.6, 25.6, 1.6), (164, 112, 64))
    cv.paint(cv.round_rect(5.8, 6.6, 18.8, 24.2, 0.8), (246, 240, 222))
    cv.paint(cv.round_rect(9.0, 3.2, 15.6, 6.8, 1.0), (196, 200, 210))
    for i in range(3):
        y = 10.6 + i * 4.4
        cv.paint(cv.star(8.6, y, 1.9, 0.8, 4), (214, 80, 64))
        cv.paint(cv.rect(11.0, y - 0.55, 17.0, y + 0.55), (120, 136, 176))
    # Crescent Moon in the corner.
    cres = cv.disc(23.5, 9.0, 4.8) * (1 - cv.disc(25.6, 7.6, 4.1))
    cv.paint(cres, (255, 232, 150))
    dot_star(cv, 25.4, 17.5, 0.7)


def letter(ch, colour, accent):
    def draw(cv):
        cv.paint(soft(cv, 15.0, 14.0, 6.0, 0.45), accent)
        cv.paint(cv.text(ch, 18.5, 15.0, 14.6), colour)
        dot_star(cv, 4.6, 5.4, 0.7)
        dot_star(cv, 25.6, 22.8, 0.7)
    return draw


# id: (label, meaning, drawing)
MENU = {
    5037: ("Planet", "visible planets", planets),
    5031: ("Galaxy", "visible galaxies", galaxy),
    5035: ("Nebula", "visible nebulae", nebula),
    5033: ("Cluster", "visible globular clusters", cluster),
    5019: ("Comet", "visible comets", comet),
    5039: ("Bright", "visible bright stars", bright_stars),
    5082: ("Moon", "Moon assistant", moon_tile),
    5101: ("Jup", "Jupiter assistant", jupiter),
    5102: ("Sat", "Saturn assistant", saturn),
    5106: ("Plan", "planet assistant", orbits),
    5078: ("Sky", "sky chart", sky_chart),
    5104: ("Log", "observing log", log_book),
    5100: ("Scope", "telescope control", telescope),
    5114: ("Camera", "camera control", camera),
    5105: ("Find", "object finder", finder),
    5110: ("UObj", "the user's own objects", user_objects),
    5066: ("NT", "tonight's observing list", night_list),
    5062: ("M", "visible Messier objects", letter("M", (255, 222, 130), (200, 90, 60))),
    5064: ("C", "visible Caldwell objects", letter("C", (196, 230, 255), (80, 110, 200))),
}


def menu_icon(ident, scale):
    cv = tile(scale)
    MENU[ident][2](cv)
    # Keep the symbol inside the panel: repaint the board's black corners.
    outside = 1.0 - cv.round_rect(0.0, 0.0, W, H, 5.0)
    cv.paint(outside, BOARD)
    return cv.opaque(BOARD)
