/*
 * Turns the fixed-size records of four catalogue files into structs and derives a comet's orbit
 * from its record. A read goes from a slot's open file through ReadRecord to the decoder of its
 * type. The struct sizes equal the file layouts, so sizeof serves as the smallest record size that
 * Usable accepts. Failures are reported through TellUnusable, except in PeekCometRecord and the
 * counts, which stay silent.
 */
#include "catalog/feature_records.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "catalog/catalog_files.h"
#include "compute/calendar.h"
#include "platform/core/info.h"

namespace {

// Copies the whole field, then overwrites its last byte, so a 20-byte name keeps at most 19
// characters. n must be at least 1.
void Text(char* dest, const uint8_t* src, size_t n) {
  std::memcpy(dest, src, n);
  dest[n - 1] = '\0';
}

// The open file of the slot when its records hold the layout.
RecordFile* Usable(CatalogSlot& slot, uint32_t size) {
  // Longer records pass too, since the decoders read only the bytes of the layout.
  RecordFile* f = slot.File.get();
  return f && f->RecordSize >= size ? f : nullptr;
}

int32_t CountOf(CatalogSlot& slot, uint32_t size) {
  RecordFile* f = Usable(slot, size);
  return f ? int32_t(RecordFileCount(f)) : 0;
}

// Record index of the slot's file into dest: 0 after notOpen when the file is
// missing, 0 without a message outside the range, 0 after failed when the
// record can't be read.
// Each message names the file and the reason, once per file and reason
// until the files are opened again: a form that asks at every paint would
// otherwise raise a box at every paint.
void TellUnusable(CatalogSlot& slot, uint32_t size, int32_t index, const char* notOpen, const char* failed) {
  if (!slot.File) {
    TellSlotFault(slot, notOpen);
    return;
  }
  // Records smaller than the layout: as good as no file.
  TellRecordFault(slot, index, size, slot.File->RecordSize < size ? notOpen : failed);
}

// Reads and decodes one record; dest is written only on success. The order of the tests decides
// what is reported: a file that isn't open is told even for an index out of range, while an open
// file turns such an index away silently.
template <typename Record>
int ReadSlotRecord(CatalogSlot& slot, int32_t index, bool inRange, void (*decode)(const uint8_t*, Record*),
                   Record* dest, const char* notOpen, const char* failed) {
  RecordFile* f = Usable(slot, sizeof(Record));
  if (!f && !slot.File) {
    TellUnusable(slot, sizeof(Record), index, notOpen, failed);
    return 0;
  }
  if (!inRange) return 0;
  // Records shorter than the layout leave f null, so they take the same path as a failed read and
  // TellUnusable chooses the message.
  const uint8_t* r = f ? ReadRecord(*f, index) : nullptr;
  if (!r) {
    TellUnusable(slot, sizeof(Record), index, notOpen, failed);
    return 0;
  }
  decode(r, dest);
  return 1;
}

}  // namespace

void DecodeCometRecord(const uint8_t* b, CometRecord* out) {
  std::memset(out, 0, sizeof *out);
  out->Type = ReadI32LE(b);
  Text(out->Name, b + 4, sizeof out->Name);
  out->PerihelionDay = ReadF32LE(b + 48);
  out->Unused52 = ReadU32LE(b + 52);
  // Walks the eight Work floats as one array, which relies on their being declared side by side in
  // file order. The last step, i = 7, reads bytes 84 to 87, just before PerihelionDistance at 88.
  float* work = &out->WorkPerihelionJD;
  for (int i = 0; i < 8; ++i) work[i] = ReadF32LE(b + 56 + 4 * i);
  out->PerihelionDistance = ReadF32LE(b + 88);
  out->Unused92 = ReadU32LE(b + 92);
  out->Eccentricity = ReadF32LE(b + 96);
  out->ArgPerihelion = ReadF32LE(b + 100);
  out->AscendingNode = ReadF32LE(b + 104);
  out->Inclination = ReadF32LE(b + 108);
  out->AbsoluteMagnitude = ReadF32LE(b + 112);
  out->Slope = ReadF32LE(b + 116);
  std::memcpy(out->Unused120, b + 120, 2);
  out->PerihelionYear = ReadI16LE(b + 122);
  out->PerihelionMonth = ReadI16LE(b + 124);
  std::memcpy(out->Unused126, b + 126, 2);
}

void DecodeSatelliteRecord(const uint8_t* b, SatelliteRecord* out) {
  Text(out->Name, b, sizeof out->Name);
  Text(out->Line1, b + 71, sizeof out->Line1);
  Text(out->Line2, b + 142, sizeof out->Line2);
}

void DecodeMoonFeatureRecord(const uint8_t* b, MoonFeatureRecord* out) {
  out->Type = ReadI16LE(b);
  out->X = ReadI16LE(b + 2);
  out->Y = ReadI16LE(b + 4);
  out->Radius = ReadI16LE(b + 6);
  out->Latitude = ReadF32LE(b + 8);
  out->Longitude = ReadF32LE(b + 12);
  out->DiameterKm = ReadF32LE(b + 16);
  Text(out->Name, b + 20, sizeof out->Name);
}

void DecodeMarsFeatureRecord(const uint8_t* b, MarsFeatureRecord* out) {
  Text(out->Name, b, sizeof out->Name);
  out->Type = ReadI16LE(b + 20);
  out->X = ReadI16LE(b + 22);
  out->Y = ReadI16LE(b + 24);
  out->DiameterKm = ReadI16LE(b + 26);
  out->Latitude = ReadF32LE(b + 28);
  out->Longitude = ReadF32LE(b + 32);
}

