/*
 * Checks how bitmaps and picture files are loaded, scaled, filtered for night and drawn. The
 * fixtures write small PNG files into a temporary folder and point the program at it; a test then
 * draws into an offscreen target and compares the points that changed, and their colours, with
 * worked-out values. Density comes from Reset and the night level from Preferences, so the tests
 * set these before they load or draw. The draw target is a global, and the tests clear it after
 * each drawing.
 */
#include "drawing_fixture.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "tests/support/info_recorder.h"

namespace {

// Strips whose pixel (x, y) holds 1 + y * width + x, so that every copied
// pixel tells where it came from.
plat::Surface NumberedStrip(int w, int h) {
  plat::Surface s(w, h);
  // Numbering from 1 keeps 0 out of the strip. The largest strip, 406 x 29, ends at 11774, which
  // fits a 15-bit pixel and stays below white, 0x7FFF, so no numbered pixel can be taken for a
  // white key.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.set(x, y, static_cast<plat::Pixel>(1 + y * w + x));
  return s;
}

class BitmapsTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    folder_ = TempFolder("bitmaps");
    WritePng(NumberedStrip(164, 63), folder_ + "4110.png");
    WritePng(NumberedStrip(252, 18), folder_ + "3999.png");
    WritePng(NumberedStrip(406, 29), folder_ + "4111.png");
    // 4109: white background with one grey symbol pixel per cell.
    plat::Surface white(164, 63);
    white.Fill(0x7FFF);
    // Cells are 21 pixels square and the symbol sits in the middle of each. Cell 7's falls on
    // column 157, still inside the 164 columns although that cell is cut short.
    for (int cell = 0; cell < 8; ++cell)
      for (int row = 0; row < 3; ++row) white.set(cell * 21 + 10, row * 21 + 10, 0x6318);
    WritePng(white, folder_ + "4109.png");
    // 9001: white with a dark red (red 24 of 31, so that no level turns it
    // into filtered white) and green; 9002: 2 x 1 with a 4 x 2 larger design.
    plat::Surface keyed(2, 2);
    keyed.set(0, 0, 0x7FFF);
    keyed.set(1, 0, 0x6000);
    keyed.set(0, 1, 0x03E0);
    keyed.set(1, 1, 0x7FFF);
    WritePng(keyed, folder_ + "9001.png");
    // The two designs have different colours, blue and green, so a drawn pixel tells which file it
    // came from.
    plat::Surface small(2, 1), large(4, 2);
    small.Fill(0x001F);
    large.Fill(0x03E0);
    WritePng(small, folder_ + "9002.png");
    WritePng(large, folder_ + "9002@2x.png");
    SetBitmapFolder(folder_);
  }
  std::string folder_;
};

// A cell is centred on the given point, so (50, 60) puts its corner at (40, 50). The density
// chooses the row of the strip, not the size: cell 3 starts at column 63, in row 21 at 96 dpi and
// row 0 at 192, so its first pixel holds 1 + 21 * 164 + 63 = 3508 or 64.
TEST_F(BitmapsTest, ChartIconCells) {
  const struct {
    int dpi, cell, x, y;
    int sx, sy, dx, dy;
  } cases[] = {
      {96, 3, 50, 60, 63, 21, 40, 50},
      {96, 0, 10, 10, 0, 21, 0, 0},
      {192, 3, 50, 60, 63, 0, 40, 50},
  };
  for (const auto& c : cases) {
    Reset(c.dpi);
    SurfaceHolder t(Target(120, 120));
    DrawChartIcon(c.cell, c.x, c.y);
    const Points drawn = Drawn(t.s);
    ASSERT_EQ(drawn.size(), 21u * 21u) << c.dpi;
    EXPECT_EQ(*drawn.begin(), std::make_pair(c.dx, c.dy));
    for (auto [x, y] : drawn)
      EXPECT_EQ(t.at(x, y), 1 + (c.sy + y - c.dy) * 164 + c.sx + x - c.dx) << x << "," << y;
    SetDrawTarget(nullptr);
  }
}

