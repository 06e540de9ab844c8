// The city list's rules on one record: the coordinate texts, and a place
// loaded into the site.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "records/preferences.h"
#include "settings/city_list.h"

TEST(CityList, SouthEastPlaceIntoTheSite) {
  ObserverSite = {};
  ObserverSite.DayLight = 1;
  ObserverSite.Elevation = 120;
  LocationRecord r{};
  std::snprintf(r.Region, sizeof r.Region, "%s", "Australia");
  std::snprintf(r.City, sizeof r.City, "%s", "Twentycharactername!");
  r.Latitude = -33.9f;
  r.Longitude = -151.2f;  // as read: west positive
  r.GmtOffset = 600;
  char lat[32], lon[32];
  CityLatitudeText(lat, sizeof lat, r);
  CityLongitudeText(lon, sizeof lon, r);
  EXPECT_EQ(std::string(lat).substr(std::string(lat).size() - 2), " S");
  EXPECT_EQ(std::string(lon).substr(std::string(lon).size() - 2), " E");
  LoadCityIntoSite(r);
  EXPECT_FLOAT_EQ(ObserverSite.Longitude, -151.2f);
  EXPECT_FLOAT_EQ(ObserverSite.Latitude, -33.9f);
  EXPECT_EQ(ObserverSite.GmtOffset, 660);
  EXPECT_EQ(ObserverSite.Elevation, 0);
  EXPECT_STREQ(ObserverSite.Name, "Twentychara");
  ObserverSite = {};
}
