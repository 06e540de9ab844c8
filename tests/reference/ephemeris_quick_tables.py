#!/usr/bin/python3
"""Reference tables for the quick ephemerides, from PyEphem (python3-ephem).

Run by hand with Debian's python:  /usr/bin/python3 tests/reference/ephemeris_quick_tables.py
Writes tests/ephemeris/data/{riseset,moon_high_latitude,object_riseset,phases,fast_planets,orbits}.csv.

Conventions shared with the program's routines:
- Rise and set use the same horizon conventions as the program, without
  refraction (pressure 0): the Sun's centre at -0.833333 degree (-18 for the
  end of astronomical twilight); the Moon's upper limb, topocentric, at
  -34' (equivalent to a geocentric centre at +0.7275 parallax - 34').
- Times of rise/transit/set are hours of local civil time from local midnight
  of the date, every event of the kind between -4 h and +28 h.
- Longitudes in the tables are degrees WEST positive; GMT offsets minutes,
  local time minus UT.
"""
import csv
import math
import os

import ephem

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'ephemeris', 'data')
DUBLIN = 2415020.0  # ephem.Date(0) as a Julian date

# name, latitude (N+), longitude (E+), GMT offset (minutes)
SITES = [
    ('Ushuaia-S', -60.0, -68.3, -180),
    ('Punta Arenas', -53.2, -70.9, -180),
    ('Hobart', -42.9, 147.3, 600),
    ('Cape Town', -33.9, 18.4, 120),
    ('Santiago', -33.4, -70.6, -240),
    ('Sydney', -33.9, 151.2, 600),
    ('Johannesburg', -26.2, 28.0, 120),
    ('Lima', -12.0, -77.0, -300),
    ('Jakarta', -6.2, 106.8, 420),
    ('Quito', -0.2, -78.5, -300),
    ('Singapore', 1.35, 103.8, 480),
    ('Mumbai', 19.1, 72.9, 330),
    ('Honolulu', 21.3, -157.9, -600),
    ('Cairo', 30.0, 31.2, 120),
    ('Boston', 42.33, -71.08, -300),
    ('Madrid', 40.4, -3.7, 60),
    ('Paris', 48.85, 2.35, 60),
    ('Moscow', 55.75, 37.6, 180),
    ('Anchorage', 61.2, -149.9, -540),
    ('Fairbanks-S', 65.0, -147.7, -540),
]

YEAR = 2024
DAY_STEP = 6


def helio_j2000(body, date):
    """Heliocentric ecliptic J2000 vector; PyEphem gives hlon/hlat of date."""
    ecl = ephem.Ecliptic(ephem.Ecliptic(body.hlon, body.hlat, epoch=date), epoch=ephem.J2000)
    lon, lat, r = float(ecl.lon), float(ecl.lat), float(body.sun_distance)
    return (r * math.cos(lat) * math.cos(lon), r * math.cos(lat) * math.sin(lon), r * math.sin(lat))


def jd_of(date):
    return float(date) + DUBLIN


def local_midnight_ut(y, m, d, offset_min):
    return ephem.Date(ephem.Date((y, m, d)) - offset_min / 1440.0)


def events(observer, body, finder, start, end):
    """Every event of one kind from start to end (ephem dates)."""
    out = []
    observer.date = start
    while True:
        try:
            t = finder(body)
        except (ephem.AlwaysUpError, ephem.NeverUpError):
            return out
        if t > end:
            return out
        out.append(t)
        observer.date = ephem.Date(t + 1.0 / 1440.0)


def crossing_state(observer, body, horizon_deg, use_center, midnight, with_margin=False):
    """'up' / 'down' when the body stays on one side of the limit all day, else
    'cross'; with_margin also gives the day's highest and lowest altitude
    nearest the limit (degrees, sampled every 15 minutes)."""
    alts = []
    for i in range(0, 97):
        observer.date = ephem.Date(midnight + i / 96.0)
        body.compute(observer)
        alt = math.degrees(body.alt)
        if not use_center:
            alt += math.degrees(body.radius)
        alts.append(alt - horizon_deg)
    above, below = max(alts) > 0, min(alts) <= 0
    state = 'cross' if above and below else ('up' if above else 'down')
    if not with_margin:
        return state
    return state, min(abs(max(alts)), abs(min(alts)))