TEST_F(BitmapsTest, LastChartCellIsClippedToTheStrip) {
  SurfaceHolder t(Target(60, 60));
  DrawChartIcon(7, 30, 30);  // cell 7 starts at column 147: 17 columns remain
  EXPECT_EQ(Drawn(t.s).size(), 17u * 21u);
  SetDrawTarget(nullptr);
}

// Here the density chooses another strip with larger cells: 18 pixels from the 252-wide one, 29
// from the 406-wide one. Cell 2 therefore starts at column 36 or 58, and its corner lies half a
// cell, rounded down, before the point: 100 - 9 = 91 or 100 - 14 = 86.
TEST_F(BitmapsTest, BodyIconCells) {
  const struct {
    int dpi, cell, x, y, size, width;
    int sx, dx;
  } cases[] = {
      {96, 2, 100, 100, 18, 252, 36, 91},
      {192, 2, 100, 100, 29, 406, 58, 86},
  };
  for (const auto& c : cases) {
    Reset(c.dpi);
    SurfaceHolder t(Target(200, 200));
    DrawIconStrip(c.cell, 0, c.x, c.y);
    const Points drawn = Drawn(t.s);
    ASSERT_EQ(drawn.size(), static_cast<size_t>(c.size * c.size)) << c.dpi;
    // The icon is placed at equal x and y, so dx serves as the expected top as well as the left.
    EXPECT_EQ(*drawn.begin(), std::make_pair(c.dx, c.dx));
    for (auto [x, y] : drawn) EXPECT_EQ(t.at(x, y), 1 + (y - c.dx) * c.width + c.sx + x - c.dx);
    SetDrawTarget(nullptr);
  }
}

TEST_F(BitmapsTest, WhiteChartStripIsFilteredOnceAndKeepsItsKey) {
  // Red is the top five bits of a pixel. At levels 1 to 3 white's red of 31 becomes 14, 20 and 30,
  // and the grey symbol's 24 becomes 12, 16 and 24; the two stay different, so the key can still
  // separate them.
  const struct {
    int level;
    plat::Pixel white, symbol;
  } cases[] = {{0, 0x7FFF, 0x6318}, {1, 0x3800, 0x3000}, {2, 0x5000, 0x4000}, {3, 0x7800, 0x6000}};
  Preferences.Background = 2;
  for (const auto& c : cases) {
    Preferences.NightMode = c.level;
    // The loaded strip itself holds filtered pixels, so it is dropped before each level; one
    // filtered for the level before would give the wrong colours.
    FreeIconStrips();
    SurfaceHolder t(Target(40, 40, 0x0155));
    // The cell's corner lands on (10, 10) and its symbol, 10 pixels further in, on (20, 20). Every
    // row of the strip has the symbol there, so the row chosen does not matter.
    DrawChartIcon(1, 20, 20);
    ASSERT_NE(ChartIconStrip, nullptr);
    EXPECT_EQ(ChartIconStrip->bitmap->get(0, 0), c.white) << c.level;
    // Only the symbol pixel is drawn: the filtered white is still transparent.
    EXPECT_EQ(Drawn(t.s, 0x0155), (Points{{20, 20}})) << c.level;
    EXPECT_EQ(t.at(20, 20), c.symbol) << c.level;
    SetDrawTarget(nullptr);
  }
}

TEST_F(BitmapsTest, KeysAndColoursByNightLevel) {
  const struct {
    int level;
    plat::Pixel red, green;  // of the drawn picture; white is the key
  } cases[] = {{0, 0x6000, 0x03E0}, {2, 0x4000, 0x0000}, {3, 0x6000, 0x0000}};
  for (const auto& c : cases) {
    Preferences.NightMode = c.level;
    // The target's colour is neither black nor white, so a green pixel filtered to black can be
    // told from a white one that was left out.
    SurfaceHolder t(Target(4, 4, 0x0155));
    // The key is passed as plain white at every level and must still match the picture's white
    // after filtering.
    DrawBitmapTransparent(9001, 0, 0, 0xFFFFFF);
    EXPECT_EQ(t.at(0, 0), 0x0155) << c.level;
    EXPECT_EQ(t.at(1, 0), c.red) << c.level;
    EXPECT_EQ(t.at(0, 1), c.green) << c.level;
    EXPECT_EQ(t.at(1, 1), 0x0155) << c.level;
    // Unscaled drawing keeps the picture's own colours at any level.
    DrawBitmapTransparentUnscaled(9001, 2, 2, 0xFFFFFF);
    EXPECT_EQ(t.at(3, 2), 0x6000) << c.level;
    EXPECT_EQ(t.at(2, 3), 0x03E0) << c.level;
    SetDrawTarget(nullptr);
  }
}

