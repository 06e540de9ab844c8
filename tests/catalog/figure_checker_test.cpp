// The checker of the figure-line file: sets 0 and 1 only, constellations of
// the table, stars within the default-star file beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/constellation_lines.h"
#include "tests/catalog/star_fixture.h"
#include "tools/ppcbuild/ppc_checker.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace {

// Each case replaces the fixture's figure file with a single record, so the checker's verdict
// depends on that record alone.
TEST(FigureChecker, RecordsOutsideTheSetsTheTableOrTheStarsFail) {
  TempFolder folder;
  ASSERT_EQ(BuildStarFixture(folder.path(), FixtureSources(), FixtureOptions()), "");
  const std::string path = folder.data() + "/" + kConstellationFile;
  // The unmodified file must pass first, or a later failure could come from the fixture.
  ASSERT_TRUE(ppc::CheckPpcFile(path, kConstellationFile).ok);
  // The last two values are zero-based star indexes: with 6 stars, 5 passes while 6 and -1 fail.
  const struct {
    std::vector<int16_t> record;
    bool ok;
  } cases[] = {
      {{0, 60, 0, 5}, true},   {{1, 60, 5, 5}, true},  {{2, 60, 0, 1}, false},
      {{0, 11, 0, 1}, false},  {{0, 89, 0, 1}, false}, {{0, 60, 0, 6}, false},  // 6 stars
      {{0, 60, -1, 1}, false},
  };
  for (const auto& c : cases) {
    ppc::RecordWriter w;
    for (int16_t v : c.record) w.I16(v);
    std::string error;
    // The record size of 8 bytes is four 16-bit values.
    ASSERT_TRUE(ppc::WriteCatalogFile(path, 8, w.bytes(), error));
    EXPECT_EQ(ppc::CheckPpcFile(path, kConstellationFile).ok, c.ok)
        << c.record[0] << " " << c.record[1] << " " << c.record[3];
  }
}

}  // namespace
