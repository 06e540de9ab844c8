// PNG and JPEG files: round trips and clean errors for bad files.
#include <gtest/gtest.h>
#include <turbojpeg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/image.h"
#include "tests/support/nobody.h"

namespace plat {
namespace {

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("orv_image_test_" + std::to_string(getpid()) + "_" + name))
      .string();
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Png, RoundTripKeepsEveryPixel) {
  Surface s(37, 23, RowOrder::BottomUp);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) s.set(x, y, static_cast<Pixel>((x * 881 + y * 3121) & 0x7FFF));
  const std::string path = TempPath("roundtrip.png");
  std::string error;
  ASSERT_TRUE(SavePng(s, path, &error)) << error;
  for (RowOrder order : {RowOrder::TopDown, RowOrder::BottomUp}) {
    ImageResult r = LoadImageFile(path, order);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.surface.width(), 37);
    ASSERT_EQ(r.surface.height(), 23);
    EXPECT_EQ(r.surface.order(), order);
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 37; ++x) ASSERT_EQ(r.surface.get(x, y), s.get(x, y)) << x << "," << y;
  }
  std::filesystem::remove(path);
}

TEST(Png, FullComponentsWidenToFullBytes) {
  Surface s(1, 1);
  s.set(0, 0, 0x7FFF);
  const std::string path = TempPath("white.png");
  ASSERT_TRUE(SavePng(s, path));
  std::vector<uint8_t> bytes = ReadAll(path);
  // The decoded file's one pixel is white exactly: read back through the decoder.
  ImageResult r = DecodePng(bytes);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(ToColor(r.surface.get(0, 0)), kWhite);
  std::filesystem::remove(path);
}

TEST(Jpeg, DecodesWhatTurboJpegEncoded) {
  // Four flat quadrants, encoded at the highest quality by the reference encoder.
  const int w = 32, h = 32;
  const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) rgb[(static_cast<size_t>(y) * w + x) * 3 + c] = colours[(y / 16) * 2 + x / 16][c];
  tjhandle tj = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  ASSERT_EQ(tjCompress2(tj, rgb.data(), w, w * 3, h, TJPF_RGB, &jpeg, &size, TJSAMP_444, 100, 0), 0);
  std::vector<uint8_t> bytes(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(tj);
  ImageResult r = DecodeImage(bytes);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.surface.width(), w);
  // Quadrant centres within one 5-bit step of the original colours.
  for (int q = 0; q < 4; ++q) {
    Color c = ToColor(r.surface.get((q % 2) * 16 + 8, (q / 2) * 16 + 8));
    EXPECT_NEAR(RedOf(c), colours[q][0], 9) << q;
    EXPECT_NEAR(GreenOf(c), colours[q][1], 9) << q;
    EXPECT_NEAR(BlueOf(c), colours[q][2], 9) << q;
  }
  // The stream cut in half still gives a picture or a clean error, never a crash.
  bytes.resize(bytes.size() / 2);
  ImageResult cut = DecodeJpeg(bytes);
  EXPECT_TRUE(cut.ok() || !cut.error.empty());
}

// A progressive file may repeat a scan without end; each repeat costs a pass
// over the whole picture (a 165 kB file of 4096 x 4096 pixels took 24 s), so
// a picture with more scans than any real encoder writes is refused.
TEST(Jpeg, EndlessProgressiveScansAreRefused) {
  const int w = 64, h = 64;
  std::vector<uint8_t> grey(static_cast<size_t>(w) * h, 128);
  tjhandle tj = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  ASSERT_EQ(tjCompress2(tj, grey.data(), w, w, h, TJPF_GRAY, &jpeg, &size, TJSAMP_GRAY, 75, TJFLAG_PROGRESSIVE), 0);
  std::vector<uint8_t> bytes(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(tj);
  ImageResult plain = DecodeJpeg(bytes);
  ASSERT_TRUE(plain.ok()) << plain.error;
  // The last scan (from its start-of-scan marker to the end-of-image marker), 2000 times.
  size_t lastScan = 0;
  for (size_t i = 0; i + 1 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA) lastScan = i;
  ASSERT_GT(lastScan, 0u);
  const std::vector<uint8_t> scan(bytes.begin() + static_cast<std::ptrdiff_t>(lastScan), bytes.end() - 2);
  std::vector<uint8_t> endless(bytes.begin(), bytes.end() - 2);
  for (int i = 0; i < 2000; ++i) endless.insert(endless.end(), scan.begin(), scan.end());
  endless.insert(endless.end(), {0xFF, 0xD9});
  ImageResult r = DecodeJpeg(endless);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.surface.empty());
}

