// The planet assistant's planet events at sites on either side of the date
// line and in half-hour zones, from astronomy-engine (npm): for each site the
// span the Events view searches from its local date, the close pairs of two
// planets (least geocentric separation, with aberration), the conjunctions of
// Mercury and Venus with the Sun at their inferior conjunctions, and the
// inferior conjunctions and oppositions (the planet's heliocentric ecliptic
// longitude equal to the Earth's, SearchRelativeLongitude).
//
// Run once from a scratch folder where `npm install astronomy-engine` was run:
//   NODE_PATH=$PWD/node_modules node /path/to/tests/reference/planet_event_instants_astronomy_engine.js
// Writes planet_event_instants.csv beside this script, one row per event:
// the site, its offset (minutes), the span's first local date and its days;
// the event's type (1 opposition or inferior conjunction, 2 pair), body1 and
// body2 (the program's numbers: 0 the Sun, 2 Mercury .. 9 Pluto); the
// separation (degrees, pairs); the instant in UT and in the site's local
// time; tol_minutes, the tolerance of the instant: 10 minutes and the time
// the pair's offset (or the longitude difference) takes to move 3' at its
// rate then (the program's outer planets are good to an arcminute or two,
// and a slow pair's least separation is flat for days); near_midnight 1 when
// the local time lies within that tolerance of a midnight (the date may then
// read either way).
// Only pairs that come within 1.5 degrees are listed (the view takes a pair
// that comes within 2 degrees at a daily sample, so one near 2 degrees may or
// may not be listed), and a pair's Sun conjunction only within 2.7 degrees
// (the view keeps one under 3); a pair that meets twice within 12 days is
// left out (the view lists it once).
'use strict';
const fs = require('fs');
const path = require('path');
const A = require('astronomy-engine');
const kVersion = JSON.parse(fs.readFileSync(path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json'))).version;

const kBodies = {2: 'Mercury', 3: 'Venus', 4: 'Mars', 5: 'Jupiter', 6: 'Saturn', 7: 'Uranus', 8: 'Neptune', 9: 'Pluto'};
const sites = [
  // name, offset (minutes), first local date, days
  ['Sydney', 600, [2100, 11, 1], 30],
  ['Kiritimati', 840, [2026, 10, 1], 90],
  ['Pago Pago', -660, [2026, 10, 1], 90],
  ['Greenwich', 0, [2026, 1, 1], 370],
  ['Kolkata', 330, [2027, 1, 1], 180],
  ['St Johns', -210, [2025, 6, 1], 90],
];

const dayMs = 86400000;
const direction = (body, t) => A.GeoVector(body, A.MakeTime(t), true);
const separation = (b1, b2, t) => A.AngleBetween(direction(b1, t), direction(b2, t));

// Heliocentric longitude of the planet less the Earth's, degrees (-180, 180].
function relativeLongitude(body, ms) {
  const t = A.MakeTime(new Date(ms));
  const p = A.Ecliptic(A.HelioVector(body, t)).elon, e = A.Ecliptic(A.HelioVector('Earth', t)).elon;
  let d = p - e;
  while (d > 180) d -= 360;
  while (d <= -180) d += 360;
  return d;
}

// Least separation near t (Date) by golden-section search over +-1 day.
function leastNear(b1, b2, t) {
  let lo = t.getTime() - dayMs, hi = t.getTime() + dayMs;
  const g = (Math.sqrt(5) - 1) / 2;
  let x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
  let f1 = separation(b1, b2, new Date(x1)), f2 = separation(b1, b2, new Date(x2));
  while (hi - lo > 1000) {
    if (f1 < f2) {
      hi = x2; x2 = x1; f2 = f1; x1 = hi - g * (hi - lo); f1 = separation(b1, b2, new Date(x1));
    } else {
      lo = x1; x1 = x2; f1 = f2; x2 = lo + g * (hi - lo); f2 = separation(b1, b2, new Date(x2));
    }
  }
  const when = new Date(0.5 * (lo + hi));
  const sep = separation(b1, b2, when);
  // The offset's speed (arcminutes an hour) from the separation 6 h on.
  const later = separation(b1, b2, new Date(when.getTime() + dayMs / 4));
  const rate = 60 * Math.sqrt(Math.max(0, later * later - sep * sep)) / 6;
  return {when, sep, rate};
}

// Local minima of a pair's separation within [from, to), sampled every 6 h.
function pairMinima(b1, b2, from, to) {
  const step = dayMs / 4;
  const out = [];
  let a = separation(b1, b2, new Date(from - step)), b = separation(b1, b2, new Date(from));
  for (let t = from; t < to; t += step) {
    const c = separation(b1, b2, new Date(t + step));
    if (b <= a && b < c && b < 3) out.push(leastNear(b1, b2, new Date(t)));
    a = b;
    b = c;
  }
  return out;
}

const two = (n) => String(n).padStart(2, '0');
const stamp = (d) => `${d.getUTCFullYear()}-${two(d.getUTCMonth() + 1)}-${two(d.getUTCDate())} ` +
                     `${two(d.getUTCHours())}:${two(d.getUTCMinutes())}`;

const rows = ['# astronomy-engine ' + kVersion + ': planet events by site, UT and local',
              'site,offset,year,month,day,days,type,body1,body2,separation,ut,local,tol_minutes,near_midnight'];
for (const [name, offset, first, days] of sites) {
  const start = Date.UTC(first[0], first[1] - 1, first[2]) - offset * 60000;
  const end = start + days * dayMs;
  const events = [];
  // Inferior conjunctions and oppositions, with the Sun conjunctions of
  // Mercury and Venus.
  for (const code of Object.keys(kBodies).map(Number)) {
    const body = kBodies[code];
    let t = A.MakeTime(new Date(start - 40 * dayMs));
    for (;;) {
      const e = A.SearchRelativeLongitude(body, 0, t);
      if (e.date.getTime() >= end) break;
      if (e.date.getTime() >= start) {
        const ms = e.date.getTime();
        const rate = 60 * Math.abs(relativeLongitude(body, ms + 3600000) - relativeLongitude(body, ms - 3600000)) / 2;
        events.push({type: 1, body1: code, body2: 0, sep: '', when: e.date, rate});
        if (code <= 3) {
          const m = leastNear(body, 'Sun', e.date);
          if (m.sep < 2.7)
            events.push({type: 2, body1: code, body2: 0, sep: m.sep.toFixed(4), when: m.when, rate: m.rate});
        }
      }
      t = A.MakeTime(new Date(e.date.getTime() + 20 * dayMs));
    }
  }
  // Pairs of planets.
  const codes = Object.keys(kBodies).map(Number);
  for (let i = 0; i < codes.length; ++i) {
    for (let j = i + 1; j < codes.length; ++j) {
      const minima = pairMinima(kBodies[codes[i]], kBodies[codes[j]], start, end);
      for (const m of minima) {
        const twice = minima.some((o) => o !== m && Math.abs(o.when - m.when) < 12 * dayMs);
        if (m.sep < 1.5 && !twice)
          events.push({type: 2, body1: codes[i], body2: codes[j], sep: m.sep.toFixed(4), when: m.when, rate: m.rate});
      }
    }
  }
  events.sort((a, b) => a.when - b.when);
  for (const e of events) {
    const local = new Date(e.when.getTime() + offset * 60000);
    const minutes = local.getUTCHours() * 60 + local.getUTCMinutes() + local.getUTCSeconds() / 60;
    const tol = 10 + 3 / e.rate * 60;
    const nearMidnight = minutes < tol || minutes > 1440 - tol ? 1 : 0;
    rows.push([name, offset, ...first, days, e.type, e.body1, e.body2, e.sep, stamp(e.when), stamp(local),
               tol.toFixed(0), nearMidnight].join(','));
  }
}
fs.writeFileSync(path.join(__dirname, 'planet_event_instants.csv'), rows.join('\n') + '\n');
