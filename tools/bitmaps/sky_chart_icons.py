"""Buttons of the sky chart form (20 x 20).

Each tool of the right column comes twice: a light picture for the White
chart background (dark blue ink on white, white transparent) and a dark one
for the black and dark blue backgrounds and the night (pale ink on black,
drawn opaque). The top row's settings and type buttons sit on black (black
transparent by day); the zoom button is a blue tile by day, a grey one at
night; the information button's dark picture is a dimmed disc."""
import math

from canvas import Canvas

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
LIGHT_INK = (30, 60, 150)
LIGHT_ACCENT = (200, 60, 40)
DARK_INK = (200, 205, 215)
DARK_ACCENT = (230, 120, 90)


# ---- glyphs: each draws on the canvas in ink, with an accent colour ----
def g_pencil(cv, ink, acc):
    cv.paint(cv.rect(3.0, 3.0, 13.0, 17.0), ink)
    cv.paint(cv.rect(4.5, 4.5, 11.5, 15.5), (255, 255, 255) if ink == LIGHT_INK else (30, 30, 30))
    for y in (7.0, 10.0, 13.0):
        cv.paint(cv.rect(5.5, y, 10.5, y + 1.0), ink)
    cv.paint(cv.stroke([(17.5, 6.0), (10.5, 15.5)], 2.6), acc)
    cv.paint(cv.polygon([(9.4, 14.6), (11.6, 16.4), (9.0, 17.5)]), ink)


def g_names(cv, ink, acc):
    cv.paint(cv.disc(5.0, 6.0, 2.0), acc)
    cv.paint(cv.text("Ab", 10, 11.5, 12.5), ink)


def g_drilldown(cv, ink, acc):
    cv.paint(cv.star(7.0, 7.0, 5.0, 1.8), ink)
    cv.paint(cv.ring(13.5, 13.5, 3.6, 1.6), acc)
    cv.paint(cv.stroke([(16.0, 16.0), (18.5, 18.5)], 2.0), acc)


def g_grid(cv, ink, acc):
    for v in (6.0, 10.0, 14.0):
        cv.paint(cv.rect(v - 0.6, 2.5, v + 0.6, 17.5), ink)
        cv.paint(cv.rect(2.5, v - 0.6, 17.5, v + 0.6), ink)
    cv.paint(cv.stroke([(3.0, 17.0), (17.0, 3.0)], 1.8), acc)


def g_telrad(cv, ink, acc):
    for r in (2.2, 5.0, 8.0):
        cv.paint(cv.ring(10.0, 10.0, r, 1.2), acc if r < 3 else ink)


def g_tap_info(cv, ink, acc):
    cv.paint(cv.ring(10.0, 10.0, 7.5, 1.6), ink)
    cv.paint(cv.text("i", 11, 10.0, 10.5), acc)


def g_recentre(cv, ink, acc):
    cv.paint(cv.ring(10.0, 10.0, 5.5, 1.4), ink)
    for a, b in (((10.0, 1.5), (10.0, 6.0)), ((10.0, 14.0), (10.0, 18.5)),
                 ((1.5, 10.0), (6.0, 10.0)), ((14.0, 10.0), (18.5, 10.0))):
        cv.paint(cv.stroke([a, b], 1.4), ink)
    cv.paint(cv.disc(10.0, 10.0, 1.6), acc)


def g_direction(cv, ink, acc):
    cv.paint(cv.ring(10.0, 10.0, 8.0, 1.2), ink)
    cv.paint(cv.polygon([(10.0, 2.5), (12.6, 10.0), (7.4, 10.0)]), acc)
    cv.paint(cv.polygon([(10.0, 17.5), (12.6, 10.0), (7.4, 10.0)]), ink)


def g_input_radec(cv, ink, acc):
    cv.paint(cv.text("RA", 8, 10.0, 6.5), ink)
    cv.paint(cv.text("Dec", 7, 10.0, 14.5), acc)


def g_input_altaz(cv, ink, acc):
    cv.paint(cv.text("Az", 8, 10.0, 6.5), ink)
    cv.paint(cv.text("Alt", 7, 10.0, 14.5), acc)


def g_goto(cv, ink, acc):
    cv.paint(cv.ring(13.0, 7.0, 4.0, 1.4), acc)
    cv.paint(cv.disc(13.0, 7.0, 1.2), acc)
    cv.paint(cv.stroke([(3.0, 17.0), (10.0, 10.0)], 2.0), ink)
    cv.paint(cv.polygon([(11.2, 8.8), (6.5, 9.4), (10.6, 13.5)]), ink)


def g_toolbar(cv, ink, acc):
    cv.paint(cv.rect(13.0, 2.0, 18.0, 18.0), ink)
    for y in (4.0, 8.0, 12.0):
        cv.paint(cv.rect(14.2, y, 16.8, y + 2.6), acc)
    cv.paint(cv.stroke([(3.0, 10.0), (10.0, 10.0)], 1.8), ink)
    cv.paint(cv.polygon([(11.0, 10.0), (7.5, 6.8), (7.5, 13.2)]), ink)


