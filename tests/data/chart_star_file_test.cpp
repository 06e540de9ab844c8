// The chart's star-file layer over small star files written for each case
// (the other catalogues are the built ones, linked into a temporary program
// folder): the star buffer's limit and the northernmost block, a polar view
// reading every RA, and the HIP / TYC label of a picked file star by the
// size of the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "catalog/star_files.h"
#include "skyview/chart_colours.h"
#include "skyview/chart_time.h"
#include "skyview/star_field.h"
#include "skyview/star_buffers.h"
#include "skyview/star_field_pick.h"
#include "skyview/star_layers.h"
#include "platform/color.h"
#include "platform/harness.h"
#include "records/preferences.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"
#include "tools/chartshot/chartshot.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFixtureStarsPerBlock = 42;  // files of up to 25000 blocks
constexpr char kFixtureFile[] = "orvinelle_hip_16k.ppc";  // "Card Catalog" row 1

struct FixtureStar {
  uint32_t number;
  double raHours, decDeg;
  double magnitude;
};

// One 12-byte entry: number, RA h m s, Dec d m s (each part signed), mag x 16, B-V x 10.
void AppendStar(std::vector<uint8_t>& out, const FixtureStar& s) {
  uint8_t e[12] = {};
  for (int i = 0; i < 4; ++i) e[i] = static_cast<uint8_t>(s.number >> (8 * i));
  const int raSec = static_cast<int>(std::lround(s.raHours * 3600));
  e[4] = static_cast<uint8_t>(raSec / 3600);
  e[5] = static_cast<uint8_t>(raSec / 60 % 60);
  e[6] = static_cast<uint8_t>(raSec % 60);
  const int sign = s.decDeg < 0 ? -1 : 1;
  const int decSec = static_cast<int>(std::lround(std::fabs(s.decDeg) * 3600));
  e[7] = static_cast<uint8_t>(static_cast<int8_t>(sign * (decSec / 3600)));
  e[8] = static_cast<uint8_t>(static_cast<int8_t>(sign * (decSec / 60 % 60)));
  e[9] = static_cast<uint8_t>(static_cast<int8_t>(sign * (decSec % 60)));
  e[10] = static_cast<uint8_t>(s.magnitude * 16);
  e[11] = 5;
  out.insert(out.end(), e, e + 12);
}

class ChartStarFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path built = fs::path(ORV_BUILD_DIR) / "data";
    ASSERT_TRUE(fs::is_regular_file(built / "orvinelle_default_stars.ppc"))
        << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
    std::string pattern = (fs::temp_directory_path() / "orv-chart-stars-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::create_directories(folder_ / "data");
    for (const auto& f : fs::directory_iterator(built))
      if (f.path().filename() != kFixtureFile) fs::create_symlink(f.path(), folder_ / "data" / f.path().filename());
  }
  void TearDown() override {
    DeleteOffscreen(surface_);
    surface_ = nullptr;
    harness_.reset();
    Preferences = {};
    ResetChartState();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  // Stars sorted by declination, in full blocks (the last one padded with
  // copies of the last star).
  void WriteStars(std::vector<FixtureStar> stars) {
    ASSERT_FALSE(stars.empty());
    while (stars.size() % kFixtureStarsPerBlock != 0) stars.push_back(stars.back());
    std::vector<uint8_t> bytes;
    bytes.reserve(stars.size() * 12);
    for (const FixtureStar& s : stars) AppendStar(bytes, s);
    std::string error;
    ASSERT_TRUE(ppc::WriteCatalogFile((folder_ / "data" / kFixtureFile).string(), kFixtureStarsPerBlock * 12, bytes,
                                      error))
        << error;
  }
  void Draw(ChartShotOptions o) {
    DeleteOffscreen(surface_);
    surface_ = nullptr;
    harness_.reset();
    harness_ = std::make_unique<plat::Harness>(
        plat::HarnessOptions{o.width, o.height, o.dpi, plat::DateTime{o.year, o.month, o.day, o.hour, o.minute, 0}});
    o.folder = folder_.string();
    o.starFile = 1;
    std::string error;
    surface_ = DrawChartShot(o, &error);
    ASSERT_NE(surface_, nullptr) << error;
  }
  std::vector<plat::Pixel> Picture() const {
    std::vector<plat::Pixel> all;
    for (int y = 0; y < surface_->height; ++y)
      for (int x = 0; x < surface_->width; ++x) all.push_back(surface_->bitmap->get(x, y));
    return all;
  }

  fs::path folder_;
  std::unique_ptr<plat::Harness> harness_;
  OffscreenWindow* surface_ = nullptr;
};

