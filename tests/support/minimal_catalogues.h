// The two catalogue files that every form opening looks for (one default
// star, three NGC objects), written into a program folder's data/. A form's
// opening reopens all catalogues and stops at the first of these missing,
// before the Moon, Mars and other files. Needs orv_ppcbuild.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_set.h"
#include "catalog/default_stars.h"
#include "catalog/object_files.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "tools/ppcbuild/ppc_writer.h"

inline bool WriteMinimalCatalogues(const std::filesystem::path& programFolder, std::string& error) {
  std::filesystem::create_directories(programFolder / "data");
  if (!ppc::WriteCatalogFile((programFolder / "data" / kDefaultStarFileName).string(), 44,
                             std::vector<uint8_t>(44, 0), error))
    return false;
  std::vector<uint8_t> objects;
  for (int i = 1; i <= 3; ++i) {
    ObjectRecord r{};
    r.Catalog = kCatNgc;
    r.Number = i;
    r.Magnitude = 99;
    uint8_t bytes[60];
    EncodeObjectRecord(r, bytes);
    objects.insert(objects.end(), bytes, bytes + 60);
  }
  return ppc::WriteCatalogFile((programFolder / "data" / kSmallObjectFile).string(), 60, objects, error);
}
