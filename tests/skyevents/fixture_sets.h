// The element-set fixtures of tests/skyevents/data/: a name line and two lines.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "skyevents/tle.h"

struct FixtureSet {
  std::string name, line1, line2;
};

inline FixtureSet ReadFixture(const std::string& file) {
  std::ifstream in(std::string(ORV_TEST_DATA) + "/" + file);
  FixtureSet set;
  std::getline(in, set.name);
  std::getline(in, set.line1);
  std::getline(in, set.line2);
  EXPECT_EQ(set.line2.size(), 69u) << file;
  return set;
}

inline TLEElements DecodedFixture(const std::string& file) {
  const FixtureSet set = ReadFixture(file);
  TLEElements el;
  DecodeTLE(set.line1, set.line2, &el);
  return el;
}

// The line with its columns first..last (1-based) replaced by `text`, and
// its checksum digit (column 69) made right again.
inline std::string WithColumns(std::string line, int first, const std::string& text) {
  line.replace(first - 1, text.size(), text);
  if (line.size() >= 69) {
    int sum = 0;
    for (int i = 0; i < 68; ++i) {
      if (line[i] >= '0' && line[i] <= '9') sum += line[i] - '0';
      if (line[i] == '-') sum += 1;
    }
    line[68] = static_cast<char>('0' + sum % 10);
  }
  return line;
}
