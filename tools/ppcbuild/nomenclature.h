// The IAU nomenclature that stellarium-data ships (data/nomenclature.dat,
// gzip'd text), one feature a line, tab-separated: body, id,
// _("name","kind"), code, latitude, longitude east 0..360, size km. One
// reader serves the Moon and the Mars feature files.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ppc {

struct NomenclatureFeature {
  std::string name;  // Windows-1252, cut to the reader's nameBytes
  int type;          // the record type of the feature's code
  double lat, lon;   // degrees, north and east positive, lon in (-180, 180]
  double km;
};

// The record type of a descriptor code ("MO" mons ...), -1 for a code the
// file leaves out.
using DescriptorType = int (*)(const std::string& code);

// The features of one body's lines ("Moon", "Mars") in the order of the text:
// lines with a type, a quoted name and finite numbers, the latitude within
// +-90 degrees; names cut to nameBytes bytes.
std::vector<NomenclatureFeature> ReadNomenclature(const std::string& text, const char* body,
                                                  DescriptorType typeOf, size_t nameBytes);

}  // namespace ppc
