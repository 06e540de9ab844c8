#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/messages.h"
#include "platform/sdl/keys_down.h"
#include "platform/sdl/lost_display.h"
#include "platform/sdl/sdl_library.h"
#include "platform/sdl/x11_probe.h"
#include "platform/system.h"
#include "platform/text.h"

namespace plat {

namespace {

int MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return key::kF1 + (k - SDLK_F1);
  switch (k) {
    case SDLK_UP: return key::kUp;
    case SDLK_DOWN: return key::kDown;
    case SDLK_LEFT: return key::kLeft;
    case SDLK_RIGHT: return key::kRight;
    case SDLK_PAGEUP: return key::kPageUp;
    case SDLK_PAGEDOWN: return key::kPageDown;
    case SDLK_HOME: return key::kHome;
    case SDLK_END: return key::kEnd;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return key::kReturn;
    case SDLK_ESCAPE: return key::kEscape;
    case SDLK_BACKSPACE: return key::kBack;
    case SDLK_TAB: return key::kTab;
    case SDLK_SPACE: return key::kSpace;
    case SDLK_DELETE: return key::kDelete;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return key::kControl;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return key::kShift;
    case SDLK_LALT:
    case SDLK_RALT: return key::kAlt;
    case SDLK_POWER: return key::kPower;
    default: return 0;
  }
}

uint32_t Modifiers(Uint16 mod) {
  return ((mod & KMOD_CTRL) ? kModControl : 0) | ((mod & KMOD_SHIFT) ? kModShift : 0) |
         ((mod & KMOD_ALT) ? kModAlt : 0);
}

// Standard error held back while SDL starts: what its libraries write there
// (Wayland's client library: "error: XDG_RUNTIME_DIR is invalid or not set
// in the environment.") would come before the program's own line saying
// why there is no window. Where it cannot be held, it is left as it is.
class HeldStandardError {
 public:
  HeldStandardError() {
    std::fflush(stderr);
    held_ = ::memfd_create("orvinelle-held-stderr", MFD_CLOEXEC);
    if (held_ >= 0) saved_ = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
    if (held_ >= 0 && (saved_ < 0 || ::dup2(held_, 2) < 0)) Close();
  }
  ~HeldStandardError() { Release(); }
  HeldStandardError(const HeldStandardError&) = delete;
  HeldStandardError& operator=(const HeldStandardError&) = delete;

  // Standard error back as it was; what was written meanwhile.
  std::string Release() {
    std::string out;
    if (held_ < 0) return out;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    char buf[4096];
    for (off_t at = 0;;) {
      const ssize_t n = ::pread(held_, buf, sizeof buf, at);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
      at += n;
    }
    Close();
    return out;
  }

 private:
  void Close() {
    if (held_ >= 0) ::close(held_);
    if (saved_ >= 0) ::close(saved_);
    held_ = saved_ = -1;
  }
  int held_ = -1, saved_ = -1;
};

// Lines as one, to stand inside another: "a.\nb.\n" as "a.; b".
std::string OneLine(const std::string& text) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) out += (out.empty() ? "" : "; ") + text.substr(at, end - at);
    at = end + 1;
  }
  if (!out.empty() && out.back() == '.') out.pop_back();
  return out;
}

class SdlBackend final : public Backend {
 public:
  static constexpr uint64_t kPollingWaitMs = 10;
  static constexpr uint64_t kLongestWaitMs = 1000;

  SdlBackend(SDL_Window* window, int zoom, const std::vector<SDL_Keycode>& keysDown) : window_(window), zoom_(zoom) {
    for (SDL_Keycode k : keysDown)
      if (const int key = MapKey(k)) heldAtStart_.push_back(key);
  }
  ~SdlBackend() override {
    WatchX11Window(nullptr);
    sdl::Sdl().SDL_DestroyWindow(window_);
    sdl::Sdl().SDL_Quit();
  }

  IdleResult Idle(std::optional<uint64_t> deadline) override {
    // A signal wakes the wait; one that comes just before it starts is seen
    // within a second at the latest.
    const uint64_t now = GetClock().Ticks();
    const uint64_t until = std::min(deadline.value_or(now + kLongestWaitMs), now + kLongestWaitMs);
    SDL_Event e;
    if (sdl::Sdl().SDL_WaitEventTimeout(&e, until > now ? static_cast<int>(until - now) : 0)) Handle(e);
    Poll();
    return IdleResult::Continue;
  }

