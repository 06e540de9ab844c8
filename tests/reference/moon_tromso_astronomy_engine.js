// The Moon's rise and set at Tromso (69.6496 N, 18.9560 E, GMT+1) around the
// circumpolar spells of December 2026 and January 2027, from astronomy-engine
// (npm): the upper limb at the horizon with 34' of refraction, topocentric.
//
// Run once from a scratch folder where `npm install astronomy-engine` was run:
//   NODE_PATH=$PWD/node_modules node /path/to/tests/reference/moon_tromso_astronomy_engine.js
// Writes moon_tromso.csv beside this script: the local date, then the rise
// and the set in hours from the local midnight, "none" when the date holds
// none, "up" or "down" when the Moon stays above or below all the date.
'use strict';
const fs = require('fs');
const path = require('path');
const A = require('astronomy-engine');
const kVersion = JSON.parse(fs.readFileSync(path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json'))).version;

const observer = new A.Observer(69.6496, 18.9560, 0);
const kOffsetHours = 1;
const rows = ['# astronomy-engine ' + kVersion + ': the Moon at Tromso, hours of local time (GMT+1)',
              'year,month,day,rise,set'];
for (let t = Date.UTC(2026, 11, 18); t <= Date.UTC(2027, 0, 18); t += 86400000) {
  const d = new Date(t);
  const start = new Date(t - kOffsetHours * 3600000);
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
  rows.push([d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate(), cell(rise), cell(set)].join(','));
}
fs.writeFileSync(path.join(__dirname, 'moon_tromso.csv'), rows.join('\n') + '\n');
