// Galilean satellite phenomena as seen from the Earth, from astronomy-engine
// (npm): the satellites' places (JupiterMoons), Jupiter's and the Earth's
// (HelioVector) and Jupiter's pole (RotationAxis).
//
// Run once from a scratch folder where `npm install astronomy-engine` was run:
//   NODE_PATH=$PWD/node_modules node /path/to/tests/reference/galilean_contacts_astronomy_engine.js
// Writes galilean_contacts.csv beside this script: for each local day (a date
// and a GMT offset in minutes), every transit, shadow transit, eclipse and
// occultation under way at some moment from 00:00 to 24:00 local time, with
// its whole extent, start and end in UT seconds from the local day's 00:00
// (so below 0 or above 86400 when it began the day before or ends the day
// after), and the least distance of the line of sight (transit, occultation)
// or of the Sun's ray (shadow, eclipse) from Jupiter's centre, in equatorial
// radii, as a measure of how grazing the chord is.
//
// Conditions, for the satellite's centre, each body taken where it was when
// the light seen at the Earth at the instant left it (light time iterated per
// body), Jupiter the IAU spheroid (71492 km x 66854 km) about its IAU pole:
//   transit      the line of sight through the satellite meets Jupiter
//                behind the satellite;
//   occultation  it meets Jupiter in front of the satellite;
//   shadow       the Sun's ray through the satellite meets Jupiter beyond it,
//                on the half that faces the Earth (the satellite where it was
//                when that light passed it);
//   eclipse      the Sun's ray to the satellite meets Jupiter (the centre of
//                the penumbra's width), unless the satellite is occulted.
// The Sun's rays are turned by Jupiter's motion (aberration, 9"), which
// moves Callisto's shadow phenomena by some 10 s.
'use strict';
const fs = require('fs');
const path = require('path');
const A = require('astronomy-engine');
const kVersion = JSON.parse(fs.readFileSync(path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json'))).version;

// [place, GMT offset in minutes, local date, Delta T in seconds (the
// program's for the date)]
const kDays = [
  ['Paris', 60, '2027-02-10', 69.11], ['Paris', 60, '2027-02-11', 69.11], ['Paris', 60, '2027-02-15', 69.11],
  ['Paris', 60, '2027-02-16', 69.11], ['Paris', 60, '2027-02-18', 69.11], ['Paris', 60, '2027-02-19', 69.11],
  ['Paris', 60, '2027-02-24', 69.11], ['Paris', 60, '2027-03-05', 69.11], ['Paris', 60, '2027-03-13', 69.11],
  ['Paris', 60, '2027-09-14', 69.14], ['Paris', 60, '2027-09-15', 69.14],
  ['Sydney', 600, '2027-02-15', 69.11], ['Sydney', 600, '2027-02-16', 69.11],
  ['New York', -300, '1989-01-20', 56.38], ['Delhi', 330, '1998-09-02', 63.27], ['Tonga', 780, '2003-02-10', 64.48],
  ['Reykjavik', 0, '2015-07-04', 67.87], ['Santiago', -240, '2021-09-14', 69.31],
  ['St. John\'s', -210, '2033-01-12', 70.37], ['Tromso', 60, '2040-06-18', 74.88], ['UT', 0, '2051-05-05', 87.40],
  ['UT', 0, '2062-08-28', 107.86],
];
const kNames = ['io', 'europa', 'ganymede', 'callisto'];
const kKinds = ['transit', 'shadow', 'eclipse', 'occultation'];
const kEquator = A.JUPITER_EQUATORIAL_RADIUS_KM / A.KM_PER_AU;
const kStretch = A.JUPITER_EQUATORIAL_RADIUS_KM / A.JUPITER_POLAR_RADIUS_KM;

const add = (a, b) => [a[0] + b[0], a[1] + b[1], a[2] + b[2]];
const sub = (a, b) => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
const mul = (a, k) => [a[0] * k, a[1] * k, a[2] * k];
const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const len = (a) => Math.sqrt(dot(a, a));
const vec = (v) => [v.x, v.y, v.z];

// Jupiter's heliocentric place and velocity and the satellites' jovicentric
// places at a time (EQJ, AU and AU a day).
function system(time) {
  const m = A.JupiterMoons(time);
  const j = A.HelioState(A.Body.Jupiter, time);
  return {jupiter: [j.x, j.y, j.z], velocity: [j.vx, j.vy, j.vz], moons: kNames.map((n) => vec(m[n]))};
}

// Where a body (-1 Jupiter, else a satellite) was when the light that
// reaches `earth` at `time` left it: [heliocentric place, the system then].
function emitted(time, earth, body) {
  let lt = 0, s, p;
  for (let k = 0; k < 4; ++k) {
    s = system(time.AddDays(-lt));
    p = body < 0 ? s.jupiter : add(s.jupiter, s.moons[body]);
    lt = len(sub(p, earth)) / A.C_AUDAY;
  }
  return [p, s];
}

// The parameters at which the line p + s d meets the spheroid (centre 0,
// pole n): [] when it misses.
function meets(p, d, n) {
  const squash = (v) => add(v, mul(n, (kStretch - 1) * dot(v, n)));
  const q = squash(p), e = squash(d);
  const a = dot(e, e), b = 2 * dot(q, e), c = dot(q, q) - kEquator * kEquator;
  const disc = b * b - 4 * a * c;
  if (disc <= 0) return [];
  const r = Math.sqrt(disc);
  return [(-b - r) / (2 * a), (-b + r) / (2 * a)];
}

// The least distance of a line from Jupiter's centre, in equatorial radii.
function impact(p, d) {
  const u = mul(d, 1 / len(d));
  return len(sub(p, mul(u, dot(p, u)))) / kEquator;
}

// [holds, impact] for each satellite and kind at a UT time.
function phenomena(time) {
  const earth = vec(A.HelioVector(A.Body.Earth, time));
  const [jup] = emitted(time, earth, -1);
  const pole = vec(A.RotationAxis(A.Body.Jupiter, time).north);
  const out = [];
  for (let i = 0; i < 4; ++i) {
    const [sat, s] = emitted(time, earth, i);
    const p = sub(sat, jup);  // the satellite from Jupiter's centre, as seen
    const los = sub(sat, earth);
    const hits = meets(p, los, pole);
    const transit = hits.length > 0 && hits[0] > 0;
    const occultation = hits.length > 0 && hits[1] < 0;
    // Sunlight through the satellite as it reaches the moving Jupiter.
    const ray = (q) => {
      const h = add(s.jupiter, q);
      return sub(mul(h, 1 / len(h)), mul(s.velocity, 1 / A.C_AUDAY));
    };
    const q = s.moons[i];
    const behind = meets(q, ray(q), pole);
    const eclipse = behind.length > 0 && behind[1] < 0 && !occultation;
    // Its shadow: the satellite where it was when the light that falls on
    // Jupiter passed it.
    const c = system(time.AddDays(-len(sub(s.jupiter, earth)) / A.C_AUDAY - len(q) / A.C_AUDAY)).moons[i];
    const beyond = meets(c, ray(c), pole);
    let shadow = false;
    if (beyond.length > 0 && beyond[0] > 0) {
      const spot = add(c, mul(ray(c), beyond[0]));
      const normal = add(spot, mul(pole, (kStretch * kStretch - 1) * dot(spot, pole)));
      shadow = dot(normal, sub(earth, add(s.jupiter, spot))) > 0;
    }
    const d = [impact(p, los), impact(c, ray(c)), impact(q, ray(q)), impact(p, los)];
    out.push([[transit, shadow, eclipse, occultation], d]);
  }
  return out;
}

// The instant, to 0.1 s, between two UT times where a condition changes.
function contact(t0, t1, i, k) {
  const holds0 = phenomena(t0)[i][0][k];
  for (let n = 0; n < 20; ++n) {
    const m = new A.AstroTime((t0.ut + t1.ut) / 2);
    if (phenomena(m)[i][0][k] === holds0) t0 = m; else t1 = m;
  }
  return new A.AstroTime((t0.ut + t1.ut) / 2);
}

const rows = ['# astronomy-engine ' + kVersion +
              ': Galilean phenomena of local days, UT seconds from the local day\'s 00:00 (see the script)',
              'place,gmt_offset,date,delta_t_s,satellite,kind,start_s,end_s,impact'];
for (const [place, gmt, date, dt] of kDays) {
  A.SetDeltaTFunction(() => dt);
  const midnight = new A.AstroTime(new Date(Date.parse(date + 'T00:00:00Z') - gmt * 60000));
  const step = 1 / 1440;
  const from = -8 * 60, to = 32 * 60;  // minutes around the local day
  const samples = [];
  for (let m = from; m <= to; ++m) samples.push(phenomena(midnight.AddDays(m * step)));
  const found = [];
  for (let i = 0; i < 4; ++i) {
    for (let k = 0; k < 4; ++k) {
      for (let m = 1; m <= to - from; ++m) {
        if (!samples[m][i][0][k] || samples[m - 1][i][0][k]) continue;
        let e = m;
        while (e < to - from && samples[e + 1][i][0][k]) ++e;
        if (m + from > 24 * 60) break;  // begins after the day
        if (e === to - from) throw new Error(`${date} ${kNames[i]} ${kKinds[k]}: runs past the search`);
        let least = 99;
        for (let n = m; n <= e; ++n) least = Math.min(least, samples[n][i][1][k]);
        const t = (n) => midnight.AddDays((n + from) * step);
        const start = (contact(t(m - 1), t(m), i, k).ut - midnight.ut) * 86400;
        const end = (contact(t(e), t(e + 1), i, k).ut - midnight.ut) * 86400;
        if (end >= 0 && start <= 86400) found.push([i, kKinds[k], start, end, least]);
        m = e;
      }
      let h = 0;
      while (h < to - from && samples[h][i][0][k]) ++h;
      if (h + from >= 0) throw new Error(`${date} ${kNames[i]} ${kKinds[k]}: under way at the search's start`);
    }
  }
  found.sort((a, b) => a[2] - b[2]);
  for (const [i, kind, start, end, least] of found)
    rows.push([place, gmt, date, dt.toFixed(2), i, kind, start.toFixed(1), end.toFixed(1), least.toFixed(3)].join(','));
}
fs.writeFileSync(path.join(__dirname, 'galilean_contacts.csv'), rows.join('\n') + '\n');
