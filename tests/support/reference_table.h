// Reference tables for the tests: CSV files under tests/reference/ (or a path)
// whose first line that is not a '#' comment names the columns (or, when
// that line is already data, the last comment does), read by column name, and a worst-error
// tally that names the row it came from.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class ReferenceTable {
 public:
  // Reads `name` from tests/reference/ unless it holds a '/'. A missing or
  // empty file fails the calling test.
  explicit ReferenceTable(std::string_view name);

  class Row {
   public:
    // The cell of `column` as a number; an unknown column or a cell that is
    // not a number fails the test and gives NaN.
    double operator()(std::string_view column) const;
    // The cell as it stands.
    const std::string& text(std::string_view column) const;
    int index() const { return index_; }

   private:
    friend class ReferenceTable;
    const ReferenceTable* table_ = nullptr;
    int index_ = 0;
    std::vector<std::string> cells_;
  };

  const std::vector<Row>& rows() const { return rows_; }
  auto begin() const { return rows_.begin(); }
  auto end() const { return rows_.end(); }
  size_t size() const { return rows_.size(); }
  bool HasColumn(std::string_view column) const { return ColumnIndex(column) >= 0; }
  const std::string& name() const { return name_; }

 private:
  int ColumnIndex(std::string_view column) const;
  std::string name_;
  std::vector<std::string> columns_;
  std::vector<Row> rows_;
};

// The largest error seen, and where: Add(error, row) for each comparison,
// then Report() prints "[ worst    ] what: value unit (row N)".
class WorstError {
 public:
  WorstError(std::string what, std::string unit) : what_(std::move(what)), unit_(std::move(unit)) {}
  void Add(double error, int row = -1);
  double value() const { return worst_; }
  int row() const { return row_; }
  void Report() const;

 private:
  std::string what_, unit_;
  double worst_ = 0.0;
  int row_ = -1;
};
