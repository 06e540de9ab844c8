/*
 * Pins the behaviour of the growable integer array and of the seven-entry form history. The array
 * cases call free functions on a local IntArray, where slots holds the whole capacity and count
 * says how many slots are in use. The history is global, so its fixture resets it around each test
 * and reads it out from the bottom, with the top form at the end.
 */
#include "shell/form_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

IntArray Make(int capacity, std::vector<int32_t> used) {
  IntArray a;
  // Assigning zeros sets the capacity without touching count, so the appends below fill these
  // slots from index 0.
  a.slots.assign(static_cast<size_t>(capacity), 0);
  for (int32_t v : used) IntArrayAppend(a, v);
  return a;
}

TEST(IntArray, GrowsToTwiceThePlusOne) {
  IntArray a = Make(10, {});
  for (int i = 0; i < 10; ++i) IntArrayAppend(a, 100 + i);
  EXPECT_EQ(a.capacity(), 10);
  IntArrayAppend(a, 110);  // the eleventh
  EXPECT_EQ(a.capacity(), 21);
  EXPECT_EQ(a.count, 11);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(a.slots[static_cast<size_t>(i)], 100 + i);
  // Asking for an index past the end counts as using it: the array grows and count becomes 40 + 1,
  // whereas a negative index yields null.
  ASSERT_NE(IntArrayAt(a, 40), nullptr);  // 21 -> 43 in one step
  EXPECT_EQ(a.capacity(), 43);
  EXPECT_EQ(a.count, 41);
  EXPECT_EQ(IntArrayAt(a, -1), nullptr);
}

TEST(IntArray, RemoveMovesTheLastSlotIntoTheGap) {
  struct Case {
    std::vector<int32_t> before;
    int32_t remove;
    std::vector<int32_t> after;
  };
  const Case cases[] = {
      {{7}, 7, {}},
      {{1, 2, 3, 4}, 2, {1, 4, 3}},
      {{1, 2, 2}, 2, {1, 2}},
      {{1, 2, 3}, 9, {1, 2, 3}},
      {{1, 2, 3}, 3, {1, 2}},
  };
  for (const Case& c : cases) {
    IntArray a = Make(10, c.before);
    IntArrayRemove(a, c.remove);
    // slots keeps its full capacity after a removal, so the comparison stops at count.
    EXPECT_EQ(std::vector<int32_t>(a.slots.begin(), a.slots.begin() + a.count), c.after) << c.remove;
  }
}

class History : public ::testing::Test {
 protected:
  void SetUp() override { ResetFormHistory(); }
  void TearDown() override { ResetFormHistory(); }
  static std::vector<uint32_t> Entries() { return {FormHistory.begin(), FormHistory.end()}; }
};

TEST_F(History, PushKeepsEntryZeroAndMovesFormsAlreadyThereToTheTop) {
  for (uint32_t id : {1400u, 1430u, 1450u}) PushFormHistory(id);
  EXPECT_EQ(Entries(), (std::vector<uint32_t>{1950, 1950, 1950, 1950, 1400, 1430, 1450}));
  EXPECT_EQ(GetPreviousFormId(), 1430u);
  PushFormHistory(1400);  // already there: it moves to the top, once
  EXPECT_EQ(Entries(), (std::vector<uint32_t>{1950, 1950, 1950, 1950, 1430, 1450, 1400}));
  PushFormHistory(1400);  // on top already (reopened in place): nothing changes
  EXPECT_EQ(Entries(), (std::vector<uint32_t>{1950, 1950, 1950, 1950, 1430, 1450, 1400}));
  for (uint32_t id : {1, 2, 3, 4}) PushFormHistory(id);
  // An eighth distinct form drops entry 1, never entry 0.
  EXPECT_EQ(Entries(), (std::vector<uint32_t>{1950, 1450, 1400, 1, 2, 3, 4}));
  PushFormHistory(5);
  EXPECT_EQ(Entries(), (std::vector<uint32_t>{1950, 1400, 1, 2, 3, 4, 5}));
  PushFormHistory(1950);
  EXPECT_EQ(Entries(), std::vector<uint32_t>(7, 1950));
}

TEST_F(History, PopShiftsRightAndRefillsWithTheMainMenu) {
  for (uint32_t id : {10u, 20u, 30u}) PushFormHistory(id);
  PopFormHistory();
  EXPECT_EQ(Entries(), (std::vector<uint32_t>{1950, 1950, 1950, 1950, 1950, 10, 20}));
}

}  // namespace
