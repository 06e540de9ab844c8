// The city file's builder: angles of the source texts, the text conversion,
// the names made unique within a country, and the records' layout and order.
#include <gtest/gtest.h>

#include <cstring>

#include "catalog/record_file.h"
#include "tools/ppcbuild/city_builder.h"

TEST(CityBuilder, AnglesOfTheSourceTexts) {
  struct Case {
    const char* text;
    bool ok;
    double degrees;
  } cases[] = {
      {" 51° 39' 00\"", true, 51.65},
      {"-121° 17' 00\"", true, -(121 + 17 / 60.0)},
      {"-0° 30' 00\"", true, -0.5},
      {" 9° 25' 58\"", true, 9 + 25 / 60.0 + 58 / 3600.0},
      {"", false, 0},
      {"12° 61' 00\"", false, 0},
  };
  for (const Case& c : cases) {
    double d = 99;
    EXPECT_EQ(ppc::ParseCityAngle(c.text, &d), c.ok) << c.text;
    if (c.ok) {
      EXPECT_NEAR(d, c.degrees, 1e-9) << c.text;
    }
  }
}

TEST(CityBuilder, TextsInWindows1252CutAtTheLimit) {
  EXPECT_EQ(ppc::ToWindows1252("S\xC3\xA3o Paulo", 23), "S\xE3o Paulo");   // ã in Latin-1
  EXPECT_EQ(ppc::ToWindows1252("\xC5\xA0iauliai", 23), "\x8Aiauliai");     // Š
  EXPECT_EQ(ppc::ToWindows1252("\xC5\x81\xC3\xB3\x64\xC5\xBA", 23), "L\xF3" "dz");  // Łódź
  EXPECT_EQ(ppc::ToWindows1252("\xE6\x9D\xB1\xE4\xBA\xAC", 23), "??");   // outside: '?'
  EXPECT_EQ(ppc::ToWindows1252("abcdefghijklmnopqrstuvwxyz", 23).size(), 23u);
  EXPECT_EQ(ppc::ToWindows1252("\xC3", 23), "?");  // cut sequence
}

TEST(CityBuilder, RecordsSortedWithUniqueNamesAndEastPositiveLongitude) {
  const std::vector<ppc::CitySource> places = {
      {"Windsor", "Ontario", "Canada", " 42° 18' 00\"", "-83° 01' 00\"", -5},
      {"Windsor", "Quebec", "Canada", " 45° 34' 00\"", "-72° 00' 00\"", -5},
      {"Adelaide", "South Australia", "Australia", "-34° 55' 00\"", " 138° 36' 00\"", 9.5},
      {"Broken", "", "Nowhere", "bad", "1", 0},
  };
  size_t count = 0, skipped = 0;
  const std::vector<uint8_t> bytes = ppc::CityRecords(places, &count, &skipped);
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(skipped, 1u);
  ASSERT_EQ(bytes.size(), 3 * ppc::kCityRecordSize);
  const uint8_t* r = bytes.data();
  EXPECT_STREQ(reinterpret_cast<const char*>(r), "Australia");
  EXPECT_STREQ(reinterpret_cast<const char*>(r + 24), "Adelaide");
  EXPECT_NEAR(ReadF32LE(r + 48), -(34 + 55 / 60.0), 1e-5);
  EXPECT_NEAR(ReadF32LE(r + 52), 138.6, 1e-5);
  EXPECT_EQ(ReadI32LE(r + 56), 570);  // half hours kept
  EXPECT_EQ(ReadU32LE(r + 60), 0u);
  EXPECT_STREQ(reinterpret_cast<const char*>(r + 64 + 24), "Windsor, Ontario");
  EXPECT_STREQ(reinterpret_cast<const char*>(r + 128 + 24), "Windsor, Quebec");
  EXPECT_NEAR(ReadF32LE(r + 128 + 52), -72, 1e-5);
  EXPECT_EQ(ReadI32LE(r + 128 + 56), -300);
}
