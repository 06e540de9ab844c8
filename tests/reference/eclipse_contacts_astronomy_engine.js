// Local contacts of solar eclipses at sea level, from astronomy-engine (npm):
// its Sun (GeoVector with aberration), Moon (GeoMoon, taken where it was when
// the light left it) and observer (ObserverVector), with the radii of the
// program's convention instead of astronomy-engine's own (Moon 1737.4 km,
// Sun 695700 km): the Moon k = 0.2725076 Earth radii (1738.09 km, the
// conventional radius for the contacts of the partial phase) and the Sun
// 696265 km; a contact is where the topocentric centres are the sum (first
// and last contact) or the difference (second and third) of the apparent
// radii apart.
//
// Run once from a scratch folder where `npm install astronomy-engine` was run:
//   NODE_PATH=$PWD/node_modules node /path/to/tests/reference/eclipse_contacts_astronomy_engine.js
// Writes eclipse_contacts.csv beside this script: UT seconds from 0 h of the
// eclipse's date, with the Delta T of each row (the program's for the date).
'use strict';
const fs = require('fs');
const path = require('path');
const A = require('astronomy-engine');
const kVersion = JSON.parse(fs.readFileSync(path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json'))).version;

const kMoonKm = 0.2725076 * 6378.14;
const kSunKm = 1392530 / 2;

// [eclipse date, Delta T s (the program's for the date), place, latitude,
// longitude east]
const kPlaces = [
  ['2027-08-02', 69.14, 'Luxor', 25.6872, 32.6396],
  ['2027-08-02', 69.14, 'Madrid', 40.4168, -3.7038],
  ['2027-08-02', 69.14, 'Reykjavik', 64.1466, -21.9426],
  ['2026-08-12', 69.10, 'Madrid', 40.4168, -3.7038],
  ['2026-08-12', 69.10, 'Reykjavik', 64.1466, -21.9426],
  ['2026-08-12', 69.10, 'Paris', 48.8566, 2.3522],
  ['2024-04-08', 69.17, 'Dallas', 32.7767, -96.797],
  ['2024-04-08', 69.17, 'New York', 40.7128, -74.006],
  ['2023-10-14', 69.18, 'Albuquerque', 35.0844, -106.6504],
  ['2022-10-25', 69.22, 'London', 51.5072, -0.1276],
  ['2028-07-22', 69.23, 'Sydney', -33.8688, 151.2093],
  ['2030-06-01', 69.56, 'Tromso', 69.6492, 18.9553],
];

const sub = (a, b) => [a.x - b.x, a.y - b.y, a.z - b.z];
const len = (v) => Math.hypot(v[0], v[1], v[2]);

// Separation of the centres less the sum (kind 0) or the difference (kind
// 1) of the radii, radians, seen from the observer at a time.
function gap(time, observer, kind) {
  const o = A.ObserverVector(time, observer, false);
  const sun = sub(A.GeoVector(A.Body.Sun, time, true), o);
  let moon = sub(A.GeoMoon(time), o);
  moon = sub(A.GeoMoon(time.AddDays(-len(moon) / A.C_AUDAY)), o);
  const cos = (sun[0] * moon[0] + sun[1] * moon[1] + sun[2] * moon[2]) / (len(sun) * len(moon));
  const separation = Math.acos(Math.min(1, cos));
  const rs = Math.asin(kSunKm / A.KM_PER_AU / len(sun));
  const rm = Math.asin(kMoonKm / A.KM_PER_AU / len(moon));
  return separation - (kind === 0 ? rs + rm : Math.abs(rm - rs));
}

// The instant between t0 and t1 where the gap changes sign, to 1 ms.
function root(t0, t1, observer, kind) {
  const s0 = Math.sign(gap(t0, observer, kind));
  while ((t1.ut - t0.ut) * 86400 > 0.001) {
    const m = new A.AstroTime((t0.ut + t1.ut) / 2);
    if (Math.sign(gap(m, observer, kind)) === s0) t0 = m; else t1 = m;
  }
  return new A.AstroTime((t0.ut + t1.ut) / 2);
}

const rows = ['# astronomy-engine ' + kVersion +
              ': local solar eclipse contacts at sea level, the program\'s radii (see the script), UT s from 0 h of the date',
              'date,delta_t_s,place,latitude,longitude_east,c1_s,c2_s,peak_s,c3_s,c4_s'];
for (const [date, dt, place, lat, lon] of kPlaces) {
  A.SetDeltaTFunction(() => dt);
  const observer = new A.Observer(lat, lon, 0);
  const e = A.SearchLocalSolarEclipse(new Date(Date.parse(date + 'T00:00:00Z') - 2 * 86400000), observer);
  const day = new A.AstroTime(new Date(Date.parse(date + 'T00:00:00Z')));
  const peak = e.peak.time;
  if (Math.floor(peak.ut - day.ut) !== 0) throw new Error(`${place} ${date}: the peak is on another date`);
  const s = (t) => ((t.ut - day.ut) * 86400).toFixed(2);
  const hour = 1 / 24;
  const c1 = root(peak.AddDays(-4 * hour), peak, observer, 0);
  const c4 = root(peak, peak.AddDays(4 * hour), observer, 0);
  let c2 = '', c3 = '';
  if (gap(peak, observer, 1) < 0) {
    c2 = s(root(peak.AddDays(-0.2 * hour), peak, observer, 1));
    c3 = s(root(peak, peak.AddDays(0.2 * hour), observer, 1));
  }
  rows.push([date, dt.toFixed(2), place, lat, lon, s(c1), c2, s(peak), c3, s(c4)].join(','));
}
fs.writeFileSync(path.join(__dirname, 'eclipse_contacts.csv'), rows.join('\n') + '\n');
