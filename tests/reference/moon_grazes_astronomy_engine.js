// Days on which the Moon grazes its rising limit at high latitudes, 2026 to
// 2028, from astronomy-engine (npm): the topocentric place of its centre
// (no refraction) against the limit of its upper limb at -34' (its
// semi-diameter from its topocentric distance). Near such a turn a dip of a
// few minutes of arc below the limit makes a set and a rise minutes apart,
// and a turn as near above it none.
//
// Run once from a scratch folder where `npm install astronomy-engine` was run:
//   NODE_PATH=$PWD/node_modules node /path/to/tests/reference/moon_grazes_astronomy_engine.js
// Writes moon_grazes.csv beside this script, one row per local date whose
// Moon turns between 1.5' and 8' from the limit (nearer, the crossings hang
// on tenths of a minute of arc; a date with more than one rise or set is
// left out): the site, its place and offset (minutes), the date, the turn's
// distance from the limit (arcminutes, below it negative), the course (cross,
// up, down) and, in hours from the local midnight, the rise and the set within
// the date ("none" when it holds none), each with its tolerance in seconds:
// 30 s and the time the altitude takes to move 0.5' at that crossing (the
// program's Moon and limit stand within about half a minute of arc of these).
'use strict';
const fs = require('fs');
const path = require('path');
const A = require('astronomy-engine');
const kVersion = JSON.parse(fs.readFileSync(path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json'))).version;

const sites = [
  // name, latitude, longitude east, offset (minutes)
  ['McMurdo', -(77 + 51 / 60), 166 + 40 / 60, 780],
  ['Longyearbyen', 78 + 13 / 60, 15 + 38 / 60, 60],
  ['Alert', 82.5018, -62.3481, -300],
  ['Tromso', 69.6492, 18.9553, 60],
];
const kMoonRadiusKm = 1737.4;
const minuteMs = 60000, dayMs = 86400000;

// Degrees above the limit at a moment (ms).
function above(observer, ms) {
  const t = A.MakeTime(new Date(ms));
  const eq = A.Equator('Moon', t, observer, true, true);
  const h = A.Horizon(t, observer, eq.ra, eq.dec, null).altitude;
  const sd = Math.asin(kMoonRadiusKm / (eq.dist * A.KM_PER_AU)) * 180 / Math.PI;
  return h + 34 / 60 + sd;
}

function bisect(observer, lo, hi) {
  const flo = above(observer, lo);
  while (hi - lo > 200) {
    const mid = 0.5 * (lo + hi);
    if ((above(observer, mid) < 0) === (flo < 0)) lo = mid;
    else hi = mid;
  }
  return 0.5 * (lo + hi);
}

// Golden-section search for the turn (a minimum when low) within [lo, hi].
function turnIn(observer, lo, hi, low) {
  const g = (Math.sqrt(5) - 1) / 2;
  const s = low ? 1 : -1;
  let x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
  let f1 = s * above(observer, x1), f2 = s * above(observer, x2);
  while (hi - lo > 1000) {
    if (f1 < f2) {
      hi = x2; x2 = x1; f2 = f1; x1 = hi - g * (hi - lo); f1 = s * above(observer, x1);
    } else {
      lo = x1; x1 = x2; f1 = f2; x2 = lo + g * (hi - lo); f2 = s * above(observer, x2);
    }
  }
  const at = 0.5 * (lo + hi);
  return {at, value: above(observer, at)};
}

// Seconds of tolerance at a crossing: 30 s and the time for 0.5'.
function tolerance(observer, ms) {
  const rate = Math.abs(above(observer, ms + minuteMs) - above(observer, ms - minuteMs)) / 2 * 60;  // ' a minute
  return Math.min(900, 30 + 0.5 / Math.max(rate, 1e-6) * 60);
}

const rows = ['# astronomy-engine ' + kVersion + ': the Moon grazing its limit, hours of local time',
              'site,lat,lon_east,offset,year,month,day,turn_arcmin,course,rise,rise_tol,set,set_tol'];
for (const [name, lat, lon, offset] of sites) {
  const observer = new A.Observer(lat, lon, 0);
  const first = Date.UTC(2026, 0, 1) - offset * 60000, last = Date.UTC(2029, 0, 1) - offset * 60000;
  const step = 10 * minuteMs;
  let a = above(observer, first - step), b = above(observer, first);
  const dates = new Map();
  for (let t = first; t < last; t += step) {
    const c = above(observer, t + step);
    const low = b <= a && b < c, high = b >= a && b > c;
    if ((low || high) && Math.abs(b) < 0.25) {
      const turn = turnIn(observer, t - step, t + step, low);
      const arcmin = turn.value * 60;
      const local = new Date(turn.at + offset * 60000);
      const key = Date.UTC(local.getUTCFullYear(), local.getUTCMonth(), local.getUTCDate());
      if (Math.abs(arcmin) >= 1.5 && Math.abs(arcmin) <= 8) dates.set(key, arcmin);
      else dates.set(key, null);  // a date with a turn too near the limit
    }
    a = b;
    b = c;
  }
  for (const [key, arcmin] of [...dates.entries()].sort((x, y) => x[0] - y[0])) {
    if (arcmin === null) continue;
    const start = key - offset * 60000;
    // The date's crossings, every 5 minutes, each narrowed to 0.2 s.
    const rises = [], sets = [];
    let fPrev = above(observer, start);
    for (let t = start + 5 * minuteMs; t <= start + dayMs; t += 5 * minuteMs) {
      const f = above(observer, t);
      if ((f < 0) !== (fPrev < 0)) (fPrev < 0 ? rises : sets).push(bisect(observer, t - 5 * minuteMs, t));
      fPrev = f;
    }
    if (rises.length > 1 || sets.length > 1) continue;
    const course = rises.length + sets.length > 0 ? 'cross' : above(observer, start) >= 0 ? 'up' : 'down';
    const hours = (list) => (list.length ? ((list[0] - start) / 3600000).toFixed(5) : 'none');
    const tol = (list) => (list.length ? tolerance(observer, list[0]).toFixed(0) : '0');
    const d = new Date(key);
    rows.push([name, lat.toFixed(4), lon.toFixed(4), offset, d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate(),
               arcmin.toFixed(2), course, hours(rises), tol(rises), hours(sets), tol(sets)].join(','));
  }
}
fs.writeFileSync(path.join(__dirname, 'moon_grazes.csv'), rows.join('\n') + '\n');
