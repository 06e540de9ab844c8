// Local solar eclipse circumstances at places on the eclipse map's pixel
// grid, from astronomy-engine (npm). The map is equirectangular, 2415 x 1207
// pixels for the whole globe: column c is longitude 180 - c * 360 / 2415
// degrees west, row r latitude 90 - r * 180 / 1207 degrees north; so a tap on
// that pixel asks for exactly this place.
//
// Run once from a scratch folder where `npm install astronomy-engine` was run:
//   NODE_PATH=$PWD/node_modules node /path/to/tests/reference/eclipse_map_taps_astronomy_engine.js
// Writes eclipse_map_taps.csv beside this script. Each row's Delta T is a
// fixed value near the IERS determination of its date; the test gives the
// program the same value.
'use strict';
const fs = require('fs');
const path = require('path');
const A = require('astronomy-engine');
const kVersion = JSON.parse(fs.readFileSync(path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json'))).version;

// [eclipse date, Delta T s, place name, column, row]
const kTaps = [
  ['2006-03-29', 64.9, 'Sicily', 1319, 347],
  ['2006-03-29', 64.9, 'Cairo', 1416, 405],
  ['2006-03-29', 64.9, 'Moscow', 1464, 227],
  ['2017-08-21', 68.8, 'Nashville', 625, 360],
  ['2017-08-21', 68.8, 'Denver', 504, 337],
  ['2024-04-08', 69.2, 'Dallas', 558, 383],
  ['2024-04-08', 69.2, 'New York', 711, 330],
  ['2024-10-02', 69.2, 'Easter Island', 474, 786],
  ['2024-10-02', 69.2, 'Buenos Aires', 815, 837],
];

function hms(date) {
  const d = new Date(Math.round(date.getTime() / 100) * 100);
  const pad = (n) => String(n).padStart(2, '0');
  return {
    date: `${d.getUTCFullYear()}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}`,
    seconds: (d.getUTCHours() * 3600 + d.getUTCMinutes() * 60 + d.getUTCSeconds() + d.getUTCMilliseconds() / 1000)
                 .toFixed(1),
  };
}

const rows = ['# astronomy-engine ' + kVersion +
              ': local solar eclipses at eclipse-map pixels (longitude west positive), UT seconds of the eclipse date',
              'date,delta_t_s,place,column,row,longitude_west,latitude,partial_begin_s,peak_s,partial_end_s,obscuration'];
for (const [date, dt, name, column, row] of kTaps) {
  A.SetDeltaTFunction(() => dt);
  const west = 180 - column * 360 / 2415;
  const north = 90 - row * 180 / 1207;
  const observer = new A.Observer(north, -west, 0);
  const from = new Date(Date.parse(date + 'T00:00:00Z') - 2 * 86400000);
  const e = A.SearchLocalSolarEclipse(from, observer);
  const day = Date.parse(date + 'T00:00:00Z');
  const s = (ev) => ((ev.time.date.getTime() - day) / 1000).toFixed(1);
  if (hms(e.peak.time.date).date !== date) throw new Error(name + ': found ' + hms(e.peak.time.date).date);
  rows.push([date, dt.toFixed(1), name, column, row, west.toFixed(6), north.toFixed(6), s(e.partial_begin), s(e.peak),
             s(e.partial_end), e.obscuration.toFixed(4)].join(','));
}
fs.writeFileSync(path.join(__dirname, 'eclipse_map_taps.csv'), rows.join('\n') + '\n');
