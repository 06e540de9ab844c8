// The CCD assistant: field of view and pixel scale against the worked
// example, the settings it keeps, the camera rows and the entry limits.
#include <gtest/gtest.h>

#include "platform/harness.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/scope_templates.h"
#include "scope/ccd_form.h"
#include "shell/color_scheme.h"
#include "tests/scope/scope_forms_fixture.h"

namespace {

TEST(CcdFieldOfView, WorkedExamplesAndZeros) {
  // References: 2 atan(w / 2F) in degrees and size / F * 206264.8" by hand.
  struct Case {
    double w, h;
    int px, py;
    double focal;
    double width, height, diagonal, pixelW, pixelH;
  };
  const Case cases[] = {
      {22.20, 14.80, 642, 642, 1000, 1.2719141, 0.8479621, 1.5286226, 1.32, 1.32},  // Canon 350D
      {2.60, 2.60, 1375, 1600, 500, 0.2979374, 0.2979374, 0.4213461, 5.67, 6.60},    // SBIG ST-4
      {0, 0, 0, 0, 1000, 0, 0, 0, 0, 0},                                            // no chip
      {22.20, 14.80, 642, 642, 0, 0, 0, 0, 0, 0},                                   // no focal length
  };
  for (const Case& c : cases) {
    const CcdFieldOfView f = ComputeCcdFieldOfView(c.w, c.h, c.px, c.py, c.focal);
    EXPECT_NEAR(f.widthDeg, c.width, 1e-6) << c.w;
    EXPECT_NEAR(f.heightDeg, c.height, 1e-6) << c.w;
    EXPECT_NEAR(f.diagonalDeg, c.diagonal, 1e-6) << c.w;
    EXPECT_NEAR(f.pixelWidthArcsec, c.pixelW, 1e-9) << c.w;
    EXPECT_NEAR(f.pixelHeightArcsec, c.pixelH, 1e-9) << c.w;
  }
}

class CcdForm : public ScopeFormTest {};

TEST_F(CcdForm, FirstOpeningStoresTheTelescopeFocalLength) {
  StartQuietly();
  Preferences.CcdFocal = 0;
  OpenForm(kFormCcdAssistant);
  EXPECT_GT(Preferences.CcdFocal, 0);
  EXPECT_EQ(Preferences.CcdFocal, GetApertureMm() * GetFRatio());
  // A focal length typed as 0 (or not a number) falls back to it again.
  Type(kCtlCcdFocal, "abc");
  Press(kCtlCcdUpdate);
  EXPECT_EQ(Preferences.CcdFocal, GetApertureMm() * GetFRatio());
  Quit();
}

TEST_F(CcdForm, CameraRowsOverwriteAndUserDataKeepsTheLastShown) {
  StartQuietly();
  Preferences.CcdCamera = 0;
  Preferences.CcdFocal = 1000;
  OpenForm(kFormCcdAssistant);
  Type(kCtlCcdChipWidth, "5.00");
  Press(kCtlCcdUpdate);
  EXPECT_EQ(Preferences.CcdChipWidth, 500);
  Choose(kCtlCcdCamera, kCtlCcdCameraList, 1);  // Canon 350D
  EXPECT_EQ(Preferences.CcdCamera, 1);
  EXPECT_EQ(Preferences.CcdChipWidth, 2220);
  EXPECT_EQ(Preferences.CcdPixelHeight, 642);
  EXPECT_EQ(FieldText(kCtlCcdChipWidth), "22.20");
  EXPECT_EQ(FieldText(kCtlCcdPixelFovWidth), "1.32");
  EXPECT_EQ(FieldText(kCtlCcdPixelFovHeight), "1.32");
  Choose(kCtlCcdCamera, kCtlCcdCameraList, 0);  // User Data
  EXPECT_EQ(Preferences.CcdChipWidth, 2220);
  EXPECT_EQ(Preferences.CcdChipHeight, 1480);
  EXPECT_EQ(FieldText(kCtlCcdChipHeight), "14.80");
  Quit();
}

TEST_F(CcdForm, TypedHundredthsAreKeptExactlyAndFitTheirFields) {
  StartQuietly();
  Preferences.CcdCamera = 0;
  Preferences.CcdFocal = 1000;
  OpenForm(kFormCcdAssistant);
  struct Case {
    int field;
    const char* typed;
    const int32_t* word;
    int32_t stored;
  };
  const Case cases[] = {
      {kCtlCcdPixelWidth, "6.05", &Preferences.CcdPixelWidth, 605},
      {kCtlCcdChipWidth, "22.20", &Preferences.CcdChipWidth, 2220},
      {kCtlCcdChipHeight, "14.80", &Preferences.CcdChipHeight, 1480},
      {kCtlCcdPixelHeight, "12.35", &Preferences.CcdPixelHeight, 1235},
  };
  for (const Case& c : cases) Type(c.field, c.typed);
  Press(kCtlCcdUpdate);
  for (const Case& c : cases) {
    EXPECT_EQ(*c.word, c.stored) << c.typed;
    EXPECT_EQ(FieldText(c.field), c.typed);  // the whole text fitted the entry
  }
  Quit();
}

}  // namespace
