// The scope forms with the built catalogues: form 2400 following a goto of
// the simulated LX200 with the star field around the scope, the two-star
// form choosing from the brightest stars, and the N-star form whose HR rows
// show their Bayer names, with its star field; screenshots at 240 x 320 and
// 480 x 640, by day and at night, in screenshots/scope/.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "catalog/catalog_files.h"
#include "catalog/default_stars.h"
#include "catalog/object_record_codec.h"
#include "catalog/selection_list.h"
#include "skyview/chart_labels.h"
#include "skyview/chart_time.h"
#include "compute/altaz.h"
#include "compute/sidereal.h"
#include "platform/core/files.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/alignment_templates.h"
#include "resources/ids.h"
#include "resources/scope_control_template.h"
#include "scope/alignment.h"
#include "scope/dispatcher.h"
#include "scope/lx200.h"
#include "scope/nstar_form.h"
#include "scope/pointing_model.h"
#include "scope/scope_control_form.h"
#include "scope/two_star_form.h"
#include "shell/color_scheme.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "tests/support/program_fixture.h"

namespace fs = std::filesystem;

namespace {

struct ScopeShotSize {
  int width, height, dpi;
};
constexpr ScopeShotSize kScopeShotSizes[] = {{240, 320, 96}, {480, 640, 192}};
constexpr int kVegaHr = 7001;

class ScopeFormsData : public ProgramTest {
 protected:
  void TearDown() override {
    NStarCount = 0;
    NStarSelectedRow = -1;
    ClearAlignDone();
    ClearPointingModel();
    ScopeControlState = {};
    SimulationFlag = 0;
    ApplyNightColors(0);
    ProgramTest::TearDown();
  }
  // The program with the catalogues of the build folder.
  void StartWithData(const ScopeShotSize& size, int night) {
    ASSERT_TRUE(fs::is_regular_file(fs::path(ORV_BUILD_DIR) / "data" / kDefaultStarFileName))
        << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
    plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
    plat::HarnessOptions options;
    options.width = size.width, options.height = size.height, options.dpi = size.dpi;
    StartQuietly(options);
    Preferences.NightMode = night;
    ApplyNightColors(night);
  }
  void OpenForm(uint32_t formId) {
    GotoForm(formId);
    ASSERT_TRUE(RunUntilForm(formId)) << formId;
    Settle();
  }
  void Shot(const std::string& name) {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "scope";
    fs::create_directories(dir);
    std::string error;
    EXPECT_TRUE(harness_->SaveScreenshot((dir / name).string(), &error)) << error;
  }
  // The screen's pixels over a rectangle of the open form.
  static std::vector<plat::Pixel> FormPixels(int x, int y, int width, int height) {
    std::vector<plat::Pixel> all;
    const plat::Point origin = plat::ClientToScreen(OpenFormWindow, {x, y});
    for (int j = 0; j < height; ++j)
      for (int i = 0; i < width; ++i) all.push_back(plat::Screen().get(origin.x + i, origin.y + j));
    return all;
  }
  static size_t Colours(const std::vector<plat::Pixel>& pixels) {
    return std::set<plat::Pixel>(pixels.begin(), pixels.end()).size();
  }
  // The pixels of a control of the open form.
  static std::vector<plat::Pixel> ControlPixels(int id) {
    const plat::Rect r = plat::GetWindowRect(plat::GetDialogItem(OpenFormWindow, id));
    std::vector<plat::Pixel> all;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) all.push_back(plat::Screen().get(x, y));
    return all;
  }
  static std::string When(const ScopeShotSize& size, int night) {
    return std::to_string(size.width) + (night ? "_night" : "_day") + ".png";
  }
};

}  // namespace

