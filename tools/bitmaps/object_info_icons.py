"""Icons of the finder and the object information: the red eye (object up),
the five difficulty arrows by day and at night, the comet picture, the Sun,
Moon and planet pictures of the Planet tab and the goto button."""
import math

from canvas import Canvas

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


def red_eye(scale):
    """An eye with a red iris (the object is above the horizon)."""
    cv = Canvas(14, 9, scale)
    cv.paint(cv.ellipse(7.0, 4.5, 6.5, 3.6), (236, 236, 236))
    cv.paint(cv.disc(7.0, 4.5, 2.9), (210, 20, 20))
    cv.paint(cv.disc(7.0, 4.5, 1.2), (40, 0, 0))
    return cv.keyed(BLACK)


def _arrow(level, night):
    """A thick arrow turned from down (too faint) to up (very easy)."""
    angle = 90.0 - 45.0 * level  # degrees from the x axis, screen y downwards
    day = [(200, 40, 30), (230, 120, 30), (230, 190, 30), (120, 190, 40), (30, 160, 60)]
    colour = (120 + 30 * level, 0, 0) if night else day[level]

    def draw(scale):
        cv = Canvas(30, 16, scale)
        t = math.radians(angle)
        ux, uy = math.cos(t), math.sin(t)  # along the arrow, y up
        cx, cy = 15.0, 8.0
        px, py = -uy, ux
        tip = (cx + 7.0 * ux, cy - 7.0 * uy)
        base = (cx - 6.0 * ux, cy + 6.0 * uy)
        neck = (cx + 1.0 * ux, cy - 1.0 * uy)
        cv.paint(cv.stroke([base, neck], 3.0), colour)
        cv.paint(cv.polygon([tip, (neck[0] + 4.5 * px, neck[1] - 4.5 * py),
                             (neck[0] - 4.5 * px, neck[1] + 4.5 * py)]), colour)
        return cv.keyed(WHITE)
    return draw


def comet(scale):
    """A comet: a bright head and a fanned tail."""
    cv = Canvas(20, 20, scale)
    cv.fill(BLACK)
    cv.paint(cv.polygon([(14.5, 5.5), (2.0, 15.0), (4.0, 18.5), (15.5, 7.0)]), (90, 120, 170))
    cv.paint(cv.polygon([(14.5, 5.5), (4.5, 17.0), (15.0, 6.5)]), (170, 200, 240))
    cv.paint(cv.disc(15.0, 6.0, 2.4), (250, 250, 235))
    return cv.opaque(BLACK)


BODIES = [
    ("the Sun", (250, 200, 40), 8.0, None),
    ("the Moon", (200, 200, 196), 7.0, None),
    ("Mercury", (170, 160, 150), 4.5, None),
    ("Venus", (240, 226, 180), 6.5, None),
    ("Mars", (210, 100, 60), 5.5, None),
    ("Jupiter", (220, 180, 140), 8.0, "bands"),
    ("Saturn", (226, 200, 140), 5.5, "rings"),
    ("Uranus", (150, 220, 226), 6.0, None),
    ("Neptune", (80, 120, 230), 6.0, None),
    ("Pluto", (180, 150, 130), 3.5, None),
]


def _body(i):
    name, colour, r, extra = BODIES[i]

    def draw(scale):
        cv = Canvas(20, 20, scale)
        cv.fill(BLACK)
        if extra == "rings":
            cv.paint(cv.ellipse(10, 10, 9.5, 3.0, -20) - cv.ellipse(10, 10, 7.0, 1.8, -20), (200, 180, 130))
        cv.paint(cv.disc(10, 10, r), cv.sphere_shade(10, 10, r, colour))
        if extra == "bands":
            for y in (7.5, 11.5):
                cv.paint(cv.rect(2.0, y, 18.0, y + 1.2) * cv.disc(10, 10, r), (160, 110, 80))
        if i == 0:
            cv.paint(cv.ring(10, 10, 9.2, 0.8), (250, 160, 30))
        return cv.opaque(BLACK)
    return draw


def goto_button(night):
    """A telescope on its mount; red at night."""
    tube = (200, 0, 0) if night else (230, 230, 236)
    leg = (140, 0, 0) if night else (150, 150, 160)

    def draw(scale):
        cv = Canvas(20, 20, scale)
        cv.fill(BLACK)
        cv.paint(cv.stroke([(4.0, 13.0), (16.0, 5.0)], 3.4), tube)
        cv.paint(cv.stroke([(10.0, 10.0), (6.0, 18.5)], 1.2), leg)
        cv.paint(cv.stroke([(10.0, 10.0), (14.0, 18.5)], 1.2), leg)
        return cv.opaque(BLACK)
    return draw


WORDS = ["too faint", "very difficult", "difficult", "easy", "very easy"]

# (id, group, meaning, key, drawing)
ICONS = [(1943, "buttons", "red eye: the object is above the horizon", BLACK, red_eye)]
ICONS += [(5000 + k, "buttons", f"difficulty rating by day: {WORDS[k]}", WHITE, _arrow(k, False)) for k in range(5)]
ICONS += [(5005 + k, "buttons", f"difficulty rating at night: {WORDS[k]}", WHITE, _arrow(k, True)) for k in range(5)]
ICONS += [(3996, "thumbnails", "comet picture of the information's picture button", None, comet)]
ICONS += [(4000 + i, "thumbnails", f"Planet tab picture: {BODIES[i][0]}", None, _body(i)) for i in range(10)]
ICONS += [(5070, "buttons", "telescope goto button", None, goto_button(False)),
          (5136, "buttons", "telescope goto button, night", None, goto_button(True))]
