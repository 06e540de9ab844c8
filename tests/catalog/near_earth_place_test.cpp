// A minor planet passing 0.019 AU from the Earth, read where the observer
// reads it (the object information's fields, the finder's panel and its
// Goto, the NightTripper's panel) at Paris and Sydney under both RA/Dec settings, against PyEphem
// (tests/reference/near_earth_places.csv, made by
// near_earth_places_pyephem.py). Its parallax there is 3' to 8'.
//
// Our orbit's geocentric place carries the low-accuracy Sun's error, which a
// near object magnifies (minutes of arc at this distance): what the
// observer's site adds to it is checked as the difference between the two
// settings' places, which that error leaves alone, and the altitude and
// azimuth as those of the topocentric place shown at PyEphem's sidereal time.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_set.h"
#include "catalog/finder_form.h"
#include "catalog/list_build.h"
#include "catalog/named_lists.h"
#include "catalog/night_tripper_form.h"
#include "catalog/object_info.h"
#include "catalog/object_info_services.h"
#include "catalog/object_info_state.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "compute/calendar.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/finder_template.h"
#include "resources/ids.h"
#include "resources/night_tripper_template.h"
#include "resources/object_info_template.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/support/field_value.h"
#include "tests/catalog/deepsky_fixture.h"
#include "tests/skyevents/orbit_fixture.h"
#include "tests/support/program_fixture.h"
#include "tests/support/reference_table.h"
#include "tests/support/device_clock.h"

namespace fs = std::filesystem;

