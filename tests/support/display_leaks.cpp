/*
 * Joins the source folder's path to the suppression file and puts it in the checker's option text.
 */
#include "tests/support/display_leaks.h"

std::string DisplayLeakSuppressions() { return std::string(ORV_SOURCE_DIR) + "/tests/x11/data/lsan.supp"; }

std::string DisplayLeakOptions(const std::string& suppressions) {
  return "print_suppressions=0:symbolize=0:suppressions=" + suppressions;
}