def g_display(cv, ink, acc):
    cv.paint(cv.round_rect(2.0, 3.0, 18.0, 14.5, 1.5), ink)
    cv.paint(cv.rect(3.5, 4.5, 16.5, 13.0), (0, 0, 40))
    cv.paint(cv.disc(7.0, 8.0, 1.0), (255, 255, 255))
    cv.paint(cv.disc(12.5, 10.5, 0.8), (255, 255, 255))
    cv.paint(cv.disc(14.5, 6.5, 0.7), (255, 255, 255))
    cv.paint(cv.rect(8.5, 14.5, 11.5, 16.5), ink)
    cv.paint(cv.rect(6.0, 16.5, 14.0, 18.0), acc)


GLYPHS = [
    # (light id, dark id, meaning, glyph)
    (5143, 5144, "display settings: a screen with stars", g_display),
    (5121, 5131, "new log entry: a pencil on a page", g_pencil),
    (1921, 1922, '"Obj. Names" on and off: the letters Ab', g_names),
    (1916, 1917, '"Obj. Drilldown" on and off: a star under a lens', g_drilldown),
    (5122, 5132, '"Hide Grid" on and off: a crossed-out grid', g_grid),
    (5123, 5133, '"Telrad" on and off: three rings', g_telrad),
    (5140, 5141, "tap information on and off: an i in a ring", g_tap_info),
    (5118, 5128, "recentre: cross hairs", g_recentre),
    (5097, 5137, "view direction: a compass needle", g_direction),
    (5116, 5126, "manual position in RA and Dec", g_input_radec),
    (5117, 5127, "manual position in azimuth and altitude", g_input_altaz),
    (5119, 5129, "goto of the chart target: an arrow into a target", g_goto),
    (1919, 1920, '"Hide ToolBar": the tool column and an arrow', g_toolbar),
]


def light(glyph):
    def draw(scale):
        cv = Canvas(20, 20, scale)
        glyph(cv, LIGHT_INK, LIGHT_ACCENT)
        return cv.keyed(WHITE)
    return draw


def dark(glyph):
    def draw(scale):
        cv = Canvas(20, 20, scale)
        glyph(cv, DARK_INK, DARK_ACCENT)
        return cv.opaque(BLACK)
    return draw


def settings(scale):
    """A grey gear on black."""
    cv = Canvas(20, 20, scale)
    grey = (190, 196, 210)
    for i in range(8):
        a = math.radians(i * 45.0)
        cx, cy = 10.0 + 6.8 * math.cos(a), 10.0 + 6.8 * math.sin(a)
        cv.paint(cv.disc(cx, cy, 1.9), grey)
    cv.paint(cv.disc(10.0, 10.0, 6.3), grey)
    cv.paint(cv.disc(10.0, 10.0, 2.4), BLACK)
    return cv.keyed(BLACK)


def zoom(night):
    def draw(scale):
        cv = Canvas(20, 20, scale)
        tile, ink = ((70, 70, 78), (200, 200, 200)) if night else ((40, 84, 170), (255, 255, 255))
        cv.paint(cv.round_rect(0.5, 0.5, 19.5, 19.5, 2.5), tile)
        cv.paint(cv.ring(8.5, 8.5, 5.0, 1.6), ink)
        cv.paint(cv.stroke([(12.3, 12.3), (16.5, 16.5)], 2.4), ink)
        cv.paint(cv.rect(6.0, 7.9, 11.0, 9.1), ink)
        cv.paint(cv.rect(7.9, 6.0, 9.1, 11.0), ink)
        return cv.opaque(BLACK)
    return draw


def type_filter(scale):
    """A yellow funnel over list lines, on black."""
    cv = Canvas(20, 20, scale)
    cv.paint(cv.polygon([(2.0, 2.5), (14.0, 2.5), (9.5, 8.5), (9.5, 14.0), (6.5, 16.0), (6.5, 8.5)]),
             (240, 200, 60))
    for y in (10.0, 13.0, 16.0):
        cv.paint(cv.rect(12.0, y, 18.5, y + 1.3), (220, 224, 232))
    return cv.keyed(BLACK)


def info_dark(scale):
    """The information button's dimmed disc for dark backgrounds."""
    cv = Canvas(20, 20, scale)
    cv.paint(cv.disc(10, 10, 9.0), cv.sphere_shade(10, 10, 9.0, (40, 70, 130), ambient=0.6))
    cv.paint(cv.text("?", 13, 10, 10.4), (200, 200, 210))
    return cv.opaque(BLACK)


# (id, group, meaning, key, drawing)
ICONS = [
    (2254, "buttons", "sky chart settings menu: a grey gear on black", BLACK, settings),
    (4062, "buttons", "sky chart zoom by day: a lens with a plus on a blue tile", None, zoom(False)),
    (5139, "buttons", "sky chart zoom at night: a lens with a plus on a grey tile", None, zoom(True)),
    (5096, "buttons", "sky chart type filter and list actions: a funnel", BLACK, type_filter),
    (5135, "buttons", "information button on dark backgrounds: a dimmed question mark", None, info_dark),
]
for _light, _dark, _what, _glyph in GLYPHS:
    ICONS.append((_light, "buttons", f"sky chart, light: {_what}", WHITE, light(_glyph)))
    ICONS.append((_dark, "buttons", f"sky chart, dark: {_what}", None, dark(_glyph)))
