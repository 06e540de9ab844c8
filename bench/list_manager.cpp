// The list manager's folder listing: 200 list files (a well-used folder) and
// 3000, in a user folder of the temporary folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "catalog/list_manager_form.h"
#include "platform/core/options.h"

namespace {

namespace fs = std::filesystem;

// A folder of n list files (68-byte headers of empty lists) beside a few
// other files the listing skips; made once per count.
std::string MakeFolder(int n) {
  const fs::path home = fs::temp_directory_path() / ("orv_bench_list_manager_" + std::to_string(n));
  const fs::path lists = home / "userlists";
  if (!fs::exists(lists / ("tonight_" + std::to_string(n - 1) + ".lst"))) {
    fs::remove_all(home);
    fs::create_directories(lists);
    const std::string header(68, '\0');
    for (int i = 0; i < n; ++i) std::ofstream(lists / ("tonight_" + std::to_string(i) + ".lst")) << header;
    for (int i = 0; i < 10; ++i) std::ofstream(lists / ("memo_" + std::to_string(i) + ".txt")) << "M 31\n";
  }
  return home.string();
}

void BM_ListUserListFiles(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  plat::SetUserFolder(MakeFolder(n));
  for (auto _ : state) {
    ListUserListFiles();
    benchmark::DoNotOptimize(ListFileNames.count);
  }
  if (ListFileNames.count != n) state.SkipWithError("wrong count");
}
BENCHMARK(BM_ListUserListFiles)->Arg(200)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
