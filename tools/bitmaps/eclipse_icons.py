"""Buttons of the eclipse form: the small list (2252), the golden globe
(2725) and the Info button (5125)."""
from canvas import Canvas

BLACK = (0, 0, 0)


def list_button(scale):
    cv = Canvas(20, 20, scale)
    cv.paint(cv.round_rect(2.5, 2.5, 17.5, 17.5, 2.5), (40, 84, 170))
    for i, y in enumerate((6.2, 10.0, 13.8)):
        cv.paint(cv.disc(6.0, y, 1.1), (255, 210, 80))
        cv.paint(cv.rect(8.4, y - 0.8, 15.0, y + 0.8), (255, 255, 255))
    return cv.keyed(BLACK)


def globe_button(scale):
    cv = Canvas(20, 20, scale)
    cv.paint(cv.disc(10, 10, 8.6), cv.sphere_shade(10, 10, 8.6, (236, 184, 40), ambient=0.5, specular=0.3))
    grid = (150, 100, 20)
    cv.paint(cv.ellipse(10, 10, 3.6, 8.4) - cv.ellipse(10, 10, 2.8, 7.6) > 0, grid)
    cv.paint(cv.rect(9.55, 1.6, 10.45, 18.4) * cv.disc(10, 10, 8.4), grid)
    for y in (6.0, 10.0, 14.0):
        cv.paint(cv.rect(1.6, y - 0.4, 18.4, y + 0.4) * cv.disc(10, 10, 8.3), grid)
    return cv.keyed(BLACK)


def info_button(scale):
    cv = Canvas(20, 20, scale)
    cv.paint(cv.disc(10, 10, 9.0), cv.sphere_shade(10, 10, 9.0, (60, 120, 220), ambient=0.6))
    cv.paint(cv.text("?", 13, 10, 10.4), (255, 255, 255))
    return cv.keyed(BLACK)
