// The built program on scripted roads where a box used to come up inside a
// paint or a drawing bracket: it ends with status 0, the sanitizer build
// reports nothing, and the session is saved. Each script is the exact input
// that once broke the program.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace quit_roads_test {

namespace fs = std::filesystem;

const std::string kBuild = ORV_BUILD_DIR;

struct Outcome {
  int status = -1;  // the exit status, -1 after a signal
  std::string errors;
};

class QuitRoads : public ::testing::Test {
 protected:
  void SetUp() override {
    // In the build folder: the program is hard-linked next to a data folder of its own.
    root_ = fs::path(kBuild) / "test_files" / ("quit_roads_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs `program` headless on a fresh user folder with the script's lines.
  Outcome RunScript(const std::string& program, const std::string& lines, const std::string& screen,
                const fs::path& home) {
    fs::remove_all(home);
    fs::create_directories(home);
    const fs::path script = root_ / "script.txt", log = root_ / "stderr.txt";
    std::ofstream(script) << lines;
    const std::string command = program + " --headless --home " + home.string() +
                                " --clock 2026-12-15T21:30:00 --screen " + screen + " --script " +
                                script.string() + " 2>" + log.string();
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    Outcome r;
    r.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }

  // The program in a folder of its own whose data folder holds the built
  // catalogue files, `damaged` replaced by what `damage` makes of it.
  std::string ProgramWithData(const std::string& damaged, const std::function<void(const fs::path&)>& damage) {
    const fs::path folder = root_ / "program";
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    std::error_code ec;
    fs::create_hard_link(fs::path(kBuild) / "orvinelle", folder / "orvinelle", ec);
    if (ec) fs::copy_file(fs::path(kBuild) / "orvinelle", folder / "orvinelle");
    for (const fs::directory_entry& e : fs::directory_iterator(kBuild)) {
      const std::string name = e.path().filename().string();
      if (e.is_directory() && name != "data" && name != "test_files" && name != "tests")
        fs::create_directory_symlink(e.path(), folder / name);
    }
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(kBuild) / "data")) {
      const fs::path to = folder / "data" / e.path().filename();
      if (e.path().filename() == damaged) {
        fs::copy_file(e.path(), to);
        damage(to);
      } else {
        fs::create_symlink(e.path(), to);
      }
    }
    return (folder / "orvinelle").string();
  }

  static bool HaveData() { return fs::exists(fs::path(kBuild) / "data" / "orvinelle_default_stars.ppc"); }

  // Status 0, no sanitizer report, the settings saved and no file half written.
  static void ExpectCleanEnd(const Outcome& r, const fs::path& home, const std::string& what) {
    EXPECT_EQ(r.status, 0) << what << "\n" << r.errors;
    EXPECT_EQ(r.errors.find("Sanitizer"), std::string::npos) << what << "\n" << r.errors;
    EXPECT_EQ(r.errors.find("runtime error"), std::string::npos) << what << "\n" << r.errors;
    EXPECT_TRUE(fs::exists(home / "orvinelle_settings.dat")) << what;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(home))
      EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << what << ": " << e.path();
  }

  fs::path root_;
};

// The taps are at 240 x 320; at 480 x 640 each coordinate doubles.
std::string Scaled(const std::string& lines, int scale) {
  if (scale == 1) return lines;
  std::string out, word;
  for (char c : lines + "\n") {
    if (c == ' ' || c == '\n') {
      const bool number = !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
      out += number ? std::to_string(std::stoi(word) * scale) : word;
      out += c;
      word.clear();
    } else {
      word += c;
    }
  }
  out.pop_back();
  return out;
}

TEST_F(QuitRoads, ScriptsThatOnceBrokeTheProgramEndCleanly) {
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  struct Case {
    const char* what;
    const char* lines;
    bool list;  // the kept list is written too
  };
  const Case cases[] = {
      // A chart tap whose handler held the draw record across a box.
      {"chart tap", "tap 139 79\nkey pageup\ntap 24 137\nquit\n", true},
      // The documented alignment road: the form's first paint and its controls' brackets.
      {"2-star alignment", "tap 63 12\ntap 57 81\ntap 17 77\ntap 146 287\ntap 4 7\nquit\n", true},
      // A quit while a list's paint showed a box about closed catalogue files.
      {"object list, focus out",
       "tap 43 12\ntap 66 166\ndrag 129 27 16 112\nfocus out\nkey delete\nquit\n", false},
  };
  const std::string program = kBuild + "/orvinelle";
  for (const Case& c : cases) {
    for (int scale : {1, 2}) {
      const std::string what = std::string(c.what) + " x" + std::to_string(scale);
      const fs::path home = root_ / "home";
      const Outcome r = RunScript(program, Scaled(c.lines, scale), scale == 1 ? "240x320" : "480x640", home);
      ExpectCleanEnd(r, home, what);
      if (c.list) {
        EXPECT_TRUE(fs::exists(home / "userlists" / "last_list.lst")) << what;
      }
    }
  }
}

