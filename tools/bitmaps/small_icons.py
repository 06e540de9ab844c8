"""Small stand-alone pictures: popup arrows, help and clock buttons, the Sun
and Moon icons of the summary lines and lists, and the two large Moon
pictures that the phase drawing composes."""
import numpy as np

from canvas import Canvas, mix
from moon import moon_albedo, lit_colour, earthshine_colour

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREEN_KEY = (0, 255, 0)


def moon_colours(cv, cx, cy, r, lit_fraction=1.0, waxing=True):
    """Mask and colour array of the Moon's disc on the canvas's fine grid.

    The lit part follows the terminator of the given illuminated fraction,
    on the right while waxing and on the left while waning; the rest is in
    earthshine.
    """
    u = (cv.X - cx) / r
    v = (cv.Y - cy) / r
    alb, inside, z = moon_albedo(u, -v)
    lit = lit_colour(alb, z)
    dark = earthshine_colour(alb, z)
    c = 1.0 - 2.0 * lit_fraction
    half = np.sqrt(np.clip(1.0 - v * v, 0.0, 1.0))
    in_light = (u > half * c) if waxing else (u < -half * c)
    col = np.where(in_light[..., None], lit, dark)
    return inside.astype(float), col


# ---- popup arrows: 15 x 15 ----

def popup_arrow(scale, night):
    """Hard-edged, so that it can be drawn with its background colour as the key."""
    cv = Canvas(15, 15, scale)
    tri = cv.polygon([(2.5, 5.0), (12.5, 5.0), (7.5, 11.0)])
    if night:
        cv.paint(tri, (215, 30, 24))
        return cv.keyed(BLACK)
    cv.paint(tri, (28, 78, 196))
    return cv.keyed(WHITE)


# ---- help button: 20 x 20, pure green is transparent ----

def help_button(scale):
    cv = Canvas(20, 20, scale)
    bubble = np.maximum(cv.disc(10.0, 9.0, 8.6), cv.polygon([(4.0, 13.0), (8.5, 16.0), (3.0, 19.4)]))
    cv.paint(bubble, (22, 64, 150))
    inner = np.maximum(cv.disc(10.0, 9.0, 7.4), cv.polygon([(5.0, 13.6), (8.0, 15.4), (4.6, 17.6)]))
    cv.paint(inner, cv.sphere_shade(10.0, 9.0, 10.0, (70, 130, 230), light=(-0.4, -0.7), ambient=0.6))
    cv.paint(cv.disc(10.0, 4.9, 1.6), (255, 255, 255))
    cv.paint(cv.round_rect(8.6, 7.6, 11.4, 14.2, 0.6), (255, 255, 255))
    cv.paint(cv.rect(7.6, 12.6, 12.4, 14.2), (255, 255, 255))
    cv.paint(cv.rect(7.6, 7.6, 11.4, 8.9), (255, 255, 255))
    return cv.keyed(GREEN_KEY)


# ---- clock button: 20 x 20, black is transparent (opaque on the black home board) ----

def clock_button(scale):
    cv = Canvas(20, 20, scale)
    cv.paint(cv.disc(10, 10, 9.5), cv.sphere_shade(10, 10, 9.5, (255, 160, 40), ambient=0.55))
    cv.paint(cv.disc(10, 10, 7.3), mix((255, 250, 236), (236, 226, 204), 0.0))
    for i in range(12):
        a = np.radians(i * 30)
        r0, r1 = (5.3, 6.8) if i % 3 == 0 else (6.0, 6.8)
        w = 1.3 if i % 3 == 0 else 0.9
        cv.paint(cv.stroke([(10 + r0 * np.sin(a), 10 - r0 * np.cos(a)),
                            (10 + r1 * np.sin(a), 10 - r1 * np.cos(a))], w), (120, 96, 70))
    cv.paint(cv.stroke([(10, 10), (10 - 3.0, 10 - 2.2)], 1.6), (52, 44, 40))   # hour hand at ten
    cv.paint(cv.stroke([(10, 10), (10 + 0.0, 10 - 5.6)], 1.2), (52, 44, 40))   # minute hand at twelve
    cv.paint(cv.disc(10, 10, 1.2), (200, 70, 30))
    return cv.keyed(BLACK)