// After a goto of the simulated LX200 the form follows the slew and shows the
// stars around the scope, during the slew and once it has settled.
TEST_F(ScopeFormsData, ScopeControlShowsTheStarsAroundTheScope) {
  for (const ScopeShotSize& size : kScopeShotSizes) {
    for (const int night : {0, 2}) {
      SCOPED_TRACE(When(size, night));
      StartWithData(size, night);
      if (HasFatalFailure()) return;
      SimulationFlag = 1;
      Preferences.ScopeDrive = 5;
      SimulatedMount = {};
      SimulatedMount.Ra = SimulatedMount.TargetRa = 3.0;
      SimulatedMount.Dec = SimulatedMount.TargetDec = 20.0;
      OpenForm(kFormMainMenu);
      // The field: from y 24 to 2 pixels above the text rows.
      const int fieldTop = ScaledY(24), fieldHeight = size.height - MenuBarAllowance() - ScaledY(107);
      size_t followingColours = 0;
      bool shot = false;
      const auto whileFollowing = [&] {
        if (shot || GetCurrentFormId() != kFormScopeControl || !OpenFormWindow) return false;
        const plat::WindowId stop = plat::GetDialogItem(OpenFormWindow, kCtlScopeStop);
        if (!stop || !plat::IsWindowVisible(stop) || ScopeControlState.ScopeRa < 3.5) return false;
        shot = true;
        followingColours = Colours(FormPixels(0, fieldTop, size.width, fieldHeight));
        Shot("scope_control_data_following_" + When(size, night));
        return false;
      };
      harness_->OnIdle(whileFollowing);
      // Orion's belt.
      ScopeGoto(5.6, -1.2, -1);
      EXPECT_TRUE(RunUntilForm(kFormScopeControl));
      harness_->OnIdle({});
      Settle(whileFollowing);  // the follow loop the first paint posted
      EXPECT_TRUE(shot);
      EXPECT_NEAR(ScopeControlState.ScopeRa, 5.6, 1.0 / 15);
      // Stars of several brightnesses, the scope's mark and the compass.
      EXPECT_GE(followingColours, 4u);
      EXPECT_GE(Colours(FormPixels(0, fieldTop, size.width, fieldHeight)), 4u);
      Shot("scope_control_data_settled_" + When(size, night));
      EXPECT_EQ(Quit(), 0);
    }
  }
}

