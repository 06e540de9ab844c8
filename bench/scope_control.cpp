// The encoder information panel of the scope-control form at 480 x 640 with
// simulated counts: connect, clock, reading and the text rows.
#include <benchmark/benchmark.h>

#include "records/preferences.h"
#include "scope/encoders.h"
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

}  // namespace
