"""The NightTripper's slide-show button (20 x 20): two framed pictures, the
front one with a white play triangle, on black (black is transparent)."""
from canvas import Canvas

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
FRAME = (200, 204, 214)
SKY = (40, 70, 150)
HILL = (60, 130, 70)


def slide_show(scale):
    """A picture behind a picture, and a play mark."""
    cv = Canvas(20, 20, scale)
    cv.paint(cv.rect(5.5, 2.0, 18.5, 12.0), FRAME)
    cv.paint(cv.rect(6.5, 3.0, 17.5, 11.0), (90, 96, 110))
    cv.paint(cv.rect(1.5, 6.0, 14.5, 17.5), FRAME)
    cv.paint(cv.rect(2.5, 7.0, 13.5, 16.5), SKY)
    cv.paint(cv.polygon([(2.5, 16.5), (6.0, 12.5), (9.0, 14.5), (11.5, 12.0), (13.5, 14.0), (13.5, 16.5)]), HILL)
    cv.paint(cv.polygon([(6.5, 8.5), (6.5, 15.0), (11.8, 11.75)]), WHITE)
    return cv.keyed(BLACK)


# (id, group, meaning, key, drawing)
ICONS = [
    (5150, "buttons", "NightTripper: the pictures of the list as a slide show, a picture before a picture with a "
     "play mark", BLACK, slide_show),
]
