// Validates a catalogue file: version, header, record size and count, then
// its records one at a time (star blocks and their ordering, the indexes
// against their star or object file, default and bright stars, objects).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ppc {

struct CheckResult {
  bool ok = false;
  std::string summary;  // one line
  std::vector<std::string> problems;
};

// The order of the city file's texts (Windows-1252) as a reader expects it:
// accents folded onto their letters (é as e, æ as ae, ß as ss), case ignored;
// the bytes decide between texts that fold alike.
std::string CitySortKey(const std::string& cp1252);

// fileName (without folder) says what the file is: a name the checker has no
// check for fails. path is where it lies (it may be a temporary name). An
// index file is checked against its star or object file, which must lie in
// the same folder under its own name.
CheckResult CheckPpcFile(const std::string& path, const std::string& fileName);

// Writes the records as outDir/name under a temporary name, checks the file,
// then renames it into place, so a failed build never leaves a bad file. The
// check's summary line is appended to log.
[[nodiscard]] bool PublishCatalogFile(const std::string& outDir, const std::string& name,
                                      uint32_t recordSize, const std::vector<uint8_t>& records,
                                      std::string& log, std::string& error);

}  // namespace ppc
