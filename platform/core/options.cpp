#include "platform/core/options.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace plat {

namespace {

bool ToInt(const std::string& s, int& out) {
  return !s.empty() && std::from_chars(s.data(), s.data() + s.size(), out).ptr == s.data() + s.size();
}

constexpr int kMinDpi = 48, kMaxDpi = 960;

// The home of the user in the user database, or empty.
std::string HomeInUserDatabase() {
  std::vector<char> buf(16384);
  passwd entry {}, *found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

// Without a usable HOME: the home of the user in the user database, else the
// current folder, written whole so that the folder can be named.
std::string HomeOfUser() {
  if (std::string home = HomeInUserDatabase(); !home.empty()) return home;
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  return ec ? std::string(".") : here.string();
}

// HOME when it is an absolute path; a relative one is taken as unset, as the
// XDG rules take relative XDG_* values: it would name a folder under
// whatever folder the program was started in.
const char* UsableHome() {
  const char* home = std::getenv("HOME");
  return home && home[0] == '/' ? home : nullptr;
}

}  // namespace

std::string OptionsUsage() {
  return "usage: orvinelle [--headless] [--screen WxH] [--dpi N] [--zoom N] "
         "[--clock YYYY-MM-DDTHH:MM:SS] [--script FILE] [--screenshot FILE] [--home DIR]";
}

std::string OptionsHelp() {
  return "  --headless                   no window: the screen in memory, a fake clock\n"
         "  --screen WxH                 the screen in pixels, 240x320 or 320x240 or more (default 240 x 320 times dpi / 96)\n"
         "  --dpi N                      its density, 48 to 960 (else ORVINELLE_DPI, else from --screen or the display)\n"
         "  --zoom N                     each pixel shown N x N, 1 to 8\n"
         "  --clock YYYY-MM-DDTHH:MM:SS  the device clock at the start, in the chosen site's local time\n"
         "  --script FILE                scripted input, headless: taps, keys, waits, screenshots, quit\n"
         "  --screenshot FILE            a PNG of the last screen shown when the run ends\n"
         "  --home DIR                   the user folder (default ~/.local/share/orvinelle)\n";
}

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--screen") {
      if (!value(v)) return fail("--screen needs WxH");
      size_t x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ToInt(v.substr(0, x), w) || !ToInt(v.substr(x + 1), h) || w < 1 || h < 1 ||
          w > 4096 || h > 4096)
        return fail("--screen needs WxH, each 1 to 4096: " + v);
      // The layouts are 240 x 320 (landscape 320 x 240) at the least: a
      // smaller screen cuts the title bar, which is the menu.
      if (std::min(w, h) < 240 || std::max(w, h) < 320)
        return fail("--screen needs at least 240x320 (or 320x240, landscape): " + v);
      out.screenWidth = w;
      out.screenHeight = h;
    } else if (a == "--dpi") {
      int d = 0;
      if (!value(v) || !ToInt(v, d) || d < kMinDpi || d > kMaxDpi)
        return fail("--dpi needs a number from 48 to 960");
      out.dpi = d;
    } else if (a == "--zoom") {
      int z = 0;
      if (!value(v) || !ToInt(v, z) || z < 1 || z > 8) return fail("--zoom needs a number from 1 to 8");
      out.zoom = z;
    } else if (a == "--clock") {
      if (!value(v)) return fail("--clock needs YYYY-MM-DDTHH:MM:SS");
      out.clock = ParseDateTime(v);
      if (!out.clock) return fail("--clock needs YYYY-MM-DDTHH:MM:SS: " + v);
    } else if (a == "--script" || a == "--screenshot" || a == "--home") {
      if (!value(v) || v.empty()) return fail(a + " needs a value");
      (a == "--script" ? out.script : a == "--screenshot" ? out.screenshot : out.home) = v;
    } else {
      return fail("unknown option: " + a);
    }
  }
  return true;
}

int WholeScaleDpi(int width, int height) {
  // 240 x 320 upright or 320 x 240 on its side.
  const int longSide = std::max(width, height), shortSide = std::min(width, height);
  const int scale = std::clamp(std::min(longSide / 320, shortSide / 240), 1, kMaxDpi / 96);
  return 96 * scale;
}

int ResolveDpi(const Options& options, int displayDpi, std::string* ignored) {
  if (options.dpi > 0) return options.dpi;
  if (const char* env = std::getenv("ORVINELLE_DPI"); env && *env) {
    int d = 0;
    if (ToInt(env, d) && d >= kMinDpi && d <= kMaxDpi) return d;
    // Set but unusable: the value is not taken, and the user is told why,
    // as --dpi would refuse it.
    if (ignored)
      *ignored = "ORVINELLE_DPI=" + std::string(env) + " is ignored: it needs a number from " +
                 std::to_string(kMinDpi) + " to " + std::to_string(kMaxDpi);
  }
  // A window of a given size takes the layout at the largest whole scale it
  // holds (the display's density does not size it).
  if (options.screenWidth > 0 && options.screenHeight > 0) return WholeScaleDpi(options.screenWidth, options.screenHeight);
  if (displayDpi >= kMinDpi && displayDpi <= kMaxDpi) return displayDpi;
  return 96;
}

void ResolveScreen(const Options& options, int dpi, int& width, int& height) {
  if (options.screenWidth > 0) {
    width = options.screenWidth;
    height = options.screenHeight;
    return;
  }
  width = static_cast<int>(240.0 * dpi / 96.0);
  height = static_cast<int>(320.0 * dpi / 96.0);
}

std::string ProgramFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.has_parent_path()) return "./";
  std::string folder = exe.parent_path().string();
  return folder.back() == '/' ? folder : folder + "/";
}

std::string ResolveHome(const Options& options) {
  if (!options.home.empty()) return options.home;
  if (HasDataHome()) return std::string(std::getenv("XDG_DATA_HOME")) + "/orvinelle";
  if (const char* home = UsableHome()) return std::string(home) + "/.local/share/orvinelle";
  return HomeOfUser() + "/.local/share/orvinelle";
}

bool HasDataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  return xdg && xdg[0] == '/';
}

std::string UnusableHome() {
  if (UsableHome()) return {};
  const char* home = std::getenv("HOME");
  std::string why = home && *home ? "HOME (" + std::string(home) + ") is not an absolute path" : "HOME is not set";
  if (HomeInUserDatabase().empty()) why += " and the user database names no home folder for you";
  return why;
}

bool NoHomeKnown() { return !UsableHome() && HomeInUserDatabase().empty(); }

namespace {
std::string& UserFolderSlot() {
  static std::string folder;
  return folder;
}
}  // namespace

void SetUserFolder(std::string folder) { UserFolderSlot() = std::move(folder); }
const std::string& UserFolder() { return UserFolderSlot(); }

}  // namespace plat
