#!/usr/bin/python3
"""The Moon's phases of April 2025 on the local dates of four sites, from
PyEphem (python3-ephem): Paris (GMT+1), New York (GMT-5), Sydney (GMT+10)
and Reykjavik (GMT 0). The planet assistant lists its events by the site's
date, as its Moon calendar does.

planet_event_dates.csv, one row per site and phase:
  site, offset (minutes east of Greenwich), phase ("Full Moon", "New Moon"),
  ut (the instant, "YYYY/MM/DD HH:MM" UT), local_date ("YYYY/MM/DD").

Run: /usr/bin/python3 tests/reference/planet_event_dates_pyephem.py
(writes the file beside this script).
"""
import csv
import datetime
import os

import ephem

SITES = [("Paris", 60), ("New York", -300), ("Sydney", 600), ("Reykjavik", 0)]
START, END = ephem.Date("2025/3/31"), ephem.Date("2025/5/2")


def phases():
    out = []
    for name, step in (("Full Moon", ephem.next_full_moon), ("New Moon", ephem.next_new_moon)):
        t = step(START)
        while t < END:
            out.append((name, t.datetime()))
            t = step(t + 1)
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "planet_event_dates.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["site", "offset", "phase", "ut", "local_date"])
        for site, offset in SITES:
            for name, ut in phases():
                local = ut + datetime.timedelta(minutes=offset)
                # Only the phases of the month from 1 April, local.
                if not (datetime.datetime(2025, 4, 1) <= local < datetime.datetime(2025, 5, 1)):
                    continue
                w.writerow([site, offset, name, ut.strftime("%Y/%m/%d %H:%M"), local.strftime("%Y/%m/%d")])


main()
