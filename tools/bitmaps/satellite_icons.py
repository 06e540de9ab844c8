"""Sky-track button of the satellites form: a satellite's arc over the
horizon on a tile, by day (5094) and at night (5138)."""
from canvas import Canvas

WHITE, BLACK = (255, 255, 255), (0, 0, 0)


def sky_track_button(scale, night):
    cv = Canvas(20, 20, scale)
    tile, ink = ((60, 0, 0), (230, 40, 40)) if night else ((40, 84, 170), (255, 255, 255))
    cv.paint(cv.round_rect(1.5, 1.5, 18.5, 18.5, 2.5), tile)
    cv.paint(cv.rect(3.0, 14.6, 17.0, 15.6), ink)  # the horizon
    for i in range(7):  # the arc, dot by dot
        x = 4.0 + 2.0 * i
        y = 14.0 - 9.0 * (1.0 - ((x - 10.0) / 6.5) ** 2)
        cv.paint(cv.disc(x, y, 0.9), ink)
    cv.paint(cv.disc(10.0, 5.0, 1.8), (255, 210, 80) if not night else (255, 90, 90))
    return cv.opaque(BLACK if night else WHITE)


ICONS = [
    (5094, "buttons", "sky-track button by day: a satellite's arc over the horizon", None,
     lambda s: sky_track_button(s, False)),
    (5138, "buttons", "sky-track button at night: the arc in red on dark red", None,
     lambda s: sky_track_button(s, True)),
]