TEST_F(BitmapsTest, ScaleChoosesSizeAndDesign) {
  const struct {
    int dpi;
    Points drawn;
    plat::Pixel colour;
  } cases[] = {
      {96, {{0, 0}, {1, 0}}, 0x001F},
      {192, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}, 0x03E0},
  };
  for (const auto& c : cases) {
    Reset(c.dpi);
    SurfaceHolder t(Target(8, 8));
    DrawBitmap(9002, 0, 0);
    EXPECT_EQ(Drawn(t.s), c.drawn) << c.dpi;
    EXPECT_EQ(t.at(0, 0), c.colour) << c.dpi;
    SetDrawTarget(nullptr);
  }
  SurfaceHolder t(Target(8, 8));
  EXPECT_EQ(DrawBitmap(4242, 0, 0), 1);  // a missing bitmap draws nothing
  EXPECT_EQ(LoadBitmapOffscreen16(4242), nullptr);
  EXPECT_TRUE(Drawn(t.s).empty());
  SetDrawTarget(nullptr);
}

// How often each file of the folder was opened while act ran.
std::map<std::string, int> FilesOpened(const std::string& folder, const std::function<void()>& act) {
  std::map<std::string, int> opened;
  // Non-blocking, so that the reading loop below ends when no event is left instead of waiting for
  // another. The watch has to be in place before act runs, or its opens would be missed.
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0 || inotify_add_watch(fd, folder.c_str(), IN_OPEN) < 0) {
    ADD_FAILURE() << "inotify on " << folder;
    if (fd >= 0) close(fd);
    return opened;
  }
  act();
  // One read can return several events, and the buffer is aligned because they are read in place
  // as structs.
  alignas(inotify_event) char buffer[8192];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) {
    for (char* p = buffer; p < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      // Opening the folder itself also gives an event, without a name or with the directory bit,
      // and is not counted.
      if (event->len > 0 && !(event->mask & IN_ISDIR)) ++opened[event->name];
      // Events vary in length: the name, with its padding, follows the fixed part and takes len
      // bytes.
      p += sizeof(inotify_event) + event->len;
    }
  }
  close(fd);
  return opened;
}

TEST_F(BitmapsTest, AScreenReadsOnlyTheDesignItsDensityDraws) {
  const struct {
    int dpi, id;
    std::map<std::string, int> opened;
  } cases[] = {
      {96, 9002, {{"9002.png", 1}}},
      {144, 9002, {{"9002.png", 1}}},  // 1.5 times: the small design stretched
      {192, 9002, {{"9002@2x.png", 1}}},
      {192, 9001, {{"9001.png", 1}}},  // no larger design
  };
  for (const auto& c : cases) {
    // The counts need every case to begin with nothing loaded: 9002.png must be opened at 96 dpi
    // and once more at 144.
    Reset(c.dpi);
    SetBitmapFolder(folder_);
    SurfaceHolder t(Target(8, 8));
    // Asking for the size, drawing, and drawing with a key must share one load. The whole map is
    // compared, so opening the other design as well would fail the case.
    const auto opened = FilesOpened(folder_, [&] {
      plat::Size size;
      EXPECT_TRUE(BitmapSize(c.id, &size));
      EXPECT_EQ(size.width, 2) << c.dpi;  // the design size at any density
      DrawBitmap(c.id, 0, 0);
      DrawBitmapTransparent(c.id, 0, 0, 0xFFFFFF);
    });
    EXPECT_EQ(opened, c.opened) << c.dpi << " dpi, bitmap " << c.id;
    SetDrawTarget(nullptr);
  }
}

