#!/usr/bin/python3
"""Reference values of the sky brightness and naked-eye limiting magnitude.

Run once with Debian's python (python3-erfa, python3-ephem installed):
    /usr/bin/python3 tests/reference/gen_sky_brightness.py
Writes sky_brightness.csv beside this script.

A separate implementation in Python, written from the published sources, not
from our C++:
  - Schaefer, B. E., "Astronomy and the limits of vision", Vistas in Astronomy
    36, 311 (1993), and "To the visual limits", Sky & Telescope 95(5), 57
    (1998): extinction by Rayleigh, aerosol, ozone and water terms, the sky
    brightness from moonlight, twilight, daylight and the night sky, and the
    visual threshold of Hecht's law for rods and cones. The V band only, with
    this program's constants (aerosol 0.12, water 0.02914, ozone 0.031, the
    night-sky airmass factor 0.4 + 0.6 X, the experience term 0.16 (E - 6),
    the light-pollution term (log10(31 - q))^10).
  - The Astronomical Almanac's low-precision formulas for the Sun (section C)
    and the Moon (section D), the Moon made topocentric.
  - ERFA for the Julian date (eraCal2jd), the sidereal time (eraGmst82) and
    the horizon coordinates (eraHd2ae); PyEphem prints the Sun's and Moon's
    altitudes beside the low-precision ones as a check of the geometry.

The site and observer are the program's defaults: latitude 48.1 N, longitude
1.8 W, elevation 0 m, GMT offset +60 min, 10 C, 40 % humidity, sky condition
Country (q = 24), experience 5 (hobbyist), acuity 1.0. The script first
evaluates three dates with age 2 (the stored row of the Age popup used as
years) and checks them against the model's three worked examples, which
were computed that way; the table then gives the same dates with age 35, the age that
row shows. Columns: date, age, sky brightness (nL), sky magnitude, Moon
magnitude, Sun magnitude, limiting magnitude, its error; the last column is
the tolerance in magnitudes (brightness: relative).
"""
import math
import os

import ephem
import erfa

HERE = os.path.dirname(os.path.abspath(__file__))

LAT, LON_WEST, ELEV, GMT_MIN, TEMP, RH = 48.1, 1.8, 0.0, 60, 10.0, 40.0
SKY_Q, EXPERIENCE, ACUITY = 24, 5.0, 1.0

D2R = math.pi / 180.0


def r2(x):
    """To 0.01, the whole part toward zero."""
    return math.trunc(x * 100.0 + 0.5) / 100.0


def ut_jd(y, mo, d, h, mi):
    j1, j2 = erfa.cal2jd(y, mo, d)
    return j1 + j2 + (h + (mi - GMT_MIN) / 60.0) / 24.0


def sun_almanac(jd):
    n = jd - 2451545.0
    L = 280.46 + 0.9856474 * n
    g = (357.528 + 0.9856003 * n) * D2R
    lam = (L + 1.915 * math.sin(g) + 0.020 * math.sin(2 * g)) * D2R
    eps = (23.439 - 0.0000004 * n) * D2R
    ra = math.atan2(math.cos(eps) * math.sin(lam), math.cos(lam)) % (2 * math.pi)
    return ra, math.asin(math.sin(eps) * math.sin(lam))


def moon_almanac_topocentric(jd, lst, lat):
    T = (jd - 2451545.0) / 36525.0
    s = lambda a, b: math.sin((a + b * T) * D2R)
    c = lambda a, b: math.cos((a + b * T) * D2R)
    lam = (218.32 + 481267.883 * T + 6.29 * s(134.9, 477198.85) - 1.27 * s(259.2, -413335.38)
           + 0.66 * s(235.7, 890534.23) + 0.21 * s(269.9, 954397.70) - 0.19 * s(357.5, 35999.05)
           - 0.11 * s(186.6, 966404.05)) * D2R
    bet = (5.13 * s(93.3, 483202.03) + 0.28 * s(228.2, 960400.87) - 0.28 * s(318.3, 6003.18)
           - 0.17 * s(217.6, -407332.20)) * D2R
    par = (0.9508 + 0.0518 * c(134.9, 477198.85) + 0.0095 * c(259.2, -413335.38)
           + 0.0078 * c(235.7, 890534.23) + 0.0028 * c(269.9, 954397.70)) * D2R
    r = 1.0 / math.sin(par)
    l = math.cos(bet) * math.cos(lam)
    m = 0.9175 * math.cos(bet) * math.sin(lam) - 0.3978 * math.sin(bet)
    n = 0.3978 * math.cos(bet) * math.sin(lam) + 0.9175 * math.sin(bet)
    x = r * l - math.cos(lat) * math.cos(lst)
    y = r * m - math.cos(lat) * math.sin(lst)
    z = r * n - math.sin(lat)
    rr = math.sqrt(x * x + y * y + z * z)
    return math.atan2(y, x) % (2 * math.pi), math.asin(z / rr), rr