  IdleResult IdleWhilePolling(std::optional<uint64_t> deadline) override {
    const uint64_t soon = GetClock().Ticks() + kPollingWaitMs;
    return Idle(deadline && *deadline < soon ? *deadline : soon);
  }

  void Poll() override {
    SDL_Event e;
    while (sdl::Sdl().SDL_PollEvent(&e)) Handle(e);
  }

  void Raise() override {
    sdl::Sdl().SDL_RestoreWindow(window_);
    sdl::Sdl().SDL_RaiseWindow(window_);
  }

  void Present(const Surface& screen) override {
    SDL_Surface* target = sdl::Sdl().SDL_GetWindowSurface(window_);
    if (!target || screen.empty()) return;
    // The screen's rows as a 5-5-5 SDL surface, scaled to the window.
    SDL_Surface* src = sdl::Sdl().SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Pixel*>(screen.line(0)), screen.width(), screen.height(), 16, screen.rowBytes(),
        SDL_PIXELFORMAT_RGB555);
    if (!src) return;
    SDL_Rect dst{0, 0, screen.width() * zoom_, screen.height() * zoom_};
    if (zoom_ == 1)
      sdl::Sdl().SDL_UpperBlit(src, nullptr, target, &dst);
    else
      sdl::Sdl().SDL_UpperBlitScaled(src, nullptr, target, &dst);
    sdl::Sdl().SDL_FreeSurface(src);
    sdl::Sdl().SDL_UpdateWindowSurface(window_);
  }

 private:
  void Handle(const SDL_Event& e) {
    InputEvent in;
    // SDL's time of the event, moved onto the program's clock.
    const uint64_t now = GetClock().Ticks();
    const uint64_t age = static_cast<Uint32>(sdl::Sdl().SDL_GetTicks() - e.common.timestamp);
    in.time = age < now ? now - age : now;
    switch (e.type) {
      case SDL_QUIT:
        in.type = InputEvent::Quit;
        PushInput(in);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        in.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown : InputEvent::MouseUp;
        in.point = {e.button.x / zoom_, e.button.y / zoom_};
        pointer_ = in.point;
        PushInput(in);
        break;
      case SDL_MOUSEMOTION:
        in.type = InputEvent::MouseMove;
        in.point = {e.motion.x / zoom_, e.motion.y / zoom_};
        pointer_ = in.point;
        PushInput(in);
        break;
      case SDL_MOUSEWHEEL:
        // Up and down only, at the pointer; a "natural" (flipped) wheel's
        // turn away from the user is still away from the user.
        in.type = InputEvent::Wheel;
        in.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        in.point = pointer_;
        if (in.wheel != 0) PushInput(in);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        in.type = e.type == SDL_KEYDOWN ? InputEvent::KeyDown : InputEvent::KeyUp;
        in.key = MapKey(e.key.keysym.sym);
        in.modifiers = Modifiers(e.key.keysym.mod) & ~ModifiersHeldAtStart();
        in.repeat = e.type == SDL_KEYDOWN && e.key.repeat != 0;
        {
          const bool held = HeldSinceStart(in);
          droppedPress_ = held && in.type == InputEvent::KeyDown;
          if (in.key && !held) PushInput(in);
        }
        break;
      case SDL_TEXTINPUT:
        // The character a dropped press typed goes with it.
        if (droppedPress_) break;
        for (char32_t c : Utf8ToU32(e.text.text)) {
          in.type = InputEvent::Text;
          in.ch = c;
          PushInput(in);
        }
        break;
      case SDL_SYSWMEVENT:
        LookAtWindowSystemEvent(e.syswm.msg);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) ScreenExposed();
        // Another program in front and back: the window system's deactivation
        // and activation, which close and reopen the catalogue files.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          // Without the keyboard the window hears no release.
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) heldAtStart_.clear();
          in.type = e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ? InputEvent::FocusOut : InputEvent::FocusIn;
          PushInput(in);
        }
        break;
      default:
        break;
    }
  }

  // A key already down when the window opened is not the user's doing in
  // the program: its presses (the keyboard's repeats, and SDL's own press of
  // a modifier at the focus) go nowhere, and its modifier adds to no other
  // key, until it is let go; its release, that ends it, goes nowhere too.
  bool HeldSinceStart(const InputEvent& in) {
    const auto at = std::find(heldAtStart_.begin(), heldAtStart_.end(), in.key);
    if (in.key == 0 || at == heldAtStart_.end()) return false;
    if (in.type == InputEvent::KeyUp) heldAtStart_.erase(at);
    return true;
  }
  uint32_t ModifiersHeldAtStart() const {
    uint32_t mods = 0;
    for (int k : heldAtStart_)
      mods |= k == key::kControl ? kModControl : k == key::kShift ? kModShift : k == key::kAlt ? kModAlt : 0;
    return mods;
  }

  SDL_Window* window_;
  int zoom_;
  std::vector<int> heldAtStart_;  // the program's key codes
  bool droppedPress_ = false;     // the last key event went nowhere
  Point pointer_;                 // the mouse's last place over the window, in screen pixels
};

}  // namespace

