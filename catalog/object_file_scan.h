// The one pass over an object file when the catalogue set opens it: where
// each catalogue's records lie, and the records the named lists share.
#pragma once

#include <cstdint>
#include <vector>

#include "catalog/object_tables.h"
#include "catalog/record_file.h"

// A record of the first run of a named-list catalogue (IC, NGC, Messier,
// Caldwell): the records both object files share.
struct SharedObjectRecord {
  int16_t Catalog;
  int32_t Number;
  uint16_t Record;
};

// What the catalogue set learns from an object file when it opens it.
struct ObjectFileLayout {
  // Record range of each code: the last run of its records in the file.
  uint16_t First[kCatalogCodes];
  uint16_t End[kCatalogCodes];
  // The first run of each code, where the named lists find their objects.
  uint16_t SharedFirst[kCatalogCodes];
  uint16_t SharedEnd[kCatalogCodes];
  // In file order, so each catalogue's numbers ascend.
  std::vector<SharedObjectRecord> Shared;
};
// Reads the catalogue codes of every record in one pass; false when the file
// can't be read whole.
[[nodiscard]] bool ScanObjectFile(RecordFile& file, ObjectFileLayout& layout);
// Sets the ranges of CatalogCodeTable from the layout: below 2000 records
// (the small object file) only IC and NGC keep records.
void ApplyObjectFileLayout(const ObjectFileLayout& layout, int32_t recordCount);
