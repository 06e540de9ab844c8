// Validates a catalogue file: header, record size and count, and for the star
// files their records, ordering and index consistency.
#pragma once

#include <string>
#include <vector>

namespace ppc {

struct CheckResult {
  bool ok = false;
  std::string summary;  // one line
  std::vector<std::string> problems;
};

// fileName (without folder) says what the file is; path is where it lies
// (it may be a temporary name). An index file is checked against its star
// file, which must lie in the same folder under its own name.
CheckResult CheckPpcFile(const std::string& path, const std::string& fileName);

}  // namespace ppc
