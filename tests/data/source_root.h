// Where scripts/build-data.sh unpacked the Debian packages that the data
// tests compare the built files with.
#pragma once

#include <cstdlib>
#include <string>

inline std::string SourceRoot() {
  const char* cache = std::getenv("ORV_CACHE");
  const char* home = std::getenv("HOME");
  std::string root = cache ? cache : std::string(home ? home : "") + "/.cache/orvinelle";
  return root + "/src";
}