// A quit with a modal form open over the form in front: the modal form's
// controls go with it, so closing the form under it finds none left over and
// says nothing (it once printed their ids).
TEST_F(QuitRoads, AQuitWithAModalFormOpenSaysNothing) {
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  struct Case {
    const char* what;
    const char* lines;
  };
  const Case cases[] = {
      {"Import Memo File", "tap 10 10\nwait 200\ntap 110 10\nwait 200\ntap 140 106\nwait 300\nquit\n"},
      {"night mode", "tap 10 10\nwait 200\ntap 20 10\nwait 200\ntap 50 58\nwait 300\nquit\n"},
      // The date and time form over an assistant: the assistant read its
      // date field on a form already gone ("GetField; Bad id 2465").
      {"Saturn's date", "tap 225 178\nwait 500\ntap 106 311\nwait 300\nquit\n"},
      {"Jupiter's date", "tap 225 146\nwait 500\ntap 106 311\nwait 300\nquit\n"},
  };
  const std::string program = kBuild + "/orvinelle";
  for (const Case& c : cases) {
    for (int scale : {1, 2}) {
      const std::string what = std::string(c.what) + " x" + std::to_string(scale);
      const fs::path home = root_ / "home";
      const Outcome r = RunScript(program, Scaled(c.lines, scale), scale == 1 ? "240x320" : "480x640", home);
      ExpectCleanEnd(r, home, what);
      EXPECT_EQ(r.errors, "") << what;
    }
  }
}

// A catalogue file missing, cut or with a header that lies (its count and
// record size changed together): its box comes up after the form's paint,
// titled with what is true of the file, and a quit with the box open ends the
// program as Quit does.
TEST_F(QuitRoads, AQuitWithACatalogueBoxOpenEndsCleanly) {
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  const auto remove = [](const fs::path& f) { fs::remove(f); };
  const auto cutToHalf = [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); };
  const auto headerLies = [](const fs::path& f) {
    // Twice the records, each half the size: the same length.
    std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char field[8];
    io.seekg(8);
    io.read(reinterpret_cast<char*>(field), sizeof field);
    const uint32_t count = field[0] | field[1] << 8 | field[2] << 16 | uint32_t(field[3]) << 24;
    const uint32_t size = field[4] | field[5] << 8 | field[6] << 16 | uint32_t(field[7]) << 24;
    for (int i = 0; i < 4; ++i) {
      field[i] = static_cast<unsigned char>((count * 2) >> (8 * i));
      field[4 + i] = static_cast<unsigned char>((size / 2) >> (8 * i));
    }
    io.seekp(8);
    io.write(reinterpret_cast<const char*>(field), sizeof field);
  };
  struct Case {
    const char* file;
    std::function<void(const fs::path&)> damage;
    const char* form;   // the Assistants menu's row
    const char* title;  // the box's first line, when checked
  };
  const Case cases[] = {
      {"orvinelle_comet.ppc", remove, "tap 80 86", nullptr},  // Comets&Asteroids
      {"orvinelle_constellation.ppc", cutToHalf, "tap 80 191",  // Planets
       "Could not read orvinelle_constellation.ppc The constellation file"},
      {"orvinelle_constellation.ppc", headerLies, "tap 80 191",
       "Could not read orvinelle_constellation.ppc The constellation file"},
      {"orvinelle_constellation.ppc", remove, "tap 80 191",
       "Could not find orvinelle_constellation.ppc The constellation file"},
      {"orvinelle_default_stars.ppc", cutToHalf, "tap 80 37", nullptr},  // Finder
  };
  for (const Case& c : cases) {
    const std::string program = ProgramWithData(c.file, c.damage);
    const fs::path home = root_ / "home";
    const std::string lines = std::string("tap 63 12\ntap 65 12\n") + c.form + "\nquit\n";
    const Outcome r = RunScript(program, lines, "240x320", home);
    ExpectCleanEnd(r, home, c.file);
    if (c.title) {
      EXPECT_NE(r.errors.find(std::string("orvinelle: ") + c.title), std::string::npos) << c.file << "\n" << r.errors;
    }
  }
}

// A damaged settings file raises a box at the start, before tonight's list
// is read; a quit over that box (a window closed, a logout) must leave the
// kept list as it was, not save the list it never read over it.
TEST_F(QuitRoads, AQuitOverTheStartBoxKeepsTonightsList) {
  const fs::path filled = fs::path(ORV_SOURCE_DIR) / "tests" / "monkey" / "home" / "userlists" / "last_list.lst";
  ASSERT_TRUE(fs::exists(filled));
  const auto bytes = [](const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  for (const char* end : {"quit\n", "wait 100\n"}) {
    const fs::path home = root_ / "home";
    fs::remove_all(home);
    fs::create_directories(home / "userlists");
    fs::copy_file(filled, home / "userlists" / "last_list.lst");
    std::ofstream(home / "orvinelle_settings.dat", std::ios::binary) << std::string(30, '\x5a');
    const fs::path script = root_ / "script.txt";
    std::ofstream(script) << end;
    const std::string command = kBuild + "/orvinelle --headless --home " + home.string() +
                                " --clock 2026-12-15T21:30:00 --script " + script.string() + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << end;
    EXPECT_TRUE(fs::exists(home / "orvinelle_settings.dat.bad")) << end;
    EXPECT_EQ(bytes(home / "userlists" / "last_list.lst"), bytes(filled)) << end;
  }
}

}  // namespace quit_roads_test
