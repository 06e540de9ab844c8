// The program itself, run headless: the screenshot and its exit codes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/color.h"
#include "platform/core/options.h"
#include "platform/image.h"
#include "resources/ids.h"
#include "resources/menus.h"
#include "tests/support/display_leaks.h"
#include "tests/support/program_fixture.h"

namespace {

const std::string kProgram = std::string(ORV_BUILD_DIR) + "/orvinelle";

std::string Temp(const std::string& name) {
  // Tests run in parallel processes: each keeps to files of its own, in a
  // folder of its own (as root the program makes no user folder in /tmp).
  return (TestHomesFolder() / ("orv_program_test_" + std::to_string(getpid()) + "_" + name)).string();
}

// Runs a program with arguments (and an environment prefix); returns its
// exit code, with what it wrote to standard error and output when asked.
int RunCommand(const std::string& program, const std::string& args, const std::string& env, std::string* errors,
               std::string* output) {
  const std::string log = Temp("stderr.txt"), out = Temp("stdout.txt");
  const std::string command = env + " " + program + " " + args + " 2>" + log + " >" + out;
  int status = std::system(command.c_str());
  for (const auto& [file, text] : {std::pair{log, errors}, std::pair{out, output}}) {
    if (!text) continue;
    std::ifstream in(file);
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove(log);
  std::filesystem::remove(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunProgram(const std::string& args, const std::string& env = "", std::string* errors = nullptr,
               std::string* output = nullptr) {
  return RunCommand(kProgram, args, env, errors, output);
}

TEST(Program, HeadlessScreenshotShowsTheMainMenuForm) {
  struct Case {
    std::string args;
    int width, height, scale;
  };
  const Case cases[] = {
      {"", 240, 320, 1},
      {"--dpi 192", 480, 640, 2},
      {"--screen 320x240", 320, 240, 1},
      // Without a dpi a given window takes the largest whole scale it holds.
      {"--screen 480x640", 480, 640, 2},
      {"--screen 640x480", 640, 480, 2},
      {"--screen 479x640", 479, 640, 1},
      {"--screen 480x640 --dpi 96", 480, 640, 1},
  };
  // Without the catalogue files the first form opening says so instead.
  const bool data = std::filesystem::exists(std::string(ORV_BUILD_DIR) + "/data/orvinelle_default_stars.ppc");
  const std::string home = Temp("home");
  for (const Case& c : cases) {
    const std::string out = Temp("screen.png");
    std::filesystem::remove(out);
    ASSERT_EQ(RunProgram("--headless --home " + home + " --screenshot " + out + " " + c.args), 0) << c.args;
    plat::ImageResult shot = plat::LoadImageFile(out);
    ASSERT_TRUE(shot.ok()) << shot.error;
    EXPECT_EQ(shot.surface.width(), c.width) << c.args;
    EXPECT_EQ(shot.surface.height(), c.height) << c.args;
    if (data) {
      // The title tab at the top left and the rule under it, in the selection colour.
      const plat::Pixel selection = plat::ToPixel(plat::Rgb(62, 64, 200));
      EXPECT_EQ(shot.surface.get(2, 20 * c.scale), selection) << c.args;
      EXPECT_EQ(shot.surface.get(c.width - 1, 23 * c.scale), selection) << c.args;
      // The main menu's black board below.
      EXPECT_EQ(shot.surface.get(c.width - 1, c.height - 1), 0) << c.args;
    }
    std::filesystem::remove(out);
  }
  std::filesystem::remove_all(home);
}

// A screenshot that cannot be written ends the run with status 1 and the reason.
TEST(Program, AScreenshotThatCannotBeWrittenFails) {
  const std::string home = Temp("home");
  struct Case {
    std::string path, reason;
  } cases[] = {
      {"/nonexistent/folder/shot.png", "No such file or directory"},
      {home, "Is a directory"},
  };
  std::filesystem::create_directories(home);
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_EQ(RunProgram("--headless --home " + home + " --screenshot " + c.path, "", &errors), 1) << c.path;
    EXPECT_NE(errors.find(c.path + ": "), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
  }
  std::filesystem::remove_all(home);
}

// The picture of the end (--screenshot) is the last screen shown before the
// run began to end, however a script ends it: its own quit, Ctrl+Q on the
// main menu, or the script's last step. A screenshot the script takes just
// before is the same picture, and it is the form, not the one colour that
// closing the forms leaves.
TEST(Program, TheEndsPictureIsTheLastScreenShown) {
  const bool data = std::filesystem::exists(std::string(ORV_BUILD_DIR) + "/data/orvinelle_default_stars.ppc");
  const struct {
    const char* name;
    std::vector<std::string> road, end;  // the end: what follows the script's screenshot
    bool needsData;
  } cases[] = {
      {"quit on the main menu", {"wait 500"}, {"quit"}, false},
      {"Ctrl+Q on the main menu", {"wait 500"}, {"key q ctrl"}, false},
      {"quit on the sky chart", {"tap 15 110", "wait 800"}, {"quit"}, true},
      {"the script's end on the sky chart", {"tap 15 110", "wait 800"}, {}, true},
  };
  const std::string home = Temp("home"), script = Temp("end_script.txt"), before = Temp("before.png"),
                    end = Temp("end.png");
  for (const auto& c : cases) {
    if (c.needsData && !data) continue;
    std::filesystem::remove_all(home);
    std::filesystem::remove(before);
    std::filesystem::remove(end);
    {
      std::ofstream out(script);
      for (const std::string& step : c.road) out << step << "\n";
      out << "screenshot " << before << "\n";
      for (const std::string& step : c.end) out << step << "\n";
    }
    std::string errors;
    ASSERT_EQ(RunProgram("--headless --home " + home + " --clock 2026-12-15T21:30:00 --script " + script +
                             " --screenshot " + end,
                         "", &errors),
              0)
        << c.name << ": " << errors;
    const plat::ImageResult shown = plat::LoadImageFile(before), left = plat::LoadImageFile(end);
    ASSERT_TRUE(shown.ok() && left.ok()) << c.name << ": " << shown.error << left.error;
    ASSERT_EQ(left.surface.width(), 240) << c.name;
    ASSERT_EQ(left.surface.height(), 320) << c.name;
    std::set<plat::Pixel> colours;
    int differ = 0;
    for (int y = 0; y < 320; ++y)
      for (int x = 0; x < 240; ++x) {
        colours.insert(left.surface.get(x, y));
        differ += left.surface.get(x, y) != shown.surface.get(x, y);
      }
    EXPECT_EQ(differ, 0) << c.name << ": pixels unlike the last screen shown";
    EXPECT_GT(colours.size(), 8u) << c.name << ": the picture is not the form";
  }
  std::filesystem::remove_all(home);
  for (const std::string& file : {script, before, end}) std::filesystem::remove(file);
}

TEST(Program, ScriptsRunAndBadOnesAreRefused) {
  const std::string script = Temp("script.txt");
  {
    std::ofstream(script) << "# a short session\ntap 10 20\nkey up\ntype M42\nwait 5000\nkey q ctrl\nquit\n";
  }
  EXPECT_EQ(RunProgram("--headless --home " + Temp("home") + " --clock 2007-03-26T21:00:00 --script " + script), 0);
  {
    std::ofstream(script) << "tap 10\n";
  }
  std::string errors;
  EXPECT_EQ(RunProgram("--headless --script " + script, "", &errors), 2);
  EXPECT_NE(errors.find(":1:"), std::string::npos) << errors;
  std::filesystem::remove(script);
  EXPECT_EQ(RunProgram("--headless --script /nonexistent/script.txt"), 2);
  EXPECT_EQ(RunProgram("--script " + script), 2);  // scripts run headless only
  EXPECT_EQ(RunProgram("--screen 12"), 2);
}

// A script that cannot be read ends the start with status 2, saying that
// the script is what cannot be read, and why; nothing is made for the run.
TEST(Program, AScriptThatCannotBeReadIsNamedWithWhy) {
  const std::string home = Temp("unread_home"), folder = Temp("script_folder");
  std::filesystem::create_directories(folder);
  const struct {
    std::string script, why;
  } cases[] = {
      {"/nonexistent/script.txt", "No such file or directory"},
      {folder, "Is a directory"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(home);
    std::string errors;
    EXPECT_EQ(RunProgram("--headless --home " + home + " --script " + c.script, "", &errors), 2) << c.script;
    EXPECT_EQ(errors, "orvinelle: the script " + c.script + " cannot be read: " + c.why + "\n");
    EXPECT_FALSE(std::filesystem::exists(home)) << c.script;
  }
  std::filesystem::remove_all(folder);
}

// ORVINELLE_DPI that --dpi would refuse is passed over as before, and said
// on standard error, naming the variable and the range; one that is right,
// or one --dpi overrides, is taken without a word.
TEST(Program, AnUnusableDpiVariableIsSaid) {
  const std::string home = Temp("dpi_home"), out = Temp("dpi_screen.png");
  const struct {
    std::string value, args;
    int width;
    std::string said;
  } cases[] = {
      {"5000", "", 240, "orvinelle: ORVINELLE_DPI=5000 is ignored: it needs a number from 48 to 960.\n"},
      {"abc", "", 240, "orvinelle: ORVINELLE_DPI=abc is ignored: it needs a number from 48 to 960.\n"},
      {"47", "", 240, "orvinelle: ORVINELLE_DPI=47 is ignored: it needs a number from 48 to 960.\n"},
      {"192", "", 480, ""},
      {"5000", "--dpi 192", 480, ""},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(out);
    std::string errors;
    EXPECT_EQ(RunProgram("--headless --home " + home + " --screenshot " + out + " " + c.args,
                         "ORVINELLE_DPI=" + c.value, &errors),
              0)
        << c.value;
    // The catalogue files may be missing, which is said too: only this line
    // is looked at.
    if (c.said.empty())
      EXPECT_EQ(errors.find("ORVINELLE_DPI"), std::string::npos) << c.value << " " << c.args << ": " << errors;
    else
      EXPECT_NE(errors.find(c.said), std::string::npos) << c.value << ": " << errors;
    plat::ImageResult shot = plat::LoadImageFile(out);
    ASSERT_TRUE(shot.ok()) << shot.error;
    EXPECT_EQ(shot.surface.width(), c.width) << c.value << " " << c.args;
  }
  std::filesystem::remove_all(home);
  std::filesystem::remove(out);
}

// A script that ends without quit ends the run as Quit does (status 0, the
// settings saved) though the chart's clock keeps ticking; a script that is
// one endless line is refused before the program starts.
TEST(Program, AScriptWithoutQuitEndsThoughTimersRepeat) {
  if (!std::filesystem::exists(std::string(ORV_BUILD_DIR) + "/data/orvinelle_default_stars.ppc"))
    GTEST_SKIP() << "needs the catalogue files";
  const std::string home = Temp("home"), script = Temp("script.txt");
  std::filesystem::remove_all(home);
  // The main menu's sky button opens the chart; its clock timer repeats.
  std::ofstream(script) << "tap 15 110\nwait 2500\n";
  EXPECT_EQ(RunProgram("--headless --home " + home + " --clock 2026-12-15T21:30:00 --script " + script), 0);
  EXPECT_TRUE(std::filesystem::exists(home + "/orvinelle_settings.dat"));
  std::filesystem::remove_all(home);
  std::filesystem::remove(script);
  std::string errors;
  EXPECT_EQ(RunProgram("--headless --home " + home + " --script /dev/zero", "", &errors), 2);
  EXPECT_NE(errors.find("/dev/zero:1: longer than 4096 bytes"), std::string::npos) << errors;
  std::filesystem::remove_all(home);
}

// The program linked into a folder of its own, with a fonts/ folder there.
std::string ProgramWithFonts(const std::string& folder) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder + "/fonts");
  const std::string program = folder + "/orvinelle";
  std::error_code ec;
  std::filesystem::create_hard_link(kProgram, program, ec);
  if (ec) std::filesystem::copy_file(kProgram, program);
  return program;
}

TEST(Program, AFontThatCannotBeLoadedIsNamedBeforeAnyWindow) {
  // In the build folder: a hard link needs the same file system.
  const std::string folder = std::string(ORV_BUILD_DIR) + "/test_files/program_fonts_" + std::to_string(getpid());
  const std::string program = ProgramWithFonts(folder);
  for (const char* name : {"ZIDUVIR_.ttf", "DejaVuSansCondensed.ttf"}) {
    std::filesystem::remove_all(folder + "/fonts");
    std::filesystem::create_directories(folder + "/fonts");
    std::ofstream(folder + "/fonts/" + name) << "no font at all\n";
    const std::string font = folder + "/fonts/" + name;
    const struct {
      const char* env;
      const char* args;
    } runs[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", ""},  // says so before looking for a display
        {"", "--headless"},
    };
    for (const auto& run : runs) {
      const std::string command =
          std::string(run.env) + " " + program + " " + run.args + " --home " + Temp("home") + " 2>" + Temp("err");
      const int status = std::system(command.c_str());
      std::ifstream in(Temp("err"));
      const std::string errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << name << " " << run.args << ": " << status;
      EXPECT_NE(errors.find(font), std::string::npos) << name << " " << run.args << ": " << errors;
      EXPECT_EQ(errors.find("display"), std::string::npos) << errors;
    }
  }
  std::filesystem::remove_all(folder);
  std::filesystem::remove_all(Temp("home"));
  std::filesystem::remove(Temp("err"));
}

// Without a display the run says so before it looks at the user folder:
// neither the folder named with --home nor the default one is made.
TEST(Program, WithoutADisplaySaysSoAndTouchesNothing) {
  const std::string home = Temp("no_display_home");
  std::filesystem::remove_all(home);
  const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME HOME=" + home;
  for (const std::string& args : {std::string("--home ") + home + "/given", std::string()}) {
    std::string errors;
    EXPECT_EQ(RunProgram(args, noDisplay, &errors), 1) << args;
    EXPECT_NE(errors.find("no display"), std::string::npos) << errors;
    EXPECT_NE(errors.find("--headless"), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(home)) << args;
  }
  std::filesystem::remove_all(home);
}

// A flag given twice is given (--no-simulation as --headless), and an option
// with a value given twice takes the last: the run starts and ends as with
// one of each.
TEST(Program, AnOptionGivenTwiceIsTaken) {
  const std::string first = Temp("first_home"), last = Temp("last_home");
  const struct {
    std::string args;
  } cases[] = {
      {"--headless --no-simulation --no-simulation --home " + last},
      {"--headless --headless --home " + last},
      {"--no-simulation --headless --home " + first + " --no-simulation --home " + last},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(first);
    std::filesystem::remove_all(last);
    std::string errors;
    EXPECT_EQ(RunProgram(c.args + " --clock 2026-12-15T21:30:00", "", &errors), 0) << c.args << ": " << errors;
    EXPECT_EQ(errors.find("unknown option"), std::string::npos) << c.args << ": " << errors;
    EXPECT_TRUE(std::filesystem::exists(last + "/orvinelle_settings.dat")) << c.args;
    EXPECT_FALSE(std::filesystem::exists(first)) << c.args;
  }
  std::filesystem::remove_all(first);
  std::filesystem::remove_all(last);
}

// A display variable naming no server, without XDG_RUNTIME_DIR: the
// program's own line says there is no display, first and alone; what the
// window library says of it is in that line, not before it on a line of
// its own ("error: XDG_RUNTIME_DIR is invalid or not set in the
// environment." came first).
TEST(Program, WithADisplayNamingNoServerTheProgramsLineComesFirst) {
  // A display number no server of this machine has.
  int number = 4093;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) --number;
  const std::string display = ":" + std::to_string(number), home = Temp("no_server_home");
  // The window library's own leaks on a display it could not open (D-Bus,
  // Xlib) are not the program's: the sanitizer build is told to pass them.
  const std::string leaks = "LSAN_OPTIONS=" + DisplayLeakOptions() + " ";
  const struct {
    std::string env, named;
  } cases[] = {
      {"env -u XDG_RUNTIME_DIR -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + leaks + "DISPLAY=" + display,
       "DISPLAY=" + display},
      {"env -u XDG_RUNTIME_DIR -u DISPLAY -u SDL_VIDEODRIVER " + leaks + "WAYLAND_DISPLAY=orv-none",
       "WAYLAND_DISPLAY=orv-none"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(home);
    std::string errors;
    EXPECT_EQ(RunProgram("--home " + home, c.env, &errors), 1) << c.env;
    EXPECT_EQ(errors.rfind("orvinelle: no display available (no display server answered at " + c.named, 0), 0u)
        << c.env << ":\n" << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << c.env << ":\n" << errors;
    EXPECT_FALSE(std::filesystem::exists(home)) << c.env;
    // --headless alone shows nothing and ends at once: what to add is said.
    EXPECT_NE(errors.find("Without a display, run with --headless and --script FILE (keys and taps to play) or "
                          "--screenshot FILE (the last screen as a PNG)."),
              std::string::npos)
        << c.env << ":\n" << errors;
  }
}

// --help and -h give the usage, --version the version the about box names,
// on standard output with status 0, whatever else the line holds.
TEST(Program, HelpAndVersionAreAnsweredWithStatusZero) {
  const struct {
    const char* args;
    std::string printed;
  } cases[] = {
      {"--help", plat::OptionsUsage()},
      {"-h", plat::OptionsUsage()},
      {"--headless --bad --help", plat::OptionsUsage()},
      {"--version", std::string(LoadResourceString(kStringVersion)) + "\n"},
  };
  for (const auto& c : cases) {
    std::string errors, output;
    EXPECT_EQ(RunProgram(c.args, "env -u DISPLAY -u WAYLAND_DISPLAY", &errors, &output), 0) << c.args;
    EXPECT_EQ(output.substr(0, c.printed.size()), c.printed) << c.args;
    EXPECT_EQ(errors, "") << c.args;
  }
  EXPECT_EQ(std::string(LoadResourceString(kStringVersion)).rfind("Orvinelle ", 0), 0u);
}

// --help lists each option its usage names on a line of its own, as
// docs/running.md describes them, and --help and --version themselves.
TEST(Program, HelpListsEachOption) {
  std::string output;
  ASSERT_EQ(RunProgram("--help", "", nullptr, &output), 0);
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = output.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(output.substr(at, end - at));
  ASSERT_FALSE(lines.empty());
  std::vector<std::string> options = {"--help", "-h", "--version"};
  for (size_t at = 0; (at = lines[0].find("[--", at)) != std::string::npos; ++at)
    options.push_back(lines[0].substr(at + 1, lines[0].find_first_of(" ]", at) - at - 1));
  for (const std::string& option : options) {
    int described = 0;
    for (const std::string& line : lines) {
      const size_t name = line.find_first_not_of(' ');
      if (line.rfind("  -", 0) != 0) continue;
      // "  --help, -h   this text": the names before the description.
      const std::string names = line.substr(name, line.find("  ", name) - name);
      for (size_t a = 0, b; a < names.size(); a = b + 2) {
        b = std::min(names.find(", ", a), names.size());
        const std::string one = names.substr(a, b - a);
        described += one.substr(0, one.find(' ')) == option;
      }
    }
    EXPECT_EQ(described, 1) << option << " in\n" << output;
  }
}

// Each tool gives its usage on standard output with status 0 when asked for
// it, and on standard error with status 2 after a wrong command line.
TEST(Tools, EachGivesItsUsageWhenAsked) {
  const char* const tools[] = {"catlookup", "chartshot", "eclipsecalc", "messierpics", "monkey",   "mountsim",
                               "orbitcalc", "planetmaps", "planetmoons", "ppcbuild", "ppccheck", "satcalc"};
  for (const std::string tool : tools) {
    const std::string program =
        std::string(ORV_BUILD_DIR) + "/tools/" + (tool == "ppccheck" ? "ppcbuild" : tool) + "/" + tool;
    for (const char* ask : {"--help", "-h"}) {
      std::string errors, output;
      EXPECT_EQ(RunCommand(program, ask, "", &errors, &output), 0) << tool << " " << ask << ": " << errors;
      EXPECT_EQ(output.rfind("usage: " + tool + " ", 0), 0u) << tool << " " << ask << ": " << output;
    }
    std::string errors, output;
    EXPECT_EQ(RunCommand(program, "", "", &errors, &output), 2) << tool;
    EXPECT_EQ(output, "") << tool;
    EXPECT_EQ(errors.rfind("usage: " + tool + " ", 0), 0u) << tool << ": " << errors;
  }
}

}  // namespace
