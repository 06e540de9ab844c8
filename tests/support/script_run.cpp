#include "tests/support/script_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const std::string kBuild = ORV_BUILD_DIR;

bool IsPenLine(const std::string& line) {
  const std::string first = line.substr(0, line.find(' '));
  return first == "tap" || first == "drag" || first == "down" || first == "move" || first == "up";
}

std::string ScaledLine(const std::string& line, int scale) {
  if (scale == 1 || !IsPenLine(line)) return line;
  std::istringstream words(line);
  std::string out, word;
  while (words >> word) {
    const bool number = word.find_first_not_of("-0123456789") == std::string::npos;
    out += (out.empty() ? "" : " ") + (number ? std::to_string(std::stoi(word) * scale) : word);
  }
  return out;
}

}  // namespace

std::string BytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool HaveBuiltCatalogues() { return fs::exists(fs::path(kBuild) / "data" / "orvinelle_default_stars.ppc"); }

ScriptRun RunProgramScript(const fs::path& home, const std::vector<std::string>& lines, int scale,
                           const std::string& clock) {
  fs::remove_all(home);
  fs::create_directories(home);
  const fs::path script = home.string() + ".script", log = home.string() + ".stderr";
  {
    std::ofstream out(script);
    for (const std::string& line : lines) {
      if (line.rfind("shot ", 0) == 0)
        out << "screenshot " << (home / (line.substr(5) + ".png")).string() << "\n";
      else
        out << ScaledLine(line, scale) << "\n";
    }
    out << "quit\n";
  }
  const std::string command = "TZ=UTC0 " + kBuild + "/orvinelle --headless --home " + home.string() + " --clock " +
                              clock + " --screen " + (scale == 1 ? "240x320" : "480x640") + " --script " +
                              script.string() + " 2>" + log.string();
  const int status = std::system(command.c_str());
  ScriptRun r;
  r.errors = BytesOf(log);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  fs::remove(script);
  fs::remove(log);
  return r;
}

void ScriptRoadsTest::SetUp() {
  const char* suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
  root_ = fs::path(kBuild) / "test_files" / (std::string(suite) + "_" + std::to_string(getpid()));
  fs::remove_all(root_);
  fs::create_directories(root_);
}

void ScriptRoadsTest::TearDown() { fs::remove_all(root_); }