TEST_F(BitmapsTest, LoadedBitmapsAreBottomUpSurfaces) {
  SurfaceHolder s(LoadBitmapOffscreen16(9001));
  ASSERT_NE(s.s, nullptr);
  EXPECT_EQ(s->transparentColor, 0u);
  const auto* memory = reinterpret_cast<const uint16_t*>(s->pixels);
  EXPECT_EQ(memory[0], 0x03E0);  // memory row 0 is the picture's bottom line
  // The second memory row is the picture's top line. rowBytes counts bytes and memory points to
  // 16-bit pixels, hence the division by 2.
  EXPECT_EQ(memory[s->rowBytes / 2 + 1], 0x6000);
}

TEST_F(BitmapsTest, MirrorAndSwap) {
  OffscreenWindow* s = LoadBitmapOffscreen16(9001);
  const struct {
    int fx, fy;
    plat::Pixel topLeft;
  } cases[] = {{0, 0, 0x7FFF}, {1, 0, 0x6000}, {0, 1, 0x03E0}, {1, 1, 0x7FFF}};
  for (const auto& c : cases) {
    // Each case mirrors a copy, because the swap below still needs the loaded picture as it was.
    OffscreenWindow* copy = CreateOffscreenDIB(2, 2, 16, 0);
    plat::Blit(*copy->bitmap, 0, 0, *s->bitmap, 0, 0, 2, 2, copy->bitmap->bounds());
    OffscreenWindow* m = MirrorOffscreen(copy, c.fx, c.fy);
    ASSERT_NE(m, copy);
    EXPECT_EQ(m->bitmap->get(0, 0), c.topLeft) << c.fx << c.fy;
    DeleteOffscreen(m);
  }
  // The dark red's 24 moves from the red bits to the blue ones, 0x6000 to 0x0018, while green
  // keeps its place.
  SwapRedBlue16(s);
  EXPECT_EQ(s->bitmap->get(1, 0), 0x0018);
  EXPECT_EQ(s->bitmap->get(0, 1), 0x03E0);
  DeleteOffscreen(s);
  EXPECT_EQ(MirrorOffscreen(nullptr, 1, 1), nullptr);
}

TEST(MoonPhaseRowBounds, LitSpansOfTheDisc) {
  const struct {
    double phase;
    int left0, right0;
  } cases[] = {{0.5, 0, 200}, {0.25, 100, 200}, {0.75, 0, 100}, {0.005, 0, 0}, {0.0, 0, 0}};
  for (const auto& c : cases) {
    // The -1 shows up any checked row that was not written.
    std::vector<int> left(100, -1), right(100, -1);
    MoonPhaseRowBounds(c.phase, left.data(), right.data(), 100);
    EXPECT_EQ(left[0], c.left0) << c.phase;
    EXPECT_EQ(right[0], c.right0) << c.phase;
    if (c.phase < 0.01) {
      for (int i = 0; i < 100; ++i) EXPECT_TRUE(left[i] == 0 && right[i] == 0) << i;
    }
  }
  // Rows narrow towards the rim: row 50 of a full disc has half chord 86.6.
  std::vector<int> left(100), right(100);
  MoonPhaseRowBounds(0.5, left.data(), right.data(), 100);
  // The half chord is the root of 100 * 100 - 50 * 50; cut to 86, it gives 100 - 86 = 14 and 100 +
  // 86 = 186.
  EXPECT_EQ(left[50], 14);
  EXPECT_EQ(right[50], 186);
}

class PictureTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    folder_ = TempFolder("pictures");
    std::filesystem::create_directories(folder_ + "pics");
    plat::Surface wide(320, 240), small(100, 50);
    wide.Fill(0x7C00);
    small.Fill(0x7C00);
    WritePng(wide, folder_ + "pics/wide.png");
    WritePng(small, folder_ + "small.png");
    SetPictureFolder(folder_);
  }
  std::string folder_;
};