def unit(az, alt):
    return (math.cos(alt) * math.cos(az), math.cos(alt) * math.sin(az), math.sin(alt))


def angle(u, v):
    return math.acos(max(-1.0, min(1.0, sum(a * b for a, b in zip(u, v)))))


def model(y, mo, d, h, mi, age):
    jd = ut_jd(y, mo, d, h, mi)
    lst = (erfa.gmst82(jd, 0.0) - LON_WEST * D2R) % (2 * math.pi)
    lat = LAT * D2R
    sra, sdec = sun_almanac(jd)
    mra, mdec, mdist = moon_almanac_topocentric(jd, lst, lat)
    saz, salt = erfa.hd2ae(lst - sra, sdec, lat)
    maz, malt = erfa.hd2ae(lst - mra, mdec, lat)

    # Phase angle from the elongation (Sun far away).
    elong = angle(unit(sra, sdec), unit(mra, mdec))
    k = (1 - math.cos(elong)) / 2
    phase = math.degrees(math.acos(2 * k - 1))

    point = unit(math.pi, 89.0 * D2R)  # sky point: azimuth 180, altitude 89
    zen = unit(0.0, math.pi / 2)
    rho_m = angle(point, unit(maz, malt))
    rho_s = angle(point, unit(saz, salt))
    z_m = angle(zen, unit(maz, malt))
    z_s = angle(zen, unit(saz, salt))

    # Extinction coefficient, V band (wavelength factors 1).
    kr = 0.1066 * math.exp(-ELEV / 8200)
    ka = (0.12 * math.exp(-ELEV / 1500) * (1 - 0.32 / math.log(RH / 100)) ** (4 / 3)
          * (1 + 0.33 * math.sin(sra)))
    ko = 0.031 * (3 + 0.4 * (lat * math.cos(sra) - math.cos(3 * lat))) / 3
    kw = 0.02914 * (RH / 100) * math.exp(TEMP / 15) * math.exp(-ELEV / 8200)
    K = kr + ka + ko + kw

    def airmass(zd):
        return 40.0 if zd > math.pi / 2 else 1 / (math.cos(zd) + 0.025 * math.exp(-11 * math.cos(zd)))

    zd = (90 - 89.0) * D2R
    X, XM, XS = airmass(zd), airmass(z_m), airmass(z_s)

    def scatter(rho):
        deg = math.degrees(rho)
        return (math.cos(rho) ** 2 + 1.06) * 10 ** 5.36 + 6.2e7 * deg ** -2 + 10 ** (6.15 - deg / 40)

    # Moonlight: the Moon's magnitude for its phase and distance.
    mm = -12.73 + 0.026 * abs(phase) + 4e-9 * phase ** 4
    illum = 10 ** (-0.4 * (mm + 16.57)) / (mdist / 60.27) ** 2 * max(1.0, 1.35 - 0.05 * abs(phase))
    moon_flux = 10 ** (-0.4 * K * XM) * illum
    moon_mag = r2(-2.5 * math.log10(moon_flux) - 16.57) if malt > 0 else 50.0
    atm = 1 - 10 ** (-0.4 * K * X)
    if math.degrees(rho_m) <= 5 and phase > 1:
        glare = (4.63e7 * rho_m ** -2 * moon_flux
                 + 6.25e7 * (10 ** (-0.4 * K * XM) - 10 ** (-0.8 * K * XM)) * rho_m ** -2 * illum)
        bm = moon_flux * 5.67e10 / phase
    else:
        glare, bm = 0.0, atm * moon_flux * scatter(rho_m)

    # Twilight and daylight; the smaller counts.
    sun_mag = r2(-2.5 * math.log10(10 ** (-0.4 * K * XS) * 11700) - 16.57) if salt > 0 else 50.0
    bt = atm * 10 ** (0.4 * math.degrees(salt) + 8.45) * max(1.0, 10 ** (math.degrees(rho_s) / 90 - 1.1))
    bd = atm * 10 ** (-0.4 * K * XS) * scatter(rho_s) * 11700
    # Night sky with the 11-year solar cycle.
    bn = 200 * (1 + 0.3 * math.cos(2 * math.pi * (y - 1992) / 11)) * (0.4 + 0.6 * X) * 10 ** (-0.4 * K * X)
    B = min(bt, bd) + glare + bn + bm
    sky_mag = r2(27.78151 - math.log(B / 0.263) / 0.921034)

    # Hecht's threshold: rods below 1479 nL, cones above.
    if B < 1479:
        c1, c2, fc, ft = 10 ** -9.8, 10 ** -1.9, 10 ** -0.3, 10 ** -0.26
        fe = 10 ** (0.48 * K * X)
        seeing = min(900.0, 380 * 10 ** (0.3 * B ** -0.29)) / ACUITY
        sfc, sft, e = 0.23, 0.2 * 0.23, 1.105
    else:
        c1, c2, fc, ft = 10 ** -8.35, 10 ** -5.9, 1.0, 1.0
        fe = 10 ** (0.4 * K * X)
        seeing = 42 * 10 ** (8.28 * B ** -0.29) / ACUITY
        sfc, sft, e = 0.0, 0.0, 0.92
    pupil = 7 * math.exp(-0.5 * (age / 100) ** 2)
    pupil25 = 7 * math.exp(-0.5 * 0.25 ** 2)
    fp = (pupil25 / pupil) ** 2
    fr = (1 + 0.03 * (math.sqrt(X * 2.25 * 2.888) / seeing) ** 2) / ACUITY ** 2
    s = math.sqrt(c2 * B / (fp * ft))
    F = fr * fp * fc * fe * c1 * (1 + s) ** 2
    lm = r2(0.16 * (EXPERIENCE - 6) - 16.57 - 2.5 * math.log10(F)) - math.log10(31 - SKY_Q) ** 10
    sa = age * 5 / 5000
    ext = e * X * math.sqrt(sum((0.4 * kx + 0.01) ** 2 for kx in (kw, ko, ka, kr)))
    delta = math.sqrt(sfc ** 2 + (0.2 / ACUITY) ** 2 + sa ** 2 + ext ** 2
                      + (s * math.sqrt(sft ** 2 + sa ** 2 + 0.2 ** 2) / (1 + s)) ** 2)
    err = r2(math.sqrt(0.16 ** 2 + (2.5 * delta / math.log(10)) ** 2))
    brightness = B if B > 1000 else r2(B)
    return dict(B=brightness, sky=sky_mag, moon=moon_mag, sun=sun_mag, lm=lm, err=err,
                salt=math.degrees(salt), malt=math.degrees(malt), illum=k, jd=jd)


