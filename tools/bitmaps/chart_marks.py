"""Star sprite sheets, the object-symbol sets, the satellite, the target
markers and the scope crosses of the charts."""
import math

from canvas import Canvas

BLACK, WHITE = (0, 0, 0), (255, 255, 255)

CELL = 13
SIZES = 13  # column i: radius falling from the largest (i = 0)
# Colour rows by B-V, bluest first.
STAR_ROWS = [(160, 185, 255), (200, 215, 255), (250, 250, 255), (255, 244, 214),
             (255, 222, 150), (255, 186, 112), (255, 140, 100)]
# On the White background the same hues, dark enough to show on light grey.
STAR_ROWS_ON_WHITE = [(20, 50, 200), (40, 80, 190), (40, 40, 60), (110, 90, 40),
                      (150, 110, 0), (170, 80, 0), (170, 30, 10)]


def radius(i):
    return max(0.75, 6.2 - 0.46 * i)


def star_sheet(kind):
    """kind: 'colour_black' 4104, 'grey_black' 4105, 'colour_white' 4103, 'black_white' 4106."""
    on_white = kind in ("colour_white", "black_white")
    cv = Canvas(CELL * SIZES, CELL * len(STAR_ROWS), 1)
    for row in range(len(STAR_ROWS)):
        for i in range(SIZES):
            cx, cy, r = CELL * i + 6.5, CELL * row + 6.5, radius(i)
            if kind == "colour_black":
                colour = STAR_ROWS[row]
            elif kind == "grey_black":
                colour = (225, 225, 225)
            elif kind == "colour_white":
                colour = STAR_ROWS_ON_WHITE[row]
            else:
                colour = (16, 16, 16)
            cv.paint(cv.disc(cx, cy, r), colour)
    return cv.keyed(WHITE if on_white else BLACK)


def symbol(index, white, scale):
    """Six 11 x 11 marks; the sixth, the meteor shower's radiant, is drawn by the chart."""
    cv = Canvas(11, 11, scale)
    ink = (30, 60, 170) if white else (120, 200, 255)
    if index == 0:
        m = cv.ring(5.5, 5.5, 4.0, 1.2)
    elif index == 1:
        m = cv.rect(1.5, 1.5, 9.5, 9.5) - cv.rect(2.7, 2.7, 8.3, 8.3)
    elif index == 2:
        m = cv.stroke([(5.5, 1.0), (10.0, 5.5), (5.5, 10.0), (1.0, 5.5)], 1.2, closed=True)
    elif index == 3:
        m = cv.stroke([(1.5, 5.5), (9.5, 5.5)], 1.2) + cv.stroke([(5.5, 1.5), (5.5, 9.5)], 1.2)
    elif index == 4:
        m = cv.stroke([(5.5, 1.5), (9.8, 9.3), (1.2, 9.3)], 1.2, closed=True)
    else:
        ink = (200, 120, 0) if white else (255, 210, 80)
        m = cv.disc(5.5, 5.5, 1.6)
        for k in range(8):
            a = k * math.pi / 4
            m = m + cv.stroke([(5.5 + 2.4 * math.cos(a), 5.5 + 2.4 * math.sin(a)),
                               (5.5 + 5.0 * math.cos(a), 5.5 + 5.0 * math.sin(a))], 1.0)
    cv.paint(m, ink)
    return cv.keyed(WHITE if white else BLACK)


def satellite(scale):
    cv = Canvas(15, 15, scale)
    cv.paint(cv.rect(5.5, 5.5, 9.5, 9.5), (230, 230, 230))
    cv.paint(cv.rect(0.5, 6.3, 5.0, 8.7), (70, 120, 230))
    cv.paint(cv.rect(10.0, 6.3, 14.5, 8.7), (70, 120, 230))
    cv.paint(cv.stroke([(7.5, 5.5), (7.5, 2.0)], 0.9), (230, 230, 230))
    return cv.keyed(BLACK)


def target_marker(white, scale):
    """A 17 x 17 ring with four ticks, centred on (8.5, 8.5)."""
    cv = Canvas(17, 17, scale)
    ink = (200, 0, 0) if white else (255, 60, 60)
    m = cv.ring(8.5, 8.5, 5.0, 1.3)
    for (x0, y0, x1, y1) in [(8.5, 0.5, 8.5, 3.0), (8.5, 14.0, 8.5, 16.5), (0.5, 8.5, 3.0, 8.5), (14.0, 8.5, 16.5, 8.5)]:
        m = m + cv.stroke([(x0, y0), (x1, y1)], 1.3)
    cv.paint(m, ink)
    return cv.keyed(WHITE if white else BLACK)


def scope_cross(white, scale):
    """The scope position: a 17 x 17 cross with an open centre."""
    cv = Canvas(17, 17, scale)
    ink = (0, 130, 0) if white else (80, 255, 80)
    m = cv.stroke([(0.5, 8.5), (6.0, 8.5)], 1.3) + cv.stroke([(11.0, 8.5), (16.5, 8.5)], 1.3)
    m = m + cv.stroke([(8.5, 0.5), (8.5, 6.0)], 1.3) + cv.stroke([(8.5, 11.0), (8.5, 16.5)], 1.3)
    cv.paint(m, ink)
    return cv.keyed(WHITE if white else BLACK)