// A picture is shrunk to fit its box with its proportions kept, never enlarged in these cases, and
// centred. The 320 x 240 one becomes 200 x 150 in a 200 x 200 box at top 40, so it starts at 40 +
// 25 = 65; the 100 x 50 one keeps its size in a 240 x 240 box. Names may use either slash.
TEST_F(PictureTest, FitPlacement) {
  const struct {
    const char* name;
    int x, y, w, h;
    int left, top, width, height;
  } cases[] = {
      {"pics\\wide.png", 20, 40, 200, 200, 20, 65, 200, 150},
      {"small.png", 10, 5, 240, 240, 80, 100, 100, 50},
      {"pics/wide.png", 0, 0, 160, 240, 0, 60, 160, 120},
  };
  for (const auto& c : cases) {
    SurfaceHolder t(Target(320, 320));
    EXPECT_EQ(DrawImageFileFit(c.name, c.x, c.y, c.w, c.h), 1) << c.name;
    const Points drawn = Drawn(t.s);
    ASSERT_EQ(drawn.size(), static_cast<size_t>(c.width * c.height)) << c.name;
    EXPECT_EQ(*drawn.begin(), std::make_pair(c.left, c.top)) << c.name;
    EXPECT_EQ(*drawn.rbegin(), std::make_pair(c.left + c.width - 1, c.top + c.height - 1)) << c.name;
    SetDrawTarget(nullptr);
  }
}

// Some of these names, such as the one going through pics and back up, lead to a file that exists,
// yet they get the same single message as a missing one. It shows the name as it was given.
TEST_F(PictureTest, NamesReachingOutsideAreNotFound) {
  InfoRecorder info;
  for (const char* name : {"missing.png", "..\\small.png", "pics\\..\\small.png", "/etc/passwd",
                           "a\\b\\small.png", "\\small.png", "pics\\", ""}) {
    info.clear();
    EXPECT_EQ(LoadImageFileOffscreen(name, 16), nullptr) << name;
    ASSERT_EQ(info.messages().size(), 1u) << name;
    EXPECT_EQ(info.messages()[0].text1, "Can't find");
    EXPECT_EQ(info.messages()[0].text2, folder_ + name) << name;
    EXPECT_EQ(DrawImageFileFit(name, 0, 0, 10, 10), 0);
  }
}

// A file that is there but no picture: refused with its reason, never "Can't
// find"; a huge one is refused by its size before anything is read (the
// file is sparse: it takes no room on the disk).
TEST_F(PictureTest, FilesThatAreNoPictureSaySo) {
  {
    std::ofstream noise(folder_ + "noise.jpg", std::ios::binary);
    // A fixed seed gives the same bytes in every run.
    uint32_t x = 12345;
    for (int i = 0; i < 50000; ++i) noise.put(static_cast<char>((x = x * 1103515245u + 12345u) >> 24));
  }
  std::filesystem::resize_file(std::filesystem::path(folder_) / "noise.jpg", 50000);
  { std::ofstream(folder_ + "huge.jpg", std::ios::binary) << "\xFF\xD8\xFF"; }
  std::filesystem::resize_file(std::filesystem::path(folder_) / "huge.jpg", uint64_t(2) << 30);
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{"noise.jpg", ""}, {"huge.jpg", "larger than any picture shown here (at most 32 MB)"}};
  InfoRecorder info;
  for (const auto& c : cases) {
    info.clear();
    EXPECT_EQ(LoadImageFileOffscreen(c.name, 16), nullptr) << c.name;
    ASSERT_EQ(info.messages().size(), 1u) << c.name;
    EXPECT_EQ(info.messages()[0].text1, "This file cannot be read as a picture:");
    // Searching backwards from position 0 can match only at the start, so this tests that the text
    // begins with the file's path.
    EXPECT_EQ(info.messages()[0].text2.rfind(folder_ + c.name + ": ", 0), 0u) << info.messages()[0].text2;
    EXPECT_NE(info.messages()[0].text2.find(c.reason), std::string::npos) << info.messages()[0].text2;
  }
  std::filesystem::remove(std::filesystem::path(folder_) / "huge.jpg");
}

}  // namespace
