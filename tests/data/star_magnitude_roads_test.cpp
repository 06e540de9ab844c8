// One star, one magnitude on every road, over the built catalogue files: the
// brightest stars found by their HR or Hipparcos number (catlookup, the
// finder's panel, the chart and tonight's list it leaves, ObjectInfo) read
// the magnitude they read by name, the published one within the files'
// step of 1/16 magnitude. The star entries' magnitude byte is unsigned and
// holds 0 for Sirius, Canopus, Arcturus and Rigil Kentaurus.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_files.h"
#include "catalog/default_stars.h"
#include "catalog/finder_form.h"
#include "catalog/object_tables.h"
#include "catalog/object_info_state.h"
#include "catalog/selected_object.h"
#include "catalog/record_file.h"
#include "catalog/selection_list.h"
#include "platform/core/files.h"
#include "platform/msgbox.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/finder_template.h"
#include "resources/ids.h"
#include "resources/object_info_template.h"
#include "resources/sky_chart_template.h"
#include "shell/control_blocks.h"
#include "skyview/chart_state.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/program_fixture.h"
#include "tests/support/reference_table.h"

namespace star_magnitude_roads_test {

namespace fs = std::filesystem;

// Half the files' step (1/32) and half the printed last digit.
constexpr double kPrintedTolerance = 1.0 / 32 + 0.005;
// Half the step and half of a tenth, for one decimal as a form shows it.
constexpr double kShownTolerance = 1.0 / 32 + 0.05;

bool HaveStarFiles() {
  const fs::path data = fs::path(ORV_BUILD_DIR) / "data";
  for (const char* name : {"orvinelle_default_stars.ppc", "orvinelle_brightstar.ppc", "orvinelle_hr.ppc",
                           "orvinelle_hip_110k.ppc", "orvinelle_hip_110k_idx.ppc"})
    if (!fs::is_regular_file(data / name)) return false;
  return true;
}

// What catlookup prints on its "magnitude" line for the lookup ("HR 2491");
// "" when it prints none.
std::string PrintedMagnitude(const std::string& lookup) {
  const std::string command = std::string(ORV_BUILD_DIR) + "/tools/catlookup/catlookup " + lookup + " --folder " +
                              ORV_BUILD_DIR + " 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  if (!out) return {};
  std::string value;
  char line[256];
  while (std::fgets(line, sizeof line, out)) {
    const std::string text(line);
    if (text.rfind("magnitude ", 0) != 0) continue;
    value = text.substr(text.find_first_not_of(' ', 10));
    while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) value.pop_back();
  }
  pclose(out);
  return value;
}

// The bright star's row of that proper name in the built files; -1 when none.
int BrightStarRow(const std::string& name) {
  SetProgramFolder(ORV_BUILD_DIR);
  const int32_t n = BrightStarCount();
  for (int32_t i = 0; i < n; ++i) {
    BrightStarRecord star{};
    if (GetBrightStarRecord(i, &star) && name == star.Name) return i;
  }
  return -1;
}

// catlookup by HR number, by Hipparcos number and by name (the bright stars'
// row) prints one magnitude for each star, its V of the Bright Star
// Catalogue.
TEST(StarMagnitudeRoads, CatlookupPrintsOneMagnitudeByNumberAndByName) {
  if (!HaveStarFiles()) GTEST_SKIP() << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
  const ReferenceTable table("bright_star_magnitudes.csv");
  for (const ReferenceTable::Row& star : table) {
    const std::string& name = star.text("star");
    SCOPED_TRACE(name);
    const int row = BrightStarRow(name);
    ASSERT_GE(row, 0);
    const std::string byName = PrintedMagnitude("54 " + std::to_string(row));
    const std::string byHr = PrintedMagnitude("HR " + star.text("hr"));
    const std::string byHip = PrintedMagnitude("HIP " + star.text("hip"));
    ASSERT_FALSE(byName.empty());
    EXPECT_NEAR(std::atof(byName.c_str()), star("bsc_v"), kPrintedTolerance);
    EXPECT_EQ(byHr, byName);
    EXPECT_EQ(byHip, byName);
  }
  ForgetDefaultStars();
}