RISESET_BODIES = (('sun', ephem.Sun, -0.833333, True),
                  ('twilight', ephem.Sun, -18.0, True),
                  ('moon', ephem.Moon, -34.0 / 60.0, False))
RISESET_COLUMNS = ['site', 'lat', 'lon_west', 'gmt_offset', 'year', 'month', 'day', 'body', 'state', 'margin',
                   'rises', 'transits', 'sets', 'rise_rates', 'set_rates']


def searched_events(observer, body, horizon_deg, use_center, start, end):
    """Rises, transits and sets from start to end (ephem dates) by a search
    over PyEphem's own altitude and hour angle: 5-minute steps, each change of
    sign narrowed by bisection to 0.01 s. PyEphem's rise and set finders can
    hang on the Moon far north and south; this cannot."""
    def above(t):
        observer.date = ephem.Date(t)
        body.compute(observer)
        alt = math.degrees(body.alt) + (0.0 if use_center else math.degrees(body.radius))
        return alt - horizon_deg

    def west(t):  # sine of the hour angle, where the body is south (north) of the zenith's meridian side
        observer.date = ephem.Date(t)
        body.compute(observer)
        return math.sin(body.ha) if math.cos(body.ha) > 0 else None

    def root(f, a, b, fa):
        for _ in range(30):
            mid = 0.5 * (a + b)
            fm = f(mid)
            if fm is not None and (fm < 0) == (fa < 0):
                a, fa = mid, fm
            else:
                b = mid
        return ephem.Date(0.5 * (a + b))

    rise, sett, trans = [], [], []
    step = 5.0 / 1440.0
    n = int(round((float(end) - float(start)) / step))
    t0, a0, w0 = float(start), above(start), west(start)
    for i in range(1, n + 1):
        t1 = float(start) + i * step
        a1, w1 = above(t1), west(t1)
        if a0 < 0 <= a1:
            rise.append(root(above, t0, t1, a0))
        elif a0 >= 0 > a1:
            sett.append(root(above, t0, t1, a0))
        if w0 is not None and w1 is not None and w0 < 0 <= w1:
            trans.append(root(west, t0, t1, w0))
        t0, a0, w0 = t1, a1, w1
    return rise, trans, sett


def riseset_rows(sites, dates, bodies, search=False):
    """One row per site, date (year, month, day) and body: the day's state, the
    altitude margin, every event from 4 h before the date to 4 h after it (from
    PyEphem's finders, or with search from searched_events), and the altitude
    rates at the rises and sets."""
    rows = []
    for name, lat, lon_e, offset in sites:
        obs = ephem.Observer()
        obs.lat = str(lat)
        obs.lon = str(lon_e)
        obs.elevation = 0
        obs.pressure = 0
        for y, m, d in dates:
            midnight = local_midnight_ut(y, m, d, offset)
            start = ephem.Date(midnight - 4 / 24.0)
            end = ephem.Date(midnight + 28 / 24.0)
            for kind, make_body, horizon, center in bodies:
                body = make_body()
                obs.horizon = str(horizon)
                if search:
                    rise, trans, sett = searched_events(obs, body, horizon, center, start, end)
                else:
                    rise = events(obs, body, lambda b: obs.next_rising(b, use_center=center), start, end)
                    sett = events(obs, body, lambda b: obs.next_setting(b, use_center=center), start, end)
                    trans = events(obs, body, obs.next_transit, start, end)
                state, margin = crossing_state(obs, body, horizon, center, midnight, True)

                def hours(ts):
                    vals = ['%.5f' % ((float(t) - float(midnight)) * 24.0) for t in ts[:3]]
                    return ';'.join(vals)

                def rates(ts):
                    # Altitude rate at each event, degrees per hour.
                    vals = []
                    for t in ts[:3]:
                        alt = []
                        for dt in (-5.0, 5.0):
                            obs.date = ephem.Date(t + dt / 1440.0)
                            body.compute(obs)
                            alt.append(math.degrees(body.alt))
                        vals.append('%.2f' % abs((alt[1] - alt[0]) * 6.0))
                    return ';'.join(vals)
                rows.append([name, lat, -lon_e, offset, y, m, d, kind, state, '%.2f' % margin,
                             hours(rise), hours(trans), hours(sett), rates(rise), rates(sett)])
    return rows


