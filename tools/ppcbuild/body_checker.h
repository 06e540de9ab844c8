// Checks of the constellation, comet, satellite, eyepiece and description
// files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ppc {

class RecordReader;

bool IsBodyFileName(const std::string& fileName);
uint32_t BodyFileRecordSize(const std::string& fileName);
// The records of a file whose header and length were checked. The
// constellation file is checked against the default-star file in the same
// folder. detail gets a summary.
void CheckBodyPpc(const std::string& path, const std::string& fileName, RecordReader& file,
                  std::vector<std::string>& problems, std::string& detail);

}  // namespace ppc