namespace {

// The elements of near_earth_places_pyephem.py.
const OrbitFixtureOrbit kNearEarthOrbit[] = {
    {"2026 XA (Near-Earth)", 18, 1.0, 0.33, 0.6, 173.3, 270.0, 2026, 12, 15.75, 22.0, 0.15},
};

std::vector<std::pair<double, double>> nearEarthGotos;
void RecordNearEarthGoto(double ra, double dec, int) { nearEarthGotos.push_back({ra, dec}); }

constexpr double kNearEarthRad = M_PI / 180;

// Separation in arc minutes of two places (hours, degrees).
double NearEarthArcMinutes(double ra1, double dec1, double ra2, double dec2) {
  const double c = std::sin(dec1 * kNearEarthRad) * std::sin(dec2 * kNearEarthRad) +
                   std::cos(dec1 * kNearEarthRad) * std::cos(dec2 * kNearEarthRad) *
                       std::cos((ra1 - ra2) * 15 * kNearEarthRad);
  return std::acos(std::fmin(1.0, c)) / kNearEarthRad * 60;
}

// A place's offset from another as east and north arc minutes on the sky.
struct NearEarthShift {
  double east, north;
};
NearEarthShift NearEarthShiftOf(double ra, double dec, double fromRa, double fromDec) {
  const double dRa = std::remainder(ra - fromRa, 24.0) * 15;
  return {dRa * std::cos(fromDec * kNearEarthRad) * 60, (dec - fromDec) * 60};
}

// Altitude and azimuth (degrees, azimuth from north through east) of a place
// of date at a local sidereal time and latitude, without refraction.
void NearEarthAltAz(double raH, double decDeg, double lstH, double latDeg, double* alt, double* az) {
  const double h = (lstH - raH) * 15 * kNearEarthRad, d = decDeg * kNearEarthRad, phi = latDeg * kNearEarthRad;
  *alt = std::asin(std::sin(phi) * std::sin(d) + std::cos(phi) * std::cos(d) * std::cos(h)) / kNearEarthRad;
  const double a = std::atan2(-std::cos(d) * std::sin(h),
                              std::sin(d) * std::cos(phi) - std::cos(d) * std::sin(phi) * std::cos(h));
  *az = std::fmod(a / kNearEarthRad + 360.0, 360.0);
}
double NearEarthAltAzArcMinutes(double alt1, double az1, double alt2, double az2) {
  const double daz = std::remainder(az1 - az2, 360.0);
  return std::hypot(alt1 - alt2, daz * std::cos(alt2 * kNearEarthRad)) * 60;
}

struct NearEarthSeen {
  std::string raLabel;
  double ra, dec, alt, az;
};

class NearEarthPlace : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    const fs::path program = home_ / "program";
    ASSERT_EQ(BuildObjectFixture(program.string()), "");
    ASSERT_TRUE(WriteCometFile((program / "data" / "orvinelle_comet.ppc").string(), kNearEarthOrbit, 1));
    ResetObjectCatalogs(program.string());
  }
  void TearDown() override {
    nearEarthGotos.clear();
    ClearNamedLists();
    ProgramTest::TearDown();
  }
  static void AtSite(const ReferenceTable::Row& r, int correction) {
    const double lat = r("lat");
    ObserverSite.Latitude = static_cast<float>(lat);
    ObserverSite.Longitude = static_cast<float>(-r("lon_east"));
    ObserverSite.SinLatitude = static_cast<float>(std::sin(lat * kNearEarthRad));
    ObserverSite.CosLatitude = static_cast<float>(std::cos(lat * kNearEarthRad));
    ObserverSite.GmtOffset = static_cast<int32_t>(r("offset"));
    ObserverSite.Elevation = 0;
    Preferences.Correction = correction;
    Preferences.TimeUpdate = 1;  // the date and time set here stand
    SetCurrentDateTime(int(r("year")), int(r("month")), int(r("day")), int(r("hour")), int(r("minute")), 0);
  }
  std::string Field(int id) const {
    const plat::WindowId c = plat::FindChild(OpenFormWindow, id);
    return c ? plat::GetWindowText(c) : "";
  }
  // The object information's Comets tab on the record: its fields.
  NearEarthSeen Information() {
    ObjectInfoState.tab = kInfoTabComets;
    ObjectInfoState.currentIndex = ObjectInfoState.lastIndex = 1;
    ClearSelectedObject();
    GotoForm(kFormObjectInfo);
    EXPECT_TRUE(RunUntilForm(kFormObjectInfo));
    Settle();
    NearEarthSeen s{Field(kCtlInfoRaLabel), SexagesimalFieldValue(Field(kCtlInfoRa)),
                    SexagesimalFieldValue(Field(kCtlInfoDec)), SexagesimalFieldValue(Field(kCtlInfoAlt)),
                    SexagesimalFieldValue(Field(kCtlInfoAz))};
    GotoForm(kFormMainMenu);
    EXPECT_TRUE(RunUntilForm(kFormMainMenu));
    return s;
  }
  // The finder's "Comet&Asteroid" on the record: its panel, then its Goto.
  NearEarthSeen Finder() {
    OpenFinder(kFormMainMenu, kCatComet);
    EXPECT_TRUE(RunUntilForm(kFormFinder));
    Settle();
    SelectListRow(Control(kCtlFinderObjectList), 0);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand,
                      plat::MakeCommandParam(kCtlFinderObject, kCtlFinderObjectList));
    Settle();
    EXPECT_EQ(FinderState.found, 1);
    const NearEarthSeen s{FinderPanel.raLabel, FinderPanel.ra, FinderPanel.dec, FinderPanel.altitude,
                          FinderPanel.azimuth};
    nearEarthGotos.clear();
    {
      const DeviceClockAt clock({CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, 0});
      Tap(kCtlFinderGoto);  // the goto's moment is the device clock's
    }
    GotoForm(kFormMainMenu);
    EXPECT_TRUE(RunUntilForm(kFormMainMenu));
    return s;
  }
  // The NightTripper over a list holding the record, as a list built for
  // an earlier hour leaves it: its panel.
  NearEarthSeen Tripper() {
    Preferences.MaxSelectedItems = 3;
    EXPECT_EQ(AllocSelectionList(), 1);
    SelectionListRecord& l = SelectionList;
    l.shownCount = l.entryCount = 0;
    l.classFilter = 0;
    l.currentRow = -1;
    SelectionFillLimit = MaxSelectedCount();
    ObjectRecord rec{};
    rec.Catalog = kCatComet;
    rec.Number = 0;
    rec.Type = kCometTypeMinorPlanet;
    rec.Ra = 5.0f;
    rec.Dec = -10.0f;
    EXPECT_EQ(AddSelectionEntry(0, kListComet, l.entries.data(), rec), 1);
    l.entryCount = l.shownCount = 1;
    GotoForm(kFormNightTripper);
    EXPECT_TRUE(RunUntilForm(kFormNightTripper));
    Settle();
    SelectListRow(Control(kCtlTripList), 0);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlTripList));
    Settle();
    EXPECT_GE(CurrentTripperEntry, 0);
    const NearEarthSeen s{Field(kCtlTripRaLabel), TripperPanel.ra, TripperPanel.dec, TripperPanel.altitude,
                          TripperPanel.azimuth};
    GotoForm(kFormMainMenu);
    EXPECT_TRUE(RunUntilForm(kFormMainMenu));
    return s;
  }
};