# ---- the Sun of the summary line: 14 x 14 on black ----

def sun_icon(scale):
    cv = Canvas(14, 14, scale)
    rays = np.zeros((cv.H, cv.W))
    for i in range(8):
        a = np.radians(i * 45 + 22.5)
        rays = np.maximum(rays, cv.polygon([
            (7 + 4.4 * np.cos(a - 0.30), 7 + 4.4 * np.sin(a - 0.30)),
            (7 + 6.9 * np.cos(a), 7 + 6.9 * np.sin(a)),
            (7 + 4.4 * np.cos(a + 0.30), 7 + 4.4 * np.sin(a + 0.30))]))
    cv.paint(rays, (255, 178, 40))
    cv.paint(cv.disc(7, 7, 4.3), (238, 120, 20))
    cv.paint(cv.disc(7, 7, 3.6), cv.sphere_shade(7, 7, 4.6, (255, 236, 110), ambient=0.75, specular=0.6))
    return cv.keyed(BLACK)


# ---- Moon phase icons: 14 x 14, black is transparent ----

# Illuminated fraction and side of each phase icon. 6050-6063 step through
# a lunation so that every lookup that maps a range of fractions to an id
# shows a picture inside or next to that range; crescents are drawn a little
# fuller than the range's middle so they still read at 14 pixels.
PHASES = {
    6050: (0.12, True), 6051: (0.22, True), 6052: (0.35, True), 6053: (0.50, True),
    6054: (0.64, True), 6055: (0.78, True), 6056: (0.92, True), 6057: (1.00, True),
    6058: (0.86, False), 6059: (0.70, False), 6060: (0.55, False), 6061: (0.40, False),
    6062: (0.25, False), 6063: (0.13, False), 6064: (1.00, True), 6065: (0.00, True),
}


def phase_icon(ident, scale):
    f, waxing = PHASES[ident]
    cv = Canvas(14, 14, scale)
    mask, col = moon_colours(cv, 7.0, 7.0, 6.6, f, waxing)
    if f == 0.0:
        # New Moon: earthshine with a thin bright rim so the disc still reads.
        cv.paint(mask, col)
        cv.paint(cv.ring(7.0, 7.0, 6.2, 0.9) * mask, (104, 112, 136))
    else:
        cv.paint(mask, col)
    return cv.keyed(BLACK)


# ---- large Moon pictures for the phase composition ----

MOON_SIZE = 128


def moon_picture(lit):
    """The full Moon (lit) or the Moon in earthshine, MOON_SIZE square.

    The picture is stored upside down (south at the top row, Mare Crisium on
    the right): the phase drawing walks a bottom-up surface from its first
    memory row, which is the picture's bottom line, so the drawn Moon comes
    out north up, as the naked eye sees it from the northern hemisphere.
    The disc is centred on column n/2 and on memory row n/2 - 1, the centre
    of the row spans that the phase drawing computes; pixels outside the
    disc are black, which the drawing skips.
    """
    n = MOON_SIZE
    cv = Canvas(n, n, 1, ss=3)
    cx, cy_top = n / 2 + 0.5, n / 2 + 0.5      # pixel n/2 (column) and PNG row n/2
    r = n / 2 - 1.0
    u = (cv.X - cx) / r
    v = (cv.Y - cy_top) / r
    # PNG rows run south to north, so "up" in the drawn Moon is +v here.
    alb, inside, z = moon_albedo(u, v)
    col = lit_colour(alb, z) if lit else earthshine_colour(alb, z)
    cv.paint(inside.astype(float), col)
    return cv.keyed(BLACK)


# ---- Moon phases of the date form's calendar: 28 x 28, black is transparent ----

def calendar_phase(n):
    """Lit fraction and waxing flag of phase picture n (0 new .. 6 full .. 12 waning crescent)."""
    if n == 0:
        return 0.0, True
    if n == 6:
        return 1.0, True
    f = (1.0 - np.cos(2.0 * np.pi * n / 12.0)) / 2.0
    return float(f), n < 6


def calendar_phase_icon(n, scale):
    f, waxing = calendar_phase(n)
    cv = Canvas(28, 28, scale)
    mask, col = moon_colours(cv, 14.0, 14.0, 12.5, f, waxing)
    cv.paint(mask, col)
    if f == 0.0:
        cv.paint(cv.ring(14.0, 14.0, 12.0, 1.2) * mask, (104, 112, 136))
    return cv.keyed(BLACK)


