// messierpics: the Messier pictures of the program folder's img/.
//
//   messierpics SRC OUTDIR
//     SRC is a folder of nebula textures (m<n>*.png, pleiades.png for M45,
//     textures.json). Each Messier texture becomes OUTDIR/M<n>.jpg, at most
//     480 pixels on its longer side, and OUTDIR/CREDITS.txt names the author
//     of each picture as textures.json gives it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tools/messierpics/messier_pictures.h"
#include "tools/tool_usage.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const bool help = AskedForHelp(argc, argv);
  if (argc != 3 || help) return PrintUsage("usage: messierpics SRC OUTDIR\n", help);
  const fs::path src = argv[1], out = argv[2];
  std::error_code ec;
  fs::create_directories(out, ec);
  std::ifstream in(src / "textures.json", std::ios::binary);
  std::stringstream json;
  json << in.rdbuf();
  std::string error;
  const std::map<std::string, std::string> credits = messierpics::ReadCredits(json.str(), &error);
  if (!error.empty()) std::fprintf(stderr, "messierpics: textures.json: %s\n", error.c_str());

  std::map<int, std::string> files;  // Messier number -> texture file, the first by name
  for (const auto& entry : fs::directory_iterator(src, ec)) {
    const std::string name = entry.path().filename().string();
    const int n = messierpics::MessierNumberOf(name);
    if (n && (!files.count(n) || name < files[n])) files[n] = name;
  }
  if (files.empty()) {
    std::fprintf(stderr, "messierpics: no Messier textures in %s\n", src.c_str());
    return 1;
  }
  std::ofstream list(out / "CREDITS.txt", std::ios::trunc);
  list << "Pictures of Messier objects, converted from the nebula textures of the Debian package\n"
          "stellarium-data (GPL-2+ as packaged). Authors as the package's textures.json names them.\n\n";
  for (const auto& [n, name] : files) {
    const std::string jpeg = "M" + std::to_string(n) + ".jpg";
    if (!messierpics::ConvertPngToJpeg((src / name).string(), (out / jpeg).string(), 480, 85, &error)) {
      std::fprintf(stderr, "messierpics: %s\n", error.c_str());
      return 1;
    }
    const auto credit = credits.find(name);
    list << jpeg << " (" << name << "): " << (credit != credits.end() ? credit->second : "author not given") << "\n";
  }
  if (!list) {
    std::fprintf(stderr, "messierpics: cannot write %s\n", (out / "CREDITS.txt").c_str());
    return 1;
  }
  std::printf("%zu Messier pictures written to %s\n", files.size(), out.c_str());
  return 0;
}