class StarMagnitudeForms : public ProgramTest {
 protected:
  void StartOnBuiltFiles() {
    plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
    plat::HarnessOptions options{240, 320, 96};
    options.start = {2026, 12, 15, 21, 30, 0};
    StartQuietly(options);
    ASSERT_FALSE(HasFatalFailure());
    Preferences.CardCatalog = 4;  // the full Hipparcos file: HR and HIP numbers offered
    Preferences.ChartType = 2;    // Whole Sky: every star goes to the chart
    OpenFinder(kFormMainMenu, kCatMessier);
    ASSERT_TRUE(RunUntilForm(kFormFinder));
    Settle();
  }
  void Choose(int trigger, int list, int row) {
    SelectListRow(Control(list), row);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(trigger, list));
    Settle();
  }
  int CatalogRow(int code) const {
    const plat::WindowId list = Control(kCtlFinderCatalogList);
    for (int row = 0; row < GetListRowCount(list); ++row)
      if (NarrowText(plat::ListViewText(list, row)) == CatalogCodeTable[code].LongName) return row;
    return -1;
  }
  // The value the finder's panel drew under its "Mag" label at the last
  // drawing; "" when it drew none.
  static std::string PanelMagnitude(const DrawnTexts& drawn) {
    const std::vector<plat::TextDraw>& draws = drawn.draws();
    size_t label = draws.size();
    for (size_t i = 0; i < draws.size(); ++i)
      if (plat::U32ToUtf8(draws[i].text) == "Mag") label = i;
    if (label == draws.size()) return {};
    for (size_t i = label + 1; i < draws.size(); ++i)
      if (std::abs(draws[i].ink.left - draws[label].ink.left) <= 2 && draws[i].ink.top > draws[label].ink.top)
        return plat::U32ToUtf8(draws[i].text);
    return {};
  }
  std::string Field(int id) const {
    char text[64] = "";
    ::GetField(id, text, sizeof text);
    return text;
  }
};

// The finder's panel of each star found by HR and by Hipparcos number, the
// chart it is shown on ("Sky"), the entry tonight's list takes for it and
// ObjectInfo opened from the chart: each reads the star's V of the Bright
// Star Catalogue, as the star's own name gives it.
TEST_F(StarMagnitudeForms, FinderChartListAndObjectInfoReadTheStarsMagnitude) {
  if (!HaveStarFiles()) GTEST_SKIP() << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
  const ReferenceTable table("bright_star_magnitudes.csv");
  for (const ReferenceTable::Row& star : table) {
    for (const int code : {kCatHr, kCatHipparcos}) {
      const std::string number = star.text(code == kCatHr ? "hr" : "hip");
      SCOPED_TRACE(star.text("star") + " " + CatalogCodeTable[code].Prefix + number);
      const double v = star("bsc_v");
      ResetProgramState();
      fs::remove_all(home_);
      StartOnBuiltFiles();
      ASSERT_FALSE(HasFatalFailure());
      const int row = CatalogRow(code);
      ASSERT_GE(row, 0);
      Choose(kCtlFinderCatalog, kCtlFinderCatalogList, row);
      for (const char d : number) Tap(kCtlFinderDigit0 + (d - '0'));
      DrawnTexts drawn;
      Tap(kCtlFinderFind);
      ASSERT_EQ(FinderState.found, 1);
      EXPECT_NEAR(SelectedObject.record.Magnitude, v, 1.0 / 32);
      const std::string panel = PanelMagnitude(drawn);
      ASSERT_FALSE(panel.empty());
      EXPECT_NEAR(std::atof(panel.c_str()), v, kShownTolerance) << panel;

      Tap(kCtlFinderSky);
      ASSERT_EQ(GetCurrentFormId(), kFormSkyChart);
      EXPECT_NEAR(ChartTarget.Magnitude, v, 1.0 / 32);
      const SelectionEntry* entry = nullptr;
      for (int32_t i = 0; i < SelectionList.entryCount; ++i) {
        const SelectionEntry& e = SelectionList.entries[size_t(i)];
        if (e.CatalogCode() == code && e.ObjectNumber() == std::atoi(number.c_str())) entry = &e;
      }
      ASSERT_NE(entry, nullptr) << "the star is not in tonight's list";
      EXPECT_NEAR(entry->Magnitude10() / 10.0, v, kShownTolerance);

      Tap(kCtlChartInfo);
      if (GetCurrentFormId() != kFormObjectInfo) {
        ASSERT_TRUE(RunUntilForm(kFormObjectInfo));
      }
      Settle();
      EXPECT_NEAR(ObjectInfoState.infoObject.Magnitude, v, 1.0 / 32);
      const std::string shown = Field(kCtlInfoMagnitude);
      EXPECT_NEAR(std::atof(shown.c_str()), v, kShownTolerance) << shown;
      EXPECT_EQ(shown, panel);
      Quit();
    }
  }
}

}  // namespace star_magnitude_roads_test
