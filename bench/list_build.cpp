// Tonight's list over the built catalogue files (BUILD_DIR/data, made by
// scripts/build-data.sh): a build with no criteria, Messier only, saving and
// loading a full list, a 16 KB memo import, a 10,000-line user catalogue, and
// a memo's import and export against such a catalogue.
// Run as root, the build with no criteria takes an argument: 0 leaves out
// the walks that decide who acts on each path (platform/core/folders.h).
// BM_BuildNoCriteriaInChild builds it in a child process that opens the
// files itself, its time the child's CPU time per build: argument 0 as root,
// 65534 as an ordinary user (nobody), whose reads walk their paths for other
// users' links. Run by an ordinary user, both build as that user. An
// ordinary user's build should stay within 5 % of root's.
#include <benchmark/benchmark.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalog/catalog_set.h"
#include "catalog/default_stars.h"
#include "catalog/list_files.h"
#include "catalog/object_files.h"
#include "catalog/record_file.h"
#include "catalog/selection_list.h"
#include "catalog/user_catalog.h"
#include "compute/calendar.h"
#include "platform/core/folders.h"
#include "platform/core/info.h"
#include "platform/core/options.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"

namespace {

bool OpenBuiltData(benchmark::State& state) {
  const std::string data = std::string(ORV_BUILD_DIR) + "/data/";
  if (!std::filesystem::is_regular_file(data + kLargeObjectFile)) {
    state.SkipWithError("no object files: run scripts/build-data.sh first");
    return false;
  }
  SetInfoSink([](std::string_view, std::string_view) {});
  SetProgramFolder(ORV_BUILD_DIR);
  plat::SetUserFolder(std::string(ORV_BUILD_DIR) + "/bench_user");
  Preferences.CardCatalog = 0;
  Preferences.ChartType = 2;  // no elevation criterion: the whole sky
  Preferences.TimeUpdate = 1;
  SetCurrentDateTime(2007, 3, 5, 21, 7, 0);
  return OpenAllCatalogs() == 0 && LoadDefaultStars(0) == 1;
}

void BuildOnce(int catalog) {
  SelectionList.shownCount = 0;
  SelectionList.entryCount = 0;
  PresetSelectionCriteria(0, catalog, 0);
  SelectionCriteria.MagnitudeRow = 8;  // "<14": few objects pass, every record is read
  benchmark::DoNotOptimize(BuildSelectionList());
}

void BM_BuildNoCriteria(benchmark::State& state) {
  plat::SetWayIdentityWork(state.range(0) != 0);
  if (!OpenBuiltData(state)) return;
  Preferences.MaxSelectedItems = 10;
  AllocSelectionList();
  for (auto _ : state) BuildOnce(0);
  state.counters["entries"] = SelectionList.entryCount;
  FreeSelectionList();
  plat::SetWayIdentityWork(true);
}
BENCHMARK(BM_BuildNoCriteria)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The builder's side: each byte read from `ask` asks for one build; its CPU
// time in nanoseconds (-1: the files cannot be read) and the list's entries
// are written to `tell`.
void BuildOnRequest(int ask, int tell) {
  Preferences.MaxSelectedItems = 10;
  const bool ready = AllocSelectionList() == 1;
  char byte = 0;
  while (::read(ask, &byte, 1) == 1) {
    int64_t told[2] = {-1, 0};
    if (ready) {
      const double before = ProcessCpuSeconds();
      BuildOnce(0);
      told[0] = int64_t((ProcessCpuSeconds() - before) * 1e9);
      told[1] = SelectionList.entryCount;
    }
    if (::write(tell, told, sizeof told) != sizeof told) break;
  }
  FreeSelectionList();
}

// A copy of the build's catalogue files in a new folder of the system's
// temporary folder that every user may read: the build folder of a clone in
// a private folder (root's home, a 0700 folder) is closed to the user the
// child runs as. Removed when it goes.
class ReadableDataCopy {
 public:
  ReadableDataCopy() {
    namespace fs = std::filesystem;
    char name[] = "/tmp/orv-bench-XXXXXX";
    if (!::mkdtemp(name)) return;
    folder_ = name;
    std::error_code ec;
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec, ec);
    fs::copy(fs::path(ORV_BUILD_DIR) / "data", folder_ / "data", fs::copy_options::recursive, ec);
    if (ec) folder_.clear();
  }
  ~ReadableDataCopy() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  ReadableDataCopy(const ReadableDataCopy&) = delete;
  ReadableDataCopy& operator=(const ReadableDataCopy&) = delete;
  // The program folder to read, or empty when no copy could be made.
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

// state.range(0): the user the child builds as (0: root).
void BM_BuildNoCriteriaInChild(benchmark::State& state) {
  const std::string data = std::string(ORV_BUILD_DIR) + "/data/";
  if (!std::filesystem::is_regular_file(data + kLargeObjectFile)) {
    state.SkipWithError("no object files: run scripts/build-data.sh first");
    return;
  }
  // Both builds read the same copy, so that they read alike.
  const ReadableDataCopy copy;
  if (copy.folder().empty()) {
    state.SkipWithError("no copy of the catalogue files in the temporary folder");
    return;
  }
  int asks[2], tells[2];
  if (::pipe(asks) != 0 || ::pipe(tells) != 0) {
    state.SkipWithError("no pipe");
    return;
  }
  const bool root = ::geteuid() == 0;
  const auto user = uid_t(state.range(0));
  if (!root) state.SetLabel("as uid " + std::to_string(::geteuid()) + ": only root may switch");
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(asks[1]);
    ::close(tells[0]);
    // A user without a group of root's: its reads walk their paths as an
    // ordinary user's run does.
    const gid_t group = user;
    const bool dropped = !root || user == 0 ||
                         (::setgroups(1, &group) == 0 && ::setresgid(group, group, group) == 0 &&
                          ::setresuid(user, user, user) == 0);
    SetInfoSink([](std::string_view, std::string_view) {});
    SetProgramFolder(copy.folder().string());
    plat::SetUserFolder((copy.folder() / "bench_user").string());
    Preferences.CardCatalog = 0;
    Preferences.ChartType = 2;
    Preferences.TimeUpdate = 1;
    SetCurrentDateTime(2007, 3, 5, 21, 7, 0);
    if (dropped && OpenAllCatalogs() == 0 && LoadDefaultStars(0) == 1) {
      BuildOnRequest(asks[0], tells[1]);
    } else {
      const int64_t failed[2] = {-1, 0};
      char byte = 0;
      if (::read(asks[0], &byte, 1) == 1 && ::write(tells[1], failed, sizeof failed) != sizeof failed) _exit(1);
    }
    _exit(0);
  }
  ::close(asks[0]);
  ::close(tells[1]);
  for (auto _ : state) {
    int64_t told[2] = {-1, 0};
    if (child < 0 || ::write(asks[1], "b", 1) != 1 || ::read(tells[0], told, sizeof told) != sizeof told ||
        told[0] < 0) {
      state.SkipWithError("the child's build did not run: can its user read the build folder?");
      break;
    }
    state.SetIterationTime(double(told[0]) * 1e-9);
    state.counters["entries"] = double(told[1]);
  }
  ::close(asks[1]);
  ::close(tells[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
}
BENCHMARK(BM_BuildNoCriteriaInChild)->Arg(0)->Arg(65534)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BuildMessier(benchmark::State& state) {
  if (!OpenBuiltData(state)) return;
  Preferences.MaxSelectedItems = 10;
  AllocSelectionList();
  for (auto _ : state) BuildOnce(40);
  FreeSelectionList();
}
BENCHMARK(BM_BuildMessier)->Unit(benchmark::kMillisecond);

void BM_SaveAndLoadFullList(benchmark::State& state) {
  if (!OpenBuiltData(state)) return;
  Preferences.MaxSelectedItems = 10;
  AllocSelectionList();
  SelectionCriteria.MagnitudeRow = 0;
  PresetSelectionCriteria(0, 0, 0);
  BuildSelectionList();
  for (auto _ : state) {
    SaveUserList("bench");
    LoadUserList("bench.lst", 0);
  }
  state.counters["entries"] = SelectionList.entryCount;
  FreeSelectionList();
}
BENCHMARK(BM_SaveAndLoadFullList)->Unit(benchmark::kMicrosecond);

// The two halves apart: the save is a whole write through a temporary file,
// synced and renamed over the old list; the load reads and checks it.
void BM_SaveFullList(benchmark::State& state) {
  if (!OpenBuiltData(state)) return;
  Preferences.MaxSelectedItems = 10;
  AllocSelectionList();
  PresetSelectionCriteria(0, 0, 0);
  BuildSelectionList();
  for (auto _ : state) SaveUserList("bench");
  FreeSelectionList();
}
BENCHMARK(BM_SaveFullList)->Unit(benchmark::kMicrosecond);

void BM_LoadFullList(benchmark::State& state) {
  if (!OpenBuiltData(state)) return;
  Preferences.MaxSelectedItems = 10;
  AllocSelectionList();
  PresetSelectionCriteria(0, 0, 0);
  BuildSelectionList();
  SaveUserList("bench");
  for (auto _ : state) LoadUserList("bench.lst", 0);
  state.counters["entries"] = SelectionList.entryCount;
  FreeSelectionList();
}
BENCHMARK(BM_LoadFullList)->Unit(benchmark::kMicrosecond);

void BM_ImportMemo16K(benchmark::State& state) {
  if (!OpenBuiltData(state)) return;
  Preferences.MaxSelectedItems = 10;
  std::string text;
  for (int i = 1; text.size() < 16300; ++i)
    text += "NGC;" + std::to_string(i) + ";Object;GALXY;Sb;00:42:44;+41:16:09;8.4;17;6;35\n";
  text.resize(16384);
  for (auto _ : state) benchmark::DoNotOptimize(ImportListText(text.c_str()));
  FreeSelectionList();
}
BENCHMARK(BM_ImportMemo16K)->Unit(benchmark::kMicrosecond);

void BM_UserCatalog10000(benchmark::State& state) {
  std::string text;
  for (int i = 1; i <= 10000; ++i)
    text += "X;" + std::to_string(i) + ";Mine;GALXY;Sb;12:30:00;+12:00:00;11.5;2;1;0\n";
  for (auto _ : state) benchmark::DoNotOptimize(ParseUserCatalogText(text).objects.size());
}
BENCHMARK(BM_UserCatalog10000)->Unit(benchmark::kMillisecond);

// A user catalogue of `objects` objects (none: no catalogue), the current
// one (usercatalogs/ of the bench's user folder), and a memo of 110 Messier
// and 109 Caldwell lines, each matched against it (an own object under the
// program's prefix stays the user's), and 250 of the user's own lines;
// false after SkipWithError.
bool UseUserCatalog(benchmark::State& state, int objects, std::string* memo) {
  if (!OpenBuiltData(state)) return false;
  const std::filesystem::path folder = std::filesystem::path(ORV_BUILD_DIR) / "bench_user" / "usercatalogs";
  std::filesystem::create_directories(folder);
  std::ofstream catalogue(folder / "bench_objects.txt", std::ios::binary | std::ios::trunc);
  for (int i = 1; i <= objects; ++i)
    catalogue << "X;" << i << ";Mine " << i << ";GALXY;Sb;12:30:00;+12:00:00;11.5;2;1;0\n";
  catalogue.close();
  std::snprintf(Preferences.UserCatalogName, sizeof Preferences.UserCatalogName, "%s",
                objects > 0 ? "bench_objects.txt" : "");
  ForgetUserCatalog();
  if (UserCatalogObjects().size() != size_t(objects)) {
    state.SkipWithError("the user catalogue was not read");
    return false;
  }
  memo->clear();
  for (int i = 1; i <= 110; ++i) *memo += "M;" + std::to_string(i) + ";M" + std::to_string(i) + ";GALXY;Sb;00:42:44;+41:16:09;8.4;17;6;35\n";
  for (int i = 1; i <= 109; ++i) *memo += "C;" + std::to_string(i) + ";C" + std::to_string(i) + ";OPNCL; ;02:20:00;+57:08:00;4.3;60;30;0\n";
  for (int i = 1; i <= 250; ++i)
    *memo += "X;" + std::to_string(i) + ";Mine " + std::to_string(i) + ";GALXY;Sb;12:30:00;+12:00:00;11.5;2;1;0\n";
  Preferences.MaxSelectedItems = 10;
  return true;
}

// Argument: the user catalogue's objects.
void BM_ImportMemoAgainstUserCatalog(benchmark::State& state) {
  std::string memo;
  if (!UseUserCatalog(state, int(state.range(0)), &memo)) return;
  for (auto _ : state) benchmark::DoNotOptimize(ImportListText(memo));
  state.counters["entries"] = SelectionList.entryCount;
  FreeSelectionList();
  Preferences.UserCatalogName[0] = '\0';
  ForgetUserCatalog();
}
BENCHMARK(BM_ImportMemoAgainstUserCatalog)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The list that memo gave, written back as a memo's text: each of the user's
// own entries takes its line's prefix from the catalogue.
void BM_ExportMemoAgainstUserCatalog(benchmark::State& state) {
  std::string memo;
  if (!UseUserCatalog(state, int(state.range(0)), &memo) || !ImportListText(memo)) return;
  for (auto _ : state) benchmark::DoNotOptimize(ListMemoText());
  state.counters["entries"] = SelectionList.entryCount;
  FreeSelectionList();
  Preferences.UserCatalogName[0] = '\0';
  ForgetUserCatalog();
}
BENCHMARK(BM_ExportMemoAgainstUserCatalog)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
