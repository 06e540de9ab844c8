// Checks of the object files and the object index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ppc {

bool IsObjectFileName(const std::string& fileName);
// records holds count records of size bytes. An index file is checked
// against the small object file in the same folder. detail gets a summary.
void CheckObjectPpc(const std::string& path, const std::string& fileName, uint32_t version,
                    uint32_t count, uint32_t size, const std::vector<uint8_t>& records,
                    std::vector<std::string>& problems, std::string& detail);

}  // namespace ppc