bool StartSdlVideo(std::string* error, int* displayDpi, bool* refused) {
  if (refused) *refused = false;
  // Without a display server SDL would fall back to drawing nowhere; only a
  // driver asked for by name (SDL_VIDEODRIVER) may be one of those.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool named = asked && *asked;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool hasX11 = x11 && *x11, hasWayland = wayland && *wayland;
  if (!named && !hasX11 && !hasWayland) {
    if (error) *error = "DISPLAY and WAYLAND_DISPLAY are not set";
    return false;
  }
  if (std::string why; !sdl::Load(&why)) {
    if (error) *error = "the window library cannot be loaded: " + why;
    return false;
  }
  const sdl::Functions& f = sdl::Sdl();
  f.SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The program's own handlers take SIGINT and SIGTERM (platform/end_signals.h).
  f.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Only the display servers the environment names are tried (SDL's
  // environment variable, when set, goes before this hint).
  f.SDL_SetHint(SDL_HINT_VIDEODRIVER, hasX11 && hasWayland ? "x11,wayland" : hasX11 ? "x11" : "wayland");
  HeldStandardError libraries;
  const bool started = f.SDL_Init(SDL_INIT_VIDEO) == 0;
  const std::string driver = started && f.SDL_GetCurrentVideoDriver() ? f.SDL_GetCurrentVideoDriver() : "";
  std::string failure;
  // An X server that answered and turned the program away (root's shell in
  // a desktop's terminal has no cookie for it) is not a missing one.
  std::optional<std::string> refusal;
  if (!started && !named && hasX11) refusal = X11ServerRefusal(x11);
  if (refusal) {
    failure = "the X server at DISPLAY=" + std::string(x11) + " answered and refused the connection: " + *refusal;
    if (refused) *refused = true;
  } else if (!started) {
    failure = named ? f.SDL_GetError()
                    : std::string("no display server answered at ") +
                          (hasX11 ? "DISPLAY=" + std::string(x11) : "") + (hasX11 && hasWayland ? " or " : "") +
                          (hasWayland ? "WAYLAND_DISPLAY=" + std::string(wayland) : "");
  } else if (!named && (driver == "offscreen" || driver == "dummy")) {
    failure = "no display server answered";
  } else if (f.SDL_GetNumVideoDisplays() < 1) {
    failure = "no video display";
  }
  // The libraries' own words (Wayland's about XDG_RUNTIME_DIR) come after
  // the program's: in its line when there is no window, else as they were.
  const std::string said = libraries.Release();
  if (failure.empty()) {
    if (!said.empty()) std::fputs(said.c_str(), stderr);
  } else {
    // The library's words of a refusal only repeat the server's reason.
    if (!said.empty() && !refusal) failure += "; the window library said: " + OneLine(said);
    if (started) f.SDL_Quit();
    if (error) *error = failure;
    return false;
  }
  if (driver == "x11") WatchX11Connection();
  float ddpi = 0, hdpi = 0, vdpi = 0;
  if (displayDpi)
    *displayDpi = f.SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) == 0 ? static_cast<int>(std::lround(hdpi)) : 0;
  return true;
}

std::unique_ptr<Backend> CreateSdlBackend(int width, int height, int zoom, const std::string& title,
                                          std::string* error) {
  SDL_Window* window = sdl::Sdl().SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                                   width * zoom, height * zoom, SDL_WINDOW_SHOWN);
  if (!window) {
    if (error) *error = sdl::Sdl().SDL_GetError();
    return nullptr;
  }
  WatchX11Window(window);
  sdl::Sdl().SDL_StartTextInput();
  return std::make_unique<SdlBackend>(window, zoom, X11KeysDown(window));
}

}  // namespace plat
