// Names from data or the user: the safety check, joining, path mapping and
// wildcard matching (a pattern and a name split at the first NUL byte).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/files.h"
#include "platform/msgbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string in(reinterpret_cast<const char*>(data), size);
  const size_t cut = in.find('\0');
  const std::string pattern = in.substr(0, cut);
  const std::string name = cut == std::string::npos ? in : in.substr(cut + 1);
  plat::MatchWildcard(pattern, name);
  const std::string joined = plat::JoinName("/f", name);
  if (!joined.empty() && (name.find("..") != std::string::npos || name.find('/') != std::string::npos)) __builtin_trap();
  const std::string mapped = plat::MapPath(name);
  if (!mapped.empty() && mapped.find("/../") != std::string::npos) __builtin_trap();
  plat::MessageBoxText(in);
  return 0;
}
