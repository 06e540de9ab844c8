// The observing log with 500 notes of 300-character comments in the
// temporary folder: scanning and listing them, and exporting them all.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "catalog/observer_log.h"
#include "platform/core/info.h"
#include "platform/core/options.h"
#include "records/preferences.h"

namespace {

namespace fs = std::filesystem;

// Times the observing log on notes written to a folder of its own. MakeNotes writes them through
// the shared ObsLogData record on the first call and later only points the user folder back at
// them, so the benchmarks can run in either order or alone. The export benchmark scans the notes
// before its loop and then times only the writing.
const std::string& Home() {
  static const std::string home = (fs::temp_directory_path() / "orv_bench_obslog").string();
  return home;
}

// 500 notes, made once per run.
void MakeNotes() {
  // The initializer of a static runs once per process, so the second benchmark reuses the notes.
  // The folder is emptied first, as its name is the same from run to run.
  static const bool made = [] {
    SetInfoSink([](std::string_view, std::string_view) {});
    fs::remove_all(Home());
    plat::SetUserFolder(Home());
    Preferences.RaFormat = Preferences.DecFormat = 1;
    AllocObsLogRecord();
    for (int i = 0; i < 500; ++i) {
      ObsLogRecord& r = *ObsLogData;
      r = ObsLogRecord{};
      std::snprintf(r.Name, sizeof r.Name, "NGC %d", 1000 + i);
      r.Year = 2007, r.Month = 3, r.Day = 26, r.Hour = 21, r.Minute = i % 60;
      // Ra stays in 0 to 23 and Dec in -85 to 84: note 200 gets 8 and -55.
      r.Ra = static_cast<float>(i % 24), r.Dec = static_cast<float>(i % 170 - 85);
      r.Type = i % 42;
      std::snprintf(r.Scope, sizeof r.Scope, "200mm");
      std::snprintf(r.Filter, sizeof r.Filter, "None");
      // 287 letters, a different one from note to note; snprintf cuts the text if the field is
      // shorter.
      std::string comments(300 - 13, static_cast<char>('a' + i % 26));
      std::snprintf(r.Comments, sizeof r.Comments, "%s", comments.c_str());
      SaveObsLog(-1);
    }
    return true;
  }();
  (void)made;
  plat::SetUserFolder(Home());
}

void BM_ScanAndList500(benchmark::State& state) {
  MakeNotes();
  for (auto _ : state) {
    ScanObsLogs();
    int chars = 0;
    // The length is bounded at 64, so a name without a final zero is not read past that.
    for (int i = 0; i < ObsLogCount(); ++i) chars += static_cast<int>(strnlen(NameArrayAt(ObsLogNames, i), 64));
    benchmark::DoNotOptimize(chars);
  }
}
BENCHMARK(BM_ScanAndList500)->Unit(benchmark::kMillisecond);

void BM_Export500(benchmark::State& state) {
  MakeNotes();
  ScanObsLogs();
  const fs::path logs = fs::path(Home()) / "userlogs";
  for (auto _ : state) {
    benchmark::DoNotOptimize(WriteObsLogExport());
    state.PauseTiming();
    // The exported text files are removed with the clock stopped, so they do not pile up from pass
    // to pass.
    for (const auto& e : fs::directory_iterator(logs))
      if (e.path().extension() == ".txt") fs::remove(e.path());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Export500)->Unit(benchmark::kMillisecond);

}  // namespace
