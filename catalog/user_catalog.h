// The user catalogue: a text file of "usercatalogs/" holding one user-object
// line per object (the lines the list export writes), named by the settings'
// UserCatalogName and read whole at its first use after the catalogue set
// was opened.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalog/object_record_codec.h"

inline constexpr int32_t kUserCatalogMaxObjects = 65535;

struct UserCatalogText {
  std::vector<ObjectRecord> objects;
  int badLines = 0;
  int firstBadLine = 0;  // 1-based; 0 when every line was read
};
// Parses the lines of a catalogue text; empty lines are skipped, lines that
// do not parse are counted, objects beyond the maximum are dropped.
UserCatalogText ParseUserCatalogText(const std::string& text);

// The objects of the current user catalogue (read at the first call; a
// missing file gives none, silently).
const std::vector<ObjectRecord>& UserCatalogObjects();
// Forgets the objects read, so that the next use reads the file again.
void ForgetUserCatalog();
