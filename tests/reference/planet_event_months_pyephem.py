#!/usr/bin/python3
"""The Events page's months looked at from their firsts, from PyEphem
(Debian's python3-ephem).

Every new and full moon (ephem.next_new_moon, ephem.next_full_moon) and every
opposition (Mars to Pluto) and inferior conjunction (Mercury, Venus) from
2025-12-01 to 2029-04-03 and from 2032-12-01 to 2033-05-03, UT: the
alignments as planet_event_edges_pyephem.py finds them (the planet's
geocentric ecliptic longitude 180 degrees from the Sun's, or equal to it with
the planet nearer), with the same tolerance (10 minutes and the time the
longitude against the Sun's takes to move 3' then); the phases within 2
minutes. The month a site lists an event in is the local month of its
instant; the test takes the months from its firsts at GMT 0, +10, +14 and -11.

    /usr/bin/python3 tests/reference/planet_event_months_pyephem.py

writes planet_event_months.csv beside this script: kind (3 a phase, 1 an
alignment), body (0 for a phase), value (0 new, 100 full; 0 for an
alignment), the UT instant and the tolerance in minutes.
"""
import csv
import datetime
import os
import sys

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from planet_event_edges_pyephem import stamp, sun_alignments, tolerance  # noqa: E402

WINDOWS = [(datetime.datetime(2025, 12, 1), datetime.datetime(2029, 4, 3)),
           (datetime.datetime(2032, 12, 1), datetime.datetime(2033, 5, 3))]


def alignments(a, b):
    return [(when, 1, code, 0, tolerance(rate)) for when, code, rate in sun_alignments(a, b)]


def phases(a, b):
    out = []
    for value, finder in ((0, ephem.next_new_moon), (100, ephem.next_full_moon)):
        t = finder(a)
        while t < b:
            out.append((float(t), 3, 0, value, 2))
            t = finder(ephem.Date(t + 1))
    return out


def main():
    rows = []
    for first, last in WINDOWS:
        a, b = float(ephem.Date(first)), float(ephem.Date(last))
        rows += phases(a, b) + alignments(a, b)
    rows.sort()
    with open(os.path.join(HERE, 'planet_event_months.csv'), 'w', newline='') as f:
        f.write('# PyEphem %s: phases and alignments of months looked at from their firsts '
                '(planet_event_months_pyephem.py)\n' % ephem.__version__)
        w = csv.writer(f, lineterminator='\n')
        w.writerow(['kind', 'body', 'value', 'ut', 'tol_minutes'])
        for t, kind, body, value, tol in rows:
            w.writerow([kind, body, value, stamp(t), '%.0f' % tol])


if __name__ == '__main__':
    main()
