"""Contact sheet of the generated bitmaps, for looking at them.

Each picture is shown at 1x and stretched 2x with nearest-neighbour (as a
scale-2 screen draws it), its @2x variant when there is one, on the white
day background and on black, and at 2x through the Medium night filter.
Below: the home board laid out at 1x as the form places its buttons, and
the Moon pictures composed for several phases the way the phase drawing
composes them.
"""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from canvas import pack555
import menu_icons

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf"
FONT_B = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
PAGE = (236, 236, 240)


def night(img, level):
    """The picture after the 16-bit load and the night filter, back in 8-bit colour."""
    p = pack555(img).astype(np.int64)
    if level == 1:
        p = (p & 0xF001) >> 1
    elif level == 2:
        p = (((p >> 11) * 2 // 3) << 11) & 0xFFFF
    elif level == 3:
        p = p & 0xF800
    r = ((p >> 10) & 31) * 255 // 31
    g = ((p >> 5) & 31) * 255 // 31
    b = (p & 31) * 255 // 31
    return np.stack([r, g, b], axis=-1).astype(np.uint8)


def on(img, key, bg):
    """Key pixels replaced by a background colour."""
    if key is None:
        return img
    out = img.copy()
    out[np.all(img == np.array(key, dtype=np.uint8), axis=-1)] = bg
    return out


def big(img, k):
    return np.repeat(np.repeat(img, k, axis=0), k, axis=1)


def night_keyed(img, key, level):
    """Night view of a keyed picture: key pixels (matched before filtering) shown black."""
    out = night(img, level)
    if key is not None:
        out[np.all(img == np.array(key, dtype=np.uint8), axis=-1)] = 0
    return out


def compose_moon(lit, dark, size, phase):
    """The Moon drawn for a phase, as the phase drawing does it from bottom-up surfaces."""
    a = pack555(lit)[::-1]   # memory row 0 is the picture's bottom line
    b = pack555(dark)[::-1]
    h, w = a.shape
    r = w // 2
    left = np.zeros(h, dtype=int)
    right = np.zeros(h, dtype=int)
    if phase >= 0.01:
        acc = 0.0
        for i in range(r):
            ww = r * math.cos(math.asin(min(acc, 1.0)))
            t = ww * math.cos(6.283185307179586 * phase)
            ai, bi = int(ww), int(t)
            if int(phase * 100) >= 50:
                left[i], right[i] = r - ai, r - bi
            else:
                left[i], right[i] = r + bi, r + ai
            acc += 1.0 / r
    out = np.zeros((size, size, 3), dtype=np.uint8)
    for j in range(size):
        sr = j * h // size
        d = abs(sr - h // 2 + 1)
        for i in range(size):
            sc = i * w // size
            p = int(a[sr, sc])
            if p == 0:
                continue
            if left[d] <= sc <= right[d]:
                p = int(b[sr, sc])
            out[j, i] = (((p >> 10) & 31) * 255 // 31, ((p >> 5) & 31) * 255 // 31, (p & 31) * 255 // 31)
    return out


class Sheet:
    def __init__(self, width):
        self.width = width
        self.parts = []   # (x, y, Image)
        self.texts = []   # (x, y, text, bold)
        self.x, self.y, self.row_h = 16, 16, 0

    def text(self, s, bold=False):
        self.newline()
        self.texts.append((16, self.y, s, bold))
        self.y += 22

    def newline(self):
        if self.x > 16:
            self.y += self.row_h + 10
        self.x, self.row_h = 16, 0

    def block(self, label, images, gap=6):
        w = sum(i.shape[1] for i in images) + gap * (len(images) - 1)
        h = max(i.shape[0] for i in images) + 16
        if self.x + w > self.width - 16:
            self.newline()
        self.texts.append((self.x, self.y, label, False))
        x = self.x
        for img in images:
            self.parts.append((x, self.y + 15, Image.fromarray(img, "RGB")))
            x += img.shape[1] + gap
        self.x += w + 22
        self.row_h = max(self.row_h, h)

    def render(self):
        self.newline()
        img = Image.new("RGB", (self.width, self.y + 16), PAGE)
        for x, y, p in self.parts:
            img.paste(p, (x, y))
        d = ImageDraw.Draw(img)
        f = ImageFont.truetype(FONT, 12)
        fb = ImageFont.truetype(FONT_B, 14)
        for x, y, s, bold in self.texts:
            d.text((x, y), s, font=fb if bold else f, fill=(20, 20, 30))
        return img


def home_board(items):
    """The home board at 1x: title row, button board and the summary's icons."""
    by_id = {it.id: it for it in items}
    scr = np.zeros((320, 240, 3), dtype=np.uint8)
    scr[:24] = 255
    scr[:22, :92] = (62, 64, 200)
    scr[22:24] = (62, 64, 200)
    layout = {5037: (1, 39), 5031: (24, 39), 5035: (47, 39), 5033: (70, 39), 5019: (93, 39),
              5039: (115, 39), 5082: (115, 59), 5101: (115, 79), 5102: (115, 99), 5106: (115, 119),
              5078: (1, 59), 5104: (1, 79), 5100: (1, 99), 5114: (1, 119), 5105: (1, 139),
              5110: (47, 139), 5066: (70, 139), 5062: (93, 139), 5064: (115, 139)}

    def put(img, x, y):
        h, w = img.shape[:2]
        h, w = min(h, 320 - y), min(w, 240 - x)
        scr[y:y + h, x:x + w] = img[:h, :w]

    for ident, (dx, dy) in layout.items():
        if ident in by_id:
            put(by_id[ident].img, round(dx * 7 / 4), round(dy * 13 / 8))
    info = on(by_id[5076].img, (0, 255, 0), (255, 255, 255))
    put(info, round(124 * 7 / 4), round(1 * 13 / 8))
    put(by_id[120].img, round(39 * 7 / 4), round(71 * 13 / 8))
    put(by_id[4049].img, 70, 166)
    put(by_id[6054].img, 70, 205)
    return scr


def contact_sheet(items, groups):
    sh = Sheet(1240)
    for group in groups:
        sh.text(group + "   (1x day | 2x day | @2x | 1x on black | 2x night Medium)", bold=True)
        for it in [i for i in items if i.group == group]:
            img = it.img
            day = on(img, it.key, (255, 255, 255))
            dark = on(img, it.key, (0, 0, 0))
            views = [day, big(day, 2)]
            if it.img2 is not None:
                views.append(on(it.img2, it.key, (255, 255, 255)))
            if it.key is not None:
                views.append(dark)
            views.append(big(night_keyed(img, it.key, 2), 2))
            h, w = img.shape[:2]
            if group in ("strips", "Moon pictures"):
                views = [day, dark, big(day, 2), big(night_keyed(img, it.key, 2), 2)]
                if w > 300:
                    views = [day, dark, big(day, 2)]
            if it.id == 1897:
                # The rotating Jupiter: its 29 frames in rows of ten, 2x, day and night.
                frames = [img[:, 48 * n:48 * n + 48] for n in range(29)]
                rows = [np.concatenate(frames[k:k + 10], axis=1) for k in range(0, 29, 10)]
                rows[-1] = np.pad(rows[-1], ((0, 0), (0, rows[0].shape[1] - rows[-1].shape[1]), (0, 0)))
                grid = np.concatenate(rows, axis=0)
                views = [big(grid, 2), big(night_keyed(grid, None, 2), 2)]
            sh.block(f"{it.id}  {w}×{h}", views)
        sh.newline()

    by_id = {it.id: it for it in items}
    sh.text("home board at 1x and 2x, and through the Dark and Bright night filters", bold=True)
    board = home_board(items)
    sh.block("day 1x", [board])
    sh.block("day 2x", [big(board, 2)])
    sh.block("night Dark", [night(board, 1)])
    sh.block("night Bright", [night(board, 3)])
    sh.newline()

    sh.text("Moon composed for phases 0 (full), 0.12, 0.25, 0.5 (new), 0.62, 0.75 (first quarter), "
            "0.88; 96 px and 24 px", bold=True)
    lit, dark = by_id[3993].img, by_id[3994].img
    for ph in (0.0, 0.12, 0.25, 0.5, 0.62, 0.75, 0.88):
        sh.block(f"{ph}", [compose_moon(lit, dark, 96, ph), compose_moon(lit, dark, 24, ph)])
    sh.newline()
    return sh.render()
