// The scope-control form's drawings at 480 x 640: the encoder information
// panel with simulated counts (connect, clock, reading and the text rows),
// and the status rows of a motorised mount (clock, sidereal time, horizontal
// place and the four rows), which must fit the 600 ms timer easily.
#include <benchmark/benchmark.h>

#include "records/preferences.h"
#include "scope/encoders.h"
#include "scope/scope_control_form.h"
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

}  // namespace
