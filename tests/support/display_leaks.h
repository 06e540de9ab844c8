// The leak checker's options for a run that loads the display libraries:
// what they keep for the life of the process is theirs, not the program's.
#pragma once

#include <string>

// tests/x11/data/lsan.supp in the source tree.
std::string DisplayLeakSuppressions();

// LSAN_OPTIONS taking that file (or a copy of it). The suppressions match by
// library, so no symbolizer is started for each leak they pass over.
std::string DisplayLeakOptions(const std::string& suppressions = DisplayLeakSuppressions());
