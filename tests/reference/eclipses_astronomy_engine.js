// Solar and lunar eclipses of 2017-2030 and two local solar eclipses at
// Sydney, from astronomy-engine (npm), with the published Delta T.
//
// Run once from a scratch folder where `npm install astronomy-engine` was run:
//   NODE_PATH=$PWD/node_modules node /path/to/tests/reference/eclipses_astronomy_engine.js
// Writes eclipses_2017_2030.csv and eclipse_local_sydney.csv beside this script.
//
// Delta T (TT - UT1) on 1 January, seconds, interpolated linearly: 2017-2026
// the monthly determinations of the IERS Rapid Service / Prediction Center at
// the U.S. Naval Observatory (deltat.data); 2027-2031 that centre's long-term
// predictions (deltat.preds). The Sydney eclipses take the Delta T written in
// their rows (2013 observed; 2038 a fixed value the test gives the program too).
'use strict';
const fs = require('fs');
const path = require('path');
const A = require('astronomy-engine');
const kVersion = JSON.parse(fs.readFileSync(path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json'))).version;

const kDeltaT = {
  2017: 68.5927, 2018: 68.9677, 2019: 69.2202, 2020: 69.3612, 2021: 69.3630, 2022: 69.2945,
  2023: 69.2039, 2024: 69.1752, 2025: 69.1377, 2026: 69.1099,
  2027: 69.14, 2028: 69.34, 2029: 69.63, 2030: 69.97, 2031: 70.32,
};

function publishedDeltaT(ut) {
  // ut: days from J2000 (UT). Fractional year from it, then the table.
  const y = 2000 + (ut + 0.5) / 365.25;
  // Outside the table (the searches look a little beyond 2030) its ends hold.
  if (y < 2017) return kDeltaT[2017];
  if (y >= 2031) return kDeltaT[2031];
  const y0 = Math.floor(y);
  const a = kDeltaT[y0], b = kDeltaT[y0 + 1];
  return a + (b - a) * (y - y0);
}

function hms(date) {
  // UT date and time to the tenth of a second.
  const ms = date.getTime();
  const d = new Date(Math.round(ms / 100) * 100);
  const pad = (n, w = 2) => String(n).padStart(w, '0');
  return {
    date: `${d.getUTCFullYear()}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}`,
    seconds: (d.getUTCHours() * 3600 + d.getUTCMinutes() * 60 + d.getUTCSeconds() + d.getUTCMilliseconds() / 1000)
                 .toFixed(1),
  };
}

const here = __dirname;
{
  A.SetDeltaTFunction(publishedDeltaT);
  const rows = ['# astronomy-engine ' + kVersion +
                ': eclipses of 2017-2030, greatest eclipse (peak) in UT seconds of its UT date, ' +
                'published Delta T (see the script)',
                'body,date,kind,peak_ut_s,delta_t_s'];
  let e = A.SearchGlobalSolarEclipse(new Date(Date.UTC(2017, 0, 1)));
  while (e.peak.date.getUTCFullYear() <= 2030) {
    const t = hms(e.peak.date);
    rows.push(['sun', t.date, e.kind, t.seconds, publishedDeltaT(e.peak.ut).toFixed(2)].join(','));
    e = A.NextGlobalSolarEclipse(e.peak);
  }
  let l = A.SearchLunarEclipse(new Date(Date.UTC(2017, 0, 1)));
  while (l.peak.date.getUTCFullYear() <= 2030) {
    const t = hms(l.peak.date);
    rows.push(['moon', t.date, l.kind, t.seconds, publishedDeltaT(l.peak.ut).toFixed(2)].join(','));
    l = A.NextLunarEclipse(l.peak);
  }
  fs.writeFileSync(path.join(here, 'eclipses_2017_2030.csv'), rows.join('\n') + '\n');
}
{
  // Sydney Observatory, 33.8597 S 151.2048 E, sea level.
  const sydney = new A.Observer(-33.8597, 151.2048, 0);
  const rows = ['# astronomy-engine ' + kVersion +
                ': local solar eclipses at Sydney (33.8597 S, 151.2048 E), UT, with the Delta T of each row',
                'search_from,delta_t_s,kind,event,date,ut_s,altitude_deg,obscuration'];
  for (const [from, dt] of [['2013-05-01', 67.0], ['2038-12-20', 75.0]]) {
    A.SetDeltaTFunction(() => dt);
    const e = A.SearchLocalSolarEclipse(new Date(from + 'T00:00:00Z'), sydney);
    const events = [['partial_begin', e.partial_begin], ['peak', e.peak], ['partial_end', e.partial_end]];
    for (const [name, ev] of events) {
      const t = hms(ev.time.date);
      rows.push([from, dt.toFixed(2), e.kind, name, t.date, t.seconds, ev.altitude.toFixed(3),
                 e.obscuration.toFixed(4)].join(','));
    }
  }
  fs.writeFileSync(path.join(here, 'eclipse_local_sydney.csv'), rows.join('\n') + '\n');
}
