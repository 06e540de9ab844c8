#include "tools/ppcbuild/ppc_checker.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "tools/ppcbuild/deepsky_checker.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace fs = std::filesystem;

namespace ppc {

namespace {

uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int16_t I16(const uint8_t* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }
float F32(const uint8_t* p) {
  uint32_t bits = U32(p);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

struct Catalog {
  uint32_t version = 0, count = 0, size = 0;
  std::vector<uint8_t> data;  // the records
  const uint8_t* record(size_t i) const { return data.data() + i * size; }
};

[[nodiscard]] bool Load(const std::string& path, Catalog& c, std::vector<std::string>& problems) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problems.push_back("cannot read " + path);
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 16) {
    problems.push_back("shorter than its 16-byte header");
    return false;
  }
  c.version = U32(bytes.data());
  c.count = U32(bytes.data() + 8);
  c.size = U32(bytes.data() + 12);
  if (c.count > 65535) problems.push_back("more than 65535 records");
  if (c.size == 0) problems.push_back("record size 0");
  if (!problems.empty()) return false;
  if (bytes.size() != 16 + uint64_t(c.count) * c.size) {
    problems.push_back("length " + std::to_string(bytes.size()) + " is not 16 + " +
                       std::to_string(c.count) + " x " + std::to_string(c.size));
    return false;
  }
  c.data.assign(bytes.begin() + 16, bytes.end());
  return true;
}

void Problem(std::vector<std::string>& problems, const char* format, long a, long b = 0) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b);
  if (problems.size() < 20) problems.push_back(text);
}

bool Ends(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Every star of a star file: number -> block.
struct StarFileContents {
  int perBlock = 0;
  long stars = 0;
  std::map<uint32_t, uint32_t> blockOf;
};

void CheckStarFile(const Catalog& c, StarFileContents& out, std::vector<std::string>& problems) {
  const int perBlock = c.count > 25000 ? 80 : 42;
  out.perBlock = perBlock;
  if (c.size != uint32_t(12 * perBlock)) {
    Problem(problems, "record size %ld, expected %ld for this count", long(c.size), 12L * perBlock);
    return;
  }
  long previous = -324001;
  bool padding = false;
  for (uint32_t b = 0; b < c.count; ++b) {
    for (int i = 0; i < perBlock; ++i) {
      const uint8_t* e = c.record(b) + 12 * i;
      const uint32_t number = U32(e);
      const int8_t* p = reinterpret_cast<const int8_t*>(e + 4);
      if (number == 0) {
        if (b + 1 != c.count) Problem(problems, "empty entry in block %ld slot %ld", b, i);
        padding = true;
        continue;
      }
      if (padding) Problem(problems, "star after the padding in block %ld", b);
      ++out.stars;
      if (!out.blockOf.emplace(number, b).second)
        Problem(problems, "star %ld appears twice (block %ld)", long(number), b);
      if (p[0] < 0 || p[0] > 23 || p[1] < 0 || p[1] > 59 || p[2] < 0 || p[2] > 59)
        Problem(problems, "bad right ascension of star %ld", long(number));
      const int sign = (p[3] < 0 || p[4] < 0 || p[5] < 0) ? -1 : 1;
      if (p[3] * sign < 0 || p[4] * sign < 0 || p[5] * sign < 0 || p[4] * sign > 59 ||
          p[5] * sign > 59 || p[3] * sign > 90)
        Problem(problems, "bad declination of star %ld", long(number));
      const long dec = p[3] * 3600L + p[4] * 60L + p[5];
      if (dec > 324000 || dec < -324000)
        Problem(problems, "declination of star %ld beyond a pole", long(number));
      if (dec < previous) Problem(problems, "star %ld out of declination order", long(number));
      previous = dec;
    }
  }
}

void CheckIndex(const Catalog& c, const StarFileContents& stars,
                std::vector<std::string>& problems) {
  if (c.size != 84) {
    Problem(problems, "record size %ld, expected 84", long(c.size));
    return;
  }
  for (uint32_t r = 0; r < c.count; ++r) {
    for (int s = 0; s < 42; ++s) {
      const uint32_t number = r * 42 + uint32_t(s);
      const int16_t block = I16(c.record(r) + 2 * s);
      auto found = stars.blockOf.find(number);
      if (found == stars.blockOf.end()) {
        if (block != 0) Problem(problems, "index gives a block for missing star %ld", number);
      } else if (uint32_t(block) != found->second) {
        Problem(problems, "index gives block %ld for star %ld", block, long(number));
      }
    }
  }
  const uint64_t covered = uint64_t(c.count) * 42;
  if (!stars.blockOf.empty() && stars.blockOf.rbegin()->first >= covered)
    Problem(problems, "index ends before star %ld", long(stars.blockOf.rbegin()->first));
}

void CheckDefaultStars(const Catalog& c, std::vector<std::string>& problems) {
  if (c.size != 44) {
    Problem(problems, "record size %ld, expected 44", long(c.size));
    return;
  }
  if (c.count > 1646) Problem(problems, "%ld default stars, at most 1646 are read", c.count);
  int previous = 0;
  for (uint32_t i = 0; i < c.count; ++i) {
    const uint8_t* r = c.record(i);
    const int hr = I16(r), constellation = I16(r + 2);
    const float ra = F32(r + 4), dec = F32(r + 8);
    const uint8_t letter = r[17];
    if (hr <= previous) Problem(problems, "HR %ld not in ascending order", hr);
    previous = hr;
    if (constellation < 0 || constellation > 88 || constellation == 11)
      Problem(problems, "bad constellation of HR %ld", hr);
    if (!(ra >= 0.0f && ra < 24.0f) || !(dec >= -90.0f && dec <= 90.0f))
      Problem(problems, "bad position of HR %ld", hr);
    if (letter != 0 && (letter < 0x61 || letter > 0x79 || letter == 0x72))
      Problem(problems, "bad Bayer letter of HR %ld", hr);
    if (int8_t(r[16]) < 0) Problem(problems, "bad Flamsteed number of HR %ld", hr);
  }
}

void CheckBrightStars(const Catalog& c, std::vector<std::string>& problems) {
  if (c.size != 20) {
    Problem(problems, "record size %ld, expected 20", long(c.size));
    return;
  }
  if (c.count % 2 != 0) Problem(problems, "odd record count %ld", c.count);
  for (uint32_t i = 0; i < c.count / 2; ++i) {
    const uint8_t* r = c.record(i);
    if (std::memchr(r, 0, 18) == nullptr || r[0] == 0)
      Problem(problems, "name of record %ld is empty or not terminated", i);
    const int index = I16(r + 18);
    if (index < 0 || index > 1645) Problem(problems, "record %ld: bad star index %ld", i, index);
  }
}

}  // namespace

