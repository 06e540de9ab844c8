"""Jupiter and Saturn for the planet views: the rotating Jupiter strip, Saturn
with its rings at ten openings, the satellite dot and the shadow disc."""
import math

import numpy as np

# ---- 1897: 29 frames of Jupiter, 47 x 44 at x = 48 n, on black ----
#
# The disc is centred on frame pixel (13, 12): equatorial radius 12 px,
# polar 11 px. Frames 0..23 step the Red Spot evenly through the half turn in
# which it is on the visible disc, from the east limb (left) to the west limb
# (right): longitude from the central meridian -90 + n * 180 / 23, so the spot
# crosses the meridian between frames 11 and 12. Frames 23..28 step through
# the hidden half, 30 degrees a frame.

FRAME_W, FRAME_H, FRAME_STEP, FRAMES = 47, 44, 48, 29
CX, CY, RX, RY = 13, 12, 12.0, 11.0

ZONE = np.array((236, 222, 190))
BELT = np.array((168, 112, 72))
POLAR = np.array((176, 160, 132))
SPOT = np.array((206, 84, 54))
SPOT_RIM = np.array((236, 200, 170))

# Belts (planetographic latitude bands, degrees; south negative).
BELTS = [(7, 18), (-20, -7), (28, 34), (-34, -28)]
SPOT_LAT, SPOT_HALF_LON, SPOT_HALF_LAT = -22.0, 13.0, 5.5


def spot_longitude(frame):
    if frame <= 23:
        return -90.0 + frame * 180.0 / 23
    return 90.0 + (frame - 23) * 30.0


def jupiter_frame(frame):
    img = np.zeros((FRAME_H, FRAME_W, 3), dtype=np.uint8)
    spot = spot_longitude(frame)
    for y in range(FRAME_H):
        for x in range(FRAME_W):
            nx, ny = (x - CX) / RX, (CY - y) / RY
            rr = nx * nx + ny * ny
            if rr > 1.0:
                continue
            lat = math.degrees(math.asin(max(-1.0, min(1.0, ny))))
            c = math.cos(math.radians(lat))
            lon = math.degrees(math.asin(max(-1.0, min(1.0, nx / c)))) if c > 1e-6 else 0.0
            colour = ZONE
            if abs(lat) > 45:
                colour = POLAR
            for lo, hi in BELTS:
                if lo <= lat <= hi:
                    colour = BELT
            d_lon = ((lon - spot + 180) % 360) - 180
            e = (d_lon / SPOT_HALF_LON) ** 2 + ((lat - SPOT_LAT) / SPOT_HALF_LAT) ** 2
            if e <= 1.0:
                colour = SPOT
            elif e <= 1.6 and lo_hi_in_belt(lat):
                colour = SPOT_RIM
            shade = 0.55 + 0.45 * math.sqrt(max(0.0, 1.0 - rr))
            img[y, x] = np.clip(colour * shade, 24, 255).astype(np.uint8)
    return img


def lo_hi_in_belt(lat):
    return -26 <= lat <= -17


def jupiter_strip():
    img = np.zeros((FRAME_H, FRAME_STEP * 28 + FRAME_W + 1, 3), dtype=np.uint8)
    for n in range(FRAMES):
        img[:, FRAME_STEP * n:FRAME_STEP * n + FRAME_W] = jupiter_frame(n)
    return img


# ---- 6008: Saturn and its rings, ten openings, 320 x 30 on black ----
#
# Column j (32 px) is drawn for the tilt that the view's column choice gives
# it: 0 edge-on, then 1, 2, 3.2, 5.2, 8.5, 13, 18, 23 and 27 degrees. Row
# y = 0 shows the rings' north face (tilt positive): the near half of the
# rings crosses the globe below its centre; row y = 15 is its mirror image,
# the south face. Black is the key.

CELL_W, CELL_H = 32, 15
TILTS = [0.0, 1.0, 2.0, 3.2, 5.2, 8.5, 13.0, 18.0, 23.0, 27.0]
GLOBE = np.array((226, 206, 150))
GLOBE_BELT = np.array((190, 160, 110))
RING_B = np.array((232, 220, 186))
RING_A = np.array((196, 184, 156))
RING_C = np.array((120, 112, 100))


def saturn_cell(tilt):
    img = np.zeros((CELL_H, CELL_W, 3), dtype=np.uint8)
    cx, cy = 15.5, 7.0
    s = math.sin(math.radians(tilt))
    globe_r = 6.2
    outer = 15.2
    for y in range(CELL_H):
        for x in range(CELL_W):
            dx, dy = x - cx, y - cy
            # The ring plane point seen here: dx, dy / s (near side below).
            ring, near = None, dy > 0
            if s > 1e-3:
                # 4 x 4 samples a pixel, so that a thin ring stays unbroken.
                for sy in range(4):
                    for sx in range(4):
                        px, py = dx - 0.375 + sx * 0.25, dy - 0.375 + sy * 0.25
                        rr = math.hypot(px, py / s) / outer * 2.27
                        hit = RING_C if 1.24 <= rr < 1.53 else RING_B if 1.53 <= rr < 1.95 else \
                            RING_A if 2.03 <= rr <= 2.27 else None
                        if hit is not None and (ring is None or hit is RING_B):
                            ring = hit
            elif abs(dy) < 0.5 and abs(dx) <= outer:
                ring, near = RING_A, True
            g = (dx / globe_r) ** 2 + (dy / (globe_r * 0.9)) ** 2 <= 1.0
            colour = None
            if g:
                shade = 0.6 + 0.4 * math.sqrt(max(0.0, 1 - (dx / globe_r) ** 2 - (dy / (globe_r * 0.9)) ** 2))
                band = GLOBE_BELT if -2.5 <= dy <= -1.5 or 1 <= dy <= 1.6 else GLOBE
                colour = band * shade
                if ring is not None and near:
                    colour = ring
            elif ring is not None:
                colour = ring
            if colour is not None:
                img[y, x] = np.clip(colour, 40, 255).astype(np.uint8)
    return img


def saturn_strip():
    img = np.zeros((2 * CELL_H, 10 * CELL_W, 3), dtype=np.uint8)
    for j, tilt in enumerate(TILTS):
        cell = saturn_cell(tilt)
        img[0:CELL_H, j * CELL_W:(j + 1) * CELL_W] = cell
        img[CELL_H:2 * CELL_H, j * CELL_W:(j + 1) * CELL_W] = cell[::-1]
    return img


# ---- 4038: the 3 x 3 satellite dot; 6006: the 5 x 5 shadow disc ----

def moon_dot():
    img = np.zeros((3, 3, 3), dtype=np.uint8)
    img[1, :] = img[:, 1] = (60, 110, 255)
    img[1, 1] = (255, 255, 255)
    return img


def shadow_disc():
    img = np.zeros((5, 5, 3), dtype=np.uint8)
    for y, x in ((0, 0), (0, 4), (4, 0), (4, 4)):
        img[y, x] = (255, 255, 255)
    return img
