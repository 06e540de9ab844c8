// The city file's builder: angles of the source texts, the text conversion,
// the names made unique within a country, and the records' layout and order.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "catalog/record_file.h"
#include "tools/ppcbuild/city_builder.h"
#include "tools/ppcbuild/ppc_checker.h"

// The sign has to come from the text, not from the number of degrees: "-0° 30' 00\"" is -0.5, and
// a degree count of 0 alone would lose the minus. An empty text and 61 minutes are refused.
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
    // A refused text is judged by the return value alone; d is compared only where the parse
    // succeeds.
    double d = 99;
    EXPECT_EQ(ppc::ParseCityAngle(c.text, &d), c.ok) << c.text;
    if (c.ok) {
      EXPECT_NEAR(d, c.degrees, 1e-9) << c.text;
    }
  }
}

// The limit of 23 leaves room for a closing zero in the 24-byte text fields of a city record.
TEST(CityBuilder, TextsInWindows1252CutAtTheLimit) {
  EXPECT_EQ(ppc::ToWindows1252("S\xC3\xA3o Paulo", 23), "S\xE3o Paulo");   // ã in Latin-1
  EXPECT_EQ(ppc::ToWindows1252("\xC5\xA0iauliai", 23), "\x8Aiauliai");     // Š
  // Ł and ź have no place in Windows-1252 and fall back to their plain letters, while ó has one
  // and stays. The d is written \x64, and the expected literal is split, because a hex escape
  // would otherwise swallow the d that follows it.
  EXPECT_EQ(ppc::ToWindows1252("\xC5\x81\xC3\xB3\x64\xC5\xBA", 23), "L\xF3" "dz");  // Łódź
  // Two characters of three bytes each give two marks: one per character, not one per byte.
  EXPECT_EQ(ppc::ToWindows1252("\xE6\x9D\xB1\xE4\xBA\xAC", 23), "??");   // outside: '?'
  EXPECT_EQ(ppc::ToWindows1252("abcdefghijklmnopqrstuvwxyz", 23).size(), 23u);
  EXPECT_EQ(ppc::ToWindows1252("\xC3", 23), "?");  // cut sequence
}

TEST(CityBuilder, RecordsSortedWithUniqueNamesAndEastPositiveLongitude) {
  // The places are given out of order, and the last has a latitude that does not parse: it is
  // counted as skipped and the other three are still written.
  const std::vector<ppc::CitySource> places = {
      {"Windsor", "Ontario", "Canada", " 42° 18' 00\"", "-83° 01' 00\"", -5},
      {"Windsor", "Quebec", "Canada", " 45° 34' 00\"", "-72° 00' 00\"", -5},
      {"Adelaide", "South Australia", "Australia", "-34° 55' 00\"", " 138° 36' 00\"", 9.5},
      {"Broken", "", "Nowhere", "bad", "1", 0},
  };
  size_t count = 0, skipped = 0;
  const std::vector<uint8_t> bytes = ppc::CityRecords(places, &count, &skipped);
  // Count and size are asserted, not just expected, because the reads below use fixed offsets into
  // three records.
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(skipped, 1u);
  ASSERT_EQ(bytes.size(), 3 * ppc::kCityRecordSize);
  // Offsets in a 64-byte record: country 0, name 24, latitude 48, longitude 52, minutes from UTC
  // 56, a zero word 60.
  const uint8_t* r = bytes.data();
  EXPECT_STREQ(reinterpret_cast<const char*>(r), "Australia");
  EXPECT_STREQ(reinterpret_cast<const char*>(r + 24), "Adelaide");
  EXPECT_NEAR(ReadF32LE(r + 48), -(34 + 55 / 60.0), 1e-5);
  // Floats near 138.6 lie about 1.5e-5 apart, so rounding stays just inside this tolerance.
  EXPECT_NEAR(ReadF32LE(r + 52), 138.6, 1e-5);
  EXPECT_EQ(ReadI32LE(r + 56), 570);  // half hours kept
  EXPECT_EQ(ReadU32LE(r + 60), 0u);
  // The region is added only where a name repeats within its country; Adelaide above stays bare.
  EXPECT_STREQ(reinterpret_cast<const char*>(r + 64 + 24), "Windsor, Ontario");
  EXPECT_STREQ(reinterpret_cast<const char*>(r + 128 + 24), "Windsor, Quebec");
  EXPECT_NEAR(ReadF32LE(r + 128 + 52), -72, 1e-5);
  EXPECT_EQ(ReadI32LE(r + 128 + 56), -300);
}

