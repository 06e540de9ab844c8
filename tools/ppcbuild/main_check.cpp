// ppccheck FILE...
// Checks catalogue files and prints one summary line for each; the exit
// status is 1 when any file fails.
#include <cstdio>
#include <filesystem>

#include "tools/ppcbuild/ppc_checker.h"
#include "tools/tool_usage.h"

int main(int argc, char** argv) {
  if (argc < 2 || AskedForHelp(argc, argv)) return PrintUsage("usage: ppccheck FILE...\n", argc >= 2);
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string name = std::filesystem::path(argv[i]).filename().string();
    ppc::CheckResult r = ppc::CheckPpcFile(argv[i], name);
    std::printf("%s\n", r.summary.c_str());
    for (const std::string& p : r.problems) std::printf("  %s\n", p.c_str());
    if (!r.ok) status = 1;
  }
  return status;
}
