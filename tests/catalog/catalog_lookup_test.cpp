// Lookup by catalogue code and index for the built-in tables, and the
// finder's keypad rule.
#include "catalog/catalog_lookup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "catalog/object_record_codec.h"
#include "catalog/selected_object.h"
#include "compute/calendar.h"
#include "tests/support/info_recorder.h"

namespace {

// For showers the first text is a date as month/day and the second is the shower's name. The
// symbol depends on CurrentMonth as well as the row: row 9 gives 0 in February and 1 in March with
// both texts unchanged. The month is a global, so it is set before each lookup.
TEST(CatalogLookup, MeteorShowersNameTheirMaximumOrFirstDay) {
  const struct { int row, month; const char* name; const char* second; int symbol; } cases[] = {
      {0, 1, "01/03", "Quadrantids", 1},
      {10, 2, "02/01", "February Leonids", 1},  // no fixed maximum
      {9, 2, "02/21", "Theta Centaurids", 0},   // 23 January to 12 March, looked up in February
      {9, 3, "02/21", "Theta Centaurids", 1},
      {68, 1, "12/20", "Coma Berenicids", 1},
  };
  for (const auto& c : cases) {
    CurrentMonth = c.month;
    ObjectRecord r{};
    char name[32] = "", second[32] = "";
    // Starts at a value no case expects, so a lookup that leaves the symbol unset fails.
    int symbol = -1;
    ASSERT_EQ(GetCatalogObject(41, c.row, &r, name, second, 1, &symbol), 1) << c.row;
    EXPECT_STREQ(name, c.name);
    EXPECT_STREQ(second, c.second);
    EXPECT_EQ(symbol, c.symbol) << c.row << " in month " << c.month;
    EXPECT_EQ(r.Catalog, 41u);
    EXPECT_EQ(r.Type, 29);
    EXPECT_EQ(r.Number, c.row);
  }
  ObjectRecord r{};
  // Both texts and the symbol may be null when only the record is wanted.
  ASSERT_EQ(GetCatalogObject(41, 40, &r, nullptr, nullptr, 1, nullptr), 1);  // Perseids
  EXPECT_FLOAT_EQ(r.Ra, 3.07f);
  EXPECT_FLOAT_EQ(r.Dec, 58.0f);
  EXPECT_FLOAT_EQ(r.Magnitude, 90.0f);  // the ZHR
  EXPECT_EQ(r.ClassCode, 12);
  EXPECT_EQ(r.PositionAngle, 8);
  EXPECT_EQ(r.Constellation >= 0, true);
}

TEST(CatalogLookup, TablesAndBadCodes) {
  ObjectRecord r{};
  char name[32] = "kept", second[32] = "kept";
  int symbol = -1;
  ASSERT_EQ(GetCatalogObject(13, 0, &r, name, second, 1, &symbol), 1);
  EXPECT_STREQ(name, "And");
  EXPECT_EQ(symbol, 0);
  EXPECT_EQ(r.Type, 14);
  EXPECT_EQ(r.Constellation, 0);
  // The lookup above wrote "And" here; the text is put back so that the later check can tell
  // whether a refused call wrote to it.
  std::snprintf(name, sizeof name, "kept");
  for (int32_t code : {-1, 68, 1000}) EXPECT_EQ(GetCatalogObject(code, 0, &r, name, second, 1, nullptr), 0) << code;
  // Each pair tries the index just below the table and one past its end: 89 here, where Vul has
  // 88, then 70 for the showers and 10 for code 45.
  for (int32_t index : {-1, 89}) EXPECT_EQ(GetCatalogObject(13, index, &r, name, second, 0, nullptr), 0);
  for (int32_t index : {-1, 70}) EXPECT_EQ(GetCatalogObject(41, index, &r, name, second, 0, nullptr), 0);
  for (int32_t index : {-1, 10}) EXPECT_EQ(GetCatalogObject(45, index, &r, name, second, 0, nullptr), 0);
  EXPECT_STREQ(name, "kept") << "a refused index leaves the name";
  ASSERT_EQ(GetCatalogObject(45, 5, &r, name, second, 0, nullptr), 1);
  EXPECT_STREQ(name, "Jupiter");
  EXPECT_EQ(r.Type, 27);
}

// Stands in for the finder's number field: the two functions below write and read it, and the test
// compares it after the last digit.
std::string numberField;
void SetField(const char* text) { numberField = text; }
// The size bounds the copy, so a longer text is cut and still ends in a zero.
void GetField(char* out, int size) { std::snprintf(out, size_t(size), "%s", numberField.c_str()); }

// Digits go in one at a time, as from the keypad, and the field shows the catalogue's prefix
// before the number. A digit too many is dropped without a message, while a catalogue that takes
// no typed number leaves the field empty and gives one message.
TEST(CatalogLookup, FinderKeypad) {
  FinderControls controls;
  controls.setNumberField = SetField;
  controls.getNumberField = GetField;
  SetFinderControls(controls);
  InfoRecorder info;
  const struct { int code; const char* digits; const char* field; size_t messages; } cases[] = {
      {40, "111", "M11", 0},       // 111 > 110: the third digit is dropped
      {9, "1011", "C101", 0},      // wait: 1011 > 109 dropped silently
      {9, "1000", "C100", 0},      // a fourth digit cut silently
      {25, "400", "H400", 0},
      {28, "24911", "HR2491", 0},  // the fifth digit is cut after four
      {60, "4683", "TYC4683", 0},
      {41, "1", "", 1},            // chosen from the popup only
      {12, "1", "", 1},
  };
  for (const auto& c : cases) {
    FinderState.catalogCode = c.code;
    // The typed number and the field outlast a case, so both are emptied or the next digits would
    // follow the old ones.
    FinderState.numberText[0] = 0;
    numberField.clear();
    info.clear();
    for (const char* p = c.digits; *p; ++p) FinderTypeDigit(*p - '0');
    EXPECT_EQ(numberField, c.field) << c.code << " " << c.digits;
    EXPECT_EQ(info.messages().size(), c.messages) << c.code;
  }
  // Puts back empty controls, so that later tests don't write into this field.
  SetFinderControls(FinderControls{});
}

}  // namespace
