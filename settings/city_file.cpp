/*
 * Decodes the fixed-layout records of the city list's file and hands them on as display texts or
 * as the current site. ReadCityRecord does the decoding on a slot the caller keeps open, while
 * ReadLocationRecord and CityFileCount open and close a slot of their own on each call. Longitude
 * changes sign on reading and again for display, so what lies between works west positive.
 */
#include "settings/city_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "catalog/catalog_files.h"
#include "catalog/record_file.h"
#include "compute/angle_format.h"
#include "records/preferences.h"
#include "services/location_site.h"

namespace {

// Copies a text field of n bytes, terminated whatever the file holds.
void FieldText(char* out, size_t outSize, const uint8_t* field, size_t n) {
  // A field filled to its last byte has no terminator, so n bounds the length, and the precision
  // keeps snprintf from reading on into the next field.
  const size_t length = strnlen(reinterpret_cast<const char*>(field), n);
  std::snprintf(out, outSize, "%.*s", static_cast<int>(length), reinterpret_cast<const char*>(field));
}

void AngleWithLetter(char* out, size_t outSize, double value, bool positive, const char* plus, const char* minus) {
  char angle[32];
  // The letter carries the sign: -33.5 is formatted as 33.5 and gets the minus letter.
  DMSToStr(angle, std::fabs(value), sizeof angle);
  std::snprintf(out, outSize, "%s%s", angle, positive ? plus : minus);
}

}  // namespace

int ReadCityRecord(CatalogSlot& slot, int n, LocationRecord* record) {
  uint8_t raw[kCityRecordBytes];
  if (n < 0 || n >= CatalogRecordCount(slot, 1) || !ReadCatalogRecord(slot, n, raw, sizeof raw)) return 0;
  FieldText(record->Region, sizeof record->Region, raw, 24);
  FieldText(record->City, sizeof record->City, raw + 24, 24);
  record->Latitude = ReadF32LE(raw + 48);
  record->Longitude = -ReadF32LE(raw + 52);
  // The low half is taken as signed: 0xFED4 gives -300, five hours behind UT.
  record->GmtOffset = static_cast<int16_t>(ReadI32LE(raw + 56) & 0xFFFF);
  // A place off the globe (or not a number) belongs to a damaged record.
  return std::fabs(record->Latitude) <= 90 && std::fabs(record->Longitude) <= 180;
}

bool CityFileWhole(CatalogSlot& slot) {
  RecordFile* file = slot.File.get();
  if (!file || file->RecordSize < kCityRecordBytes) return false;
  file->Position = -1;  // the stream is moved here
  if (std::fseek(file->Stream.get(), 0, SEEK_END) != 0) return false;
  const long size = std::ftell(file->Stream.get());
  // A longer file passes; only one too short for the count in its header is refused.
  return size >= kCatalogHeaderSize + long(RecordFileCount(file)) * long(file->RecordSize);
}

int ReadLocationRecord(int n, LocationRecord* record) {
  if (!record || n < 0) return 0;
  CatalogSlot slot;
  if (!OpenCatalogFile(slot, kDataFolder, kCityFileName)) return 0;
  const int read = ReadCityRecord(slot, n, record);
  CloseCatalogFile(slot);
  return read;
}

int CityFileCount() {
  CatalogSlot slot;
  if (!OpenCatalogFile(slot, kDataFolder, kCityFileName)) return 0;
  const int count = CatalogRecordCount(slot, 1);
  CloseCatalogFile(slot);
  return count;
}

void CityLatitudeText(char* out, size_t outSize, const LocationRecord& r) {
  AngleWithLetter(out, outSize, r.Latitude, r.Latitude >= 0, " N", " S");
}

void CityLongitudeText(char* out, size_t outSize, const LocationRecord& r) {
  // Longitude 0 becomes -0 here, which still compares >= 0 and so reads E.
  const float east = -r.Longitude;
  AngleWithLetter(out, outSize, east, east >= 0, " E", " W");
}

void LoadCityIntoSite(const LocationRecord& r) {
  std::snprintf(ObserverSite.Name, sizeof ObserverSite.Name, "%.11s", r.City);
  // With DayLight set, a stored offset of 60 goes in as 120 minutes.
  SetObserverLocation(r.Longitude, r.Latitude, r.GmtOffset + (ObserverSite.DayLight ? 60 : 0));
  ObserverSite.Elevation = 0;
}