# ---- view orientation icons: 20 x 20, white is transparent ----
# A flag on a pole, as the chart shows the sky: normal, flipped top-bottom,
# flipped both ways, flipped left-right.

def view_icon(row, night, scale):
    cv = Canvas(20, 20, scale)
    shape = np.maximum(cv.rect(5.0, 3.0, 7.0, 17.0), cv.polygon([(7.0, 3.0), (16.0, 6.5), (7.0, 10.0)]))
    colour = (200, 24, 16) if night else (28, 78, 196)
    cv.paint(shape, colour)
    img = cv.keyed(WHITE)
    if row in (1, 2):
        img = img[::-1, :, :]
    if row in (2, 3):
        img = img[:, ::-1, :]
    return np.ascontiguousarray(img)


# ---- form buttons: back arrow and "Fd" (compute again), 20 x 20, opaque on white ----

def _button_tile(cv):
    cv.paint(cv.round_rect(0.8, 0.8, 19.2, 19.2, 4.0), (52, 84, 150))
    cv.paint(cv.round_rect(1.8, 1.8, 18.2, 18.2, 3.2), cv.sphere_shade(10, 6, 16, (96, 146, 226), ambient=0.7))


def back_button(scale):
    cv = Canvas(20, 20, scale)
    _button_tile(cv)
    cv.paint(cv.polygon([(4.0, 10.0), (10.0, 4.5), (10.0, 7.8), (15.5, 7.8), (15.5, 12.2), (10.0, 12.2),
                         (10.0, 15.5)]), (255, 255, 255))
    return cv.opaque(WHITE)


def save_button(scale):
    """A white diskette: body with a clipped corner, a blue shutter at the top
    and a blue label below."""
    cv = Canvas(20, 20, scale)
    _button_tile(cv)
    cv.paint(cv.polygon([(4.5, 4.0), (13.0, 4.0), (15.5, 6.5), (15.5, 16.0), (4.5, 16.0)]), (255, 255, 255))
    cv.paint(cv.rect(7.0, 4.0, 12.5, 8.0), (52, 84, 150))
    cv.paint(cv.rect(10.3, 4.8, 11.7, 7.2), (255, 255, 255))
    cv.paint(cv.rect(6.5, 10.5, 13.5, 14.5), (52, 84, 150))
    return cv.opaque(WHITE)


# ---- eclipse icons of the planet assistant's event list: 14 x 14 ----

def solar_eclipse_icon(kind, scale):
    """4074 partial, 4075 annular, 4076 total: the Moon's dark disc on the Sun."""
    cv = Canvas(14, 14, scale)
    if kind == 4:
        cv.paint(cv.ring(7, 7, 5.2, 1.6), (255, 236, 190))  # corona
        cv.paint(cv.disc(7, 7, 4.4), (24, 24, 40))
        return cv.keyed(BLACK)
    cv.paint(cv.disc(7, 7, 5.6), (238, 120, 20))
    cv.paint(cv.disc(7, 7, 5.0), cv.sphere_shade(7, 7, 5.6, (255, 236, 110), ambient=0.75, specular=0.6))
    if kind == 3:
        cv.paint(cv.disc(7, 7, 4.0), (24, 24, 40))
    else:
        cv.paint(cv.disc(9.6, 5.4, 4.8), (24, 24, 40))
    return cv.keyed(BLACK)


def lunar_eclipse_icon(kind, scale):
    """4077 penumbral, 4078 partial, 4080 total (4079 stands for the annular
    kind, which the Moon never shows: drawn as the partial one)."""
    cv = Canvas(14, 14, scale)
    mask, col = moon_colours(cv, 7.0, 7.0, 6.2, 1.0, True)
    if kind == 1:
        col = col * 0.55
    elif kind == 4:
        col = col * np.array([0.85, 0.32, 0.18])
    cv.paint(mask, col)
    if kind in (2, 3):
        shadow = cv.disc(1.0, 10.0, 7.5) * mask
        cv.paint(shadow, (120, 40, 26))
    return cv.keyed(BLACK)
