// The program's command line.
//
//   --headless            no window: the headless backend (fake clock, scripted input)
//   --screen WxH          screen size in device pixels (default 240*s x 320*s, s = dpi / 96)
//   --dpi N               screen density (else ORVINELLE_DPI, else the display's, else 96)
//   --zoom N              presentation only: each screen pixel shown N x N (1 to 8)
//   --clock YYYY-MM-DDTHH:MM:SS   the device clock's local time at start
//   --script FILE         scripted input (headless)
//   --screenshot FILE     write the screen as PNG when the run is done (headless)
//   --home DIR            the user's folder (default $XDG_DATA_HOME/orvinelle)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"

namespace plat {

struct Options {
  bool headless = false;
  int screenWidth = 0, screenHeight = 0;  // 0: from the dpi
  int dpi = 0;                            // 0: not given
  int zoom = 1;
  std::optional<DateTime> clock;
  std::string script, screenshot, home;
};

// False with a one-line message for a bad or unknown argument.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string* error);
std::string OptionsUsage();
// The options of the usage, one line each.
std::string OptionsHelp();

// The dpi to use: --dpi, else ORVINELLE_DPI (when a number from 48 to 960),
// else with --screen the whole scale it holds (WholeScaleDpi), else the
// display's (0 when unknown), else 96. An ORVINELLE_DPI that is set but not
// such a number is passed over, and *ignored says so, naming it.
int ResolveDpi(const Options& options, int displayDpi, std::string* ignored = nullptr);
// 96 times the largest whole scale of the 240 x 320 layout (or 320 x 240)
// that a width x height window holds; at least 96.
int WholeScaleDpi(int width, int height);
// The screen: --screen, else 240 x 320 scaled by dpi / 96 (truncated).
void ResolveScreen(const Options& options, int dpi, int& width, int& height);
// The folder of the program's own file, ending in '/' ("./" when unknown).
std::string ProgramFolder();
// --home, else $XDG_DATA_HOME/orvinelle, else $HOME/.local/share/orvinelle,
// else (HOME unset, empty or relative) the same under the user's home in the
// user database, else under the current folder. An XDG_DATA_HOME or a HOME
// that is not an absolute path is taken as unset, as the XDG rules say of
// their own variables.
std::string ResolveHome(const Options& options);
// Why HOME names no folder ("HOME is not set", "HOME (foo) is not an
// absolute path", and " and the user database names no home folder for you"
// when the current folder is left); empty when it is an absolute path.
std::string UnusableHome();
// True when neither HOME nor the user database names a home: the folder is
// under the current folder.
bool NoHomeKnown();
// True when XDG_DATA_HOME names a folder (an absolute path).
bool HasDataHome();
// The user's folder of this run (lists, logs, settings), set once at start.
void SetUserFolder(std::string folder);
const std::string& UserFolder();

}  // namespace plat
