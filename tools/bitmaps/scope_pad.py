"""The direction pad of the scope-control form: an oval with four arrows,
80 x 52, plain (5084) and with one arrow pressed (5085 west, 5086 east,
5087 north, 5088 south). White is transparent. The arrows are dark on a
light oval and a pressed arrow is light on a dark disc, so that the red
channel alone (all the night filter keeps) still tells them apart."""
from canvas import Canvas

WHITE = (255, 255, 255)
RIM = (38, 46, 92)
FACE = (204, 212, 226)
ARROW = (40, 50, 96)
PRESSED = (40, 84, 196)
PRESSED_ARROW = (206, 236, 255)

# Centre of each arrow's disc and the triangle, in design pixels.
ARROWS = {
    "north": ((40.0, 12.5), [(40.0, 5.5), (32.0, 16.5), (48.0, 16.5)]),
    "south": ((40.0, 39.5), [(40.0, 46.5), (32.0, 35.5), (48.0, 35.5)]),
    "west": ((13.0, 26.0), [(4.5, 26.0), (17.0, 17.0), (17.0, 35.0)]),
    "east": ((67.0, 26.0), [(75.5, 26.0), (63.0, 17.0), (63.0, 35.0)]),
}

PADS = {5084: None, 5085: "west", 5086: "east", 5087: "north", 5088: "south"}


def pad(pressed, scale):
    cv = Canvas(80, 52, scale)
    cv.paint(cv.ellipse(40.0, 26.0, 39.6, 25.6), RIM)
    cv.paint(cv.ellipse(40.0, 26.0, 37.4, 23.4), FACE)
    # The hub and the cross between the arrows.
    cv.paint(cv.stroke([(40.0, 19.5), (40.0, 32.5)], 1.2), (150, 158, 178))
    cv.paint(cv.stroke([(30.0, 26.0), (50.0, 26.0)], 1.2), (150, 158, 178))
    cv.paint(cv.disc(40.0, 26.0, 4.2), RIM)
    for name, (centre, tri) in ARROWS.items():
        if name == pressed:
            r = 9.4 if name in ("north", "south") else 11.5
            cv.paint(cv.disc(centre[0], centre[1], r), PRESSED)
            cv.paint(cv.polygon(tri), PRESSED_ARROW)
        else:
            cv.paint(cv.polygon(tri), ARROW)
    return cv.keyed(WHITE)
