// The comet form's fixture orbits, the same elements as
// tests/reference/orbit_rows_pyephem.py, and a comet file holding them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/feature_records.h"
#include "catalog/record_file.h"

struct OrbitFixtureOrbit {
  const char* name;
  int type;
  double q, e, incl, node, peri;
  int year, month;
  double day, h, slope;
};

// Encke is Meeus's example 33.a (q = a (1 - e)); 6 is a minor planet with
// H, G; 7 a 43-character name; 8 a damaged record (q = 0); 9 Hale-Bopp's
// orbit of its 1997 perihelion (C/1995 O1, near-parabolic), for pictures.
inline const OrbitFixtureOrbit kOrbitFixture[] = {
    {"2P/Encke", 13, 2.2091404 * (1.0 - 0.8502196), 0.8502196, 11.94524, 334.75006, 186.23352, 1990, 10, 28.54502,
     9.8, 4.0},
    {"C/2024 P1 (Parabola)", 13, 0.8, 1.0, 40.0, 100.0, 50.0, 2024, 6, 15.25, 8.0, 4.0},
    {"C/2024 H1 (Hyperbola)", 13, 1.2, 1.05, 120.0, 200.0, 300.0, 2024, 3, 10.5, 7.0, 4.0},
    {"C/2024 E1 (Elongated)", 13, 0.6, 0.95, 70.0, 30.0, 150.0, 2024, 8, 1.0, 10.0, 4.0},
    {"C/2024 X1 (Interstellar)", 13, 2.0, 1.2, 10.0, 80.0, 20.0, 2024, 5, 1.0, 11.0, 4.0},
    {"P/2010 A1 (Far away)", 13, 27.0, 0.1, 5.0, 60.0, 90.0, 2010, 1, 1.0, 6.0, 4.0},
    {"1 Ceres", 18, 2.549, 0.0786, 10.587, 80.27, 73.53, 2022, 12, 18.0, 3.34, 0.15},
    {"C/2099 Z9 (Comet with a forty-three-letter)", 13, 1.0, 0.5, 10.0, 10.0, 10.0, 2024, 1, 1.0, 9.0, 4.0},
    {"X/0000 Q0 (Broken)", 13, 0.0, 0.5, 10.0, 10.0, 10.0, 2024, 1, 1.0, 9.0, 4.0},
    {"C/1995 O1 (Hale-Bopp)", 13, 0.914141, 0.995068, 89.4304, 282.4704, 130.5887, 1997, 4, 1.1373, -0.8, 4.0},
};
inline constexpr int kOrbitFixtureCount = sizeof kOrbitFixture / sizeof kOrbitFixture[0];

inline CometRecord OrbitFixtureRecord(const OrbitFixtureOrbit& o) {
  CometRecord c{};
  c.Type = o.type;
  std::snprintf(c.Name, sizeof c.Name, "%s", o.name);
  c.PerihelionDay = static_cast<float>(o.day);
  c.PerihelionDistance = static_cast<float>(o.q);
  c.Eccentricity = static_cast<float>(o.e);
  c.ArgPerihelion = static_cast<float>(o.peri);
  c.AscendingNode = static_cast<float>(o.node);
  c.Inclination = static_cast<float>(o.incl);
  c.AbsoluteMagnitude = static_cast<float>(o.h);
  c.Slope = static_cast<float>(o.slope);
  c.PerihelionYear = static_cast<int16_t>(o.year);
  c.PerihelionMonth = static_cast<int16_t>(o.month);
  return c;
}
inline CometRecord OrbitFixtureRecord(int index) { return OrbitFixtureRecord(kOrbitFixture[index]); }

// A comet file of count orbits: the 16-byte header and the records,
// little-endian as the machine writes them.
inline bool WriteCometFile(const std::string& path, const OrbitFixtureOrbit* orbits, int count) {
  std::vector<CometRecord> records;
  for (int i = 0; i < count; ++i) records.push_back(OrbitFixtureRecord(orbits[i]));
  const std::vector<uint8_t> image = CatalogFileImage(24, sizeof(CometRecord), records.data(), uint32_t(count));
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(image.data(), 1, image.size(), f) == image.size();
  return std::fclose(f) == 0 && ok;
}
inline bool WriteOrbitFixtureFile(const std::string& path) {
  return WriteCometFile(path, kOrbitFixture, kOrbitFixtureCount);
}
