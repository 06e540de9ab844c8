/*
 * Reads the element-set file whole into memory, writes it to a temporary file beside the kept copy
 * and renames that into place, so a failed write leaves an earlier copy as it was.
 */
#include "tools/ppcbuild/kept_elements.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace ppc {

bool KeepElementSets(const std::string& tleFile, const std::string& outDir, std::string& log,
                     std::string& error) {
  namespace fs = std::filesystem;
  const fs::path kept = fs::path(outDir) / kKeptElementsName;
  std::error_code e;
  // When no copy exists yet, this gives false and sets e, which is ignored.
  if (fs::equivalent(tleFile, kept, e)) return true;
  std::ifstream in(tleFile, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    error = tleFile + ": " + std::strerror(errno);
    return false;
  }
  // The process id keeps two runs from writing to the same temporary file.
  const fs::path temporary = kept.string() + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Tested after close, because buffered bytes may fail only when they are flushed.
    if (!out) {
      error = "cannot write " + temporary.string();
      fs::remove(temporary, e);
      return false;
    }
  }
  fs::rename(temporary, kept, e);
  if (e) {
    error = "cannot write " + kept.string() + ": " + e.message();
    fs::remove(temporary, e);
    return false;
  }
  log += "element sets kept as " + kept.string() + " (scripts/build-data.sh builds the satellites from them)\n";
  return true;
}

}  // namespace ppc