TEST_F(NearEarthPlace, ParallaxOnTheFormsAsPyEphemSeesIt) {
  const ReferenceTable table("near_earth_places.csv");
  WorstError shiftError("site's shift of the place against PyEphem's parallax", "'");
  WorstError altAzError("altitude/azimuth against the topocentric place's", "'");
  WorstError geoError("geocentric place against PyEphem's (our orbit's own error)", "'");
  StartQuietly();
  ASSERT_FALSE(HasFatalFailure());
  ObjectInfoServices services = InfoServices();
  services.scopeGoto = RecordNearEarthGoto;
  SetObjectInfoServices(services);
  for (const ReferenceTable::Row& r : table) {
    SCOPED_TRACE(r.text("site") + " " + std::to_string(int(r("day"))) + " " + std::to_string(int(r("hour"))) +
                 "h" + std::to_string(int(r("minute"))));
    const double refGeoRa = r("geo_ra_h"), refGeoDec = r("geo_dec_deg");
    const NearEarthShift parallax = NearEarthShiftOf(r("topo_ra_h"), r("topo_dec_deg"), refGeoRa, refGeoDec);
    ASSERT_GT(std::hypot(parallax.east, parallax.north), 3.0);  // the case is one parallax decides

    AtSite(r, kGeocentric);
    const NearEarthSeen geoInfo = Information();
    const NearEarthSeen geoFinder = Finder();
    const NearEarthSeen geoTripper = Tripper();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::pair<double, double>> gotos = nearEarthGotos;
    AtSite(r, kTopocentric);
    const NearEarthSeen topInfo = Information();
    const NearEarthSeen topFinder = Finder();
    const NearEarthSeen topTripper = Tripper();
    ASSERT_FALSE(HasFatalFailure());
    for (const NearEarthSeen* s : {&geoInfo, &geoFinder, &geoTripper}) EXPECT_EQ(s->raLabel, "Geo RA");
    for (const NearEarthSeen* s : {&topInfo, &topFinder, &topTripper}) EXPECT_EQ(s->raLabel, "Top RA");

    double lstAlt = 0, lstAz = 0;
    NearEarthAltAz(topInfo.ra, topInfo.dec, r("lst_h"), r("lat"), &lstAlt, &lstAz);
    const struct {
      const char* form;
      const NearEarthSeen &geo, &top;
    } forms[] = {{"information", geoInfo, topInfo}, {"finder", geoFinder, topFinder},
                 {"tripper", geoTripper, topTripper}};
    for (const auto& f : forms) {
      SCOPED_TRACE(f.form);
      // The geocentric place: our orbit's own error, the low-accuracy Sun's
      // (some 1e-5 AU of the Earth's place, 2' to 3' seen from 0.019 AU)
      // with the equinox of the year, no light time and no aberration. The
      // Earth taken in a frame other than the object's (the precession
      // since J2000.0 between them) would put it 49' off.
      const double geo = NearEarthArcMinutes(f.geo.ra, f.geo.dec, refGeoRa, refGeoDec);
      geoError.Add(geo, r.index());
      EXPECT_LT(geo, 5.0);
      // The site's shift: PyEphem's parallax to 0.4' (a shown RA rounds to
      // a second of time, 0.25' here).
      const NearEarthShift shift = NearEarthShiftOf(f.top.ra, f.top.dec, f.geo.ra, f.geo.dec);
      const double miss = std::hypot(shift.east - parallax.east, shift.north - parallax.north);
      shiftError.Add(miss, r.index());
      EXPECT_LT(miss, 0.4) << "shift " << shift.east << "' E " << shift.north << "' N, PyEphem's "
                           << parallax.east << "' E " << parallax.north << "' N";
      // The altitude and azimuth are the observer's under both settings.
      for (const NearEarthSeen* s : {&f.geo, &f.top}) {
        const double altAz = NearEarthAltAzArcMinutes(s->alt, s->az, lstAlt, lstAz);
        altAzError.Add(altAz, r.index());
        EXPECT_LT(altAz, 0.4) << s->alt << " " << s->az << " against " << lstAlt << " " << lstAz;
      }
    }
    // The Goto sends the topocentric place whatever the setting.
    ASSERT_EQ(gotos.size(), 1u);
    EXPECT_LT(NearEarthArcMinutes(gotos[0].first, gotos[0].second, topInfo.ra, topInfo.dec), 0.4);
  }
  EXPECT_EQ(Quit(), 0);
  shiftError.Report();
  altAzError.Report();
  geoError.Report();
}

