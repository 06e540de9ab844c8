// The observing date reaches the catalogue's selection: lists are built for
// the date the program starts with and for every date set after it.
#include <gtest/gtest.h>

#include <vector>

#include "compute/calendar.h"
#include "records/selection_criteria.h"
#include "tests/app/app_fixture.h"

namespace {

std::vector<int> SelectionDate() {
  return {SelectionCriteria.Year, SelectionCriteria.Month, SelectionCriteria.Day, SelectionCriteria.Hour,
          SelectionCriteria.Minute};
}

TEST_F(AppTest, TheSelectionTakesTheObservingDate) {
  const SelectionCriteriaRecord saved = SelectionCriteria;
  Start({240, 320, 96, {2007, 3, 26, 21, 5, 33}});
  EXPECT_EQ(SelectionDate(), (std::vector<int>{2007, 3, 26, 21, 5}));

  SelectionCriteria.MagnitudeRow = 3;
  SetCurrentDateTime(2008, 12, 31, 23, 59, 30);
  EXPECT_EQ(SelectionDate(), (std::vector<int>{2008, 12, 31, 23, 59}));
  EXPECT_EQ(SelectionCriteria.MagnitudeRow, 3);  // other fields untouched
  Quit();
  SelectionCriteria = saved;
}

}  // namespace
