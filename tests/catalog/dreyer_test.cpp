// Dreyer descriptions: the expansion of the abbreviations, its limits, the
// search of the description file and the eyepiece file's edge cases.
#include "catalog/dreyer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_set.h"
#include "catalog/eyepieces.h"
#include "tests/catalog/star_fixture.h"
#include "tests/support/info_recorder.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace {

std::string Expand(const std::string& text) {
  // A guard after the 256 bytes shows any write past them.
  std::vector<char> out(kExpandedDescriptionSize + 16, '#');
  ExpandDreyerDescription(text.c_str(), out.data());
  for (size_t i = kExpandedDescriptionSize; i < out.size(); ++i) EXPECT_EQ(out[i], '#') << text;
  return std::string(out.data());
}

TEST(ExpandDreyerDescription, Abbreviations) {
  const struct {
    const char* text;
    const char* english;
  } cases[] = {
      {"pB", "pretty bright "},
      {"p", "preceding "},
      {"np", "north preceding "},
      {"st", "stars from "},  // the later row for stars never wins
      {"*10", "star 10"},     // the digits after the first are copied as they are
      {"vF", "very faint "},
      {"vF, S", "very faint ,  small "},  // comma and blank: a comma, two blanks
      {"pS", "pretty small "},
      {"pLi", "pretty large irregular "},
      {"pgi", "pretty gradually irregular "},  // "pg" is its own row
      {"psbM", "pretty suddenly brighter middle "},
      {"p*", "preceding star "},
      {"!!!", "a magnificent "},
      {"eeF", "most extremely faint "},
      {"12...14", "12...14"},  // numbers pass unchanged to the blank
      {"st 12...14", "stars from  12...14"},
      {"m=13", "much =3"},  // after "=" one character is skipped
      {"(NGC 1)", "(NGC 1)"},
      {"x", "x"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Expand(c.text), c.english) << c.text;
}

TEST(ExpandDreyerDescription, StopsAfterTheStepThatCrosses190) {
  // "!!!" gives 14 characters a step: 14 steps reach 196.
  std::string text;
  for (int i = 0; i < 20; ++i) text += "!!!";
  const std::string english = Expand(text);
  EXPECT_EQ(english.size(), 196u);
  std::string many;
  for (int i = 0; i < 14; ++i) many += "a magnificent ";
  EXPECT_EQ(english, many);
}

TEST(ExpandDreyerDescription, NeverWritesPastItsDestination) {
  // Long copies after a digit, "=" and "(" and long expansions near the
  // limit: each stays within the 256 bytes.
  const std::string texts[] = {
      std::string(13, ',') + "1" + std::string(400, '9'),
      "=" + std::string(400, 'x'),
      "(" + std::string(400, 'y'),
      std::string(31, 'S') + "=" + std::string(400, 'x'),  // from output position 186
      std::string(31, 'S') + "(" + std::string(400, 'y'),
      std::string(63, 'e') + "bf" + std::string(300, '!'),
      std::string(1000, ','),
  };
  for (const std::string& t : texts) {
    const std::string english = Expand(t);
    EXPECT_LT(english.size(), size_t(kExpandedDescriptionSize));
  }
  // The copies after a digit, "=" and "(" stop at output position 195.
  EXPECT_EQ(Expand("1" + std::string(400, '9')).size(), 195u);
  EXPECT_EQ(Expand("=" + std::string(400, 'x')).size(), 195u);
  EXPECT_EQ(Expand("(" + std::string(400, 'y')).size(), 195u);
}

class DescriptionFile : public ::testing::Test {
 protected:
  void SetUp() override { ResetCatalogs(folder.path()); }
  void TearDown() override {
    CloseAllCatalogs();
    ResetCatalogs(folder.path());
  }
  void Write(const std::vector<std::pair<std::pair<uint32_t, uint32_t>, std::string>>& records,
             uint32_t size = kDescriptionRecordSize) {
    ppc::RecordWriter w;
    for (const auto& [key, text] : records) {
      w.U32(key.first);
      w.U32(key.second);
      const size_t n = std::min<size_t>(text.size(), size - 8);
      for (size_t i = 0; i < n; ++i) w.U8(uint8_t(text[i]));
      w.Zeros(size - 8 - n);
    }
    std::string error;
    ASSERT_TRUE(
        ppc::WriteCatalogFile(folder.data() + "/" + kDescriptionFile, size, w.bytes(), error))
        << error;
    ASSERT_EQ(OpenCatalogFile(DescriptionSlot, kDataFolder, kDescriptionFile), 1);
  }
  TempFolder folder;
  InfoRecorder info;
};

TEST_F(DescriptionFile, TextsAreCutAt49Characters) {
  const std::string full(51, 'F');  // the field holds no terminator
  Write({{{0, 0}, ""}, {{42, 1}, full}}, 8 + 51);
  char text[50];
  ASSERT_EQ(GetDreyerDescription(42, 1, text), 1);
  EXPECT_EQ(std::string(text), std::string(49, 'F'));
}

TEST_F(DescriptionFile, ASingleRecordFileHoldsNothing) {
  Write({{{42, 1}, "vF"}});
  char text[50] = "x";
  EXPECT_EQ(GetDreyerDescription(42, 1, text), 0);
  EXPECT_STREQ(text, "");
}

// A file cut short is not opened: no description is found, as without the
// file, and the slot keeps the reason for the forms that tell it.
TEST_F(DescriptionFile, AFileCutShortIsNotUsed) {
  Write({{{0, 0}, ""}, {{42, 1}, "vF"}, {{42, 2}, "vB"}, {{42, 3}, "S"}});
  std::filesystem::resize_file(folder.data() + "/" + kDescriptionFile, 16 + 2 * 60 + 10);
  ASSERT_EQ(OpenCatalogFile(DescriptionSlot, kDataFolder, kDescriptionFile), 0);
  EXPECT_EQ(DescriptionSlot.Check.fault, FileFault::kCutShort);
  EXPECT_FALSE(DreyerDescriptionsInstalled());
  char text[50] = "x";
  EXPECT_EQ(GetDreyerDescription(42, 1, text), 0);
  EXPECT_STREQ(text, "");
  EXPECT_TRUE(info.messages().empty());
}

class EyepieceFile : public DescriptionFile {
 protected:
  // Labels of two and six characters, then a record whose field is NaN.
  void WriteEyepieces(uint32_t size = kEyepieceRecordSize) {
    ppc::RecordWriter w;
    const struct {
      const char *a, *b;
      float focal, field;
    } rows[] = {
        {"AB", "CDEFGH", 25.0f, 52.0f}, {"XY", "Bad", 10.0f, NAN},      {"XY", "Neg", -5.0f, 50.0f},
        {"XY", "Huge", 1e9f, 50.0f},     {"XY", "Wide", 20.0f, 1e30f}};
    for (const auto& r : rows) {
      w.Zeros(28);
      w.Text(r.a, 4);
      w.Text(r.b, 32);
      w.F32(r.focal);
      w.F32(r.field);
      w.Zeros(size - kEyepieceRecordSize);
    }
    std::string error;
    ASSERT_TRUE(ppc::WriteCatalogFile(folder.data() + "/" + kEyepieceFile, size, w.bytes(), error));
  }
};

TEST_F(EyepieceFile, NamesAreCutToTheDestination) {
  WriteEyepieces();
  EXPECT_EQ(EyepieceCount(), 5);
  const struct {
    int size;
    const char* name;
  } cases[] = {{5, "AB-C"}, {40, "AB-CDEFGH"}, {1, ""}};
  for (const auto& c : cases) {
    char name[48];
    std::memset(name, '#', sizeof name);
    float field = 0, focal = 0;
    ASSERT_EQ(GetEyepiece(0, &field, &focal, name, c.size), 1);
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(name[c.size], '#');  // nothing past the given size
    EXPECT_EQ(focal, 25.0f);
    EXPECT_EQ(field, 52.0f);
  }
}

TEST_F(EyepieceFile, FailuresLeaveNoneAndTheOutputsUntouched) {
  float field = 1.5f, focal = 2.5f;
  char name[16] = "old";
  // No file.
  EXPECT_EQ(EyepieceCount(), 0);
  EXPECT_EQ(GetEyepiece(0, &field, &focal, name, sizeof name), 0);
  EXPECT_STREQ(name, "None");
  WriteEyepieces();
  // The file is looked for again when the files are opened again.
  CloseAllCatalogs();
  // NaN field, negative focal length, focal length or field past any eyepiece, past the end.
  for (int index : {1, 2, 3, 4, 5}) {
    std::snprintf(name, sizeof name, "old");
    EXPECT_EQ(GetEyepiece(index, &field, &focal, name, sizeof name), 0) << index;
    EXPECT_STREQ(name, "None");
  }
  EXPECT_EQ(field, 1.5f);
  EXPECT_EQ(focal, 2.5f);
  // A size below 1 writes nothing at all.
  char guard[4] = "abc";
  EXPECT_EQ(GetEyepiece(0, &field, &focal, guard, 0), 1);
  EXPECT_STREQ(guard, "abc");
}

// The file is opened once and every row read from it (a popup paints a row
// a record): removed, its rows still read until the files are closed.
TEST_F(EyepieceFile, RowsAreReadFromTheFileOpenedOnce) {
  WriteEyepieces();
  ASSERT_EQ(EyepieceCount(), 5);
  std::filesystem::remove(folder.data() + "/" + kEyepieceFile);
  float field = 0, focal = 0;
  char name[16] = "";
  EXPECT_EQ(GetEyepiece(0, &field, &focal, name, sizeof name), 1);
  EXPECT_STREQ(name, "AB-CDEFGH");
  EXPECT_EQ(EyepieceCount(), 5);
  CloseAllCatalogs();
  EXPECT_EQ(EyepieceCount(), 0);
  EXPECT_EQ(GetEyepiece(0, &field, &focal, name, sizeof name), 0);
}

TEST_F(EyepieceFile, RecordsSmallerThanTheLayoutCountAsMissing) {
  std::string error;
  ASSERT_TRUE(ppc::WriteCatalogFile(folder.data() + "/" + kEyepieceFile, 64,
                                    std::vector<uint8_t>(128, 'A'), error));
  EXPECT_EQ(EyepieceCount(), 0);
  float field = 0, focal = 0;
  char name[8];
  EXPECT_EQ(GetEyepiece(0, &field, &focal, name, sizeof name), 0);
  EXPECT_STREQ(name, "None");
}

}  // namespace