CheckResult CheckPpcFile(const std::string& path, const std::string& fileName) {
  CheckResult result;
  Catalog c;
  if (!Load(path, c, result.problems)) {
    result.summary = fileName + ": unreadable";
    return result;
  }
  std::string detail;
  const bool isIndex = Ends(fileName, "_idx.ppc");
  const bool isStarFile = !isIndex && (fileName == "orvinelle_hr.ppc" ||
                                       fileName.rfind("orvinelle_hip_", 0) == 0 ||
                                       fileName.rfind("orvinelle_tycho_", 0) == 0);
  if (IsObjectFileName(fileName)) {
    CheckObjectPpc(path, fileName, c.version, c.count, c.size, c.data, result.problems, detail);
  } else if (fileName == "orvinelle_default_stars.ppc") {
    CheckDefaultStars(c, result.problems);
  } else if (fileName == "orvinelle_brightstar.ppc") {
    CheckBrightStars(c, result.problems);
    detail = ", " + std::to_string(c.count / 2) + " names";
  } else if (isStarFile) {
    StarFileContents stars;
    CheckStarFile(c, stars, result.problems);
    detail = ", " + std::to_string(stars.perBlock) + " stars per block, " +
             std::to_string(stars.stars) + " stars, star count " +
             std::to_string(long(c.count) * stars.perBlock);
  } else if (isIndex && fileName != "orvinelle_tycho_idx.ppc" &&
             fileName != "orvinelle_obj_1k_idx.ppc") {
    const std::string mainName = fileName.substr(0, fileName.size() - 8) + ".ppc";
    const std::string mainPath = (fs::path(path).parent_path() / mainName).string();
    Catalog mainFile;
    StarFileContents stars;
    if (!Load(mainPath, mainFile, result.problems))
      result.problems.push_back("its star file " + mainName + " can't be read");
    else
      CheckStarFile(mainFile, stars, result.problems);
    if (result.problems.empty()) CheckIndex(c, stars, result.problems);
    detail = ", covers numbers below " + std::to_string(long(c.count) * 42);
  }
  result.ok = result.problems.empty();
  result.summary = fileName + ": " + (result.ok ? "ok" : "FAILED") + ", version " +
                   std::to_string(c.version & 0xFFFF) + ", " + std::to_string(c.count) +
                   " records of " + std::to_string(c.size) + " bytes" + detail;
  return result;
}

bool PublishCatalogFile(const std::string& outDir, const std::string& name, uint32_t recordSize,
                        const std::vector<uint8_t>& records, std::string& log, std::string& error) {
  const std::string path = outDir + "/" + name;
  const std::string temp = path + ".tmp";
  if (!WriteCatalogFile(temp, recordSize, records, error)) {
    fs::remove(temp);
    return false;
  }
  CheckResult check = CheckPpcFile(temp, name);
  if (!check.ok) {
    fs::remove(temp);
    error = name + ": " + (check.problems.empty() ? "check failed" : check.problems.front());
    return false;
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    error = "cannot rename " + temp + ": " + ec.message();
    fs::remove(temp);
    return false;
  }
  log += check.summary + "\n";
  return true;
}

}  // namespace ppc
