// The city file that scripts/build-data.sh built from citydb.sqlite: known
// places within 1′ of their source angles, with their offsets, read through
// the city list's reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "catalog/record_file.h"
#include "settings/city_list.h"

namespace {

const std::string kCityData = std::string(ORV_BUILD_DIR) + "/data";

}  // namespace

TEST(CityData, KnownPlacesWithTheirOffsets) {
  ASSERT_TRUE(std::filesystem::is_regular_file(kCityData + "/" + kCityFileName))
      << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
  // The folder is set before the count is taken, and it is the build root, without the "/data"
  // that the existence check above adds.
  SetProgramFolder(ORV_BUILD_DIR);
  const int count = CityFileCount();
  EXPECT_GT(count, 3300);
  // The source's texts: Paris 48° 51' 00", 2° 19' 59"; Sydney -33° 54' 59",
  // 151° 16' 59"; Auckland -36° 52' 59", 174° 45' 00". West-positive here.
  struct Place {
    const char* region;
    const char* city;
    double latitude, longitude;
    // Offsets are positive east of Greenwich, the reverse of the longitudes: Sydney has longitude
    // about -151.28 but 600 minutes, its 10 hours of standard time without daylight saving.
    int minutes;
    bool found;
  } places[] = {
      {"France", "Paris", 48 + 51 / 60.0, -(2 + 19 / 60.0 + 59 / 3600.0), 60, false},
      {"Australia", "Sydney", -(33 + 54 / 60.0 + 59 / 3600.0), -(151 + 16 / 60.0 + 59 / 3600.0), 600, false},
      {"New Zealand", "Auckland", -(36 + 52 / 60.0 + 59 / 3600.0), -(174 + 45 / 60.0), 720, false},
  };
  LocationRecord r{};
  for (int i = 0; i < count; ++i) {
    // A failed read ends the test, so a stale record is never compared.
    ASSERT_EQ(ReadLocationRecord(i, &r), 1) << i;
    for (Place& p : places) {
      if (std::strcmp(r.Region, p.region) != 0 || std::strcmp(r.City, p.city) != 0) continue;
      p.found = true;
      // The tolerance is one arcminute in degrees, about 0.0167.
      EXPECT_NEAR(r.Latitude, p.latitude, 1.0 / 60) << p.city;
      EXPECT_NEAR(r.Longitude, p.longitude, 1.0 / 60) << p.city;
      EXPECT_EQ(r.GmtOffset, p.minutes) << p.city;
    }
  }
  // The comparisons run only on a match, so without this a place absent from the file would pass
  // unnoticed.
  for (const Place& p : places) EXPECT_TRUE(p.found) << p.city;
  // Valid indexes end at count - 1.
  EXPECT_EQ(ReadLocationRecord(count, &r), 0);
}
