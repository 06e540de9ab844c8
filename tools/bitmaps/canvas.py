"""Supersampled drawing canvas for the bitmap generator.

Shapes are drawn as hard masks on a grid SS times finer than the output and
averaged down, so edges between colours inside a picture come out smooth.
Coordinates are in design pixels (the 1x picture); a canvas made with
scale=2 draws the same design at twice the size.

Pictures with a transparent key colour are finished with `keyed`: a pixel
is either fully the picture's colour or exactly the key, never a blend of
the two, because the blit compares exact colours and a near-key fringe
would show as a halo.
"""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFont

SS = 8  # samples per output pixel along each axis

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def rgb(c):
    return np.asarray(c, dtype=np.float64)


def mix(a, b, t):
    """Linear blend of two colours (t = 0 gives a)."""
    return rgb(a) * (1.0 - t) + rgb(b) * t


class Canvas:
    def __init__(self, w, h, scale=1, ss=SS):
        self.w, self.h, self.k, self.ss = w, h, scale, ss
        self.W, self.H = w * scale * ss, h * scale * ss
        self.rgbp = np.zeros((self.H, self.W, 3))  # premultiplied colour
        self.alpha = np.zeros((self.H, self.W))
        f = 1.0 / (scale * ss)
        xs = (np.arange(self.W) + 0.5) * f
        ys = (np.arange(self.H) + 0.5) * f
        self.X, self.Y = np.meshgrid(xs, ys)

    # ---- masks (float arrays in 0..1 on the fine grid) ----
    def disc(self, cx, cy, r):
        return ((self.X - cx) ** 2 + (self.Y - cy) ** 2 <= r * r).astype(float)

    def ellipse(self, cx, cy, a, b, angle_deg=0.0):
        t = math.radians(angle_deg)
        dx, dy = self.X - cx, self.Y - cy
        u = dx * math.cos(t) + dy * math.sin(t)
        v = -dx * math.sin(t) + dy * math.cos(t)
        return ((u / a) ** 2 + (v / b) ** 2 <= 1.0).astype(float)

    def ring(self, cx, cy, r, width):
        d = np.hypot(self.X - cx, self.Y - cy)
        return (np.abs(d - r) <= width / 2.0).astype(float)

    def rect(self, x0, y0, x1, y1):
        return ((self.X >= x0) & (self.X < x1) & (self.Y >= y0) & (self.Y < y1)).astype(float)

    def round_rect(self, x0, y0, x1, y1, r):
        cx = np.clip(self.X, x0 + r, x1 - r)
        cy = np.clip(self.Y, y0 + r, y1 - r)
        inside = (self.X >= x0) & (self.X < x1) & (self.Y >= y0) & (self.Y < y1)
        return (inside & ((self.X - cx) ** 2 + (self.Y - cy) ** 2 <= r * r)).astype(float)

    def _pil(self, fn):
        img = Image.new("L", (self.W, self.H), 0)
        fn(ImageDraw.Draw(img), self.k * self.ss)
        return np.asarray(img, dtype=np.float64) / 255.0

    def polygon(self, pts):
        return self._pil(lambda d, f: d.polygon([(x * f, y * f) for x, y in pts], fill=255))

    def stroke(self, pts, width, closed=False):
        """Polyline of the given width (design pixels) with round joints and caps."""
        if closed:
            pts = list(pts) + [pts[0]]

        def draw(d, f):
            p = [(x * f, y * f) for x, y in pts]
            wf = width * f
            d.line(p, fill=255, width=max(1, int(round(wf))), joint="curve")
            r = wf / 2.0
            for x, y in p:
                d.ellipse([x - r, y - r, x + r, y + r], fill=255)
        return self._pil(draw)

    def arc(self, cx, cy, rx, ry, a0, a1, width, angle_deg=0.0, n=48):
        """Stroke along an (optionally rotated) ellipse from angle a0 to a1 in degrees."""
        t = math.radians(angle_deg)
        pts = []
        for i in range(n + 1):
            a = math.radians(a0 + (a1 - a0) * i / n)
            x, y = rx * math.cos(a), ry * math.sin(a)
            pts.append((cx + x * math.cos(t) - y * math.sin(t), cy + x * math.sin(t) + y * math.cos(t)))
        return self.stroke(pts, width)

    def text(self, s, size, cx, cy, font=FONT_BOLD):
        """Text centred on (cx, cy); size is the font's pixel size in design pixels."""
        def draw(d, f):
            fnt = ImageFont.truetype(font, max(1, int(round(size * f))))
            d.text((cx * f, cy * f), s, font=fnt, fill=255, anchor="mm")
        return self._pil(draw)

    def star(self, cx, cy, r_out, r_in, points=4, angle_deg=-90.0):
        pts = []
        for i in range(points * 2):
            r = r_out if i % 2 == 0 else r_in
            a = math.radians(angle_deg + i * 180.0 / points)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return self.polygon(pts)

    # ---- painting ----
    def paint(self, mask, colour):
        """Paints colour (a tuple, or an (H, W, 3) array on the fine grid) through mask."""
        m = np.clip(mask, 0.0, 1.0)
        c = rgb(colour)
        self.rgbp = self.rgbp * (1.0 - m[..., None]) + c * m[..., None]
        self.alpha = self.alpha * (1.0 - m) + m

    def fill(self, colour):
        self.paint(np.ones((self.H, self.W)), colour)

    def sphere_shade(self, cx, cy, r, base, light=(-0.55, -0.6), ambient=0.38, specular=0.0):
        """Colour array of a lit sphere (light from the upper left by default)."""
        nx = (self.X - cx) / r
        ny = (self.Y - cy) / r
        nz = np.sqrt(np.clip(1.0 - nx * nx - ny * ny, 0.0, 1.0))
        lx, ly = light
        lz = math.sqrt(max(0.0, 1.0 - lx * lx - ly * ly))
        lam = np.clip(nx * lx + ny * ly + nz * lz, 0.0, 1.0)
        shade = ambient + (1.0 - ambient) * lam
        col = rgb(base)[None, None, :] * shade[..., None]
        if specular > 0:
            hl = np.clip(lam, 0, 1) ** 24 * specular
            col = col + (255.0 - col) * hl[..., None]
        return np.clip(col, 0, 255)

    # ---- results ----
    def _down(self):
        s = self.ss
        h, w = self.h * self.k, self.w * self.k
        cp = self.rgbp.reshape(h, s, w, s, 3).mean(axis=(1, 3))
        a = self.alpha.reshape(h, s, w, s).mean(axis=(1, 3))
        return cp, a

    def opaque(self, background):
        cp, a = self._down()
        out = cp + rgb(background) * (1.0 - a[..., None])
        return np.clip(np.rint(out), 0, 255).astype(np.uint8)

    def keyed(self, key):
        cp, a = self._down()
        solid = a >= 0.5
        col = cp / np.maximum(a, 1e-9)[..., None]
        out = np.where(solid[..., None], col, rgb(key))
        out = np.clip(np.rint(out), 0, 255).astype(np.uint8)
        return keep_off_key(out, solid, key)


