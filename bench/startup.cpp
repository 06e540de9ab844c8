// The program's own share of a start: from the window system being up to the
// main menu drawn, on the headless backend, with the catalogue files of
// BUILD_DIR/data (scripts/build-data.sh) and a fresh user folder, held as the
// program holds it. Every iteration starts cold: bitmaps and fonts are loaded
// again, as in a new process. The start should stay under 10 ms. Run as root,
// the second argument 0 leaves out the walks that decide who acts on each
// path (platform/core/folders.h), as for an ordinary user: root's start
// should stay within 5 % of that.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "catalog/catalog_files.h"
#include "catalog/record_file.h"
#include "platform/font.h"
#include "platform/core/folders.h"
#include "platform/core/options.h"
#include "platform/harness.h"
#include "platform/instance.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "shell/bitmaps.h"
#include "shell/form_state.h"
#include "tests/support/program_fixture.h"

namespace {

bool MainMenuDrawn() {
  return OpenFormWindow && plat::GetControlId(OpenFormWindow) == static_cast<int>(kFormMainMenu) &&
         !plat::GetUpdateRect(OpenFormWindow, nullptr);
}

// state.range(0): the screen's dpi; state.range(1): 0 without the identity work.
void BM_StartToMainMenu(benchmark::State& state) {
  const std::string data = std::string(ORV_BUILD_DIR) + "/data/";
  if (!std::filesystem::is_regular_file(data + kDefaultStarFileName)) {
    state.SkipWithError("no catalogue files: run scripts/build-data.sh first");
    return;
  }
  const int dpi = static_cast<int>(state.range(0));
  // A private folder, as the tests' user folders: root's start makes none
  // in /tmp.
  const std::filesystem::path home = TestHomesFolder() / "orv_bench_startup";
  plat::HarnessOptions options;
  options.dpi = dpi;
  options.width = 240 * dpi / 96;
  options.height = 320 * dpi / 96;
  plat::SetWayIdentityWork(state.range(1) != 0);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(home);
    plat::SingleInstance held;
    if (held.Acquire(home.string(), nullptr, false) != plat::SingleInstance::Result::First) {
      state.SkipWithError("the user folder cannot be held");
      break;
    }
    plat::SetUserFolder(home.string());
    plat::HoldUserFolder(held.folderDescriptor(), held.folderOwner());
    ResetProgramRecords();
    SetProgramFolder(ORV_BUILD_DIR);
    SetBitmapFolder("");  // forgets the bitmaps loaded so far
    plat::SetDefaultFontHeight(1);  // forgets the default font
    auto harness = std::make_unique<plat::Harness>(options);
    state.ResumeTiming();

    SetStartOptions({home.string(), false});
    if (InitInstance(1) != 1 || !harness->RunUntil(MainMenuDrawn)) {
      state.SkipWithError("the main menu did not open");
      break;
    }

    state.PauseTiming();
    plat::PostMessage(MainWindow, plat::msg::kCommand, plat::MakeCommandParam(kCmdQuit));
    RunMainLoop();
    harness.reset();
    plat::HoldUserFolder(-1);
    state.ResumeTiming();
  }
  plat::SetWayIdentityWork(true);
  ResetProgramRecords();
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartToMainMenu)
    ->Args({96, 1})
    ->Args({96, 0})
    ->Args({192, 1})
    ->Args({192, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
