// Penumbral and umbral magnitudes of the lunar eclipses of 2025-2030 by
// Danjon's shadow (the rule of NASA's Five Millennium Canon of Lunar
// Eclipses, Espenak and Meeus 2009), from astronomy-engine (npm) with the
// published Delta T.
//
// Run once from a scratch folder where `npm install astronomy-engine` was run:
//   NODE_PATH=$PWD/node_modules node /path/to/tests/reference/lunar_eclipse_magnitudes_astronomy_engine.js
// Writes lunar_eclipse_magnitudes_2025_2030.csv beside this script.
//
// The shadow as in lunar_eclipses_astronomy_engine.js: radii 1.01 pi_m +
// pi_s +- s_s, the Moon's semi-diameter from 0.272488 Earth radii, the
// magnitudes at astronomy-engine's peak.
'use strict';
const fs = require('fs');
const path = require('path');
const A = require('astronomy-engine');
const kVersion = JSON.parse(fs.readFileSync(path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json'))).version;

const kDeltaT = {2025: 69.1377, 2026: 69.1099, 2027: 69.14, 2028: 69.34, 2029: 69.63, 2030: 69.97, 2031: 70.32};

function publishedDeltaT(ut) {
  const y = 2000 + (ut + 0.5) / 365.25;
  if (y < 2025) return kDeltaT[2025];
  if (y >= 2031) return kDeltaT[2031];
  const y0 = Math.floor(y);
  const a = kDeltaT[y0], b = kDeltaT[y0 + 1];
  return a + (b - a) * (y - y0);
}

const kEarthRadiusKm = 6378.137;
const kSunRadiusKm = 696000.0;
const kMoonRatio = 0.272488;

function danjon(ut) {
  const t = A.MakeTime(ut);
  const s = A.GeoVector(A.Body.Sun, t, true);
  const m = A.GeoMoon(t);
  const sl = Math.hypot(s.x, s.y, s.z), ml = Math.hypot(m.x, m.y, m.z);
  const cos = -(s.x * m.x + s.y * m.y + s.z * m.z) / (sl * ml);
  const sep = Math.acos(Math.min(1, Math.max(-1, cos)));
  const pm = Math.asin(kEarthRadiusKm / (ml * A.KM_PER_AU));
  const ps = Math.asin(kEarthRadiusKm / (sl * A.KM_PER_AU));
  const ss = Math.asin(kSunRadiusKm / (sl * A.KM_PER_AU));
  const sm = Math.asin(kMoonRatio * kEarthRadiusKm / (ml * A.KM_PER_AU));
  return {sep, pen: 1.01 * pm + ps + ss, umb: 1.01 * pm + ps - ss, sm};
}

A.SetDeltaTFunction(publishedDeltaT);
const rows = [
  '# astronomy-engine ' + kVersion + ': lunar eclipses of 2025-2030, magnitudes by Danjon\'s shadow at the peak',
  'date,kind,pen_mag,umb_mag',
];
let e = A.SearchLunarEclipse(new Date(Date.UTC(2025, 0, 1)));
while (e.peak.date.getUTCFullYear() <= 2030) {
  const g = danjon(e.peak.ut);
  const penMag = (g.pen + g.sm - g.sep) / (2 * g.sm);
  const umbMag = (g.umb + g.sm - g.sep) / (2 * g.sm);
  const date = e.peak.date.toISOString().slice(0, 10);
  rows.push([date, e.kind, penMag.toFixed(4), umbMag.toFixed(4)].join(','));
  e = A.NextLunarEclipse(e.peak);
}
fs.writeFileSync(path.join(__dirname, 'lunar_eclipse_magnitudes_2025_2030.csv'), rows.join('\n') + '\n');
