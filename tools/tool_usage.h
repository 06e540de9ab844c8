// A tool's usage: on standard error with status 2 after a wrong command
// line, on standard output with status 0 when asked for (--help or -h).
#pragma once

#include <cstdio>
#include <cstring>

inline bool AskedForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
  return false;
}

// Prints the usage text; the tool's exit status.
inline int PrintUsage(const char* text, bool asked) {
  std::fputs(text, asked ? stdout : stderr);
  return asked ? 0 : 2;
}
