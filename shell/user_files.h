// The user's folder (settings, lists, logs) and whole-file writing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The folder ends in '/'; empty until the start-up sets it.
void SetUserFolder(std::string folder);
const std::string& UserFolder();

// Writes data to a temporary file beside path and renames it over path once
// it is on disk, so a failed write leaves the previous file as it was.
bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& data);
