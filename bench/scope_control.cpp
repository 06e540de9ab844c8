// The scope-control form's drawings at 480 x 640: the encoder information
// panel with simulated counts (connect, clock, reading and the text rows),
// and the status rows of a motorised mount (clock, sidereal time, horizontal
// place and the four rows), which must fit the 600 ms timer easily; the same
// with the star field around the scope, over the catalogue files of
// BUILD_DIR/data (scripts/build-data.sh).
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/scope_star_field.h"
#include "catalog/catalog_set.h"
#include "catalog/default_stars.h"
#include "platform/core/files.h"
#include "platform/harness.h"
#include "records/preferences.h"
#include "scope/encoder_panel.h"
#include "scope/encoders.h"
#include "scope/scope_control_form.h"
#include "scope/scope_star_field.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"

namespace {

void BM_DrawEncoderPanel480x640(benchmark::State& state) {
  InitDisplayScaleFromDpi(192, 192);
  OffscreenWindow* target = CreateOffscreenDIB(480, 640, 16, 0);
  SetDrawTarget(target);
  Preferences = {};
  Preferences.ScopeDrive = 3;
  Preferences.EncoderAzSteps = Preferences.EncoderAltSteps = 8192;
  SimulationFlag = 1;
  EncoderState = {};
  SetScopeTarget(5.5, 20);
  for (auto _ : state) DrawEncoderPanel();
  SetDrawTarget(nullptr);
  DeleteOffscreen(target);
  SimulationFlag = 0;
}
BENCHMARK(BM_DrawEncoderPanel480x640)->Unit(benchmark::kMicrosecond);

void BM_DrawScopeStatus480x640(benchmark::State& state) {
  InitDisplayScaleFromDpi(192, 192);
  OffscreenWindow* target = CreateOffscreenDIB(480, 640, 16, 0);
  SetDrawTarget(target);
  ScopeControlState.ScreenWidth = 480;
  ScopeControlState.ScreenHeight = 640;
  double ra = 5.5;
  for (auto _ : state) {
    DrawScopeStatus(ra, 20.25);
    ra += 1e-4;
  }
  SetDrawTarget(nullptr);
  DeleteOffscreen(target);
  ScopeControlState = {};
}
BENCHMARK(BM_DrawScopeStatus480x640)->Unit(benchmark::kMicrosecond);

void BM_DrawScopeStatusWithStars480x640(benchmark::State& state) {
  static plat::Harness harness(plat::HarnessOptions{480, 640, 192});
  SetProgramFolder(ORV_BUILD_DIR);
  InitDisplayScaleFromDpi(192, 192);
  InitColorScheme();
  ObserverSite.Latitude = 48.1f;
  ObserverSite.Longitude = 1.8f;
  ObserverSite.GmtOffset = 60;
  ObserverSite.SinLatitude = std::sin(48.1f / 57.29578f);
  ObserverSite.CosLatitude = std::cos(48.1f / 57.29578f);
  if (OpenAllCatalogs() != 0 || !LoadDefaultStars(0))
    return state.SkipWithError("no catalogue files: run scripts/build-data.sh first");
  OffscreenWindow* target = CreateOffscreenDIB(480, 640, 16, 0);
  SetDrawTarget(target);
  DrawTarget.client = plat::Rect::FromSize(0, 0, 480, 640);
  SetScopeStarFieldDrawer(DrawScopeFormStarField);
  ScopeControlState.ScreenWidth = 480;
  ScopeControlState.ScreenHeight = 640;
  double ra = 5.5;
  for (auto _ : state) {
    DrawScopeStatus(ra, -1.2);
    ra += 1e-3;
  }
  SetScopeStarFieldDrawer(nullptr);
  SetDrawTarget(nullptr);
  DeleteOffscreen(target);
  ScopeControlState = {};
  CloseAllCatalogs();
}
BENCHMARK(BM_DrawScopeStatusWithStars480x640)->Unit(benchmark::kMicrosecond);

}  // namespace