def write_riseset():
    d0 = ephem.Date((YEAR, 1, 1))
    dates = [ephem.Date(d0 + day).tuple()[:3] for day in range(0, 366, DAY_STEP)]
    rows = riseset_rows(SITES, dates, RISESET_BODIES)
    with open(os.path.join(OUT, 'riseset.csv'), 'w', newline='') as f:
        w = csv.writer(f, lineterminator='\n')
        w.writerow(RISESET_COLUMNS)
        w.writerows(rows)


# Far north and south, where the Moon's declination changes enough in a day to
# make it set and rise again on a day whose midnight declination keeps it up,
# or the reverse. The first site is the program's start-up longitude at 65 S.
HIGH_SITES = [
    ('Default-65S', -65.0, -1.8, 60),
    ('Iqaluit', 63.75, -68.5, -300),
    ('Anadyr', 64.73, 177.5, 720),
    ('Tromso', 69.65, 18.96, 60),
    ('Mawson', -67.6, 62.87, 300),
    ('Barrow', 71.29, -156.79, -540),
]


def write_moon_high_latitude():
    d0 = ephem.Date((YEAR, 1, 1))
    dates = [ephem.Date(d0 + day).tuple()[:3] for day in range(0, 366, 2)]
    dates += [(2009, 3, d) for d in range(14, 27)]
    moon = [b for b in RISESET_BODIES if b[0] == 'moon']
    rows = riseset_rows(HIGH_SITES, dates, moon, search=True)
    with open(os.path.join(OUT, 'moon_high_latitude.csv'), 'w', newline='') as f:
        w = csv.writer(f, lineterminator='\n')
        w.writerow(RISESET_COLUMNS)
        w.writerows(rows)


def write_phases():
    rows = []
    finders = ((0.0, ephem.next_new_moon), (0.25, ephem.next_first_quarter_moon),
               (0.5, ephem.next_full_moon), (0.75, ephem.next_last_quarter_moon))
    for phase, finder in finders:
        t = ephem.Date((2000, 1, 1))
        end = ephem.Date((2031, 1, 1))
        while True:
            t = finder(t)
            if t >= end:
                break
            rows.append((jd_of(t), phase))
            t = ephem.Date(t + 1)
    rows.sort()
    with open(os.path.join(OUT, 'phases.csv'), 'w', newline='') as f:
        w = csv.writer(f, lineterminator='\n')
        w.writerow(['jd_ut', 'phase'])
        for jd, phase in rows:
            w.writerow(['%.6f' % jd, phase])


def write_fast_planets():
    bodies = [(2, ephem.Mercury), (3, ephem.Venus), (4, ephem.Mars), (5, ephem.Jupiter),
              (6, ephem.Saturn), (7, ephem.Uranus), (8, ephem.Neptune), (9, ephem.Pluto),
              (10, ephem.Sun)]
    rows = []
    for year in range(1960, 2041, 4):
        for month in (2, 7, 11):
            date = ephem.Date((year, month, 9, 6, 30))
            for number, cls in bodies:
                b = cls()
                b.compute(date, epoch=ephem.J2000)
                row = [year, month, 9, 6, 30, number, '%.6f' % (math.degrees(b.a_ra) / 15.0),
                       '%.5f' % math.degrees(b.a_dec)]
                if number < 10:
                    row += ['%.6f' % v for v in helio_j2000(b, date)]
                else:
                    row += ['', '', '']
                rows.append(row)
    with open(os.path.join(OUT, 'fast_planets.csv'), 'w', newline='') as f:
        w = csv.writer(f, lineterminator='\n')
        w.writerow(['year', 'month', 'day', 'hour', 'minute', 'body', 'ra_h', 'dec_deg',
                    'helio_x', 'helio_y', 'helio_z'])
        w.writerows(rows)


