"""Icons of the twilight form: the finder button by day (a magnifying glass
over a star, white is transparent) and at night (dark red on black, opaque),
and the planet popup's small globe (16 x 16, white is transparent)."""
from canvas import Canvas

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


def finder_button(night, scale):
    """A magnifying glass with a star in its lens."""
    cv = Canvas(20, 20, scale)
    if night:
        rim, lens, star, handle = (170, 20, 20), (60, 0, 0), (230, 60, 60), (140, 16, 16)
    else:
        rim, lens, star, handle = (40, 70, 150), (200, 222, 250), (236, 180, 40), (90, 60, 30)
    cv.paint(cv.stroke([(12.5, 12.5), (18.0, 18.0)], 3.0), handle)
    cv.paint(cv.disc(8.5, 8.5, 6.8), rim)
    cv.paint(cv.disc(8.5, 8.5, 5.2), lens)
    cv.paint(cv.star(8.5, 8.5, 3.6, 1.3, points=5), star)
    return cv.opaque(BLACK) if night else cv.keyed(WHITE)


def globe_icon(scale):
    """A small blue globe with a green continent and a meridian."""
    cv = Canvas(16, 16, scale)
    cv.paint(cv.disc(8.0, 8.0, 6.6), cv.sphere_shade(8.0, 8.0, 6.6, (50, 110, 210), ambient=0.55))
    cv.paint(cv.polygon([(5.0, 4.0), (9.5, 3.5), (10.5, 7.0), (8.0, 9.0), (6.5, 12.5), (4.0, 9.0)]), (70, 160, 70))
    cv.paint(cv.arc(8.0, 8.0, 3.0, 6.6, -90.0, 90.0, 0.7), (220, 230, 245))
    return cv.keyed(WHITE)


# (id, group, meaning, key, drawing)
ICONS = [
    (5124, "buttons", "Finder button by day: a magnifying glass over a star", WHITE,
     lambda s: finder_button(False, s)),
    (5134, "buttons", "Finder button at night: the glass in dark red on black (opaque)", None,
     lambda s: finder_button(True, s)),
    (5152, "popups", "planet popup icon: a small globe", WHITE, globe_icon),
]
