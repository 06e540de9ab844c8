"""Procedural near side of the Moon.

`moon_albedo(x, y)` takes points of the unit disc as the naked eye sees the
full Moon from the northern hemisphere: x to the right (towards Mare
Crisium, selenographic east), y upwards (north). It returns the albedo in
0..1 and a mask of the disc. The maria are placed by their selenographic
centres and sizes; edges are broken with noise so they look like terrain.
"""
import math

import numpy as np

# Maria: latitude, longitude (east positive), angular radius, in degrees; darkness 0..1.
MARIA = [
    (32.8, -15.6, 17.0, 1.00),  # Imbrium
    (27.0, 17.5, 10.5, 0.95),   # Serenitatis
    (8.5, 31.4, 12.5, 0.95),    # Tranquillitatis
    (17.0, 59.1, 8.5, 1.00),    # Crisium
    (-7.8, 51.3, 11.0, 0.85),   # Fecunditatis
    (-15.2, 35.5, 5.5, 0.90),   # Nectaris
    (-20.0, -16.6, 12.0, 1.00), # Nubium
    (-24.4, -38.6, 6.0, 0.95),  # Humorum
    (13.3, 3.6, 5.5, 0.75),     # Vaporum
    (7.5, -30.9, 7.5, 0.80),    # Insularum
    (-10.0, -23.0, 6.5, 0.75),  # Cognitum
    (2.0, 1.0, 4.5, 0.60),      # Sinus Medii
    # Oceanus Procellarum, a long irregular plain, built from overlapping patches
    (22.0, -56.0, 15.0, 0.95),
    (8.0, -52.0, 14.0, 0.90),
    (-5.0, -44.0, 11.0, 0.85),
    (35.0, -48.0, 10.0, 0.85),
    (-12.0, -35.0, 7.0, 0.75),
    # Mare Frigoris, a thin band across the north
    (54.0, -30.0, 6.0, 0.60),
    (56.0, -12.0, 6.0, 0.60),
    (56.0, 5.0, 6.0, 0.62),
    (57.0, 22.0, 5.5, 0.55),
    (55.0, 38.0, 5.0, 0.45),
    (44.0, -31.0, 4.5, 0.80),   # Sinus Iridum
    (-5.2, -68.6, 3.5, 0.95),   # Grimaldi
    (51.6, -9.4, 1.8, 0.95),    # Plato
]

# Bright young craters: latitude, longitude, radius of the bright spot (deg), ray length (deg).
BRIGHT = [
    (-43.3, -11.2, 2.2, 60.0),  # Tycho
    (9.6, -20.1, 2.0, 25.0),    # Copernicus
    (8.1, -38.0, 1.5, 14.0),    # Kepler
    (23.7, -47.4, 1.4, 8.0),    # Aristarchus
    (-8.9, 29.0, 1.0, 0.0),     # Theophilus area
    (-2.3, 61.1, 1.0, 10.0),    # Langrenus
    (-11.4, 80.0, 1.0, 0.0),    # near the east limb
]


def _unit(lat, lon):
    la, lo = math.radians(lat), math.radians(lon)
    return np.array([math.cos(la) * math.sin(lo), math.sin(la), math.cos(la) * math.cos(lo)])


class _Noise:
    """Smooth 3-D value noise, deterministic."""

    def __init__(self, seed, n=64):
        self.g = np.random.default_rng(seed).random((n, n, n))
        self.n = n

    def __call__(self, p, freq):
        n = self.n
        q = [(c + 2.0) * freq for c in p]
        i = [np.floor(c).astype(int) for c in q]
        f = [c - np.floor(c) for c in q]
        f = [t * t * (3 - 2 * t) for t in f]
        out = 0.0
        for dx in (0, 1):
            for dy in (0, 1):
                for dz in (0, 1):
                    w = (f[0] if dx else 1 - f[0]) * (f[1] if dy else 1 - f[1]) * (f[2] if dz else 1 - f[2])
                    out = out + w * self.g[(i[0] + dx) % n, (i[1] + dy) % n, (i[2] + dz) % n]
        return out

    def fbm(self, p, freq, octaves=4):
        s, a, tot = 0.0, 1.0, 0.0
        for o in range(octaves):
            s = s + a * self(p, freq * (2 ** o))
            tot += a
            a *= 0.5
        return s / tot


