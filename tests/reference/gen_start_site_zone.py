#!/usr/bin/python3
"""Reference UT and local sidereal time of the start-up site in a few system
time zones, from PyEphem (python3-ephem) and Python's zoneinfo (the tz database).

Site: 1.8 W (the start-up site's longitude). For each zone and local clock
time: the zone's offset in minutes, the UT date and time, and the local
apparent sidereal time in hours.

Run: /usr/bin/python3 tests/reference/gen_start_site_zone.py
"""
import datetime
import math
import zoneinfo

import ephem

CASES = [
    ("UTC", (2024, 3, 1, 21, 0)),
    ("America/Los_Angeles", (2024, 3, 1, 21, 0)),
    ("America/Los_Angeles", (2024, 7, 1, 21, 0)),
    ("Asia/Tokyo", (2024, 3, 1, 8, 0)),
]

for zone, (y, m, d, h, mi) in CASES:
    local = datetime.datetime(y, m, d, h, mi, tzinfo=zoneinfo.ZoneInfo(zone))
    offset = int(local.utcoffset().total_seconds() // 60)
    ut = local.astimezone(datetime.timezone.utc).replace(tzinfo=None)
    o = ephem.Observer()
    o.lon = "-1.8"
    o.date = ephem.Date(ut)
    lst = float(o.sidereal_time()) * 12 / math.pi
    print(f"{zone:20s} {local:%Y-%m-%d %H:%M} offset {offset:5d} UT {ut:%Y-%m-%d %H:%M} LST {lst:.6f}")

# A site in another zone than the machine's: 76.61 W (near Baltimore), GMT
# -240, at 18:38 UT of 2026-12-15; the machine's zone plays no part.
o = ephem.Observer()
o.lon = "-76.61"
o.date = ephem.Date("2026/12/15 18:38:00")
print(f"site 76.61 W, GMT -240: UT 2026-12-15 18:38 local 14:38 LST {float(o.sidereal_time()) * 12 / math.pi:.6f}")