// Accented names sort where a reader looks for them: Bénin between Belize
// and Burundi (by bytes é came after every plain letter), Zürich between Zug
// and Zurzach; case is ignored; the checker takes that order and no other.
TEST(CityBuilder, AccentsAndCaseFoldedInTheOrder) {
  const std::vector<ppc::CitySource> places = {
      {"Bujumbura", "", "Burundi", "-3° 23' 00\"", " 29° 22' 00\"", 2},
      {"Porto-Novo", "", "B\xC3\xA9nin", " 6° 29' 00\"", " 2° 36' 00\"", 1},
      {"Belmopan", "", "Belize", " 17° 15' 00\"", "-88° 46' 00\"", -6},
      {"Zurzach", "", "Switzerland", " 47° 35' 00\"", " 8° 17' 00\"", 1},
      {"Z\xC3\xBCrich", "", "Switzerland", " 47° 22' 00\"", " 8° 33' 00\"", 1},
      {"Zug", "", "Switzerland", " 47° 10' 00\"", " 8° 31' 00\"", 1},
      {"aarau", "", "Switzerland", " 47° 23' 00\"", " 8° 03' 00\"", 1},
      {"Bern", "", "Switzerland", " 46° 57' 00\"", " 7° 26' 00\"", 1},
  };
  size_t count = 0, skipped = 0;
  const std::vector<uint8_t> bytes = ppc::CityRecords(places, &count, &skipped);
  ASSERT_EQ(count, places.size());
  // By bytes, aarau would follow Zurzach (a is 0x61, Z is 0x5A), and so would Zürich (ü is 0xFC, r
  // is 0x72).
  const char* const want[][2] = {{"Belize", "Belmopan"},    {"B\xE9nin", "Porto-Novo"},   {"Burundi", "Bujumbura"},
                                 {"Switzerland", "aarau"},  {"Switzerland", "Bern"},       {"Switzerland", "Zug"},
                                 {"Switzerland", "Z\xFCrich"}, {"Switzerland", "Zurzach"}};
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* r = bytes.data() + i * ppc::kCityRecordSize;
    EXPECT_STREQ(reinterpret_cast<const char*>(r), want[i][0]) << i;
    EXPECT_STREQ(reinterpret_cast<const char*>(r + 24), want[i][1]) << i;
  }

  // The process id keeps test runs at the same time out of each other's folder.
  const std::string dir = testing::TempDir() + "city_order_" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  std::string log, error;
  EXPECT_TRUE(ppc::PublishCatalogFile(dir, ppc::kCityFile, ppc::kCityRecordSize, bytes, log, error)) << error << log;
  // The same records in byte order are refused.
  std::vector<uint8_t> swapped = bytes;
  // Exchanges records 1 and 2, putting Burundi before Bénin (u is 0x75, é is 0xE9). Size and
  // record contents stay the same, so only the order can cause the refusal.
  std::swap_ranges(swapped.begin() + ppc::kCityRecordSize, swapped.begin() + 2 * ppc::kCityRecordSize,
                   swapped.begin() + 2 * ppc::kCityRecordSize);
  EXPECT_FALSE(ppc::PublishCatalogFile(dir, ppc::kCityFile, ppc::kCityRecordSize, swapped, log, error));
  std::filesystem::remove_all(dir);
}