// Tonight's list, which the chart draws, holds the object where the site
// sees it, whatever the Correction setting: a build of the comets and the
// refresh of moving entries for a new time shift it from the geocentric
// place the information gives under "Geocentric" by PyEphem's parallax, to
// 0.4'. Before, both held the geocentric place, 3' to 8' off.
TEST_F(NearEarthPlace, TheListHoldsItWhereTheSiteSeesIt) {
  const ReferenceTable table("near_earth_places.csv");
  StartQuietly();
  ASSERT_FALSE(HasFatalFailure());
  for (const ReferenceTable::Row& r : table) {
    SCOPED_TRACE(r.text("site") + " " + std::to_string(int(r("day"))) + " " + std::to_string(int(r("hour"))) +
                 "h" + std::to_string(int(r("minute"))));
    const NearEarthShift parallax =
        NearEarthShiftOf(r("topo_ra_h"), r("topo_dec_deg"), r("geo_ra_h"), r("geo_dec_deg"));
    AtSite(r, kGeocentric);
    const NearEarthSeen geo = Information();
    ASSERT_FALSE(HasFatalFailure());
    const int y = int(r("year")), mo = int(r("month")), d = int(r("day")), h = int(r("hour")),
              mi = int(r("minute"));
    for (const bool refresh : {false, true}) {
      SCOPED_TRACE(refresh ? "moving entries refreshed" : "list built");
      Preferences.MaxSelectedItems = 3;
      ASSERT_EQ(AllocSelectionList(), 1);
      PresetSelectionCriteria(0, kCatComet, 0);
      SelectionCriteria.ElevationRow = 0;
      BuildSelectionList();
      ASSERT_EQ(SelectionList.entryCount, 1);
      SelectionEntry& e = SelectionList.entries[0];
      if (refresh) {
        e.SetPosition(0.0f, 0.0f);
        UpdateMovingSelectionEntries(y, mo, d, h, mi);
      }
      EXPECT_EQ(e.Frame(), kFrameOfDate);
      const NearEarthShift shift = NearEarthShiftOf(e.Ra(), e.Dec(), geo.ra, geo.dec);
      EXPECT_LT(std::hypot(shift.east - parallax.east, shift.north - parallax.north), 0.4)
          << "shift " << shift.east << "' E " << shift.north << "' N, PyEphem's " << parallax.east << "' E "
          << parallax.north << "' N";
    }
  }
  EXPECT_EQ(Quit(), 0);
}

}  // namespace
