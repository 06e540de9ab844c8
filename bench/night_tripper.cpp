// The NightTripper at 480 x 640 (192 dpi) on a list of 500 entries: one
// panel update (ShowTripperEntry, under 5 ms) for a deep-sky object and for
// Jupiter, and a refresh of the whole list (under 1 ms) with and without
// the panel it ends with.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "catalog/night_tripper_form.h"
#include "catalog/object_record_codec.h"
#include "catalog/selection_list.h"
#include "platform/core/info.h"
#include "platform/harness.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "resources/ids.h"
#include "resources/night_tripper_template.h"
#include "shell/draw_target.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/support/program_fixture.h"

namespace {

namespace fs = std::filesystem;

// Times the NightTripper form inside the running program, started on a headless harness.
// OpenTripper starts the program, fills the global SelectionList through FillTripList, opens the
// form and hands back a TripSession whose destructor quits the program and cleans up. The list
// must be allocated and filled before GotoForm, because the form is then checked to show the same
// number of entries. Each benchmark repeats its call on that one session and checks the shared
// state after its loop, so a run that lost its rows or showed another one is reported as an error.
constexpr int kTripBenchEntries = 500;

// True once the form with this id is the open one and has no painting pending. Waiting for the
// paint keeps the first draw out of the timed loop.
bool TripFormOpen(uint32_t id) {
  return OpenFormWindow && plat::GetControlId(OpenFormWindow) == static_cast<int>(id) &&
         !plat::GetUpdateRect(OpenFormWindow, nullptr);
}

struct TripSession {
  std::unique_ptr<plat::Harness> harness;
  fs::path home;
  ~TripSession() {
    // No harness means the program was not started, so there is no main loop to end.
    if (!harness) return;
    // The quit command is posted first so that RunMainLoop has a message to end on; the harness
    // goes only after the loop has returned, and the folder last.
    plat::PostMessage(MainWindow, plat::msg::kCommand, plat::MakeCommandParam(kCmdQuit));
    RunMainLoop();
    harness.reset();
    ResetProgramRecords();
    fs::remove_all(home);
  }
};

// 500 entries: Jupiter first, then NGC objects spread over the sky with
// types of every class.
void FillTripList() {
  SelectionListRecord& l = SelectionList;
  // Both counts start at zero: shownCount counts the accepted entries during the fill, and
  // entryCount is set from it at the end.
  l.shownCount = l.entryCount = 0;
  l.classFilter = 0;
  l.currentRow = 0;
  SelectionFillLimit = kTripBenchEntries;
  ObjectRecord jupiter{};
  jupiter.Catalog = 45;
  jupiter.Number = 5;
  jupiter.Type = 27;
  if (AddSelectionEntry(5, kListBody, l.entries.data(), jupiter)) ++l.shownCount;
  const int types[] = {3, 6, 9, 12, 15, 18, 30};
  // The loop counts accepted entries, not attempts: a refused record is made up for by the next
  // number, so i may pass 500.
  for (int i = 1; l.shownCount < kTripBenchEntries; ++i) {
    ObjectRecord rec{};
    rec.Catalog = 42;
    rec.Number = i;
    rec.Type = types[i % 7];
    // Steps of 37 and 53 scatter neighbours over the sky: Ra stays in 0 to 23.9 and Dec in -70 to
    // 79. For i = 1 they are 3.7 and -17, for i = 10 they are 13.0 and 10.
    rec.Ra = static_cast<float>((i * 37) % 240) / 10.0f;
    rec.Dec = static_cast<float>((i * 53) % 150) - 70.0f;
    // Runs from 6.0 to 13.9 and starts over every 80 entries.
    rec.Magnitude = 6.0f + static_cast<float>(i % 80) / 10.0f;
    rec.Size1 = 12;
    rec.Size2 = 5;
    rec.ClassCode = static_cast<int16_t>(i % 200);
    if (AddSelectionEntry(i, kListUser, l.entries.data(), rec)) ++l.shownCount;
  }
  l.entryCount = l.shownCount;
}

std::unique_ptr<TripSession> OpenTripper(benchmark::State& state) {
  auto s = std::make_unique<TripSession>();
  s->home = fs::temp_directory_path() / ("orv_bench_tripper_" + std::to_string(getpid()));
  fs::remove_all(s->home);
  ResetProgramRecords();
  SetInfoSink([](std::string_view, std::string_view) {});
  plat::HarnessOptions options;
  options.dpi = 192;
  options.width = 480;
  options.height = 640;
  s->harness = std::make_unique<plat::Harness>(options);
  SetStartOptions({s->home.string(), false});
  if (InitInstance(1) != 1 || !s->harness->RunUntil([] { return TripFormOpen(kFormMainMenu); })) {
    state.SkipWithError("the main menu did not open");
    return nullptr;
  }
  SetInfoSink([](std::string_view, std::string_view) {});
  // Set ahead of AllocSelectionList and the fill, which needs room for all 500 entries.
  Preferences.MaxSelectedItems = 10;  // 500 entries
  if (!AllocSelectionList()) {
    state.SkipWithError("no list");
    return nullptr;
  }
  FillTripList();
  SelectionCriteria.Year = 2026;
  SelectionCriteria.Month = 3;
  SelectionCriteria.Day = 10;
  SelectionCriteria.Hour = 21;
  GotoForm(kFormNightTripper);
  // The count is checked again after the opening, since a shorter list would give a time for fewer
  // rows.
  if (!s->harness->RunUntil([] { return TripFormOpen(kFormNightTripper); }) ||
      SelectionList.shownCount != kTripBenchEntries) {
    state.SkipWithError("the NightTripper did not open on the list");
    return nullptr;
  }
  SetActiveForm(OpenFormWindow);
  return s;
}

// row 0 Jupiter, row 1 a deep-sky object.
void BM_ShowTripperEntry(benchmark::State& state) {
  auto s = OpenTripper(state);
  if (!s) return;
  // Selected once, outside the timing; the loop then measures the panel update alone.
  SetListSelection(kCtlTripList, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    SetDrawWindow(OpenFormWindow, plat::GetDC(OpenFormWindow));
    ShowTripperEntry();
  }
  // Guards the figure: the panel must have ended on the row asked for, 0 or 1.
  if (CurrentTripperEntry != state.range(0)) state.SkipWithError("the panel did not show the row");
}
BENCHMARK(BM_ShowTripperEntry)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The refresh of 500 rows, its panel included.
void BM_RefreshNightTripperList500(benchmark::State& state) {
  auto s = OpenTripper(state);
  if (!s) return;
  // Row 1 is the first NGC entry, so the panel is not Jupiter's.
  SelectionList.currentRow = 1;
  for (auto _ : state) {
    SetDrawWindow(OpenFormWindow, plat::GetDC(OpenFormWindow));
    RefreshNightTripperList();
  }
  if (SelectionList.shownCount != kTripBenchEntries) state.SkipWithError("rows lost");
}
BENCHMARK(BM_RefreshNightTripperList500)->Unit(benchmark::kMillisecond);

// The list part of the refresh alone: the filter over 500 entries and the
// list view's new row count.
void BM_RefilterTripperRows500(benchmark::State& state) {
  auto s = OpenTripper(state);
  if (!s) return;
  // Looked up once, so the search for the control is not part of the time.
  const plat::WindowId list = plat::GetDialogItem(OpenFormWindow, kCtlTripList);
  for (auto _ : state) {
    // The filter is given entryCount, not the shownCount it replaces, so each pass goes over all
    // 500 entries whatever the last one kept.
    SelectionList.shownCount = FilterSelectionList(0, SelectionList.entries.data(), SelectionList.entryCount);
    SetListItemCount(list, SelectionList.shownCount);
  }
  if (SelectionList.shownCount != kTripBenchEntries) state.SkipWithError("rows lost");
}
BENCHMARK(BM_RefilterTripperRows500)->Unit(benchmark::kMicrosecond);

}  // namespace
