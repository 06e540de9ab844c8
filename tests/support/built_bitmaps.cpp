/*
 * Gathers two sets of PNG pictures into a freshly emptied folder for one test and points the
 * program's bitmap folder at it.
 */
#include "tests/support/built_bitmaps.h"

#include <filesystem>

#include "shell/bitmaps.h"

namespace fs = std::filesystem;

std::string UseBuiltBitmaps(const std::string& buildDir, const std::string& name, const std::string& needed) {
  const fs::path built = fs::path(buildDir) / "bitmaps";
  if (!fs::is_regular_file(built / needed)) return "run scripts/build-data.sh " + buildDir + " first";
  const fs::path folder = fs::path(buildDir) / "test_files" / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The built pictures come second, so a built PNG replaces a drawn one of the same file name.
  for (const fs::path& from : {fs::path(buildDir) / "resources" / "bitmaps", built})
    for (const auto& e : fs::directory_iterator(from))
      if (e.path().extension() == ".png")
        fs::copy_file(e.path(), folder / e.path().filename(), fs::copy_options::overwrite_existing);
  SetBitmapFolder(folder.string());
  return "";
}
