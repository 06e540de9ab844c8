// Forms 1300 and 2100 in the headless program: what the fields carry into
// the records, Ok and Align, and the screenshots at both sizes by day and
// at night.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/harness.h"
#include "records/preferences.h"
#include "resources/alignment_templates.h"
#include "resources/ids.h"
#include "scope/alignment.h"
#include "scope/nstar_form.h"
#include "scope/pointing_model.h"
#include "scope/two_star_form.h"
#include "shell/color_scheme.h"
#include "shell/form_state.h"
#include "tests/scope/scope_forms_fixture.h"

namespace {

class AlignmentScreens : public ScopeFormTest {
 protected:
  void TearDown() override {
    NStarCount = 0;
    ClearAlignDone();
    ClearPointingModel();
    ScopeFormTest::TearDown();
  }
  // Two stars of an equatorial mount a little off, as the form shows them.
  void TwoStars() {
    WorkingStar1 = {};
    std::snprintf(WorkingStar1.name, sizeof WorkingStar1.name, "Vega");
    WorkingStar1.Time = 300, WorkingStar1.Ra = 279.23, WorkingStar1.Dec = 38.78;
    WorkingStar1.Hor = 279.5, WorkingStar1.Elv = 38.9;
    WorkingStar2 = {};
    std::snprintf(WorkingStar2.name, sizeof WorkingStar2.name, "Rigel");
    WorkingStar2.Time = 303, WorkingStar2.Ra = 78.63, WorkingStar2.Dec = -8.2;
    WorkingStar2.Hor = 78.9, WorkingStar2.Elv = -8.1;
    std::snprintf(ReferenceTimeText, sizeof ReferenceTimeText, "20:00:00");
  }
  void NStars() {
    NStarCount = 0;
    for (int i = 0; i < 6; ++i) {
      AlignStarRecord s{};
      s.Ra = 20 + i * 55, s.Dec = -20 + i * 12;
      s.source = -1;
      ASSERT_EQ(NStarAddChosenStar(&s, s.Ra + 0.3 + 0.1 * std::sin(i), s.Dec - 0.2 + 0.1 * std::cos(i)), 1);
    }
    NStarSelectedRow = 2;
  }
};

}  // namespace

// Ok keeps what was typed without aligning; Align aligns and returns.
TEST_F(AlignmentScreens, OkKeepsTheFieldsAndAlignAligns) {
  StartQuietly();
  Preferences.ScopeDrive = 0;
  TwoStars();
  OpenForm(kFormMainMenu);
  OpenForm(kFormTwoStar);
  SetActiveForm(OpenFormWindow);
  Type(kCtlTwoStarDec2, "-8.5");
  Type(kCtlTwoStarHor2, "05:15:00");
  Press(kCtlTwoStarOk);
  EXPECT_EQ(IsAlignDone(), 0);
  EXPECT_NEAR(WorkingStar2.Dec, -8.5, 1e-9);
  EXPECT_NEAR(WorkingStar2.Hor, 78.75, 1e-9);  // hours on an equatorial mount
  EXPECT_NEAR(WorkingStar1.Hor, 279.5, 1.0 / 240);  // shown to the second of time
  OpenForm(kFormTwoStar);
  SetActiveForm(OpenFormWindow);
  Press(kCtlTwoStarAlign);
  EXPECT_EQ(IsAlignDone(), 1);
  EXPECT_EQ(GetCurrentFormId(), kFormMainMenu);
  EXPECT_GT(Preferences.SavedAlignJD, 0);
  Quit();
}

// Without a drive, the time typed in the first "True:" field of an
// equatorial mount is the reading at the next Sync.
TEST_F(AlignmentScreens, ATypedReadingReachesTheStarAtSync) {
  StartQuietly();
  Preferences.ScopeDrive = 0;
  Preferences.AlignMethod = 1;
  NStars();
  OpenForm(kFormNStar);
  SetActiveForm(OpenFormWindow);
  Type(kCtlNStarTrueHor, "12:30:00");
  Press(kCtlNStarSync);
  EXPECT_NEAR(NStarStars()[2].MHor, 187.5, 1e-9);
  Quit();
}

TEST_F(AlignmentScreens, Screenshots) {
  struct Size {
    int width, height, dpi;
  };
  for (const Size size : {Size{240, 320, 96}, Size{480, 640, 192}}) {
    for (int night : {0, 2}) {
      plat::HarnessOptions options;
      options.width = size.width, options.height = size.height, options.dpi = size.dpi;
      StartQuietly(options);
      Preferences.ScopeDrive = 0;
      Preferences.NightMode = night;
      ApplyNightColors(night);
      const std::string suffix = std::to_string(size.width) + (night ? "_night" : "_day") + ".png";
      TwoStars();
      OpenForm(kFormTwoStar);
      Shot("twostar_1300_" + suffix);
      Press(kCtlTwoStarAlign);
      ASSERT_EQ(IsAlignDone(), 1);
      Preferences.AlignMethod = 1;
      NStars();
      NStarScaleRows[0] = 3;
      NStarScaleRows[1] = 4;
      ASSERT_EQ(ComputeNStarCorrection(0), 1);
      OpenForm(kFormNStar);
      Shot("nstar_2100_" + suffix);
      ApplyNightColors(0);
      Quit();
    }
  }
}