def pack555(img):
    """The 5-5-5 value each pixel takes on a 16-bit surface."""
    a = img.astype(np.uint16)
    return ((a[..., 0] >> 3) << 10) | ((a[..., 1] >> 3) << 5) | (a[..., 2] >> 3)


def keep_off_key(out, solid, key):
    """Moves picture pixels that would equal the key on a 16-bit surface.

    For a black key the red channel is also kept at 40 or more, so that the
    picture still stands apart from the key after the night filter, which
    keeps only the upper bits of red. For a white key red stays at or below
    208 for the same reason (filtered white and filtered picture must not
    meet).
    """
    key = tuple(int(v) for v in key)
    out = out.copy()
    if key == (0, 0, 0):
        r = out[..., 0]
        out[..., 0] = np.where(solid, np.maximum(r, 40), r)
    elif key == (255, 255, 255):
        r = out[..., 0]
        out[..., 0] = np.where(solid, np.minimum(r, 208), r)
    kp = pack555(np.array([[key]], dtype=np.uint8))[0, 0]
    clash = solid & (pack555(out) == kp)
    if clash.any():
        # Nudge one channel by a full 5-bit step away from the key.
        ch = 0 if key[0] < 128 else 2
        step = 8 if key[ch] < 128 else -8
        out[..., ch] = np.where(clash, np.clip(out[..., ch].astype(int) + step, 0, 255), out[..., ch])
    return out
