// The end of the program when its X display, or its window on it, goes away.
// Xlib's headers stay in lost_display.cpp: their macros (FocusIn, None,
// Status ...) would clash with our names.
#pragma once

struct SDL_Window;
struct SDL_SysWMmsg;

namespace plat {

enum class DisplayLoss {
  kConnection,  // the server ended or the connection dropped
  kWindow,      // another program destroyed the program's window
};

// Runs when the connection to the X display is lost, or the program's window
// is destroyed under it, from inside Xlib or SDL's event pump: the window
// system cannot go on, and the window library's own exit would wait on the
// dead connection for ever, or stop at the next request on the window. It
// may save and report, but must not touch the window; the program then ends
// at once with status 1 (_exit: no exit handlers, no destructors).
using DisplayLostHandler = void (*)(DisplayLoss);
void SetDisplayLostHandler(DisplayLostHandler handler);

// Installs the handler of a lost connection; SDL's X11 video must be running.
void WatchX11Connection();

// Watches the program's window: an X error naming it (the window is gone)
// and its DestroyNotify (passed by SDL as a window-system event) are a lost
// window. Does nothing off X11; null stops watching (the program closes
// the window itself).
void WatchX11Window(SDL_Window* window);
void LookAtWindowSystemEvent(const SDL_SysWMmsg* message);

}  // namespace plat
