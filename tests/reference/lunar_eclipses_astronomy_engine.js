// Lunar eclipses of 2026-2030 with their contacts, from astronomy-engine (npm),
// with the published Delta T.
//
// Run once from a scratch folder where `npm install astronomy-engine` was run:
//   NODE_PATH=$PWD/node_modules node /path/to/tests/reference/lunar_eclipses_astronomy_engine.js
// Writes lunar_eclipses_2026_2030.csv beside this script.
//
// Each row has two sets of contacts, UT seconds from 0 h of the row's date:
// - ae_*: astronomy-engine's own (SearchLunarEclipse / NextLunarEclipse: peak
//   less and plus sd_penum, sd_partial, sd_total). Its shadow is cast by an
//   Earth of 6371 km + 88 km of atmosphere (6459 km, 1.3 % over the
//   equatorial radius), a little wider than Danjon's.
// - danjon_*: the instants where the Moon's limb meets the edge of the shadow
//   by Danjon's rule (the rule of the Five Millennium Canon of Lunar Eclipses,
//   Espenak and Meeus 2009): radii 1.01 pi_m + pi_s +- s_s (pi_m, pi_s the
//   Moon's and the Sun's equatorial horizontal parallaxes from 6378.137 km,
//   s_s the Sun's semi-diameter from 696000 km), the Moon's semi-diameter
//   from 0.272488 Earth radii; the Moon from GeoMoon, the shadow's axis
//   opposite the apparent Sun (GeoVector with aberration); bisection to
//   0.01 s. Magnitudes at astronomy-engine's peak by the same rule.
// Empty cells: a phase that does not occur.
//
// Delta T (TT - UT1) on 1 January, seconds, interpolated linearly: 2026 the
// IERS Rapid Service / Prediction Center's determination (deltat.data),
// 2027-2031 that centre's long-term predictions (deltat.preds), as in
// eclipses_astronomy_engine.js.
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

// Instant between tIn (margin < 0) and tOut (margin > 0) where it is 0; UT days.
function bisect(tIn, tOut, margin) {
  while (Math.abs(tOut - tIn) > 1e-7) {
    const mid = (tIn + tOut) / 2;
    if (margin(mid) < 0) tIn = mid; else tOut = mid;
  }
  return (tIn + tOut) / 2;
}

A.SetDeltaTFunction(publishedDeltaT);
const rows = [
  '# astronomy-engine ' + kVersion + ': lunar eclipses of 2026-2030, UT seconds from 0 h of the date; ' +
      'ae_ its own contacts (peak -+ semi-durations), danjon_ the contacts by Danjon\'s shadow ' +
      '(see lunar_eclipses_astronomy_engine.js)',
  'date,kind,peak_s,delta_t_s,pen_mag,umb_mag,ae_p1,ae_u1,ae_u2,ae_u3,ae_u4,ae_p4,' +
      'danjon_p1,danjon_u1,danjon_u2,danjon_u3,danjon_u4,danjon_p4',
];
let e = A.SearchLunarEclipse(new Date(Date.UTC(2026, 0, 1)));
while (e.peak.date.getUTCFullYear() <= 2030) {
  const peak = e.peak.ut;
  const d = e.peak.date;
  const day0 = Date.UTC(d.getUTCFullYear(), d.getUTCMonth(), d.getUTCDate());
  const day0Ut = (day0 - Date.UTC(2000, 0, 1, 12)) / 86400000;
  const sec = (ut) => ((ut - day0Ut) * 86400).toFixed(1);
  const g = danjon(peak);
  const penMag = (g.pen + g.sm - g.sep) / (2 * g.sm);
  const umbMag = (g.umb + g.sm - g.sep) / (2 * g.sm);
  const ae = [];
  for (const sd of [e.sd_penum, e.sd_partial, e.sd_total]) {
    ae.push(sd > 0 ? [peak - sd / 1440, peak + sd / 1440] : null);
  }
  const dj = [];
  const edges = [(x) => x.pen + x.sm, (x) => x.umb + x.sm, (x) => x.umb - x.sm];
  for (const edge of edges) {
    if (!(g.sep < edge(g))) {
      dj.push(null);
      continue;
    }
    const margin = (ut) => {
      const x = danjon(ut);
      return x.sep - edge(x);
    };
    dj.push([bisect(peak, peak - 0.3, margin), bisect(peak, peak + 0.3, margin)]);
  }
  const order = (c) => [c[0] && c[0][0], c[1] && c[1][0], c[2] && c[2][0], c[2] && c[2][1], c[1] && c[1][1],
                        c[0] && c[0][1]].map((v) => (v ? sec(v) : ''));
  const date = d.toISOString().slice(0, 10);
  rows.push([date, e.kind, sec(peak), publishedDeltaT(peak).toFixed(2), penMag.toFixed(4), umbMag.toFixed(4),
             ...order(ae), ...order(dj)].join(','));
  e = A.NextLunarEclipse(e.peak);
}
fs.writeFileSync(path.join(__dirname, 'lunar_eclipses_2026_2030.csv'), rows.join('\n') + '\n');
