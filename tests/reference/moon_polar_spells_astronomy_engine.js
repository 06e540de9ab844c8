// The Moon's rise and set at Longyearbyen (78.2167 N, 15.6333 E, GMT+1) and
// McMurdo (77.85 S, 166.6667 E, GMT+13) in March 2027, and beside the poles
// (89.99 S 0 E on the station's GMT+13, 89.99 N 0 E on GMT) in February and
// March 2027, around the days a circumpolar spell begins or ends, from
// astronomy-engine (npm): the upper limb at the horizon with 34' of
// refraction, topocentric.
//
// Run once from a scratch folder where `npm install astronomy-engine` was run:
//   NODE_PATH=$PWD/node_modules node /path/to/tests/reference/moon_polar_spells_astronomy_engine.js
// Writes moon_polar_spells.csv beside this script: the site, its place and
// offset, the local date, then the rise and the set in hours from the local
// midnight, "none" when the date holds none, "up" or "down" when the Moon
// stays above or below all the date.
'use strict';
const fs = require('fs');
const path = require('path');
const A = require('astronomy-engine');
const kVersion = JSON.parse(fs.readFileSync(path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json'))).version;

const sites = [
  // name, latitude, longitude east, offset (minutes), first date, days
  ['Longyearbyen', 78 + 13 / 60, 15 + 38 / 60, 60, [2027, 3, 1], 28],
  ['McMurdo', -(77 + 51 / 60), 166 + 40 / 60, 780, [2027, 2, 26], 28],
  ['Amundsen-Scott', -89.99, 0, 780, [2027, 2, 8], 28],
  ['North Pole', 89.99, 0, 0, [2027, 2, 8], 28],
];
const rows = ['# astronomy-engine ' + kVersion + ': the Moon near its circumpolar spells, hours of local time',
              'site,lat,lon_east,offset,year,month,day,rise,set'];
for (const [name, lat, lon, offset, first, days] of sites) {
  const observer = new A.Observer(lat, lon, 0);
  for (let k = 0; k < days; ++k) {
    const t = Date.UTC(first[0], first[1] - 1, first[2] + k);
    const d = new Date(t);
    const start = new Date(t - offset * 60000);
    const hours = (direction) => {
      const e = A.SearchRiseSet(A.Body.Moon, observer, direction, start, 1);
      if (!e) return null;
      const h = (e.date.getTime() - start.getTime()) / 3600000;
      return h < 24 ? h : null;
    };
    const rise = hours(+1), set = hours(-1);
    let state = '';
    if (rise === null && set === null) {
      const noon = new Date(start.getTime() + 12 * 3600000);
      const eq = A.Equator(A.Body.Moon, noon, observer, true, true);
      state = A.Horizon(noon, observer, eq.ra, eq.dec, 'normal').altitude > 0 ? 'up' : 'down';
    }
    const cell = (h) => (h === null ? (state || 'none') : h.toFixed(4));
    rows.push([name, lat.toFixed(6), lon.toFixed(6), offset, d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate(),
               cell(rise), cell(set)].join(','));
  }
}
fs.writeFileSync(path.join(__dirname, 'moon_polar_spells.csv'), rows.join('\n') + '\n');