// Star 1 from an empty list: the brightest stars are listed and only those
// 20 to 60 degrees high kept, the chart aimed at the first; the pair chosen
// from that list aligns; then four N-star stars by their Bayer names.
TEST_F(ScopeFormsData, AlignmentFormsChooseFromTheBrightestStars) {
  for (const ScopeShotSize& size : kScopeShotSizes) {
    for (const int night : {0, 2}) {
      SCOPED_TRACE(When(size, night));
      StartWithData(size, night);
      if (HasFatalFailure()) return;
      Preferences.ScopeDrive = 0;
      Preferences.MountType = 0;
      Preferences.AlignMethod = 0;
      ObserverSite.Latitude = 45;
      ObserverSite.SinLatitude = static_cast<float>(std::sin(45 / 57.29577951308232));
      ObserverSite.CosLatitude = static_cast<float>(std::cos(45 / 57.29577951308232));
      SelectionList.entryCount = SelectionList.shownCount = 0;
      OpenForm(kFormMainMenu);
      OpenForm(kFormTwoStar);
      Press(kCtlTwoStarChoose1);
      EXPECT_EQ(StarPickPending, 1);
      EXPECT_EQ(Preferences.ChartType, 3);
      EXPECT_EQ(Preferences.AlignPickMode, 1);
      ASSERT_GT(SelectionList.entryCount, 5);
      int year, month, day, hour, minute, second;
      GetLocalDateTime(&year, &month, &day, &hour, &minute, &second);
      const double lst =
          LocalSiderealTime(year, month, day, hour, minute, second, ObserverSite.Longitude, ObserverSite.GmtOffset);
      for (int i = 0; i < SelectionList.entryCount; ++i) {
        const SelectionEntry& e = SelectionList.entries[i];
        ASSERT_EQ(e.TypeIndex(), 30) << e.Name();
        const double alt = AltitudeDeg(lst, e.Ra(), e.Dec(), ObserverSite.Latitude);
        EXPECT_GE(alt, 20 - 1e-6) << e.Name();
        EXPECT_LE(alt, 60 + 1e-6) << e.Name();
      }
      ObjectRecord target{};
      GetChartTarget(&target);
      EXPECT_NEAR(target.Ra, SelectionList.entries[0].Ra(), 1e-5);
      EXPECT_NEAR(target.Dec, SelectionList.entries[0].Dec(), 1e-5);
      EXPECT_EQ(SelectionList.currentRow, 0);

      // The user leaves the cursor on a star and comes back; then star 2
      // from what the thinning kept.
      const SelectionEntry first = SelectionList.entries[ShownSelectionEntry(0)];
      OpenForm(kFormTwoStar);
      EXPECT_EQ(std::string(WorkingStar1.name), std::string(first.Name()).substr(0, 9));
      int row2 = -1;
      for (int r = 0; r < SelectionList.shownCount && row2 < 0; ++r)
        if (SelectionList.entries[ShownSelectionEntry(r)].ObjectNumber() != first.ObjectNumber()) row2 = r;
      ASSERT_GE(row2, 0);
      Press(kCtlTwoStarChoose2);
      SelectionList.currentRow = row2;
      OpenForm(kFormTwoStar);
      EXPECT_NE(WorkingStar2.Ra, 0);
      Shot("twostar_1300_data_" + When(size, night));
      Press(kCtlTwoStarAlign);
      ASSERT_EQ(IsAlignDone(), 1);

      // N-star: Vega by its HR number, then three stars of the list, each
      // read a little off.
      NStarCount = 0;
      AlignStarRecord vega{};
      vega.source = kVegaHr;
      vega.catalogCode = 28;
      std::snprintf(vega.name, sizeof vega.name, "Vega");
      vega.Ra = 279.23, vega.Dec = 38.78;
      ASSERT_EQ(NStarAddChosenStar(&vega, vega.Ra + 0.15, vega.Dec - 0.05), 1);
      for (int r = 0; r < SelectionList.shownCount && NStarCount < 4; ++r) {
        const SelectionEntry& e = SelectionList.entries[ShownSelectionEntry(r)];
        AlignStarRecord s{};
        s.source = e.ObjectNumber();
        s.catalogCode = e.CatalogCode();
        std::snprintf(s.name, sizeof s.name, "%.9s", e.Name());
        s.Ra = e.Ra() * 15, s.Dec = e.Dec();
        NStarAddChosenStar(&s, s.Ra + 0.2 + 0.05 * r, s.Dec - 0.1 + 0.03 * r);
      }
      ASSERT_EQ(NStarCount, 4);
      NStarScaleRows[0] = NStarScaleRows[1] = 3;
      OpenForm(kFormNStar);
      Press(kCtlNStarCalc);
      EXPECT_FALSE(Said("Please add at least 4 stars to do correction."));
      // The star field below the diagrams shows stars.
      const int fieldTop = ScaledY(215);
      EXPECT_GE(Colours(FormPixels(3, fieldTop, size.width - 6, size.height - ScaledY(22 + 215) - ScaledY(30))), 3u);
      Shot("nstar_2100_data_" + When(size, night));
      EXPECT_EQ(Quit(), 0);
    }
  }
}

// An HR star's row shows the star's Bayer name whatever name was stored; a
// star of another catalogue shows its stored name.
TEST_F(ScopeFormsData, AnHrStarShowsItsBayerName) {
  StartWithData(kScopeShotSizes[0], 0);
  if (HasFatalFailure()) return;
  // HR 7001 is Vega, alpha Lyrae.
  ASSERT_EQ(LoadDefaultStars(0), 1);
  const int vega = FindDefaultStarByHr(kVegaHr);
  ASSERT_GE(vega, 0);
  EXPECT_EQ(DefaultStarList[static_cast<size_t>(vega)].BayerLetter, 'a');
  Preferences.ScopeDrive = 0;
  Preferences.AlignMethod = 1;
  struct Row {
    int catalogCode;
    const char* name;
  } rows[] = {{28, "Vega"}, {28, "Other"}, {0, "Vega"}};
  std::vector<std::vector<plat::Pixel>> shown;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    NStarCount = 0;
    AlignStarRecord s{};
    s.source = kVegaHr;
    s.catalogCode = row.catalogCode;
    std::snprintf(s.name, sizeof s.name, "%s", row.name);
    s.Ra = 279.23, s.Dec = 38.78;
    ASSERT_EQ(NStarAddChosenStar(&s, s.Ra, s.Dec), 1);
    OpenForm(kFormMainMenu);
    OpenForm(kFormNStar);
    shown.push_back(ControlPixels(kCtlNStarList));
  }
  EXPECT_EQ(shown[0], shown[1]);
  EXPECT_NE(shown[0], shown[2]);
  EXPECT_EQ(Quit(), 0);
}