// A Sky Map at zoom 9 around RA 6 h, Dec 20: 36 blocks of stars south of the
// centre, then two blocks at Dec 22 (the view's northernmost block). The
// buffer keeps the first 1500 stars drawn, all southern; the stars after
// them, the northern row included, are drawn all the same.
TEST_F(ChartStarFile, BufferKeeps1500StarsAndTheNorthernmostBlockIsDrawn) {
  std::vector<FixtureStar> south, all;
  for (int row = 0; row < 27; ++row)
    for (int col = 0; col < 56; ++col)
      south.push_back({static_cast<uint32_t>(1 + row * 56 + col), 6.0 + (col - 28) * 0.005, 18.0 + row * 0.1, 6.0});
  all = south;
  for (int col = 0; col < 2 * kFixtureStarsPerBlock; ++col)
    all.push_back({static_cast<uint32_t>(5000 + col), 6.0 + (col - 42) * 0.003, 22.0, 6.0});
  ChartShotOptions o;
  o.mode = 0;
  o.zoom = 9;
  o.centreRa = 6.0;
  o.centreDec = 20.0;
  o.off = "drilldown";

  WriteStars(south);
  Draw(o);
  const std::vector<plat::Pixel> southOnly = Picture();
  EXPECT_EQ(StarBufferCount(), 1500);  // of 1512 drawn

  WriteStars(all);
  Draw(o);
  ASSERT_EQ(StarBufferCount(), 1500);
  int northY = o.height;
  for (int i = 0; i < StarBufferCount(); ++i) northY = std::min(northY, static_cast<int>(GetStarBufferEntry(i).y));
  // The northern row (2 degrees above the centre) differs from the southern-only picture.
  const std::vector<plat::Pixel> both = Picture();
  int differing = 0, differingAbove = 0;
  for (int y = 0, i = 0; y < o.height; ++y)
    for (int x = 0; x < o.width; ++x, ++i)
      if (both[static_cast<size_t>(i)] != southOnly[static_cast<size_t>(i)]) {
        ++differing;
        differingAbove += y < northY - 10;
      }
  EXPECT_GT(differingAbove, 40);
  EXPECT_EQ(differing, differingAbove);
}

// Above Dec 70 at zoom 5 every RA is read: 42 stars on the circle of Dec 84
// around the pole all lie in a view centred at Dec 80, and all are drawn.
TEST_F(ChartStarFile, PolarViewReadsEveryRa) {
  std::vector<FixtureStar> stars;
  for (int k = 0; k < kFixtureStarsPerBlock; ++k)
    stars.push_back({static_cast<uint32_t>(k + 1), k * 24.0 / kFixtureStarsPerBlock, 84.0, 4.0});
  WriteStars(stars);
  ChartShotOptions o;
  o.mode = 0;
  o.zoom = 5;
  o.centreRa = 0.0;
  o.centreDec = 80.0;
  Draw(o);
  EXPECT_EQ(StarBufferCount(), kFixtureStarsPerBlock);
}

// A file star picked in the Equatorial Sky is labelled "HIP%d" in a file of
// fewer than 140000 stars and "TYC%d-%d-1" from 140000 on: 3333 and 3334
// blocks of 42 (139986 and 140028 stars), the one star of the view at the
// centre (within the pixel its place of date rounds to). The label is the
// text drawn alone at the same place.
TEST_F(ChartStarFile, PickedStarLabelFollowsTheFileSize) {
  struct Case {
    int blocks;
    const char* label;
  };
  static constexpr Case kCases[] = {{3333, "HIP1234500042"}, {3334, "TYC12345-42-1"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    std::vector<FixtureStar> stars(static_cast<size_t>(c.blocks * kFixtureStarsPerBlock - 1),
                                   FixtureStar{7, 12.0, -85.0, 9.0});
    stars.push_back({1234500042u, 6.0, 20.0, 5.0});
    WriteStars(stars);
    ChartShotOptions o;
    o.mode = 4;
    o.zoom = 9;
    o.centreRa = 6.0;
    o.centreDec = 20.0;
    o.off = "drilldown";
    Draw(o);
    ASSERT_EQ(StarFileStarCount(), c.blocks * kFixtureStarsPerBlock);
    ASSERT_EQ(StarBufferCount(), 1);
    const StarBufferEntry star = GetStarBufferEntry(0);
    const int x = star.x, y = star.y;
    EXPECT_NEAR(x, StarFieldView.centreX, 1);
    EXPECT_NEAR(y, StarFieldView.centreY, 1);
    SetDrawTarget(surface_);
    const ChartRect& r = ChartFrame.chartRect;
    ASSERT_EQ(IdentifyStarAt(nullptr, 0, Rect{r.x, r.y, r.w, r.h}, x, y), 1);
    const int lx = x + static_cast<int>(10 * DisplayScaleX), ly = y + static_cast<int>(10 * DisplayScaleY);
    const int previousFont = FontSet(4);
    const int width = CharsWidth(c.label, static_cast<int>(std::strlen(c.label)));
    const int height = CharsHeight();  // the opaque text's cell, nothing else drawn in it
    FontSet(previousFont);
    std::set<std::pair<int, int>> picked, alone;
    const plat::Pixel background = surface_->bitmap->get(lx + width + 2, ly + 1);
    for (int py = ly; py < ly + height; ++py)
      for (int px = lx; px < lx + width; ++px)
        if (surface_->bitmap->get(px, py) != background && !(px == lx && py == ly)) picked.insert({px, py});
    surface_->bitmap->Fill(background);  // the pointer line ends at (lx, ly), left out above
    FontSet(4);
    SetBackColor(plat::ToColor(background));
    SetDrawTextColor(RgbToColor(&StarFieldColours[kSfHighlight]));  // the label's own colour
    DrawChars(c.label, static_cast<int>(std::strlen(c.label)), lx, ly);
    FontSet(previousFont);
    for (int py = ly; py < ly + height; ++py)
      for (int px = lx; px < lx + width; ++px)
        if (surface_->bitmap->get(px, py) != background && !(px == lx && py == ly)) alone.insert({px, py});
    SetDrawTarget(nullptr);
    ASSERT_FALSE(alone.empty());
    EXPECT_EQ(picked, alone);
  }
}

}  // namespace
