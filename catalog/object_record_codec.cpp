/*
 * Converts object records and index entries between structs and little-endian bytes at fixed
 * offsets, which encoder and decoder must keep alike; no length is checked, so callers supply
 * whole records.
 */
#include "catalog/object_record_codec.h"

#include <cmath>
#include <cstring>

#include "catalog/record_file.h"

int16_t AxisPositionAngle(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  // Rounding comes before the wrap: 179.6 becomes 180, then 0, where the other order would return
  // 180.
  double a = std::fmod(std::round(degrees), 180.0);
  // fmod keeps the dividend's sign, so -30 arrives here negative and becomes 150.
  if (a < 0) a += 180.0;
  return static_cast<int16_t>(a);
}

void DecodeObjectRecord(const uint8_t* p, ObjectRecord& out) {
  out.Catalog = ReadU32LE(p);
  out.Number = ReadI32LE(p + 4);
  out.Type = ReadI32LE(p + 8);
  out.Constellation = ReadI32LE(p + 12);
  out.Ra = ReadF32LE(p + 16);
  out.Dec = ReadF32LE(p + 20);
  out.Magnitude = ReadF32LE(p + 24);
  out.Size1 = ReadF32LE(p + 28);
  out.Size2 = ReadF32LE(p + 32);
  out.PositionAngle = ReadI16LE(p + 36);
  out.ClassCode = ReadI16LE(p + 38);
  // Copies all 20 bytes raw, adding no terminator.
  std::memcpy(out.Name, p + 40, sizeof out.Name);
}

void EncodeObjectRecord(const ObjectRecord& r, uint8_t* p) {
  WriteU32LE(p, r.Catalog);
  WriteU32LE(p + 4, uint32_t(r.Number));
  WriteU32LE(p + 8, uint32_t(r.Type));
  WriteU32LE(p + 12, uint32_t(r.Constellation));
  WriteF32LE(p + 16, r.Ra);
  WriteF32LE(p + 20, r.Dec);
  WriteF32LE(p + 24, r.Magnitude);
  WriteF32LE(p + 28, r.Size1);
  WriteF32LE(p + 32, r.Size2);
  WriteU16LE(p + 36, uint16_t(r.PositionAngle));
  WriteU16LE(p + 38, uint16_t(r.ClassCode));
  std::memcpy(p + 40, r.Name, sizeof r.Name);
}

// Number precedes Catalog here, unlike in the object record.
void DecodeObjectIndexEntry(const uint8_t* p, ObjectIndexEntry& out) {
  out.Number = ReadU32LE(p);
  out.Catalog = ReadI16LE(p + 4);
  out.Record = ReadU16LE(p + 6);
  out.Ra = ReadI32LE(p + 8);
  out.Dec = ReadI32LE(p + 12);
  out.Type = ReadI16LE(p + 16);
  out.Magnitude10 = ReadI16LE(p + 18);
}