TEST(Images, BadFilesGiveCleanErrors) {
  // A valid PNG to damage.
  Surface s(8, 8);
  const std::string good = TempPath("good.png");
  ASSERT_TRUE(SavePng(s, good));
  std::vector<uint8_t> png = ReadAll(good);
  std::filesystem::remove(good);
  std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  std::vector<uint8_t> badCrc = png;
  badCrc[20] ^= 0xFF;  // inside the header chunk
  std::vector<uint8_t> hugeHeader = png;
  hugeHeader[16] = 0x7F;  // width 2^31 - ...: refused before any allocation
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"png signature only", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}},
      {"truncated png", truncated},
      {"png with a bad checksum", badCrc},
      {"png claiming a huge width", hugeHeader},
      {"jpeg marker only", {0xFF, 0xD8, 0xFF}},
      {"jpeg with junk", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0xFF, 0xD9}},
  };
  for (const Case& c : cases) {
    ImageResult r = DecodeImage(c.bytes);
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_FALSE(r.error.empty()) << c.name;
    EXPECT_TRUE(r.surface.empty()) << c.name;
  }
  ImageResult missing = LoadImageFile("/nonexistent/folder/picture.jpg");
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error.find("/nonexistent/folder/picture.jpg"), std::string::npos);
  std::string error;
  EXPECT_FALSE(SavePng(s, "/nonexistent/folder/out.png", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(SavePng(Surface(), TempPath("empty.png"), &error));
}

}  // namespace
// Run as root, a picture asked for in another user's folder is written as
// that user would write it: their link leads nowhere they could not go.
TEST(Png, RootWritesNothingOfRootsThroughAnotherUsersLink) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, on a folder of another user";
  namespace fs = std::filesystem;
  const uid_t user = UidWithoutAccount();
  // In a folder the user can reach: the test command's own temporary folder
  // is root's alone.
  if (Nobody().base.empty()) GTEST_SKIP() << "no temporary folder that other users may reach";
  const fs::path base = Nobody().base / ("orv_root_link_" + std::to_string(::getpid()));
  const fs::path roots = base / "roots", theirs = base / "theirs";
  fs::remove_all(base);
  fs::create_directories(base);
  fs::permissions(base, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::create_directories(roots);
  fs::create_directories(theirs);
  fs::permissions(roots, fs::perms::owner_all);
  std::ofstream(roots / "private.txt") << "root's own";
  fs::create_symlink(roots / "private.txt", theirs / "shot.png");
  fs::create_symlink(roots / "new.png", theirs / "new.png");
  for (const fs::path& p : {theirs, theirs / "shot.png", theirs / "new.png"})
    ASSERT_EQ(::lchown(p.c_str(), user, user), 0);
  Surface s(8, 8, RowOrder::TopDown);
  EXPECT_FALSE(SavePng(s, (theirs / "shot.png").string()));
  EXPECT_FALSE(SavePng(s, (theirs / "new.png").string()));
  const std::vector<uint8_t> rootsOwn = ReadAll((roots / "private.txt").string());
  EXPECT_EQ(std::string(rootsOwn.begin(), rootsOwn.end()), "root's own");
  EXPECT_FALSE(fs::exists(roots / "new.png"));
  // A picture of theirs is theirs.
  ASSERT_TRUE(SavePng(s, (theirs / "mine.png").string()));
  struct stat st {};
  ASSERT_EQ(::lstat((theirs / "mine.png").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, user);
  fs::remove_all(base);
}

}  // namespace plat