def check_geometry(v, y, mo, d, h, mi):
    obs = ephem.Observer()
    obs.lat, obs.lon, obs.elevation = str(LAT), str(-LON_WEST), ELEV
    obs.pressure = 0  # no refraction
    obs.date = ephem.Date((y, mo, d, h - GMT_MIN // 60, mi, 0))
    sun, moon = ephem.Sun(obs), ephem.Moon(obs)
    print(f"   Sun altitude {v['salt']:.2f} (PyEphem {math.degrees(sun.alt):.2f}), "
          f"Moon altitude {v['malt']:.2f} (PyEphem {math.degrees(moon.alt):.2f}), "
          f"lit {v['illum']:.3f} (PyEphem {moon.moon_phase:.3f})")


# (date, the model's worked examples for age 2)
CASES = [
    ((2007, 3, 20, 3, 0), dict(B=116.95, sky=21.16, moon=50.0, sun=50.0, lm=5.844, err=0.41)),
    ((2007, 3, 26, 23, 0), dict(B=560.05, sky=19.46, moon=-10.16, sun=50.0, lm=4.624)),
    ((2007, 3, 26, 12, 0), dict(sky=3.92, sun=-26.2, lm=-4.106)),
]

if __name__ == "__main__":
    for date, published in CASES:
        v = model(*date, age=2)
        print(date, {k: round(v[k], 4) for k in ("B", "sky", "moon", "sun", "lm", "err")})
        check_geometry(v, *date)
        for key, value in published.items():
            tol = 0.001 if key == "lm" else 0.0
            assert abs(v[key] - value) <= tol + 1e-9, (date, key, v[key], value)
    print("age 2 reproduces the published values")

    with open(os.path.join(HERE, "sky_brightness.csv"), "w") as out:
        out.write("# Sky brightness and limiting magnitude at the program's default site\n"
                  "# (gen_sky_brightness.py: a Python implementation from Schaefer's papers,\n"
                  "# the Astronomical Almanac and ERFA). Rows with age 2 are the model's worked\n"
                  "# examples (nan: not given); rows with age 35 are this script's values.\n"
                  "# Brightness tolerance relative; magnitudes absolute (one rounding step).\n")
        out.write("# year,month,day,hour,minute,age,brightness_nL,sky_mag,moon_mag,sun_mag,"
                  "limiting_mag,limiting_error,tol_brightness_rel,tol_mag\n")
        for date, published in CASES:
            row = [published.get(k, float("nan")) for k in ("B", "sky", "moon", "sun", "lm", "err")]
            out.write(",".join(str(x) for x in list(date) + [2] + row + [1e-4, 0.0011]) + "\n")
        for date, _ in CASES:
            v = model(*date, age=35)
            row = [v["B"], v["sky"], v["moon"], v["sun"], round(v["lm"], 4), v["err"]]
            out.write(",".join(repr(x) for x in list(date) + [35] + row + [1e-4, 0.0101]) + "\n")
            print(date, "age 35:", row)
