// The fuzz input as a file, for readers that take a path: a folder of the
// target's own under /dev/shm or /tmp, removed when the fuzzer exits normally.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/record_file.h"

inline const std::string& FuzzFolder() {
  // A plain array outlives the exit handlers; the string may not. In memory
  // where the system has it: the inputs are written thousands of times a
  // second.
  static char folder[32];
  static const std::string path = [] {
    std::snprintf(folder, sizeof folder, "%s/orv-fuzz-XXXXXX",
                  access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    if (!mkdtemp(folder)) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    });
    return std::string(folder);
  }();
  return path;
}

// Writes the bytes as FuzzFolder()/name (name may hold folders) and returns its path.
inline std::string WriteFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::filesystem::path path = std::filesystem::path(FuzzFolder()) / name;
  std::filesystem::create_directories(path.parent_path());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path.string();
}

// The input as a catalogue file the program opens: the header's count fitted
// to the whole records that follow and the check sum made to match, so that
// the readers past the opening's checks see the bytes. An input shorter than a header, or of a
// record size no catalogue has, stays as it is (the opening refuses it).
inline std::vector<uint8_t> FittedCatalogImage(const uint8_t* data, size_t size) {
  std::vector<uint8_t> image(data, data + size);
  if (size < 16) return image;
  const uint32_t recordSize = uint32_t(data[12]) | (uint32_t(data[13]) << 8) | (uint32_t(data[14]) << 16) |
                              (uint32_t(data[15]) << 24);
  if (recordSize == 0 || recordSize > (1u << 20)) return image;
  const uint32_t count = uint32_t((size - 16) / recordSize);
  image.resize(16 + size_t(count) * recordSize);
  WriteU32LE(image.data() + 8, count);
  CatalogCheck check(image.data());
  check.Add(image.data() + 16, image.size() - 16);
  WriteU32LE(image.data() + 4, check.value());
  return image;
}
