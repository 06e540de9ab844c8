// Dates that hold a set but no rise, where the next rise comes just after the
// date's end: Paris 27 January 2027 (the Moon rose at 23:12 the day before and
// rises again at 00:29 on the 28th) and Tromsø 26 July 2027 (the midnight Sun
// ends with a set at 23:17; the Sun rises again at 00:25 on the 27th). From
// astronomy-engine (npm): the upper limb at the horizon with 34' of
// refraction, topocentric.
//
// Run once from a scratch folder where `npm install astronomy-engine` was run:
//   NODE_PATH=$PWD/node_modules node /path/to/tests/reference/rise_after_midnight_astronomy_engine.js
// Writes rise_after_midnight.csv beside this script: the site, its place and
// offset (minutes), the body, the local date, then in hours from the date's
// local midnight the rise and the set within the date ("none" when it holds
// none) and the first rise after the date.
'use strict';
const fs = require('fs');
const path = require('path');
const A = require('astronomy-engine');
const kVersion = JSON.parse(fs.readFileSync(path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json'))).version;

const cases = [
  // name, latitude, longitude east, offset (minutes), body, date
  ['Paris', 48.8566, 2.3522, 60, 'Moon', [2027, 1, 27]],
  ['Tromso', 69.6492, 18.9553, 60, 'Sun', [2027, 7, 26]],
];
const rows = ['# astronomy-engine ' + kVersion + ': a set but no rise within the date, hours of local time',
              'site,lat,lon_east,offset,body,year,month,day,rise,set,next_rise'];
for (const [name, lat, lon, offset, body, date] of cases) {
  const observer = new A.Observer(lat, lon, 0);
  const start = new Date(Date.UTC(date[0], date[1] - 1, date[2]) - offset * 60000);
  const after = (direction, from) => {
    const e = A.SearchRiseSet(body, observer, direction, from, 2);
    return e ? (e.date.getTime() - start.getTime()) / 3600000 : null;
  };
  const within = (h) => (h !== null && h < 24 ? h.toFixed(4) : 'none');
  const nextRise = after(+1, new Date(start.getTime() + 86400000));
  rows.push([name, lat.toFixed(4), lon.toFixed(4), offset, body, ...date, within(after(+1, start)),
             within(after(-1, start)), nextRise.toFixed(4)].join(','));
}
fs.writeFileSync(path.join(__dirname, 'rise_after_midnight.csv'), rows.join('\n') + '\n');
