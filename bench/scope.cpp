// The telescope road: the simulated mount's position polling, one LX200
// position exchange over a pseudo-terminal, and the goto's reduction and
// routing without any input or output.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "skyview/chart_scope.h"
#include "platform/core/clock.h"
#include "records/preferences.h"
#include "scope/dispatcher.h"
#include "scope/lx200.h"
#include "services/serial_port.h"
#include "shell/form_state.h"
#include "tools/mountsim/mountsim.h"

namespace {

void StartSite() {
  Preferences = {};
  ObserverSite = {};
  ObserverSite.Latitude = 48.1f;
  ObserverSite.Longitude = 1.8f;
  ObserverSite.GmtOffset = 60;
  ObserverSite.Temperature = 10;
  ObserverSite.Pressure = 1013;
  ObserverSite.Humidity = 40;
  Preferences.CurrentDeltaT = 65.0f;
}

void BM_ScopeGetPositionSimulated(benchmark::State& state) {
  StartSite();
  Preferences.ScopeDrive = 5;
  SimulationFlag = 1;
  SimulatedMount = {};
  ScopeGoto(12.0, 45.0, -1);
  double ra = 0, dec = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ScopeGetPosition(&ra, &dec));
  }
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  SimulationFlag = 0;
}
BENCHMARK(BM_ScopeGetPositionSimulated);

// ":GR#" and ":GD#" with their replies, on a pseudo-terminal whose other end
// is the simulator's thread.
void BM_Lx200PositionExchangePty(benchmark::State& state) {
  StartSite();
  mountsim::PtyServer server;
  if (!server.ok()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  plat::FakeClock clock;  // the settle after the open costs nothing
  plat::SetClock(&clock);
  ::setenv("ORVINELLE_SERIAL", server.path().c_str(), 1);
  BuildPortList();
  Preferences.ScopeDrive = 5;
  Preferences.ScopePort = 1;
  SimulationFlag = 0;
  if (!MeadeConnect()) {
    state.SkipWithError("no connection");
  } else {
    double ra = 0, dec = 0;
    for (auto _ : state) {
      if (MeadeGetRaDec(&ra, &dec) != 1) state.SkipWithError("no position");
    }
  }
  SetPersistentConnection(0);
  CloseSerialPort();
  ::unsetenv("ORVINELLE_SERIAL");
  plat::SetClock(nullptr);
}
BENCHMARK(BM_Lx200PositionExchangePty)->Unit(benchmark::kMicrosecond);

int NoConnect() { return 1; }
int NoGoto(double, double) { return 0; }

// A catalogue goto (topocentric place with refraction) reduced and handed to
// a family that does nothing; the chart follows the scope, so no form opens.
void BM_ScopeGotoRouting(benchmark::State& state) {
  StartSite();
  Preferences.ScopeDrive = 5;
  Preferences.AlignMethod = 1;
  const DriveFamily saved = DriveFamilies[kFamilyLx200];
  DriveFamilies[kFamilyLx200].connect = NoConnect;
  DriveFamilies[kFamilyLx200].gotoRaDec = NoGoto;
  plat::FakeClock clock({2026, 12, 15, 22, 0, 0});
  plat::SetClock(&clock);
  SetCurrentFormId(1900);
  ScopeTracking = 1;
  double ra = 5.0;
  for (auto _ : state) {
    ScopeGoto(ra, 22.0, 3);
    ra = ra < 23 ? ra + 0.01 : 0.0;
  }
  ScopeTracking = 0;
  DriveFamilies[kFamilyLx200] = saved;
  plat::SetClock(nullptr);
}
BENCHMARK(BM_ScopeGotoRouting)->Unit(benchmark::kMicrosecond);

}  // namespace
