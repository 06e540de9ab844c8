#!/usr/bin/python3
"""New and full moons within the planet assistant's event spans, from PyEphem
(python3-ephem).

For each span (first local date, length in days, GMT offset in minutes): the
new and full moons whose instant (UT) falls from the date's local midnight
to the span's end, one row each: the span's number, the phase (0 new, 100
full) and the UT date and time to the minute.

Run: /usr/bin/python3 tests/reference/planet_event_phases_pyephem.py > tests/reference/planet_event_phases.csv
"""
import datetime

import ephem

SPANS = [
    (2025, 3, 1, 30, 0),
    (2024, 1, 1, 30, 0),
    (2024, 2, 29, 30, 0),
    (2025, 12, 20, 30, 0),
    (2025, 12, 20, 30, -180),
    (2024, 1, 1, 90, 0),
    (2024, 6, 15, 180, 0),
    (2024, 1, 1, 370, 0),
    (2027, 7, 1, 370, -300),
]

print("span,year,month,day,days,offset,phase,ev_year,ev_month,ev_day,ev_hour,ev_minute")
for n, (y, m, d, days, offset) in enumerate(SPANS):
    start = ephem.Date(datetime.datetime(y, m, d) - datetime.timedelta(minutes=offset))
    end = ephem.Date(start + days)
    for phase, finder in ((0, ephem.next_new_moon), (100, ephem.next_full_moon)):
        t = finder(start)
        while t < end:
            when = ephem.Date(t + 30 * ephem.second).datetime()  # to the nearest minute
            print(f"{n},{y},{m},{d},{days},{offset},{phase},{when.year},{when.month},{when.day},{when.hour},{when.minute}")
            t = finder(ephem.Date(t + 1))
