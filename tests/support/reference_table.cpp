/*
 * Loads a CSV table into rows of text cells and turns a cell into a number only when a test asks
 * for it by column name. A missing file, an unknown column or a bad number becomes a gtest failure
 * rather than an exception, so the test goes on. Apart from the tables, WorstError keeps the
 * largest error a test hands it.
 */
#include "tests/support/reference_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// Every comma splits, as there is no quoting.
std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  std::string cell;
  while (std::getline(in, cell, ',')) {
    if (!cell.empty() && cell.back() == '\r') cell.pop_back();
    cells.push_back(cell);
  }
  // getline gives no cell after a final comma: "1,2," yields two, and the third, empty one is
  // added here.
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

}  // namespace

ReferenceTable::ReferenceTable(std::string_view name) : name_(name) {
  const std::string path = name.find('/') == std::string_view::npos
                               ? std::string(ORV_SOURCE_DIR) + "/tests/reference/" + std::string(name)
                               : std::string(name);
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  // Lines starting with '#' are comments. The first other line names the
  // columns, unless it starts with a number: then the last comment does.
  std::string line, lastComment;
  std::vector<std::string> pending;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] == '#') {
      lastComment = line.substr(line.find_first_not_of("# ") == std::string::npos
                                    ? line.size()
                                    : line.find_first_not_of("# "));
      continue;
    }
    const char c = line[0];
    // With "# a,b" followed by "12.5,3" the columns are a and b, and the data line waits in
    // pending so that the loop below reads it as row 0.
    if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
      columns_ = SplitCsv(lastComment);
      pending.push_back(line);
    } else {
      columns_ = SplitCsv(line);
    }
    break;
  }
  int index = 0;
  auto next = [&](std::string& out) {
    if (!pending.empty()) {
      out = pending.back();
      pending.pop_back();
      return true;
    }
    return static_cast<bool>(std::getline(in, out));
  };
  while (next(line)) {
    if (line.empty() || line == "\r" || line[0] == '#') continue;
    Row row;
    row.table_ = this;
    row.index_ = index++;
    row.cells_ = SplitCsv(line);
    rows_.push_back(std::move(row));
  }
  EXPECT_FALSE(rows_.empty()) << path << " has no rows";
  for (Row& row : rows_) row.table_ = this;
}

int ReferenceTable::ColumnIndex(std::string_view column) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i] == column) return static_cast<int>(i);
  return -1;
}

const std::string& ReferenceTable::Row::text(std::string_view column) const {
  static const std::string kEmpty;
  const int i = table_->ColumnIndex(column);
  if (i < 0 || static_cast<size_t>(i) >= cells_.size()) {
    ADD_FAILURE() << table_->name() << ": no column '" << column << "' in row " << index_;
    return kEmpty;
  }
  return cells_[static_cast<size_t>(i)];
}

double ReferenceTable::Row::operator()(std::string_view column) const {
  const std::string& cell = text(column);
  try {
    size_t used = 0;
    const double value = std::stod(cell, &used);
    // stod stops at the first character it cannot use: for "12abc" used is 2 of 5, so the cell is
    // refused.
    if (used == cell.size()) return value;
  } catch (...) {
  }
  ADD_FAILURE() << table_->name() << ": '" << cell << "' in column '" << column << "' of row "
                << index_ << " is not a number";
  return std::nan("");
}

void WorstError::Add(double error, int row) {
  // A NaN fails a plain comparison, so it is tested for by itself; once stored it stays, and row_
  // keeps the first NaN's row. Negative errors change nothing, so a difference needs its sign
  // removed first.
  if (std::isnan(error) || error > worst_) {
    if (!std::isnan(worst_)) {
      worst_ = error;
      row_ = row;
    }
  }
}

void WorstError::Report() const {
  std::printf("[ worst    ] %s: %.3g %s (row %d)\n", what_.c_str(), worst_, unit_.c_str(), row_);
}
