"""The list manager's load button (20 x 20): a white arrow going down into
a tray on the blue tile of the back and save buttons (opaque)."""
from canvas import Canvas
from small_icons import _button_tile

WHITE = (255, 255, 255)


def load_button(scale):
    cv = Canvas(20, 20, scale)
    _button_tile(cv)
    cv.paint(cv.polygon([(8.3, 3.5), (11.7, 3.5), (11.7, 8.5), (14.5, 8.5), (10.0, 13.0), (5.5, 8.5),
                         (8.3, 8.5)]), WHITE)
    cv.paint(cv.stroke([(4.5, 11.5), (4.5, 15.5), (15.5, 15.5), (15.5, 11.5)], 1.6), WHITE)
    return cv.opaque(WHITE)


# (id, group, meaning, key, drawing)
ICONS = [
    (5147, "buttons", "load button: a white arrow down into a tray on a blue tile", None, load_button),
]
