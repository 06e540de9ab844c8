// The feature index, its type runs and filtered rows, and the terminator
// list's sorts, on a small feature file.
#include "assistants/moon_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assistants/jupiter_moons.h"
#include "assistants/moon_map.h"
#include "shell/draw_target.h"
#include "tests/moon/moon_fixture.h"

namespace {

// Name order, as the feature file keeps its first half.
const std::vector<FixtureFeature> kStateFeatures = {
    {"Archimedes", 2, 29.7, -4.0, 81.0},          // 0
    {"Catena Davy", 6, -11.0, -6.0, 50.0},        // 1
    {"Copernicus", 2, 9.62, -20.08, 96.07},       // 2
    {"Eratosthenes", 2, 14.47, -11.32, 58.77},    // 3
    {"Lacus Mortis", 11, 45.0, 27.2, 151.0},      // 4
    {"Mare Crisium", 12, 16.18, 59.1, 555.92},    // 5
    {"Mare Imbrium", 12, 34.72, -14.91, 1145.53}, // 6
    {"Mons Piton", 1, 40.72, -0.92, 25.0},        // 7
    {"Plato", 2, 51.62, -9.38, 100.68},           // 8
    {"Stadius", 2, 10.48, -13.85, 68.9},          // 9
    {"Tycho", 2, -43.31, -11.36, 85.29},          // 10
    {"Wargentin", 2, -49.55, -60.25, 84.0},       // 11
};

// The tests share one global MoonAssistantState, so each one starts from a freshly constructed
// record, and the record found before it is put back afterwards. Values that one test leaves in
// the state therefore can't reach the next.
class MoonState : public MoonFileFixture {
 protected:
  void SetUp() override {
    MoonFileFixture::SetUp();
    saved_ = MoonAssistantState;
    MoonAssistantState = MoonAssistantStateRecord{};
  }
  void TearDown() override {
    // The buffers are freed while the global still points at the test's own; restoring saved_
    // first would lose those pointers. Both calls must also cope with nothing to free, as after
    // StartValues.
    FreeMoonFeatureIndex();
    FreeTerminatorList();
    MoonAssistantState = saved_;
    MoonFileFixture::TearDown();
  }
  // Reads one index entry per fixture feature, so it needs a non-null index built from the whole
  // of kStateFeatures.
  static std::vector<int> Records() {
    std::vector<int> r;
    for (size_t i = 0; i < kStateFeatures.size(); ++i) r.push_back(MoonAssistantState.index[i].record);
    return r;
  }
  MoonAssistantStateRecord saved_;
};

TEST_F(MoonState, StartValues) {
  const MoonAssistantStateRecord s;
  EXPECT_EQ(s.year, -1);
  EXPECT_EQ(s.view, kMoonViewCalendar);
  EXPECT_EQ(s.index, nullptr);
  EXPECT_EQ(s.terminatorList, nullptr);
  EXPECT_EQ(s.terminatorRow, -1);
  EXPECT_EQ(s.tapColumn, -1);
  EXPECT_EQ(s.tapRow, -1);
  EXPECT_EQ(s.cellWidth, 23);
  EXPECT_EQ(s.cellHeight, 22);
  const std::string labels[] = {"Mn", "Cr", "Ca", "Oc", "Lc", "Ma"};
  const int codes[] = {1, 2, 6, 10, 11, 12};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(FeatureTypeAbbrev(codes[i]), labels[i]);
  // An unknown code gives an empty string, not null, which EXPECT_STREQ would tell apart.
  EXPECT_STREQ(FeatureTypeAbbrev(13), "");
  EXPECT_STREQ(FeatureTypeAbbrev(-1), "");
}

TEST_F(MoonState, SortingByTypeAndBackRestoresTheBuildOrder) {
  WriteFeatures(kStateFeatures);
  BuildMoonFeatureIndex();
  ASSERT_NE(MoonAssistantState.index, nullptr);
  const std::vector<int> built = Records();
  EXPECT_EQ(built, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(MoonAssistantState.index[2].x, FixtureMapX(9.62, -20.08));
  // Mode 1 reorders the index in place: record 7, the only type 1, comes first, then the seven of
  // type 2, and the two of type 12 come last.
  SortMoonFeatureIndex(1);
  // Types ascending, record numbers ascending within a type.
  EXPECT_EQ(Records(), (std::vector<int>{7, 0, 2, 3, 8, 9, 10, 11, 1, 4, 5, 6}));
  SortMoonFeatureIndex(0);
  EXPECT_EQ(Records(), built);
}

TEST_F(MoonState, TypeRunsAndFilteredRows) {
  WriteFeatures(kStateFeatures);
  int32_t count = 99;
  // Without an index the result is 0 and the count keeps its 99, unlike a type missing from a
  // built index, which gives -1 and a count of 0.
  EXPECT_EQ(FindFeatureTypeRun(kMoonTypeCrater, &count), 0);  // no index yet
  EXPECT_EQ(count, 99);
  BuildMoonFeatureIndex();
  // A type's entries lie next to each other only after the sort by type, and a run is just a first
  // position and a count.
  SortMoonFeatureIndex(1);
  struct Case {
    int type;
    int32_t first, count;
  };
  const Case cases[] = {
      {kMoonTypeMons, 0, 1}, {kMoonTypeCrater, 1, 7}, {kMoonTypeCatena, 8, 1},
      {kMoonTypeLacus, 9, 1}, {kMoonTypeMare, 10, 2}, {kMoonTypeOceanus, -1, 0},
  };
  for (const Case& c : cases) {
    // Reset for each case, so that a count left by the previous one can't pass for a result.
    count = 99;
    EXPECT_EQ(FindFeatureTypeRun(c.type, &count), c.first) << c.type;
    EXPECT_EQ(count, c.count) << c.type;
  }

  // Rows count from runStart: the Mare run starts at 10, so row 1 is index entry 11, which holds
  // record 6, Mare Imbrium.
  MoonAssistantState.runStart = FindFeatureTypeRun(kMoonTypeMare, &MoonAssistantState.runCount);
  MoonFeatureRecord r{};
  ASSERT_EQ(GetFilteredFeature(1, &r), 1);
  EXPECT_STREQ(r.Name, "Mare Imbrium");
  EXPECT_FLOAT_EQ(r.Latitude, -34.72f);  // stored south positive
  // The run has two rows, 0 and 1, so 2 is the first past its end. A refused row must leave the
  // caller's record as it was.
  for (int32_t row : {-1, 2, 100}) {
    MoonFeatureRecord untouched{};
    untouched.Type = 77;
    EXPECT_EQ(GetFilteredFeature(row, &untouched), 0) << row;
    EXPECT_EQ(untouched.Type, 77) << row;
  }
}

TEST_F(MoonState, NoFileBuildsNoIndex) {
  BuildMoonFeatureIndex();
  EXPECT_EQ(MoonAssistantState.index, nullptr);
  MoonFeatureRecord r{};
  // With a run count of 3, row 0 is within range, so the refusal has to come from the missing
  // index.
  MoonAssistantState.runCount = 3;
  EXPECT_EQ(GetFilteredFeature(0, &r), 0);
}

TEST_F(MoonState, TerminatorSorts) {
  std::vector<FixtureFeature> f = kStateFeatures;
  f[9].diameterKm = 96.5;   // Stadius within 1 km of Copernicus (96.07)
  f[3].latNorth = 9.58;     // Eratosthenes within 0.1 degree of Copernicus
  WriteFeatures(f);
  AllocTerminatorList(100);
  ASSERT_NE(MoonAssistantState.terminatorList, nullptr);
  // Record 9 stands before 2, and 3 before 2, so the tied pairs begin in the wrong order and the
  // sort has to turn them round.
  const uint32_t picked[] = {10, 9, 3, 2, 8, 5};
  std::copy(std::begin(picked), std::end(picked), MoonAssistantState.terminatorList->records);
  // The list has room for 100 records, but only the first six are rows to sort.
  MoonAssistantState.terminatorCount = 6;
  MoonAssistantState.terminatorRow = 4;
  struct Case {
    int mode;
    std::vector<uint32_t> expected;
  };
  // Each case sorts what the previous one left, so no result may depend on the starting order.
  // Mode 1 is plain record number. In mode 2 record 9, at 10.48, is 0.86 degrees from record 2 and
  // so does not tie with it.
  const Case cases[] = {
      // Size, largest first; 96.5 and 96.07 km tie and go by record number.
      {0, {5, 8, 2, 9, 10, 3}},
      {1, {2, 3, 5, 8, 9, 10}},
      // Stored latitude ascending = north first; 9.62 and 9.58 tie.
      {2, {8, 5, 9, 2, 3, 10}},
  };
  for (const Case& c : cases) {
    SortTerminatorList(c.mode);
    const uint32_t* got = MoonAssistantState.terminatorList->records;
    EXPECT_EQ(std::vector<uint32_t>(got, got + 6), c.expected) << c.mode;
    EXPECT_EQ(got[6], 0u);  // beyond the rows: untouched zeros
  }
  // Sorting moves the records but leaves the selected row number alone, so row 4 may now hold
  // another record.
  EXPECT_EQ(MoonAssistantState.terminatorRow, 4);
  FreeTerminatorList();
  EXPECT_EQ(MoonAssistantState.terminatorList, nullptr);
  SortTerminatorList(0);  // no list: nothing
}

// At exit the index, the terminator list and the map's picture go.
TEST_F(MoonState, ExitFreesTheAssistantsBuffers) {
  WriteFeatures(kStateFeatures);
  BuildMoonFeatureIndex();
  AllocTerminatorList(100);
  MoonMapState.surface = CreateOffscreenDIB(16, 16, 16, 0);
  // Both states point at the same surface here, so both pointers have to be null after the
  // release, or one would be left pointing at a freed picture.
  MoonAssistantState.shadedPicture = MoonMapState.surface;
  FreeMoonViewBuffers();
  EXPECT_EQ(MoonAssistantState.index, nullptr);
  EXPECT_EQ(MoonAssistantState.terminatorList, nullptr);
  EXPECT_EQ(MoonMapState.surface, nullptr);
  EXPECT_EQ(MoonAssistantState.shadedPicture, nullptr);
}

}  // namespace
