// The built program on a road where the sky chart draws while another form
// is in front of it: a sky point tapped on the chart (the object popup
// empty), the chart's Date & Time form left open past the chart's
// five-minute redraw, then Cancel. The redraw does not reach for the object
// popup on the form in front (it said "no popup on the form to label:
// 1906" on standard error). At 240 x 320 and 480 x 640.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace chart_under_a_form_roads_test {

namespace fs = std::filesystem;

using ChartUnderAForm = ScriptRoadsTest;

TEST_F(ChartUnderAForm, TheChartsRedrawLeavesTheFormInFrontAlone) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const fs::path home = root_ / ("chart" + std::to_string(scale));
    // The main menu's sky chart, a tap on empty sky, the date button at the
    // bottom right, five minutes and more, Cancel.
    const ScriptRun run = RunProgramScript(home,
                                           {"wait 500", "tap 16 77", "wait 2000", "tap 60 200", "wait 800",
                                            "tap 228 290", "wait 800", "wait 310000", "tap 200 308", "wait 800"},
                                           scale);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
  }
}

}  // namespace chart_under_a_form_roads_test