_noise = _Noise(7)
_spots = np.random.default_rng(11)
# Small craters of the highlands: latitude, longitude, radius (deg), brightness change.
_CRATERS = [(_spots.uniform(-75, 75), _spots.uniform(-80, 80), _spots.uniform(0.8, 2.4),
             _spots.choice([-1.0, 1.0]) * _spots.uniform(0.02, 0.06)) for _ in range(70)]


def _dist_deg(x, y, z, c):
    return np.degrees(np.arccos(np.clip(x * c[0] + y * c[1] + z * c[2], -1, 1)))


def moon_albedo(x, y):
    r2 = x * x + y * y
    inside = r2 <= 1.0
    z = np.sqrt(np.clip(1.0 - r2, 0.0, 1.0))
    p = (x, y, z)

    alb = 0.80 + 0.14 * (_noise.fbm(p, 3.0, 5) - 0.5)

    # Maria: the patches add up to one field, which a noisy threshold turns
    # into plains with ragged shores; overlapping patches merge.
    field = np.zeros_like(x)
    for lat, lon, rad, k in MARIA:
        d = _dist_deg(x, y, z, _unit(lat, lon))
        field = field + k * np.exp(-(d / (rad * 1.08)) ** 2 * 1.4)
    warp = _noise.fbm(p, 5.0, 4) - 0.5
    t = np.clip((field + 0.55 * warp - 0.30) / 0.30, 0.0, 1.0)
    dark = t * t * (3 - 2 * t)
    mare_tone = 0.46 + 0.12 * (_noise.fbm(p, 8.0, 3) - 0.5) - 0.05 * np.clip(field - 0.8, 0, 1)
    alb = alb * (1.0 - dark) + mare_tone * dark

    for lat, lon, rad, amp in _CRATERS:
        d = _dist_deg(x, y, z, _unit(lat, lon))
        alb = alb + amp * np.exp(-(d / rad) ** 2) * (1.0 - 0.6 * dark)

    # Bright young craters and their rays.
    for lat, lon, rad, ray in BRIGHT:
        c = _unit(lat, lon)
        d = _dist_deg(x, y, z, c)
        alb = alb + 0.24 * np.exp(-(d / rad) ** 2)
        if ray > 0:
            east = np.cross([0.0, 1.0, 0.0], c)
            east = east / (np.linalg.norm(east) + 1e-12)
            north = np.cross(c, east)
            ang = np.arctan2(x * north[0] + y * north[1] + z * north[2],
                             x * east[0] + y * east[1] + z * east[2])
            rng = np.random.default_rng(int(abs(lat * 100 + lon)))
            streak = np.zeros_like(x)
            for a0, ln in zip(rng.uniform(-math.pi, math.pi, 9), rng.uniform(0.5, 1.0, 9)):
                da = np.angle(np.exp(1j * (ang - a0)))
                fade = np.clip(1.0 - d / (ray * ln), 0, 1)
                streak = np.maximum(streak, np.exp(-(da / 0.07) ** 2) * fade)
            alb = alb + 0.09 * streak * (d > rad) * (0.6 + 0.8 * (_noise(p, 12.0) - 0.5))

    return np.clip(alb, 0.05, 1.0), inside, z


def lit_colour(alb, z):
    """Daylit Moon: warm grey highlands, slightly bluer maria, a touch of limb shading."""
    shade = 0.86 + 0.14 * np.sqrt(z)
    a = (alb * shade)[..., None]
    warm = np.array([252.0, 246.0, 232.0])
    cool = np.array([214.0, 222.0, 230.0])
    t = np.clip((0.75 - alb) / 0.35, 0, 1)[..., None]
    return np.clip(a * (warm * (1 - t) + cool * t), 0, 255)


def earthshine_colour(alb, z):
    """The unlit Moon in earthshine: dim and cool, maria still faintly visible."""
    shade = 0.80 + 0.20 * np.sqrt(z)
    a = (alb * shade)[..., None]
    return np.clip(np.array([14.0, 16.0, 24.0]) + a * np.array([46.0, 50.0, 66.0]), 0, 255)
