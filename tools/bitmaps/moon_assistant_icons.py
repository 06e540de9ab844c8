"""Icons of the Moon assistant and the Moon map: the calendar's full and new
Moon marks (28 x 28, black is transparent), the picture button and the
information button (20 x 20, white is transparent)."""
import numpy as np

from canvas import Canvas
from small_icons import moon_colours

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


def calendar_full(scale):
    """The full Moon inside a gold ring: the day of full Moon."""
    cv = Canvas(28, 28, scale)
    mask, col = moon_colours(cv, 14.0, 14.0, 10.5, 1.0, True)
    cv.paint(mask, col)
    cv.paint(cv.ring(14.0, 14.0, 12.6, 1.6), (236, 180, 40))
    return cv.keyed(BLACK)


def calendar_new(scale):
    """The dark disc of the new Moon with a light rim."""
    cv = Canvas(28, 28, scale)
    cv.paint(cv.disc(14.0, 14.0, 11.5), (56, 60, 78))
    cv.paint(cv.ring(14.0, 14.0, 12.2, 1.6), (200, 206, 228))
    return cv.keyed(BLACK)


def picture_button(scale):
    """A framed picture: mountains under a Moon."""
    cv = Canvas(20, 20, scale)
    cv.paint(cv.round_rect(1.5, 3.0, 18.5, 17.0, 1.5), (52, 84, 150))
    cv.paint(cv.rect(3.0, 4.5, 17.0, 15.5), (20, 28, 60))
    cv.paint(cv.polygon([(3.0, 15.5), (8.0, 9.0), (11.0, 12.5), (13.5, 10.0), (17.0, 15.5)]), (150, 156, 170))
    cv.paint(cv.disc(13.5, 7.2, 1.8), (250, 236, 170))
    return cv.keyed(WHITE)


def info_button(scale):
    """A blue disc with a white "i"."""
    cv = Canvas(20, 20, scale)
    cv.paint(cv.disc(10.0, 10.0, 9.0), cv.sphere_shade(10.0, 10.0, 9.0, (60, 110, 210), ambient=0.6))
    cv.paint(cv.disc(10.0, 5.6, 1.6), (255, 255, 254))
    cv.paint(cv.round_rect(8.7, 8.2, 11.3, 15.2, 0.6), (255, 255, 254))
    return cv.keyed(WHITE)


# (id, group, meaning, key, drawing)
ICONS = [
    (6094, "calendar", "Moon assistant calendar: the day of full Moon, the Moon in a gold ring", BLACK, calendar_full),
    (6095, "calendar", "Moon assistant calendar: the day of new Moon, a dark disc with a light rim", BLACK,
     calendar_new),
    (1941, "buttons", "picture button: the picture of a lunar feature", WHITE, picture_button),
    (5125, "buttons", "information button of the Moon map: a white \"i\" on a blue disc", WHITE, info_button),
]
