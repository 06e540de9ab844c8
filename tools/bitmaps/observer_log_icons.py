"""Buttons of the observer log (20 x 20): a new note, an open note and the
waste bin on black (black is transparent)."""
from canvas import Canvas

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
PAPER = (236, 232, 214)
INK = (70, 80, 110)


def _page(cv, x0, y0, x1, y1):
    """A sheet with a folded corner and three ruled lines."""
    cv.paint(cv.polygon([(x0, y0), (x1 - 4.0, y0), (x1, y0 + 4.0), (x1, y1), (x0, y1)]), PAPER)
    cv.paint(cv.polygon([(x1 - 4.0, y0), (x1 - 4.0, y0 + 4.0), (x1, y0 + 4.0)]), (180, 176, 158))
    for y in (y0 + 6.0, y0 + 9.0, y0 + 12.0):
        cv.paint(cv.rect(x0 + 2.0, y, x1 - 2.5, y + 1.0), INK)


def new_note(scale):
    """A note with a green plus."""
    cv = Canvas(20, 20, scale)
    _page(cv, 2.5, 1.5, 14.5, 18.5)
    cv.paint(cv.disc(14.5, 14.5, 4.8), (40, 150, 60))
    cv.paint(cv.rect(12.0, 13.8, 17.0, 15.2), WHITE)
    cv.paint(cv.rect(13.8, 12.0, 15.2, 17.0), WHITE)
    return cv.keyed(BLACK)


def open_note(scale):
    """A note under a magnifying glass."""
    cv = Canvas(20, 20, scale)
    _page(cv, 2.5, 1.5, 14.5, 18.5)
    cv.paint(cv.ring(12.5, 12.0, 3.8, 1.6), (60, 120, 220))
    cv.paint(cv.stroke([(15.3, 14.8), (18.5, 18.2)], 2.2), (60, 120, 220))
    return cv.keyed(BLACK)


def waste_bin(scale):
    """A grey bin with its lid."""
    cv = Canvas(20, 20, scale)
    grey, dark = (190, 194, 204), (90, 96, 110)
    cv.paint(cv.rect(7.5, 2.0, 12.5, 4.0), grey)
    cv.paint(cv.rect(3.5, 4.0, 16.5, 6.0), grey)
    cv.paint(cv.polygon([(5.0, 7.0), (15.0, 7.0), (14.0, 18.5), (6.0, 18.5)]), grey)
    for x in (7.6, 9.6, 11.6):
        cv.paint(cv.rect(x, 9.0, x + 1.0, 16.5), dark)
    return cv.keyed(BLACK)


# (id, group, meaning, key, drawing)
ICONS = [
    (2253, "buttons", "observer log: new note, a sheet with a green plus", BLACK, new_note),
    (2255, "buttons", "observer log: open the chosen note, a sheet under a lens", BLACK, open_note),
    (1975, "buttons", "delete the chosen file: a waste bin", BLACK, waste_bin),
]
