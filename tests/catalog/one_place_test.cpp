// One place for a body at one moment, read where the observer reads it: the
// finder's panel and its Goto, the chart's title, the object information's
// fields and the night tripper's panel, at four sites (a white-night one and
// a southern one among them), and at Paris and Sydney at Mars's opposition of
// 2027, against PyEphem (tests/reference/body_places.csv, made by
// body_places_pyephem.py). The Correction setting is the start value,
// geocentric: the RA and Dec shown are the geocentric apparent place of date;
// the altitude and azimuth are the observer's, with the Moon's parallax; a
// goto sends the topocentric place.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_set.h"
#include "catalog/feature_records.h"
#include "catalog/finder_form.h"
#include "catalog/named_lists.h"
#include "catalog/night_tripper_form.h"
#include "catalog/object_info.h"
#include "catalog/object_info_services.h"
#include "catalog/object_info_state.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "skyview/chart_labels.h"
#include "skyview/chart_state.h"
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

constexpr int kOnePlaceCeres = 6;  // in the fixture comet file

struct OnePlaceGoto {
  double ra, dec;
  int mode;
};
std::vector<OnePlaceGoto> onePlaceGotos;
void RecordOnePlaceGoto(double ra, double dec, int mode) { onePlaceGotos.push_back({ra, dec, mode}); }

// Separation in arc minutes of two places (hours, degrees).
double OnePlaceArcMinutes(double ra1, double dec1, double ra2, double dec2) {
  const double r = M_PI / 180;
  const double c = std::sin(dec1 * r) * std::sin(dec2 * r) +
                   std::cos(dec1 * r) * std::cos(dec2 * r) * std::cos((ra1 - ra2) * 15 * r);
  return std::acos(std::fmin(1.0, c)) / r * 60;
}
// Altitude-azimuth difference in arc minutes (azimuth scaled by cos alt).
double OnePlaceAltAzArcMinutes(double alt1, double az1, double alt2, double az2) {
  double daz = std::fmod(az1 - az2 + 540.0, 360.0) - 180.0;
  return std::hypot(alt1 - alt2, daz * std::cos(alt2 * M_PI / 180)) * 60;
}

struct OnePlaceSeen {
  double ra, dec, alt, az;
};

class OnePlace : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    const fs::path program = home_ / "program";
    ASSERT_EQ(BuildObjectFixture(program.string()), "");
    ASSERT_TRUE(WriteOrbitFixtureFile((program / "data" / "orvinelle_comet.ppc").string()));
    ResetObjectCatalogs(program.string());
  }
  void TearDown() override {
    onePlaceGotos.clear();
    ClearNamedLists();
    ProgramTest::TearDown();
  }
  static void AtSite(const ReferenceTable::Row& r) {
    const double lat = r("lat");
    ObserverSite.Latitude = static_cast<float>(lat);
    ObserverSite.Longitude = static_cast<float>(-r("lon_east"));
    ObserverSite.SinLatitude = static_cast<float>(std::sin(lat * M_PI / 180));
    ObserverSite.CosLatitude = static_cast<float>(std::cos(lat * M_PI / 180));
    ObserverSite.GmtOffset = static_cast<int32_t>(r("offset"));
    ObserverSite.Elevation = 0;
    Preferences.Correction = kGeocentric;
    Preferences.TimeUpdate = 1;  // the date and time set here stand
    Preferences.ChartType = 2;
    SetCurrentDateTime(int(r("year")), int(r("month")), int(r("day")), int(r("hour")), int(r("minute")), 0);
  }
  std::string Field(int id) const {
    const plat::WindowId c = plat::FindChild(OpenFormWindow, id);
    return c ? plat::GetWindowText(c) : "";
  }
  void ChooseInFinder(int catalogCode, int row) {
    OpenFinder(kFormMainMenu, catalogCode);
    ASSERT_TRUE(RunUntilForm(kFormFinder));
    Settle();
    SelectListRow(Control(kCtlFinderObjectList), row);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand,
                      plat::MakeCommandParam(kCtlFinderObject, kCtlFinderObjectList));
    Settle();
    ASSERT_EQ(FinderState.found, 1);
  }
};