int32_t CometCount() { return CountOf(CometSlot, sizeof(CometRecord)); }

int PeekCometRecord(int32_t index, CometRecord* dest) {
  RecordFile* f = Usable(CometSlot, sizeof(CometRecord));
  const uint8_t* r = f ? ReadRecord(*f, index) : nullptr;
  if (!r) return 0;
  DecodeCometRecord(r, dest);
  return 1;
}

int GetCometRecord(int32_t index, CometRecord* dest) {
  // The quiet read comes first, so the message with the index is built only after a failure.
  if (PeekCometRecord(index, dest)) return 1;
  char text[64];
  std::snprintf(text, sizeof text, "Could not retrieve comet record! %d", int(index));
  TellUnusable(CometSlot, sizeof(CometRecord), index, "Comet database isn't open!", text);
  return 0;
}

int32_t SatelliteCount() { return CountOf(SatelliteSlot, sizeof(SatelliteRecord)); }

int GetSatelliteRecord(int32_t index, SatelliteRecord* dest) {
  return ReadSlotRecord(SatelliteSlot, index, true, DecodeSatelliteRecord, dest, "Satellite database isn't open!",
                        "Could not retrieve satellite record!");
}

int32_t MoonFeatureCount() {
  const int32_t records = CountOf(MoonSlot, sizeof(MoonFeatureRecord));
  return records <= 1000 ? records / 2 : 0;
}

int GetMoonFeatureRecord(int32_t index, MoonFeatureRecord* dest) {
  // The limit is a fixed number and not MoonFeatureCount, so indexes in the second, sorted half of
  // the file pass as well.
  return ReadSlotRecord(MoonSlot, index, index >= 0 && index <= 1794, DecodeMoonFeatureRecord, dest,
                        "Moon Database isn't open!", "Could not retrieve moon record!");
}

int32_t MarsFeatureCount() { return CountOf(MarsSlot, sizeof(MarsFeatureRecord)); }

int GetMarsFeatureRecord(int32_t index, MarsFeatureRecord* dest) {
  return ReadSlotRecord(MarsSlot, index, index >= 0 && index < MarsFeatureCount(), DecodeMarsFeatureRecord, dest,
                        "Mars Database isn't open!", "Could not retrieve mars record!");
}

// Finds the first record of the type, then counts on while the type holds. For types 1, 1, 2, 2,
// 2, 3 and type 2 asked, first is 2, count is 3 and 2 is returned.
int32_t FindMarsFeatureGroup(int32_t type, int32_t* first, int32_t* count) {
  *first = 0;
  *count = MarsFeatureCount();
  const int32_t total = *count;
  if (total < 1) return -1;
  MarsFeatureRecord r;
  int32_t i = 0;
  while (i < total && !(GetMarsFeatureRecord(i, &r) && r.Type == type)) ++i;
  if (i >= total) return -1;
  *first = i;
  *count = 0;
  // An unreadable record is passed over by the search above, but here it ends the run.
  while (i < total && GetMarsFeatureRecord(i, &r) && r.Type == type) {
    ++*count;
    ++i;
  }
  return *first;
}

int CometOrbitElements(CometRecord* c, OrbitElements* orbit) {
  const float elements[] = {c->PerihelionDay, c->PerihelionDistance, c->Eccentricity,
                            c->ArgPerihelion, c->AscendingNode,      c->Inclination};
  for (float e : elements)
    if (!std::isfinite(e)) return 0;
  // Written as !(q > 0) so that zero and negative distances both fail. All checks come before the
  // first write, so a 0 result leaves the record's working fields as they were too.
  if (!(c->PerihelionDistance > 0.0f) || c->Eccentricity < 0.0f || c->PerihelionMonth < 1 ||
      c->PerihelionMonth > 12)
    return 0;
  OrbitElements o;
  // The Julian date of the month's first day plus the days since: day 15.25 adds 14.25, which
  // keeps the fraction of the day.
  o.PerihelionJD =
      DateToJD(c->PerihelionYear, c->PerihelionMonth, 1) + (double(c->PerihelionDay) - 1.0);
  // Above 1 it makes the semi-major axis below negative: a perihelion distance of 1 gives 2 at
  // eccentricity 0.5 and -2 at 1.5.
  o.Eccentricity = c->Eccentricity;
  // A parabola has no semi-major axis; the solvers don't read it.
  o.SemiMajorAxis =
      c->Eccentricity != 1.0f ? c->PerihelionDistance / (1.0f - c->Eccentricity) : 0.0f;
  o.PerihelionDistance = c->PerihelionDistance;
  o.ArgPerihelion = c->ArgPerihelion;
  o.AscendingNode = c->AscendingNode;
  o.Inclination = c->Inclination;
  o.Equinox = 2000.0f;
  // Near 2450000 a float steps by a quarter of a day, so this copy can be an eighth of a day off.
  c->WorkPerihelionJD = static_cast<float>(o.PerihelionJD);  // the record's float
  c->WorkEccentricity = o.Eccentricity;
  c->WorkSemiMajorAxis = o.SemiMajorAxis;
  c->WorkPerihelionDistance = o.PerihelionDistance;
  c->WorkArgPerihelion = o.ArgPerihelion;
  c->WorkAscendingNode = o.AscendingNode;
  c->WorkInclination = o.Inclination;
  c->WorkEquinox = o.Equinox;
  *orbit = o;
  return 1;
}
