// Reads the reference tables that tests/reference/ephemeris_quick_tables.py
// wrote from PyEphem: comma-separated, one header row, no quoting.
#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Loads a whole comma-separated file into memory on construction, then serves cells by row index
// and column name, converting the stored text to numbers on each request.
class QuickTable {
 public:
  // If the file can't be opened or is empty, the table has no rows, so size() is 0 and no error is
  // raised.
  explicit QuickTable(const std::string& name) {
    std::ifstream in(std::string(ORV_TEST_DATA) + "/" + name);
    std::string line;
    if (!std::getline(in, line)) return;
    std::vector<std::string> header = Split(line, ',');
    for (size_t i = 0; i < header.size(); ++i) columns_[header[i]] = i;
    while (std::getline(in, line)) {
      if (!line.empty()) rows_.push_back(Split(line, ','));
    }
  }

  size_t size() const { return rows_.size(); }
  // The row must be below size(); an unknown column, or a row too short to reach it, throws
  // std::out_of_range.
  const std::string& Text(size_t row, const std::string& column) const {
    return rows_[row].at(columns_.at(column));
  }
  // Text that doesn't start with a number reads as 0.
  double Number(size_t row, const std::string& column) const {
    return std::strtod(Text(row, column).c_str(), nullptr);
  }
  int Int(size_t row, const std::string& column) const { return std::atoi(Text(row, column).c_str()); }
  // A ";"-separated list of numbers; empty text gives an empty list.
  std::vector<double> List(size_t row, const std::string& column) const {
    std::vector<double> values;
    for (const std::string& part : Split(Text(row, column), ';')) {
      if (!part.empty()) values.push_back(std::strtod(part.c_str(), nullptr));
    }
    return values;
  }

  static std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) parts.push_back(part);
    // getline yields no field after a final separator, so "a,b," would give two parts; this adds
    // the empty third.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
  }

 private:
  std::map<std::string, size_t> columns_;
  std::vector<std::vector<std::string>> rows_;
};