# Orbits: perihelion times are multiples of 0.25 day, exact in single precision.
ORBITS = [
    # name, T (JD), e, q, omega, Omega, i
    ('encke', 2448193.5, 0.8502196, 0.3308858, 186.23352, 334.75006, 11.94524),
    ('low-e', 2451000.25, 0.25, 2.1, 73.5, 80.25, 10.5),
    ('e0.97', 2455000.75, 0.97, 0.6, 12.0, 150.0, 120.0),
    ('parabolic', 2453000.5, 1.0, 0.9, 300.0, 40.0, 60.0),
    ('e0.99', 2452000.0, 0.99, 1.2, 200.0, 10.0, 95.0),
    ('e1.01', 2454000.25, 1.01, 0.5, 110.0, 250.0, 35.0),
    ('e1.2', 2456000.5, 1.2, 1.5, 20.0, 300.0, 145.0),
]
ORBIT_OFFSETS = [-200.0, -60.0, -15.5, 0.0, 3.25, 40.0, 150.0]
# A short-period orbit of the near-parabolic range (period 21,200 days), far
# from perihelion as well as near it.
FAR_ORBITS = [
    ('e0.98', 2457000.5, 0.98, 0.3, 75.0, 200.0, 30.0),
]
FAR_OFFSETS = [-8000.0, -2500.0, -400.0, -20.0, 10.0, 150.0, 1200.0, 10600.0, 30000.0]


def orbit_body(T, e, q, w, node, inc):
    if e == 1.0:
        b = ephem.ParabolicBody()
    elif e > 1.0:
        b = ephem.HyperbolicBody()
        b._e = e
    else:
        b = ephem.EllipticalBody()
        b._e = e
        b._a = q / (1.0 - e)
        b._M = 0.0
        b._epoch_M = ephem.Date(T - DUBLIN)
    if e >= 1.0:
        b._q = q
        b._epoch_p = ephem.Date(T - DUBLIN)
    b._inc, b._om, b._Om = inc, w, node
    b._epoch = ephem.J2000
    return b


def true_anomaly(x, y, z, w, node, inc):
    w, node, inc = map(math.radians, (w, node, inc))
    px = math.cos(w) * math.cos(node) - math.sin(w) * math.sin(node) * math.cos(inc)
    py = math.cos(w) * math.sin(node) + math.sin(w) * math.cos(node) * math.cos(inc)
    pz = math.sin(w) * math.sin(inc)
    qx = -math.sin(w) * math.cos(node) - math.cos(w) * math.sin(node) * math.cos(inc)
    qy = -math.sin(w) * math.sin(node) + math.cos(w) * math.cos(node) * math.cos(inc)
    qz = math.cos(w) * math.sin(inc)
    return math.degrees(math.atan2(x * qx + y * qy + z * qz, x * px + y * py + z * pz))


def write_orbits():
    rows = []
    cases = [(o, ORBIT_OFFSETS) for o in ORBITS] + [(o, FAR_OFFSETS) for o in FAR_ORBITS]
    for (name, T, e, q, w, node, inc), offsets in cases:
        b = orbit_body(T, e, q, w, node, inc)
        for dt in offsets:
            jd = T + dt  # the instant the solvers are asked for
            # Heliocentric place: PyEphem reports it at TT - light time, so ask
            # at the UT date whose TT minus light time is jd.
            d = jd - DUBLIN
            for _ in range(4):
                b.compute(ephem.Date(d), epoch=ephem.J2000)
                lt = float(b.earth_distance) * 0.0057755183
                d = jd - DUBLIN - ephem.delta_t(ephem.Date(d)) / 86400.0 + lt
            b.compute(ephem.Date(d), epoch=ephem.J2000)
            x, y, z = helio_j2000(b, ephem.Date(d))
            r = float(b.sun_distance)
            nu = true_anomaly(x, y, z, w, node, inc)
            # Geocentric astrometric place, mean equinox of date, at UT = jd.
            date = ephem.Date(jd - DUBLIN)
            b.compute(date, epoch=date)
            year = date.tuple()[0]
            rows.append([name, '%.2f' % T, e, q, w, node, inc, '%.4f' % jd, '%.7f' % r, '%.5f' % nu,
                         year, '%.6f' % (math.degrees(b.a_ra) / 15.0), '%.5f' % math.degrees(b.a_dec),
                         '%.6f' % float(b.earth_distance), '%.4f' % math.degrees(b.elong)])
    with open(os.path.join(OUT, 'orbits.csv'), 'w', newline='') as f:
        w = csv.writer(f, lineterminator='\n')
        w.writerow(['name', 'T', 'e', 'q', 'omega', 'node', 'incl', 'jd', 'r_au', 'nu_deg', 'year',
                    'ra_h', 'dec_deg', 'delta_au', 'elong_deg'])
        w.writerows(rows)


