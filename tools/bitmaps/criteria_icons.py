"""List buttons of the selection criteria form (20 x 20): N (a new list), +
(add to the list) and - (remove from it), white signs on rounded tiles; black
corners are transparent."""
from canvas import Canvas

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


def _tile(cv, edge, face):
    cv.paint(cv.round_rect(0.8, 0.8, 19.2, 19.2, 4.0), edge)
    cv.paint(cv.round_rect(1.8, 1.8, 18.2, 18.2, 3.2), cv.sphere_shade(10, 6, 16, face, ambient=0.7))


def new_list(scale):
    """N on a blue tile."""
    cv = Canvas(20, 20, scale)
    _tile(cv, (52, 84, 150), (96, 146, 226))
    cv.paint(cv.polygon([(5.0, 15.5), (5.0, 4.5), (7.4, 4.5), (12.6, 11.6), (12.6, 4.5), (15.0, 4.5),
                         (15.0, 15.5), (12.6, 15.5), (7.4, 8.4), (7.4, 15.5)]), WHITE)
    return cv.keyed(BLACK)


def add_to_list(scale):
    """A plus on a green tile."""
    cv = Canvas(20, 20, scale)
    _tile(cv, (30, 110, 50), (70, 186, 90))
    cv.paint(cv.rect(4.5, 8.6, 15.5, 11.4), WHITE)
    cv.paint(cv.rect(8.6, 4.5, 11.4, 15.5), WHITE)
    return cv.keyed(BLACK)


def remove_from_list(scale):
    """A minus on a red tile."""
    cv = Canvas(20, 20, scale)
    _tile(cv, (140, 40, 36), (220, 84, 72))
    cv.paint(cv.rect(4.5, 8.6, 15.5, 11.4), WHITE)
    return cv.keyed(BLACK)


# (id, group, meaning, key, drawing)
ICONS = [
    (2249, "buttons", "selection criteria: add matching objects, a white plus on a green tile", BLACK, add_to_list),
    (2250, "buttons", "selection criteria: remove matching objects, a white minus on a red tile", BLACK,
     remove_from_list),
    (2251, "buttons", "selection criteria: a new list, a white N on a blue tile", BLACK, new_list),
]
