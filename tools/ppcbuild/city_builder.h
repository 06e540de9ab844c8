// orvinelle_location.ppc: the places of the Location form's city list, from
// the city database that kstars-data ships (citydb.sqlite).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ppc {

inline constexpr char kCityFile[] = "orvinelle_location.ppc";
inline constexpr uint32_t kCityRecordSize = 64;

struct CitySource {
  std::string name, province, country;  // UTF-8
  std::string latitude, longitude;      // " 51° 39' 00\"", "-121° 17' 00\""
  double zoneHours = 0;
};

// Degrees of a degree-minute-second text; false when it is not one.
bool ParseCityAngle(const std::string& text, double* degrees);
// UTF-8 to Windows-1252, letters outside it without their marks ('?' for
// anything else), cut to maxBytes.
std::string ToWindows1252(const std::string& utf8, size_t maxBytes);
// The 64-byte records: region = country, city = name (", province" added when
// the name repeats within its country), east-positive longitude, minutes from
// UT; sorted by region, then city. Places whose angles do not parse are left
// out and counted in skipped.
std::vector<uint8_t> CityRecords(const std::vector<CitySource>& places, size_t* count, size_t* skipped);
[[nodiscard]] bool ReadCityDatabase(const std::string& path, std::vector<CitySource>& places, std::string& error);
[[nodiscard]] bool BuildCityFile(const std::string& databasePath, const std::string& outDir, std::string& log,
                                 std::string& error);

}  // namespace ppc