# Fixed objects: (RA hours, Dec degrees) of the mean equinox of date.
STARS = [(0.5, 10.0), (2.0, -40.0), (5.25, 45.0), (6.75, -16.7), (9.5, 60.0), (12.0, -62.0), (14.25, 19.2),
         (16.5, -26.4), (18.6, 38.8), (20.7, 45.3), (22.9, -29.6), (23.8, 80.0), (3.0, -85.0)]
STAR_SITES = [0, 4, 11, 14, 16, 19]  # indexes into SITES
STAR_DATES = [(1, 15), (4, 15), (7, 15), (10, 15), (2, 3), (5, 3), (8, 3), (11, 3)]  # month, day of YEAR
EARTH_RADIUS_M = 6378140.0


def write_object_riseset():
    """Rise, transit and set of fixed objects: the horizon altitude less the dip
    of the horizon seen from the elevation and 0.61 degree, no refraction.
    Each event is the one within the civil date, so a set before the transit
    or a rise after it (the neighbouring transit's, one sidereal day away)
    stands as it falls; 'wrap' marks those days."""
    rows = []
    for si in STAR_SITES:
        name, lat, lon_e, offset = SITES[si]
        for month, day in STAR_DATES:
            for elevation, horizon_alt in ((0, 0.0), (1500, 0.0), (0, 5.0)):
                dip = math.degrees(math.acos(EARTH_RADIUS_M / (EARTH_RADIUS_M + elevation)))
                limit = horizon_alt - dip - 0.61
                midnight = local_midnight_ut(YEAR, month, day, offset)
                for ra, dec in STARS:
                    obs = ephem.Observer()
                    obs.lat, obs.lon = str(lat), str(lon_e)
                    obs.pressure = 0
                    obs.horizon = str(limit)
                    star = ephem.FixedBody()
                    star._ra, star._dec = math.radians(ra * 15.0), math.radians(dec)
                    star._epoch = midnight
                    end = ephem.Date(midnight + 1.0)
                    rise = events(obs, star, lambda b: obs.next_rising(b, use_center=True), midnight, end)
                    sett = events(obs, star, lambda b: obs.next_setting(b, use_center=True), midnight, end)
                    trans = events(obs, star, obs.next_transit, midnight, end)
                    state = crossing_state(obs, star, limit, True, midnight)
                    hours = [(float(t) - float(midnight)) * 24.0 for t in (rise + trans + sett)]
                    if state == 'cross':
                        # Only days with one rise, one transit and one set:
                        # with two of a kind either would do.
                        if len(rise) != 1 or len(sett) != 1 or len(trans) != 1:
                            continue
                        values = ['%.5f' % h for h in hours]
                        if not hours[0] < hours[1] < hours[2]:
                            state = 'wrap'
                    else:
                        values = ['', '%.5f' % hours[0] if trans else '', '']
                    rows.append([name, lat, -lon_e, offset, elevation, horizon_alt, YEAR, month, day, ra, dec,
                                 state] + values)
    with open(os.path.join(OUT, 'object_riseset.csv'), 'w', newline='') as f:
        w = csv.writer(f, lineterminator='\n')
        w.writerow(['site', 'lat', 'lon_west', 'gmt_offset', 'elevation', 'horizon', 'year', 'month', 'day',
                    'ra_h', 'dec_deg', 'state', 'rise', 'transit', 'set'])
        w.writerows(rows)


if __name__ == '__main__':
    os.makedirs(OUT, exist_ok=True)
    write_fast_planets()
    write_orbits()
    write_phases()
    write_riseset()
    write_moon_high_latitude()
    write_object_riseset()