TEST_F(OnePlace, FinderChartInformationTripperAndGotoAgree) {
  const ReferenceTable table("body_places.csv");
  WorstError placeError("RA/Dec shown against PyEphem's geocentric place", "'");
  WorstError altAzError("altitude/azimuth shown against PyEphem's topocentric one", "'");
  WorstError gotoError("goto against PyEphem's topocentric place", "'");
  std::string site;
  for (const ReferenceTable::Row& r : table) {
    const std::string body = r.text("body");
    SCOPED_TRACE(r.text("site") + " " + body);
    if (r.text("site") != site) {
      if (!site.empty()) {
        EXPECT_EQ(Quit(), 0);
      }
      ResetProgramState();
      ResetObjectCatalogs((home_ / "program").string());
      StartQuietly();
      ASSERT_FALSE(HasFatalFailure());
      site = r.text("site");
    }
    AtSite(r);
    ObjectInfoServices services = InfoServices();
    services.scopeGoto = RecordOnePlaceGoto;
    SetObjectInfoServices(services);
    const bool ceres = body == "Ceres";
    const int bodyId = body == "Moon" ? 1 : body == "Mars" ? 4 : body == "Jupiter" ? 5 : 6;
    // Ceres is a minor planet of the comet file: its place is for the mean
    // equinox of 1 January of the year, without nutation and aberration (up
    // to 2' from the apparent place of date); its parallax is under 4". The
    // planets' places are geometric, a few tens of arcseconds from the
    // apparent ones. A second precession from J2000.0 would move them some 20'.
    const double geoTol = ceres ? 2.5 : 0.5;
    const double altAzTol = body == "Moon" ? 1.0 : geoTol;
    std::vector<std::pair<const char*, OnePlaceSeen>> seen;

    // The finder: its panel, then its Goto.
    ChooseInFinder(ceres ? kCatComet : kCatPlanet, ceres ? kOnePlaceCeres : bodyId);
    ASSERT_FALSE(HasFatalFailure());
    seen.push_back({"finder", {FinderPanel.ra, FinderPanel.dec, FinderPanel.altitude, FinderPanel.azimuth}});
    onePlaceGotos.clear();
    {
      const DeviceClockAt clock({CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, 0});
      Tap(kCtlFinderGoto);  // the goto's moment is the device clock's
    }
    if (r("alt_deg") > 2.5) {
      ASSERT_EQ(onePlaceGotos.size(), 1u);
      EXPECT_EQ(onePlaceGotos[0].mode, -1);  // of date, as computed
      const double goError =
          OnePlaceArcMinutes(onePlaceGotos[0].ra, onePlaceGotos[0].dec, r("topo_ra_h"), r("topo_dec_deg"));
      gotoError.Add(goError, r.index());
      EXPECT_LT(goError, geoTol);
    } else {
      EXPECT_TRUE(onePlaceGotos.empty());
    }

    // The chart opened on it from the finder: its title's place.
    info_->clear();
    Tap(kCtlFinderSky);
    ASSERT_TRUE(GetCurrentFormId() == kFormSkyChart || RunUntilForm(kFormSkyChart));
    Settle();
    ASSERT_EQ(GetCurrentFormId(), kFormSkyChart);
    // The fixture has no star files: the chart draws no title of its own.
    // Its title's computation, on the target the finder handed it.
    DrawChartTitle(ChartLst.hours, &ChartTarget);
    seen.push_back({"chart", {ChartTitleState.ra, ChartTitleState.dec, ChartTitleState.altitude,
                              ChartTitleState.azimuth}});

    // The object information on its tab, read from the form's fields.
    ObjectInfoState.tab = ceres ? kInfoTabComets : kInfoTabPlanets;
    ObjectInfoState.currentIndex = ObjectInfoState.lastIndex = (ceres ? kOnePlaceCeres : bodyId) + 1;
    ClearSelectedObject();
    GotoForm(kFormObjectInfo);
    ASSERT_TRUE(RunUntilForm(kFormObjectInfo));
    Settle();
    seen.push_back({"information",
                    {SexagesimalFieldValue(Field(kCtlInfoRa)), SexagesimalFieldValue(Field(kCtlInfoDec)),
                     SexagesimalFieldValue(Field(kCtlInfoAlt)), SexagesimalFieldValue(Field(kCtlInfoAz))}});

    // The night tripper over a list holding the body.
    if (!ceres) {
      Preferences.MaxSelectedItems = 3;
      ASSERT_EQ(AllocSelectionList(), 1);
      SelectionListRecord& l = SelectionList;
      l.shownCount = l.entryCount = 0;
      l.classFilter = 0;
      l.currentRow = -1;
      SelectionFillLimit = MaxSelectedCount();
      ObjectRecord rec{};
      rec.Catalog = kCatPlanet;
      rec.Number = bodyId;
      rec.Type = 27;
      ASSERT_EQ(AddSelectionEntry(bodyId, kListBody, l.entries.data(), rec), 1);
      l.entryCount = l.shownCount = 1;
      GotoForm(kFormNightTripper);
      ASSERT_TRUE(RunUntilForm(kFormNightTripper));
      Settle();
      SelectListRow(Control(kCtlTripList), 0);
      plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlTripList));
      Settle();
      ASSERT_GE(CurrentTripperEntry, 0);
      seen.push_back({"tripper", {TripperPanel.ra, TripperPanel.dec, TripperPanel.altitude, TripperPanel.azimuth}});
    }
    GotoForm(kFormMainMenu);
    ASSERT_TRUE(RunUntilForm(kFormMainMenu));

    for (const auto& [form, s] : seen) {
      SCOPED_TRACE(form);
      const double place = OnePlaceArcMinutes(s.ra, s.dec, r("geo_ra_h"), r("geo_dec_deg"));
      const double altAz = OnePlaceAltAzArcMinutes(s.alt, s.az, r("alt_deg"), r("az_deg"));
      placeError.Add(place, r.index());
      altAzError.Add(altAz, r.index());
      EXPECT_LT(place, geoTol) << s.ra << " " << s.dec;
      EXPECT_LT(altAz, altAzTol) << s.alt << " " << s.az;
    }
  }
  EXPECT_EQ(Quit(), 0);
  placeError.Report();
  altAzError.Report();
  gotoError.Report();
}

}  // namespace
