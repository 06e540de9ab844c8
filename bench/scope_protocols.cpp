// One position exchange of each small protocol against its simulated
// controller on a pseudo-terminal (an immediate peer).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/core/clock.h"
#include "records/preferences.h"
#include "scope/nexstar.h"
#include "services/serial_port.h"
#include "scope/servocat.h"
#include "scope/siderealtech.h"
#include "scope/skycommander.h"
#include "scope/takahashi.h"
#include "tools/mountsim/mountsim.h"

namespace {

using Open = int (*)();
using Read = int (*)(double*, double*);

// Shared body of the position benchmarks below. It resets the global scope settings, starts the
// simulated mount, opens the connection once and times nothing but the repeated reads. The drive
// number must belong to the same protocol as the open and read functions passed with it.
void Exchange(benchmark::State& state, std::unique_ptr<mountsim::SerialMount> mount, int drive, Open open,
              Read read) {
  Preferences = {};
  ResetTakahashiState();
  TakahashiInitDone = 1;  // no zenith question in a benchmark
  SiderealTechAltResolution = SiderealTechAzResolution = 0;
  // The server takes the mount over and lives until the function returns, so the peer is still
  // there while the port is being closed.
  auto server = mountsim::PtyServer::For(std::move(mount));
  if (!server->ok()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  plat::FakeClock clock;  // the settle after the open costs nothing
  // The clock is a local object, so the pointer set here has to be taken back before the function
  // returns.
  plat::SetClock(&clock);
  ::setenv("ORVINELLE_SERIAL", server->path().c_str(), 1);
  BuildPortList();
  // Preferences was cleared as a whole above, so the drive and port have to be set after that and
  // before the open.
  Preferences.ScopeDrive = drive;
  Preferences.ScopePort = 1;
  if (!open()) {
    state.SkipWithError("no connection");
  } else {
    double ra = 0, dec = 0;
    for (auto _ : state) {
      if (read(&ra, &dec) != 1) state.SkipWithError("no position");
    }
  }
  // Reached after a failed open as well as after the loop, so both paths undo the port, the
  // variable and the clock. The early return above comes before any of these is set.
  CloseSerialPort();
  ::unsetenv("ORVINELLE_SERIAL");
  plat::SetClock(nullptr);
}

void BM_NexstarHexPositionPty(benchmark::State& state) {
  Exchange(state, std::make_unique<mountsim::NexstarMount>(), 10, NexstarOpen, NexstarGetRaDec);
}
BENCHMARK(BM_NexstarHexPositionPty)->Unit(benchmark::kMicrosecond);

// Uses the same mount class, open and read as the hex run; the option and drive 8 in place of 10
// make the difference.
void BM_NexstarBinaryPositionPty(benchmark::State& state) {
  mountsim::NexstarMount::Options options;
  options.binary = true;
  Exchange(state, std::make_unique<mountsim::NexstarMount>(options), 8, NexstarOpen, NexstarGetRaDec);
}
BENCHMARK(BM_NexstarBinaryPositionPty)->Unit(benchmark::kMicrosecond);

void BM_TakahashiPositionPty(benchmark::State& state) {
  Exchange(state, std::make_unique<mountsim::TakahashiMount>(), 14, TakahashiOpen, TakahashiGetRaDec);
}
BENCHMARK(BM_TakahashiPositionPty)->Unit(benchmark::kMicrosecond);

void BM_ServoCatPositionPty(benchmark::State& state) {
  Exchange(state, std::make_unique<mountsim::ServoCatMount>(), 13, ServoCatOpen, ServoCatGetRaDec);
}
BENCHMARK(BM_ServoCatPositionPty)->Unit(benchmark::kMicrosecond);

void BM_SiderealTechPositionPty(benchmark::State& state) {
  Exchange(state, std::make_unique<mountsim::SiderealTechMount>(), 18, SiderealTechOpen, SiderealTechGetRaDec);
}
BENCHMARK(BM_SiderealTechPositionPty)->Unit(benchmark::kMicrosecond);

void BM_SkyCommanderPositionPty(benchmark::State& state) {
  Exchange(state, std::make_unique<mountsim::SkyCommanderMount>(), 19, SkyCommanderOpen, SkyCommanderGetRaDec);
}
BENCHMARK(BM_SkyCommanderPositionPty)->Unit(benchmark::kMicrosecond);

// The azimuth of the largest reading at one count per turn: the whole turns
// come off at once.
void BM_SiderealTechAzimuthLargestReading(benchmark::State& state) {
  // With one count per turn this reading is 2147483647 whole turns, so taking them off one by one
  // would show at once as a huge time.
  int32_t counts = INT32_MAX, resolution = 1;
  for (auto _ : state) {
    // Hiding the two inputs from the optimizer keeps the call from being computed once from
    // constants.
    benchmark::DoNotOptimize(counts);
    benchmark::DoNotOptimize(resolution);
    benchmark::DoNotOptimize(SiderealTechAzimuth(counts, resolution));
  }
}
BENCHMARK(BM_SiderealTechAzimuthLargestReading);

}  // namespace
