#include "platform/sdl/lost_display.h"

#include <unistd.h>

// Last: its macros must not reach our headers.
#include <X11/Xlib.h>

namespace plat {

namespace {

DisplayLostHandler displayLost = nullptr;

// Xlib's handler of a fatal error on the display connection; it must not
// return. The program's handler runs once: a second loss while it runs (it
// reached for the display after all) ends the program there.
int OnConnectionLost(Display*) {
  static volatile bool lost = false;
  if (!lost) {
    lost = true;
    if (displayLost) displayLost();
  }
  _exit(1);
}

}  // namespace

void SetDisplayLostHandler(DisplayLostHandler handler) { displayLost = handler; }

// SDL loads the same Xlib, whose handler is one for the whole process.
void WatchX11Connection() { XSetIOErrorHandler(OnConnectionLost); }

}  // namespace plat
