// Dates near the pole whose Sun either sets without rising or rises without
// setting (the equinoxes' polar sunsets and sunrises): the North Pole
// (89.99 N, 0 E, GMT) on 18 March and 25 September 2027 and Amundsen-Scott
// (89.99 S, 139.27 E, GMT+13) on 23 March 2027. From astronomy-engine (npm):
// the upper limb at the horizon with 34' of refraction, topocentric.
//
// Run once from a scratch folder where `npm install astronomy-engine` was run:
//   NODE_PATH=$PWD/node_modules node /path/to/tests/reference/polar_sun_bars_astronomy_engine.js
// Writes polar_sun_bars.csv beside this script: the site, its place and
// offset (minutes), the local date, then the rise and the set within the
// date in hours from the local midnight ("none" when the date holds none).
'use strict';
const fs = require('fs');
const path = require('path');
const A = require('astronomy-engine');
const kVersion = JSON.parse(fs.readFileSync(path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json'))).version;

const cases = [
  // name, latitude, longitude east, offset (minutes), date
  ['NorthPole', 89.99, 0, 0, [2027, 3, 18]],
  ['NorthPole', 89.99, 0, 0, [2027, 9, 25]],
  ['Amundsen', -89.99, 139.27, 780, [2027, 3, 23]],
];
const rows = ['# astronomy-engine ' + kVersion + ': the Sun on a date with a rise or a set alone, hours of local time',
              'site,lat,lon_east,offset,year,month,day,rise,set'];
for (const [name, lat, lon, offset, date] of cases) {
  const observer = new A.Observer(lat, lon, 0);
  const start = new Date(Date.UTC(date[0], date[1] - 1, date[2]) - offset * 60000);
  const within = (direction) => {
    const e = A.SearchRiseSet('Sun', observer, direction, start, 1);
    const h = e ? (e.date.getTime() - start.getTime()) / 3600000 : null;
    return h !== null && h < 24 ? h.toFixed(4) : 'none';
  };
  rows.push([name, lat.toFixed(4), lon.toFixed(4), offset, ...date, within(+1), within(-1)].join(','));
}
fs.writeFileSync(path.join(__dirname, 'polar_sun_bars.csv'), rows.join('\n') + '\n');
