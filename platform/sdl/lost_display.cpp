#include "platform/sdl/lost_display.h"

#include <unistd.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/sdl/sdl_library.h"

// Last: its macros must not reach our headers.
#include <X11/Xlib.h>

namespace plat {

namespace {

DisplayLostHandler displayLost = nullptr;
Window watchedWindow = 0;
XErrorHandler otherErrors = nullptr;  // Xlib's own: prints the error and exits

// The program's handler runs once: a second loss while it runs (it reached
// for the display after all) ends the program there.
[[noreturn]] void EndLost(DisplayLoss what) {
  static volatile bool lost = false;
  if (!lost) {
    lost = true;
    if (displayLost) displayLost(what);
  }
  _exit(1);
}

// Xlib's handler of a fatal error on the display connection; it must not
// return.
int OnConnectionLost(Display*) { EndLost(DisplayLoss::kConnection); }

// A request on the program's window after another client destroyed it.
int OnXError(Display* display, XErrorEvent* error) {
  if (watchedWindow != 0 && error->resourceid == watchedWindow &&
      (error->error_code == BadWindow || error->error_code == BadDrawable))
    EndLost(DisplayLoss::kWindow);
  return otherErrors ? otherErrors(display, error) : 0;
}

}  // namespace

void SetDisplayLostHandler(DisplayLostHandler handler) { displayLost = handler; }

// SDL loads the same Xlib, whose handler is one for the whole process.
void WatchX11Connection() {
  if (auto set = sdl::X11<decltype(::XSetIOErrorHandler)>("XSetIOErrorHandler")) set(OnConnectionLost);
}

void WatchX11Window(SDL_Window* window) {
  watchedWindow = 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !sdl::Sdl().SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  const auto setErrorHandler = sdl::X11<decltype(::XSetErrorHandler)>("XSetErrorHandler");
  if (!setErrorHandler) return;
  watchedWindow = info.info.x11.window;
  // SDL sets handlers of its own around a few calls and puts back the one it
  // found: this one stays.
  const XErrorHandler previous = setErrorHandler(OnXError);
  if (previous != OnXError) otherErrors = previous;
  sdl::Sdl().SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void LookAtWindowSystemEvent(const SDL_SysWMmsg* message) {
  if (!message || message->subsystem != SDL_SYSWM_X11 || watchedWindow == 0) return;
  const XEvent& e = message->msg.x11.event;
  if (e.type == DestroyNotify && e.xdestroywindow.window == watchedWindow) EndLost(DisplayLoss::kWindow);
}

}  // namespace plat
