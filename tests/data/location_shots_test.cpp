// The Location form with the built world pictures and city file: the fields
// with the small world picture, the full map after a tap, and the city list
// with a place chosen, at 240 x 320 and 480 x 640, by day and at night,
// written to screenshots/location/ to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "platform/core/files.h"
#include "platform/image.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/preference_pages.h"
#include "settings/city_list.h"
#include "services/location_site.h"
#include "settings/world_map.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/support/built_bitmaps.h"
#include "tests/support/program_fixture.h"
#include "tests/support/screen_pixels.h"

namespace fs = std::filesystem;

namespace {

class LocationShots : public ProgramTest {
 protected:
  std::string Shot(const std::string& name) const {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "location";
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(harness_->SaveScreenshot(path)) << path;
    return path;
  }
  // Distinct colours in a band of a screenshot: a picture has many, an empty
  // band with a cross two or three.
  static size_t Colours(const std::string& path, int top, int bottom) {
    const plat::ImageResult image = plat::LoadImageFile(path);
    EXPECT_TRUE(image.ok()) << image.error;
    std::set<plat::Pixel> seen;
    for (int y = top; y < bottom && y < image.surface.height(); ++y)
      for (int x = 0; x < image.surface.width(); ++x) seen.insert(image.surface.get(x, y));
    return seen.size();
  }
  static size_t WhitePixels(const std::string& path, int top, int bottom) {
    const plat::ImageResult image = plat::LoadImageFile(path);
    size_t n = 0;
    for (int y = top; y < bottom && y < image.surface.height(); ++y)
      for (int x = 0; x < image.surface.width(); ++x) n += image.surface.get(x, y) == plat::ToPixel(plat::kWhite);
    return n;
  }
  void Press(int id) {
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(id, 0));
    Settle();
  }
  // The program at 240 x 320 times scale with the built pictures, on the
  // Location form.
  void OpenAtScale(int scale, const std::string& bitmaps) {
    ASSERT_EQ(UseBuiltBitmaps(ORV_BUILD_DIR, bitmaps, "6015.png"), "");
    plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
    plat::HarnessOptions options;
    options.width = 240 * scale;
    options.height = 320 * scale;
    options.dpi = 96 * scale;
    StartQuietly(options);
    ASSERT_FALSE(HasFatalFailure());
  }
  void OpenLocation() {
    GotoForm(kFormLocation);
    ASSERT_TRUE(RunUntilForm(kFormLocation));
    Settle();
  }
  void TearDown() override {
    SetBitmapFolder("");
    FreeWorldMapSurface();  // the form may still be open
    LocationFormState = {};
    ProgramTest::TearDown();
  }
};

}  // namespace

TEST_F(LocationShots, FieldsMapAndCityListAtTwoSizesByDayAndNight) {
  struct Screen {
    int w, h, dpi, night;
  } screens[] = {{240, 320, 96, 0}, {240, 320, 96, 2}, {480, 640, 192, 0}, {480, 640, 192, 2}};
  for (const Screen& s : screens) {
    const std::string suffix = "_" + std::to_string(s.w) + (s.night ? "_night" : "_day") + ".png";
    ASSERT_EQ(UseBuiltBitmaps(ORV_BUILD_DIR, "location_bitmaps", "6015.png"), "");
    ASSERT_TRUE(fs::is_regular_file(fs::path(ORV_BUILD_DIR) / "data" / kCityFileName));
    plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
    plat::HarnessOptions options;
    options.width = s.w;
    options.height = s.h;
    options.dpi = s.dpi;
    StartQuietly(options);
    ASSERT_FALSE(HasFatalFailure());
    Preferences.NightMode = s.night;
    ApplyNightColors(s.night);
    ObserverSite.Longitude = 1.8f;
    ObserverSite.Latitude = 48.1f;
    GotoForm(kFormLocation);
    ASSERT_TRUE(RunUntilForm(kFormLocation));
    Settle();
    // The small world picture lies under the title, 120 design pixels high.
    const std::string fields = Shot("location_fields" + suffix);
    EXPECT_GT(Colours(fields, ScaledY(30), ScaledY(140)), 8u) << fields;

    Press(kCtlLocMap);
    const int* r = LocationFormState.MapRect;
    const plat::Point p = plat::ClientToScreen(OpenFormWindow, {r[0] + r[2] / 3, r[1] + r[3] / 3});
    harness_->input().Tap(p.x, p.y);
    Settle();
    const std::string map = Shot("location_map" + suffix);
    EXPECT_GT(Colours(map, r[1] + ScaledY(20), r[1] + r[3]), 2u) << map;
    if (s.night) {
      EXPECT_EQ(WhitePixels(map, r[1] + ScaledY(20), r[1] + r[3]), 0u) << map;  // land is dim red
    }
    Press(kCtlLocCancel);

    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlLocList, 0));
    ASSERT_TRUE(RunUntilForm(kFormLocationList));
    Settle();
    LocationRecord city{};
    int paris = -1;
    for (int i = 0; paris < 0 && ReadLocationRecord(i, &city); ++i)
      if (std::strcmp(city.City, "Paris") == 0) paris = i;
    ASSERT_GE(paris, 0);
    const plat::WindowId list = plat::GetDialogItem(OpenFormWindow, kCtlCityList);
    SelectListRow(list, paris);
    MakeListRowVisible(list, paris);
    SetActiveForm(OpenFormWindow);
    LocationListShowCity();
    Settle();
    Shot("location_list" + suffix);
    EXPECT_EQ(LocationFormState.ChosenCity, paris);
    ApplyNightColors(0);
    Quit();
  }
}


