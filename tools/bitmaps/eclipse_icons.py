"""Buttons and list icons of the eclipse form: the small list (2252), the
golden globe (2725), the Info button (5125) and the eclipse type icons
4074-4076 (solar, 15 x 15) and 4077, 4078, 4080 (lunar, 14 x 14)."""
import numpy as np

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


def solar_icon(kind, scale):
    """kind: 'partial', 'annular' or 'total'."""
    cv = Canvas(15, 15, scale)
    sun = (255, 200, 40)
    if kind == "total":
        cv.paint(cv.disc(7.5, 7.5, 7.0), (200, 210, 255))
        cv.paint(cv.disc(7.5, 7.5, 5.0), (20, 20, 28))
    elif kind == "annular":
        cv.paint(cv.disc(7.5, 7.5, 6.6), sun)
        cv.paint(cv.disc(7.5, 7.5, 5.0), (20, 20, 28))
    else:
        cv.paint(cv.disc(7.5, 7.5, 6.6), sun)
        cv.paint(cv.disc(10.5, 5.0, 5.6) * cv.disc(7.5, 7.5, 6.6), (20, 20, 28))
    return cv.keyed(BLACK)


def lunar_icon(kind, scale):
    """kind: 'penumbral', 'partial' or 'total'."""
    cv = Canvas(14, 14, scale)
    disc = cv.disc(7, 7, 6.4)
    if kind == "total":
        cv.paint(disc, cv.sphere_shade(7, 7, 6.4, (200, 70, 40), ambient=0.6))
    else:
        cv.paint(disc, cv.sphere_shade(7, 7, 6.4, (170, 170, 170), ambient=0.6))
        if kind == "partial":
            cv.paint(cv.disc(1.5, 4.0, 6.0) * disc, (60, 50, 50))
        else:
            cv.paint(cv.disc(2.0, 5.0, 7.0) * disc * 0.45, (40, 40, 40))
    return cv.keyed(BLACK)
