#include "shell/program_slips.h"

#include <cstdio>

void ReportProgramSlip(std::string_view what, int id) {
  if (id >= 0)
    std::fprintf(stderr, "orvinelle: %.*s %d\n", static_cast<int>(what.size()), what.data(), id);
  else
    std::fprintf(stderr, "orvinelle: %.*s\n", static_cast<int>(what.size()), what.data());
}