// The Condition popup chosen with the pen, then the world map and its Ok:
// the rows the popup's list covered (Elevation, GMT, T and P) read as on a
// freshly opened form, with nothing of the list left on them.
TEST_F(LocationShots, NothingOfTheConditionListStaysAfterTheMap) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    OpenAtScale(scale, "location_bitmaps_stale");
    if (HasFatalFailure()) return;
    OpenLocation();
    plat::Rect rows = plat::GetWindowRect(Control(kCtlLocElevation));
    for (int id : {kCtlLocGmt, kCtlLocTemperature, kCtlLocPressure})
      rows = plat::Union(rows, plat::GetWindowRect(Control(id)));
    ASSERT_TRUE(ChooseInPopup(kCtlLocCondition, kCtlLocConditionList, -1));
    Shot("location_condition_chosen_" + std::to_string(240 * scale) + ".png");
    Press(kCtlLocMap);
    Press(kCtlLocOk);
    ASSERT_EQ(GetCurrentFormId(), kFormLocation);
    const std::vector<plat::Pixel> after = ScreenPixelsIn(rows);
    Shot("location_after_map_" + std::to_string(240 * scale) + ".png");
    GotoForm(kFormMainMenu);
    ASSERT_TRUE(RunUntilForm(kFormMainMenu));
    OpenLocation();
    EXPECT_TRUE(after == ScreenPixelsIn(rows));
    Quit();
  }
}

// A field entered with the pen and the entry box, alone or around the world
// map and its Ok: once the box has closed, the form reads as the same form
// opened afresh on the site the entries made, with nothing of the box, its
// edit line or a popup's list left over the fields or the small map.
TEST_F(LocationShots, NothingOfTheEntryBoxStaysAfterAValidEntry) {
  enum Step { kElevation, kLatitude, kMapOk, kMapTapOk, kCondition };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } roads[] = {
      {"elevation", {kElevation}},
      {"latitude", {kLatitude}},
      {"latitude_map", {kLatitude, kMapOk}},
      {"map_latitude", {kMapOk, kLatitude}},
      {"condition_map_latitude", {kCondition, kMapTapOk, kLatitude}},
      {"elevation_map_elevation", {kElevation, kMapTapOk, kElevation}},
  };
  for (int scale : {1, 2}) {
    for (const auto& road : roads) {
      SCOPED_TRACE(std::string(road.name) + " at " + std::to_string(240 * scale));
      OpenAtScale(scale, "location_bitmaps_entry");
      if (HasFatalFailure()) return;
      ObserverSite.Elevation = 100;
      ObserverSite.Latitude = 48.1f;
      ObserverSite.Longitude = 1.8f;
      OpenLocation();
      int elevations = 0, latitudes = 0;
      for (Step step : road.steps) {
        switch (step) {
          case kElevation:
          case kLatitude: {
            // The pen on the field, a new value typed, the box's Ok.
            const int id = step == kElevation ? kCtlLocElevation : kCtlLocLatitude;
            std::string text = step == kElevation ? std::to_string(200 + 10 * ++elevations)
                                                  : plat::GetDialogItemText(OpenFormWindow, kCtlLocLatitude);
            if (step == kLatitude) text[0] = static_cast<char>('1' + ++latitudes);  // 20°, 30° .. north
            const plat::Rect r = plat::GetWindowRect(Control(id));
            bool typed = false;
            harness_->OnIdle([&] {
              if (typed) return false;
              const plat::WindowId w = DialogHolding(kCtlEditFieldText);
              if (!w || !plat::IsWindowVisible(w)) return false;
              typed = true;
              plat::SetDialogItemText(w, kCtlEditFieldText, text);
              const plat::Rect ok = plat::GetWindowRect(plat::GetDialogItem(w, plat::kIdOk));
              harness_->input().Tap((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
              return true;
            });
            harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            harness_->RunUntil([&] { return typed; });
            harness_->OnIdle({});
            Settle();
            ASSERT_TRUE(typed);
            ASSERT_EQ(plat::GetDialogItemText(OpenFormWindow, id), text);
            break;
          }
          case kMapOk:
          case kMapTapOk:
            Press(kCtlLocMap);
            if (step == kMapTapOk) {
              const int* m = LocationFormState.MapRect;
              const plat::Point p = plat::ClientToScreen(OpenFormWindow, {m[0] + m[2] / 3, m[1] + m[3] / 3});
              harness_->input().Tap(p.x, p.y);
              Settle();
            }
            Press(kCtlLocOk);
            break;
          case kCondition:
            ASSERT_TRUE(ChooseInPopup(kCtlLocCondition, kCtlLocConditionList, 1));
            break;
        }
        if (HasFatalFailure()) return;
      }
      ASSERT_EQ(GetCurrentFormId(), kFormLocation);
      const std::string suffix = std::string(road.name) + "_" + std::to_string(240 * scale) + ".png";
      Shot("location_after_" + suffix);
      const plat::Rect body = plat::GetWindowRect(OpenFormWindow);
      const std::vector<plat::Pixel> after = ScreenPixelsIn(body);
      // The entries saved with the form's Ok, and the form opened again.
      Press(kCtlLocOk);
      ASSERT_NE(GetCurrentFormId(), kFormLocation);
      if (elevations) {
        EXPECT_EQ(ObserverSite.Elevation, 200 + 10 * elevations);
      }
      OpenLocation();
      Shot("location_fresh_" + suffix);
      const std::vector<plat::Pixel> fresh = ScreenPixelsIn(body);
      int differ = 0;
      for (size_t i = 0; i < fresh.size() && i < after.size(); ++i) differ += fresh[i] != after[i];
      EXPECT_EQ(differ, 0);
      Quit();
    }
  }
}
