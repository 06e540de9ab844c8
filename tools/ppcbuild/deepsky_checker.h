// Checks of the object files and the object index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ppc {

class RecordReader;

bool IsObjectFileName(const std::string& fileName);
// The record size of an object file or the object index.
uint32_t ObjectFileRecordSize(const std::string& fileName);
// The records of a file whose header and length were checked (its version
// too). An index file is checked against the small object file in the same
// folder. detail gets a summary.
void CheckObjectPpc(const std::string& path, const std::string& fileName, RecordReader& file,
                    std::vector<std::string>& problems, std::string& detail);

}  // namespace ppc
